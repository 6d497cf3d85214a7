// The walk's draw list: graphics ordered within their runs, then emitted.
#include "Engine/UI/Graphics/CanvasWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneClocks.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Graphics/CanvasWalk.Internal.h"
#include "Engine/UI/Graphics/ComponentRoles.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

using ui_walk::RectWalk;

namespace {
uint32_t Pack(Color c) { return c.ToRgba8(); }

// Graphics in one run of the same clip, stencil level and soft mask may be
// drawn out of tree order where they don't overlap, so that alike textures
// meet in one call (a board of tiles and icons from two atlases).
bool SameRunState(const UIDrawCommand& a, const UIDrawCommand& b) {
  return a.clipped == b.clipped && a.clip == b.clip && a.clipSoftness == b.clipSoftness &&
         a.stencilRef == b.stencilRef && a.softMasked == b.softMasked && (!a.softMasked || a.softMask == b.softMask);
}
bool SameBatch(const UIDrawCommand& a, const UIDrawCommand& b) {
  return a.texture == b.texture && a.material == b.material && a.blend == b.blend;
}
// Room for n, grown by half again at least: a run a little larger than any
// before must not make a new list each time.
template <class T>
void Fit(std::vector<T>& v, size_t n) {
  if (v.capacity() < n) v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
}
template <class S>
bool Overlaps(const S& p, const S& q) {
  return !(p.lo.x >= q.hi.x || q.lo.x >= p.hi.x || p.lo.y >= q.hi.y || q.lo.y >= p.hi.y);
}
template <class S>
void Raise(S& p, const S& q) {
  p.depth = std::max(p.depth, q.depth + (q.batch == p.batch ? 0 : 1));
}
}  // namespace

