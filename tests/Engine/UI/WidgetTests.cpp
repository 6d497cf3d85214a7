/*
 * Drives buttons, toggles, sliders, scroll views, scrollbars and input fields with injected
 * pointers, wheel, text and keys, then reads back their state and what they show. Input goes in
 * through EventSystem, and a frame runs before its effect is checked; fades, flings and springs
 * get further frames to settle. Positions are given from the canvas's centre through At, so the
 * expected values follow from the sizes of the boxes. The last test builds its tree from a JSON
 * template instead of in code.
 */
#include <utility>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/LayoutGroup.h"
#include "Engine/UI/Widgets/InputField.h"
#include "Engine/UI/Widgets/ScrollRect.h"
#include "Engine/UI/Widgets/Slider.h"
#include "Engine/UI/Widgets/Toggle.h"
#include "UIFixture.h"

using namespace Kivra;
using namespace Kivra::Testing;

namespace {
class WidgetTest : public PointerFixture {
 protected:
  // A 400 x 400 masked view onto a 1200-high column pinned to its top.
  std::pair<Own<Node>, ScrollRect*> VerticalScrollView(Node* parent) {
    // The content's width delta is set to 0 because its anchors already span the view's 400 units.
    // The content is 800 units taller than the view, which is the whole scroll range: its anchored
    // y runs from 0 at the top to 800 at the bottom. The tree keeps the content node alive after
    // the local handle goes, so the returned ScrollRect can still reach it.
    auto view = Quad("Scroll View", parent, {400, 400});
    view->AddComponent<RectMask2D>();
    auto content = Box("Content", view.Get(), {400, 1200});
    auto* crt = content->rectTransform();
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 1200});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(crt);
    scroll->horizontal = false;
    return {std::move(view), scroll};
  }
};

// Counts presses that reach a node, whatever its Button makes of them, so a test can tell a press
// that never arrived from one the button ignored.
class PressCounter : public Component, public IPointerDownHandler {
  KIVRA_COMPONENT(PressCounter, Component)
 public:
  int downs = 0;
  void OnPointerDown(PointerEventData&) override { ++downs; }
};
KIVRA_REGISTER_COMPONENT(PressCounter)
}  // namespace

TEST_F(WidgetTest, ButtonsClickWhenInteractableAndShowTheirState) {
  auto n = Quad("Revive", root.Get());
  auto* button = n->AddComponent<Button>();
  auto* counter = n->AddComponent<PressCounter>();
  int clicks = 0;
  button->onClick.Add(n.Get(), [&] { ++clicks; });
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, 1);

  button->transition = Selectable::Transition::ColorTintAndScale;
  EventSystem::InjectPointer(PointerPhase::Down, At({0, 0}));
  Frames(1);
  EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
  EXPECT_FLOAT_EQ(n->localScale().x, 0.95f);
  // This release completes a second click, which is why the count below stays at 2.
  EventSystem::InjectPointer(PointerPhase::Up, At({0, 0}));
  Frames(20);
  EXPECT_FLOAT_EQ(n->localScale().x, 1);
  EXPECT_EQ(n->GetComponent<UIImage>()->tint(), button->colors.normalColor);

  // Not interactable: pointer events still arrive, the click does nothing.
  struct Case {
    bool buttonInteractable, groupInteractable;
  };
  auto* group = n->AddComponent<CanvasGroup>();
  // Either switch alone must disable the button. Both are written before the next frame runs, so
  // the button never passes through an enabled state between the two cases.
  for (Case k : {Case{false, true}, Case{true, false}}) {
    button->interactable = k.buttonInteractable;
    group->interactable = k.groupInteractable;
    const int before = counter->downs;
    Tap(At({0, 0}));
    EXPECT_EQ(counter->downs, before + 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
    Frames(10);  // the fade is done
    EXPECT_EQ(n->GetComponent<UIImage>()->tint(), button->colors.disabledColor);
  }
}

TEST_F(WidgetTest, AButtonDestroyedByItsOwnClickIsSafe) {
  auto n = Quad("Close", root.Get());
  auto* button = n->AddComponent<Button>();
  // The listener uses a plain pointer, since a handle captured inside the node's own button would
  // share ownership of the node it destroys. The pointer is dead after the first tap.
  Node* raw = n.Get();
  int after = 0;
  button->onClick.Add(raw, [raw] { raw->DestroyImmediate(); });
  button->onClick.Add(events.Get(), [&] { ++after; });  // a listener owned elsewhere still runs
  // Gives up the test's handle, so the tree holds the node until the click destroys it.
  n.Reset();
  Tap(At({0, 0}));
  EXPECT_EQ(after, 1);
  // Nothing is left to hit, so the second listener must not run again.
  Tap(At({0, 0}));
  EXPECT_EQ(after, 1);
}

