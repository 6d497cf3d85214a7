/*
 * Records a frame as passes of commands that point into vertex and index arrays shared by the
 * whole frame. Draws append their geometry, take the current clip, stencil depth and soft mask
 * from three stacks, and join the previous command where they can. Reset starts a frame; BeginPass
 * starts a pass with empty stacks, so clips and masks have to be pushed after it.
 */
#include "Engine/Render/DrawList.h"

#include <algorithm>

#include "Engine/Render/Camera.h"

namespace Kivra {

void DrawList::Reset(const RenderSurface& surface, Vec2 screenSize) {
  surface_ = surface;
  screenSize_ = screenSize;
  // The passes' command lists keep their storage for the next frame's.
  for (Pass& p : passes_) {
    p.commands.clear();
    spareCommands_.push_back(std::move(p.commands));
  }
  passes_.clear();
  vertices_.clear();
  indices_.clear();
  softMasks_.clear();
  clips_.clear();
  stencil_.clear();
  softStack_.clear();
}

// Drawing without a BeginPass opens a pass over the whole screen, cleared to opaque black.
DrawList::Pass& DrawList::CurrentPass() {
  if (passes_.empty()) {
    Pass p = NewPass();
    p.viewProjection = OrthoCamera::Screen(screenSize_.x, screenSize_.y).ViewProjection();
    p.clear = Color(0, 0, 0, 1);
    passes_.push_back(std::move(p));
  }
  return passes_.back();
}

DrawList::Pass DrawList::NewPass() {
  Pass p;
  if (!spareCommands_.empty()) {
    p.commands = std::move(spareCommands_.back());
    spareCommands_.pop_back();
  }
  return p;
}

void DrawList::BeginPass(RenderTarget* target, const Mat4& viewProjection, std::optional<Color> clear) {
  Pass p = NewPass();
  p.target = Own<RenderTarget>(target);
  p.viewProjection = viewProjection;
  p.clear = clear;
  passes_.push_back(std::move(p));
  // Clips and masks belong to a pass.
  clips_.clear();
  // No StencilPop commands are recorded for masks still open here. Pops that come later find an
  // empty stack and do nothing.
  stencil_.clear();
  softStack_.clear();
}

// Starts a pass of its own, which stays current: draws that follow land in the destination, in its
// pixel coordinates, until another BeginPass.
void DrawList::Blit(const RenderTarget& source, RenderTarget* destination, const Material& material) {
  const Vec2 size = destination ? Vec2(float(destination->width()), float(destination->height())) : screenSize_;
  BeginPass(destination, OrthoCamera::Screen(size.x, size.y).ViewProjection(), std::nullopt);
  // A target's row 0 is its top.
  const Vertex quad[4] = {Vertex::Make({0, 0}, {0, 1}), Vertex::Make({0, size.y}, {0, 0}),
                          Vertex::Make({size.x, size.y}, {1, 0}), Vertex::Make({size.x, 0}, {1, 1})};
  DrawQuads({source.texture(), material, BlendMode::Opaque}, quad);
}

size_t DrawList::commandCount() const {
  size_t n = 0;
  for (auto& p : passes_) n += p.commands.size();
  return n;
}

// Copies the vertices and rebases the indices from the caller's numbering to the frame's: with
// firstVertex 10 and 100 vertices already stored, index 12 becomes 102. Returns where the new
// indices start; the caller gets their count from the growth of indices_.
uint32_t DrawList::Append(std::span<const Vertex> vertices, std::span<const uint32_t> indices, uint32_t firstVertex) {
  const uint32_t base = uint32_t(vertices_.size());
  const uint32_t first = uint32_t(indices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.reserve(indices_.size() + indices.size());
  // Below `firstVertex` wraps round to past the end.
  for (uint32_t i : indices)
    if (i - firstVertex < vertices.size()) indices_.push_back(base + (i - firstVertex));
  // A stray index is dropped with its whole triangle.
  indices_.resize(first + (indices_.size() - first) / 3 * 3);
  return first;
}

// Turns each four corners, given in order round the quad, into two triangles: the second quad
// after base 8 has v = 12 and gives 12, 13, 14 and 14, 15, 12. One to three vertices left over are
// ignored.
uint32_t DrawList::AppendQuads(std::span<const Vertex> vertices) {
  const uint32_t base = uint32_t(vertices_.size());
  const uint32_t first = uint32_t(indices_.size());
  const size_t quads = vertices.size() / 4;
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + std::ptrdiff_t(quads * 4));
  indices_.reserve(indices_.size() + quads * 6);
  for (uint32_t q = 0; q < quads; ++q) {
    const uint32_t v = base + q * 4;
    indices_.insert(indices_.end(), {v, v + 1, v + 2, v + 2, v + 3, v});
  }
  return first;
}

namespace {
// Stencil depth needs no comparison: a change of depth within a pass records a push or pop
// command, so the last command is then not a Draw.
bool SameDraw(const DrawList::Command& c, const DrawState& s, bool clipped, const Rect& clip, uint32_t soft) {
  return c.kind == DrawList::CommandKind::Draw && c.texture.Get() == s.texture && c.blend == s.blend &&
         c.material == s.material && c.clipped == clipped && (!clipped || c.clip == clip) && c.softMask == soft;
}
}  // namespace

void DrawList::AddDraw(Pass& pass, const DrawState& state, bool clipped, const Rect& clip, uint32_t first,
                       uint32_t count) {
  // Soft masks are numbered from 1, leaving 0 for none. Only the innermost one is recorded.
  const uint32_t soft = softStack_.empty() ? 0 : softStack_.back();
  // Joining also needs the index ranges to touch: a command covering indices 0 to 5 followed by a
  // draw from 6 with 6 more becomes one command of 12.
  if (!pass.commands.empty() && SameDraw(pass.commands.back(), state, clipped, clip, soft) &&
      pass.commands.back().firstIndex + pass.commands.back().indexCount == first) {
    pass.commands.back().indexCount += count;
    return;
  }
  Command c;
  c.kind = CommandKind::Draw;
  c.blend = state.blend;
  c.texture = Own<Texture>(state.texture);
  c.material = state.material;
  c.clipped = clipped;
  c.clip = clip;
  c.softMask = soft;
  c.stencil = uint8_t(stencil_.size());
  c.firstIndex = first;
  c.indexCount = count;
  pass.commands.push_back(std::move(c));
}

void DrawList::Draw(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                    uint32_t firstVertex) {
  if (vertices.empty() || indices.size() < 3) return;
  Pass& pass = CurrentPass();
  const uint32_t first = Append(vertices, indices, firstVertex);
  const uint32_t count = uint32_t(indices_.size()) - first;
  if (count == 0) return;
  const bool clipped = !clips_.empty();
  const Rect clip = clipped ? clips_.back() : Rect{};
  if (clipped && (clip.width <= 0 || clip.height <= 0)) {
    // Taking the indices back lets the next visible draw still touch the previous command and join
    // it.
    indices_.resize(first);  // clipped away entirely
    return;
  }
  AddDraw(pass, state, clipped, clip, first, count);
}

void DrawList::DrawQuads(const DrawState& state, std::span<const Vertex> vertices) {
  if (vertices.size() < 4) return;
  // Quads go straight in: building an index list first would cost a copy.
  Pass& pass = CurrentPass();
  const bool clipped = !clips_.empty();
  const Rect clip = clipped ? clips_.back() : Rect{};
  // Tested before anything is appended, so there is nothing to take back.
  if (clipped && (clip.width <= 0 || clip.height <= 0)) return;
  const uint32_t first = AppendQuads(vertices);
  const uint32_t count = uint32_t(indices_.size()) - first;
  AddDraw(pass, state, clipped, clip, first, count);
}

// Gives the rectangle in the current pass's -1..1 space. Two opposite corners are enough only
// while the view doesn't rotate; min and max cover a flipped axis. On a 1080 x 1920 screen pass,
// the left half {0, 0, 540, 1920} becomes {-1, -1, 1, 2}.
Rect DrawList::ToDevice(Rect world) const {
  const Mat4& vp = passes_.empty() ? OrthoCamera::Screen(screenSize_.x, screenSize_.y).ViewProjection()
                                   : passes_.back().viewProjection;
  Vec4 a = vp * Vec4(world.x, world.y, 0, 1);
  Vec4 b = vp * Vec4(world.xMax(), world.yMax(), 0, 1);
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

void DrawList::PushClip(Rect worldRect) {
  CurrentPass();
  Rect r = ToDevice(worldRect);
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
    float x1 = std::min(o.xMax(), r.xMax()), y1 = std::min(o.yMax(), r.yMax());
    // Nested clips only shrink. Rectangles that don't meet, such as x from -1 to 0 and from 0.5 to
    // 1, give width 0, and draws under that clip are skipped.
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(r);
}

void DrawList::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void DrawList::PushStencilMask(Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                               float alphaCutoff, uint32_t firstVertex) {
  Pass& pass = CurrentPass();
  if (stencil_.size() >= 255) return;
  Command c;
  c.kind = CommandKind::StencilPush;
  c.texture = Own<Texture>(texture);
  c.alphaCutoff = alphaCutoff;
  c.clipped = !clips_.empty();
  if (c.clipped) c.clip = clips_.back();
  // A push carries the depth before it and a pop the depth it leaves: the first push has 0, draws
  // inside it 1, its pop 1.
  c.stencil = uint8_t(stencil_.size());
  c.firstIndex = Append(vertices, indices, firstVertex);
  c.indexCount = uint32_t(indices_.size()) - c.firstIndex;
  // The copy is kept for the pop, which must cover the same pixels, so it reuses this clip even if
  // the clip stack has changed since. It is taken before the command is moved away.
  stencil_.push_back(c);
  pass.commands.push_back(std::move(c));
}

void DrawList::PushStencilMaskQuads(Texture* texture, std::span<const Vertex> quadVertices, float alphaCutoff) {
  std::vector<uint32_t> idx;
  for (uint32_t q = 0; q + 4 <= quadVertices.size(); q += 4) idx.insert(idx.end(), {q, q + 1, q + 2, q + 2, q + 3, q});
  PushStencilMask(texture, quadVertices, idx, alphaCutoff);
}

void DrawList::PopStencilMask() {
  if (stencil_.empty()) return;
  // Undo the push with the same triangles.
  Command c = std::move(stencil_.back());
  stencil_.pop_back();
  c.kind = CommandKind::StencilPop;
  c.stencil = uint8_t(stencil_.size() + 1);
  CurrentPass().commands.push_back(std::move(c));
}

// Stores two rows that turn a world point into the mask's 0..1 coordinates. With origin (100, 50),
// xEdge (200, 0) and yEdge (0, 100), toLocalX is {0.005, 0, -0.5}, so world x 200 gives 0.5.
void DrawList::PushSoftMask(Texture* texture, Vec2 origin, Vec2 xEdge, Vec2 yEdge, Vec2 uvMin, Vec2 uvMax) {
  CurrentPass();
  SoftMask m;
  m.texture = Own<Texture>(texture);
  // Invert [xEdge yEdge] so that world -> local 0..1.
  const float det = xEdge.x * yEdge.y - xEdge.y * yEdge.x;
  // Edges that are parallel or of zero length have no inverse; the rows then keep their defaults.
  if (std::abs(det) > 1e-12f) {
    const float ia = yEdge.y / det, ib = -yEdge.x / det, ic = -xEdge.y / det, id = xEdge.x / det;
    m.toLocalX = {ia, ib, -(ia * origin.x + ib * origin.y)};
    m.toLocalY = {ic, id, -(ic * origin.x + id * origin.y)};
  }
  // Local y runs up the mask; texture rows run down.
  m.uv = {uvMin.x, uvMax.y, uvMax.x - uvMin.x, uvMin.y - uvMax.y};
  softMasks_.push_back(std::move(m));
  // The size after adding is the new mask's number, counted from 1.
  softStack_.push_back(uint32_t(softMasks_.size()));
}

void DrawList::PopSoftMask() {
  // Only the stack shrinks. The mask stays in softMasks_ until Reset, because recorded draws refer
  // to it by number.
  if (!softStack_.empty()) softStack_.pop_back();
}

}  // namespace Kivra
