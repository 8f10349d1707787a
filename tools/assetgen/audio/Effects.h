// The sixteen sound effects of the game, synthesised and written as WAVs.
#pragma once

#include <string>

namespace audio {

void WriteEffects(const std::string& pakDir);

}  // namespace audio
