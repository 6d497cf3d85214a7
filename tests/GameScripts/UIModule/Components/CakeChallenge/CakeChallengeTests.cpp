// The cake challenge: its schedule over a pinned clock, the robots' growth,
// the ranking and its ties, resumed boards, and a prize paid exactly once
// across a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/BoardCache.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using Kivra::DateTime;
using TestSupport::PlayerDevice;

namespace {

// Follows the cake event through its life: passed levels and home visits open it, robots gain
// points as the clock moves, and the score of an ended event stays a pending prize until it is
// paid. The handler, save data and preferences are shared state, so tests start from a new device
// and set group and level again after a restart. Rankings are checked exactly with idle robots,
// while drawn lists and growth are checked against ranges over many seeds. The payment test forks
// a child, kills it at a chosen frame and reads the same storage in the parent.
CakeChallenge_Handle& Cake() { return *CakeChallenge_Handle::S(); }

// The level is stored before UpdateGameLevel, which takes only the mode.
void OnLevel(int level) {
  SaveData::SetGameLevel(level);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
}

// A device in the experiment, past the first event's level.
struct CakeDevice {
  // The device member is built before the body runs, so Enter already has a started device to
  // write to.
  explicit CakeDevice(uint64_t seed = 1) : device(seed) { Enter(); }
  void Enter() {
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Cake_Challenge, 2);
    OnLevel(40);
  }
  // Sets group and level again for the new run, so a test can go straight on to the next visit or
  // pass.
  void Restart() {
    device.Restart();
    Enter();
  }
  PlayerDevice device;
};

// Idle robots never grow: a leaderboard whose scores stay put.
void StoreIdleRobots(std::initializer_list<int> scores) {
  // The scores {40, 30} become Robot0 with 40 and Robot1 with 30. Callers list them from the
  // highest down, the order of a ranking.
  RobotList list;
  int i = 0;
  for (int s : scores) {
    list.emplace_back(i, RobotType::Idle, "Robot" + std::to_string(i), 1, s);
    ++i;
  }
  Cake().UpdateLevelCache(&list);
}

// Whole minutes from the given time to the robot's stored growth time. An unreadable time gives
// -1, which fails the caller's check for more than 240.
int Minutes(const RobotData& r, DateTime from) {
  auto t = DateTime::ParseExact(r.HistoryTime, "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
  return t ? int((*t - from).TotalMinutes()) : -1;
}

}  // namespace

// ---- schedule -------------------------------------------------------------------

TEST(CakeSchedule, TheFirstEventOpensOnPassingLevel29AndLastsTwentyToTwentyTwoHours) {
  CakeDevice d;
  d.device.SetNow(2025, 6, 1, 10, 0, 0);
  Cake().Cake_CheckLevelEndState(28);
  EXPECT_FALSE(CPlayerPrefs::HasKey(Constants::KEY_CakeChallengeEndTime_Kay));
  EXPECT_EQ(Cake().CakeChallengeEndTime(), DateTime::MaxValue()) << "an absent date reads as year 9999";

  Cake().Cake_CheckLevelEndState(29);
  EXPECT_TRUE(CakeChallenge_Handle::ShowCakeViewState);
  EXPECT_TRUE(CakeChallenge_Handle::FristOpenCake);
  EXPECT_EQ(Cake().CakeOpenNumber(), 1);
  EXPECT_FALSE(Cake().CakeChallengeGift_Kay());
  EXPECT_EQ(Cake().CakeSuccessLevelNumber_Ing(), -1);
  EXPECT_EQ(Cake().CakeChallengeStartTime(), DateTime(2025, 6, 1, 10, 0, 0));
  // The test fixes no exact length, so it checks a range that includes 20 hours and excludes 22.
  const double hours = (Cake().CakeChallengeEndTime() - Cake().CakeChallengeStartTime()).TotalHours();
  EXPECT_GE(hours, 20.0);
  EXPECT_LT(hours, 22.0);
  EXPECT_TRUE(Cake().CheckStartCakeState());

  // A second pass of 29 (a replay) while it runs changes nothing.
  Cake().Cake_CheckLevelEndState(30);
  // A pass during a running event must not count towards the next one, so the counter stays at
  // zero.
  EXPECT_EQ(Cake().CakeSuccessLevelNumber(), 0);
  EXPECT_EQ(Cake().CakeOpenNumber(), 1);
}

