#pragma once
// What a component implements to hear about input. A component derives from
// the handlers it wants beside Component; the event system finds it on the
// object hit, or on the nearest parent that has one (events bubble up).
#include <string_view>

#include "Engine/UI/Events/InputQueue.h"
#include "Engine/UI/Events/PointerEventData.h"

namespace Kivra {

#define KIVRA_POINTER_HANDLER(Name, Method)          \
  class Name {                                       \
   public:                                           \
    virtual void Method(PointerEventData& data) = 0; \
                                                     \
   protected:                                        \
    ~Name() = default;                               \
  };

KIVRA_POINTER_HANDLER(IPointerEnterHandler, OnPointerEnter)
KIVRA_POINTER_HANDLER(IPointerExitHandler, OnPointerExit)
KIVRA_POINTER_HANDLER(IPointerDownHandler, OnPointerDown)
KIVRA_POINTER_HANDLER(IPointerUpHandler, OnPointerUp)
KIVRA_POINTER_HANDLER(IPointerClickHandler, OnPointerClick)
KIVRA_POINTER_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
KIVRA_POINTER_HANDLER(IBeginDragHandler, OnBeginDrag)
KIVRA_POINTER_HANDLER(IDragHandler, OnDrag)
KIVRA_POINTER_HANDLER(IEndDragHandler, OnEndDrag)
KIVRA_POINTER_HANDLER(IDropHandler, OnDrop)
KIVRA_POINTER_HANDLER(IScrollHandler, OnScroll)
#undef KIVRA_POINTER_HANDLER

// Selection: the object last pressed that can be selected (a text field).
class ISelectHandler {
 public:
  virtual void OnSelect() = 0;

 protected:
  ~ISelectHandler() = default;
};
class IDeselectHandler {
 public:
  virtual void OnDeselect() = 0;

 protected:
  ~IDeselectHandler() = default;
};
// Typed text and editing keys reach the selected object.
class ITextInputHandler {
 public:
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnEditKey(EditKey key) = 0;

 protected:
  ~ITextInputHandler() = default;
};

}  // namespace Kivra
