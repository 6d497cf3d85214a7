/*
 * Checks how command nodes are grouped, started and reported as finished. Steps write their name
 * to a shared journal when they start and the name with "!" when they finish, while the sequence's
 * listener adds "done". Comparing the journal therefore checks the order of starts and finishes
 * together. Steps finish either by hand or inside Start, which covers both delayed and re-entrant
 * completion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Tools/CommandNode/CommandNode.h"

using namespace ZorvFramework;
using Kivra::Make;
using Kivra::Own;

namespace {
struct Journal : Kivra::Object {
  std::vector<std::string> lines;
  void Finished(CommandNode*) { lines.push_back("done"); }
};

// A step that finishes when told to, or at once inside Start.
struct Step : CommandNode {
  Step(Journal* j, std::string n, bool immediate = false) : journal(j), name(std::move(n)), immediate(immediate) {}
  Journal* journal;
  std::string name;
  bool immediate;
  void Start() override {
    journal->lines.push_back(name);
    if (immediate) Finish();
  }
  void Finish() {
    // Written before FinishCommand, because that call may start the next steps at once; otherwise
    // "c" could come before "b!" in the journal.
    journal->lines.push_back(name + "!");
    FinishCommand();
  }
};

struct Fixture {
  Own<Journal> journal = Make<Journal>();
  Own<CommandSequence> seq = Make<CommandSequence>();
  Fixture() { seq->SetCommandNodeEventListener(CommandNodeEvent(journal.Get(), &Journal::Finished)); }
  Own<Step> step(std::string name, bool immediate = false) { return Make<Step>(journal.Get(), name, immediate); }
  std::vector<std::string>& lines() { return journal->lines; }
};
}  // namespace

TEST(CommandSequence, AppendJoinAppendRunsPairsThenTheNext) {
  Fixture f;
  auto a = f.step("a"), b = f.step("b"), c = f.step("c"), d = f.step("d");
  // Append opens a new group and Join adds to the latest one, so this builds {a, b} followed by
  // {c, d}.
  f.seq->Append(a).Join(b).Append(c).Join(d);
  f.seq->Start();
  EXPECT_EQ(f.lines(), (std::vector<std::string>{"a", "b"}));
  a->Finish();
  EXPECT_EQ(f.lines().back(), "a!") << "c waits for b too";
  b->Finish();
  EXPECT_EQ(f.lines(), (std::vector<std::string>{"a", "b", "a!", "b!", "c", "d"}));
  // Finishes in the reverse of the start order: a group waits for its number of reports, not for a
  // given step.
  d->Finish();
  c->Finish();
  EXPECT_EQ(f.lines().back(), "done");

  f.lines().clear();
  f.seq->Start();
  EXPECT_EQ(f.lines(), (std::vector<std::string>{"a", "b"})) << "starts again from the first step";
}

TEST(CommandSequence, EdgesOfBuildingAndRunning) {
  {
    Fixture f;
    f.seq->Start();
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"done"})) << "empty";
  }
  {
    Fixture f;
    auto a = f.step("a"), b = f.step("b");
    // Join without an earlier Append still works: the first step opens the first group.
    f.seq->Join(a).Join(b);
    f.seq->Start();
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"a", "b"}));
    b->Finish();
    a->Finish();
    EXPECT_EQ(f.lines().back(), "done");
  }
  {
    Fixture f;  // a group whose steps all finish inside Start finishes once, after the last starts
    f.seq->Join(f.step("a", true)).Join(f.step("b", true)).Append(f.step("c", true));
    f.seq->Start();
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"a", "a!", "b", "b!", "c", "c!", "done"}));
  }
  {
    Fixture f;  // a sequence nests as a step
    Fixture inner;
    auto x = inner.step("x");
    inner.seq->Append(x);
    // Clears the listener set by the fixture before the outer sequence takes this one as a step;
    // the inner journal ends without "done".
    inner.seq->SetCommandNodeEventListener({});
    f.seq->Append(f.step("a", true)).Append(inner.seq).Append(f.step("b", true));
    f.seq->Start();
    // The outer sequence is waiting on x, so this one call finishes the inner sequence, runs b and
    // ends the outer one before it returns.
    x->Finish();
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"a", "a!", "b", "b!", "done"}));
    EXPECT_EQ(inner.lines(), (std::vector<std::string>{"x", "x!"}));
  }
}

TEST(CommandGroup, EmptyFinishesAtOnceAndCountsEveryReport) {
  auto journal = Make<Journal>();
  auto group = Make<CommandGroup>();
  group->SetCommandNodeEventListener(CommandNodeEvent(journal.Get(), &Journal::Finished));
  group->Start();
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"done"}));

  auto a = Make<Step>(journal.Get(), "a"), b = Make<Step>(journal.Get(), "b");
  group->Add(a);
  group->Add(b);
  journal->lines.clear();
  group->Start();
  a->Finish();
  // The group counts reports without noting who sent them. Two reports from a complete a group of
  // two while b is still open, so a step must report once per start.
  a->Finish();  // twice counts twice
  EXPECT_EQ(journal->lines.back(), "done");
}