TEST(CakeSchedule, APlayerPastLevel29BeforeTheSwitchGetsNoFirstEvent) {
  CakeDevice d;
  // Level 45 is beyond 29, but the first event opens on passing 29 itself. With no event ever
  // opened, neither this pass nor a home visit may start one.
  Cake().Cake_CheckLevelEndState(45);
  EXPECT_FALSE(Cake().Cake_CheckHomeOpenState());
  EXPECT_EQ(Cake().CakeOpenNumber(), 0);
  EXPECT_FALSE(Cake().CheckStartCakeState());
}

TEST(CakeSchedule, AfterTheEndFourPassesCountAndTheFifthOpensTheNext) {
  CakeDevice d;
  Cake().OpenCake();
  // An event lasts less than 22 hours, so 23 hours end it whatever length it was given.
  d.device.Advance(23 * 3600);
  EXPECT_FALSE(Cake().CheckStartCakeState());
  for (int pass = 1; pass <= 4; ++pass) {
    Cake().Cake_CheckLevelEndState(40 + pass);
    EXPECT_EQ(Cake().CakeSuccessLevelNumber(), pass);
    EXPECT_EQ(Cake().CakeOpenNumber(), 1);
  }
  // The fifth pass opens event two and puts the counter back to zero, so the next wait starts from
  // nothing.
  Cake().Cake_CheckLevelEndState(45);
  EXPECT_EQ(Cake().CakeOpenNumber(), 2);
  EXPECT_EQ(Cake().CakeSuccessLevelNumber(), 0);
  EXPECT_TRUE(Cake().CheckStartCakeState());
}

TEST(CakeSchedule, TheFirstHomeVisitOfARunCountsOneAndTheNextRunsOpens) {
  CakeDevice d;
  Cake().OpenCake();
  d.device.Advance(23 * 3600);
  EXPECT_FALSE(Cake().Cake_CheckHomeOpenState());
  EXPECT_EQ(Cake().CakeSuccessLevelNumber(), 1);
  EXPECT_FALSE(Cake().Cake_CheckHomeOpenState()) << "once per run";
  EXPECT_EQ(Cake().CakeOpenNumber(), 1);

  // The once-per-run mark goes with the restart, while the count of 1 stays stored. This visit
  // opens the event with far fewer than five passes, so home visits follow a rule of their own.
  d.Restart();
  EXPECT_TRUE(Cake().Cake_CheckHomeOpenState());
  EXPECT_EQ(Cake().CakeOpenNumber(), 2);
}

// An ended event's score is the prize still to pay: no new event may wipe it.
TEST(CakeSchedule, NoEventOpensOverAnUnpaidScore) {
  CakeDevice d;
  Cake().OpenCake();
  SaveData::SetUserCakeNumberSum(17);
  d.device.Advance(23 * 3600);
  EXPECT_TRUE(Cake().PrizePending());
  // Five passes would normally open the next event, and so would a home visit in a second run.
  // Both are tried here, and the unpaid 17 must hold back each of them.
  for (int pass = 1; pass <= 8; ++pass) Cake().Cake_CheckLevelEndState(40 + pass);
  d.Restart();
  EXPECT_FALSE(Cake().Cake_CheckHomeOpenState());
  EXPECT_EQ(Cake().CakeOpenNumber(), 1);
  EXPECT_EQ(SaveData::UserCakeNumberSum(), 17);

  // Once paid, the next pass opens the next event.
  Cake().SetCakeChallengeGift_Kay(true);
  // After payment the very next pass opens the event; the player doesn't have to pass five more
  // levels.
  Cake().EndCakeState();
  Cake().Cake_CheckLevelEndState(50);
  EXPECT_EQ(Cake().CakeOpenNumber(), 2);
}

