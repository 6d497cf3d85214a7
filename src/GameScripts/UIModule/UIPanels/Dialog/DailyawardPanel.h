#pragma once
// The seven-day login award: the seven days, a free claim for today and the
// same reward again for a rewarded advertisement. Opened with [close action, 1].
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class DailyawardPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(DailyawardPanel, BaseDialogPanel)
  ZORV_UI_INFO(DailyawardPanel)
};

}  // namespace MainGame
