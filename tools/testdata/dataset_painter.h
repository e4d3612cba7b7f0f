// Pictures drawn in place of the generated data sets' patterned sprites: a caller that draws real
// pictures (the demo data set) hands these functions to the builders; every one left empty keeps
// the builder's own pattern. The archives keep their generated colour blocks: a painter whose
// sprites need colours of their own writes its block over the archive's afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testdata/editor_dataset_parts.h"
#include "testdata/mesh_files.h"

namespace testdata {

struct DatasetPainter {
  // One piece of a tile's frame; `piece` is its pixel offset from the first piece.
  std::function<std::vector<uint8_t>(const dataset::TileDef&, int frame, std::pair<int, int> piece)> tile;
  std::function<std::vector<uint8_t>(const dataset::ObjectDef&, int frame)> object;
  // A figure's frame: unit type, animation slot, direction, frame of that direction.
  std::function<std::vector<uint8_t>(int typeId, int slot, int direction, int frame)> figure;
  // A texture of the model list (its ".tga" file) and a model's mesh, by file name; a mesh function
  // that gives false keeps the builder's square.
  std::function<std::vector<uint8_t>(const std::string& name)> texture;
  std::function<bool(const std::string& name, TestMesh& mesh)> mesh;
  // The figure archive's pictures at the fixed members 1..fixedFigurePictures that the game takes
  // for its effects (missiles, health bars); the figures' frames follow them.
  int fixedFigurePictures = 0;
  std::function<std::vector<uint8_t>(int member)> fixedFigurePicture;
  // Unit types after the data set's own: their whole archive entries, their sprites added to the
  // figure archive through `addSprite` (which gives the member); an empty entry is left absent
  // from the key file.
  using AddSprite = std::function<int32_t(std::vector<uint8_t>)>;
  std::function<std::vector<std::vector<uint8_t>>(const AddSprite& addSprite)> moreUnits;
};

}  // namespace testdata
