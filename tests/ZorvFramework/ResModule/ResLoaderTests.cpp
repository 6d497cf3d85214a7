// Resources by name through real bundles and index files: counts shared
// between loaders, the cap of eight routines, failures that still complete,
// and the loader's bookkeeping when resources are released or finished early.
#include <gtest/gtest.h>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Audio/AudioClip.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetBundleRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/AssetRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/UrlRes.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

using namespace ZorvFramework;
using namespace framework_test;

namespace {

// Gives a readable placeholder when there is no text asset, so a failed load shows up as a
// mismatch of strings and not as a null access.
std::string TextOf(const Kivra::Own<Kivra::Object>& asset) {
  auto text = Kivra::AssetCast<Kivra::TextAsset>(asset);
  return text ? std::string(text->text()) : "<none>";
}

// Offers two kinds of resources: assets in two bundles, where levels/levels depends on
// config/tables, and ten plain files that are reached with the Resources/ prefix and need no
// bundle.
struct ResTest : FrameworkFixture {
  Content content;
  ResTest() {
    content.Add("config/tables", {}, {Content::Text("reward_configs", "rewards"), Content::Text("Shop_Config", "shop")})
        .Add("levels/levels", {"config/tables"}, {Content::Text("level1", "one"), Content::Text("level2", "two")});
    for (int i = 0; i < 10; ++i)
      WriteFile(root / ("Resources/Tables/t" + std::to_string(i) + ".json"), "table " + std::to_string(i));
  }
  // Kept apart from the constructor so that a test can still change the content before it is
  // written and indexed.
  void Start() {
    content.WriteTo(root);
    ResMgr::S()->Init();
  }
  // Passing false looks a record up without making one, so a null result means that the manager
  // holds no such record.
  IRes* Res(std::string_view name) { return ResMgr::S()->GetRes(name, false); }
};

// Counts the completions of a loader.
struct Completions {
  int calls = 0;
  // The listener keeps a pointer to this object, so the object has to live until the loader has
  // finished or let go of it.
  Run<> Listener() {
    return [this] { ++calls; };
  }
};

}  // namespace

TEST_F(ResTest, NamesResolveThroughTheIndexWithSharedCountsAndASweepAfterRelease) {
  Start();
  auto a = ResLoader::Allocate("A");
  auto b = ResLoader::Allocate("B");
  EXPECT_EQ(TextOf(a->LoadSync("LEVEL1")), "one") << "names are case-insensitive";
  EXPECT_EQ(TextOf(b->LoadSync("level1")), "one");
  IRes* level = Res("level1");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->refCount(), 2) << "one object, one count per loader";
  // The three are level1, levels/levels and config/tables. The loader holds the dependencies
  // itself, so they stay for as long as it needs them.
  EXPECT_EQ(a->heldCount(), 3) << "the asset, its bundle and the bundle that one depends on";
  EXPECT_EQ(Res("config/tables")->resState(), eResState::kReady) << "dependencies load first";

  EXPECT_TRUE(a->Add2Load("level1"));
  EXPECT_EQ(level->refCount(), 2) << "adding again holds nothing more";

  a->ReleaseAllRes();
  EXPECT_EQ(level->resState(), eResState::kReady) << "still held by the other loader";
  b->ReleaseAllRes();
  // The pointer can still be used because releasing empties the record without deleting it; the
  // deletion is left to the sweep in the next frame.
  EXPECT_EQ(level->resState(), eResState::kWaiting) << "the engine object goes with the last count";
  EXPECT_EQ(level->asset(), nullptr);
  EXPECT_TRUE(Res("level1")) << "the record stays until the sweep";
  EXPECT_EQ(AssetBundleRes::s_ActiveCount, 0);
  Frames(1);
  EXPECT_FALSE(Res("level1"));
  EXPECT_EQ(ResMgr::S()->totalResCount(), 0);
}

