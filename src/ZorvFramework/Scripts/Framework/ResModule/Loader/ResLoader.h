#pragma once
// A named group of resources that one owner (a manager, a panel, an audio
// unit) loads together and releases together. Each held resource carries one
// count from the loader; dependencies are queued before what needs them.
//
//   Kivra::Own<ResLoader> loader = ResLoader::Allocate("Level", nullptr);
//   Kivra::Own<Kivra::Object> level = loader->LoadSync("level12");
//   loader->Add2Load("HomePanel");
//   loader->LoadAsync([this] { OnPanelLoaded(); });
//   loader->Recycle2Cache();
//
// An asynchronous load completes once every queued resource has loaded or
// failed; a failed dependency fails what needs it. Releasing a resource that
// is still loading counts it off, and never calls the completion.
#include <list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ZorvFramework/Scripts/Framework/ResModule/Core/IRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoaderStrategy.h"
#include "ZorvFramework/Scripts/Tools/DisposableObject.h"

namespace ZorvFramework {

class IResLoader {
 public:
  virtual bool Add2Load(std::string_view name, ResListener listener = {}, bool lastOrder = true) = 0;
  virtual void ReleaseAllRes() = 0;
  virtual void UnloadImage(bool flag) = 0;

 protected:
  ~IResLoader() = default;
};

class ResLoader : public Kivra::Object,
                  public DisposableObject,
                  public IResLoader,
                  public ICacheAble,
                  public ICacheType {
 public:
  struct CallBackWrap {
    ResListener m_Listener;
    Kivra::Own<IRes> m_Res;
    bool IsRes(const IRes* res) const { return res && m_Res && res->name() == m_Res->name(); }
    void Release() { m_Res->UnRegisterResListener(m_Listener); }
  };

  ResLoader() = default;
  ~ResLoader() override;

  static Kivra::Own<ResLoader> Allocate(std::string name = "", IResLoaderStrategy* strategy = nullptr);
  static IResLoaderStrategy* defaultStrategy();
  static int activeResLoaderCount() { return int(ActiveLoaders().size()); }
  static void DumpAllResLoaderState();

  void SetStrategy(IResLoaderStrategy* strategy) { m_Strategy = strategy ? strategy : defaultStrategy(); }

  bool Add2Load(std::string_view name, ResListener listener = {}, bool lastOrder = true) override;
  // From the last name to the first, each to the end of the list.
  void Add2Load(const std::vector<std::string>& names);
  void LoadSync();
  // The engine object of that name, loaded now (null, logged, on failure).
  Kivra::Own<Kivra::Object> LoadSync(std::string_view name);
  void LoadAsync(Run<> listener = nullptr);

  void ReleaseRes(std::string_view name);
  void ReleaseRes(const std::vector<std::string>& names);
  void ReleaseAllRes() override;
  void UnloadImage(bool flag) override;
  void Dispose() override;
  void Recycle2Cache() override;
  void OnCacheReset() override;

  float progress() const;
  bool IsAllResLoadSuccess() const;
  void Dump() const;
  const std::string& loaderName() const { return m_LoaderName; }
  int loadingCount() const { return m_LoadingCount; }
  int heldCount() const { return int(m_ResArray.size()); }

  // The loader listener of every resource this loader starts.
  void OnResLoadFinish(bool result, IRes* res);

 private:
  static std::vector<ResLoader*>& ActiveLoaders();
  void DoLoadAsync();
  void Complete();
  void AddRes2Array(IRes* res, bool lastOrder);
  void AddResListenerReward(IRes* res, const ResListener& listener);
  void RemoveCallback(const IRes* res, bool release);
  void RemoveAllCallbacks(bool release);
  IRes* FindHeld(const std::string& key) const;
  bool RemoveWaiting(const IRes* res);
  bool RemoveInFlight(const IRes* res);
  void CountOff();
  // Whether a resource's dependencies can still become ready.
  bool DependsPending(const IRes* res) const;
  ResListener LoaderListener() { return ResListener(this, &ResLoader::OnResLoadFinish); }

  std::vector<Kivra::Own<IRes>> m_ResArray;
  std::list<Kivra::Own<IRes>> m_WaitLoadList;
  std::vector<IRes*> m_InFlight;  // started by this loader, not yet finished
  Run<> m_Listener;
  IResLoaderStrategy* m_Strategy = defaultStrategy();
  int32_t m_LoadingCount = 0;
  std::list<CallBackWrap> m_CallbackRecardList;
  std::string m_LoaderName;
  std::set<std::string> m_Adding;  // names whose dependencies are being added
  uint32_t m_ResetSerial = 0;      // changes whenever the loader is emptied
  bool m_InActiveList = false;
};

}  // namespace ZorvFramework