TEST(CakeSchedule, AnUnreadableDateCountsAsNoEvent) {
  CakeDevice d;
  CPlayerPrefs::SetString(Constants::KEY_CakeChallengeEndTime_Kay, "tomorrow", true);
  CPlayerPrefs::SetString(Constants::KEY_CakeChallengeStartTime_Kay, "2025-06-01", true);
  // An end date in year 9999 would by itself look like an event that is still running, so
  // CheckStartCakeState must not go by the end date alone.
  EXPECT_EQ(Cake().CakeChallengeEndTime(), DateTime::MaxValue());
  EXPECT_FALSE(Cake().CheckStartCakeState());
  EXPECT_FALSE(Cake().Cake_CheckHomeOpenState());
}

// ---- scoring a level --------------------------------------------------------------

TEST(CakeScore, FirstCakesSkipTheRankAndALevelWithoutCakesChangesNothing) {
  CakeDevice d;
  Cake().OpenCake();
  StoreIdleRobots({40, 30, 20, 10});
  Cake().LevelEndHandle();
  EXPECT_EQ(Cake().GetCakeState(), CakeState::None);
  EXPECT_EQ(SaveData::UserCakeNumberSum(), 0);

  SaveData::SetUserCakeNumber(6);
  Cake().LevelEndHandle();
  EXPECT_EQ(Cake().GetCakeState(), CakeState::UserFirstHaveCake);
  // The level's 6 cakes move into the sum, 0 + 6, and the level counter returns to zero so that a
  // second call can't add them again. UserHaveCakeNumber still holds the 6 after the counter is
  // cleared.
  EXPECT_EQ(SaveData::UserCakeNumberSum(), 6);
  EXPECT_EQ(SaveData::UserCakeNumber(), 0);
  EXPECT_EQ(CakeChallenge_Handle::UserHaveCakeNumber, 6);
}

