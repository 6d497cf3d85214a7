#include "ZorvFramework/DownloadModule/DownloadFixture.h"
#include "ZorvFramework/Scripts/Framework/DownloadModule/ResDownloader.h"
#include "ZorvFramework/Scripts/Framework/DownloadModule/WWWDownloader.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/UrlRes.h"

using namespace ZorvFramework;
namespace fs = std::filesystem;

namespace {
// Results are kept in a list rather than a flag: empty means the task has heard nothing, and a
// second report would show as a second entry.
struct Task final : Kivra::Object, IDownloadTask {
  Task(std::string u, std::string p) : address(std::move(u)), path(std::move(p)) {}
  std::string address, path;
  // Read through needDownload, so a test can change its mind after the task has been queued.
  bool wanted = true;
  std::function<bool(const std::string&)> check;
  std::vector<bool> results;
  int deletes = 0;
  std::string localResPath() const override { return path; }
  bool needDownload() const override { return wanted; }
  std::string url() const override { return address; }
  int32_t fileSize() const override { return 100; }
  bool logError() const override { return true; }
  void SetDownloadProgress(int32_t, int32_t) override {}
  void DeleteOldResFile() override { ++deletes; }
  void OnDownLoadResult(bool r) override { results.push_back(r); }
  // A task without a check accepts whatever arrives.
  bool OnValidCheck(const std::string& raw) override { return !check || check(raw); }
};

struct ResDownloaderTest : DownloadTest {
  ResDownloader& queue = ResDownloader::S();
  // Puts the file on the server as well, so the task can succeed unless the test interferes. The
  // target lies in a res folder that the fixture does not create.
  Kivra::Own<Task> Make(const std::string& name) {
    files.Put("/" + name, "content of " + name);
    return Kivra::Make<Task>(files.Url("/" + name), Path("res/" + name));
  }
};

struct WWWOutcome {
  std::string error, file;
  int finished = 0, errors = 0;
  bool Ended() const { return finished + errors > 0; }
};
}  // namespace

// `a` starts at once and b, c, d wait. When `a` ends, the newest, d, is asked first; it is no
// longer wanted, so it fails without a request. Then c runs, and b last.
TEST_F(ResDownloaderTest, OneAtATimeNewestFirstAndUnwantedTasksFail) {
  auto a = Make("a"), b = Make("b"), c = Make("c"), d = Make("d");
  queue.AddDownloadTask(a.Get());
  EXPECT_EQ(queue.downloadingTask(), a.Get()) << "the first starts at once";
  EXPECT_EQ(a->deletes, 1);
  queue.AddDownloadTask(b.Get());
  queue.AddDownloadTask(c.Get());
  queue.AddDownloadTask(d.Get());
  EXPECT_TRUE(queue.HasDownloadTask(c.Get()));
  // Changed after queueing, which shows that the queue asks when the turn comes and not just when
  // the task is added.
  d->wanted = false;
  ASSERT_TRUE(Until([&] { return !a->results.empty(); }));
  EXPECT_EQ(a->results, (std::vector<bool>{true}));
  EXPECT_EQ(Read(Path("res/a")), "content of a");
  EXPECT_EQ(d->results, (std::vector<bool>{false})) << "no longer wanted when its turn came";
  // The queue has already moved on by the end of the frame that reported a's result: d has failed
  // and c is running.
  EXPECT_EQ(queue.downloadingTask(), c.Get()) << "then the newest still wanted";
  EXPECT_FALSE(queue.HasDownloadTask(d.Get()));
  // b runs last, so its result also means that c has ended.
  ASSERT_TRUE(Until([&] { return !b->results.empty(); }));
  EXPECT_EQ(c->results, (std::vector<bool>{true}));
  EXPECT_EQ(b->results, (std::vector<bool>{true}));
  EXPECT_EQ(files.Count("/d"), 0);
  EXPECT_EQ(queue.downloadingTask(), nullptr);
  EXPECT_FALSE(fs::exists(Path("res/a.temp")));
}

