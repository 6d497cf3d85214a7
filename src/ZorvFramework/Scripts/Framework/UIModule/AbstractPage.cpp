/*
 * Gives a page its lifecycle and its link to the panel around it. Awake binds the widgets and puts
 * a listener on the view-event bus under the root panel's id; open, close and refresh events then
 * arrive in OnParentPanelEvent, which runs the matching hook. Requests go out through
 * SendViewEvent under the same id, so pages of one panel hear each other. The resource loader and
 * the event register are created on first use; closing drops the register and destruction gives
 * back the loader.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPage.h"

#include <exception>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Texture.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace ZorvFramework {

KIVRA_REGISTER_ABSTRACT(AbstractUIElement)
KIVRA_REGISTER_ABSTRACT(AbstractPage)

AbstractPage::AbstractPage() = default;
AbstractPage::~AbstractPage() = default;

std::string AbstractPage::uiName() const {
  // Only -1 means "no id": half the name hashes are negative.
  if (m_UIID == -1) return {};
  const UIData* data = UIDataTable::GetById(m_UIID);
  return data ? data->name() : std::string();
}

// Climbs the parent links to the topmost page. The limit of 64 steps ends the walk if the links
// ever form a loop. The result is -1 while that page has no panel id.
int32_t AbstractPage::GetParentPanelID() const {
  const AbstractPage* page = this;
  for (int guard = 0; page->m_ParentPage && guard < 64; ++guard) page = page->m_ParentPage.Get();
  return page->m_PanelID;
}

// Only loading creates the loader. The release methods test the member directly, so that a release
// with nothing loaded does not allocate one.
ResLoader& AbstractPage::GlobalResLoader() {
  if (!m_GlobalResLoader) m_GlobalResLoader = ResLoader::Allocate("AbstractPage");
  return *m_GlobalResLoader;
}

// A name that loads something other than a texture ends like one that loads nothing: an error in
// the log and an empty sprite.
Kivra::Sprite AbstractPage::FindSprite(std::string_view spriteName) {
  Kivra::Own<Kivra::Object> asset = GlobalResLoader().LoadSync(spriteName);
  if (auto texture = Kivra::AssetCast<Kivra::Texture>(asset)) {
    Kivra::Sprite sprite = Kivra::Sprite::Of(texture, std::string(spriteName));
    sprite.pivot = {0, 0};
    return sprite;
  }
  Log::e("Not Find Sprite:" + std::string(spriteName), Log::LogFlag::Error);
  return {};
}

Kivra::Own<Kivra::Object> AbstractPage::LoadPageRes(std::string_view resName) {
  return GlobalResLoader().LoadSync(resName);
}

void AbstractPage::ReleasePageRes(std::string_view resName) {
  if (m_GlobalResLoader) m_GlobalResLoader->ReleaseRes(resName);
}

// After this the page can still load: the next request allocates a new loader.
void AbstractPage::ReleaseAllGlobalRes() {
  if (!m_GlobalResLoader) return;
  m_GlobalResLoader->Recycle2Cache();
  m_GlobalResLoader.Reset();
}

EventRegister& AbstractPage::EventRegisterHelper() {
  if (!m_EventRegisterHelper) m_EventRegisterHelper = std::make_unique<EventRegister>(&EnumEventSystem::S());
  return *m_EventRegisterHelper;
}

void AbstractPage::UnRegisterAllEvent() {
  if (!m_EventRegisterHelper) return;
  m_EventRegisterHelper->Reset();
  m_EventRegisterHelper.reset();
}

void AbstractPage::SendViewEvent(ViewEvent key, UIArgs args) {
  UIMgr* mgr = UIMgr::Existing();
  if (!mgr || !mgr->uiEventSystem()) return;
  Kivra::Own<Kivra::Object> keep(this);  // a listener may destroy this page
  // The sender's arguments travel as one nested value behind the event. Sending {5} puts {key,
  // {5}} on the bus, and OnViewEvent receives {{5}}: a list of one element, which is the sender's
  // list.
  mgr->uiEventSystem()->SendKey(GetParentPanelID(), UIArgs{std::any(key), std::any(std::move(args))});
}

void AbstractPage::CloseSelfPanel() { SendViewEvent(ViewEvent::Action_ClosePanel); }
void AbstractPage::HideSelfPanel() { SendViewEvent(ViewEvent::Action_HidePanel); }
void AbstractPage::ShowSelfPanel() { SendViewEvent(ViewEvent::Action_ShowPanel); }

void AbstractPage::OpenPage() {
  if (m_HasOpen) return;
  // Set before the hook, so an open event raised from inside OnOpen does not run it a second time.
  m_HasOpen = true;
  OnOpen();
  if (!m_ParentPage)
    if (UIMgr* mgr = UIMgr::Existing()) mgr->LogPanelOpen(uiName(), m_PanelEventLogType);
}

void AbstractPage::ClosePage() {
  if (!m_HasOpen) return;
  // Cleared before the hook, so a close from inside OnClose, or the later one from OnDestroy, does
  // nothing more. OnClose therefore runs once per open, with the page's global events already
  // dropped.
  m_HasOpen = false;
  UnRegisterAllEvent();
  OnClose();
  if (!m_ParentPage)
    if (UIMgr* mgr = UIMgr::Existing()) mgr->LogPanelClose(uiName(), m_PanelEventLogType);
}

// The parent link and the root's panel id must be set before this runs. With an id of 0 or less no
// listener is added, and the page hears no open or close.
void AbstractPage::RegisterParentPanelEvent() {
  const int32_t id = GetParentPanelID();
  if (id <= 0) return;
  UIMgr* mgr = UIMgr::Existing();
  if (!mgr || !mgr->uiEventSystem()) return;
  if (mgr->uiEventSystem()->Register(id, OnEvent(this, &AbstractPage::OnParentPanelEvent))) m_RegisteredPanelID = id;
}

void AbstractPage::OnParentPanelEvent(int key, const EventParams& args) {
  if (args.empty()) return;
  const ViewEvent e = EventArg<ViewEvent>(args, 0, ViewEvent::MIN);
  switch (e) {
    case ViewEvent::OnPanelOpen:
      OpenPage();
      break;
    case ViewEvent::OnPanelClose:
      ClosePage();
      break;
    case ViewEvent::OnParamUpdate:
      OnParamUpdate();
      break;
    case ViewEvent::OnSortingLayerUpdate:
      OnSortingLayerUpdate();
      break;
    default:
      break;
  }
  // Runs after the page's own reaction, and for events without a case above as well. The slice
  // removes the event itself, leaving the sender's nested list.
  OnViewEvent(e, UIArgs(args.begin() + 1, args.end()));
}

void AbstractPage::Awake() {
  if (m_HasInitUI) return;
  m_HasInitUI = true;
  // A failed binding is logged and does not stop the wake: the listener is still registered and
  // OnUIInit still runs.
  try {
    AutoUIInit();
  } catch (const std::exception& ex) {
    Kivra::Log::Error(name() + "auto init UI failed: " + ex.what());
  } catch (...) {
    Kivra::Log::Error(name() + "auto init UI failed");
  }
  RegisterParentPanelEvent();
  OnUIInit();
}

// The order matters: OnClose and BeforeDestroy can still use the page's resources and reach the
// root panel, because the loader and the parent link go last. When the application quits, none of
// this runs.
void AbstractPage::OnDestroy() {
  if (MonoSingleton::isApplicationQuit()) return;
  ClosePage();
  // Uses the id stored at registration, since a changed parent would make GetParentPanelID return
  // another one. The same object and method identify the listener to remove.
  if (m_RegisteredPanelID > 0)
    if (UIMgr* mgr = UIMgr::Existing(); mgr && mgr->uiEventSystem())
      mgr->uiEventSystem()->UnRegister(m_RegisteredPanelID, OnEvent(this, &AbstractPage::OnParentPanelEvent));
  m_RegisteredPanelID = -1;
  BeforeDestroy();
  ReleaseAllGlobalRes();
  m_ParentPage.Reset();
}

AbstractPage* AbstractPage::FindPageCore(int32_t uiID) {
  UIMgr* mgr = UIMgr::Existing();
  return mgr ? mgr->FindPanelPageAsUIID(GetParentPanelID(), uiID) : nullptr;
}

void AbstractPage::AttachPageCore(int32_t uiID, Kivra::Node* parent, PageCallback listener, bool singleton) {
  if (UIMgr* mgr = UIMgr::S()) mgr->LoadPageAsync(GetParentPanelID(), uiID, parent, std::move(listener), singleton);
}

AbstractPanel* AbstractPage::DependOpenCore(int32_t uiID, PanelCallback callBack, int32_t sortIndexOffset,
                                            UIArgs args) {
  UIMgr* mgr = UIMgr::S();
  return mgr ? mgr->OpenDependPanel(GetParentPanelID(), uiID, std::move(callBack), sortIndexOffset, std::move(args))
             : nullptr;
}

// Both forms return null when the class has no registration; only the log differs. Without an
// offset the panel opens at offset 1 and sortIndexOffset is ignored. With one, the master panel
// must be active, otherwise nothing opens and the callback is dropped.
AbstractPanel* AbstractPage::DependOpenClassCore(const UIInfoConfigAttribute* info, std::string_view className,
                                                 bool withOffset, int32_t sortIndexOffset, PanelCallback callBack,
                                                 UIArgs args) {
  UIMgr* mgr = UIMgr::S();
  if (!mgr) return nullptr;
  const int32_t master = GetParentPanelID();
  if (!info) {
    if (withOffset)
      Kivra::Log::Error("OpenDependPanel Not Find PanelID: " + std::string(className));
    else
      Log::e(std::string(className) + " 没有定义特性找不到该界面");
    return nullptr;
  }
  if (!withOffset) return mgr->OpenDependPanel(master, info->hashID, std::move(callBack), 1, std::move(args));
  if (!mgr->FindActivePanelInfo(master)) return nullptr;
  return mgr->OpenDependPanelAsUIID(master, info->hashID, std::move(callBack), sortIndexOffset, std::move(args));
}

void AbstractPage::DependCloseCore(int32_t uiID) {
  if (UIMgr* mgr = UIMgr::Existing()) mgr->CloseDependPanelAsUIID(GetParentPanelID(), uiID);
}

}  // namespace ZorvFramework
