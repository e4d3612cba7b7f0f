/*
 * Keeps a small picture of the map, one pixel per cell, coloured by terrain, height, tile graphic
 * or events according to minimapMode. create_minimap_picture allocates it and draws the normal
 * mode; fit_minimap_picture replaces it when the map's padded size has changed. Full redraws and
 * single-cell updates both take their colours from minimap_cell_colour and write through
 * store_pixel, with 16 bits in normal mode and 32 in the others. minimap_pixel reads in the depth
 * stored last.
 */
#include "editor/minimap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/editor_document.h"
#include "editor/editor_picture.h"
#include "editor/game_tables.h"
#include "editor/hooks.h"
#include "editor/map_view_sprites.h"
#include "editor/tile_types.h"
#include "render/primitives/render_target.h"

int32_t minimapMode = kMinimapNormal;
std::unique_ptr<uint8_t[]> minimapPicture;
int32_t minimapPictureWidth = 0;
int32_t minimapPictureHeight = 0;
int32_t minimapBits = 16;
uint16_t tileSample[kTileSampleSize * kTileSampleSize];

namespace {

constexpr int32_t kSamplePoint = 21;
constexpr int32_t kHeightRange = 20;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr int kLoneEffectKind = 31;
// The wider depth is always allocated, so that a change of mode needs no new buffer.
constexpr int kPictureBytesPerPixel = 4;

uint32_t terrain_colour(const EditorCell& cell) {
  const uint8_t t = cell.terrainOverride != kNoTerrainOverride ? cell.terrainOverride : cell.terrainType;
  return t < kTerrainTypeSlots ? static_cast<uint32_t>(terrainColours[t]) : 0;
}

// Below 0 blue fades to black, from 0 up it turns to white: -20 gives 0, -5 gives 0x0000BF, 0
// gives 0x0000FF, 10 gives 0x7F7FFF and 20 gives 0xFFFFFF.
uint32_t height_colour(int32_t h) {
  if (h < 0) return static_cast<uint32_t>(std::clamp(std::trunc((h + 20) / 20.0 * 255), 0.0, 255.0));
  const auto b = static_cast<uint32_t>(std::clamp(std::trunc(h / 20.0 * 255), 0.0, 255.0));
  return b << 16 | b << 8 | 0xFF;
}

// Draws the tile into the small tileSample buffer and takes the pixel at column 21, row 21 as the
// cell's colour. The render target stays pointed at that buffer, so later drawing elsewhere must
// set its own.
uint16_t tile_sample_colour(const EditorCell& cell) {
  set_render_target(reinterpret_cast<uint8_t*>(tileSample), 2 * kTileSampleSize, kTileSampleSize, kTileSampleSize);
  renderTarget.drawFlags |= RT_SKIP_APPENDED;
  int32_t x = 0, y = kTileSampleSize;
  if (cell.groupId != 0) {
    x += cell.groupOffsetX;
    y += cell.groupOffsetY;
  }
  draw_sprite_row(SDT_ROW_DEFAULT, x, y, tile_frame_sprite(cell.tile, false));
  renderTarget.drawFlags &= ~RT_SKIP_APPENDED;
  return tileSample[kSamplePoint * kTileSampleSize + kSamplePoint];
}

// The order of the tests is a ranking: a troop hides a tile event, which hides an effect.
uint32_t event_colour(const EditorCell& cell) {
  if (cell.troopRef != kNoTroop) return kRed;
  if (cell.tileEvent != -1) return kGreen;
  if (cell.effect == 0) return 0;
  // Effects count from 1, so effect 1 is sfxInfos[0]. An entry past the table is blue.
  const int32_t entry = cell.effect - 1;
  const bool lone = entry < sfxInfoCount && (sfxInfos[entry].kind & 0xFF) == kLoneEffectKind;
  return lone ? kWhite : kBlue;
}

bool valid_mode(int32_t mode) { return mode >= kMinimapType && mode <= kMinimapEvents; }

size_t pixel_index(int32_t col, int32_t row) {
  return static_cast<size_t>(row) * static_cast<size_t>(minimapPictureWidth) + static_cast<size_t>(col);
}

void store_pixel(int32_t col, int32_t row, uint32_t colour) {
  // The depth holds for the whole picture, so after a change of mode every cell must be stored
  // anew, as set_minimap_mode does through draw_minimap.
  minimapBits = minimapMode == kMinimapNormal ? 16 : 32;
  uint8_t* p = minimapPicture.get();
  if (minimapBits == 16) {
    const auto v = static_cast<uint16_t>(colour);
    std::memcpy(p + 2 * pixel_index(col, row), &v, sizeof v);
  } else {
    std::memcpy(p + 4 * pixel_index(col, row), &colour, sizeof colour);
  }
}

bool allocate_picture() {
  minimapPicture.reset();
  minimapPictureWidth = minimapPictureHeight = 0;
  const int32_t w = minimap_padded(editorDoc.mapWidth), h = minimap_padded(editorDoc.mapHeight);
  minimapPicture = alloc_picture_bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * kPictureBytesPerPixel);
  if (!minimapPicture) return false;
  minimapPictureWidth = w;
  minimapPictureHeight = h;
  return true;
}

