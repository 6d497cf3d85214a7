#pragma once
// The seven-day login award: the seven days, a free claim for today and the
// same reward again for a rewarded advertisement. Opened with [close action, 1].
#include <optional>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/RewardInfo.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

// One day of the cycle.
class DA_item : public Kivra::Component {
  KIVRA_COMPONENT(DA_item, Kivra::Component, Title, RewardItem1, RewardItem2, RewardItem3, Mask, GetAnim, Background,
                  GetAnimSprite, NoGetAnimSprite, ItemIndex)
 public:
  Kivra::Ref<Kivra::Text> Title;
  Kivra::Ref<Kivra::Node> RewardItem1, RewardItem2, RewardItem3;
  Kivra::Ref<Kivra::UIImage> Mask;
  Kivra::Ref<Kivra::Node> GetAnim;
  Kivra::Ref<Kivra::UIImage> Background;
  Kivra::Sprite GetAnimSprite, NoGetAnimSprite;
  int ItemIndex = 0;

  const std::vector<RewardInfo>& RewardInfos() const { return m_RewardInfos; }
  void Init(int index, std::vector<RewardInfo> data);
  void SetState();
  Kivra::Routine playAnimtion();
  Kivra::Routine playGetAnimtion();
  void GetAdsReward();
  // The cell that shows reward i (from 0); a fourth reward flies from the third cell.
  Kivra::Node* CellOf(size_t i) const;

  // Fills a reward cell's icon and count.
  static void FillCell(Kivra::Node* cell, const RewardInfo& reward);

 private:
  std::vector<RewardInfo> m_RewardInfos;
};

class DailyawardPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(DailyawardPanel, BaseDialogPanel, Gold_obj, FlyRewardItem)
  ZORV_UI_INFO(DailyawardPanel)
 public:
  // The coin flight: its children are the coins.
  Kivra::Ref<Kivra::Node> Gold_obj;
  Kivra::Ref<Kivra::Node> FlyRewardItem;

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

  void OnCloseClick();
  void AddReward(int index, bool ads);
  Kivra::Routine ShowFlyRewardItemGold(Kivra::Vec3 position, std::function<void()> action);
  Kivra::Routine ShowFlyRewardItemProps(RewardInfo reward, Kivra::Vec3 position, std::function<void()> action);
  Kivra::Routine PLayAdsBtnAnimation(bool state);
  Kivra::Routine EndClose();

  const std::vector<Kivra::Ref<DA_item>>& items() const { return m_DA_Items; }
  bool closing() const { return _closed; }

 private:
  void InitUI();
  void InitData();
  void OnFreeClaim();
  void OnAdsClaim();
  void OnAdsAnswer(bool success, std::string format);
  void OnCoinsClick();
  void ShowCoins();
  void OnAdLoaded(int32_t type);
  void OnClose() override;

  std::optional<ZorvFramework::UIAction> m_OnCloseCallback;
  std::vector<Kivra::Ref<DA_item>> m_DA_Items;
  bool ADSState = false;
  bool CloseStete = false;
  bool _closed = false;

  Kivra::Ref<Kivra::Button> CoinsView;
  Kivra::Ref<Kivra::Text> CoinsText;
  Kivra::Ref<Kivra::Node> FlyRewardItemPos;
  Kivra::Ref<Kivra::Button> Close;
  Kivra::Ref<Kivra::Node> RewardView;
  Kivra::Ref<Kivra::Button> Clanim;
  Kivra::Ref<Kivra::Button> Claim2;
  Kivra::Ref<Kivra::Node> Claim2play, Claim2Loading;
  Kivra::Ref<DA_item> DA_item7;
  Kivra::Ref<Kivra::Node> DA_itemTemplate;
  Kivra::Ref<Kivra::Node> GiftParentTransform;
  Kivra::Ref<Kivra::Button> ALLCloseView;
};

}  // namespace MainGame
