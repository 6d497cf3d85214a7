#pragma once
// The screen shown once every level is passed.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class PassAllPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(PassAllPanel, ZorvFramework::AbstractPanel)
};

}  // namespace MainGame
