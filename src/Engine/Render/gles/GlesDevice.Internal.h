#pragma once
// The OpenGL ES 3 device's class, shared by its files: the device and its
// drawing (GlesDevice.cpp), its programs (GlesDevice.Programs.cpp) and its
// textures (GlesDevice.Textures.cpp).
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Render/HiddenQuads.h"
#include "Engine/Render/MipRuns.h"
#include "Engine/Render/ScreenDamage.h"
#include "Engine/Render/gles/GlesDevice.h"

namespace Kivra::gles {

constexpr size_t kUploadBandBytes = 256 * 1024;
// Pixels per world unit under which mipmaps are sampled at one level.
constexpr float kOneLevelBelow = 0.6f;
// Levels a sampler can be fixed at, and the most draws a command is split
// into by level: each draw costs the main thread more than its level saves
// the rasteriser when a board's frames and faces alternate.
constexpr int kFixedLevels = 13;
constexpr size_t kMostLevelRuns = 4;

struct Program {
  GLuint id = 0;
  bool failed = false;
  GLint viewProj = -1, params = -1, clip = -1, maskX = -1, maskY = -1, maskUv = -1, alphaCut = -1;
};

class GlesDevice final : public RenderDevice {
 public:
  explicit GlesDevice(const GlesOptions& options) : options_(options) {}
  ~GlesDevice() override;

  bool Init(std::string* error);
  const char* name() const override { return "gles"; }
  void Execute(const DrawList& list, FrameStats& stats) override;
  void Replay(const DrawList& list, FrameStats& stats) override;
  bool CanReadPixels() const override { return true; }
  bool TakesPrepared() const override { return true; }
  std::optional<Image> ReadPixels(RenderTarget* target, std::string* error) override;

 protected:
  void Release(const detail::GpuSlot& slot) override {
    if (slot.texture) deadTextures_.push_back(slot.texture);
    if (slot.framebuffer) deadFramebuffers_.push_back(slot.framebuffer);
    if (slot.depthStencil) deadRenderbuffers_.push_back(slot.depthStencil);
  }

 private:
  // What a program is specialised for.
  enum class Use : uint8_t { Draw, SoftMasked, StencilWrite };
  // `untinted`: every vertex colour is opaque white, so none is multiplied in.
  Program& ProgramFor(bool distance, Material::Kind kind, Use use, bool untinted);
  void Bind(Texture* texture, int unit, FrameStats& stats);
  void Upload(Texture& t, FrameStats& stats);
  void EnsureTarget(Texture& t);
  void EnsureScreen(int w, int h);
  void FreeDead();
  // `again`: the parts of the screen the last frame drew, without comparing.
  void Run(const DrawList& list, FrameStats& stats, bool toOwnScreen, bool again = false);
  // The command's runs of triangles by the mip level they sample, when its
  // picture's level can be named for it; else nothing.
  void LevelRuns(const DrawList::Command& c, const HiddenQuads::Pass& how, HiddenQuads::Range range);
  GLuint LevelSampler(bool repeat, int level);
  // Whether every vertex of the range is opaque white.
  bool AllWhite(HiddenQuads::Range range) const;

  GlesOptions options_;
  static constexpr size_t kKinds = size_t(Material::Kind::SeparableBlur) + 1;
  static constexpr size_t kUses = 3;
  std::array<Program, 2 * 2 * kKinds * kUses> programs_{};
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  Own<Texture> white_;
  GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  int screenW_ = 0, screenH_ = 0;
  std::vector<GLuint> deadTextures_, deadFramebuffers_, deadRenderbuffers_;
  const DrawList* last_ = nullptr;
  std::vector<uint8_t> scratch_;
  std::vector<HiddenQuads::Pass> passes_;
  HiddenQuads hidden_;
  ScreenDamage damage_;  // with redrawChanges
  // Mipmapped pictures sample the nearest level alone (bilinear within it)
  // while a pass draws its world small; see Run.
  GLuint oneLevelSamplers_[2] = {};  // clamped, repeating
  // The same, fixed at one level each; made when first needed.
  GLuint levelSamplers_[2][kFixedLevels] = {};
  std::vector<MipRun> runs_;
  bool oneLevel_ = false;
  bool freedMemory_ = false;  // pixels or textures since the last frame
};

}  // namespace Kivra::gles
