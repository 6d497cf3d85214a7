#pragma once
// The shipped game, headless, for the game loop's screens: start it, find a
// panel once it has opened, and save a picture of what shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

namespace GameLoopTest {

using Kivra::Testing::AnalyticsEvents;
using Kivra::Testing::Shipped;
// The shipped game with no advertisement ever loading.
Kivra::Testing::TestAppOptions ShippedWithoutAds();

struct GameLoop : Kivra::Testing::ShippedGame {
  template <class T>
  T* Open(Kivra::Testing::TestApp& app, double seconds = 60) {
    T* found = nullptr;
    app.WaitFor(
        [&] {
          auto* ui = ZorvFramework::UIMgr::S();
          found = ui ? ui->FindPanel<T>() : nullptr;
          return found != nullptr;
        },
        seconds, T::StaticType().name);
    return found;
  }
  // A returning player on `level` at the home screen: a first start makes
  // the player, a restart reads the level.
  static void StartOnLevel(Kivra::Testing::TestApp& app, int level);
  static void ReachHome(Kivra::Testing::TestApp& app, int level);
  // Saves the last frame under the build folder's pictures, for a look.
  static void Picture(Kivra::Testing::TestApp& app, const std::string& name);
};

}  // namespace GameLoopTest
