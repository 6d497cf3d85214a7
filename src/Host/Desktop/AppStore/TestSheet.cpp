#include "Host/Desktop/AppStore/TestSheet.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"

namespace Host::Desktop {

KIVRA_REGISTER_COMPONENT(TestSheet)

TestSheet* TestSheet::Open(std::string_view templateName) {
  Kivra::Own<Kivra::Node> node = Kivra::Instantiate(templateName);
  auto* sheet = node ? node->GetComponent<TestSheet>() : nullptr;
  if (!sheet) {
    // The template was built but carries no TestSheet, so its node must not stay in the scene.
    if (node) node->Destroy();
    Kivra::Log::Errorf("host: the test sheet {} could not be built", templateName);
  }
  return sheet;
}

void TestSheet::Awake() {
  HostOverlay::Awake();
  if (confirm) confirm->onClick.Add(this, [this] { Answer(true); });
  if (cancel) cancel->onClick.Add(this, [this] { Answer(false); });
  if (!stars) return;
  // Each star captures its own index: the third has i = 2 and sets the rating to 3.
  for (size_t i = 0; i < stars->childCount(); ++i)
    if (auto* star = stars->child(i)->GetComponent<Kivra::Button>())
      star->onClick.Add(this, [this, i] { SetRating(int(i) + 1); });
  SetRating(0);
}

void TestSheet::SetTexts(std::string_view headingText, std::string_view titleText, std::string_view messageText,
                         std::string_view confirmText) {
  if (heading) heading->text = headingText;
  if (title) title->text = titleText;
  if (message) message->text = messageText;
  if (confirmLabel) confirmLabel->text = confirmText;
}

void TestSheet::SetRating(int value) {
  rating_ = value;
  if (!stars) return;
  for (size_t i = 0; i < stars->childCount(); ++i)
    if (Kivra::Node* full = stars->child(i)->Find("Full")) full->SetActive(int(i) < value);
}

void TestSheet::Tick(float) {
  if (autoAnswer && time() >= autoAnswerAfter) Answer(*autoAnswer);
}

void TestSheet::Answer(bool confirmed) {
  if (answered_) return;
  Close();
  Reply(confirmed);
}

void TestSheet::Reply(bool confirmed) {
  // The flag is set before the callback runs, so a callback that leads back here finds the sheet
  // already answered.
  if (std::exchange(answered_, true)) return;
  auto answer = std::move(onAnswer);
  onAnswer = nullptr;
  if (!answer) return;
  try {
    answer(confirmed);
  } catch (...) {
    Kivra::Log::CurrentException("test sheet answer:");
  }
}

// Taken away unanswered (a scene change, the app's end): the prompt was
// dismissed, and the caller still hears so.
void TestSheet::OnDestroy() { Reply(false); }

}  // namespace Host::Desktop
