/*
 * Turns a seed's groups into a deck of icons, shuffles it with the seed's number, and writes it
 * onto the cells while counting the tiles of each icon.
 */
#include "GameScripts/Rules/Dealing.h"

#include <stdexcept>

#include "ZorvFramework/Scripts/Tools/CustomExtensions.h"

namespace Rules {

std::vector<int32_t> BuildDeck(const LevelGroups& groups, const std::vector<int32_t>& icons) {
  std::vector<int32_t> deck;
  size_t k = 0;
  for (const auto& [group, triples] : groups) {
    if (k >= icons.size()) throw std::out_of_range("more colour groups than icons");
    // A negative count adds no tiles, yet the group still uses up its icon.
    deck.insert(deck.end(), 3 * size_t(std::max(triples, 0)), icons[k]);
    ++k;
  }
  return deck;
}

std::vector<int32_t> DealtIcons(const LevelSeed& seed, const std::vector<int32_t>& icons) {
  auto deck = BuildDeck(seed.groups, icons);
  CustomExtensions::Shuffle(deck, seed.seed);
  return deck;
}

IconCounts Deal(LevelLayers& layers, const LevelSeed& seed, const std::vector<int32_t>& icons) {
  const auto deck = DealtIcons(seed, icons);
  IconCounts counts;
  size_t j = 0;
  for (auto& [layer, cells] : layers) {
    for (auto& cell : cells) {
      // Thrown midway, so the cells before this one have already been changed.
      if (j >= deck.size()) throw std::out_of_range("the seed has fewer tiles than the level has cells");
      cell.group = deck[j++];
      // Each cell gets its own object, so changing one kind leaves the others alone.
      cell.cardtype = std::make_shared<CardType>(CardType::Normal, 0);
      counts[cell.group] += 1;
    }
  }
  return counts;
}

}  // namespace Rules