TEST_F(ResDownloaderTest, AddingDuringTheSaveOrARefusedTaskNeverHangsTheQueue) {
  auto a = Make("a"), b = Make("b");
  queue.AddDownloadTask(a.Get());
  // The file is written a frame before its finish is reported; a task added
  // in between must not wipe that report.
  ASSERT_TRUE(Until([&] { return fs::exists(Path("res/a")); }));
  // Makes sure the test really stands between the save and the report; if the result were already
  // in, adding b now would prove nothing.
  ASSERT_TRUE(a->results.empty());
  queue.AddDownloadTask(b.Get());
  ASSERT_TRUE(Until([&] { return !b->results.empty(); }));
  EXPECT_EQ(a->results, (std::vector<bool>{true}));
  EXPECT_EQ(b->results, (std::vector<bool>{true}));

  log.Expect("uri is empty");
  log.Expect("already queued");
  auto noUrl = Kivra::Make<Task>("", Path("res/none"));
  // A different object with the same address and path as c, so the duplicate has to be found by
  // what the task downloads, not by its pointer.
  auto c = Make("c"), twin = Kivra::Make<Task>(files.Url("/c"), Path("res/c"));
  queue.AddDownloadTask(noUrl.Get());
  EXPECT_EQ(noUrl->results, (std::vector<bool>{false})) << "refused by the downloader: it fails, at once";
  queue.AddDownloadTask(c.Get());
  queue.AddDownloadTask(twin.Get());
  // Checked with no frame in between: the twin fails at once, while c goes on and succeeds below.
  EXPECT_EQ(twin->results, (std::vector<bool>{false})) << "one file, one task";
  ASSERT_TRUE(Until([&] { return !c->results.empty(); }));
  EXPECT_EQ(c->results, (std::vector<bool>{true}));
}

TEST_F(ResDownloaderTest, RejectedContentFailsAndAWithdrawnTaskHearsNothing) {
  auto bad = Make("bad");
  // The server sends "content of bad", so this check refuses it. The task must then fail and leave
  // no file behind.
  bad->check = [](const std::string& raw) { return raw == "something else"; };
  queue.AddDownloadTask(bad.Get());
  log.Expect("");  // the downloader's line for the rejected content
  ASSERT_TRUE(Until([&] { return !bad->results.empty(); }));
  EXPECT_EQ(bad->results, (std::vector<bool>{false}));
  EXPECT_FALSE(fs::exists(Path("res/bad")));

  // Stalls go by path and are looked up when a request comes in, so this may be set before the
  // file is put there.
  files.Stall("/slow");
  auto slow = Make("slow"), next = Make("next");
  queue.AddDownloadTask(slow.Get());
  queue.AddDownloadTask(next.Get());
  // The server logs a request before it stalls, so from here on the task is withdrawn with its
  // download under way.
  ASSERT_TRUE(Until([&] { return files.Count("/slow") == 1; }));
  EXPECT_TRUE(queue.RemoveDownloadTask(slow.Get()));
  EXPECT_EQ(queue.downloadingTask(), next.Get()) << "the next one starts";
  ASSERT_TRUE(Until([&] { return !next->results.empty(); }));
  // Looked at after `next` has finished, which gives a late report for the withdrawn task time to
  // show up.
  EXPECT_TRUE(slow->results.empty());
  EXPECT_EQ(next->results, (std::vector<bool>{true}));
}