// A robot equal to the new score counts as passed; one equal to the old score does not.
TEST(CakeScore, PassingARobotIsARankChangeAndTiesGoToThePlayer) {
  struct Case {
    const char* what;
    int oldScore, cakes;
    CakeState expected;
  };
  // A robot is passed when its score is above the old score and at most the new one. From 15 with
  // 5 cakes the new score is 20, so the robot at 20 counts. From 10 with 5 it is 15: the robot at
  // 10 was level already and 20 is out of reach. From 21 with 3 it is 24, with no robot between.
  const Case cases[] = {
      {"lands on a robot's score", 15, 5, CakeState::UserHaveRankChange},
      {"passes a robot", 15, 8, CakeState::UserHaveRankChange},
      {"starts level with a robot, stays below the next", 10, 5, CakeState::UserHaveRankNoChange},
      {"no robot in between", 21, 3, CakeState::UserHaveRankNoChange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CakeDevice d;
    Cake().OpenCake();
    StoreIdleRobots({40, 30, 20, 10});
    // The old score must be above zero; from zero the result would be UserFirstHaveCake, and no
    // rank would be compared.
    SaveData::SetUserCakeNumberSum(c.oldScore);
    SaveData::SetUserCakeNumber(c.cakes);
    Cake().LevelEndHandle();
    EXPECT_EQ(Cake().GetCakeState(), c.expected);
    EXPECT_EQ(SaveData::UserCakeNumberSum(), c.oldScore + c.cakes);
  }
}

TEST(CakeRanking, ThePlayerRanksAboveEqualRobotsAndIsAddedOnce) {
  CakeDevice d;
  Cake().OpenCake();
  StoreIdleRobots({40, 30, 30, 20});
  SaveData::SetUserCakeNumberSum(30);
  // Only the robot with 40 is above the player's 30, so the rank is 2 and the player stands before
  // both robots with 30.
  EXPECT_EQ(Cake().GetUserRank(true), 2);
  EXPECT_EQ(Cake().GetUserRank(false), 2);
  ASSERT_TRUE(Cake().myRobots);
  // Type None marks the player's own entry. Two rank calls have run by now, and the second must
  // not have added another.
  EXPECT_EQ(std::ranges::count_if(*Cake().myRobots, [](auto& r) { return r.Type == RobotType::None; }), 1);
  EXPECT_EQ((*Cake().myRobots)[1].Type, RobotType::None);
  // The robots keep their order among themselves.
  EXPECT_EQ((*Cake().myRobots)[2].Username, "Robot1");
  EXPECT_EQ((*Cake().myRobots)[3].Username, "Robot2");
  EXPECT_EQ(Cake().GetRankByScore(30), 2);
  EXPECT_EQ(Cake().GetRankByScore(100), 1);

  SaveData::SetUserCakeNumberSum(0);
  // With a score of 0 all four robots are ahead, which gives rank 5. A null list gives -1, which
  // can't be taken for a rank.
  EXPECT_EQ(Cake().GetUserRank(false), 5);
  EXPECT_EQ(CakeChallenge_Handle::GetRankByScore(nullptr, 3), -1);
}

TEST(CakeRanking, MoveRobotFollowsItsIndexRules) {
  const auto names = [](const RobotList& l) {
    std::string s;
    for (auto& r : l) s += r.Username;
    return s;
  };
  RobotList list;
  for (const char* n : {"a", "b", "c", "d"}) list.emplace_back(0, RobotType::Junior, n, 1, 1);
  // The robot at index 3 is taken out and put in at index 1, so abcd becomes adbc.
  CakeChallenge_Handle::MoveRobot(list, 3, 1);
  EXPECT_EQ(names(list), "adbc");
  // A target equal to the size is allowed and means the end: the first robot of adbc goes last,
  // giving dbca.
  CakeChallenge_Handle::MoveRobot(list, 0, 4);
  EXPECT_EQ(names(list), "dbca");
  // A target of 5 lies past the end of four robots and a source of -1 before the start; both calls
  // must leave the list alone.
  CakeChallenge_Handle::MoveRobot(list, 0, 5);
  CakeChallenge_Handle::MoveRobot(list, -1, 0);
  EXPECT_EQ(names(list), "dbca");
}

// ---- the robots --------------------------------------------------------------------

TEST(CakeRobots, AGeneratedListHoldsItsShapeAndTypesOverManySeeds) {
  PlayerDevice device;
  // The table is small enough to be used up for every seed, which makes the count of its names
  // exact. None of them begins with Player, the prefix that tells generated names apart.
  CakeChallenge_Handle::SetNameTable({"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India",
                                      "Juliet", "Kilo", "Lima", "Mike", "November", "Oscar", "Papa"});
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Seeding each round makes a failure repeatable from the seed shown in the trace.
    device.engine->random.Seed(seed);
    RobotList list = CakeChallenge_Handle::GenerateRobotData();
    ASSERT_GE(list.size(), 55u);
    ASSERT_LE(list.size(), 75u);
    std::set<std::string> names;
    int idle = 0, growth = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      const RobotData& r = list[i];
      names.insert(r.Username);
      EXPECT_GE(r.CurrentScore, 1);
      if (i > 0) EXPECT_LE(r.CurrentScore, list[i - 1].CurrentScore);
      EXPECT_GE(r.Usericon, 1);
      EXPECT_LE(r.Usericon, 12);
      EXPECT_EQ(r.OldIndex, int(i));
      idle += r.Type == RobotType::Idle;
      growth += r.Type == RobotType::Growth;
      // The idle robot sits among the first ten places and the growth robots from the fourth place
      // down. Either can stand where another type would be, so both are left out of the check by
      // place below.
      if (r.Type == RobotType::Idle) EXPECT_LT(i, 10u);
      if (r.Type == RobotType::Growth) EXPECT_GE(i, 3u);
      const bool top = i < 5;
      if (r.Type != RobotType::Idle && r.Type != RobotType::Growth) {
        if (top)
          EXPECT_TRUE(r.Type == RobotType::Super || r.Type == RobotType::Advanced ||
                      r.Type == RobotType::Intermediate || r.Type == RobotType::Normal);
        else
          EXPECT_EQ(r.Type, RobotType::Junior);
      }
    }
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(growth, 3);
    EXPECT_EQ(names.size(), list.size()) << "table names are drawn without repeats";
    // At least 30 % of 55 wanted from the table: all 16 of it, then generated names.
    EXPECT_EQ(std::ranges::count_if(list, [](auto& r) { return !r.Username.starts_with("Player"); }), 16);
  }
}

