#pragma once
// Asks for a one-to-five star rating after a won level, in place of its
// interstitial and result screen, which it brings back when it closes. Five
// stars start the store's review and end the prompt for good.
#include <array>
#include <string>
#include <vector>

#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/Components/Shop/ShopCells.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class RateUsPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(RateUsPanel, BaseDialogPanel, stars, emojis)
  ZORV_UI_INFO(RateUsPanel)
 public:
  std::vector<Kivra::Ref<RateUsStar>> stars;
  std::vector<Kivra::Sprite> emojis;

  static constexpr std::array<const char*, 5> _keys = {"Review_Disappointing", "Review_Bad", "Review_NotBad",
                                                       "Review_Good", "Review_Awesome"};

  void AutoUIInit() override;
  void OnUIInit() override;
  // Optional argument: the result to route when done (PassedLevel).
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

  int32_t star() const { return _star; }

 private:
  void OnStarClick(int32_t id);
  void UpdateContent();
  void OnSubmit();
  void OnCloseClick();
  // Once, whichever button: the win interstitial, then the result screen.
  void Finish();

  int32_t _star = 0;
  bool _showed = false;
  bool _done = false;
  int32_t _count = 0;
  GameResult _result = GameResult::PassedLevel;

  Kivra::Ref<Kivra::UIImage> Content;
  Kivra::Ref<MyButton> Close;
  Kivra::Ref<Kivra::UIImage> Center;
  Kivra::Ref<Kivra::Text> Message;
  Kivra::Ref<Kivra::UIImage> Emoji;
  Kivra::Ref<MyButton> Submit;
};

}  // namespace MainGame
