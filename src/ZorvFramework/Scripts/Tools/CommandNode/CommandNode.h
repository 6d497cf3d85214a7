#pragma once
// Steps that start, work as long as they need and report that they have
// finished: a sequence runs its steps one after another, a group side by side.
// Both are steps themselves, so they nest. There is no cancel and no timeout:
// a step that never finishes holds its sequence for ever.
//
//   auto seq = Make<CommandSequence>();
//   seq->Append(a).Join(b).Append(c);  // a and b together, then c
//   seq->Start();
#include <vector>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/Object.h"

namespace ZorvFramework {

class CommandNode;
using CommandNodeEvent = Kivra::Delegate<void(CommandNode*)>;

class CommandNode : public Kivra::Object {
 public:
  void SetCommandNodeEventListener(CommandNodeEvent c) { m_OnCommandComplate = std::move(c); }
  CommandNode* nextCommand() const { return m_NextCommand.Get(); }
  void SetNextCommand(Kivra::Own<CommandNode> next) { m_NextCommand = std::move(next); }

  virtual void Start() {}

 protected:
  virtual void FinishCommand() { m_OnCommandComplate(this); }

 private:
  CommandNodeEvent m_OnCommandComplate;
  Kivra::Own<CommandNode> m_NextCommand;
};

class CommandGroup : public CommandNode {
 public:
  void Add(Kivra::Own<CommandNode> command);
  void Start() override;

 private:
  void OnSubCommondComplate(CommandNode* command);
  std::vector<Kivra::Own<CommandNode>> m_GuideCommandList;
  bool m_HasList = false;
  int m_ComplateCommandCount = 0;
};

class CommandSequence : public CommandNode {
 public:
  // Chains the step after the current one.
  CommandSequence& Append(Kivra::Own<CommandNode> command);
  // Runs the step side by side with the current one.
  CommandSequence& Join(Kivra::Own<CommandNode> command);
  void Start() override;

 private:
  void OnSubCommondComplate(CommandNode* command);
  CommandNodeEvent Handler() { return CommandNodeEvent(this, &CommandSequence::OnSubCommondComplate); }

  Kivra::Own<CommandNode> m_FirstCommand;
  CommandNode* m_CurrentCommand = nullptr;  // the tail of the chain, kept by it
  CommandNode* m_PreCommand = nullptr;
  CommandNode* m_RuntimeCurrentNode = nullptr;
};

}  // namespace ZorvFramework