// A cell of the map that the picture also holds.
bool in_picture(int32_t col, int32_t row) {
  // The map can have outgrown the picture until fit_minimap_picture runs; these tests keep writes
  // inside the buffer.
  return editorDoc.in_map(col, row) && col < minimapPictureWidth && row < minimapPictureHeight;
}

}  // namespace

uint32_t minimap_cell_colour(int32_t col, int32_t row) {
  const EditorCell& cell = editorDoc.cell(col, row);
  switch (minimapMode) {
    case kMinimapType: return terrain_colour(cell);
    case kMinimapHeight: return height_colour(std::clamp<int32_t>(cell.height, -kHeightRange, kHeightRange));
    case kMinimapNormal: return tile_sample_colour(cell);
    case kMinimapEvents: return event_colour(cell);
    default: return 0;
  }
}

void draw_minimap() {
  if (!minimapPicture || !valid_mode(minimapMode)) return;
  editorHooks.setWaitCursor(true);
  for (int32_t c = 0; c < editorDoc.mapWidth; ++c)
    for (int32_t r = 0; r < editorDoc.mapHeight; ++r)
      if (in_picture(c, r)) store_pixel(c, r, minimap_cell_colour(c, r));
  editorHooks.setWaitCursor(false);
}

void update_minimap_cell(int32_t col, int32_t row) {
  if (!minimapPicture || !valid_mode(minimapMode) || !in_picture(col, row)) return;
  store_pixel(col, row, minimap_cell_colour(col, row));
}

void set_minimap_mode(int32_t mode) {
  for (int32_t item : kMinimapMenuItems) editorHooks.checkMenuItem(item, false);
  // An unknown mode is stored too: no menu item is checked then, and draw_minimap returns at once
  // and leaves the pixels alone.
  minimapMode = mode;
  if (valid_mode(mode)) editorHooks.checkMenuItem(kMinimapMenuItems[mode], true);
  draw_minimap();
  editorHooks.repaintMinimap();
}

bool create_minimap_picture() {
  if (!allocate_picture()) return false;
  set_minimap_mode(kMinimapNormal);
  return true;
}

bool fit_minimap_picture() {
  if (minimapPicture && minimapPictureWidth == minimap_padded(editorDoc.mapWidth) &&
      minimapPictureHeight == minimap_padded(editorDoc.mapHeight))
    return true;
  if (!allocate_picture()) return false;
  draw_minimap();
  return true;
}

uint32_t minimap_pixel(int32_t col, int32_t row) {
  if (!minimapPicture || col < 0 || row < 0 || col >= minimapPictureWidth || row >= minimapPictureHeight) return 0;
  const uint8_t* p = minimapPicture.get();
  // In normal mode the 16-bit value comes back as stored, not widened to 0xRRGGBB.
  if (minimapBits == 16) {
    uint16_t v;
    std::memcpy(&v, p + 2 * pixel_index(col, row), sizeof v);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, p + 4 * pixel_index(col, row), sizeof v);
  return v;
}

void reset_minimap() {
  minimapPicture.reset();
  minimapPictureWidth = minimapPictureHeight = 0;
  minimapMode = kMinimapNormal;
  minimapBits = 16;
  std::fill(std::begin(tileSample), std::end(tileSample), uint16_t{0});
}
