// Review aid: composes levels from the pattern file the way the game builds
// every level from the eleventh on (four three-column strips of different
// records, one shift, one mirroring), so a designer can see how the strips
// combine and how long such levels get.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// Composes count levels with a fixed seed; prints the first `shown` as grids
// (and appends them to `shownRecords`, in the pattern file's own format, for
// drawing) and figures over all of them.
std::string ReviewComposedLevels(const std::vector<uint8_t>& patterns, int count, int shown,
                                 std::vector<uint8_t>& shownRecords);

}  // namespace datagen
