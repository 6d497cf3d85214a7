/*
 * Gives each packer test a folder tree of its own and the helpers to fill and read it. A test
 * writes inputs under content and bake, calls Pack, and looks at what landed in out. The state
 * folder stays between calls, so a second Pack in one test is a repack.
 */
#pragma once
// A content folder and bakes in a temporary folder, written by each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/Render/Image.h"
#include "Packer.h"

namespace packer_test {

namespace fs = std::filesystem;

// A picture of one colour, 0xRRGGBBAA.
inline std::string Png(int w, int h, uint32_t rgba) {
  Kivra::Image image(w, h);
  // The shifts run 24, 16, 8, 0 for each pixel, so 0x43B530FF is stored as 43, B5, 30, FF.
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(rgba >> (24 - 8 * (i % 4)));
  auto bytes = image.EncodePng();
  return std::string(bytes.begin(), bytes.end());
}

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct PackerFixture : ::testing::Test {
  // The process id and test name keep parallel runs apart. The paths below are built from dir, so
  // it must stay declared first.
  fs::path dir = fs::temp_directory_path() / ("kivra_packer_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path content = dir / "content";
  fs::path bake = dir / "bake";
  fs::path out = dir / "app/assets";
  fs::path state = dir / "state";

  PackerFixture() { fs::remove_all(dir); }
  ~PackerFixture() override { fs::remove_all(dir); }

  void Write(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  packer::Report Pack() {
    packer::Options o;
    o.content = content;
    o.bake = bake;
    o.out = out;
    o.state = state;
    return packer::Pack(o);
  }
};

}  // namespace packer_test
