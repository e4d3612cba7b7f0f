// The demo data set's game font "fnt133.ttf": a free TrueType face of the machine, renamed to the
// game's face name and drawn smaller at each point size (a larger em), so that the game's screens
// lay out their texts as with a narrow game face rather than with the wide fallback.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testdata/editor_dataset.h"

namespace demodata {

// The free fonts tried in order for the game font.
std::vector<std::string> game_font_sources();

// The TrueType file `source` renamed to `family` with its em enlarged by `emNumerator/emDenominator`
// (tables rebuilt, checksums set); nothing when `source` is not a TrueType file it can read.
std::optional<std::vector<uint8_t>> renamed_font(const std::vector<uint8_t>& source, const std::string& family,
                                                 int emNumerator, int emDenominator);

// Adds "gh2lib/fnt133.ttf" made from the first source found; without one the game falls back to
// its system face.
void add_game_font(testdata::DatasetFiles& files);

}  // namespace demodata
