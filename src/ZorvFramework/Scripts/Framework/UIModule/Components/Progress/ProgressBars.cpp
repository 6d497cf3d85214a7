/*
 * Turns a progress value into the fill amounts of images or the position of a node. Both bars
 * recompute every fill from the progress they hold, so a result never depends on earlier fills.
 * The multi-step bar also needs its shares, measured from image widths or set by a caller, and new
 * shares show only at the next update.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Progress/ProgressBars.h"

#include <algorithm>
#include <utility>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(StepProgressBar)
KIVRA_REGISTER_COMPONENT(MultiStepProgressBar)
KIVRA_REGISTER_COMPONENT(ProgressPositionSetter)

namespace {
void Fill(Kivra::UIImage* image, float amount) { image->fillAmount = std::clamp(amount, 0.0f, 1.0f); }

std::vector<Kivra::Ref<Kivra::UIImage>> ChildImages(const Kivra::Node* node) {
  std::vector<Kivra::Ref<Kivra::UIImage>> out;
  // One entry per child, in child order. The updates skip empty entries, but these still take up
  // their step.
  for (auto& child : node->children()) out.emplace_back(child->GetComponent<Kivra::UIImage>());
  return out;
}
}  // namespace

void StepProgressBar::SetProgress(float value) {
  m_Progress = std::clamp(value, 0.0f, 1.0f);
  UpdateImages();
}

void StepProgressBar::UpdateImages() {
  if (m_TargetImages.empty()) return;
  // With 4 images and a progress of 0.6 the step is 0.25 and the raw fills are 2.4, 1.4, 0.4 and
  // -0.6, which Fill clamps to 1, 1, 0.4 and 0.
  const float step = 1.0f / float(m_TargetImages.size());
  for (size_t i = 0; i < m_TargetImages.size(); ++i)
    if (m_TargetImages[i]) Fill(m_TargetImages[i].Get(), (m_Progress - step * float(i)) / step);
}

void StepProgressBar::OnValidate() {
  if (m_TargetImages.empty()) m_TargetImages = ChildImages(node());
  UpdateImages();
}

void MultiStepProgressBar::SetProgress(float value) {
  m_Progress = std::clamp(value, 0.0f, 1.0f);
  UpdateImages();
}

void MultiStepProgressBar::SetTargetImages(std::vector<Kivra::Ref<Kivra::UIImage>> images) {
  m_TargetImages = std::move(images);
  UpdateImages();
}

void MultiStepProgressBar::UpdateImages() {
  float sum = 0;
  // Images without a share are left as they are. Shares of 0.5, 0.3 and 0.2 at a progress of 0.65
  // fill to 1, 0.5 and 0.
  for (size_t i = 0; i < m_TargetImages.size() && i < m_Precents.size(); ++i) {
    // A share of 0 would fill by a division by zero: it is full once reached.
    if (m_TargetImages[i])
      Fill(m_TargetImages[i].Get(),
           m_Precents[i] > 0 ? (m_Progress - sum) / m_Precents[i] : (m_Progress >= sum ? 1 : 0));
    // Added for a missing image too, so that the later ones keep their place.
    sum += m_Precents[i];
  }
}

void MultiStepProgressBar::InitPrecentData() {
  if (!m_AutoBiild) return;
  const Kivra::RectTransform* own = rectTransform();
  const float width = own ? own->rect().width : 0;
  // Sized to the images before the width is checked, so both lists match even when nothing can be
  // measured. An image 100 wide in a bar of 400 gets 0.25.
  m_Precents.assign(m_TargetImages.size(), 0);
  if (width <= 0) return;
  for (size_t i = 0; i < m_TargetImages.size(); ++i)
    if (m_TargetImages[i] && m_TargetImages[i]->rectTransform())
      m_Precents[i] = m_TargetImages[i]->rectTransform()->rect().width / width;
}

void MultiStepProgressBar::OnValidate() {
  // Shares are measured here only when the images are gathered afresh; images already assigned
  // keep theirs.
  if (m_AutoBiild && m_TargetImages.empty()) {
    m_TargetImages = ChildImages(node());
    InitPrecentData();
  }
  UpdateImages();
}

void ProgressPositionSetter::SetProgress(float value) {
  m_Progress = value;
  if (m_Target) m_Target->SetLocalPosition(m_StartLocalPosition + (m_EndLocalPosition - m_StartLocalPosition) * value);
}

}  // namespace ZorvFramework
