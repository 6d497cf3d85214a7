// The shots, in the order a player meets the screens. Each opens its screen
// the way the game does (the same call, the same arguments) and waits for it;
// closing goes back to home.
#include <string>
#include <utility>

#include <fmt/format.h>

#include "Engine/App/HostOverlay.h"
#include "Engine/Assets/TextAsset.h"
#include "Gallery.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/Model/RewardInfo.h"
#include "GameScripts/Model/SceneInfo.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/Guide/GameGuide.h"
#include "GameScripts/UIModule/UIPanels/Dialog/AdsLoadingPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/BackRewardPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyRushPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/GameRevivePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/LanguagePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PlayDialogs.h"
#include "GameScripts/UIModule/UIPanels/Dialog/ProfilePicturePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchasePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PushPanels.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RankingListPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RateUsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RemoveAdsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RewardPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SkinPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/TurnTablePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/DailyChallengePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/DailySucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GameSucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LaunchPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LoadingPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LogoPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/PassAllPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ScenePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ShopPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/TrophyPanel.h"
#include "Host/Desktop/Ads/TestAdCard.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

using ZorvFramework::UIArgs;
using ZorvFramework::UIMgr;
using namespace MainGame;

namespace gallery {

namespace {

template <class Panel>
bool Showing(Gallery& g, double seconds = 10) {
  return g.WaitFor(
      [] {
        auto* panel = UIMgr::S()->FindPanel<Panel>();
        return panel && panel->node()->activeInHierarchy();
      },
      seconds);
}

template <class Panel>
void Close(Gallery&) {
  UIMgr::S()->ClosePanel<Panel>();
}

// A test advertisement a shot brought up, closed as its player would.
void CloseAds(Gallery& g) {
  g.Step();
  for (Kivra::HostOverlay* overlay : Kivra::HostOverlay::Open())
    if (auto* card = dynamic_cast<Host::Desktop::TestAdCard*>(overlay)) card->CloseAd();
  g.Step();
}

// Every screen a shot may leave open, closed; then home, as a player returns to it.
void BackHome(Gallery& g) {
  for (const char* name :
       {"AdsRevivePanel", "AdsLoadingPanel", "GameRevivePanel", "GameSucceedPanel", "PassAllPanel", "ScenePanel",
        "AddCardsPanel", "LevelRewardPanel", "VictoryBasketPanel", "RemoveAdsPanel", "SettingsPanel", "LanguagePanel",
        "SkinPanel", "TrophyPanel", "DailyChallengePanel", "DailySucceedPanel", "GamePanel", "LoadingPanel"})
    UIMgr::S()->ClosePanelAsUIID(ZorvFramework::UIDataTable::StringHash(name));
  CloseAds(g);
  PanelHelper::ShowHomePanel();
  Showing<HomePanel>(g);
}

// A level of the normal road, as a returning player who has reached it.
void ToLevel(int level) {
  SaveData::SetGameLevel(level);
  SaveData::SetGameRealLevel(level);
  if (LevelMgr* levels = LevelMgr::S()) {
    levels->UpdateGameLevel(GameMode::Normal);
    levels->LoadLevelData();
  }
}

bool InGame(Gallery& g) {
  if (UIMgr::S()->FindPanel<GamePanel>()) return true;
  PanelHelper::ShowGamePanel(GameMode::Normal);
  return Showing<GamePanel>(g) && g.WaitFor([] { return UIMgr::S()->FindPanel<GamePanel>()->Board() != nullptr; });
}

// The install's own wood-theme group, swapped for the scenes' theme for a shot and given back.
struct ThemeSwap {
  int kept = 0;
  void Take() {
    kept = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826);
    if (kept == 3) ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Wood_826, 1);
  }
  void Give() const { ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Wood_826, kept); }
};
ThemeSwap& WithoutWood() {
  static ThemeSwap swap;
  return swap;
}

// A won board has had its last tutorial tile tapped, which ends the tutorial and its tip.
void EndTutorial() {
  if (auto* game = UIMgr::S()->FindPanel<GamePanel>(); game && game->Guide()) game->Guide()->HideGuide();
}

