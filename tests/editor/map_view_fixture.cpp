/*
 * Builds game data in memory for tests that draw. The constructor resets the editor and renderer,
 * selects 5-5-5 colours and empties the tables and the map. The add methods then append graphics
 * and return the index by which cells and place_troop name them. The tables keep pointers into
 * storage owned by the fixture, so that storage must not move or end before the drawing is done.
 * After drawing, the pixel methods read the view buffer or the dialog preview.
 */
#include "map_view_fixture.h"

#include <algorithm>
#include <cstring>

#include "editor/dialog_preview.h"
#include "editor/editor_frame_state.h"
#include "editor/game_archives.h"
#include "editor/object_graphics.h"
#include "editor/reset.h"
#include "editor/tile_elements.h"
#include "editor/unit_library.h"
#include "editor/view_grid.h"
#include "render/blit/reset.h"
#include "render/primitives/colour_tables.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "testdata/sprite_encoder.h"

MapViewTest::MapViewTest() : state_{reset_editor_state, reset_blit_state, reset_primitives_state} {
  set_colour_format_words(0x7C00, 0x03E0, 0x001F);
  build_colour_level_tables(0);
  renderFlags.fetch_and(~RF_565);
  // The tables get their full number of slots at once, so the add methods can write by index and
  // references to entries stay valid.
  tileElements.assign(kTileElementSlots, TileElement{});
  objectTypes.assign(kObjectTypeSlots, ObjectType{});
  // Each object class becomes its own layer, so the class passed to add_object also decides the
  // layer.
  for (int i = 0; i < kObjectClassSlots; ++i) layerOfClass[i] = i;
  objectClassCount = 3;
  unitTypeFigures.assign(kUnitFigureSlots, Figure{});
  figureViews.assign(kUnitFigureSlots, FigureViews{});
  editorDoc.mapWidth = editorDoc.mapHeight = 100;
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 100; ++c) editorDoc.cell(c, r) = emptyCell;
  view(256, 256);
  editorFrame.viewMouseX = editorFrame.viewMouseY = -10000;  // no tool preview
}

// The global archive points into artKey_ and artData_, which are destroyed after this body, so it
// is emptied first.
MapViewTest::~MapViewTest() { artArchive = GameArchive{}; }

std::vector<uint8_t> MapViewTest::solid(int w, int h, uint16_t colour, int hotX, int hotY) {
  const int bank = nextBank_++;
  uint16_t* colours = paletteBanks + bank * kPaletteBankBytes / 2;
  // The whole bank is filled first and its first 15 * 128 = 1920 entries are then overwritten with
  // the faded colour; the other order would lose them. White, 0x7FFF, fades to 0x3DEF.
  std::fill_n(colours, kPaletteBankBytes / 2, colour);
  // Translucent classes 0..14 (row D's faded runs) take their colour from slices 0..14: half strength.
  std::fill_n(colours, 15 * kSliceColours, faded(colour));
  testdata::SpriteShape shape;
  shape.width = w;
  shape.height = h;
  shape.hotX = hotX;
  shape.hotY = hotY;
  shape.bank = bank;
  return testdata::solid_sprite(shape, 2);
}

const RleSprite* MapViewTest::keep(const std::vector<uint8_t>& bytes) {
  // The bytes are copied into a deque, which does not move its elements when it grows, so the
  // returned pointer lasts as long as the fixture.
  kept_.push_back(bytes);
  return as_sprite(kept_.back().data());
}

int32_t MapViewTest::add_tile(const std::vector<const RleSprite*>& frames, int32_t lib, uint8_t pieceFlags) {
  const int32_t e = tileElementCount++;
  TileElement& t = tileElements[static_cast<size_t>(e)];
  t.frameCount = static_cast<uint8_t>(frames.size());
  t.pieceFlags = pieceFlags;
  for (size_t i = 0; i < frames.size(); ++i) t.frames[i] = frames[i];
  t.libNumber = static_cast<int16_t>(lib);
  // The first element under a library number keeps the entry, so the pieces of a tile can follow
  // it under the same number. Number 0 is not entered.
  if (lib > 0 && tileByLibNumber[lib] < 0) tileByLibNumber[lib] = e;
  return e;
}

// Must run after each insertion, because a growing vector may move its bytes and leave the archive
// with old pointers.
void MapViewTest::point_art_archive() {
  artArchive.key = artKey_.data();
  artArchive.keySize = artKey_.size();
  artArchive.data = artData_.data();
  artArchive.dataSize = artData_.size();
}

int32_t MapViewTest::add_art(const std::vector<uint8_t>& sprite) {
  const auto number = static_cast<int32_t>(artKey_.size() / 8);
  uint8_t entry[8];
  // A key entry is the offset of the picture's head followed by the size of the sprite without
  // that head. The offset must be taken before the data grows.
  write_le32(entry, static_cast<uint32_t>(artData_.size()));
  write_le32(entry + 4, static_cast<uint32_t>(sprite.size()));
  artKey_.insert(artKey_.end(), entry, entry + 8);
  std::vector<uint8_t> head(kArchiveEntryHeadBytes, ' ');
  head[0] = 'G';
  artData_.insert(artData_.end(), head.begin(), head.end());
  artData_.insert(artData_.end(), sprite.begin(), sprite.end());
  point_art_archive();
  return number;
}

