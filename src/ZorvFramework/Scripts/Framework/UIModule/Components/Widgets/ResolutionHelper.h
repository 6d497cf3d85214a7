#pragma once
// Scales rectangles by how far the UI root's size strays from the reference
// resolution, per axis or keeping the ratio.
#include "Engine/UI/Canvas/CanvasScaler.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

enum class ResolutionMode : int32_t { Normal = 0, KeepRatio = 1 };

class ResolutionHelper final : public TMonoSingleton<ResolutionHelper> {
  KIVRA_COMPONENT(ResolutionHelper, TMonoSingleton<ResolutionHelper>)
 public:
  static constexpr const char* kSingletonPath = "[UI]/ResolutionHelper";

  void OnSingletonInit() override;
  Kivra::Vec3 TranslateScale(Kivra::Vec3 standardScale, ResolutionMode mode);
  void AdapterResolution(Kivra::RectTransform* target, ResolutionMode mode);

 private:
  Kivra::Vec2 Factors(ResolutionMode mode);
  Kivra::Ref<Kivra::CanvasScaler> m_CanvasScaler;
  Kivra::Ref<Kivra::RectTransform> m_CanvasRoot;
};

KIVRA_ENUM_NAMES(ResolutionMode, Normal, KeepRatio)

}  // namespace ZorvFramework
