#pragma once
// A text field: tapped, it takes typed UTF-8 text and editing keys, shows a
// blinking caret, and shows its placeholder while empty.
#include <string>

#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace Kivra {

class InputField final : public Selectable, public IPointerClickHandler, public ITextInputHandler {
  KIVRA_COMPONENT(InputField, Selectable, textComponent, placeholder, text, characterLimit, lineType, caretBlinkRate,
                  caretWidth, caretColor, readOnly)
 public:
  enum class LineType { SingleLine, MultiLineNewline };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  std::string text;
  int characterLimit = 0;  // characters, not bytes; 0: none
  LineType lineType = LineType::SingleLine;
  float caretBlinkRate = 0.85f;  // blinks a second
  float caretWidth = 3;
  Color caretColor{0.2f, 0.2f, 0.2f, 1};
  bool readOnly = false;

  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;  // focus lost or submitted
  Event<std::string> onSubmit;   // Enter on a single line

  bool isFocused() const { return focused_; }
  // Byte offset of the caret in `text`.
  size_t caretPosition() const { return caret_; }
  void SetTextWithoutNotify(std::string value);
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnEditKey(EditKey key) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Changed();
  void ShowText();
  void PlaceCaret();
  Own<Node> caretNode_;
  size_t caret_ = 0;
  bool focused_ = false;
  double focusTime_ = 0;
  std::string shown_;
};

KIVRA_ENUM_NAMES(InputField::LineType, SingleLine, MultiLineNewline)

}  // namespace Kivra