TEST(CakeRobots, TheShippedNameTableHoldsAtLeastAHundredNames) {
  PlayerDevice device;
  auto text = std::string();
  FILE* f = fopen(TERCET_SOURCE_DIR "/content/config/tables/RootUserName_config.json", "r");
  ASSERT_TRUE(f);
  char buf[4096];
  // The block is appended by the length actually read, since the last one is usually shorter than
  // the buffer. A length of zero ends the loop.
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  fclose(f);
  auto names = Kivra::Json::Parse(text);
  ASSERT_TRUE(names && names->IsArray());
  EXPECT_GE(names->Size(), 100u);
}

// Steps by type and by the time left until the end (a factor of 1, 3, then 2).
TEST(CakeRobots, ScoresGrowInStepsSetByTypeAndTimeLeft) {
  PlayerDevice device;
  const DateTime t0(2025, 6, 1, 8, 0, 0);
  struct Case {
    const char* what;
    RobotType type;
    double hoursLeft;
    int lo, hi;  // one step, in minutes
  };
  // The time left multiplies a type's basic step. Super takes 15 to 25 minutes with 13 hours left,
  // three times that with 10 hours left (45 to 75), and twice that with 3 hours left (30 to 50).
  const Case cases[] = {
      {"super, 13 hours left", RobotType::Super, 13, 15, 25},
      {"super, 10 hours left", RobotType::Super, 10, 45, 75},
      {"super, 3 hours left", RobotType::Super, 3, 30, 50},
      {"junior, 13 hours left", RobotType::Junior, 13, 35, 45},
      {"growth", RobotType::Growth, 3, 40, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
      device.engine->random.Seed(seed);
      RobotData r(0, c.type, "r", 1, 10);
      r.HistoryTime = t0.ToString("s");
      // The robot has four hours to catch up on in a single call, so several steps must be
      // credited at once.
      const DateTime now = t0.AddMinutes(240);
      const DateTime end = now.AddHours(c.hoursLeft);
      CakeChallenge_Handle::CalculateCurrentScore(r, now, end);
      const int next = Minutes(r, t0);
      // The first step past now is not credited and becomes the next start.
      EXPECT_GT(next, 240);
      EXPECT_LE(next, 240 + c.hi);
      // Between 240 / hi and 240 / lo steps were credited, 1 to 3 points each.
      EXPECT_GE(r.CurrentScore - 10, 240 / c.hi);
      // For super with 13 hours left, steps of 15 to 25 minutes give 9 to 16 steps in 240 minutes,
      // so the gain lies between 9 and 48 points.
      EXPECT_LE(r.CurrentScore - 10, 3 * (240 / c.lo));

      // Within the current step nothing changes.
      const RobotData before = r;
      // The stored start is at least a full minute past now, so one second more can't reach it.
      CakeChallenge_Handle::CalculateCurrentScore(r, now.AddSeconds(1), end);
      EXPECT_EQ(r.CurrentScore, before.CurrentScore);
      EXPECT_EQ(r.HistoryTime, before.HistoryTime);
    }
  }
}

