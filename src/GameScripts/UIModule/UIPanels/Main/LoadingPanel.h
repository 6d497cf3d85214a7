#pragma once
// The blocking wait overlay around advertisements and purchases; what it
// shows comes from its template.
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class LoadingPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(LoadingPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(LoadingPanel)
};

}  // namespace MainGame
