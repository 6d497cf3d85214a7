#include "ZorvFramework/Scripts/Framework/EffectModule/EffectMgr.h"

#include <algorithm>

#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Graphics/UIDrawList.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"
#include "ZorvFramework/Scripts/Tools/LayerDefine.h"

namespace ZorvFramework {

KIVRA_REGISTER_ABSTRACT(EffectBase)
KIVRA_REGISTER_COMPONENT(UIParticlePanel)
KIVRA_REGISTER_COMPONENT(EffectMgr)

namespace {
GameObjectPoolGroup* Pools() {
  GameObjectPoolMgr* mgr = GameObjectPoolMgr::S();
  return mgr ? mgr->group() : nullptr;
}
}  // namespace

void EffectMgr::OnSingletonInit() {
  UIDataTable::AddPanelDataCache(EngineUI::UIParticlePanel, 1);
  m_ResLoader = ResLoader::Allocate("EffectLoader");
  m_EffectRoot = node();
}

void EffectMgr::AddEffectPool(const std::string& name, int max, int init) {
  Kivra::Own<Kivra::Object> tpl = m_ResLoader->LoadSync(name);
  if (!dynamic_cast<Kivra::Template*>(tpl.Get())) return;
  if (GameObjectPoolGroup* pools = Pools()) pools->AddPool(name, std::move(tpl), max, init);
}

Kivra::Node* EffectMgr::AllocateEffectObj(const std::string& effectName) {
  Kivra::Node* effect = nullptr;
  GameObjectPoolGroup* pools = Pools();
  if (pools && pools->HasPool(effectName)) {
    effect = pools->Allocate(effectName);
  } else {
    Kivra::Own<Kivra::Object> tpl = m_ResLoader->LoadSync(effectName);
    if (auto* t = dynamic_cast<Kivra::Template*>(tpl.Get())) {
      // Held by the effect root until it is placed.
      Kivra::Own<Kivra::Node> made = t->Instantiate(m_EffectRoot.Get());
      effect = made.Get();
    }
  }
  if (effect) effect->SetName(effectName);
  return effect;
}

void EffectMgr::ListEffect(Kivra::Node* effect, bool markActive) {
  auto* base = effect ? effect->GetComponent<EffectBase>() : nullptr;
  if (!base) return;
  if (std::find(m_ActiveEffects.begin(), m_ActiveEffects.end(), Kivra::Ref<EffectBase>(base)) != m_ActiveEffects.end())
    return;
  if (markActive) base->acitve = true;
  m_ActiveEffects.emplace_back(base);
}

void EffectMgr::Unlist(EffectBase* effect) {
  std::erase_if(m_ActiveEffects, [effect](const Kivra::Ref<EffectBase>& e) { return !e || e.Get() == effect; });
}

bool EffectMgr::RecycleEffect(Kivra::Node* effect) {
  if (!effect) return false;
  GameObjectPoolGroup* pools = Pools();
  auto* base = effect->GetComponent<EffectBase>();
  if (!pools || !pools->HasPool(effect->name())) {
    m_ResLoader->ReleaseRes(effect->name());
    // A destroyed effect leaves the list with it.
    if (base) Unlist(base);
    effect->Destroy();
    return false;
  }
  ResetParticle(effect);
  effect->SetLocalScale({1, 1, 1});
  pools->Recycle(effect->name(), effect);
  if (base && std::find(m_ActiveEffects.begin(), m_ActiveEffects.end(), Kivra::Ref<EffectBase>(base)) !=
                  m_ActiveEffects.end()) {
    base->Reset();
    base->acitve = false;
    Unlist(base);
  }
  return true;
}

void EffectMgr::RecycleLater(Kivra::Node* effect, float lifeTime, EffectCallback callback) {
  if (lifeTime <= 0) return;
  Kivra::Ref<Kivra::Node> ref(effect);
  Kivra::Ref<EffectMgr> self(this);
  CustomExtensions::CallWithDelay(this, lifeTime, [self, ref, callback = std::move(callback)] {
    if (self && ref) self->RecycleEffect(ref.Get());
    if (callback) callback();
  });
}

Kivra::Node* EffectMgr::ShowEffect(const std::string& effectName, Kivra::Vec3 worldPos, int, float lifeTime,
                                   EffectCallback callback) {
  Kivra::Node* effect = AllocateEffectObj(effectName);
  if (!effect) {
    Kivra::Log::Error("EffectMgr: no effect \"" + effectName + "\"");
    return nullptr;
  }
  ListEffect(effect, true);
  effect->SetParent(m_EffectRoot.Get(), true);
  effect->SetPosition(worldPos);
  RecycleLater(effect, lifeTime, std::move(callback));
  return effect;
}

Kivra::Node* EffectMgr::ShowUIEffect(const std::string& effectName, Kivra::Vec3 worldPos, float lifeTime,
                                     int sortOffset, EffectCallback callback) {
  UIMgr* ui = UIMgr::S();
  if (!m_Panel && ui) m_Panel = dynamic_cast<UIParticlePanel*>(ui->FindPanel(EngineUI::UIParticlePanel));
  Kivra::Node* effect = AllocateEffectObj(effectName);
  if (!effect) {
    Kivra::Log::Error("EffectMgr: no effect \"" + effectName + "\"");
    return nullptr;
  }
  ListEffect(effect, false);
  if (m_Panel) {
    DoShowUIEffect(effect, m_Panel->node(), sortOffset + 1000, worldPos, lifeTime, std::move(callback));
    return effect;
  }
  Kivra::Ref<Kivra::Node> ref(effect);
  // Without the panel the effect would stay listed and never be placed.
  auto fail = [this, ref] {
    Kivra::Log::Error("EffectMgr: the particle panel did not open");
    if (ref) RecycleEffect(ref.Get());
  };
  // The manager answers an unknown panel at once and without calling back.
  if (!ui || !UIDataTable::Get(EngineUI::UIParticlePanel)) {
    fail();
    return nullptr;
  }
  ui->OpenTopPanel(
      EngineUI::UIParticlePanel, PanelCallback::Bind(this, [this, ref, sortOffset, worldPos, lifeTime, fail,
                                                            callback = std::move(callback)](AbstractPanel* p) mutable {
        m_Panel = dynamic_cast<UIParticlePanel*>(p);
        if (!m_Panel) {
          fail();
          return;
        }
        if (ref) DoShowUIEffect(ref.Get(), m_Panel->node(), sortOffset + 1000, worldPos, lifeTime, std::move(callback));
      }));
  return effect;
}

Kivra::Node* EffectMgr::ShowUIEffectInPanel(const std::string& effectName, Kivra::Vec3 worldPos, float lifeTime,
                                            Kivra::Node* root, int sortOrder, EffectCallback callback) {
  Kivra::Node* effect = nullptr;
  if (root) {
    effect = AllocateEffectObj(effectName);
    if (!effect) {
      Kivra::Log::Error("EffectMgr: no effect \"" + effectName + "\"");
      return nullptr;
    }
    DoShowUIEffect(effect, root, sortOrder, worldPos, lifeTime, std::move(callback));
  } else {
    effect = ShowUIEffect(effectName, worldPos, lifeTime, 0, std::move(callback));
  }
  ListEffect(effect, false);
  return effect;
}

void EffectMgr::DoShowUIEffect(Kivra::Node* effect, Kivra::Node* root, int sortOrder, Kivra::Vec3 worldPos,
                               float lifeTime, EffectCallback callback) {
  effect->SetParent(root, true);
  effect->SetLocalScale({1, 1, 1});
  CustomExtensions::SetAllLayer(effect, LayerDefine::LAYER_UI);
  SetParticleRender(effect, sortOrder);
  effect->SetPosition(worldPos);
  RecycleLater(effect, lifeTime, std::move(callback));
}

void EffectMgr::SetParticleRender(Kivra::Node* effect, int order) {
  if (!effect) return;
  std::vector<Kivra::Component*> all;
  effect->GetComponentsInChildren(all, true);
  for (auto* c : all)
    if (auto* d = dynamic_cast<Kivra::SortedDrawable*>(c)) d->SetSortingOrder(order);
}

void EffectMgr::ResetParticle(Kivra::Node* effect) {
  if (!effect) return;
  std::vector<Kivra::UIParticleSystem*> all;
  effect->GetComponentsInChildren(all, true);
  for (auto* p : all) {
    p->Stop(true);
    p->Clear();
  }
}

}  // namespace ZorvFramework
