#pragma once
// One frame's drawing, recorded in submission order. Submission order is
// draw order; runs of triangles with the same state, clip and mask in a row
// merge into one draw call, so 450 sprites of one atlas cost one.
//
//   list.BeginPass(nullptr, OrthoCamera::Screen(1080, 1920).ViewProjection());
//   list.PushClip(scrollArea);
//   list.DrawQuads({atlas, {}, BlendMode::Alpha}, quads);
//   list.PopClip();
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Surface.h"
#include "Engine/Render/Texture.h"

namespace Kivra {

class DrawList {
 public:
  enum class CommandKind : uint8_t { Draw, StencilPush, StencilPop };

  struct SoftMask {
    Own<Texture> texture;
    // World position -> 0..1 across the mask quad (rows of a 2x3 matrix).
    Vec3 toLocalX{0, 0, 0}, toLocalY{0, 0, 0};
    Vec4 uv{0, 0, 1, 1};  // texture coordinate at local (0,0), then its change over 0..1
  };

  struct Command {
    CommandKind kind = CommandKind::Draw;
    BlendMode blend = BlendMode::Alpha;
    Own<Texture> texture;
    Material material;
    bool clipped = false;
    Rect clip;              // in -1..1 device coordinates of the pass
    uint32_t softMask = 0;  // 1-based index into softMasks(); 0: none
    uint8_t stencil = 0;    // mask depth the draw must match
    float alphaCutoff = 0;  // stencil writes: texels below don't count
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  struct Pass {
    Own<RenderTarget> target;  // null: the screen
    Mat4 viewProjection{1.0f};
    std::optional<Color> clear;
    std::vector<Command> commands;
  };

  // Starts a frame on a surface; the default pass draws to the screen with a
  // camera of `screenSize` (the game's screen pixels), cleared to black.
  void Reset(const RenderSurface& surface, Vec2 screenSize);

  // Everything after goes to `target` (null: the screen) through this camera.
  void BeginPass(RenderTarget* target, const Mat4& viewProjection, std::optional<Color> clear = Color(0, 0, 0, 0));

  // Draws `source` over the whole of `destination` (null: the screen) through
  // `material`, replacing what was there, in a pass of its own.
  void Blit(const RenderTarget& source, RenderTarget* destination, const Material& material = {});

  // Indices count from `firstVertex`, which is `vertices[0]`: a run of a
  // larger stream goes in as it is.
  void Draw(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
            uint32_t firstVertex = 0);
  // Four vertices a quad, drawn as triangles 0-1-2 and 2-3-0.
  void DrawQuads(const DrawState& state, std::span<const Vertex> vertices);

  // An axis-aligned clip in world units; nested clips intersect.
  void PushClip(Rect worldRect);
  void PopClip();
  // A mask of any shape: what follows draws only inside these triangles (and
  // where `texture`'s alpha reaches `alphaCutoff`). Nests.
  static constexpr float kAlphaCutoff = 0.01f;
  void PushStencilMask(Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                       float alphaCutoff = kAlphaCutoff, uint32_t firstVertex = 0);
  void PushStencilMaskQuads(Texture* texture, std::span<const Vertex> quadVertices, float alphaCutoff = kAlphaCutoff);
  void PopStencilMask();
  // A soft mask: what follows is multiplied by the mask texture's alpha laid
  // over the parallelogram origin, origin + xEdge, origin + yEdge (world
  // units), zero outside it. `uvMin`/`uvMax` as in Sprite. One at a time: an
  // inner one replaces the outer until popped.
  void PushSoftMask(Texture* texture, Vec2 origin, Vec2 xEdge, Vec2 yEdge, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
  void PopSoftMask();

  // Read by devices.
  const RenderSurface& surface() const { return surface_; }
  Vec2 screenSize() const { return screenSize_; }
  const std::vector<Pass>& passes() const { return passes_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const SoftMask& softMask(uint32_t index) const { return softMasks_[index - 1]; }
  size_t commandCount() const;
  int stencilDepth() const { return int(stencil_.size()); }

 private:
  Pass& CurrentPass();
  Pass NewPass();
  Rect ToDevice(Rect world) const;
  uint32_t Append(std::span<const Vertex> vertices, std::span<const uint32_t> indices, uint32_t firstVertex);
  uint32_t AppendQuads(std::span<const Vertex> vertices);
  // Extends the pass's last draw when it continues it, else starts a new one.
  void AddDraw(Pass& pass, const DrawState& state, bool clipped, const Rect& clip, uint32_t first, uint32_t count);

  RenderSurface surface_;
  std::vector<Pass> passes_;
  std::vector<std::vector<Command>> spareCommands_;  // emptied lists of last frame's passes
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<SoftMask> softMasks_;
  std::vector<Rect> clips_;       // device coordinates, already intersected
  std::vector<Command> stencil_;  // pushes still open, to undo on pop
  std::vector<uint32_t> softStack_;
  Vec2 screenSize_{1080, 1920};
};

}  // namespace Kivra