TEST_F(ResTest, UnknownNamesAndPrefixesAreRefusedWithTheirLogLines) {
  Start();
  auto loader = ResLoader::Allocate("L");
  EXPECT_FALSE(loader->Add2Load("no_such_thing"));
  EXPECT_TRUE(log.Has("Not Find ResCreate For Res:no_such_thing"));
  EXPECT_FALSE(loader->Add2Load(""));
  EXPECT_TRUE(log.Has("Res Name Is Null."));
  // A name with a known prefix is accepted without looking for the file, so the missing file shows
  // only at the load. A plain name that the index lacks is already refused by Add2Load.
  EXPECT_EQ(loader->LoadSync("Resources/Tables/missing"), nullptr);
  EXPECT_TRUE(log.Has("Failed to Load Asset From Resources:Tables/missing"));
  EXPECT_EQ(TextOf(loader->LoadSync("Resources/Tables/t3")), "table 3");
}

TEST_F(ResTest, TenAsyncLoadsStartEightAtOnceAndTheNinthWhenOneEnds) {
  Start();
  auto loader = ResLoader::Allocate("Tables");
  for (int i = 0; i < 10; ++i) loader->Add2Load("Resources/Tables/t" + std::to_string(i));
  Completions done;
  loader->LoadAsync(done.Listener());
  // Of the ten loads posted, eight get a routine and two wait in the queue.
  EXPECT_EQ(ResMgr::S()->currentCoroutineCount(), 8);
  EXPECT_EQ(ResMgr::S()->waitingTaskCount(), 2);
  EXPECT_LT(loader->progress(), 1.0f) << "loads under way count";
  // t8 is the ninth load. Its state changes when it is posted, not when a routine starts, so the
  // state alone does not tell whether a load is running.
  EXPECT_EQ(Res("Resources/Tables/t8")->resState(), eResState::kLoading) << "posted, waiting for a slot";

  int mostRunning = 0;
  ASSERT_TRUE(FramesUntil([&] {
    // Sampled on each frame, since the count could pass the cap while finished routines are being
    // replaced by waiting ones.
    mostRunning = std::max(mostRunning, ResMgr::S()->currentCoroutineCount());
    return done.calls > 0;
  }));
  EXPECT_EQ(mostRunning, 8);
  EXPECT_EQ(done.calls, 1);
  EXPECT_TRUE(loader->IsAllResLoadSuccess());
  EXPECT_EQ(loader->progress(), 1.0f);
  EXPECT_EQ(ResMgr::S()->currentCoroutineCount(), 0);
  // Lets any remaining work run out, so that a late second completion would be seen.
  SettleLoads();
  EXPECT_EQ(done.calls, 1);
}

TEST_F(ResTest, ARemovedBundleFileCompletesOnceAndReportsTheFailure) {
  Start();
  // Removed after Start, so the index still lists the bundle and the failure comes from opening
  // the file, not from resolving the name.
  fs::remove(root / "export_bundles/levels/levels");
  auto loader = ResLoader::Allocate("Level");
  std::vector<bool> heard;
  // The listener is bound to this object, which therefore stays alive for the whole test.
  auto owner = Kivra::Make<Kivra::Object>();
  // The three requests end in different ways: one fails through its bundle, one loads and one has
  // no file. The loader must count each of them as ended, or its listener would never be called.
  loader->Add2Load("level2", ResListener::Bind(owner.Get(), [&](bool ok, IRes*) { heard.push_back(ok); }));
  loader->Add2Load("reward_configs");
  loader->Add2Load("Resources/Tables/missing");
  Completions done;
  loader->LoadAsync(done.Listener());
  ASSERT_TRUE(FramesUntil([&] { return done.calls > 0; }));
  SettleLoads();
  EXPECT_EQ(done.calls, 1);
  EXPECT_FALSE(loader->IsAllResLoadSuccess());
  EXPECT_EQ(Res("Resources/Tables/missing")->resState(), eResState::kWaiting) << "a missing built-in fails too";
  EXPECT_EQ(heard, std::vector<bool>{false}) << "the asset whose bundle failed hears of it";
  EXPECT_EQ(Res("reward_configs")->resState(), eResState::kReady) << "the rest loads";
  EXPECT_EQ(Res("level2")->resState(), eResState::kWaiting);
  EXPECT_TRUE(log.Has("Failed Load AssetBundle:levels/levels"));

  // The same request made at once fails the same way.
  auto sync = ResLoader::Allocate("Sync");
  EXPECT_EQ(sync->LoadSync("level1"), nullptr);
}

