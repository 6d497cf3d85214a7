/*
 * Gives testers a debug layer over the game. CreateTools puts one DebugGame node in place; its
 * Start reads the configured tool mode once and shows or hides the tools by it, and Update keeps
 * the frame counter going. A shake or a click on FloatingPanel leads to the same ShowDebugPanel,
 * which keeps a single panel open. The experiment rows pass clicks upward: an ABTestButton reports
 * its group number to its DebugAbTestItem, which writes the choice to ABTestMgr and then redraws
 * its own title and button colours.
 */
#include "GameScripts/DebugMode/DebugTools.h"

#include <cmath>

#include "Engine/Automation/Automation.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Layout/LayoutController.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/UIPanels/DebugPanel/DebugPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(DebugGame)
KIVRA_REGISTER_COMPONENT(FloatingPanel)
KIVRA_REGISTER_COMPONENT(ABTestButton)
KIVRA_REGISTER_COMPONENT(DebugAbTestItem)

using ZorvFramework::AppConfig;
using ZorvFramework::DebugTool_MODE;
using ZorvFramework::UIArgs;
using ZorvFramework::UIMgr;

namespace {
// With no AppConfig at hand the tools count as closed.
bool ToolsOpen() {
  const AppConfig* config = AppConfig::S();
  return config && config->debugToolMode == DebugTool_MODE::Open;
}
}  // namespace

// ---- the debug-mode component ----------------------------------------------------------------------

GameMode DebugGame::CurrentGameMode() {
  GamePanel* game = Kivra::Scene::Current().FindObjectOfType<GamePanel>();
  return game ? game->GameMode() : GameMode::Normal;
}

// The node outlives scene changes, so a later call finds the earlier DebugGame and stops there
// instead of adding a second set. If the template gives no node, nothing is created.
void DebugGame::CreateTools() {
  if (Kivra::Scene::Current().FindObjectOfType<DebugGame>()) return;
  Kivra::Own<Kivra::Node> tools = Kivra::Instantiate("DebugTools");
  if (tools) tools->DontDestroyOnLoad();
}

void DebugGame::Start() {
  // Kept for Update, which runs each frame; HandleShake asks ToolsOpen afresh instead.
  _debugMode = ToolsOpen();
  if (tools) tools->SetActive(_debugMode);
  // Off as shipped; the server listens on the loopback address only.
  if (const AppConfig* config = AppConfig::S(); config && config->supportUIAutomation)
    if (auto* server = node()->AddComponent<Kivra::AutomationServer>()) server->port = config->uiAutomationPort;
  if (FPS) FPS->node()->SetActive(_debugMode);
  if (passLevel) passLevel->onClick.Add(this, [this] { Passlevel(); });
}

void DebugGame::Update() {
  if (!_debugMode) return;
  // Moves a tenth of the way towards the newest frame time, so single slow frames don't make the
  // number jump: from 0.020 s, one frame of 0.030 s gives 0.021 s, and the text goes from 50 to
  // 48. Unscaled time keeps game speed out of the reading.
  _deltaTime += (Kivra::Clock::Current().unscaledDeltaTime() - _deltaTime) * 0.1f;
  if (FPS && _deltaTime > 0) FPS->text = Kivra::Format("FPS: {0}", int(std::lround(1.0f / _deltaTime)));
}

void DebugGame::ShowDebugPanel() {
  if (UIMgr::S()->FindPanel<DebugPanel>()) return;
  UIMgr::S()->OpenPanel<DebugPanel>(UIArgs{CurrentGameMode()});
}

void DebugGame::HandleShake() {
  if (ToolsOpen()) ShowDebugPanel();
}

// Without a LevelMgr this does nothing. The event goes out only after the level update has been
// awaited, so listeners don't act on a change still under way.
Kivra::Task<> DebugGame::Passlevel() {
  LevelMgr* levels = LevelMgr::S();
  if (!levels) co_return;
  co_await levels->DebugUpdateToLevel(levels->Level() + 1);
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::DebugChangeLevel);
}

// ---- the floating button ---------------------------------------------------------------------------

void FloatingPanel::Awake() { _rect = node()->rectTransform(); }

// A content scale of 2 turns the screen point (300, 100) into (150, 50). Without content, or with
// a scale of zero or less, the point is divided by 1, which also avoids a division by zero.
Kivra::Vec2 FloatingPanel::ToContent(Kivra::Vec2 screen) const {
  // Screen pixels into the content's units: the canvas scales both alike.
  const float scale = content ? content->node()->lossyScale().x : 1.0f;
  return screen / (scale > 0 ? scale : 1.0f);
}

void FloatingPanel::OnPointerDown(Kivra::PointerEventData& data) {
  _isDragging = true;
  _moved = false;
  // Remembers where the button lay relative to the pointer, so it doesn't jump to the pointer when
  // the drag starts: button at x 100, pointer at 130, offset -30; with the pointer at 200 the
  // button goes to 170.
  if (_rect) _dragOffset = _rect->anchoredPosition() - ToContent(data.position);
  _touchPos = node()->localPosition();
}

