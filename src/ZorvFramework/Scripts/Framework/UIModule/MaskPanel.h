#pragma once
// The dimming layer under every dialog, which takes the taps meant for what
// lies below. All it shows lives in its template "MaskPanel"; dialogs open it
// as a dependent one step below themselves, so it closes with the last of them.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class MaskPanel final : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(MaskPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(MaskPanel)
};

}  // namespace MainGame