TEST_F(ResTest, AnAssetLoadsOnlyFromAnOpenBundleAndOneTheBundleLacksLeavesItsCount) {
  content.WriteTo(root);
  // Start cannot be used here, because the index has to be replaced after the content is written
  // and before Init reads it.
  auto packages = content.Packages();
  packages.at("config").m_AssetDataArray.push_back(AssetData("ghost", 1, 0));  // indexed, not in the bundle
  WriteFile(root / "export_bundles/config/asset_bindle_config.bin", Nrbf::Write(packages.at("config")));
  ResMgr::S()->Init();

  // Passing true makes the record without a loader. Loading the bundles first is the loader's
  // work, so nothing has opened config/tables yet.
  IRes* rewards = ResMgr::S()->GetRes("reward_configs", true);
  EXPECT_FALSE(rewards->LoadSync()) << "its bundle is not open";
  EXPECT_TRUE(log.Has("Failed to Load Asset, Not Find AssetBundleImage:config/tables"));
  EXPECT_EQ(rewards->resState(), eResState::kWaiting);
  auto loader = ResLoader::Allocate("L");
  EXPECT_EQ(TextOf(loader->LoadSync("reward_configs")), "rewards") << "a loader opens the bundle first";

  IRes* bundle = Res("config/tables");
  // The loader already holds the bundle, so any count beyond this value after the failed read
  // would be a hold that nothing gives back and that keeps the bundle open.
  const int32_t before = bundle->refCount();
  EXPECT_EQ(loader->LoadSync("ghost"), nullptr);
  EXPECT_TRUE(log.Has("Failed Load Asset:ghost"));
  EXPECT_EQ(bundle->refCount(), before) << "the hold for the read is given back";
  EXPECT_EQ(Res("ghost")->resState(), eResState::kWaiting);
}

TEST_F(ResTest, ASynchronousLoadFinishesOneUnderWayAndTheRoutineThenLeavesIt) {
  Start();
  auto async = ResLoader::Allocate("Async");
  Completions done;
  async->Add2Load("level2");
  async->LoadAsync(done.Listener());
  // Its bundles open at once from the scanned index; the asset is read on a worker.
  ASSERT_EQ(Res("config/tables")->resState(), eResState::kReady);
  // The asset has to be under way at this point, or the synchronous load below would have nothing
  // to take over.
  ASSERT_EQ(Res("level2")->resState(), eResState::kLoading);

  auto sync = ResLoader::Allocate("Sync");
  EXPECT_EQ(TextOf(sync->LoadSync("level2")), "two") << "finished now, not null";
  ASSERT_TRUE(FramesUntil([&] { return done.calls > 0; }));
  EXPECT_TRUE(async->IsAllResLoadSuccess());
  SettleLoads();
  EXPECT_EQ(done.calls, 1);
  EXPECT_EQ(ResMgr::S()->currentCoroutineCount(), 0);
  // One count for each of the two loaders. A third would belong to the routine, which must give
  // its hold back even though the asset was finished without it.
  EXPECT_EQ(Res("levels/levels")->refCount(), 2) << "no hold is left behind by the routine taken over";
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ResTest, ASynchronousLoadThatFailsWhatItTookOverStillAnswersTheWaitingLoader) {
  Start();
  auto tables = ResLoader::Allocate("Tables");
  // Eight loads take all the routine slots, so the asset posted later has to wait in the queue.
  for (int i = 0; i < 8; ++i) tables->Add2Load("Resources/Tables/t" + std::to_string(i));
  tables->LoadAsync();
  auto opener = ResLoader::Allocate("Opener");
  // The bundle is opened by its own name and synchronously, so it needs no slot.
  opener->LoadSync("levels/levels");

  // Its bundle open, the asset is posted and waits for a routine slot.
  auto waiting = ResLoader::Allocate("Waiting");
  waiting->Add2Load("level1");
  Completions done;
  waiting->LoadAsync(done.Listener());
  ASSERT_EQ(Res("level1")->resState(), eResState::kLoading);

  // Meanwhile the bundle closes and its file goes: a synchronous load takes
  // the asset over and cannot open the bundle again.
  fs::remove(root / "export_bundles/levels/levels");
  waiting->UnloadImage(true);
  opener->ReleaseAllRes();
  EXPECT_EQ(ResLoader::Allocate("Sync")->LoadSync("level1"), nullptr);
  // Checked before another frame runs: the failure reaches the waiting loader within the
  // synchronous call and not when its queued routine gets a slot.
  EXPECT_EQ(done.calls, 1) << "the waiting loader hears of the failure";
  EXPECT_FALSE(waiting->IsAllResLoadSuccess());
  SettleLoads();
  EXPECT_EQ(done.calls, 1);
}