TEST(CakeRobots, IdleNeverGrowsNormalGainsAtMostTenAndNothingMovesAfterTheEnd) {
  PlayerDevice device;
  const DateTime t0(2025, 6, 1, 8, 0, 0);
  const DateTime end = t0.AddHours(22);
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    device.engine->random.Seed(seed);
    RobotData normal(0, RobotType::Normal, "n", 1, 30);
    RobotData idle(0, RobotType::Idle, "i", 1, 30);
    normal.HistoryTime = idle.HistoryTime = t0.ToString("s");
    // An hourly refresh, as the home icon would do, then one after the end.
    for (int h = 1; h <= 24; ++h) {
      CakeChallenge_Handle::CalculateCurrentScore(normal, t0.AddHours(h), end);
      CakeChallenge_Handle::CalculateCurrentScore(idle, t0.AddHours(h), end);
    }
    // The limit of ten is measured from InitScore and not per call, so many small refreshes must
    // not add up to more than one long absence could give.
    EXPECT_LE(normal.CurrentScore - normal.InitScore, 10);
    EXPECT_EQ(idle.CurrentScore, 30);
    // An idle robot keeps even its stored time, so no growth is left waiting for it.
    EXPECT_EQ(idle.HistoryTime, t0.ToString("s"));
  }
  RobotData late(0, RobotType::Super, "s", 1, 5);
  late.HistoryTime = t0.ToString("s");
  // A super robot would gain many points over these 22 hours. One second after the end none are
  // credited, not even for the time before it.
  CakeChallenge_Handle::CalculateCurrentScore(late, end.AddSeconds(1), end);
  EXPECT_EQ(late.CurrentScore, 5);
}

TEST(CakeRobots, TheHomeRefreshStoresGrowthAndADamagedListIsDrawnAgain) {
  CakeDevice d;
  d.device.SetNow(2025, 6, 1, 8);
  Cake().OpenCake();
  RobotListRef first = Cake().GetLeveCache();
  ASSERT_TRUE(first);
  const int total0 =
      std::accumulate(first->begin(), first->end(), 0, [](int s, auto& r) { return s + r.CurrentScore; });
  d.device.Advance(6 * 3600);
  // The rank call is the refresh: it moves the robots on by six hours and stores them. It also
  // puts the player into the ranking, which is why the stored size is compared below.
  Cake().GetUserRank(true);
  RobotListRef stored = Cake().GetLeveCache();
  const int total1 =
      std::accumulate(stored->begin(), stored->end(), 0, [](int s, auto& r) { return s + r.CurrentScore; });
  EXPECT_GT(total1, total0);
  EXPECT_EQ(stored->size(), first->size()) << "the player's entry is never stored";

  // The JSON breaks off in the middle, so nothing can be read from it. The new list must have at
  // least 55 robots, the smallest size that is drawn.
  CPlayerPrefs::SetString(Constants::KEY_ROOTLIST_CACHE, "[{\"RankIdex\": ", true);
  RobotListRef fresh = Cake().GetLeveCache();
  ASSERT_TRUE(fresh);
  EXPECT_GE(fresh->size(), 55u);
}

// ---- boards and prizes ------------------------------------------------------------

TEST(CakeTiles, FindReplacementPrefersTheOwnIconsThenTheCountOrder) {
  // Each pair is an icon and how many tiles carry it. The answer is the chosen icon with its
  // count, or -1 and 0 when no group fits.
  const auto find = [](std::initializer_list<std::pair<int, int>> groups) {
    Rules::IconCounts map;
    for (auto [id, n] : groups) map[id] = n;
    return CakeChallenge_Handle::FindReplacement(map);
  };
  PlayerDevice device;
  // Icons 7 and 2 both have six tiles and 7 is taken, so the icon is looked at before the count.
  EXPECT_EQ(find({{5, 3}, {7, 6}, {2, 6}}), std::pair(7, 6));
  EXPECT_EQ(find({{2, 6}, {4, 3}}), std::pair(2, 6));
  // Four tiles don't make whole triples. 33 tiles do, but that group is refused as well.
  EXPECT_EQ(find({{2, 4}, {3, 33}}), std::pair(-1, 0));
  // Among these larger groups the smaller count wins: 9 before 12, and 12 before 15 in the next
  // line.
  EXPECT_EQ(find({{2, 12}, {1, 9}}), std::pair(1, 9));
  EXPECT_EQ(find({{2, 15}, {3, 12}}), std::pair(3, 12));
}

