// add_map_light: the light source of a map object of kind 31, called by the first pass for an entry
// on a seen cell. The high byte of the object's graphic id picks one of 13 placements, each a 64 x
// 64 light bitmap at full scale at an offset from the entry; any other value (13 and more, or a
// negative id) adds nothing.
#include "gfx3d/light_map.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/main_pass_calls.h"

namespace {

struct MapLight {
  int16_t dx, dy;
  int8_t sprite;  // index into lightSprites; -1 the round lightBitmap
};
constexpr MapLight kMapLights[] = {
    {0, 0, -1},   {-15, -145, 6}, {100, -135, 1}, {120, -155, 7}, {180, -10, 2},    {180, 50, 8},    {120, 90, 3},
    {30, 100, 9}, {-60, 90, 4},   {-90, 80, 10},  {-150, -34, 5}, {-150, -114, 11}, {-100, -135, 0},
};
constexpr int kMapLightCount = sizeof(kMapLights) / sizeof(kMapLights[0]);

}  // namespace

void add_map_light(int32_t entry) {
  if (entry < 0 || entry >= drawList.count) return;
  const int32_t index = drawList.graphic[entry] >> 8;
  if (index < 0 || index >= kMapLightCount) return;
  const MapLight& l = kMapLights[index];
  const uint8_t* bitmap = l.sprite < 0 ? lightBitmap : lightSprites[l.sprite];
  call_light_bitmap(64, 64, bitmap, 256, drawList.x[entry] + l.dx, drawList.y[entry] + l.dy);
}
