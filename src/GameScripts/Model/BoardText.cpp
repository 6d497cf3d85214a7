/*
 * Writes a board as JSON and reuses the text of layers that did not change since the last call. Of
 * walks the record's fields and hands the cards to AppendCards, which compares each layer with the
 * one kept at the same place in layers_ and writes anew only those that differ.
 */
#include "GameScripts/Model/BoardText.h"

#include <utility>

namespace MainGame {

const std::string& BoardText::Of(const BoardCache& board) {
  text_.clear();
  Kivra::FieldContext ctx;
  text_ += '{';
  bool first = true;
  BoardCache::KivraFields().ForEach([&](const Kivra::FieldTable::Field& f) {
    if (!std::exchange(first, false)) text_ += ',';
    Kivra::Json::AppendString(text_, f.name);
    text_ += ':';
    // The cards are recognised by address, so the field's name does not matter here.
    if (f.address(const_cast<BoardCache*>(&board)) == &board.cards)
      AppendCards(board.cards);
    else
      f.json(&board, text_, ctx);
  });
  text_ += '}';
  return text_;
}

void BoardText::AppendCards(const Kivra::OrderedMap<int32_t, std::vector<CardCache>>& cards) {
  auto same = [](const Layer& kept, int32_t key, const std::vector<CardCache>& entries) {
    // A new slot has key 0 and no tiles, so without the test for empty text it would match an
    // empty layer 0 and add nothing.
    if (kept.key != key || kept.tiles.size() != entries.size() || kept.text.empty()) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
      const CardCache& e = entries[i];
      const Tile& t = kept.tiles[i];
      if (t.id != e.id || t.row != e.row || t.col != e.col || t.layer != e.layer || t.matched != e.matched ||
          t.type.has_value() != bool(e.cardtype) || (e.cardtype && *t.type != *e.cardtype))
        return false;
    }
    return true;
  };
  text_ += '{';
  size_t i = 0;
  for (const auto& [key, entries] : cards) {
    if (i > 0) text_ += ',';
    if (i == layers_.size()) layers_.emplace_back();
    // Layers keep their order, so the one kept at the same place is the one to compare.
    Layer& kept = layers_[i++];
    if (!same(kept, key, entries)) {
      kept.key = key;
      kept.tiles.clear();
      for (const CardCache& e : entries)
        kept.tiles.push_back({e.id, e.row, e.col, e.layer, e.matched,
                              e.cardtype ? std::optional<::CardType>(*e.cardtype) : std::nullopt});
      // Starts the text afresh; JSON keys are strings, so layer 3 begins as "3":.
      kept.text = '"';
      Kivra::Json::AppendInt(kept.text, key);
      kept.text += "\":";
      Kivra::FieldContext ctx;
      Kivra::Codec<std::vector<CardCache>>::AppendJson(entries, kept.text, ctx);
    }
    text_ += kept.text;
  }
  text_ += '}';
  // Drops slots beyond this board. If layers 0, 1, 2 become 0, 2, the second slot is rewritten for
  // 2 and the third goes.
  layers_.resize(i);
}

}  // namespace MainGame