TEST(CakeTiles, AResumedBoardGetsCakesUnlessItHasSpecialTiles) {
  PlayerDevice device;
  const auto tile = [](int id, bool matched) {
    CardCache c;
    c.id = id;
    c.matched = matched;
    return c;
  };
  const auto board = [&](bool withKey) {
    BoardCache cache;
    // The first two of the six 7s are already matched, which leaves four in play.
    for (int i = 0; i < 6; ++i) cache.cards[0].push_back(tile(7, i < 2));
    for (int i = 0; i < 3; ++i) cache.cards[1].push_back(tile(4, false));
    if (withKey) cache.cards[1][0].cardtype = std::make_shared<::CardType>(::CardType::Key, 0);
    return cache;
  };
  // The 9 serves as a marker: if it is still there afterwards, the board was left alone. A board
  // that receives cakes writes its own count over it.
  SaveData::SetUserCakeNumberMAX(9);
  BoardCache special = board(true);
  CakeChallenge_Handle::LeveCacheHandle(special);
  EXPECT_EQ(SaveData::UserCakeNumberMAX(), 9);
  EXPECT_FALSE(special.cards[0][3].cardtype);

  // Four unmatched 7s and three 4s: the 4s (3 tiles) are the first rule that matches.
  BoardCache plain = board(false);
  CakeChallenge_Handle::LeveCacheHandle(plain);
  EXPECT_EQ(SaveData::UserCakeNumberMAX(), 3);
  for (auto& c : plain.cards[1]) EXPECT_EQ(KindOf(c.cardtype), ::CardType::Cake);
  for (auto& c : plain.cards[0]) EXPECT_FALSE(c.cardtype);
}

TEST(CakePrizes, TheTableByRank) {
  const auto coins = [](int rank) {
    // The first entry of a prize is its coins. No prize gives -1, which can't be mistaken for an
    // amount.
    auto r = CakeChallenge_Handle::CakeChallengeRewards(rank);
    return r.empty() ? -1 : r[0].count;
  };
  EXPECT_TRUE(CakeChallenge_Handle::CakeChallengeRewards(0).empty());
  const auto first = CakeChallenge_Handle::CakeChallengeRewards(1);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[1].type, RewardType::Shuffle);
  EXPECT_EQ(first[2].type, RewardType::Solve);
  EXPECT_EQ(CakeChallenge_Handle::CakeChallengeRewards(4)[1].type, RewardType::Undo);
  EXPECT_EQ(CakeChallenge_Handle::CakeChallengeRewards(6).size(), 1u);
  EXPECT_EQ(coins(1), 300);
  EXPECT_EQ(coins(3), 200);
  EXPECT_EQ(coins(5), 150);
  EXPECT_EQ(coins(7), 50);
  // Ranks 7 and 20 share one band with 50 coins, and rank 21 is the first to drop to 20.
  EXPECT_EQ(coins(20), 50);
  EXPECT_EQ(coins(21), 20);
}

// As the ranking dialog does: the flag is set in one frame, the grant lands in the next.
static Kivra::Task<> PayWithinAFrame() {
  co_await Kivra::NextFrame();
  co_await Cake().PayPrize(1);
}