TEST_F(WidgetTest, TogglesInAGroupKeepOneOn) {
  auto groupNode = Box("Tabs", root.Get(), {600, 100});
  auto* group = groupNode->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<Own<Node>> nodes;
  for (int i = 0; i < 3; ++i) {
    auto n = Quad("tab", groupNode.Get(), {200, 100}, {float(i - 1) * 200, 0});
    auto check = Quad("check", n.Get(), {50, 50});
    auto* t = n->AddComponent<Toggle>();
    t->isOn = false;
    t->graphic = Ref<Graphic>(check->GetComponent<UIImage>());
    t->group = Ref<ToggleGroup>(group);
    t->SetEnabled(false);  // registers with its group when enabled again
    t->SetEnabled(true);
    toggles.push_back(t);
    nodes.push_back(n);
    nodes.push_back(check);
  }
  Frames(1);
  EXPECT_TRUE(toggles[0]->isOn) << "a group that may not be empty turns its first on";
  std::vector<std::string> heard;
  // Added after the frame that turned the first toggle on, so the list holds just the changes made
  // by the taps below.
  toggles[2]->onValueChanged.Add(groupNode.Get(), [&](bool on) { heard.push_back(on ? "on" : "off"); });
  Tap(At({200, 0}));
  EXPECT_FALSE(toggles[0]->isOn);
  EXPECT_TRUE(toggles[2]->isOn);
  Tap(At({200, 0}));
  EXPECT_TRUE(toggles[2]->isOn) << "the last one on stays on";
  group->allowSwitchOff = true;
  Tap(At({200, 0}));
  EXPECT_FALSE(toggles[2]->isOn);
  // Three taps give two entries: the middle one was refused by the group, and a toggle that keeps
  // its value tells nobody.
  EXPECT_EQ(heard, (std::vector<std::string>{"on", "off"}));
  Frames(10);
  // Each pass of the loop pushed a tab and then its check, so index 5 is the third tab's check.
  EXPECT_FLOAT_EQ(nodes[5]->GetComponent<UIImage>()->tint().a, 0) << "its check is faded out";
}

TEST_F(WidgetTest, SlidersFollowThePointer) {
  auto n = Box("Volume", root.Get(), {400, 40});
  auto fillArea = Fill("Fill Area", n.Get());
  auto fill = Quad("Fill", fillArea.Get());
  // With no size of its own the fill is exactly what its anchors span, so the slider can show its
  // value by moving an anchor.
  fill->rectTransform()->SetSizeDelta({0, 0});
  auto* slider = n->AddComponent<Slider>();
  slider->fillRect = Ref<RectTransform>(fill->rectTransform());
  slider->maxValue = 4;
  slider->wholeNumbers = true;
  // Starts outside the slider's 0 to 4, so a listener that never ran can't pass for one that heard
  // a value.
  float heard = -1;
  slider->onValueChanged.Add(n.Get(), [&](float v) { heard = v; });
  n->AddComponent<UIImage>();  // the track takes the hits
  // The track runs from -200 to 200, so (60 + 200) / 400 = 0.65, and 0.65 * 4 = 2.6 rounds to 3.
  // The fill then ends at 3 / 4 = 0.75.
  Tap(At({60, 0}));            // 0.65 along: rounds to 3 of 4
  EXPECT_FLOAT_EQ(slider->value, 3);
  EXPECT_FLOAT_EQ(heard, 3);
  EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.75f);
  Drag(At({60, 0}), At({-300, 0}), 4);
  EXPECT_FLOAT_EQ(slider->value, 0) << "clamped at the start";
  slider->value = 2;  // written directly, as a template would
  Frames(1);
  // A write to the field bypasses the setter, so the fill catches up in the next frame: 2 / 4 =
  // 0.5.
  EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.5f);
}

