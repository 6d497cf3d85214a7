#pragma once
// The testers' tools: the debug-mode component that shows them (with a frame
// counter) when the build's debug-tool mode is open, the draggable button that
// opens the debug panel, and the rows of the panel's experiment list.
#include <functional>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

class DebugGame : public Kivra::Component {
  KIVRA_COMPONENT(DebugGame, Kivra::Component, tools, FPS, passLevel)
 public:
  Kivra::Ref<Kivra::Node> tools;
  Kivra::Ref<Kivra::Text> FPS;
  Kivra::Ref<Kivra::Button> passLevel;  // one of the tools: on to the next level

  // The tools' screen, kept for the whole run; it shows them only when the
  // build's debug-tool mode is open.
  static void CreateTools();

  void Start() override;
  void Update() override;
  // Opens the debug panel unless it is open, in the open game's mode.
  static void ShowDebugPanel();
  void HandleShake();
  Kivra::Task<> Passlevel();
  static GameMode CurrentGameMode();
  bool debugMode() const { return _debugMode; }

 private:
  bool _debugMode = false;
  float _deltaTime = 0;
};

// Opens the debug panel on a click, unless it was dragged more than 50 units.
class FloatingPanel : public Kivra::Component,
                      public Kivra::IPointerDownHandler,
                      public Kivra::IPointerUpHandler,
                      public Kivra::IDragHandler,
                      public Kivra::IPointerClickHandler {
  KIVRA_COMPONENT(FloatingPanel, Kivra::Component, content)
 public:
  Kivra::Ref<Kivra::RectTransform> content;
  void Awake() override;
  void OnPointerDown(Kivra::PointerEventData& data) override;
  void OnDrag(Kivra::PointerEventData& data) override;
  void OnPointerUp(Kivra::PointerEventData& data) override;
  void OnPointerClick(Kivra::PointerEventData& data) override;
  bool moved() const { return _moved; }

 private:
  Kivra::Vec2 ToContent(Kivra::Vec2 screen) const;
  Kivra::Ref<Kivra::RectTransform> _rect;
  bool _isDragging = false;
  Kivra::Vec2 _dragOffset{0, 0};
  bool _moved = false;
  Kivra::Vec3 _touchPos{0, 0, 0};
};

class ABTestButton : public Kivra::Component {
  KIVRA_COMPONENT(ABTestButton, Kivra::Component, group, button)
 public:
  Kivra::Ref<ZorvFramework::MyMeshText> group;
  Kivra::Ref<Kivra::Button> button;
  std::function<void(int)> OnItemClick;

  void Start() override;
  void InitGroup(int gr);
  // "A" to "Z" for groups 1 to 26, else empty.
  static std::string GetGroupText(int gr);
  int Index() const { return _index; }

 private:
  void OnButtonClick();
  int _index = 0;
};

class DebugAbTestItem : public Kivra::Component {
  KIVRA_COMPONENT(DebugAbTestItem, Kivra::Component, title, items, button, background, TitleText, backgroundimage)
 public:
  Kivra::Ref<ZorvFramework::MyMeshText> title;
  Kivra::Ref<Kivra::Node> items;
  Kivra::Ref<ABTestButton> button;
  Kivra::Ref<Kivra::Button> background;
  Kivra::Ref<ZorvFramework::MyMeshText> TitleText;
  Kivra::Ref<Kivra::Node> backgroundimage;
  bool IsTitle = false;
  bool ShowAndHide = true;

  // A test row with one button per group.
  void Init(const std::string& til, const std::string& key, int lastGroup);
  // A section title that folds the rows below it.
  void Init(const std::string& til);
  std::string GetGroups() const;
  void OnItemClick(int group);
  void ToggleSection();
  const std::string& key() const { return _key; }
  const std::vector<Kivra::Ref<ABTestButton>>& buttons() const { return _items; }

 private:
  void InitItems(int lastGroup);
  void Colour(int current);

  std::string _key;
  std::string _title;
  std::vector<Kivra::Ref<ABTestButton>> _items;
};

}  // namespace MainGame
