#pragma once
// One row of the cake challenge's leaderboard: avatar, rank, name, score, and
// for ranks 1 to 6 a prize button with its bubble.
#include <cstdint>

#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/RobotData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/PictureItem.h"

namespace MainGame {

class RankingListPanel;

class Cake_RankItem : public Kivra::Component {
  KIVRA_COMPONENT(Cake_RankItem, Kivra::Component, rankingListPanel, RankIndex, RankPictureItem, UserName, CakeNumber,
                  Gift, cake, GiftContent, IsUserRank, UserRankParticle, backgpunGlow, UserHaveRank)
 public:
  // The dialog that owns the row.
  Kivra::Ref<RankingListPanel> rankingListPanel;
  Kivra::Ref<Kivra::Text> RankIndex;
  Kivra::Ref<PictureItem> RankPictureItem;
  Kivra::Ref<Kivra::Text> UserName;
  Kivra::Ref<Kivra::Text> CakeNumber;
  Kivra::Ref<Kivra::Button> Gift;
  // Where the dialog's cake flight lands.
  Kivra::Ref<Kivra::Node> cake;
  Kivra::Ref<Kivra::Node> GiftContent;
  // Set on the template of the player's own row.
  bool IsUserRank = false;
  Kivra::Ref<Kivra::Node> UserRankParticle;
  Kivra::Ref<Kivra::UIImage> backgpunGlow;
  Kivra::Ref<Kivra::Node> UserHaveRank;

  // The shown 1-based rank; -1 until filled.
  int32_t RankNumber = -1;

  void InitView(const RobotData& robotData);
  void InitRank(int32_t rankNumber);
  void ShowGiftContent();
  void HideGiftContent();

 private:
  bool _bound = false;
};

}  // namespace MainGame
