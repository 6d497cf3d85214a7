/*
 * Replays the recorded commands, in their order, as calls on the renderer's list. Clip and soft
 * mask are fields on each command, so the loop compares them with what is open and pushes or pops
 * only on a change. Stencil masks arrive as explicit push and pop commands and go straight
 * through.
 */
#include "Engine/UI/Graphics/UIDrawList.h"

#include <algorithm>
#include <span>

#include "Engine/Render/DrawList.h"

namespace Kivra {

void UIDrawList::RecordInto(DrawList& out) const {
  // Per-command clips and soft masks become the list's pushes and pops.
  bool clipOpen = false, softOpen = false;
  Rect clip{};
  UISoftMask soft{};
  auto setClip = [&](const UIDrawCommand& c) {
    // Two unclipped commands count as equal whatever their rectangles hold; the rectangle matters
    // only while a clip is open.
    if (c.clipped == clipOpen && (!clipOpen || c.clip == clip)) return;
    if (clipOpen) out.PopClip();
    clipOpen = c.clipped;
    clip = c.clip;
    if (clipOpen) out.PushClip(clip);
  };
  auto setSoft = [&](const UIDrawCommand& c) {
    if (c.softMasked == softOpen && (!softOpen || c.softMask == soft)) return;
    if (softOpen) out.PopSoftMask();
    softOpen = c.softMasked;
    soft = c.softMask;
    if (softOpen)
      out.PushSoftMask(soft.texture, soft.corners[0], soft.corners[3] - soft.corners[0],
                       soft.corners[1] - soft.corners[0], soft.uvMin, soft.uvMax);
  };
  for (const UIDrawCommand& c : commands) {
    if (c.kind == UIDrawCommand::Kind::External) {
      if (c.external) c.external->Draw(out);
      continue;
    }
    if (c.kind == UIDrawCommand::Kind::StencilPop) {
      out.PopStencilMask();
      continue;
    }
    // An empty run must leave here: minmax_element would return the end iterator, which may not be
    // dereferenced below.
    if (c.indexCount == 0) continue;
    // The list copies the vertices it is given: hand it the run's, with the
    // run's indices counting from its lowest.
    const std::span<const uint32_t> local(indices.data() + c.firstIndex, c.indexCount);
    // Indices 10, 11, 12, 12, 13, 10 give lo 10 and hi 13, so four vertices are passed, with 10 as
    // the base.
    const auto [lo, hi] = std::minmax_element(local.begin(), local.end());
    const std::span<const Vertex> verts(vertices.data() + *lo, *hi - *lo + 1);
    setClip(c);
    setSoft(c);
    const DrawState state(c.texture, c.material, c.blend);
    if (c.kind == UIDrawCommand::Kind::Mesh) {
      out.Draw(state, verts, local, *lo);
    } else {
      if (c.colorWrite) out.Draw(state, verts, local, *lo);
      out.PushStencilMask(c.texture, verts, local, DrawList::kAlphaCutoff, *lo);
    }
  }
  if (clipOpen) out.PopClip();
  if (softOpen) out.PopSoftMask();
}

}  // namespace Kivra
