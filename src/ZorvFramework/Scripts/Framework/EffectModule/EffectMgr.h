#pragma once
// Visual effects shown in the world or on the UI for a set time, from the
// template pools where a pool of the effect's name exists and instantiated
// otherwise, and taken back afterwards. UI effects go on their own top panel
// so that they sort above the other panels.
#include <functional>
#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"

namespace ZorvFramework {

// The base of an effect's own component: reset when the effect is taken back.
class EffectBase : public Kivra::Component {
  KIVRA_COMPONENT(EffectBase, Kivra::Component)
 public:
  bool acitve = false;
  virtual void Reset() = 0;
};

// The top panel UI effects are drawn on.
class UIParticlePanel final : public AbstractPanel {
  KIVRA_COMPONENT(UIParticlePanel, AbstractPanel)
 public:
  static constexpr int32_t kUIID = int32_t(EngineUI::UIParticlePanel);
};

class EffectRegister {
 public:
  static void Register() {}
};

class EffectMgr final : public TMonoSingleton<EffectMgr> {
  KIVRA_COMPONENT(EffectMgr, TMonoSingleton<EffectMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/EffectMgr";
  using EffectCallback = std::function<void()>;

  void OnSingletonInit() override;
  void AddEffectPool(const std::string& name, int max, int init);
  // A pooled or new instance named `effectName`; null when neither exists.
  Kivra::Node* AllocateEffectObj(const std::string& effectName);
  bool RecycleEffect(Kivra::Node* effect);
  Kivra::Node* ShowEffect(const std::string& effectName, Kivra::Vec3 worldPos, int sortOrder, float lifeTime,
                          EffectCallback callback = {});
  Kivra::Node* ShowUIEffect(const std::string& effectName, Kivra::Vec3 worldPos, float lifeTime, int sortOffset,
                            EffectCallback callback = {});
  Kivra::Node* ShowUIEffectInPanel(const std::string& effectName, Kivra::Vec3 worldPos, float lifeTime,
                                   Kivra::Node* root, int sortOrder, EffectCallback callback = {});
  static void SetParticleRender(Kivra::Node* effect, int order);
  static void ResetParticle(Kivra::Node* effect);

  const std::vector<Kivra::Ref<EffectBase>>& activeEffects() const { return m_ActiveEffects; }
  UIParticlePanel* panel() const { return m_Panel.Get(); }

 private:
  void DoShowUIEffect(Kivra::Node* effect, Kivra::Node* root, int sortOrder, Kivra::Vec3 worldPos, float lifeTime,
                      EffectCallback callback);
  void RecycleLater(Kivra::Node* effect, float lifeTime, EffectCallback callback);
  void ListEffect(Kivra::Node* effect, bool markActive);
  void Unlist(EffectBase* effect);

  Kivra::Own<ResLoader> m_ResLoader;
  Kivra::Ref<Kivra::Node> m_EffectRoot;
  Kivra::Ref<UIParticlePanel> m_Panel;
  std::vector<Kivra::Ref<EffectBase>> m_ActiveEffects;
};

}  // namespace ZorvFramework