// A result the board reports, routed by the effect panel as at a level's end.
template <class Panel>
bool Result(Gallery& g, GameResult result) {
  if (!InGame(g)) return false;
  // A result comes only once the board is dealt and in play, its tutorial started.
  GamePanel* game = UIMgr::S()->FindPanel<GamePanel>();
  if (!g.WaitFor([game] { return game->Board()->IsBuilt(); })) return false;
  g.Run(0.5);
  // A won board has had its last tutorial tile tapped, which ends the tutorial; staged on a fresh board,
  // end it as that tap would. A failing player may still be in it.
  if (result != GameResult::Revive && game->Guide()) game->Guide()->HideGuide();
  PanelHelper::ShowEffectPanel(result);
  return Showing<Panel>(g);
}

// A level won as its player wins it: the board played out with the wand, a triple at a time,
// so that the result comes over the emptied board.
bool Won(Gallery& g) {
  if (!InGame(g)) return false;
  GamePanel* game = UIMgr::S()->FindPanel<GamePanel>();
  if (!g.WaitFor([game] { return game->Board()->IsBuilt(); })) return false;
  g.Run(0.5);
  if (game->Guide()) game->Guide()->HideGuide();
  GameBoard* board = game->Board();
  for (int triples = 0; board->CheckHasTile(); ++triples) {
    const bool ready =
        g.WaitFor([game, board] { return !board->IsPlayingAnim() && game->gameState == GameState::Gaming; });
    if (!ready || triples > 200) {
      g.Fault("level-complete: the board does not play out");
      return false;
    }
    board->SolveGame();
    g.Step();
  }
  return Showing<GameSucceedPanel>(g, 20);
}

// The board in one look: tile theme (the wood experiment's group), the tile-background experiment's
// group, whose frames show in every theme but 3 and 7, and skin.
Shot Board(int wood, int tileBg, SkinType skin, int level) {
  return {fmt::format("board-wood{}-tilebg{}-{}", wood, tileBg, Kivra::EnumName(skin)),
          [=](Gallery& g) {
            ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Wood_826, wood);
            ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestTileBg, tileBg);
            SaveData::SetUserSkin(int32_t(skin));
            ToLevel(level);
            return InGame(g);
          },
          [](Gallery& g) {
            ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestTileBg, 1);
            BackHome(g);
          }};
}

// The scenes of the road, from the table the game reads.
std::vector<SceneInfo> Scenes() {
  const bool b = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Background_814) == 2;
  Kivra::Own<ZorvFramework::ResLoader> loader = ZorvFramework::ResLoader::Allocate("Gallery");
  auto text = Kivra::AssetCast<Kivra::TextAsset>(loader->LoadSync(b ? "scene_config_b" : "scene_config"));
  if (!text) return {};
  return ZorvFramework::JsonHelper::ToObject<std::vector<SceneInfo>>(text->text()).value_or(std::vector<SceneInfo>{});
}

// A new scene's screen, as the level before it ends: its picture, title and words.
// Scenes whose picture shows behind the board: the theme without wood.
Shot NewScene(const SceneInfo& scene) {
  return {fmt::format("scene-{}", scene.id),
          [scene](Gallery& g) {
            ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Wood_826, 1);
            ToLevel(scene.lv);
            // The road's scene cursor never goes back: scenes are shot in road order.
            if (const SceneInfo next = ConfigMgr::S()->GetSceneInfo(scene.lv + 1); next.id != scene.id) {
              g.Fault(fmt::format("scene-{}: level {} shows scene {}", scene.id, scene.lv + 1, next.id));
              return false;
            }
            PanelHelper::ShowEffectPanel(GameResult::NextScene);
            return Showing<ScenePanel>(g);
          },
          Close<ScenePanel>, 0.5};
}

