/*
 * Control passes between steps through listeners: a group hooks itself to its steps in Start, a
 * sequence does so in Append and Join, and a finishing step calls back its holder. A group counts
 * those calls down; a sequence starts the step chained behind the finished one. The chain is built
 * first, then Start runs it from its first step.
 */
#include "ZorvFramework/Scripts/Tools/CommandNode/CommandNode.h"

#include <typeinfo>

namespace ZorvFramework {

void CommandGroup::Add(Kivra::Own<CommandNode> command) {
  m_HasList = true;
  m_GuideCommandList.push_back(std::move(command));
}

void CommandGroup::Start() {
  // An empty group reports back at once: with no step to call back, its sequence would wait for
  // ever.
  if (m_GuideCommandList.empty()) {
    FinishCommand();
    return;
  }
  // Counted before any step starts, so steps that finish inside their own
  // Start cannot end the group early.
  m_ComplateCommandCount = int(m_GuideCommandList.size());
  const auto steps = m_GuideCommandList;  // a step may add to the group while it starts
  for (auto& step : steps) {
    step->SetCommandNodeEventListener(CommandNodeEvent(this, &CommandGroup::OnSubCommondComplate));
    step->Start();
  }
}

void CommandGroup::OnSubCommondComplate(CommandNode*) {
  if (--m_ComplateCommandCount == 0) FinishCommand();
}

CommandSequence& CommandSequence::Append(Kivra::Own<CommandNode> command) {
  CommandNode* added = command.Get();
  if (m_CurrentCommand) {
    m_CurrentCommand->SetNextCommand(std::move(command));
    m_PreCommand = m_CurrentCommand;
  } else {
    m_FirstCommand = std::move(command);
  }
  m_CurrentCommand = added;
  m_CurrentCommand->SetCommandNodeEventListener(Handler());
  return *this;
}

CommandSequence& CommandSequence::Join(Kivra::Own<CommandNode> command) {
  if (!m_CurrentCommand) {
    auto group = Kivra::Make<CommandGroup>();
    group->SetCommandNodeEventListener(Handler());
    group->Add(std::move(command));
    m_CurrentCommand = group.Get();
    m_FirstCommand = std::move(group);
    return *this;
  }
  // typeid compares the exact class, so a nested sequence or a subclass of CommandGroup is wrapped
  // in a new group below.
  if (typeid(*m_CurrentCommand) == typeid(CommandGroup)) {
    static_cast<CommandGroup*>(m_CurrentCommand)->Add(std::move(command));
    return *this;
  }
  // The current step moves into a new group that takes its place in the chain.
  Kivra::Own<CommandNode> current(m_CurrentCommand);
  const bool wasFirst = m_FirstCommand.Get() == m_CurrentCommand;
  // `current` already holds the step, so letting go of it here or in SetNextCommand does not
  // destroy it.
  if (wasFirst) m_FirstCommand.Reset();
  auto group = Kivra::Make<CommandGroup>();
  group->SetCommandNodeEventListener(Handler());
  if (m_PreCommand) m_PreCommand->SetNextCommand(group);
  current->SetCommandNodeEventListener({});
  group->Add(current);
  m_CurrentCommand = group.Get();
  if (wasFirst) m_FirstCommand = group;
  group->Add(std::move(command));
  return *this;
}

void CommandSequence::Start() {
  if (!m_FirstCommand) {
    FinishCommand();
    return;
  }
  m_RuntimeCurrentNode = m_FirstCommand.Get();
  m_RuntimeCurrentNode->Start();
}

void CommandSequence::OnSubCommondComplate(CommandNode* command) {
  if (CommandNode* next = command->nextCommand()) {
    m_RuntimeCurrentNode = next;
    // A step that finishes inside its own Start re-enters this method before Start returns, so a
    // run of such steps nests on the stack.
    next->Start();
  } else {
    m_RuntimeCurrentNode = nullptr;
    FinishCommand();
  }
}

}  // namespace ZorvFramework
