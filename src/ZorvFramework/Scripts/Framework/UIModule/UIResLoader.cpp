#include "ZorvFramework/Scripts/Framework/UIModule/UIResLoader.h"

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Log.h"

namespace ZorvFramework {

namespace {
constexpr std::string_view kResourcesPrefix = "Resources/";
bool IsResource(std::string_view name) { return name.starts_with(kResourcesPrefix); }
}  // namespace

Kivra::Own<UIResLoader> UIResLoader::Allocate(std::string loaderName) {
  auto loader = Kivra::Make<UIResLoader>();
  loader->m_LoaderName = std::move(loaderName);
  return loader;
}

UIResLoader::Entry* UIResLoader::Find(std::string_view name) {
  for (auto& e : m_Res)
    if (e.name == name) return &e;
  return nullptr;
}

bool UIResLoader::Add2Load(std::string_view name, Listener listener) {
  if (name.empty()) {
    Kivra::Log::Error("Res Name Is Null.");
    return false;
  }
  Entry* e = Find(name);
  if (!e) {
    m_Res.push_back({std::string(name), {}, {}, false, false, false});
    e = &m_Res.back();
  }
  if (listener) {
    if (e->done)
      listener(e->ok, e->asset);
    else
      e->listeners.push_back(std::move(listener));
  }
  return true;
}

Kivra::Own<Kivra::Object> UIResLoader::LoadNow(std::string_view name) {
  if (IsResource(name)) return Kivra::Assets::Get().LoadResource(name.substr(kResourcesPrefix.size()));
  return Kivra::Assets::Get().Load(name);
}

void UIResLoader::Finish(size_t index, bool ok, Kivra::Own<Kivra::Object> asset) {
  Entry& e = m_Res[index];
  e.done = true;
  e.ok = ok && asset;
  e.asset = std::move(asset);
  auto listeners = std::move(e.listeners);
  e.listeners.clear();
  const uint32_t epoch = m_Epoch;
  Kivra::Own<Kivra::Object> held = m_Res[index].asset;
  for (auto& l : listeners) {
    l(ok && held, held);
    if (epoch != m_Epoch) return;  // recycled by a listener
  }
}

void UIResLoader::CheckAllDone() {
  for (auto& e : m_Res)
    if (!e.done) return;
  if (auto done = std::exchange(m_Listener, nullptr)) done();
}

void UIResLoader::LoadAsync(std::function<void()> done) {
  m_Listener = std::move(done);
  Kivra::Own<UIResLoader> keep(this);
  const uint32_t epoch = m_Epoch;
  for (size_t i = 0; i < m_Res.size(); ++i) {
    if (m_Res[i].started || m_Res[i].done) continue;
    m_Res[i].started = true;
    const std::string& name = m_Res[i].name;
    Kivra::Own<Kivra::AssetRequest> request =
        IsResource(name)
            ? Kivra::Assets::Get().LoadResourceAsync(std::string_view(name).substr(kResourcesPrefix.size()))
            : Kivra::Assets::Get().LoadAsync(name);
    request->OnDone([self = Kivra::Ref<UIResLoader>(this), epoch, name = name](Kivra::AssetRequest& r) {
      UIResLoader* loader = self.Get();
      if (!loader || loader->m_Epoch != epoch) return;
      Entry* e = loader->Find(name);
      if (!e || e->done) return;
      if (!r.ok()) Kivra::Log::Error(r.error());
      Kivra::Own<UIResLoader> hold(loader);
      loader->Finish(size_t(e - loader->m_Res.data()), r.ok(), r.asset());
      if (loader->m_Epoch == epoch) loader->CheckAllDone();
    });
    if (epoch != m_Epoch) return;
  }
  CheckAllDone();
}

void UIResLoader::LoadSync() {
  Kivra::Own<UIResLoader> keep(this);
  const uint32_t epoch = m_Epoch;
  for (size_t i = 0; i < m_Res.size(); ++i) {
    if (m_Res[i].done) continue;
    Kivra::Own<Kivra::Object> asset = LoadNow(m_Res[i].name);
    if (epoch != m_Epoch) return;
    Finish(i, bool(asset), std::move(asset));
    if (epoch != m_Epoch) return;
  }
}

Kivra::Own<Kivra::Object> UIResLoader::LoadSync(std::string_view name) {
  if (!Add2Load(name)) return {};
  LoadSync();
  Entry* e = Find(name);
  if (!e || !e->asset) {
    Kivra::Log::Error("Failed to Load Res:" + std::string(name));
    return {};
  }
  return e->asset;
}

void UIResLoader::ReleaseRes(std::string_view name) {
  std::erase_if(m_Res, [&](const Entry& e) { return e.name == name; });
}

void UIResLoader::Recycle2Cache() {
  ++m_Epoch;
  m_Res.clear();
  m_Listener = nullptr;
}

bool UIResLoader::IsAllResLoadSuccess() const {
  for (auto& e : m_Res)
    if (!e.ok) return false;
  return true;
}

}  // namespace ZorvFramework
