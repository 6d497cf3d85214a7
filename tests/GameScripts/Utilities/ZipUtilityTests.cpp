// Password-protected archives: what unpacks, what is refused, and what a
// damaged archive leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "GameScripts/Utilities/ZipUtility.h"

using MainGame::ZipUtility;
namespace fs = std::filesystem;

namespace {

// The counter and the process id keep folders apart, both within one run and between test
// processes running at once. Archives are unpacked into the nested "inside" folder, so an entry
// that climbs one level lands in path, where a test can look for it and the destructor still
// removes it.
struct Folder {
  fs::path path;
  Folder() {
    static int n = 0;
    path = fs::temp_directory_path() / ("tercet-zip-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::create_directories(path / "inside");
  }
  ~Folder() { fs::remove_all(path); }
  std::string inside() const { return (path / "inside").string() + "/"; }
};

// A file that can't be opened reads as an empty string, so comparing with non-empty content also
// proves that the file exists.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixed seed makes two calls of the same length return the same bytes, so a test can call it
// again for the expected content instead of keeping a copy.
std::string Noise(size_t n) {
  std::mt19937 gen(7);
  std::string s(n, '\0');
  for (char& c : s) c = char(gen());
  return s;
}

constexpr const char* kPassword = "Ab0pAc0nJb0eUz2t";

}  // namespace

TEST(ZipUtility, AnArchiveRoundTripsOnlyWithItsPassword) {
  Folder dir;
  const std::string zip = ZipUtility::ZipToMemory(
      {{"config_5.json", R"({"scene_1": "scene_1.png"})"}, {"scene_1.png", Noise(5000)}, {"deep/a.txt", "a"}},
      kPassword);
  EXPECT_EQ(zip.find("scene_1.png\":"), std::string::npos) << "the name map is not in the clear";
  ZipUtility::Unzip(zip, dir.inside(), kPassword);
  EXPECT_EQ(Read(dir.path / "inside/scene_1.png"), Noise(5000));
  EXPECT_EQ(Read(dir.path / "inside/deep/a.txt"), "a");

  // A second, untouched folder, because the successful unpack above has already put scene_1.png in
  // the first one.
  Folder other;
  EXPECT_THROW(ZipUtility::Unzip(zip, other.inside(), "wrongpassword123"), std::runtime_error);
  EXPECT_THROW(ZipUtility::Unzip("PK\3\4 not an archive", other.inside(), kPassword), std::runtime_error);
  EXPECT_FALSE(fs::exists(other.path / "inside/scene_1.png"));
}

TEST(ZipUtility, EntryNamesThatLeaveTheFolderWriteNothing) {
  Folder dir;
  // Seen from inside, "../x" and "a/../../y" both resolve to the parent folder, while
  // "ok/../kept.txt" comes back to inside/kept.txt. The unpack skips the bad names without
  // throwing and still writes the good one.
  const std::string zip = ZipUtility::ZipToMemory(
      {{"../x", "out"}, {"a/../../y", "out"}, {"/tmp/tercet-zip-absolute", "out"}, {"ok/../kept.txt", "in"}},
      kPassword);
  ZipUtility::Unzip(zip, dir.inside(), kPassword);
  EXPECT_FALSE(fs::exists(dir.path / "x"));
  EXPECT_FALSE(fs::exists(dir.path / "y"));
  EXPECT_FALSE(fs::exists("/tmp/tercet-zip-absolute"));
  EXPECT_EQ(Read(dir.path / "inside/kept.txt"), "in") << "a name that stays inside is fine";
  for (const char* bad : {"../x", "a/../../y", "/abs", "..", "a\\..\\b", ""})
    EXPECT_FALSE(ZipUtility::IsSafeEntryName(bad)) << bad;
}

TEST(ZipUtility, TheEntryWrittenLastIsMissingWhenTheUnpackBreaksOff) {
  // The map comes first in the archive, but is written after the pictures;
  // a picture whose data is damaged stops the unpack before the map.
  std::string zip = ZipUtility::ZipToMemory({{"config_5.json", "{}"}, {"big.png", Noise(200000)}}, kPassword, 0);
  // The 200000 bytes of noise make up nearly the whole archive, so its middle byte lies in the
  // picture's data. XOR with a non-zero value is certain to change that byte.
  zip[zip.size() / 2] ^= 0x5A;
  Folder dir;
  EXPECT_THROW(ZipUtility::Unzip(zip, dir.inside(), kPassword, "config_5.json"), std::runtime_error);
  EXPECT_FALSE(fs::exists(dir.path / "inside/config_5.json"));
  EXPECT_FALSE(fs::exists(dir.path / "inside/big.png")) << "no half-written picture";
  EXPECT_FALSE(fs::exists(dir.path / "inside/big.png.part"));
}