void CanvasWalker::OrderRun(RunMemo& memo, Vec2 lo, Vec2 hi) {
  const size_t n = pieces_.size();
  // The bounds laid out by coordinate, so that a piece is tested against all
  // earlier ones branch-free, several at a time.
  Fit(flat_, n * 4);
  flat_.resize(n * 4);
  Fit(batches_, n);
  batches_.resize(n);
  Fit(depths_, n);
  depths_.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    flat_[i] = spans_[i].lo.x;
    flat_[n + i] = spans_[i].lo.y;
    flat_[2 * n + i] = spans_[i].hi.x;
    flat_[3 * n + i] = spans_[i].hi.y;
    batches_[i] = spans_[i].batch;
  }
  auto find = [&](size_t i) {
    ++ui_.stats.piecesOrdered;
    const float* __restrict lx = flat_.data();
    const float* __restrict ly = lx + n, * __restrict hx = ly + n, * __restrict hy = hx + n;
    const int* __restrict depth = depths_.data();
    const int* __restrict batch = batches_.data();
    const float x0 = lx[i], y0 = ly[i], x1 = hx[i], y1 = hy[i];
    const int own = batch[i];
    int d = 0;
    for (size_t j = 0; j < i; ++j) {
      const int meets = int(x0 < hx[j]) & int(lx[j] < x1) & int(y0 < hy[j]) & int(ly[j] < y1);
      const int over = (depth[j] + int(batch[j] != own)) * meets;
      d = over > d ? over : d;
    }
    depths_[i] = d;
  };
  auto keyOf = [](const UIDrawCommand& c) {
    return BatchKey{c.texture,       c.material.map.Get(),     c.material.params,
                    c.material.clip, uint8_t(c.material.kind), uint8_t(c.blend)};
  };
  // Pieces are matched with the last frame's in order, by their source. One
  // matched keeps its old depth while its bounds and batch are the same and
  // no cell of a coarse grid that it covers holds a change before it: then
  // every earlier piece it overlaps is matched, in the same order, with the
  // same depth. The changes are the old bounds of the pieces gone or altered
  // since, from where they stood, and the bounds of each piece whose depth
  // comes out new.
  const std::vector<KeptPiece>& old = memo.pieces;
  size_t slots = 16;
  while (slots < old.size() * 2) slots *= 2;
  auto slotOf = [&](const void* source, uint32_t part) {
    return size_t((reinterpret_cast<uintptr_t>(source) >> 4) * 0x9E3779B97F4A7C15ull + part) >> 7 & (slots - 1);
  };
  Fit(slots_, slots);
  slots_.assign(slots, 0);
  for (size_t j = 0; j < old.size(); ++j) {
    size_t s = slotOf(old[j].source, old[j].part);
    while (slots_[s] != 0) s = (s + 1) & (slots - 1);
    slots_[s] = uint32_t(j + 1);
  }
  auto lookUp = [&](const Piece& p) -> size_t {
    for (size_t s = slotOf(p.source, p.part); slots_[s] != 0; s = (s + 1) & (slots - 1)) {
      const KeptPiece& k = old[slots_[s] - 1];
      if (k.source == p.source && k.part == p.part) return slots_[s] - 1;
    }
    return SIZE_MAX;
  };
  Fit(match_, n);
  match_.assign(n, -1);
  gone_.clear();
  size_t next = 0;
  for (size_t i = 0; i < n; ++i) {
    const Piece& p = pieces_[i];
    const size_t j = lookUp(p);
    if (j == SIZE_MAX || j < next) continue;
    // A piece brought forward in the order is taken as new, rather than
    // everything it jumped over as gone.
    if (j > next + 8 && i + 1 < n && lookUp(pieces_[i + 1]) != j + 1) continue;
    for (size_t s = next; s < j; ++s) gone_.push_back({uint32_t(i), old[s].lo, old[s].hi});
    const KeptPiece& k = old[j];
    if (k.lo == p.lo && k.hi == p.hi && k.batch == keyOf(p.cmd))
      match_[i] = int32_t(j);
    else
      gone_.push_back({uint32_t(i), k.lo, k.hi});
    next = j + 1;
  }
  for (size_t s = next; s < old.size(); ++s) gone_.push_back({uint32_t(n), old[s].lo, old[s].hi});
  constexpr int kSide = 16;
  const Vec2 scale = Vec2(float(kSide)) / (hi - lo);
  auto cell = [&](float v, float from, float k) { return std::clamp(int((v - from) * k), 0, kSide - 1); };
  // Calls f(cell) for each cell that bounds cover.
  auto covered = [&](Vec2 from, Vec2 to, auto&& f) {
    const int x0 = cell(from.x, lo.x, scale.x), x1 = cell(to.x, lo.x, scale.x);
    const int y0 = cell(from.y, lo.y, scale.y), y1 = cell(to.y, lo.y, scale.y);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) f(size_t(y * kSide + x));
  };
  marks_.assign(size_t(kSide * kSide), 0);
  auto mark = [&](Vec2 from, Vec2 to) { covered(from, to, [&](size_t c) { marks_[c] = 1; }); };
  size_t applied = 0;
  for (size_t i = 0; i < n; ++i) {
    for (; applied < gone_.size() && gone_[applied].from <= i; ++applied) mark(gone_[applied].lo, gone_[applied].hi);
    Span& p = spans_[i];
    const int32_t m = match_[i];
    bool keep = m >= 0;
    if (keep) covered(p.lo, p.hi, [&](size_t c) { keep = keep && !marks_[c]; });
    if (keep) {
      depths_[i] = old[size_t(m)].depth;
    } else {
      find(i);
      if (m < 0 || depths_[i] != old[size_t(m)].depth) mark(p.lo, p.hi);
    }
    p.depth = depths_[i];
  }
  memo.next.resize(n);
  for (size_t i = 0; i < n; ++i)
    memo.next[i] = {pieces_[i].source, pieces_[i].part,       spans_[i].lo,
                    spans_[i].hi,      keyOf(pieces_[i].cmd), spans_[i].depth};
  std::swap(memo.pieces, memo.next);
}

void CanvasWalker::Push(UIDrawList& list, const UIDrawCommand& cmd) {
  if (mergeable_ && cmd.kind == UIDrawCommand::Kind::Mesh && !list.commands.empty()) {
    UIDrawCommand& last = list.commands.back();
    if (last.kind == cmd.kind && SameBatch(last, cmd) && SameRunState(last, cmd) &&
        last.firstIndex + last.indexCount == cmd.firstIndex) {
      last.indexCount += cmd.indexCount;
      return;
    }
  }
  list.commands.push_back(cmd);
  mergeable_ = cmd.kind == UIDrawCommand::Kind::Mesh;
}