std::vector<Shot> All() {
  std::vector<Shot> shots = {
      // A new install shows the logo while it loads, then starts on level 1.
      {"logo", [](Gallery& g) { return Showing<LogoPanel>(g, 20); }, nullptr, 0.3},
      {"game-tutorial", [](Gallery& g) { return Showing<GamePanel>(g, 20); }, BackHome},
      {"home", [](Gallery& g) { return Showing<HomePanel>(g, 20); }, nullptr},
      {"toast",
       [](Gallery& g) {
         PanelHelper::ShowAdsFailed();
         return Showing<HomePanel>(g);
       },
       // The toast goes by itself: the next screen is pictured without it.
       [](Gallery& g) { g.Run(2.5); }, 0.6},
      {"loading",
       [](Gallery& g) {
         PanelHelper::ShowLoading();
         return Showing<LoadingPanel>(g);
       },
       [](Gallery&) { PanelHelper::HideLoading(); }, 0.5},
      {"settings",
       [](Gallery& g) { return g.Tap("UIRoot/PanelRoot/HomePanel/SafeArea/+Settings") && Showing<SettingsPanel>(g); },
       Close<SettingsPanel>},
      {"language",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<LanguagePanel>(UIArgs{1});
         return Showing<LanguagePanel>(g);
       },
       Close<LanguagePanel>},
      {"skin",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<SkinPanel>(UIArgs{1});
         return Showing<SkinPanel>(g);
       },
       Close<SkinPanel>},
      {"push-small-guide",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<PushSmallGuidePanel>(UIArgs{1});
         return Showing<PushSmallGuidePanel>(g);
       },
       Close<PushSmallGuidePanel>},
      {"push-guide",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<PushGuidePanel>();
         return Showing<PushGuidePanel>(g);
       },
       Close<PushGuidePanel>},
      {"push-reward",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<PushRewardPanel>();
         return Showing<PushRewardPanel>(g);
       },
       Close<PushRewardPanel>},
      {"overlay-big",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<OverlayBigPanel>();
         return Showing<OverlayBigPanel>(g);
       },
       Close<OverlayBigPanel>},
      {"overlay-small",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<OverlaySmailPanel>();
         return Showing<OverlaySmailPanel>(g);
       },
       Close<OverlaySmailPanel>},
      {"game",
       [](Gallery& g) {
         ToLevel(2);
         return InGame(g);
       },
       nullptr},
      {"game-settings",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel(ZorvFramework::UIDataTable::StringHash("SettingsPanel"), UIArgs{2});
         return Showing<SettingsPanel>(g);
       },
       Close<SettingsPanel>},
      {"add-cards",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<AddCardsPanel>();
         return Showing<AddCardsPanel>(g);
       },
       Close<AddCardsPanel>},
      {"level-reward",
       [](Gallery& g) {
         EndTutorial();
         UIMgr::S()->OpenPanel<LevelRewardPanel>(UIArgs{Kivra::Vec3{0, -600, 0}});
         return Showing<LevelRewardPanel>(g);
       },
       Close<LevelRewardPanel>},
      {"victory-basket",
       [](Gallery& g) {
         EndTutorial();
         UIMgr::S()->OpenPanel<VictoryBasketPanel>(UIArgs{VictoryBasketMgr::OpenType::Success});
         return Showing<VictoryBasketPanel>(g);
       },
       Close<VictoryBasketPanel>},
      {"remove-ads-in-game",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<RemoveAdsPanel>(UIArgs{true});
         return Showing<RemoveAdsPanel>(g);
       },
       Close<RemoveAdsPanel>},
      // On a fresh game: the result screens before it may still be on their way.
      {"revive",
       [](Gallery& g) {
         BackHome(g);
         return Result<GameRevivePanel>(g, GameResult::Revive);
       },
       nullptr},
      {"ads-loading",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<AdsLoadingPanel>();
         return Showing<AdsLoadingPanel>(g);
       },
       [](Gallery& g) {
         // Once loaded, the advertisement plays; the player closes it.
         g.WaitFor([] { return !Kivra::HostOverlay::Open().empty(); }, 5);
         CloseAds(g);
         Close<AdsLoadingPanel>(g);
         Close<AdsRevivePanel>(g);
       },
       0.5},
      {"ads-revive",
       [](Gallery& g) {
         if (!InGame(g)) return false;
         UIMgr::S()->OpenPanel<AdsRevivePanel>();
         return Showing<AdsRevivePanel>(g);
       },
       BackHome},
      {"level-complete", Won, BackHome, 4},
      // The wood theme has no scenes and never leads to this screen: shown in the theme of scenes.
      {"next-scene",
       [](Gallery& g) {
         WithoutWood().Take();
         return Result<ScenePanel>(g, GameResult::NextScene);
       },
       [](Gallery& g) {
         BackHome(g);
         WithoutWood().Give();
       }},
      {"all-passed", [](Gallery& g) { return Result<PassAllPanel>(g, GameResult::PassedAll); }, BackHome},
      {"coming-soon",
       [](Gallery& g) {
         PanelHelper::ShowPassedAllLevel();
         return Showing<PassAllPanel>(g);
       },
       BackHome},
      {"daily",
       [](Gallery& g) {
         PanelHelper::ShowDailyPanel(0, std::nullopt, false);
         return Showing<DailyChallengePanel>(g);
       },
       nullptr},
      {"trophies",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<TrophyPanel>();
         return Showing<TrophyPanel>(g);
       },
       BackHome},
      {"daily-success",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<DailySucceedPanel>();
         return Showing<DailySucceedPanel>(g);
       },
       BackHome},
      {"login-award",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<DailyawardPanel>({1});
         return Showing<DailyawardPanel>(g);
       },
       Close<DailyawardPanel>},
      {"daily-rush",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<DailyRushPanel>({1});
         return Showing<DailyRushPanel>(g);
       },
       Close<DailyRushPanel>},
      {"come-back-reward",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<BackRewardPanel>(UIArgs{std::any(), int32_t(1)});
         return Showing<BackRewardPanel>(g);
       },
       Close<BackRewardPanel>},
      {"reward",
       [](Gallery& g) {
         std::vector<RewardInfo> prize(1);
         prize[0].type = RewardType::Coins;
         prize[0].count = 100;
         UIMgr::S()->OpenDialogPanel<RewardPanel>({prize});
         return Showing<RewardPanel>(g);
       },
       Close<RewardPanel>},
      {"profile-picture",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<ProfilePicturePanel>(UIArgs{1});
         return Showing<ProfilePicturePanel>(g);
       },
       Close<ProfilePicturePanel>},
      {"ranking",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<RankingListPanel>(UIArgs{false, int32_t(1)});
         return Showing<RankingListPanel>(g);
       },
       Close<RankingListPanel>},
      {"slot-machine",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<TurnTablePanel>();
         return Showing<TurnTablePanel>(g);
       },
       Close<TurnTablePanel>},
      {"shop",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<ShopPanel>();
         return Showing<ShopPanel>(g);
       },
       Close<ShopPanel>},
      {"purchase",
       [](Gallery& g) {
         const auto& infos = PurchaseHelper::S().GetShopInfos(false);
         if (infos.empty()) return false;
         UIMgr::S()->OpenPanel<PurchasePanel>(UIArgs{infos.back().id});
         return Showing<PurchasePanel>(g);
       },
       Close<PurchasePanel>},
      {"purchase-failed",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<PurchaseStatePanel>(UIArgs{4, PurchaseState::PurchaseFailed});
         return Showing<PurchaseStatePanel>(g);
       },
       Close<PurchaseStatePanel>},
      {"purchase-no-network",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<PurchaseStatePanel>(UIArgs{4, PurchaseState::NetworkError});
         return Showing<PurchaseStatePanel>(g);
       },
       Close<PurchaseStatePanel>},
      {"remove-ads-offer",
       [](Gallery& g) {
         UIMgr::S()->OpenPanel<RemoveAdsPanel>(UIArgs{false});
         return Showing<RemoveAdsPanel>(g);
       },
       Close<RemoveAdsPanel>},
      {"rate-us",
       [](Gallery& g) {
         UIMgr::S()->OpenDialogPanel<RateUsPanel>(UIArgs{GameResult::PassedLevel});
         return Showing<RateUsPanel>(g);
       },
       Close<RateUsPanel>},
  };
  // The board in each theme with the default tiles, then each skin, in the first
  // scene: the scenes after it come next. Themes 4 to 6 differ from 1 only in their
  // match effects, so each is shown with one of the tile backgrounds: all seven
  // frames appear, each in a theme a new install can draw it with.
  // Theme 2 is the new flowers, which the experiment deals with the flower skin.
  for (auto [wood, tileBg] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 1}, {1, 5}})
    shots.push_back(Board(wood, tileBg, wood == 2 ? SkinType::SkinFlowers : SkinType::SkinDefault, 4));
  for (SkinType skin : {SkinType::SkinMahjong, SkinType::SkinFlowers, SkinType::SkinSimilar})
    shots.push_back(Board(1, 1, skin, 4));
  // Every scene but the first, which the road starts in, as it is unlocked.
  for (const SceneInfo& scene : Scenes())
    if (scene.lv > 0) shots.push_back(NewScene(scene));
  // The second start-up look, last: it loads the levels again.
  shots.push_back({"launch",
                   [](Gallery& g) {
                     UIMgr::S()->OpenPanel<LaunchPanel>();
                     return Showing<LaunchPanel>(g);
                   },
                   BackHome, 0.5});
  return shots;
}

}  // namespace

const std::vector<Shot>& Shots() {
  static const std::vector<Shot> shots = All();
  return shots;
}

}  // namespace gallery
