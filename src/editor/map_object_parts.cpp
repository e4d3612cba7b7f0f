/*
 * Breaks one object of a cell into the sprites that show it, each with its place and draw layer.
 * The object's type and the cell's phase choose a row of parts: the object itself or its phase
 * part comes first, then the further parts.
 */
#include "editor/map_object_parts.h"

#include <algorithm>

#include "editor/library_numbers.h"
#include "editor/map_view_sprites.h"
#include "editor/object_graphics.h"
#include "editor/object_types.h"

namespace {

constexpr int kObjectPhases = 5;

}  // namespace

int cell_object_phase(const EditorCell& cell) {
  return cell.objectPhase >= 0 && cell.objectPhase < kObjectPhases ? cell.objectPhase : 0;
}

int object_pieces(const EditorCell& cell, int i, int32_t ox, int32_t oy, bool animated,
                  ObjectPiece (&out)[kMaxObjectPieces]) {
  if (i < 0 || i >= kCellObjects) return 0;
  const int32_t g = cell.objects[i];
  const int32_t lib = object_lib_number(g);
  const ObjectType* type = object_type_of(lib);
  // object_lib_number gives 0 for a graphic outside the table, which may still find a type, so g
  // is tested as well.
  if (type == nullptr || g < 0 || g >= objectGraphicCount) return 0;
  const int phase = cell_object_phase(cell);

  int n = 0;
  const int32_t phaseLib = type->partIds[phase][0];
  const int32_t phaseGraphic = object_of_lib_number(phaseLib);
  const ObjectType* phaseType = object_type_of(phaseLib);
  // When the phase part is not loaded, the object is drawn as itself.
  if (i == 0 && phase != 0 && phaseGraphic >= 0 && phaseType != nullptr) {
    out[n++] = {object_frame_sprite(phaseGraphic, animated), ox + type->partDx[phase][0], oy + type->partDy[phase][0],
                object_layer_of(*phaseType), phaseLib};
  } else {
    out[n++] = {object_frame_sprite(g, animated), ox + cell.objectX[i], oy + cell.objectY[i], object_layer_of(*type),
                lib};
  }

  const int parts = std::min<int32_t>(type->partCount, kMaxObjectPieces);
  for (int k = 1; k < parts; ++k) {
    const int32_t partLib = type->partIds[phase][k];
    const ObjectType* partType = object_type_of(partLib);
    if (partLib == -1 || partType == nullptr) continue;
    // Both offsets add up: with ox = 100, partDx[2][0] = 10 and partDx[2][1] = 5, part 1 in phase
    // 2 stands at x = 115.
    out[n++] = {object_lib_sprite(partLib), ox + type->partDx[phase][0] + type->partDx[phase][k],
                oy + type->partDy[phase][0] + type->partDy[phase][k], object_layer_of(*partType), partLib};
  }
  return n;
}
