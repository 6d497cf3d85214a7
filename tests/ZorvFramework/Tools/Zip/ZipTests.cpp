/*
 * Packs and unpacks strings, files and archives, and checks the contents, the callbacks and what
 * ends up on disk. ZipTest gives each test its own scratch folder, an engine and a log watch.
 * WriteZip builds an archive, ZipMgr unpacks it as a job, and Run steps the engine until the Job
 * record sees a finish or an error. UnZipData works at once on bytes in memory and needs no
 * frames. Several tests make sure that entry names cannot place files outside the target folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Engine/Engine.h"
#include "Host/ScratchFolder.h"
#include "ZorvFramework/Scripts/Tools/EncryptUtil.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"
#include "ZorvFramework/Scripts/Tools/Zip/ZipHelper.h"
#include "ZorvFramework/Scripts/Tools/Zip/ZipMgr.h"
#include "ZorvFramework/Tools/Zip/ZipFixture.h"
#include "support/LogWatch.h"

using namespace ZorvFramework;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::string s = Read(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

// Something that does not squeeze, so a large entry stays large.
std::string Noise(size_t n) {
  std::string s(n, '\0');
  // The fixed start value gives the same bytes on each run, so a test can compare the unpacked
  // file with them.
  uint32_t x = 12345;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after very few steps
    // and would compress well.
    c = char(x >> 24);
  }
  return s;
}

// Records what one unpacking job reports. The callbacks hold a pointer to this object, so it must
// not move, and must live until the job has ended or been cleaned.
struct Job {
  std::vector<float> progress;
  int finished = 0, errors = 0;
  std::string error;
  OnZipFinished Finished() {
    return [this](const std::string&, const std::string&) { ++finished; };
  }
  OnZipError Error() {
    return [this](const std::string&, const std::string&, const std::string& e) {
      ++errors;
      error = e;
    };
  }
  OnZipProgress Progress() {
    return [this](const std::string&, const std::string&, float p) { progress.push_back(p); };
  }
  // Counts and not flags, so that a second finish or an error after a finish shows up in the
  // tests.
  bool Ended() const { return finished + errors > 0; }
};

struct ZipTest : ::testing::Test {
  ScratchFolder scratch;
  Kivra::Engine engine;
  Kivra::Testing::LogWatch log;
  std::string Path(const std::string& name) const { return scratch.path + "/" + name; }
  // Frames until the job ends, at most five seconds.
  void Run(Job& job) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!job.Ended() && std::chrono::steady_clock::now() < deadline) {
      engine.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame after the end lets a late or repeated callback show itself before the counts
    // are checked.
    engine.Step(1.0 / 60);
  }
};
}  // namespace

TEST(ZipHelper, TextsRoundTripThroughGzipAndBase64) {
  Kivra::Engine engine;
  // The explicit length carries the third text past its zero byte, where a plain literal would
  // stop.
  for (std::string text : {std::string(), std::string("plain"), std::string("Grüße, 你好, 🍓 and \0 zero", 30),
                           std::string(100000, 'a')}) {
    std::string packed = ZipHelper::ZipStr(text);
    EXPECT_EQ(ZipHelper::DeZipStr(packed), text);
    auto raw = EncryptUtil::DecodeBase64(packed);
    ASSERT_TRUE(raw);
    ASSERT_GE(raw->size(), 20u);
    EXPECT_EQ((*raw)[0], 0x1f);
    EXPECT_EQ((*raw)[1], 0x8b) << "a gzip member";
  }
  // A gzip member without content is a 10-byte header, 2 bytes of empty deflate data and an 8-byte
  // trailer.
  EXPECT_EQ(EncryptUtil::DecodeBase64(ZipHelper::ZipStr(""))->size(), 20u) << "an empty member";
  std::string two = ZipHelper::ZipStr("ab");
  Kivra::Testing::LogWatch log;
  log.Expect("dezip:");
  EXPECT_EQ(ZipHelper::DeZipStr("not base64!"), "");
  // This is valid base64, but the three bytes are not gzip. Both kinds of failure give an empty
  // string and no exception, just like a packed empty text.
  EXPECT_EQ(ZipHelper::DeZipStr(EncryptUtil::EncodeBase64({1, 2, 3})), "");
}

TEST_F(ZipTest, FilesAreSqueezedInPlace) {
  const std::string file = Path("save.json");
  IOHelper::WriteFile(file, std::string("{\"level\":12}"));
  ZipHelper::ZipFile(file);
  EXPECT_NE(Read(file), "{\"level\":12}");
  ZipHelper::DeZipFile(file);
  EXPECT_EQ(Read(file), "{\"level\":12}");
}

TEST_F(ZipTest, ManyEntriesReportWholeStepsThenFinish) {
  // The folder counts as an entry too: with the nine files that makes ten, so progress moves in
  // tenths.
  std::vector<ZipEntry> entries{{"dir/", ""}};
  for (int i = 0; i < 9; ++i) entries.push_back({"dir/f" + std::to_string(i) + ".txt", Noise(200000)});
  ASSERT_TRUE(WriteZip(Path("ten.zip"), entries));
  Job job;
  ZipMgr::S()->UnZip(Path("ten.zip"), Path("out"), job.Finished(), job.Error(), job.Progress());
  Run(job);
  EXPECT_EQ(job.finished, 1);
  EXPECT_EQ(job.errors, 0);
  ASSERT_FALSE(job.progress.empty()) << "at least once, in the tick that sees the end";
  EXPECT_FLOAT_EQ(job.progress.back(), 1);
  // Progress times ten must be a whole number, within the rounding of a float, because only
  // completed entries count.
  for (float p : job.progress) EXPECT_NEAR(p * 10, std::round(p * 10), 1e-4) << p;
  // The folder is at index 0, so f3 is at index 4.
  EXPECT_EQ(Read(Path("out/dir/f3.txt")), entries[4].data);
  EXPECT_EQ(ZipMgr::S()->jobCount(), 0u);
}

TEST_F(ZipTest, OneLargeEntryReportsItsBytes) {
  // With a single entry, counting entries could only jump from 0 to 1. 8 << 20 is 8388608 bytes,
  // large enough for progress to be seen in between.
  const std::string big = Noise(8 << 20);
  ASSERT_TRUE(WriteZip(Path("one.zip"), {{"big.bin", big}}));
  Job job;
  ZipMgr::S()->UnZip(Path("one.zip"), Path("out"), job.Finished(), job.Error(), job.Progress());
  Run(job);
  ASSERT_EQ(job.finished, 1);
  for (size_t i = 1; i < job.progress.size(); ++i) EXPECT_GE(job.progress[i], job.progress[i - 1]);
  EXPECT_FLOAT_EQ(job.progress.back(), 1);
  EXPECT_EQ(fs::file_size(Path("out/big.bin")), big.size());
}

TEST_F(ZipTest, MissingCorruptEncryptedOrEscapingArchivesOnlyReportAnError) {
  // The text starts with the signature of a zip entry but has no directory at its end, so it fails
  // as an archive and not as a missing file.
  IOHelper::WriteFile(Path("corrupt.zip"), std::string("PK\3\4 this is not really an archive"));
  ASSERT_TRUE(WriteZip(Path("locked.zip"), {{"a.txt", "a", true}}));
  // The good entry comes first on purpose: unpacking one by one would already have written ok.txt
  // before reaching the bad name.
  ASSERT_TRUE(WriteZip(Path("climb.zip"), {{"ok.txt", "fine"}, {"../x", "escaped"}}));
  ASSERT_TRUE(WriteZip(Path("absolute.zip"), {{"ok.txt", "fine"}, {Path("abs.txt"), "escaped"}}));
  // The name is sub\..\..\y, with backslashes as separators, so a check for "../" alone would let
  // it through.
  ASSERT_TRUE(WriteZip(Path("back.zip"), {{"sub\\..\\..\\y", "escaped"}}));
  log.Expect("");  // each failure is logged; the callbacks are what is checked
  for (const char* name : {"missing.zip", "corrupt.zip", "locked.zip", "climb.zip", "absolute.zip", "back.zip"}) {
    Job job;
    ZipMgr::S()->UnZip(Path(name), Path("out/inner"), job.Finished(), job.Error(), job.Progress());
    Run(job);
    EXPECT_EQ(job.errors, 1) << name;
    EXPECT_EQ(job.finished, 0) << name;
    // A frame may report progress before the failure is known, but then only 0, as no entry has
    // been completed.
    for (float p : job.progress) EXPECT_EQ(p, 0) << name << ": only while it had not failed yet";
    EXPECT_FALSE(job.error.empty()) << name;
    EXPECT_EQ(ZipMgr::S()->jobCount(), 0u) << name;
  }
  // Seen from out/inner, "../x" would land here.
  EXPECT_FALSE(fs::exists(Path("out/x")));
  EXPECT_FALSE(fs::exists(Path("abs.txt")));
  EXPECT_FALSE(fs::exists(Path("y")));
  EXPECT_FALSE(fs::exists(Path("out/inner/ok.txt"))) << "names are checked before anything is written";
}

TEST_F(ZipTest, ALinkInTheTargetFolderDoesNotLeadOutside) {
  fs::create_directories(Path("out"));
  fs::create_directories(Path("elsewhere"));
  fs::create_directory_symlink(Path("elsewhere"), Path("out/link"));
  // The name has no ".." and is not absolute, so it looks harmless as text. Only following the
  // link that already lies in the target folder shows that it leads to "elsewhere".
  ASSERT_TRUE(WriteZip(Path("link.zip"), {{"link/planted.txt", "x"}}));
  log.Expect("outside the target folder");
  EXPECT_FALSE(ZipMgr::S()->UnZipData(FileBytes(Path("link.zip")), Path("out")));
  EXPECT_FALSE(fs::exists(Path("elsewhere/planted.txt")));
}

TEST_F(ZipTest, DataInMemory) {
  ASSERT_TRUE(WriteZip(Path("mem.zip"), {{"first.txt", "one"}, {"sub/", ""}, {"sub/second.txt", "two"}}));
  auto data = FileBytes(Path("mem.zip"));
  fs::create_directories(Path("mem"));
  IOHelper::WriteFile(Path("mem/first.txt"), std::string("old"));
  EXPECT_TRUE(ZipMgr::S()->UnZipData(data, Path("mem")));
  EXPECT_EQ(Read(Path("mem/first.txt")), "one") << "overwritten";
  EXPECT_EQ(Read(Path("mem/sub/second.txt")), "two");
  // Without a target folder the call writes nothing to disk and returns the bytes of the first
  // entry, or an empty result if the data is no archive.
  auto first = ZipMgr::S()->UnZipData(data);
  ASSERT_TRUE(first);
  EXPECT_EQ(std::string(first->begin(), first->end()), "one");

  std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'z', 'i', 'p'};
  log.Expect("Unzip Data error: ");
  EXPECT_FALSE(ZipMgr::S()->UnZipData(junk, Path("junk")));
  EXPECT_TRUE(log.Saw("Unzip Data error: "));
  EXPECT_FALSE(ZipMgr::S()->UnZipData(junk));
  ASSERT_TRUE(WriteZip(Path("climb.zip"), {{"../x", "escaped"}}));
  EXPECT_FALSE(ZipMgr::S()->UnZipData(FileBytes(Path("climb.zip")), Path("mem")));
  EXPECT_FALSE(fs::exists(Path("x")));
}

TEST_F(ZipTest, AfterCleanNoCallbackArrives) {
  ASSERT_TRUE(WriteZip(Path("big.zip"), {{"big.bin", Noise(8 << 20)}}));
  Job job;
  ZipMgr::S()->UnZip(Path("big.zip"), Path("out"), job.Finished(), job.Error(), job.Progress());
  // Clean comes before any frame has run, so the job is dropped while its callbacks are still
  // waiting. They point into the local Job, which is why none may arrive later.
  ZipMgr::S()->Clean();
  EXPECT_EQ(ZipMgr::S()->jobCount(), 0u);
  // The loop gives leftover work at least 200 ms and a hundred frames in which to deliver a
  // callback.
  for (int i = 0; i < 100; ++i) {
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(job.Ended());
  EXPECT_TRUE(job.progress.empty());
}
