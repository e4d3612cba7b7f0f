// bake_ground_decals: the flat things of the cell pass baked into the ground cache, inside the
// redraw strips, when the frame redraws any ground. First the flat pictures of map objects (kind
// 2 rows of one frame), then the flat building parts, and with them the dead bodies (kind 10): with
// bit 1 of settingsFlags set only bodies whose p1 is above 15 (long dead), else every body.
#include <algorithm>

#include "base/globals.h"
#include "battle/troops/map_tables.h"
#include "render/blit/sprite_draw_table.h"
#include "view/cell_pass.h"
#include "view/figure_sprite.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/level_inputs.h"

namespace {

constexpr uint8_t kBuildingObject = 25;
constexpr int kDeadBody = 10;
constexpr uint32_t SF_FEW_BODIES = 0x2;  // settingsFlags: bake only the bodies that lie long

const MapObject* object_at(int32_t index) {
  return mapObjects != nullptr && index > 0 && index < std::max(mapObjectCount, mapObjectCapacity) ? &mapObjects[index]
                                                                                                   : nullptr;
}

// The still flat picture of a queue row, null when it has none.
const RleSprite* flat_picture(int i) {
  const LevelObject* row = obj_row(flatSpriteQueue.image[i]);
  return row != nullptr && row->frameCount < 2 ? row->frames[0].get<const RleSprite>() : nullptr;
}

bool of_building(int i) {
  const MapObject* o = object_at(flatSpriteQueue.object[i]);
  return o != nullptr && o->type == kBuildingObject;
}

}  // namespace

void bake_ground_decals() {
  const FlatSpriteQueue& q = flatSpriteQueue;
  for (int i = 0; i < q.count; ++i) {
    if (q.kind[i] == 2 && !of_building(i)) draw_in_strips(SDT_ROW_DEFAULT, flat_picture(i), q.x[i], q.y[i]);
  }
  const bool fewBodies = (settingsFlags.load() & SF_FEW_BODIES) != 0;
  for (int i = 0; i < q.count; ++i) {
    if (q.kind[i] == 2 && of_building(i)) {
      draw_in_strips(SDT_ROW_DEFAULT, flat_picture(i), q.x[i], q.y[i]);
    } else if (q.kind[i] == kDeadBody) {
      const MapObject* o = object_at(q.object[i]);
      if (fewBodies && (o == nullptr || o->params[0] <= 15)) continue;
      draw_in_strips(SDT_ROW_SHADOWLESS, get_figure_sprite(q.image[i]), q.x[i] + 21, q.y[i] - 35);
    }
  }
}
