#pragma once
// One progress value shown as several filled images or as a marker between
// two places. StepProgressBar fills equal steps in turn; MultiStepProgressBar
// steps of given shares; ProgressPositionSetter moves a marker.
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"

namespace ZorvFramework {

class StepProgressBar final : public Kivra::Component {
  KIVRA_COMPONENT(StepProgressBar, Kivra::Component, m_TargetImages, m_Progress)
 public:
  std::vector<Kivra::Ref<Kivra::UIImage>> m_TargetImages;
  float m_Progress = 0;

  float progress() const { return m_Progress; }
  void SetProgress(float value);  // clamped into [0, 1]
  // Edit-time refresh: the images, rebuilt from the children when none.
  void OnValidate();
  void OnFieldsLoaded() override { UpdateImages(); }

 private:
  void UpdateImages();
};

class MultiStepProgressBar final : public Kivra::Component {
  KIVRA_COMPONENT(MultiStepProgressBar, Kivra::Component, m_AutoBiild, m_TargetImages, m_Progress, m_Precents)
 public:
  bool m_AutoBiild = false;
  std::vector<Kivra::Ref<Kivra::UIImage>> m_TargetImages;
  float m_Progress = 0;
  // The share of the whole bar each image covers.
  std::vector<float> m_Precents;

  float progress() const { return m_Progress; }
  void SetProgress(float value);  // clamped into [0, 1]
  const std::vector<Kivra::Ref<Kivra::UIImage>>& targetImages() const { return m_TargetImages; }
  // The images are filled at once from the progress held.
  void SetTargetImages(std::vector<Kivra::Ref<Kivra::UIImage>> images);
  const std::vector<float>& precents() const { return m_Precents; }
  void SetPrecents(std::vector<float> p) { m_Precents = std::move(p); }
  void Awake() override { InitPrecentData(); }
  void InitPrecentData();
  void OnValidate();

 private:
  void UpdateImages();
};

class ProgressPositionSetter final : public Kivra::Component {
  KIVRA_COMPONENT(ProgressPositionSetter, Kivra::Component, m_Progress, m_Target, m_StartLocalPosition,
                  m_EndLocalPosition)
 public:
  float m_Progress = 0;
  Kivra::Ref<Kivra::Node> m_Target;
  Kivra::Vec3 m_StartLocalPosition{0, 0, 0};
  Kivra::Vec3 m_EndLocalPosition{0, 0, 0};

  float progress() const { return m_Progress; }
  // Not clamped: beyond [0, 1] the marker goes past its ends.
  void SetProgress(float value);
};

}  // namespace ZorvFramework
