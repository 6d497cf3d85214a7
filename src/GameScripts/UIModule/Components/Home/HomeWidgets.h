/*
 * Declares four independent components that differ in who starts them: the background sets itself
 * up in Awake and the award button binds in OnEnable, while the logo and the button styling wait
 * for a caller.
 */
#pragma once
// The home screen's experiment-driven look and its login-award button:
// background picture and decoration, logo, button styling.
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"

namespace MainGame {

class HomeBackground : public Kivra::Component {
  KIVRA_COMPONENT(HomeBackground, Kivra::Component, holder, skeleton, Newskeleton, _image, WaterRipples)
 public:
  // Parent of the decoration; without it none is added.
  Kivra::Ref<Kivra::Node> holder;
  Kivra::Own<Kivra::Template> skeleton;
  Kivra::Own<Kivra::Template> Newskeleton;
  // May be assigned in the scene; otherwise Init takes the image on its own node.
  Kivra::Ref<Kivra::UIImage> _image;
  Kivra::Ref<Kivra::Node> WaterRipples;

  void Awake() override { Init(); }
  void Init();
  void UpdateBackground();
  // The picture for the experiment groups, by sprite name.
  static std::string PictureName(int wood826, int syllabic905);
  // The picture for the player's groups now.
  static std::string CurrentPictureName();

 private:
  Kivra::Routine AddDecoration();
};

// Holds at most one logo, so Init may be called again for each opening.
class HomeLogo : public Kivra::Component {
  KIVRA_COMPONENT(HomeLogo, Kivra::Component)
 public:
  void Init();
  static std::string GetLogoName();

 private:
  Kivra::Routine Load();
  Kivra::Own<ZorvFramework::ResLoader> _loader;
  Kivra::Ref<Kivra::Node> _logo;
};

class HomeUIABTest : public Kivra::Component {
  KIVRA_COMPONENT(HomeUIABTest, Kivra::Component, Daily, Play, PlayMask, OldIConList, IConList, jindu, jindu1, jindu2,
                  PlaySprite2, PlayMaskSprite2, DailySprite2, IConBg1, IConBg2)
 public:
  Kivra::Ref<Kivra::UIImage> Daily, Play, PlayMask;
  // The first list is hidden and the second shown when a style is applied; null entries are
  // skipped.
  std::vector<Kivra::Ref<Kivra::UIImage>> OldIConList, IConList;
  // jindu is hidden by either style; jindu1 belongs to the dark one, jindu2 to the other.
  Kivra::Ref<Kivra::Node> jindu, jindu1, jindu2;
  Kivra::Sprite PlaySprite2, PlayMaskSprite2, DailySprite2, IConBg1, IConBg2;

  void CheckHomeUIABTest();
  void SetUIState(bool _isDark);
};

class DailyawardBtn : public Kivra::Component {
  KIVRA_COMPONENT(DailyawardBtn, Kivra::Component)
 public:
  void OnEnable() override;

 private:
  bool _bound = false;
};

}  // namespace MainGame