void CanvasWalker::FlushRun(UIDrawList& list) {
  const size_t n = pieces_.size();
  if (n == 0) return;
  // Batches by first appearance; few differ in a run.
  for (size_t i = 0; i < n; ++i) {
    Piece& p = pieces_[i];
    p.batch = int(i);
    for (size_t j = 0; j < i; ++j)
      if (pieces_[j].batch == int(j) && SameBatch(p.cmd, pieces_[j].cmd)) {
        p.batch = int(j);
        break;
      }
  }
  // Each piece sits one above the highest earlier piece it overlaps that
  // draws with another batch, level with those of its own.
  spans_.resize(n);
  Vec2 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < n; ++i) {
    spans_[i] = {pieces_[i].lo, pieces_[i].hi, 0, pieces_[i].batch};
    lo = glm::min(lo, pieces_[i].lo);
    hi = glm::max(hi, pieces_[i].hi);
  }
  const Vec2 extent = hi - lo;
  if (n <= 32 || !(extent.x > 0 && extent.y > 0 && extent.x < 1e7f && extent.y < 1e7f)) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < i; ++j)
        if (Overlaps(spans_[i], spans_[j])) Raise(spans_[i], spans_[j]);
  } else {
    if (memoCount_ == memos_.size()) memos_.emplace_back();
    OrderRun(memos_[memoCount_++], lo, hi);
  }
  for (size_t i = 0; i < n; ++i) pieces_[i].depth = spans_[i].depth;
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = uint32_t(i);
  std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    const Piece &p = pieces_[a], &q = pieces_[b];
    if (p.depth != q.depth) return p.depth < q.depth;
    if (p.batch != q.batch) return p.batch < q.batch;
    return a < b;
  });
  for (uint32_t i : order_) {
    Piece& p = pieces_[i];
    Block& block = blocks_[p.block];
    if (block.placed < 0) {
      block.placed = int64_t(list.vertices.size());
      list.vertices.insert(list.vertices.end(), runVertices_.begin() + block.first,
                           runVertices_.begin() + block.first + block.count);
    }
    UIDrawCommand cmd = p.cmd;
    cmd.firstIndex = uint32_t(list.indices.size());
    cmd.indexCount = p.indexCount;
    for (uint32_t k = 0; k < p.indexCount; ++k)
      list.indices.push_back(uint32_t(block.placed) + runIndices_[p.firstIndex + k]);
    Push(list, cmd);
  }
  pieces_.clear();
  blocks_.clear();
  runVertices_.clear();
  runIndices_.clear();
}