// An ended event at rank 1, killed after each frame of its payment: every start
// finds the prize either wholly paid (and the score gone) or wholly pending.
TEST(CakePrizes, APrizeIsPaidExactlyOnceAcrossAKill) {
  for (int killAt = 0; killAt <= 3; ++killAt) {
    SCOPED_TRACE(killAt);
    CakeDevice d;
    Cake().OpenCake();
    SaveData::SetUserCakeNumberSum(80);
    // These frames run before the engine closes, giving the store a chance to write the open event
    // and its score of 80, which both later starts depend on.
    d.device.Step(2);
    d.device.Advance(23 * 3600);
    const int coins = UserMgr::S().Coins();
    const int shuffles = SaveData::ShuffleCount();
    // The engine is closed before the fork because only the calling thread lives on in a child.
    // Child and parent then each start their own engine on the same storage.
    d.device.engine.reset();

    pid_t pid = fork();
    if (pid == 0) {
      Kivra::Log::SetEcho(false);
      d.device.Start();
      PayWithinAFrame();
      d.device.Step(killAt);
      // The store's writer catches up with the frames run so far (given
      // ample time in the last case, so that it must have).
      usleep(killAt == 3 ? 1000000 : 150000);
      // SIGKILL runs no destructors and flushes nothing, so only what was already written
      // survives. It also keeps the child from running on into the parent's checks.
      raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An ordinary exit would mean that the child was never killed, and the checks below would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    d.device.Start();
    // This flag settles all the expected values together: 300 coins, one shuffle and a score of 0,
    // or no gain and the full 80. Any mixture would be a half-paid prize.
    const bool paid = Cake().CakeChallengeGift_Kay();
    EXPECT_EQ(UserMgr::S().Coins(), coins + (paid ? 300 : 0));
    EXPECT_EQ(SaveData::ShuffleCount(), shuffles + (paid ? 1 : 0));
    EXPECT_EQ(SaveData::UserCakeNumberSum(), paid ? 0 : 80);
    // Kills at frames 0 and 1 come before the grant, and frame 3 has a full second for writing. At
    // frame 2 either outcome is allowed, since the writer may or may not have caught up.
    if (killAt < 2) EXPECT_FALSE(paid) << "the frame that sets the flag commits nothing until the grant";
    if (killAt == 3) EXPECT_TRUE(paid);

    // Whatever the kill left, paying again gives nothing more.
    Cake().PayPrize(1);
    // No frame runs between the two calls. If the prize was pending, the first call takes it and
    // the second must find it gone at once, so the total is 300 coins either way.
    Cake().PayPrize(1);
    d.device.Step(3);
    EXPECT_EQ(UserMgr::S().Coins(), coins + 300);
    EXPECT_EQ(SaveData::ShuffleCount(), shuffles + 1);
    EXPECT_FALSE(Cake().PrizePending());
  }
}

// ---- avatars -----------------------------------------------------------------------

TEST(CakeAvatars, FrameColoursAndPicturesByIdWithTheFirstAsFallback) {
  Kivra::Color top, bottom;
  // There are pictures for ids 1 to 12, so 13 is the first one that falls back, in its colours as
  // well as its picture.
  CakeChallenge_Handle::GetIconColor(13, top, bottom);
  EXPECT_EQ(top, CakeChallenge_Handle::HexToRGB("#88A314"));
  EXPECT_EQ(bottom, CakeChallenge_Handle::HexToRGB("#9CB920"));
  EXPECT_EQ(CakeChallenge_Handle::IconNameWithId(13), "img_avatar1");
  CakeChallenge_Handle::GetIconColor(8, top, bottom);
  // Here the text has no leading hash; HexToRGB takes both forms.
  EXPECT_EQ(top, CakeChallenge_Handle::HexToRGB("17A3E5"));
  EXPECT_EQ(CakeChallenge_Handle::IconNameWithId(12), "img_avatar12");
  // Hex 80 is 128, so green is 128/255, about 0.502. Alpha is 1 when the text gives none.
  const Kivra::Color c = CakeChallenge_Handle::HexToRGB("#FF8000");
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
}

// ---- the switched-off dragon levels --------------------------------------------------

TEST(DragonLevels, NoLevelIsOneAndTheRewardIsOneStoredSpin) {
  CakeDevice world;
  TurnTableActivity_Handle& turnTable = *TurnTableActivity_Handle::S();
  // The spin data is put in by hand with two turns, so one reward has to make exactly three.
  turnTable.turnTableData.emplace();
  turnTable.turnTableData->TurnCount = 2;
  DragonLevel_Handle& dragon = *DragonLevel_Handle::S();
  EXPECT_FALSE(dragon.IsUnlock()) << "level 40";
  OnLevel(71);
  // Level 71 is high enough to unlock the feature and still isn't a dragon level, so the two
  // answers must be kept apart.
  EXPECT_FALSE(dragon.IsDragonLevel(71));
  EXPECT_TRUE(dragon.IsUnlock());
  EXPECT_TRUE(dragon.GetReward());
  EXPECT_EQ(turnTable.turnTableData->TurnCount, 3);
  // The count is read back from storage too, because a change made only in memory would be lost at
  // the next start.
  auto stored = TurnTableData::FromJson(CPlayerPrefs::GetString(Constants::KEY_TURNTABLE_DATA, "", true).value_or(""));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->TurnCount, 3);
}
