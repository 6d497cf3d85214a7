/*
 * Drives the HttpDownloaderMgr singleton against the loopback server and compares what its
 * callbacks report with the files on disk and the requests the server logged. Add hands the
 * manager callbacks that write into an Outcome by reference, so the Outcome has to outlive its
 * task. Download wraps Add and steps frames until the task has ended either way. The manager takes
 * one task at a time, so each case waits for its end before adding the next.
 */
#include "ZorvFramework/DownloadModule/DownloadFixture.h"
#include "ZorvFramework/Scripts/Framework/DownloadModule/HttpDownloaderMgr.h"

using namespace ZorvFramework;
namespace fs = std::filesystem;

namespace {
// What one task reported. The sizes start at -1 so that a reported 0 differs from a callback that
// never came, and the ends are counted so that a second report would show.
struct Outcome {
  std::string error, file;
  int64_t begin = -1, done = -1, total = -1;
  std::vector<std::pair<int64_t, int64_t>> progress;
  int finished = 0, errors = 0;
  bool Ended() const { return finished + errors > 0; }
};

struct HttpDownloaderTest : DownloadTest {
  HttpDownloaderMgr& mgr = *HttpDownloaderMgr::S();
  // Answers whether the manager took the task. The callbacks keep a reference to `o`, which must
  // stay in place until the task ends.
  bool Add(const std::string& url, const std::string& file, Outcome& o) {
    return mgr.AddDownloadTask(
        url, file, [&o](int64_t d, int64_t t) { o.progress.emplace_back(d, t); },
        [&o](const std::string& e) {
          ++o.errors;
          o.error = e;
        },
        [&o](const std::string& f, int64_t d, int64_t t) {
          ++o.finished;
          o.file = f;
          o.done = d;
          o.total = t;
        },
        [&o](int64_t length) { o.begin = length; });
  }
  Outcome Download(const std::string& path, const std::string& file) {
    Outcome o;
    EXPECT_TRUE(Add(files.Url(path), file, o));
    EXPECT_TRUE(Until([&] { return o.Ended(); }));
    return o;
  }
};
}  // namespace

// The first answer stops at 100000 of 300000 bytes, which leaves a .temp of that size. The second
// asks from 100000 - 1 = 99999. A 206 then brings the remaining 200001 bytes, while a 200 brings
// the whole 300000 again, and the downloader must not append those to what it kept. Both ways the
// file and the reported sizes must come out the same.
TEST_F(HttpDownloaderTest, AnInterruptedDownloadResumesIntactWhetherTheServerAnswers206Or200) {
  const std::string content = Pattern(300000);
  for (bool ignoreRanges : {false, true}) {
    SCOPED_TRACE(ignoreRanges ? "the server answers 200" : "the server answers 206");
    const std::string file = Path(ignoreRanges ? "a/200.bin" : "a/206.bin");
    files.Put("/big.bin", content);
    files.IgnoreRanges(ignoreRanges);
    // Cuts one answer, so the second download of the same path gets its full body.
    files.CutAfter("/big.bin", 100000);
    log.Expect("#OnReadCallback:");
    Outcome first = Download("/big.bin", file);
    EXPECT_EQ(first.errors, 1) << "a body shorter than announced is an error";
    EXPECT_EQ(first.error.find("#OnReadCallback:"), 0u) << first.error;
    // The tail compared is one longer than the URL, to take in the comma before it.
    EXPECT_EQ(first.error.substr(first.error.size() - files.Url("/big.bin").size() - 1), "," + files.Url("/big.bin"));
    EXPECT_FALSE(fs::exists(file)) << "nothing in place before the whole file is there";
    EXPECT_EQ(fs::file_size(file + ".temp"), 100000u) << "the part already fetched stays";

    // The log keeps earlier requests, so its size now is the index of the next download's first
    // request.
    const size_t before = files.seen().size();
    Outcome second = Download("/big.bin", file);
    ASSERT_EQ(second.finished, 1) << second.error;
    EXPECT_EQ(files.seen()[before].range, "bytes=99999-") << "the last byte kept is fetched again";
    EXPECT_EQ(files.seen()[before].connection, "close");
    EXPECT_EQ(Read(file), content);
    EXPECT_FALSE(fs::exists(file + ".temp"));
    EXPECT_EQ(second.file, file);
    EXPECT_EQ(second.done, 300000);
    EXPECT_EQ(second.total, 300000);
    EXPECT_EQ(second.begin, 300000);
    // Progress counts from the start of the file, not of this answer: a resumed download begins at
    // 99999 and its total stays 300000.
    for (auto [got, of] : second.progress) EXPECT_TRUE(got >= 99999 && got <= 300000 && of == 300000) << got;
    EXPECT_FALSE(mgr.isDownloading());
  }
}