void CanvasWalker::Emit(UIDrawList& list) {
  RectWalk rects;
  list.Clear();
  list.screenSize = ui_.screenSize();
  uint32_t graphics = 0;
  mergeable_ = false;
  memoCount_ = 0;
  for (const Entry* entry : ordered) {
    const Entry& e = *entry;
    if (e.kind == Entry::Kind::External) {
      if (!e.drawn) continue;
      // Particles and lines are quads and strips like graphics: they join the
      // run (their own sorting slot: no clip or mask of a canvas reaches
      // them), so that what shares their texture draws with them.
      DrawState state;
      if (e.drawable->Triangles(drawableVertices_, drawableIndices_, state)) {
        if (drawableIndices_.empty()) continue;
        UIDrawCommand cmd;
        cmd.texture = state.texture;
        cmd.material = state.material;
        cmd.blend = state.blend;
        if (!pieces_.empty() && !SameRunState(pieces_.back().cmd, cmd)) FlushRun(list);
        Piece piece;
        piece.cmd = cmd;
        piece.source = e.drawable;
        piece.block = uint32_t(blocks_.size());
        piece.firstIndex = uint32_t(runIndices_.size());
        piece.indexCount = uint32_t(drawableIndices_.size());
        piece.lo = Vec2(1e30f);
        piece.hi = Vec2(-1e30f);
        for (const Vertex& v : drawableVertices_) {
          piece.lo = glm::min(piece.lo, v.position);
          piece.hi = glm::max(piece.hi, v.position);
        }
        blocks_.push_back({uint32_t(runVertices_.size()), uint32_t(drawableVertices_.size()), -1});
        runVertices_.insert(runVertices_.end(), drawableVertices_.begin(), drawableVertices_.end());
        runIndices_.insert(runIndices_.end(), drawableIndices_.begin(), drawableIndices_.end());
        pieces_.push_back(piece);
        continue;
      }
      FlushRun(list);
      UIDrawCommand cmd;
      cmd.kind = UIDrawCommand::Kind::External;
      cmd.external = e.drawable;
      Push(list, cmd);
      continue;
    }
    if (!e.drawn) continue;
    Graphic* g = e.graphic;
    const VertexHelper& mesh = g->MeshInWalk(e.canvas, e.referencePixelsPerUnit, e.meshEffects, e.rect, e.settled);
    const Color tint = g->tint();
    const float alpha = e.alpha * tint.a;
    const bool stencilOp = e.kind != Entry::Kind::Graphic;
    if (!stencilOp && (alpha <= 0 || mesh.indices.empty())) continue;
    UIDrawCommand base;
    base.kind = e.kind == Entry::Kind::Graphic       ? UIDrawCommand::Kind::Mesh
                : e.kind == Entry::Kind::StencilPush ? UIDrawCommand::Kind::StencilPush
                                                     : UIDrawCommand::Kind::StencilPop;
    base.colorWrite = e.colorWrite;
    // A push tests the level outside the mask; a pop the level inside it.
    base.stencilRef = e.kind == Entry::Kind::StencilPop ? e.stencil + 1 : e.stencil;
    if (e.clip >= 0) {
      base.clipped = true;
      base.clip = clips[size_t(e.clip)].rect;
      base.clipSoftness = clips[size_t(e.clip)].softness;
    }
    if (e.soft >= 0) {
      base.softMasked = true;
      base.softMask = softs[size_t(e.soft)];
    }
    if (stencilOp || (!pieces_.empty() && !SameRunState(pieces_.back().cmd, base))) FlushRun(list);
    // Graphics wait in the run; a mask's own triangles go straight out.
    std::vector<Vertex>& out = stencilOp ? list.vertices : runVertices_;
    const uint32_t first = uint32_t(out.size());
    // Placed on the screen again only when something they depend on changed.
    Graphic::Placed& placed = g->placed_;
    if (placed.mesh != g->meshVersion_ || placed.world != e.world || placed.tint != tint || placed.alpha != alpha) {
      placed.mesh = g->meshVersion_;
      placed.world = e.world;
      placed.tint = tint;
      placed.alpha = alpha;
      placed.vertices.clear();
      Vec2 lo(1e30f), hi(-1e30f);
      bool visible = false;
      for (const MeshVertex& v : mesh.vertices) {
        Vec2 p = Vec2(e.world * Vec4(v.position, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        Color c = v.color * Color(tint.r, tint.g, tint.b, 1);
        c.a *= alpha;
        const uint32_t packed = Pack(c);
        visible = visible || (packed >> 24) != 0;
        placed.vertices.push_back({p, v.uv, packed, v.data});
      }
      placed.lo = lo;
      placed.hi = hi;
      placed.visible = visible;
    }
    const Vec2 lo = placed.lo, hi = placed.hi;
    // Wholly outside its clip, or wholly clear (colours are premultiplied
    // when drawn, so a clear vertex adds nothing): drawn by nobody, not sent.
    if (!stencilOp && (!placed.visible || (base.clipped && (hi.x < base.clip.x || hi.y < base.clip.y ||
                                                            lo.x > base.clip.xMax() || lo.y > base.clip.yMax()))))
      continue;
    out.insert(out.end(), placed.vertices.begin(), placed.vertices.end());
    ++graphics;
    if (!stencilOp) blocks_.push_back({first, uint32_t(out.size()) - first, -1});
    uint32_t part = 0;
    auto addRange = [&](uint32_t from, uint32_t count, Texture* texture, const Material& material) {
      UIDrawCommand cmd = base;
      cmd.texture = texture;
      cmd.material = material;
      if (stencilOp) {
        cmd.firstIndex = uint32_t(list.indices.size());
        cmd.indexCount = count;
        for (uint32_t k = 0; k < count; ++k) list.indices.push_back(first + mesh.indices[from + k]);
        Push(list, cmd);
        return;
      }
      Piece piece;
      piece.cmd = cmd;
      piece.source = g;
      piece.part = part++;
      piece.block = uint32_t(blocks_.size() - 1);
      piece.firstIndex = uint32_t(runIndices_.size());
      piece.indexCount = count;
      piece.lo = lo;
      piece.hi = hi;
      for (uint32_t k = 0; k < count; ++k) runIndices_.push_back(mesh.indices[from + k]);
      pieces_.push_back(piece);
    };
    const Material& material = g->material;
    if (mesh.parts.empty()) {
      addRange(0, uint32_t(mesh.indices.size()), g->mainTexture(), material);
    } else {
      for (const MeshPart& part : mesh.parts)
        if (part.indexCount) addRange(part.firstIndex, part.indexCount, part.texture, part.material);
    }
  }
  FlushRun(list);
  uint32_t batches = 0;
  for (auto& c : list.commands)
    if (c.kind == UIDrawCommand::Kind::Mesh) ++batches;
  ui_.stats.lastBatches = batches;
  ui_.stats.lastGraphics = graphics;
}

}  // namespace Kivra
