#pragma once
// What changed on the screen since the frame before. A software rasteriser
// pays for every pixel of every layer, and between two frames under play
// most of the screen (the background, most of the board) is drawn the same.
// A device that keeps its last frame redraws only these rectangles.
//
// Each triangle drawn to the screen, as cut (HiddenQuads), with all its
// command's state, is an item. Items of the two frames that are equal and in
// the same order among themselves draw the same at every pixel that no other
// item touches; the bounds of every other item, old or new, are the damage.
// So the pixels are those of the whole frame drawn, to the last bit: a quad
// cut otherwise than before interpolates its corners otherwise.
#include <cstdint>
#include <span>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/HiddenQuads.h"

namespace Kivra {

class ScreenDamage {
 public:
  // Above this share of the screen the whole frame is drawn.
  static constexpr float kMostShare = 0.7f;
  // The most rectangles a frame is redrawn in.
  static constexpr size_t kMostRects = 16;

  // Compares `list`'s passes to the screen, as `cut` cut them, with those of
  // the last list compared; `passes` says how each of its passes is drawn.
  void Compare(const DrawList& list, const HiddenQuads& cut, std::span<const HiddenQuads::Pass> passes);
  // The next comparison finds everything changed.
  void Forget() { forget_ = true; }

  // All of the screen is to be drawn.
  bool whole() const { return whole_; }
  // Otherwise these, disjoint, in the window's pixels (rows from the bottom);
  // none when nothing changed.
  const std::vector<IntRect>& rects() const { return rects_; }
  // Whether a command of the list compared (counted over all its passes)
  // draws anything inside `rect`.
  bool Touches(size_t command, const IntRect& rect) const;

 private:
  struct Item {
    uint64_t key = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x1 and y1 past the end
  };
  // Keeps a texture of this frame alive until the next has been compared,
  // so that no other can take its address meanwhile.
  void Hold(const Own<Texture>& t);
  void Mark(const Item& item);
  void MakeRects();
  bool Rects(int cell);

  uint64_t frameKey_ = 0, frames_ = 0;
  bool forget_ = true, whole_ = true;
  IntRect screen_;
  std::vector<Item> items_, last_;
  std::vector<Own<Texture>> held_, heldLast_;
  std::vector<IntRect> commandBounds_;
  std::vector<IntRect> rects_;
  // Matching: last frame's items by key, the new items' partners, and the
  // longest run of partners in order.
  std::vector<std::pair<uint64_t, uint32_t>> sorted_;
  std::vector<int32_t> claimed_, partner_, tails_, previous_;
  std::vector<uint8_t> kept_, keptLast_;
  // Damaged boxes in pixels, then by cells of the screen.
  std::vector<IntRect> boxes_;
  std::vector<uint8_t> cells_;
};

}  // namespace Kivra