int32_t MapViewTest::add_object(int32_t lib, const std::vector<std::vector<uint8_t>>& frames, uint8_t objectClass) {
  ObjectGraphic g{};
  // The library number is at byte 4, the frame count at byte 8 and the art numbers from byte 12,
  // four bytes each, so the third frame's number is at byte 20.
  write_le32(g.bytes + 4, static_cast<uint32_t>(lib));
  write_le32(g.bytes + 8, static_cast<uint32_t>(frames.size()));
  for (size_t f = 0; f < frames.size(); ++f)
    write_le32(g.bytes + 12 + 4 * f, static_cast<uint32_t>(add_art(frames[f])));
  objectGraphics.push_back(g);
  // The count must match the vector's length before the push, or this index would name another
  // graphic.
  const auto index = objectGraphicCount++;
  objectByLibNumber[lib] = index;
  ObjectType& t = type(lib);
  t.objectClass = objectClass;
  t.partCount = 1;
  // Parts are first marked as absent in each phase; then the object becomes its own first part in
  // phase 0.
  for (auto& row : t.partIds)
    for (auto& id : row) id = -1;
  t.partIds[0][0] = static_cast<int16_t>(lib);
  for (auto& m : t.magnetX) m = kNoMagnetPoint;
  return index;
}

int32_t MapViewTest::add_unit_type(const std::vector<std::vector<const RleSprite*>>& figureSprites) {
  static_assert(kMaxTroopFigures >= 1);
  Troop troop{};
  troop.figureCount = static_cast<uint8_t>(figureSprites.size());
  // Figure 0 stays unused, and each type takes the numbers after those of the earlier types:
  // following a single type of three figures, the next starts at 4.
  int32_t nextFigure = 1;
  for (const Troop& t : unitTypes) nextFigure += t.figureCount;
  for (size_t j = 0; j < figureSprites.size(); ++j) {
    UnitView& v = views_.emplace_back();
    v.kind = 2;
    v.frameCount = 1;
    for (size_t d = 0; d < figureSprites[j].size(); ++d) v.sprites[d] = figureSprites[j][d];
    const auto f = static_cast<size_t>(nextFigure + static_cast<int32_t>(j));
    figureViews[f][0] = &v;
    troop.figureList[j] = static_cast<uint16_t>(f);
  }
  unitTypes.push_back(troop);
  return unitTypeCount++;
}

void MapViewTest::place_troop(int32_t t, int32_t col, int32_t row, const std::vector<std::pair<int, int>>& offsets) {
  const int32_t s = editorDoc.editorTroopCount++;
  Troop& troop = editorDoc.editorTroops[s];
  // The copy brings the type's own figure list. The count and the first entries are then replaced,
  // so that they name figures of the document.
  troop = unitTypes[static_cast<size_t>(t)];
  troop.figureCount = static_cast<uint8_t>(offsets.size());
  editorDoc.troopUnitTypes[s] = t;
  for (size_t j = 0; j < offsets.size(); ++j) {
    Figure& f = editorDoc.editorFigures[editorDoc.editorFigureCount];
    f = Figure{};
    f.col = static_cast<int16_t>(offsets[j].first);
    f.row = static_cast<int16_t>(offsets[j].second);
    troop.figureList[j] = static_cast<uint16_t>(editorDoc.editorFigureCount++);
  }
  // Only the anchor cell refers to the troop; the cells of its other figures get no mark here.
  cell(col, row).troopRef = static_cast<int16_t>(s);
}

void MapViewTest::view(int32_t width, int32_t height, int32_t firstCol, int32_t firstRow) {
  // The resize comes first because the scroll position is worked out from the visible columns and
  // rows. It names the middle cell: with 6 columns and first column 0 it is 3.
  resize_view_buffer(width, height);
  viewScrollX = firstCol + (viewColumns >> 1);
  viewScrollY = firstRow + (viewRows >> 1);
}

uint16_t MapViewTest::pixel(int32_t x, int32_t y) const {
  return editorFrame
      .viewBuffer[static_cast<size_t>(y) * static_cast<size_t>(editorFrame.viewBufferWidth) + static_cast<size_t>(x)];
}

int MapViewTest::count_pixels(uint16_t colour) const {
  return static_cast<int>(std::count(editorFrame.viewBuffer.begin(), editorFrame.viewBuffer.end(), colour));
}

// Needs a preview that has already been drawn, and a position inside it, as nothing is checked
// here.
uint16_t MapViewTest::preview_pixel(int32_t x, int32_t y) const {
  return dialogPreview[static_cast<size_t>(y) * static_cast<size_t>(dialogPreviewWidth) + static_cast<size_t>(x)];
}

int MapViewTest::count_preview_pixels(uint16_t colour) const {
  const uint16_t* p = dialogPreview.get();
  return static_cast<int>(
      std::count(p, p + static_cast<size_t>(dialogPreviewWidth) * static_cast<size_t>(dialogPreviewHeight), colour));
}
