/*
 * Closes, kills, starves and damages stores, then mostly opens another on the same folder to see
 * what reached the disk. One engine step stands for one frame, and the engine is declared before
 * the store so that the store is destroyed first. Tests of time limits replace the store's clock
 * with a local variable they advance by hand. Forked children make no expectations of their own:
 * they die by signal or answer with text, and the parent judges the result.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <random>
#include <thread>

#include "Engine/Engine.h"
#include "Host/Desktop/Store/SqliteStore.h"
#include "Host/SingleInstance.h"
#include "Host/Store/StoreTestSupport.h"

using Host::SqliteStore;
using Host::StoreOptions;
using Kivra::Value;
using namespace StoreTest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Options for a store on this folder with inline writes. Tests that need a clock set `now` on the
// result; it captures a local by reference, so that local must outlive the store.
StoreOptions At(const Folder& dir) {
  StoreOptions o;
  o.folder = dir.path;
  o.inlineWrites = true;
  return o;
}

// About what a frame of play stores: encrypted JSON in Base64.
std::string Record(int n) {
  // The text depends on n alone, so a reader can rebuild it from a stored count and compare.
  // Record(0) has a 13-character prefix, then (13 * 7 + 0) % 26 = 13 gives 'N', and so on up to
  // 200 characters.
  std::string s = "eyJzZWVkIjo" + std::to_string(n) + ":";
  while (s.size() < 200) s += char('A' + (s.size() * 7 + size_t(n)) % 26);
  return s;
}

}  // namespace

TEST(Store, ValuesKeepTheirKindsAcrossARestart) {
  Folder dir;
  {
    SqliteStore s(At(dir));  // no engine: written when it closes
    auto& kv = s.keyValues();
    kv.EncodeString("user_coins", "CxqfHq0PqYzLWxEKCvv+Ng==");
    kv.EncodeString("empty", "");
    kv.EncodeBool("flag", true);
    kv.EncodeInt("level", -42);
    kv.EncodeLong("big", int64_t(1) << 40);
    kv.EncodeFloat("ratio", 1.1f);
    kv.EncodeDouble("exact", 0.1);
    kv.EncodeString("gone", "x");
    kv.RemoveValueForKey("gone");
    s.plain().Put("save_lan", Value("English"));
    s.plain().Put("sound_state_key_1087", Value(1));
    s.plain().Put("volume", Value(0.5f));
    EXPECT_FALSE(s.plain().Put("record", Value::Object()));  // scalars only
  }
  {
    SqliteStore s(At(dir));
    auto& kv = s.keyValues();
    EXPECT_EQ(kv.DecodeString("user_coins"), "CxqfHq0PqYzLWxEKCvv+Ng==");
    EXPECT_TRUE(kv.ContainsKey("empty"));
    // A stored empty string is a value, so the fallback must not replace it.
    EXPECT_EQ(kv.DecodeString("empty", "fallback"), "");
    EXPECT_TRUE(kv.DecodeBool("flag"));
    EXPECT_EQ(kv.DecodeInt("level"), -42);
    EXPECT_EQ(kv.DecodeLong("big"), int64_t(1) << 40);
    // Exact comparison on purpose: a float or double must come back bit for bit, not rounded
    // through text.
    EXPECT_EQ(kv.DecodeFloat("ratio"), 1.1f);
    EXPECT_EQ(kv.DecodeDouble("exact"), 0.1);
    EXPECT_FALSE(kv.ContainsKey("gone"));
    // Another type, or a long beyond 32 bits, reads as the fallback.
    EXPECT_EQ(kv.DecodeInt("user_coins", 7), 7);
    EXPECT_EQ(kv.DecodeInt("big", 7), 7);
    EXPECT_EQ(kv.DecodeString("level", "d"), "d");
    // A stored float is not widened: the fallback 2.0 comes back, not 1.1. Likewise -42 below does
    // not turn into true.
    EXPECT_EQ(kv.DecodeDouble("ratio", 2.0), 2.0);
    EXPECT_FALSE(kv.DecodeBool("level", false));
    // The two stores share the file but not their keys.
    EXPECT_FALSE(kv.ContainsKey("save_lan"));
    EXPECT_EQ(s.plain().Find("save_lan")->AsString(), "English");
    EXPECT_EQ(s.plain().Find("sound_state_key_1087")->AsInt(), 1);
    EXPECT_EQ(s.plain().Find("volume")->kind(), Value::Kind::Float);
    // Closing this store has to write the removal too; the third store checks that.
    kv.ClearAll();
  }
  SqliteStore s(At(dir));
  EXPECT_EQ(s.player().Count(), 0u);
  // The language, the sound state and the volume remain: ClearAll spares the plain store, and the
  // refused object left no entry.
  EXPECT_EQ(s.plain().Count(), 3u);
}

// One session of play, killed after a given step; the next start shows what
// had reached the disk by then.
TEST(Store, AFrameCommitsAtItsEndAndAHoldKeepsItBack) {
  // What a reopened store should read after a kill at this step; "-" stands for a key that is
  // absent.
  struct Stage {
    const char* step;
    const char* coins;
    const char* revived;
    const char* dailyCount;
  };
  // Rows pair with the done() calls below by position, eight of each, so a new step needs its row
  // at the same place.
  const Stage stages[] = {
      {"coins set, the frame not over", "-", "-", "-"},
      {"the frame ends", "300", "-", "-"},
      {"a hold, the payment, frames go by", "300", "-", "-"},
      {"the delivery, still held", "300", "-", "-"},
      {"the hold ends with its frame", "200", "1", "20260101|1"},
      {"a hold forgotten over a wait for the player", "200", "1", "20260101|1"},
      {"its limit passes", "150", "1", "20260101|1"},
      {"paused, the pause handler writes", "140", "1", "20260101|1"},
  };
  for (int last = 0; last < int(std::size(stages)); ++last) {
    SCOPED_TRACE(stages[last].step);
    Folder dir;
    pid_t pid = fork();
    if (pid == 0) {
      Kivra::Log::SetEcho(false);
      Kivra::Engine engine;
      double now = 0;
      StoreOptions o = At(dir);
      o.now = [&] { return now; };
      SqliteStore s(o);
      auto& kv = s.keyValues();
      Host::StoreHold revive, forgotten;
      int step = 0;
      auto done = [&] {
        // With last = 2 the first two calls pass and the third kills. SIGKILL runs no destructors,
        // so the store cannot write on closing and only earlier commits count.
        if (step++ == last) raise(SIGKILL);
      };
      // The clock moves after the step, so a frame sees the time at which it began.
      auto frame = [&] { engine.Step(kFrame), now += kFrame; };
      kv.EncodeString("user_coins", "300");
      done();
      frame();
      done();
      revive = kv.Hold("revive");
      kv.EncodeString("user_coins", "200");
      // The hold came from the player's store, yet this plain value must wait as well: the two are
      // expected to reach the disk together.
      s.plain().Put("DailyEvent_OpenResuAdsTime_Count", Value("20260101|1"));
      for (int i = 0; i < 5; ++i) frame();
      done();
      kv.EncodeString("revived", "1");
      frame();
      done();
      revive.Release();
      frame();
      done();
      forgotten = kv.Hold("shop sheet");
      kv.EncodeString("user_coins", "150");
      frame();
      done();
      // Jumps past the hold's limit. `forgotten` is still alive, and the next frame must commit
      // 150 all the same.
      now += 6;
      frame();
      done();
      engine.SetPaused(true);
      kv.EncodeString("user_coins", "140");
      frame();
      done();
      // Reached only if no step raised the signal; a normal exit then fails the parent's
      // WIFSIGNALED check.
      _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    SqliteStore s(At(dir));
    EXPECT_EQ(s.keyValues().DecodeString("user_coins", "-"), stages[last].coins);
    EXPECT_EQ(s.keyValues().DecodeString("revived", "-"), stages[last].revived);
    const Value* daily = s.plain().Find("DailyEvent_OpenResuAdsTime_Count");
    EXPECT_EQ(daily ? daily->AsString() : "-", stages[last].dailyCount);
  }
}

TEST(Store, AHoldKeptTooLongIsReportedOnce) {
  Folder dir;
  LogCapture log;
  Kivra::Engine engine;
  double now = 0;
  StoreOptions o = At(dir);
  o.now = [&] { return now; };
  SqliteStore s(o);
  Host::StoreHold hold = s.keyValues().Hold("shop sheet");
  Host::StoreHold moved = std::move(hold);  // the hold goes with the sequence
  EXPECT_FALSE(hold.active());
  s.keyValues().EncodeString("user_coins", "150");
  engine.Step(kFrame);
  // The frame is over but the value still waits, so the moved-to hold is the one in force.
  EXPECT_EQ(s.pendingCount(), 1u);
  now += 6;
  // Past the limit, new values go out with their frames although the hold still exists, and three
  // such frames must add up to one warning.
  for (int i = 0; i < 3; ++i) {
    s.keyValues().EncodeString("user_coins", std::to_string(100 - i));
    engine.Step(kFrame);
    EXPECT_EQ(s.pendingCount(), 0u);
  }
  auto warnings = log.At(Kivra::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("shop sheet"), std::string::npos);
  EXPECT_TRUE(log.Errors().empty());
}

// A child pays and delivers under holds as fast as it can and is killed at a
// random moment, several times over the same folder. Every reopening finds
// coins and props agreeing, the record written with them, and no less
// progress than the time before.
TEST(Store, AKillNeverSplitsAPaymentFromWhatItBought) {
  Folder dir;
  // A fixed seed repeats the sequence of waits; where the kill lands still depends on scheduling.
  std::mt19937 random(20260101);
  int lastProps = -1;
  for (int round = 0; round < 6; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      Kivra::Log::SetEcho(false);
      Kivra::Engine engine;
      StoreOptions o;
      o.folder = dir.path;  // a writer thread, as in the game
      SqliteStore s(o);
      auto& kv = s.keyValues();
      // Resumes from what the last round left, so coins + 10 * props stays 100000 across rounds:
      // after three purchases, 99970 + 30.
      int coins = kv.DecodeInt("coins", 100000);
      int props = kv.DecodeInt("props", 0);
      bool told = false;
      for (;;) {
        {
          Host::StoreHold hold = kv.Hold("buy a prop");
          kv.EncodeInt("coins", coins -= 10);
          // A frame ends between payment and delivery. Committed here, the file would show 99990
          // coins and no prop; the hold must prevent that until its block closes.
          engine.Step(kFrame);
          kv.EncodeInt("props", ++props);
          kv.EncodeString("record", Record(props));
        }
        engine.Step(kFrame);
        // Tells the parent once, after the first purchase and its closing frame, so the random
        // wait does not include start-up.
        if (!std::exchange(told, true)) {
          ssize_t ignored = write(ready[1], "r", 1);
          (void)ignored;
        }
      }
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 instead
    // of blocking forever.
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(2000, 60000)(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // Closes at the end of the round, before the next child opens the same file.
    SqliteStore s(At(dir));
    auto& kv = s.keyValues();
    // The -1 defaults make missing keys fail the sum below, since -1 - 10 is -11.
    const int coins = kv.DecodeInt("coins", -1), props = kv.DecodeInt("props", -1);
    ASSERT_EQ(coins + 10 * props, 100000) << "round " << round;
    ASSERT_EQ(kv.DecodeString("record"), Record(props)) << "round " << round;
    EXPECT_GE(props, lastProps) << "round " << round << ": a committed frame was lost";
    lastProps = props;
  }
  EXPECT_GT(lastProps, 0) << "nothing ever reached the disk";
}

TEST(Store, AnUnreadableFileIsSetAsideAndTheGameStartsEmpty) {
  struct Case {
    const char* name;
    std::function<void(const Folder&)> damage;
  };
  const Case cases[] = {
      {"not a database",
       [](const Folder& dir) {
         std::string words;
         for (int i = 0; i < 200; ++i) words += "these are words, not a database\n";
         WriteFile(dir / "store.db", words);
       }},
      {"a damaged page",
       [](const Folder& dir) {
         {
           SqliteStore s(At(dir));
           // 300 records of 200 characters are about 60000 bytes, enough to pass the eight-page
           // check below.
           for (int i = 0; i < 300; ++i) s.keyValues().EncodeString("key" + std::to_string(i), Record(i));
         }
         std::string bytes = ReadFile(dir / "store.db");
         ASSERT_GT(bytes.size(), 8 * 4096u);
         // Overwrites bytes 16384 to 20479, the fifth 4096-byte block. The start of the file stays
         // intact, so it still looks like a database when opened.
         std::fill(bytes.begin() + 4 * 4096, bytes.begin() + 5 * 4096, '\xff');
         WriteFile(dir / "store.db", bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    c.damage(dir);
    const std::string before = ReadFile(dir / "store.db");
    LogCapture log;
    {
      SqliteStore s(At(dir));
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_NE(log.Errors()[0].find("set aside"), std::string::npos) << log.Errors()[0];
      EXPECT_EQ(s.mode(), SqliteStore::Mode::Disk);
      EXPECT_EQ(s.player().Count(), 0u);
      s.keyValues().EncodeString("user_coins", "300");
    }
    // Picks the main file that was moved, leaving out any -wal and -shm files set aside with it.
    std::string aside;
    for (auto& name : dir.Names())
      if (name.rfind("store.db.unreadable-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        aside = name;
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(log.Errors()[0].find(aside), std::string::npos);
    EXPECT_EQ(ReadFile(dir / aside), before);  // moved, never written
    // The capture is still running, so this second start also shows that the replacement file
    // opens without another error.
    SqliteStore again(At(dir));
    EXPECT_EQ(again.keyValues().DecodeString("user_coins"), "300");
    EXPECT_EQ(log.Errors().size(), 1u);
  }
}

// Root writes anywhere, so the child gives up root first.
static void BecomeNobody() {
  // The group goes first, because giving up the root user id also gives up the right to change
  // groups. A failure exits with 3, which InChild reports as a child that did not finish.
  if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) _exit(3);
}

TEST(Store, AReadOnlyFolderIsPlayableInMemory) {
  Folder dir;
  {
    SqliteStore s(At(dir));
    s.keyValues().EncodeString("user_coins", "300");
  }
  const auto namesBefore = dir.Names();
  const std::string bytesBefore = ReadFile(dir / "store.db");
  // Covers the other case: a folder that has never held a store and cannot get one.
  Folder fresh;
  std::filesystem::permissions(dir.path, std::filesystem::perms(0555));
  std::filesystem::permissions(fresh.path, std::filesystem::perms(0555));

  for (const Folder* folder : {&dir, &fresh}) {
    // The user change lasts for the child's life, so it must not happen in the parent, which still
    // has to remove both folders.
    std::string answer = InChild([&]() -> std::string {
      BecomeNobody();
      LogCapture log;
      Kivra::Engine engine;
      SqliteStore s(At(*folder));
      auto& kv = s.keyValues();
      // Checked straight after opening, so the one line must come from start-up; the ten frames
      // below may add none.
      if (log.Errors().size() != 1 || log.Errors()[0].find("memory only") == std::string::npos)
        return "expected one line about memory, got " + std::to_string(log.Errors().size());
      if (s.mode() != SqliteStore::Mode::MemoryOnly) return "not in memory mode";
      if (kv.DecodeString("user_coins", "none") != (folder == &dir ? "300" : "none")) return "lost what was stored";
      if (!kv.EncodeString("user_coins", "250") || kv.DecodeString("user_coins") != "250") return "cannot play on";
      for (int i = 0; i < 10; ++i) {
        kv.EncodeString("record", Record(i));
        engine.Step(kFrame);
      }
      if (log.Errors().size() != 1) return "logged again";
      return "";
    });
    EXPECT_EQ(answer, "");
  }
  // Playing on in memory must leave no new file behind and the old database unchanged to the byte.
  EXPECT_EQ(dir.Names(), namesBefore);
  EXPECT_EQ(ReadFile(dir / "store.db"), bytesBefore);
  EXPECT_TRUE(fresh.Names().empty());
}

TEST(Store, AFullDiskIsLoggedOnceAndTheValuesWaitInMemory) {
  Folder dir;
  std::string answer = InChild([&]() -> std::string {
    LogCapture log;
    Kivra::Engine engine;
    double now = 0;
    StoreOptions o = At(dir);
    o.now = [&] { return now; };
    SqliteStore s(o);
    auto& kv = s.keyValues();
    kv.EncodeString("user_coins", "300");
    engine.Step(kFrame);

    // No file may grow past 64 KB now: the disk is full.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops; the hard one stays unlimited, so the child can raise it again
    // without privileges.
    rlimit full{64 * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &full);
    kv.EncodeString("user_coins", "200");
    // Half a megabyte cannot fit under 64 KB, so this commit has to fail.
    kv.EncodeString("big", std::string(512 * 1024, 'z'));
    // 120 frames are two seconds on the store's clock; the failure lasts throughout but may be
    // logged only once.
    for (int i = 0; i < 120; ++i, now += kFrame) engine.Step(kFrame);
    if (log.Errors().size() != 1) return "expected one error line, got " + std::to_string(log.Errors().size());
    if (!s.failing() || kv.DecodeString("user_coins") != "200") return "the values did not wait in memory";

    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &room);
    // Moves the clock on so that the next frame is due to write again; success must clear
    // failing() and log an info line.
    now += 2;
    engine.Step(kFrame);
    if (s.failing() || log.At(Kivra::LogLevel::Info).empty()) return "did not write again";
    return "";
  });
  EXPECT_EQ(answer, "");
  // The child's store closed when its body returned, so this reads what really reached the file,
  // small value and large one alike.
  SqliteStore s(At(dir));
  EXPECT_EQ(s.keyValues().DecodeString("user_coins"), "200");
  EXPECT_EQ(s.keyValues().DecodeString("big").size(), 512u * 1024);
}

TEST(Store, ASecondInstanceIsRefused) {
  Folder dir;
  {
    Host::InstanceLock first(dir.path);
    ASSERT_TRUE(first.held());
    // The lock is refused within one process as well, not just between two.
    EXPECT_FALSE(Host::InstanceLock(dir.path).held());
    EXPECT_EQ(InChild([&]() -> std::string {
                LogCapture log;
                if (Host::ClaimSingleInstance(dir.path)) return "claimed twice";
                if (log.Errors().size() != 1 || log.Errors()[0].find("already running") == std::string::npos)
                  return "did not say so";
                return "";
              }),
              "");
  }
  // Free again once the first is gone, as after a crash.
  EXPECT_TRUE(Host::InstanceLock(dir.path).held());

  // A copy that got past the lock still never writes over the first one's file.
  SqliteStore first(At(dir));
  first.keyValues().EncodeString("user_coins", "300");
  // Writes at once, without a frame, so the file has content before the second store opens it.
  // `first` stays open throughout.
  first.Commit();
  LogCapture log;
  SqliteStore second(At(dir));
  EXPECT_EQ(second.mode(), SqliteStore::Mode::MemoryOnly);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("another copy"), std::string::npos) << log.Errors()[0];
}
