// The demo data set's videos: lossless AVIs of fading colours under the game's ".bik" names, in the
// data folder: the two logos and the intro played at start-up, and the explosion the 3D effects
// show as a texture (with alpha).
#pragma once

#include <string>
#include <vector>

#include "testdata/editor_dataset.h"
#include "testdata/media.h"

namespace demodata {

struct DemoVideo {
  std::string name;
  testdata::TestVideo video;
};

std::vector<DemoVideo> demo_videos();

// Adds every video under "gh2level/"; one that cannot be encoded is left out (the game plays on
// without it, and the set's tests miss it).
void add_demo_videos(testdata::DatasetFiles& files);

}  // namespace demodata
