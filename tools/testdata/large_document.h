// Generated `.MAP` descriptions over the editor data set (editor_dataset.h): a large document for the
// renderer benchmark and the end-to-end test, and a small sample document with one of everything.
#pragma once

#include <cstdint>

#include "testdata/map_document.h"

namespace testdata {

// A width x height document (500 x 500 is the largest): a tile on every cell, overlays on about a
// third of the cells, objects on about a quarter (parted, gate and footprint objects among them),
// 400 troops on a grid of anchors (as many as fit when the map is smaller than 20 x 20), orders for
// every tenth troop and tile events on a hundred cells spread over the map. Troops take the slots 0, 1, 2... in the
// order of their anchors column by column, so every form of the file loads them alike.
MapDescription make_large_document(int width, int height, uint32_t seed);

// A 40 x 30 document: terrain tiles, a placed three-piece tile, transitions, objects with phases and
// hit points, an effect and an item, areas, six troops with orders, a tile event, texts, victory
// texts and the global microcode.
MapDescription make_sample_document();

}  // namespace testdata
