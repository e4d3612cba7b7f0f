// The demo data set's music: short generated tunes as WAV files under the game's ".mp3" names (the
// sound layer reads a file by its contents, not its name), in the data folder: the menus' tune and
// the battle tracks, "Zwerge01_ok.mp3" among them (the file by which the game knows its data folder).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testdata/editor_dataset.h"

namespace demodata {

constexpr uint32_t kMusicRate = 22050;

// The menus' tune.
inline constexpr const char* kMenuTune = "brave_ok.mp3";
// The battle tracks, in the order the game picks them by number.
std::vector<std::string> battle_track_names();

// The 16-bit mono samples of a tune: the menus' (`track` -1) or battle track `track`.
std::vector<int16_t> tune_samples(int track);

// Adds every tune under "gh2level/".
void add_demo_music(testdata::DatasetFiles& files);

}  // namespace demodata
