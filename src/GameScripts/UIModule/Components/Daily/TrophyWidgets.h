#pragma once
// The month-trophy overlay of the daily challenge screen, and the trophy
// shelf's cells and rows.
#include <optional>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/Manager/DailyMgr.h"

namespace MainGame {

class RewardTrophy : public Kivra::Component {
  KIVRA_COMPONENT(RewardTrophy, Kivra::Component, content, trophy, message)
 public:
  Kivra::Ref<Kivra::Node> content;
  Kivra::Ref<Kivra::UIImage> trophy;
  Kivra::Ref<Kivra::Text> message;

  const std::string& Key() const { return _key; }
  // Shows the overlay for a month key among the trophy list; nothing for any other key.
  void ShowRewardTrophy(const std::string& key);
  void PlayFlyAnim();

 private:
  std::string _key;
  std::optional<TrophyInfo> _info;
};

class TrophyItem : public Kivra::Component {
  KIVRA_COMPONENT(TrophyItem, Kivra::Component, trophy, mask, date, question)
 public:
  Kivra::Ref<Kivra::UIImage> trophy;
  // The silhouette of a trophy not yet earned.
  Kivra::Ref<Kivra::UIImage> mask;
  Kivra::Ref<Kivra::Text> date;
  Kivra::Ref<Kivra::UIImage> question;

  const std::string& Key() const { return _key; }
  void Init(const Kivra::DateTime& month, const std::string& trophyName, bool light);
  Kivra::Routine UpdateToLight();

 private:
  std::string _key;
};

class TrophyLine : public Kivra::Component {
  KIVRA_COMPONENT(TrophyLine, Kivra::Component, content, item)
 public:
  Kivra::Ref<Kivra::Node> content;
  Kivra::Ref<Kivra::Node> item;

  void Init(const std::vector<TrophyInfo>& infos);
  TrophyItem* GetTrophyItem(const std::string& key) const;

 private:
  std::vector<Kivra::Ref<TrophyItem>> _items;
};

}  // namespace MainGame
