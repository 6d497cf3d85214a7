#pragma once
// The background picture of the current scene, cross-faded when the daily
// challenge's month changes; the wood experiment always shows its wood.
#include <optional>

#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "GameScripts/Model/SceneInfo.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

class SceneBackground : public Kivra::Component {
  KIVRA_COMPONENT(SceneBackground, Kivra::Component, splash)
 public:
  Kivra::Ref<Kivra::RawImage> splash;

  void UpdateSceneWithLevel(int level);
  void UpdateDailyMode();
  const std::optional<SceneInfo>& Shown() const { return _info; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSceneChange(int id, const ZorvFramework::EventParams& args);
  Kivra::Routine UpdateScene(bool anim);

  Kivra::Ref<Kivra::RawImage> _image;
  std::optional<SceneInfo> _info;
};

// Puts a sprite into one slot of a skeletal UI animation (the month's cup).
class SkeletonUIReplaceImage : public Kivra::Component {
  KIVRA_COMPONENT(SkeletonUIReplaceImage, Kivra::Component, skeleton, slotName)
 public:
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;
  std::string slotName = "icon_cup";
  void UpdateSprite(const Kivra::Sprite& sprite);
};

}  // namespace MainGame
