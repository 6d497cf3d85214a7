#pragma once
// An engine on a scratch data folder and a tiny assets folder that the test
// writes: bundles in the engine's format, index files in the framework's, and
// built-in resources. Collects log lines so that tests can check them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/BundleFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Host/ScratchFolder.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataPackage.h"
#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.h"

namespace framework_test {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct LogLines {
  std::vector<std::pair<Kivra::LogLevel, std::string>> lines;
  int hook = 0;
  LogLines() {
    Kivra::Log::SetEcho(false);
    hook = Kivra::Log::AddHook([this](Kivra::LogLevel l, std::string_view m) { lines.emplace_back(l, m); });
  }
  ~LogLines() {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
  }
  // Lines at Error level and above.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& [l, m] : lines)
      if (l >= Kivra::LogLevel::Error) out.push_back(m);
    return out;
  }
  bool Has(std::string_view part) const {
    for (auto& [l, m] : lines)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  void Clear() { lines.clear(); }
};

struct FrameworkFixture : ::testing::Test {
  ScratchFolder data;  // also the data folder
  fs::path root = fs::path(data.path) / "app/assets";
  LogLines log;
  std::unique_ptr<Kivra::Engine> engine = std::make_unique<Kivra::Engine>();

  FrameworkFixture() {
    fs::create_directories(root);
    engine->AdoptSingleton(std::make_shared<Kivra::Assets>(root.string()));
  }
  ~FrameworkFixture() override { engine.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
  }
  // Steps until `done` or `limit` frames; answers whether it came. Loads
  // read on worker threads, so each frame also gives them real time.
  template <class F>
  bool FramesUntil(F done, int limit = 500) {
    for (int i = 0; i < limit && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine->Step(1.0 / 60);
    }
    return done();
  }
  // Frames until every engine load has completed.
  void SettleLoads() {
    FramesUntil([] { return Kivra::Assets::Get().pendingCount() == 0; });
    Frames(2);
  }
  fs::path persistentRes() const { return fs::path(data.path) / "tercet/Res"; }
};

// Bundles and their index, written as the packer would: one package per top
// folder of bundle names, a bundle entry and then one per asset.
struct Content {
  struct Bundle {
    std::string name;
    std::vector<std::string> deps;
    std::vector<Kivra::BundleItem> items;
  };
  std::vector<Bundle> bundles;
  int64_t buildTime = 638700000000000000;

  Content& Add(std::string bundle, std::vector<std::string> deps, std::vector<Kivra::BundleItem> items) {
    bundles.push_back({std::move(bundle), std::move(deps), std::move(items)});
    return *this;
  }
  static Kivra::BundleItem Text(std::string name, std::string text) {
    return {std::move(name), Kivra::AssetKind::Text, {}, std::move(text)};
  }

  std::map<std::string, ZorvFramework::AssetDataPackage::SerializeData> Packages() const {
    std::map<std::string, ZorvFramework::AssetDataPackage::SerializeData> out;
    for (auto& b : bundles) {
      const std::string key = b.name.substr(0, b.name.find('/'));
      auto& p = out[key];
      p.m_Key = key;
      p.m_BuildTime = buildTime;
      const int32_t index = int32_t(p.m_ABUnitArray.size());
      p.m_ABUnitArray.push_back({b.name, b.deps, "md5-" + b.name, buildTime, 100});
      p.m_AssetDataArray.push_back({b.name, 0, index});
      for (auto& item : b.items) p.m_AssetDataArray.push_back({item.name, 1, index});
    }
    return out;
  }
  // Bundles and indexes under `assets`/export_bundles.
  void WriteTo(const fs::path& assets) const {
    ZorvFramework::AssetDataPackage::RegisterRecordClasses();
    for (auto& b : bundles) WriteFile(assets / "export_bundles" / b.name, Kivra::WriteBundle(b.name, b.deps, b.items));
    for (auto& [key, p] : Packages())
      WriteFile(assets / "export_bundles" / key / "asset_bindle_config.bin", ZorvFramework::Nrbf::Write(p));
  }
};

}  // namespace framework_test