TEST_F(ResTest, ReleasingWhatIsStillLoadingCountsItOffAndNeverCallsTheListener) {
  Start();
  auto loader = ResLoader::Allocate("Tables");
  loader->Add2Load("Resources/Tables/t0");
  loader->Add2Load("Resources/Tables/t1");
  Completions done;
  loader->LoadAsync(done.Listener());
  // Brings the loading count from 2 to 1, so the completion now depends on t1 alone.
  loader->ReleaseRes("Resources/Tables/t0");
  EXPECT_EQ(loader->loadingCount(), 1);
  ASSERT_TRUE(FramesUntil([&] { return done.calls > 0; })) << "the other one still completes the loader";
  EXPECT_EQ(done.calls, 1);

  auto second = ResLoader::Allocate("One");
  second->Add2Load("Resources/Tables/t2");
  Completions never;
  second->LoadAsync(never.Listener());
  second->ReleaseRes("Resources/Tables/t2");
  // The release takes the last load off the count. Reaching zero this way must not be taken for a
  // completion.
  EXPECT_EQ(second->loadingCount(), 0);
  SettleLoads();
  EXPECT_EQ(never.calls, 0) << "a release never calls the listener";
  Frames(1);
  // The record could not be swept while its routine was running, so the loads are settled first
  // and the sweep gets one more frame.
  EXPECT_FALSE(Res("Resources/Tables/t2")) << "swept once its routine has ended";
}

TEST_F(ResTest, ADependencyCycleInTheIndexDoesNotRecurse) {
  // Has to be set before Start, which writes the index.
  content.bundles[0].deps = {"levels/levels"};  // config/tables <-> levels/levels
  Start();
  auto loader = ResLoader::Allocate("Cycle");
  EXPECT_EQ(TextOf(loader->LoadSync("shop_config")), "shop");
  // The asset and the two bundles are held once each, although each bundle leads back to the
  // other.
  EXPECT_EQ(loader->heldCount(), 3);
}

TEST_F(ResTest, ListenersRunUsersFirstOnceAndNotAfterARelease) {
  Start();
  auto owner = Kivra::Make<Kivra::Object>();
  std::vector<std::string> order;
  auto loader = ResLoader::Allocate("L");
  loader->Add2Load("reward_configs", ResListener::Bind(owner.Get(), [&](bool ok, IRes*) { order.push_back("user"); }));
  loader->LoadAsync([&] { order.push_back("loader done"); });
  // Waits for both entries, so the check of the order does not depend on whether they arrive in
  // the same frame.
  ASSERT_TRUE(FramesUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"user", "loader done"}));

  // On a ready resource a listener runs at once and is not kept.
  IRes* res = Res("reward_configs");
  int now = 0;
  // Adding ok counts the call only if it reports success, so 1 means called once and with a ready
  // resource.
  res->RegisterResListener(ResListener::Bind(owner.Get(), [&](bool ok, IRes*) { now += ok; }));
  EXPECT_EQ(now, 1);

  // A release drops the listeners of a load under way: they never hear of it.
  auto other = ResLoader::Allocate("Other");
  int heard = 0;
  other->Add2Load("Resources/Tables/t4", ResListener::Bind(owner.Get(), [&](bool, IRes*) { ++heard; }));
  other->LoadAsync();
  IRes* table = Res("Resources/Tables/t4");
  // The refusal concerns the resource, which goes on loading; its listeners are dropped all the
  // same. The load then ends without anyone being told.
  EXPECT_FALSE(table->ReleaseRes()) << "refused while loading";
  EXPECT_EQ(table->resState(), eResState::kLoading);
  SettleLoads();
  EXPECT_EQ(heard, 0);
}

