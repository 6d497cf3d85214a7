/*
 * Picks the scene for the background and puts its picture on the node's RawImage. The level, the
 * SceneChange event and the daily mode each store their scene in _info and then call UpdateScene,
 * which alone touches the images. Only the daily mode can ask for a fade, which needs the splash
 * image as a second layer. The same file also holds the component that swaps a sprite into a
 * skeleton's slot.
 */
#include "GameScripts/UIModule/Components/Common/SceneBackground.h"

#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/SceneMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(SceneBackground)
KIVRA_REGISTER_COMPONENT(SkeletonUIReplaceImage)

namespace {
// Empty when there is no config, which UpdateScene answers with the fallback picture.
std::optional<SceneInfo> SceneOfLevel(int level) {
  ConfigMgr* config = ConfigMgr::S();
  if (!config) return std::nullopt;
  return config->GetSceneInfo(level);
}

Kivra::Own<Kivra::Texture> SceneImage(const SceneInfo& info) {
  SceneMgr* scenes = SceneMgr::S();
  return scenes ? scenes->LoadSceneImage(info.sc) : Kivra::Own<Kivra::Texture>();
}
}  // namespace

void SceneBackground::Awake() {
  _image = Kivra::Ref<Kivra::RawImage>(GetComponent<Kivra::RawImage>());
  // Start shows it a frame later; it decodes on a worker meanwhile.
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 3) Kivra::Assets::Get().Prefetch("bg_wood");
}

void SceneBackground::Start() {
  // A scene set before Start, by UpdateSceneWithLevel or UpdateDailyMode, is kept; otherwise the
  // current level decides, or level 1 without a LevelMgr.
  if (!_info) {
    LevelMgr* levels = LevelMgr::S();
    _info = SceneOfLevel(levels ? levels->Level() : 1);
  }
  UpdateScene(false);
}

void SceneBackground::OnEnable() {
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::SceneChange,
                                               ZorvFramework::OnEvent(this, &SceneBackground::OnSceneChange));
}

void SceneBackground::OnDisable() {
  ZorvFramework::EnumEventSystem::S().UnRegister(GameEvent::SceneChange,
                                                 ZorvFramework::OnEvent(this, &SceneBackground::OnSceneChange));
}

void SceneBackground::OnSceneChange(int, const ZorvFramework::EventParams&) {
  LevelMgr* levels = LevelMgr::S();
  _info = SceneOfLevel(levels ? levels->Level() : 1);
  UpdateScene(false);
}

void SceneBackground::UpdateSceneWithLevel(int level) {
  _info = SceneOfLevel(level);
  UpdateScene(false);
}

void SceneBackground::UpdateDailyMode() {
  ConfigMgr* config = ConfigMgr::S();
  std::optional<SceneInfo> daily = config ? config->GetDailySceneInfo() : std::nullopt;
  // The scene already held is skipped, so repeated calls do not fade a picture into itself. A
  // daily scene without an image name leaves the current one in place.
  if (!daily || daily->sc.empty() || (_info && _info->id == daily->id)) return;
  // Read before _info is replaced: with no earlier scene there is nothing to fade from, and the
  // picture is set directly.
  const bool anim = _info.has_value();
  _info = daily;
  UpdateScene(anim);
}

Kivra::Routine SceneBackground::UpdateScene(bool anim) {
  if (!_image) co_return;
  // Tested before _info, so in this group scene changes are still recorded but the picture stays
  // the same.
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 3) {
    _image->texture = ZorvFramework::SpriteLoader::S().GetSpriteByName("bg_wood").texture;
    if (splash) splash->node()->SetActive(false);
    co_return;
  }
  if (!_info) {
    // No scene tables: the shipped picture, which the template no longer names
    // so that a screen showing a scene does not decode it for nothing.
    if (!_image->texture) _image->texture = Kivra::Assets::Get().LoadTexture(SceneMgr::kFallback);
    co_return;
  }
  Kivra::Own<Kivra::Texture> picture = SceneImage(*_info);
  if (!anim || !splash) {
    if (splash) splash->node()->SetActive(false);
    _image->texture = picture;
    co_return;
  }
  splash->texture = picture;
  // Made transparent before it is activated, so the new picture does not show at full strength
  // before the fade.
  splash->color = Kivra::Color(1, 1, 1, 0);
  splash->node()->SetActive(true);
  co_await Kivra::Tween::Fade(splash.Get(), 1.0f, 0.25f);
  // The base image takes the picture while the opaque splash still covers it; hiding the splash
  // first would uncover the old scene. The coroutine's own copy of the handle is used, as _info
  // may have changed during the wait.
  _image->texture = picture;
  splash->node()->SetActive(false);
}

void SkeletonUIReplaceImage::UpdateSprite(const Kivra::Sprite& sprite) {
  Kivra::SkeletonGraphic* graphic = skeleton.Get();
  if (!graphic || !sprite) {
    Kivra::Log::Error("SkeletonUIReplaceImage: the animation or the sprite is not assigned");
    return;
  }
  // A slot name that the skeleton does not have is logged.
  if (!graphic->SetSlotSprite(slotName, sprite)) Kivra::Log::Error("找不到插槽：" + slotName);
}

}  // namespace MainGame
