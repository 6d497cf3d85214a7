#pragma once
// The base of the two start-up screens: it finishes the loading while the
// last start-up stages run, then moves on to the first screen.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

// TODO: planned header of the start-up screens' base, not written yet.
class BaseLogoPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(BaseLogoPanel, ZorvFramework::AbstractPanel)
 public:
  // TODO: finishes the screen and opens the first one, once.
  void ToNextPanel() {}
};

}  // namespace MainGame
