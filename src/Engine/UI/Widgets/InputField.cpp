/*
 * Edits a UTF-8 string at a byte-offset caret and mirrors it into a label, a placeholder and a
 * caret node made when first needed. Typed text and editing keys act only while focused; an edit
 * changes the string and caret first, then goes through Changed, which refreshes the display
 * before telling listeners. Only OnSelect and OnDeselect flip the focus flag. Update picks up text
 * assigned directly, without raising an event, and blinks the caret.
 */
#include "Engine/UI/Widgets/InputField.h"

#include <cmath>

#include "Engine/Core/Clock.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/Utf8.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(InputField)

void InputField::OnEnable() {
  Selectable::OnEnable();
  caret_ = std::min(caret_, text.size());
  ShowText();
}

void InputField::OnDisable() {
  // A focused field that is disabled still ends its edit, so onEndEdit can fire from here.
  if (focused_) DeactivateInputField();
  if (caretNode_) caretNode_->SetActive(false);
  Selectable::OnDisable();
}

void InputField::SetTextWithoutNotify(std::string value) {
  text = std::move(value);
  caret_ = std::min(caret_, text.size());
  ShowText();
}

void InputField::ShowText() {
  shown_ = text;
  if (textComponent) textComponent->text = text;
  if (placeholder) placeholder->SetEnabled(text.empty());
  PlaceCaret();
}

void InputField::Changed() {
  ShowText();
  // Keeps the field alive while listeners run, in case one of them drops it.
  Own<InputField> keep(this);
  onValueChanged.InvokeSafe("InputField.onValueChanged", text);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::ActivateInputField() {
  if (auto* es = EventSystem::current()) es->SetSelectedGameObject(node());
  // Covers a missing event system or a selection that did not lead to OnSelect; the test stops a
  // second run when it did.
  if (!focused_) OnSelect();
}

void InputField::DeactivateInputField() {
  if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == node())
    es->SetSelectedGameObject(nullptr);
  if (focused_) OnDeselect();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  // The base call has already marked the field selected; one that is not interactable gets no
  // further and takes no focus.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caret_ = text.size();
  focusTime_ = Clock::Current().unscaledTimeExact();
  PlaceCaret();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  if (!focused_) return;
  // Cleared before the event, so a listener that calls DeactivateInputField does not raise
  // onEndEdit a second time.
  focused_ = false;
  PlaceCaret();
  Own<InputField> keep(this);
  onEndEdit.InvokeSafe("InputField.onEndEdit", text);
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused_ || readOnly) return;
  std::string add;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = Utf8::Next(utf8, i);
    if (c == '\r' || (c == '\n' && lineType == LineType::SingleLine)) continue;
    // Drops the remaining control characters, such as tab; a newline gets this far only in a
    // multi-line field.
    if (c < 0x20 && c != '\n') continue;
    // Counts what is already accepted too: with a limit of 5 and 4 characters present, typing "ab"
    // adds the "a" and stops at the "b".
    if (characterLimit > 0 && Utf8::Count(text) + Utf8::Count(add) >= size_t(characterLimit)) break;
    Utf8::Append(add, c);
  }
  if (add.empty()) return;
  text.insert(caret_, add);
  caret_ += add.size();
  focusTime_ = Clock::Current().unscaledTimeExact();
  Changed();
}

void InputField::OnEditKey(EditKey key) {
  if (!focused_) return;
  focusTime_ = Clock::Current().unscaledTimeExact();
  switch (key) {
    case EditKey::Backspace:
      if (readOnly || caret_ == 0) return;
      {
        size_t from = Utf8::PreviousStart(text, caret_);
        text.erase(from, caret_ - from);
        caret_ = from;
      }
      Changed();
      return;
    case EditKey::Delete:
      if (readOnly || caret_ >= text.size()) return;
      {
        size_t to = caret_;
        // Moves `to` past one whole character: before a two-byte letter at offset 3 it becomes 5,
        // and both bytes go.
        Utf8::Next(text, to);
        text.erase(caret_, to - caret_);
      }
      Changed();
      return;
    case EditKey::Left:
      caret_ = Utf8::PreviousStart(text, caret_);
      break;
    case EditKey::Right:
      if (caret_ < text.size()) Utf8::Next(text, caret_);
      break;
    case EditKey::Home:
      caret_ = 0;
      break;
    case EditKey::End:
      caret_ = text.size();
      break;
    case EditKey::Enter:
      if (lineType == LineType::MultiLineNewline) {
        // Goes through the typing path so that readOnly and the character limit hold for Enter as
        // well.
        OnTextInput("\n");
        return;
      } else {
        Own<InputField> keep(this);
        onSubmit.InvokeSafe("InputField.onSubmit", text);
        // Losing focus raises onEndEdit, so it follows onSubmit unless a listener has already
        // ended the edit.
        DeactivateInputField();
        return;
      }
  }
  PlaceCaret();
}

void InputField::PlaceCaret() {
  Text* label = textComponent.Get();
  if (!label || !label->node()) return;
  if (!caretNode_) {
    caretNode_ = Node::Create("Caret", label->node());
    auto* rt = caretNode_->AddComponent<RectTransform>();
    // Both anchors sit at one corner, so the caret does not stretch with the label and its size is
    // exactly what is set below.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0});
    auto* img = caretNode_->AddComponent<UIImage>();
    img->raycastTarget = false;
  }
  const bool show = focused_ && isActiveAndEnabled();
  caretNode_->SetActive(show);
  if (!show) return;
  Vec2 foot;
  float height = 0;
  label->CaretAt(caret_, foot, height);
  auto* rt = caretNode_->rectTransform();
  // Anchored at the label's lower left; the label's space has its pivot at 0.
  const Rect box = label->rectTransform()->rect();
  // For a label 100 wide with a centred pivot, box.x is -50, so a foot at x = -20 is placed at 30.
  rt->SetAnchoredPosition(foot - Vec2(box.x, box.y));
  rt->SetSizeDelta({caretWidth, height});
  caretNode_->GetComponent<UIImage>()->color = caretColor;
}

void InputField::Update() {
  Selectable::Update();
  if (text != shown_) ShowText();
  if (!focused_ || !caretNode_) return;
  // Blink: on for the first half of each period, and right after any typing.
  auto* img = caretNode_->GetComponent<UIImage>();
  const double since = Clock::Current().unscaledTimeExact() - focusTime_;
  // At 0.85 blinks a second, 0.5 s after typing gives 0.425 and the caret shows; 0.7 s gives 0.595
  // and it hides. A rate of 0 or less keeps it lit.
  const bool on = caretBlinkRate <= 0 || std::fmod(since * caretBlinkRate, 1.0) < 0.5;
  img->color.a = on ? caretColor.a : 0;
}

}  // namespace Kivra
