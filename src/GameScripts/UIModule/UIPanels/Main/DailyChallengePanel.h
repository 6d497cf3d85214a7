#pragma once
// The daily-challenge screen; opened with the last daily time, where it is opened from, the date to show and whether a
// level was just won.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class DailyChallengePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(DailyChallengePanel, ZorvFramework::AbstractPanel)
};

}  // namespace MainGame
