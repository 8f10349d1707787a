// Review aid: draws every record of a pattern file with the game's brick
// sprites into one PNG contact sheet, as the player would see the field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// False (with a reason) when the brick sheet cannot be read. Composed
// samples are labelled as such instead of by record number.
bool RenderLevelSheet(const std::vector<uint8_t>& patterns, const std::string& bricksPng,
                      const std::string& outPng, bool composed, std::string& error);

}  // namespace datagen
