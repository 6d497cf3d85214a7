/*
 * Walks the scripted update and review services through their sheets, as a player would, and
 * checks the state reported after each step. An update goes from a request for information to a
 * flexible update, a download and an install, with a sheet at the start and at the end. A review
 * needs an info object from a request before it can be launched. Callbacks come on a later frame
 * than the call, so the tests step the app between asking and checking.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Host/Desktop/AppStore/DesktopAppUpdate.h"
#include "Host/Desktop/AppStore/DesktopReview.h"
#include "Host/Desktop/AppStore/TestSheet.h"
#include "Host/OverlayFixture.h"

using namespace Host;
using namespace Host::Desktop;
using Kivra::Own;
using Kivra::Testing::TestApp;

namespace {

// Asks for the update information and expects it exactly one frame later. Without an answer it
// returns a default value, so the caller goes on to fail its own checks instead of reading an
// empty optional.
AppUpdateInfo Info(TestApp& app) {
  std::optional<AppUpdateInfo> info;
  AppUpdate().RequestInfo([&](AppUpdateInfo i) { info = i; });
  EXPECT_FALSE(info) << "answered inside the request";
  app.Step();
  EXPECT_TRUE(info);
  return info.value_or(AppUpdateInfo{});
}

}  // namespace

// Offered, accepted on the sheet, downloaded while the game plays on, and
// installed through the second sheet.
TEST(AppUpdate, TheFlexibleFlowFromOfferToInstall) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  DesktopAppUpdate& update = DesktopAppUpdate::Running();
  update.script.availability = UpdateAvailability::UpdateAvailable;
  const AppUpdateInfo info = Info(app);
  EXPECT_EQ(info.error, UpdateError::NoError);
  // The script names no version, so the offer is one above the installed version.
  EXPECT_EQ(info.availableVersionCode, DesktopAppUpdate::InstalledVersionCode() + 1);

  Own<UpdateRequest> request = AppUpdate().StartFlexibleUpdate(info);
  EXPECT_FALSE(request->isDone());
  app.Step();
  ASSERT_TRUE(update.sheet());
  EXPECT_TRUE(app.engine().paused());
  EXPECT_TRUE(app.Tap("TestUpdateSheet/Panel/+Confirm"));
  // Done means that the player has answered the offer, not that the update is installed. From here
  // on, progress is read from status(), which begins at Pending.
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->status(), UpdateStatus::Pending);
  EXPECT_EQ(request->error(), UpdateError::NoError);

  // The game goes on during the download.
  const int updates = game.probe->updates;
  std::optional<UpdateError> completed;
  // Called on purpose before the download has finished. It must answer with an error and leave the
  // request alone, which the status and progress checks below confirm.
  AppUpdate().CompleteUpdate([&](UpdateError e) { completed = e; });
  app.Run(1.5);
  EXPECT_EQ(completed, UpdateError::ErrorDownloadNotPresent) << "nothing to install yet";
  EXPECT_EQ(request->status(), UpdateStatus::Downloading);
  // After 1.5 seconds half of the download is there, so the whole takes about three seconds, and
  // the wait of up to three more below has room to spare.
  EXPECT_NEAR(request->downloadProgress(), 0.5f, 0.05f);
  // The probe must have counted more than 60 updates in those 1.5 seconds, which rules out a game
  // that was paused for the download.
  EXPECT_GT(game.probe->updates, updates + 60);
  ASSERT_TRUE(app.WaitFor([&] { return request->status() == UpdateStatus::Downloaded; }, 3, "the download"));

  // Cleared so that the earlier error can't be taken for the answer to the second call.
  completed.reset();
  AppUpdate().CompleteUpdate([&](UpdateError e) { completed = e; });
  // The status changes inside the call, but the sheet needs another frame, and completed is filled
  // only after the player confirms.
  EXPECT_EQ(request->status(), UpdateStatus::Installing);
  app.Step();
  ASSERT_TRUE(update.sheet());
  // Once downloaded, the update can only be confirmed: the cancel button exists on this sheet but
  // is hidden.
  EXPECT_FALSE(app.Find("TestUpdateSheet/Panel/+Cancel")->activeInHierarchy());
  EXPECT_TRUE(app.Tap("TestUpdateSheet/Panel/+Confirm"));
  app.Step();
  EXPECT_EQ(completed, UpdateError::NoError);
  EXPECT_EQ(request->status(), UpdateStatus::Installed);
}

TEST(AppUpdate, EachWayItEndsEarly) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  struct Case {
    const char* name;
    // Fields that a case leaves out keep their defaults. The empty script of the first case
    // therefore offers no update.
    DesktopAppUpdate::Script script;
    UpdateStatus status;
    UpdateError error;
  };
  using P = DesktopAppUpdate::Player;
  const auto available = UpdateAvailability::UpdateAvailable;
  const Case cases[] = {
      {"nothing offered", {}, UpdateStatus::Failed, UpdateError::ErrorUpdateUnavailable},
      {"refused",
       {.availability = available, .player = P::Refuses},
       UpdateStatus::Canceled,
       UpdateError::ErrorUserCanceled},
      {"the flow fails to start",
       {.availability = available, .startFails = true},
       UpdateStatus::Failed,
       UpdateError::ErrorInternalError},
      {"the download fails",
       {.availability = available, .player = P::Accepts, .downloadFails = true},
       UpdateStatus::Failed,
       UpdateError::ErrorUpdateFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostTest::Game game;
    TestApp app({.start = game.Start()});
    DesktopAppUpdate::Running().script = c.script;
    const AppUpdateInfo info = Info(app);
    EXPECT_EQ(info.availability, c.script.availability);
    // Started even when nothing was offered. The caller gets a request in every case and learns of
    // the failure from its status and error.
    Own<UpdateRequest> request = AppUpdate().StartFlexibleUpdate(info);
    app.WaitFor(
        [&] {
          // isDone alone isn't the end, because an accepted offer is done while its status is
          // still Pending. In the last case the wait has to go on through the download until that
          // fails.
          return request->isDone() && request->status() != UpdateStatus::Pending &&
                 request->status() != UpdateStatus::Downloading;
        },
        5, "the end");
    EXPECT_EQ(request->status(), c.status);
    EXPECT_EQ(request->error(), c.error);
  }
  // A failing request says so and offers nothing.
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  DesktopAppUpdate::Running().script.infoError = UpdateError::ErrorApiNotAvailable;
  const AppUpdateInfo info = Info(app);
  EXPECT_EQ(info.error, UpdateError::ErrorApiNotAvailable);
  // Besides the error, the availability must read Unknown, so a caller that looks only at the
  // availability sees no offer.
  EXPECT_EQ(info.availability, UpdateAvailability::Unknown);
}

TEST(Review, ALaunchCompletesWhateverThePlayerDoes) {
  if (!HostTest::HavePackedAssets()) GTEST_SKIP() << "no packed assets here";
  HostTest::Game game;
  TestApp app({.start = game.Start()});
  DesktopReview& review = DesktopReview::Running();
  std::optional<ReviewInfo> info;
  Review().RequestReviewFlow([&](std::optional<ReviewInfo> i, ReviewError e) {
    EXPECT_EQ(e, ReviewError::NoError);
    info = i;
  });
  app.Step();
  ASSERT_TRUE(info);

  std::optional<ReviewError> launched;
  Review().LaunchReviewFlow(*info, [&](ReviewError e) { launched = e; });
  app.Step();
  ASSERT_TRUE(review.sheet());
  EXPECT_TRUE(app.engine().paused());
  // Picks the fourth star. The rating is read back below as lastRating() == 4; the review's
  // callback reports only that the flow ended.
  EXPECT_TRUE(app.Tap("TestReviewSheet/Panel/Stars/Star4"));
  EXPECT_TRUE(app.Screenshot("host_review_sheet.png"));
  EXPECT_TRUE(app.Tap("TestReviewSheet/Panel/+Confirm"));
  EXPECT_FALSE(launched) << "answered inside the tap";
  app.Step();
  EXPECT_EQ(launched, ReviewError::NoError);
  EXPECT_EQ(review.lastRating(), 4);

  // An info is good for one launch; a dismissed sheet still completes.
  launched.reset();
  // The same info again, already used by the launch above. The refusal comes through the callback
  // on the next frame.
  Review().LaunchReviewFlow(*info, [&](ReviewError e) { launched = e; });
  app.Step();
  EXPECT_EQ(launched, ReviewError::ErrorLaunchingFlow);
  // Zero makes the scripted player dismiss the sheet without a rating. No tap is needed from here
  // on, only time for the sheet to come and go.
  review.script.player = 0;
  Review().RequestReviewFlow([&](std::optional<ReviewInfo> i, ReviewError) { info = i; });
  app.Step();
  launched.reset();
  Review().LaunchReviewFlow(*info, [&](ReviewError e) { launched = e; });
  app.Run(1);
  // The caller can't tell a dismissed sheet from a rated one: both end in NoError, and only the
  // test's lastRating() shows the difference.
  EXPECT_EQ(launched, ReviewError::NoError);
  EXPECT_EQ(review.lastRating(), 0);

  review.script.requestError = ReviewError::ErrorRequestingFlow;
  std::optional<ReviewError> failed;
  Review().RequestReviewFlow([&](std::optional<ReviewInfo> i, ReviewError e) {
    // A failed request must hand over no info, so there is nothing that could be launched by
    // mistake.
    EXPECT_FALSE(i);
    failed = e;
  });
  app.Step();
  EXPECT_EQ(failed, ReviewError::ErrorRequestingFlow);
}