TEST_F(HttpDownloaderTest, AnExistingTemporaryFileKeepsAllButItsLastByte) {
  const std::string content = Pattern(5000);
  files.Put("/f.bin", content);
  // 999 good bytes and a wrong one make 1000, so the resume starts at 999 and the '#' is
  // overwritten. Appending after it would leave the '#' in the finished file.
  Write(Path("f.bin.temp"), content.substr(0, 999) + "#");  // the last byte kept is wrong
  Outcome o = Download("/f.bin", Path("f.bin"));
  ASSERT_EQ(o.finished, 1);
  EXPECT_EQ(files.seen().back().range, "bytes=999-");
  EXPECT_EQ(mgr.startPosition(), 999);
  EXPECT_EQ(Read(Path("f.bin")), content);

  // A finished file without a .temp is not a part to resume, so the request carries no range.
  Write(Path("g.bin"), "an older copy");
  files.Put("/g.bin", "new");
  EXPECT_EQ(Download("/g.bin", Path("g.bin")).finished, 1);
  EXPECT_EQ(files.seen().back().range, "") << "no temporary file: from the start";
  EXPECT_EQ(Read(Path("g.bin")), "new") << "the old file is replaced";
}

TEST_F(HttpDownloaderTest, ErrorStatusesRefusalsAndAnUnreachableServer) {
  log.Expect("StatusCode=NotFound, desc=Not Found");
  log.Expect("Not Found,");
  Outcome missing = Download("/nothing", Path("n.bin"));
  EXPECT_EQ(missing.errors, 1);
  EXPECT_EQ(missing.error, "Not Found," + files.Url("/nothing"));
  EXPECT_EQ(missing.finished, 0);

  std::string refusedUrl;
  {
    // The server leaves scope before its address is used, so the connection is refused.
    LoopbackServer gone([](const LoopbackRequest&) { return std::string(); });
    refusedUrl = gone.Url("/x");
  }
  log.Expect("#OnResponeCallback");
  Outcome o;
  ASSERT_TRUE(Add(refusedUrl, Path("x.bin"), o));
  ASSERT_TRUE(Until([&] { return o.Ended(); }));
  EXPECT_EQ(o.error.find("#OnResponeCallback"), 0u) << o.error;
  EXPECT_NE(o.error.find("#OnResponeCallback,"), 0u) << "the client's message follows directly";
  EXPECT_TRUE(o.error.ends_with("," + refusedUrl));

  log.Expect("is busy!");
  log.Expect("uri is empty");
  log.Expect("LocalPath is empty");
  log.Expect("should not be null!");
  Outcome a, b;
  files.Put("/ok", "ok");
  ASSERT_TRUE(Add(files.Url("/ok"), Path("ok"), a));
  // No frame has run since the first Add, so the manager must count as busy from the moment it
  // accepts a task.
  EXPECT_FALSE(Add(files.Url("/ok"), Path("ok2"), b)) << "one waits to start: busy";
  ASSERT_TRUE(Until([&] { return a.Ended(); }));
  EXPECT_FALSE(Add("", Path("x"), b));
  EXPECT_FALSE(Add(files.Url("/ok"), "", b));
  // With neither a progress nor an error callback the task is refused, even though a finish
  // callback is given.
  EXPECT_FALSE(mgr.AddDownloadTask(files.Url("/ok"), Path("x"), nullptr, nullptr, [](auto&&...) {}));
  EXPECT_EQ(Read(Path("ok")), "ok");
}

// The server sends its headers and then no body. While the clock stands still a few frames bring
// no error; moving it eleven seconds does, with no real wait.
TEST_F(HttpDownloaderTest, ASilentServerTimesOut) {
  files.Put("/slow", Pattern(1000));
  files.Stall("/slow");
  Outcome o;
  ASSERT_TRUE(Add(files.Url("/slow"), Path("slow"), o));
  ASSERT_TRUE(Until([&] { return o.begin >= 0; })) << "the headers came";
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(o.errors, 0);
  wallMs += 11'000;
  log.Expect("Time-Out,");
  ASSERT_TRUE(Until([&] { return o.Ended(); }));
  EXPECT_EQ(o.error, std::string("Time-Out,") + files.Url("/slow"));
}

// The limit lies at 1 MiB: 1048577 bytes wait, 1048576 go through. The size is known once the
// headers are in, so `begin` is reported before the manager stops.
TEST_F(HttpDownloaderTest, OnMobileDataALargeFileWaitsAfterItsHeaders) {
  const std::string content = Pattern(1048577);
  files.Put("/large", content);
  files.Put("/small", Pattern(1048576));
  Host::Service<Host::IHttpClient>::Install(std::make_shared<MobileDataClient>());
  Outcome o;
  ASSERT_TRUE(Add(files.Url("/large"), Path("large"), o));
  ASSERT_TRUE(Until([&] { return mgr.isWaitDownloadOrExit(); }));
  EXPECT_EQ(o.begin, 1048577);
  EXPECT_FALSE(mgr.isDownloading());
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(o.Ended()) << "no error: the user decides";
  EXPECT_FALSE(fs::exists(Path("large")));
  // Ends the waiting state, after which the manager accepts the next download.
  mgr.WorkForground();
  EXPECT_FALSE(mgr.isWaitDownloadOrExit());

  EXPECT_EQ(Download("/small", Path("small")).finished, 1) << "1 MiB exactly goes through";

  // Back on a client that is not forced to report mobile data, the same large file downloads to
  // its end.
  Host::Service<Host::IHttpClient>::Install(Host::IHttpClient::MakePlatform());
  Outcome wifi = Download("/large", Path("large"));
  EXPECT_EQ(wifi.finished, 1);
  EXPECT_EQ(Read(Path("large")), content);
}