TEST_F(WidgetTest, ScrollViewsDragFlingSpringBackAndTakeTheWheel) {
  auto [view, scroll] = VerticalScrollView(root.Get());
  RectTransform* crt = scroll->content.Get();
  Frames(1);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4) << "1 is the top";
  scroll->SetVerticalNormalizedPosition(0);
  // The bottom is 1200 - 400 = 800 units of content above the view's top edge.
  EXPECT_NEAR(crt->anchoredPosition().y, 800, 1e-3);
  scroll->SetVerticalNormalizedPosition(1);

  // The wheel, away from the player, shows what is above: at the top, nothing
  // more; toward the player, the content rises.
  EventSystem::InjectWheel(At({0, 0}), {0, -1});
  Frames(1);
  EXPECT_NEAR(crt->anchoredPosition().y, 60, 1e-3);
  EventSystem::InjectWheel(At({0, 0}), {0, 1});
  Frames(1);
  EXPECT_NEAR(crt->anchoredPosition().y, 0, 1e-3);

  // A fling keeps going after release, slowing down.
  Drag(At({0, -150}), At({0, 150}), 6);
  const float released = crt->anchoredPosition().y;
  Frames(5);
  const float later = crt->anchoredPosition().y;
  EXPECT_GT(later, released);
  Frames(5);
  // The second five frames must cover less ground than the first five.
  EXPECT_LT(crt->anchoredPosition().y - later, later - released);
  Frames(300);
  EXPECT_LE(crt->anchoredPosition().y, 800.5f) << "stopped inside the end";

  // Pulled past the top it gives less than the finger, then springs back.
  scroll->SetVerticalNormalizedPosition(1);
  // Clears any speed left from the fling, so that the pull below starts from rest.
  scroll->StopMovement();
  Frames(1);
  // The finger stays down, so the stretched position can be read before the spring starts.
  Drag(At({0, 0}), At({0, -200}), 4, false);
  EXPECT_LT(crt->anchoredPosition().y, 0);
  EXPECT_GT(crt->anchoredPosition().y, -200);
  EventSystem::InjectPointer(PointerPhase::Up, At({0, -200}));
  Frames(90);
  EXPECT_NEAR(crt->anchoredPosition().y, 0, 0.5);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(WidgetTest, AScrollbarShowsWhatIsInSightAndMovesTheView) {
  auto [view, scroll] = VerticalScrollView(root.Get());
  RectTransform* crt = scroll->content.Get();
  auto bar = Quad("Scrollbar", root.Get(), {20, 400}, {220, 0});
  auto handle = Fill("Handle", bar.Get());
  handle->AddComponent<UIImage>();
  auto* sb = bar->AddComponent<Scrollbar>();
  sb->handleRect = Ref<RectTransform>(handle->rectTransform());
  sb->direction = SlideDirection::BottomToTop;
  scroll->verticalScrollbar = Ref<Scrollbar>(sb);  // named after the view was enabled
  Frames(1);
  EXPECT_NEAR(sb->size, 1.0f / 3, 1e-4) << "a third of the content is in sight";
  EXPECT_NEAR(sb->value, 1, 1e-4) << "at the top";
  // The handle takes the same third of the 400-high bar, about 133 units, which leaves about 267
  // for it to travel.
  EXPECT_NEAR(handle->rectTransform()->rect().height, 400.0f / 3, 0.01f);
  scroll->SetVerticalNormalizedPosition(0);
  Frames(1);
  EXPECT_NEAR(sb->value, 0, 1e-4);
  // Dragging the handle moves the content: from the bottom to the middle.
  Drag(At({220, -133}), At({220, 0}), 4);
  EXPECT_NEAR(sb->value, 0.5f, 0.01f);
  EXPECT_NEAR(crt->anchoredPosition().y, 400, 5);
  // Works in the other direction too: the bar's value, set in code, moves the content.
  sb->SetValue(1);
  Frames(1);
  EXPECT_NEAR(crt->anchoredPosition().y, 0, 1e-3);
}

