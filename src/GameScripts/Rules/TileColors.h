#pragma once

#include <cstdint>
#include <vector>

// The icon ids of each tile skin, grouped into colour families. A level shows
// one icon of every family before a second one of any family.
namespace Rules {

// Skins: 0 plain (also any unknown value), 1 mahjong, 2 flowers (the new set
// of 23 when newFlowers), 3 look-alike. Families in their fixed order.
std::vector<std::vector<int32_t>> ColorFamilies(int32_t skin, bool newFlowers);

// One id from each family in turn, families that run out skipped. With
// shuffle, each family is first mixed by the unseeded shuffle, so which
// member comes first changes from call to call.
std::vector<int32_t> DealingOrder(std::vector<std::vector<int32_t>> families, bool shuffle);

}  // namespace Rules