void FloatingPanel::OnDrag(Kivra::PointerEventData& data) {
  if (!_isDragging || !_rect) return;
  _rect->SetAnchoredPosition(ToContent(data.position) + _dragOffset);
  const Kivra::Vec3 now = node()->localPosition();
  // Once set, this stays until the next press, so dragging the button away and back still doesn't
  // count as a click.
  if (glm::distance(_touchPos, now) > 50) _moved = true;
}

void FloatingPanel::OnPointerUp(Kivra::PointerEventData& data) {
  (void)data;
  // _moved keeps its value here because OnPointerClick reads it to tell a drag from a click.
  _isDragging = false;
}

void FloatingPanel::OnPointerClick(Kivra::PointerEventData& data) {
  (void)data;
  if (_moved) return;
  DebugGame::ShowDebugPanel();
}

// ---- experiment rows -------------------------------------------------------------------------------

void ABTestButton::Start() {
  if (button) button->onClick.Add(this, &ABTestButton::OnButtonClick);
}

void ABTestButton::OnButtonClick() {
  if (OnItemClick) OnItemClick(_index);
}

std::string ABTestButton::GetGroupText(int gr) {
  if (gr < 1 || gr > 26) return {};
  return std::string(1, char('A' + gr - 1));
}

void ABTestButton::InitGroup(int gr) {
  if (group) group->text = GetGroupText(gr);
  // Kept as the group number itself, starting at 1: it is what a click reports and what Colour
  // compares.
  _index = gr;
}

std::string DebugAbTestItem::GetGroups() const {
  const int g = ABTestMgr::S().GetABTestGroup(_key);
  return g >= 1 && g <= 26 ? ABTestButton::GetGroupText(g) : "None";
}

void DebugAbTestItem::Init(const std::string& til, const std::string& key, int lastGroup) {
  _title = til;
  // Must be set before GetGroups and InitItems run, as both look up the current group by _key.
  _key = key;
  if (title) title->text = til + ", Group: " + GetGroups();
  InitItems(lastGroup);
}

void DebugAbTestItem::InitItems(int lastGroup) {
  if (button && items) {
    for (int gr = 1; gr <= lastGroup; ++gr) {
      // The row's own button serves as the template: each copy is made under items and switched
      // on, and the template itself is hidden after the loop.
      Kivra::Own<Kivra::Node> copy = Kivra::Clone(button->node(), items.Get());
      copy->SetName("Group" + ABTestButton::GetGroupText(gr));
      copy->SetActive(true);
      auto* b = copy->GetComponent<ABTestButton>();
      b->InitGroup(gr);
      // Holds a Ref instead of a bare pointer, so a click after the row is gone finds self empty
      // and does nothing.
      b->OnItemClick = [self = Kivra::Ref<DebugAbTestItem>(this)](int g) {
        if (self) self->OnItemClick(g);
      };
      _items.emplace_back(b);
    }
    button->node()->SetActive(false);
  }
  Colour(ABTestMgr::S().GetABTestGroup(_key));
}

// Red marks the current group and green the others; when no button carries the current number, all
// turn green.
void DebugAbTestItem::Colour(int current) {
  for (auto& b : _items) {
    if (!b) continue;
    auto* image = b->node()->GetComponent<Kivra::UIImage>();
    if (image) image->color = b->Index() == current ? Kivra::Color{1, 0, 0, 1} : Kivra::Color{0, 0.6f, 0, 1};
  }
}

void DebugAbTestItem::Init(const std::string& til) {
  if (title) title->node()->SetActive(false);
  if (items) items->SetActive(false);
  if (background) {
    background->node()->SetActive(true);
    background->onClick.Add(this, &DebugAbTestItem::ToggleSection);
  }
  if (backgroundimage) backgroundimage->SetActive(false);
  if (TitleText) TitleText->text = til;
  IsTitle = true;
}

void DebugAbTestItem::OnItemClick(int group) {
  // A title row never receives a key, so it has no test to change.
  if (_key.empty()) return;
  ABTestMgr::S().SetAbTestGroup(_key, group);
  if (title) title->text = _title + ", Group: " + GetGroups();
  Colour(group);
}

// Walks the sibling rows after this title and stops at the next title, so only this section
// changes: with title, a, b, title, c, a click on the first title touches a and b. This needs the
// rows to come in sibling order.
void DebugAbTestItem::ToggleSection() {
  if (!IsTitle) return;
  Kivra::Node* parent = node()->parent();
  if (!parent) return;
  const int i = node()->siblingIndex();
  std::vector<DebugAbTestItem*> rows;
  parent->GetComponentsInChildren(rows, true);
  for (DebugAbTestItem* row : rows) {
    // The search also reaches deeper descendants, so rows with another parent are passed over, as
    // are this title and the rows before it.
    if (row->node()->parent() != parent || row->node()->siblingIndex() <= i) continue;
    if (row->IsTitle) break;
    row->node()->SetActive(ShowAndHide);
  }
  // The flag holds what the next click will do, not what is visible now; it flips only after the
  // rows have been set.
  ShowAndHide = !ShowAndHide;
  if (parent->rectTransform()) Kivra::LayoutRebuilder::ForceRebuildLayoutImmediate(parent->rectTransform());
}

}  // namespace MainGame