TEST_F(WidgetTest, InputFieldsEditUtf8WithACaret) {
  auto n = Quad("Name", root.Get(), {600, 100});
  auto label = Fill("Text", n.Get());
  auto* text = label->AddComponent<Text>();
  auto hint = Fill("Placeholder", n.Get());
  auto* hintText = hint->AddComponent<Text>();
  hintText->text = "Your name";
  auto* field = n->AddComponent<InputField>();
  field->textComponent = Ref<Text>(text);
  field->placeholder = Ref<Graphic>(hintText);
  field->characterLimit = 10;
  std::string submitted;
  field->onSubmit.Add(n.Get(), [&](std::string s) { submitted = s; });

  EventSystem::InjectText("ignored");
  Frames(1);
  EXPECT_EQ(field->text, "") << "not focused yet";
  Tap(At({0, 0}));
  ASSERT_TRUE(field->isFocused());
  EventSystem::InjectText("Xin chào");
  Frames(1);
  EXPECT_EQ(text->text, "Xin chào");
  EXPECT_FALSE(hintText->enabled());
  EventSystem::InjectKey(EditKey::Backspace);
  EventSystem::InjectKey(EditKey::Backspace);
  Frames(1);
  // The two keys took "o" and "à", and the latter is two bytes in UTF-8.
  EXPECT_EQ(field->text, "Xin ch") << "a key removes a character, not a byte";
  EventSystem::InjectKey(EditKey::Home);
  // Text and keys queued for one frame must apply in order: this goes in at the start only because
  // Home came first.
  EventSystem::InjectText("Ông ");
  EventSystem::InjectText("ABCDEF");  // past the limit of ten characters
  Frames(1);
  // Four characters and six make ten, so the field is full and none of "ABCDEF" gets in. The text
  // is 11 bytes long, which shows that the limit counts characters.
  EXPECT_EQ(field->text, "Ông Xin ch");
  EXPECT_EQ(field->caretPosition(), 5u) << "after \"Ông \" (5 bytes)";
  // The field makes this node itself, under its text component's node, and shows it only while
  // focused.
  Node* caret = label->Find("Caret");
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->activeSelf());
  EventSystem::InjectKey(EditKey::Enter);
  Frames(1);
  EXPECT_EQ(submitted, "Ông Xin ch");
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(caret->activeSelf());
}

TEST_F(WidgetTest, AScreenFromATemplateLaysOutAndTakesTaps) {
  Own<SpriteAsset> green = SpriteAsset::Create(Sprite::Of(Texture::Blank(8, 8, TextureFormat::Rgba8), "btn_green"));
  InstantiateOptions options;
  // Answers a name it doesn't know with an empty handle. The sprite reaches the tree only through
  // this lookup.
  options.findAsset = [&](const std::string& name, const std::type_info&) {
    return name == "btn_green" ? Own<Object>(green) : Own<Object>();
  };
  // Hides the fixture's member of the same name: messages from Instantiate gather here and are
  // printed if no panel comes back.
  std::vector<std::string> errors;
  options.errors = &errors;
  // The column controls neither width nor height, so both buttons keep their own sizeDelta, which
  // the position check below relies on. Play's label is no raycast target, so the tap lands on the
  // button's image.
  auto tree = Json::Parse(R"({"name": "HomePanel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "VerticalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter",
       "childForceExpandHeight": false, "childControlWidth": false, "childControlHeight": false}],
    "children": [
      {"name": "+Play", "components": [
         {"type": "RectTransform", "sizeDelta": [560, 130]},
         {"type": "Image", "sprite": "btn_green", "imageType": "Sliced"},
         {"type": "Button", "transition": "ColorTintAndScale", "targetGraphic": "+Play"}],
       "children": [{"name": "Text", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "Level 24", "fontSize": 60, "alignment": "MiddleCenter", "raycastTarget": false}]}]},
      {"name": "+Daily", "components": [
         {"type": "RectTransform", "sizeDelta": [460, 110]},
         {"type": "Image", "color": "#5CC8FF"},
         {"type": "Button"}]}]})");
  ASSERT_TRUE(tree);
  Own<Node> panel = Instantiate(*tree, root.Get(), options);
  ASSERT_TRUE(panel) << (errors.empty() ? "" : errors.front());
  auto* play = panel->Find("+Play")->GetComponent<Button>();
  ASSERT_NE(play, nullptr);
  // The template names the target by its node, and loading must turn that into the node's Graphic.
  EXPECT_EQ(play->targetGraphic.Get(), panel->Find("+Play")->GetComponent<Graphic>());
  EXPECT_EQ(panel->Find("+Play")->GetComponent<UIImage>()->type, UIImage::ImageType::Sliced);
  int clicks = 0;
  play->onClick.Add(panel.Get(), [&] { ++clicks; });
  Frames(1);
  // The column centres 130 + 20 + 110 = 260 units: Play's middle is 65 above the screen's.
  Vec3 c[4];
  panel->Find("+Play")->rectTransform()->GetWorldCorners(c);
  EXPECT_TRUE(Near(Vec2((c[0] + c[2]) * 0.5f), At({0, 65})));
  Tap(At({0, 65}));
  EXPECT_EQ(clicks, 1);
}