TEST_F(ResTest, CountsGoNegativeWithoutASecondRelease) {
  Start();
  auto loader = ResLoader::Allocate("L");
  loader->LoadSync("reward_configs");
  IRes* res = Res("reward_configs");
  // Going from 1 to 0 releases the resource. The next step, from 0 to -1, moves just the count.
  res->SubRef();
  EXPECT_EQ(res->resState(), eResState::kWaiting);
  res->SubRef();
  EXPECT_EQ(res->refCount(), -1);
}

TEST_F(ResTest, ReleaseDuringQuitLeavesEverything) {
  Start();
  auto loader = ResLoader::Allocate("L");
  loader->LoadSync("reward_configs");
  engine->Quit();
  // The quit has to reach the singletons, so one frame runs before the flag is checked.
  Frames(1);
  ASSERT_TRUE(MonoSingleton::isApplicationQuit());
  loader->ReleaseAllRes();
  // The asset and its bundle are still held, because ReleaseAllRes does nothing once the
  // application is quitting.
  EXPECT_EQ(loader->heldCount(), 2);
  EXPECT_EQ(Res("reward_configs")->resState(), eResState::kReady);
}

TEST_F(ResTest, AddressKindsLoadOnlyAsynchronouslyAndForgetTheirAddressWhenReused) {
  Start();
  // A sound from a local file, on a later frame.
  const fs::path wav = fs::path(data.path) / "tap.wav";
  std::string w = "RIFF";
  // Writes the lowest n bytes of a number, lowest first, as the WAV format stores them.
  auto put = [&w](uint32_t x, int n) {
    for (int i = 0; i < n; ++i) w.push_back(char(x >> (8 * i)));
  };
  // The RIFF size counts what follows it: 36 bytes of headers and 800 bytes of samples.
  put(36 + 800, 4);
  w += "WAVEfmt ";
  // Describes uncompressed mono sound at 8000 samples per second with 16 bits each, so 16000 bytes
  // per second and 2 bytes per sample. The 800 bytes of silence are 400 samples, or a twentieth of
  // a second.
  for (auto [v, n] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {8000u, 4}, {16000u, 4}, {2u, 2}, {16u, 2}}) put(v, n);
  w += "data";
  put(800, 4);
  w.append(800, '\0');
  WriteFile(wav, w);
  // The prefix selects the kind of resource, and the rest of the name is the address to load.
  const std::string name = "LocalMusic:" + wav.string();
  EXPECT_EQ(ResLoader::Allocate("Sync")->LoadSync(name), nullptr) << "no synchronous load";
  auto loader = ResLoader::Allocate("Music");
  loader->Add2Load(name);
  int done = 0;
  loader->LoadAsync([&] { ++done; });
  EXPECT_EQ(done, 0) << "never within the call";
  ASSERT_TRUE(FramesUntil([&] { return done > 0; }));
  EXPECT_TRUE(Kivra::AssetCast<Kivra::AudioClip>(Res(name)->asset()));

  // A pooled image object reused without an address has none, and fails.
  auto used = NetImageRes::Allocate("NetImage:https://example.invalid/a.png");
  EXPECT_EQ(used->url(), "https://example.invalid/a.png");
  used->Recycle2Cache();
  auto reused = NetImageRes::Allocate("NetImage:");
  // The cache hands the same object out again, so an address left from its first use would show up
  // in the next check.
  EXPECT_EQ(reused.Get(), used.Get());
  EXPECT_EQ(reused->url(), "");
  reused->Recycle2Cache();
  auto images = ResLoader::Allocate("Images");
  images->Add2Load("NetImage:");
  int finished = 0;
  images->LoadAsync([&] { ++finished; });
  // With no address there is nothing to wait for, so the failure completes the loader within the
  // call, unlike the sound above.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(images->IsAllResLoadSuccess());
}