// One resource is loaded twice over an existing file. Rejected content takes it from kLoading back
// to kWaiting with "old" still on disk; accepted content takes it to kReady with "new" in place.
TEST_F(ResDownloaderTest, AHotUpdateFileReplacesTheOldOneOnlyOnceItsDownloadSucceeds) {
  const std::string local = Path("res/patch.bin");
  Write(local, "old");
  files.Put("/patch.bin", "new");
  auto owner = Kivra::Make<Kivra::Object>();
  std::vector<bool> heard;
  auto listen = ResListener::Bind(owner.Get(), [&](bool ok, IRes*) { heard.push_back(ok); });
  auto res = HotUpdateRes::Allocate("HotUpdateRes:patch");
  res->AddRefCount();

  // Rejected content fails the resource and leaves the old file as it was.
  res->SetUpdateInfo(local, files.Url("/patch.bin"), 3, [](const std::string& raw) { return raw == "other"; });
  res->RegisterResListener(listen);
  res->LoadAsync();
  EXPECT_EQ(res->resState(), eResState::kLoading);
  EXPECT_EQ(Read(local), "old") << "nothing is deleted before the download has succeeded";
  // 99 of 99 bytes would be 1.0, but progress is held at 0.99, so a full count is not mistaken for
  // a finished resource.
  res->SetDownloadProgress(99, 99);
  EXPECT_FLOAT_EQ(res->progress(), 0.99f) << "below 1 until the download reports its end";
  ASSERT_TRUE(Until([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(res->resState(), eResState::kWaiting);
  EXPECT_EQ(Read(local), "old");

  // Accepted, it replaces the file.
  res->SetUpdateInfo(local, files.Url("/patch.bin"), 3, nullptr);
  // Each load reports once, two in all. If the second load called the listener twice in one frame,
  // the count would pass 2 and the wait below would run out.
  res->RegisterResListener(listen);
  res->LoadAsync();
  ASSERT_TRUE(Until([&] { return heard.size() == 2; }));
  EXPECT_TRUE(heard.back());
  EXPECT_EQ(res->resState(), eResState::kReady);
  EXPECT_EQ(Read(local), "new");
}

TEST_F(DownloadTest, WWWDownloaderReportsErrorsTimeOutsAndRefusals) {
  WWWDownloader& www = *WWWDownloader::S();
  // Wires the error and finish callbacks to an Outcome held by reference, with no progress
  // callback. It answers whether the downloader took the task.
  auto add = [&](const std::string& url, const std::string& file, WWWOutcome& o, bool logError,
                 OnDownloadValidCheck check = nullptr) {
    return www.AddDownloadTask(
        url, file, 10, nullptr,
        [&o](const std::string& e) {
          ++o.errors;
          o.error = e;
        },
        [&o](const std::string& f, int64_t d, int64_t t) {
          ++o.finished;
          o.file = f;
          // This downloader finishes with 0 for both sizes, unlike HttpDownloaderMgr, so callers
          // cannot take the file's length from here.
          EXPECT_EQ(d, 0);
          EXPECT_EQ(t, 0);
        },
        nullptr, std::move(check), logError);
  };
  files.Put("/ok", "fine");
  WWWOutcome ok;
  ASSERT_TRUE(add(files.Url("/ok"), Path("deep/folder/ok"), ok, true));
  ASSERT_TRUE(Until([&] { return ok.Ended(); }));
  EXPECT_EQ(ok.finished, 1);
  EXPECT_EQ(ok.file, Path("deep/folder/ok"));
  EXPECT_EQ(Read(Path("deep/folder/ok")), "fine") << "its folder is made";

  log.Expect("WWWDownload :");
  // With logError off the error callback still comes, but its message is empty. Failure has to be
  // told by the callback, not by the text.
  for (bool logError : {true, false}) {
    WWWOutcome missing;
    ASSERT_TRUE(add(files.Url("/missing"), Path("m"), missing, logError));
    ASSERT_TRUE(Until([&] { return missing.Ended(); }));
    EXPECT_EQ(missing.errors, 1);
    EXPECT_EQ(missing.error, logError ? "WWWDownload :" + files.Url("/missing") + ", WWW Errors:HTTP/1.1 404" : "");
  }

  WWWOutcome rejected;
  // The same file downloaded fine above; the check alone turns it into an error, and nothing is
  // written.
  ASSERT_TRUE(add(files.Url("/ok"), Path("r"), rejected, true, [](const std::string&) { return false; }));
  ASSERT_TRUE(Until([&] { return rejected.Ended(); }));
  EXPECT_EQ(rejected.error, "Raw Data Invalid.");
  EXPECT_FALSE(fs::exists(Path("r")));

  files.Put("/slow", "never");
  files.Stall("/slow");
  WWWOutcome slow;
  ASSERT_TRUE(add(files.Url("/slow"), Path("s"), slow, true));
  ASSERT_TRUE(Until([&] { return files.Count("/slow") == 1; }));
  // Frames alone must not bring the time-out, as the clock has not moved; the eleven seconds added
  // next do.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(slow.Ended());
  wallMs += 11'000;
  ASSERT_TRUE(Until([&] { return slow.Ended(); }));
  EXPECT_EQ(slow.error, "TimeOut");

  log.Expect("busy");
  log.Expect("uri is empty");
  log.Expect("LocalPath is empty");
  log.Expect("should not be null!");
  WWWOutcome x;
  ASSERT_TRUE(add(files.Url("/ok"), Path("x"), x, true));
  EXPECT_FALSE(add(files.Url("/ok"), Path("y"), x, true));
  ASSERT_TRUE(Until([&] { return x.Ended(); }));
  EXPECT_FALSE(add("", Path("y"), x, true));
  EXPECT_FALSE(add(files.Url("/ok"), "", x, true));
  EXPECT_FALSE(www.AddDownloadTask(files.Url("/ok"), Path("y"), 1, nullptr, nullptr, nullptr, nullptr, nullptr, true));
  // The refused calls above share x, so a finish callback from one of them would make this 2.
  EXPECT_EQ(x.finished, 1);
}
