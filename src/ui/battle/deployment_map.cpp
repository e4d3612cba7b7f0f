// The deployment map: the battle map drawn one 35-pixel band of full-size cells at a time into a
// work surface and scaled at once to 8 x 7 pixels a cell, so only one band of full-size pixels
// exists at a time. Sprites reaching into a band from up to 19 rows away are drawn again in each
// band. On the way: the minimap colours, the box around the deployment area, what the local player
// sees from the area's border (under the world lock: the sight marks share a troop slot and the
// visibility map with the control thread), the fog, and the overview picture file.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/gh2_schiri.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/level_tables.h"
#include "data/lib_sprite.h"
#include "data/map_graphics.h"
#include "display/dxdriver.h"
#include "display/dxdriver_platform.h"
#include "display/map_surfaces.h"
#include "display/work_surface.h"
#include "platform/sys/clock.h"
#include "platform/sys/paths.h"
#include "platform/sys/thread.h"
#include "render/blit/sprite_draw_table.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/battle/area_border.h"
#include "ui/battle/deployment_screen.h"
#include "ui/battle/hooks.h"
#include "ui/battle/overview_picture.h"
#include "view/level_inputs.h"

namespace {

constexpr int32_t kCellWidth = 42, kRowHeight = 34, kTileRise = 42, kOddShift = 21;
// The band is 35 lines high, but ScaleBand takes only the upper 33 as its source.
constexpr int32_t kBandHeight = 35, kBandSourceHeight = 33;
constexpr int kGroundReachUp = 4, kGroundReachDown = 3;
constexpr int kObjectReachUp = 19, kObjectReachDown = 18;
// Any nonzero mark keeps the fog off a cell, as DrawFog tests for 0.
constexpr uint8_t kSeen = 70;
constexpr int kOverlayTile = 1;
// A tint word holds the colour in its low 16 bits and a level above them.
constexpr uint32_t kOverlayLevel = 6u << 16, kFogTint = 1u | 15u << 16;
constexpr uint16_t kDeployBlue = 0x1f;
constexpr int kFogGraphic = 18048;
constexpr uint8_t kGroundLevelObject = 3;
constexpr int kComplexObject = 25;
constexpr int kPartFlat = 2, kPartBattlement = 4;
constexpr int kSightTroop = kScratchTroop;
// The figure slot lent to the temporary lookout; MarkSight uses it only when it is empty.
constexpr int kSightFigure = 3980;
constexpr int kLocalController = 1;
constexpr int32_t kAreaWidthLimit = 481, kAreaHeightLimit = 361;
constexpr int kOffscreenLockTries = 1000;
constexpr uint32_t kRotatingView = CF_LOADING_SCREEN;
constexpr uint32_t kWorkCaps = 0x800, kWorkFlags = 7;
constexpr int32_t kProgressScale = 65536, kProgressStep = 256;

bool in_map(int col, int row) { return col >= 0 && row >= 0 && col < mapWidth && row < mapHeight; }
// Odd rows start half a cell further left, which interlocks the hexagonal rows.
int32_t row_x(int row) { return (row & 1) ? -kOddShift : 0; }

// A missing sprite draws nothing, so callers may pass on a failed lookup.
void draw_sprite_at(const RleSprite* s, int32_t x, int32_t y) {
  if (s != nullptr) sprite_drawer(SDT_ROW_DEFAULT, *s)(x, y, s, spriteParam);
}

// A tile graphic with its top-left corner at the cell's ground position (x, y - 42).
void draw_tile(int graphic, int32_t x, int32_t y) {
  const TileElement* e = tile_element(graphic);
  const RleSprite* s = e != nullptr ? tile_element_frame(*e, 0) : nullptr;
  if (s != nullptr) draw_sprite_at(s, x + sprite_hot_x(*s), y - kTileRise + sprite_hot_y(*s));
}

void tint_tile(int graphic, int32_t x, int32_t y, uint32_t tint) {
  const TileElement* e = tile_element(graphic);
  // Placed exactly as in draw_tile, so the tint covers the ground tile of the same cell.
  const RleSprite* s = e != nullptr ? tile_element_frame(*e, 0) : nullptr;
  if (s != nullptr) draw_sprite_tinted(x + sprite_hot_x(*s), y - kTileRise + sprite_hot_y(*s), s, tint);
}

bool ground_level(int32_t graphic) {
  const LevelObject* o = obj_row(graphic);
  return o != nullptr && o->kind == kGroundLevelObject;
}

// The parts of a complex's current state that `pass` draws, at their offsets from the cell.
void draw_complex(const MapObject& o, int pass, int32_t x, int32_t y) {
  const Complex* c = complex_at(o.graphicId);
  // The definition number is split over two parameter bytes, low byte first: 0x2C and 0x01 give
  // 300.
  const ObjectDefinition* d = object_definition(o.params[1] | o.params[2] << 8);
  // The state is checked here because it indexes the parts table on the next line.
  if (c == nullptr || d == nullptr || c->complexState >= kBuildingStates) return;
  const auto& parts = d->parts[c->complexState];
  for (int i = 0; i < kBuildingParts; ++i) {
    // The low 12 bits are the graphic and the top 4 the kind: 0x4123 is graphic 0x123 of kind 4.
    const int32_t graphic = parts[i].code & 0xfff, kind = parts[i].code >> 12;
    if (graphic >= levelObjectCount) continue;
    const bool flat = ground_level(graphic);
    // Pass 0 takes ground-level graphics, pass 1 the upright ones except flat and battlement
    // kinds, pass 2 the battlements. The later pass puts battlements over whatever pass 1 drew, in
    // other cells too.
    const bool drawn = pass == 0   ? flat
                       : pass == 1 ? !flat && kind != kPartFlat && kind != kPartBattlement
                                   : kind == kPartBattlement;
    if (!drawn) continue;
    int32_t px = x + parts[i].dx, py = y + parts[i].dy;
    // Part 0 is the anchor: the offsets of the other parts are relative to it, so its own offset
    // is added to theirs.
    if (i > 0) px += parts[0].dx, py += parts[0].dy;
    draw_sprite_at(obj_first_sprite(graphic), px, py);
  }
}

void draw_object(const MapObject& o, int pass, int32_t x, int32_t y) {
  // The two offset bytes are signed, so 0xF6 moves the sprite by -10 pixels.
  const int32_t ox = x + static_cast<int8_t>(o.params[1]), oy = y + static_cast<int8_t>(o.params[2]);
  switch (o.type) {
    case 0:
    case 4:
      // Ground-level graphics go into pass 0 whatever their type; the rest of type 0 waits for
      // pass 1 and that of type 4 for pass 2.
      if (ground_level(o.graphicId) ? pass == 0 : pass == (o.type == 0 ? 1 : 2))
        draw_sprite_at(obj_first_sprite(o.graphicId), ox, oy);
      break;
    case 1:
      // Tiles sit on the cell itself and ignore the object's offsets.
      if (pass == 0) draw_tile(o.graphicId, x, y);
      break;
    case 2:
    case 28:
    case 200:
      if (pass == 0) draw_sprite_at(obj_first_sprite(o.graphicId), ox, oy);
      break;
    case kComplexObject: draw_complex(o, pass, x, y); break;
    default: break;
  }
}

// The cell's object chain, bounded by the table's size so that a broken chain cannot loop.
void draw_objects(int col, int row, int pass, int32_t x, int32_t y) {
  if (mapObjects == nullptr) return;
  const int32_t limit = std::max(mapObjectCount, mapObjectCapacity);
  int32_t index = mapCells[row * mapWidth + col].firstObject;
  // Index 0 ends the chain, so object 0 is never drawn. The step limit stops a chain that leads
  // back into itself.
  for (int32_t steps = 0; index > 0 && index < limit && steps < limit; ++steps) {
    draw_object(mapObjects[index], pass, x, y);
    index = mapObjects[index].next;
  }
}

// Holds the state of one map drawing. Render sets the masks and surfaces, the bands collect the
// area box and the border cells, and the sight, fog and picture steps then use what the bands
// left. The order in Render therefore matters.
class MapRenderer {
 public:
  explicit MapRenderer(CDeploymentScreen& s) : screen(s) {}

  void Render();

 private:
  void DrawBand(int band);
  void DrawGround(int band);
  void DrawObjects(int band);
  void DrawSecondAreas(int band);
  void SampleMinimap(int band);
  void DrawDeployAreas(int band);
  void ScaleBand(int band);
  void AdvanceProgress();
  void MarkSight();
  void MarkFromBorderCell(int cell);
  void DrawFog();
  void WritePicture();

  // Needs cellAreas, which Render has checked before any band is drawn.
  bool in_area(int cell, uint32_t mask) const { return (cellAreas[cell].areaBits & mask) != 0; }
  int32_t cell_x(int col, int row) const { return kCellWidth * col + row_x(row); }
  // The y position within the band's surface: the band's own row is at 0, the row above it at -34.
  int32_t cell_y(int row, int band) const { return kRowHeight * (row - band); }

  CDeploymentScreen& screen;
  // A mask of 0 means there is no such area, and its drawing step returns at once.
  uint16_t deployMask = 0, secondMask = 0;
  std::string picturePath;
  // The full-size band surface, created and released within Render and reused for each band.
  plat::dd::Surface* work = nullptr;
  // Points into the shared visibility maps and is not owned here; writes to it need the world
  // lock.
  uint8_t* visible = nullptr;
  bool shared = false;  // a network game without deployment areas: everything is seen
  std::vector<int32_t> borderCells;
  // One byte per cell, so that a border cell drawn in several bands enters borderCells once.
  std::vector<uint8_t> isBorder;
  // The part of the loading progress not yet reported, kept below 256 between bands.
  int32_t progress = 0;
};

void MapRenderer::Render() {
  copy_level_preview();
  char lastLevel[REGISTRY_STRING_SIZE] = {};
  read_registry_string("LastLevel", lastLevel);
  picturePath = overview_picture_path(lastLevel);
  deployMask = referee.GetDeployMask(0);
  secondMask = referee.GetPlayerWord(0);
  if (dxDispDev == nullptr || dxDispDev->getBackBuffer() == nullptr) return;
  // The later steps index these tables and divide by the map's height, so an empty map ends here.
  if (mapCells == nullptr || cellAreas == nullptr || mapWidth <= 0 || mapHeight <= 0) return;

  // Starts inside out, with large minimums and zero maximums, so the first cell found replaces the
  // minimums and can only raise the maximums.
  deployAreaBox = {1000, 1000, 0, 0};
  build_border_pieces();
  create_surface(mapWidth * kCellWidth, kBandHeight, kWorkCaps, kWorkFlags, &work, nullptr);
  visible = visibilityMaps[0];
  shared = troopsHooks.multiplayerOn() && battleUiHooks.netDeployAreasOff();
  if (visible != nullptr) {
    WorldLockGuard hold(worldLock);  // the control thread's sight pass marks the same map
    // Starts with all cells unseen, or all seen in the shared case, where MarkSight is then
    // skipped and no fog is drawn.
    std::memset(visible, shared ? kSeen : 0, static_cast<size_t>(mapCellCount));
  }
  isBorder.assign(static_cast<size_t>(mapCellCount), 0);
  if (work != nullptr)
    for (int band = 0; band < mapHeight; ++band) DrawBand(band);
  if (work != nullptr) dxsys::dx_system().ReleaseSurface(work);
  work = nullptr;
  // Has to follow the bands, since DrawDeployAreas fills borderCells there.
  if (!shared) MarkSight();
  // Comes after the fog, so the overview picture shows it too.
  if (!plat::flags_test(controlFlags, kRotatingView)) WritePicture();

  // Shortened only now: the scaling and the picture above still need the full height, while the
  // view and its scroll limits use the reduced one.
  screen.mapHeightPx -= 6;
  deployMapRect = kDeployMapArea;
  // A map smaller than the limits gets a view of its own size, a larger one the size of the
  // screen's map area.
  deployView = {
      0, 0, screen.mapWidthPx < kAreaWidthLimit ? screen.mapWidthPx : kDeployMapArea.right - kDeployMapArea.left,
      screen.mapHeightPx < kAreaHeightLimit ? screen.mapHeightPx : kDeployMapArea.bottom - kDeployMapArea.top};
}

void MapRenderer::DrawBand(int band) {
  plat::dd::LockInfo lock;
  if (work->Lock(&lock) == plat::dd::DD_OK) {
    // The render target is global, so it is saved here and put back before the surface is
    // unlocked.
    const RenderTarget saved = renderTarget;
    // The clip equals the band, so sprites from neighbouring rows are cut at its edges.
    set_render_target_clip(lock.pixels, lock.pitch, kBandHeight, 0, 0, mapWidth * kCellWidth, kBandHeight);
    for (int32_t y = 0; y < kBandHeight; ++y)
      std::memset(lock.pixels + static_cast<size_t>(y) * lock.pitch, 0, static_cast<size_t>(lock.width) * 2);
    // The order is part of the picture: objects cover the ground, and the minimap is sampled after
    // the second areas' tint but before the blue of the deployment area.
    DrawGround(band);
    DrawObjects(band);
    DrawSecondAreas(band);
    SampleMinimap(band);
    {
      WorldLockGuard hold(worldLock);  // the area's cells are marked seen in the shared map
      DrawDeployAreas(band);
    }
    renderTarget = saved;
    // The band must be unlocked before ScaleBand, because a locked surface cannot be the source of
    // a blit.
    work->Unlock();
    ScaleBand(band);
  }
  // Also runs when the lock failed, so the progress display still reaches its end.
  AdvanceProgress();
}

void MapRenderer::DrawGround(int band) {
  // Rows below the band's own row reach into it as well: the next one lies 34 pixels down, but its
  // tile starts 42 higher, at -8.
  for (int row = band - kGroundReachUp; row <= band + kGroundReachDown; ++row) {
    if (row < 0 || row >= mapHeight) continue;
    for (int col = 0; col < mapWidth; ++col)
      draw_tile(mapCells[row * mapWidth + col].graphic & 0x7fff, cell_x(col, row), cell_y(row, band));
  }
}

void MapRenderer::DrawObjects(int band) {
  const int first = std::max(0, band - kObjectReachUp), last = std::min(mapHeight - 1, band + kObjectReachDown);
  // The pass is the outermost loop, so ground-level objects of all rows are down before the first
  // upright one is drawn.
  for (int pass = 0; pass < 3; ++pass)
    for (int row = first; row <= last; ++row)
      for (int col = 0; col < mapWidth; ++col) draw_objects(col, row, pass, cell_x(col, row), cell_y(row, band));
}

void MapRenderer::DrawSecondAreas(int band) {
  if (secondMask == 0) return;
  // The red mask is taken from the current pixel format, so the tint is red whichever format the
  // display uses.
  const uint32_t tint = (channelMasks[CM_RED] & 0xffff) | kOverlayLevel;
  for (int row = band - kGroundReachUp; row <= band + kGroundReachDown; ++row) {
    if (row < 0 || row >= mapHeight) continue;
    for (int col = mapWidth - 1; col >= 0; --col) {
      if (!in_area(row * mapWidth + col, secondMask)) continue;
      const int32_t x = cell_x(col, row), y = cell_y(row, band);
      tint_tile(kOverlayTile, x, y, tint);
      spriteParam = tint;
      draw_area_border(secondMask, col, row, x, y - kTileRise);
    }
  }
}

void MapRenderer::SampleMinimap(int band) {
  for (int col = 0; col < mapWidth; ++col) {
    // The centre of the cell: column 2 is sampled at x = 105, y = 17.
    const int32_t x = kOddShift + kCellWidth * col, y = kRowHeight / 2;
    if (in_render_clip(x, y)) paint_cell_colour(col, band, *render_pixel(x, y));
  }
}

void MapRenderer::DrawDeployAreas(int band) {
  if (deployMask == 0) return;
  const uint32_t tint = kDeployBlue | kOverlayLevel;
  for (int row = band - kGroundReachUp; row <= band + kGroundReachDown; ++row) {
    if (row < 0 || row >= mapHeight) continue;
    for (int col = mapWidth - 1; col >= 0; --col) {
      const int cell = row * mapWidth + col;
      if (!in_area(cell, deployMask)) continue;
      DeployBox& b = deployAreaBox;
      b.minCol = std::min(b.minCol, col);
      b.maxCol = std::max(b.maxCol, col);
      b.minRow = std::min(b.minRow, band);
      b.maxRow = std::max(b.maxRow, band);
      const int32_t x = cell_x(col, row), y = cell_y(row, band);
      tint_tile(kOverlayTile, x, y, tint);
      spriteParam = tint;
      // The border is drawn first in the condition, so it appears in each band the cell reaches,
      // while the cell is recorded only the first time.
      if (draw_area_border(deployMask, col, row, x, y - kTileRise) != 0 && isBorder[static_cast<size_t>(cell)] == 0) {
        isBorder[static_cast<size_t>(cell)] = 1;
        borderCells.push_back(cell);
      }
      // The player sees the whole deployment area, whatever the sight marks add later.
      if (visible != nullptr) visible[cell] = kSeen;
    }
  }
}

void MapRenderer::ScaleBand(int band) {
  if (screen.mapSurface == nullptr) return;
  const int32_t top = kDeployRowHeight * band;
  const int32_t bottom = std::min(top + kDeployRowHeight, screen.mapHeightPx);
  if (bottom <= top) return;
  // Leaves out the last 21 pixels on the right, the half cell by which odd rows fall short of even
  // ones.
  const plat::dd::Rect from{0, 0, mapWidth * kCellWidth - kOddShift, kBandSourceHeight};
  const plat::dd::Rect to{0, top, screen.mapWidthPx, bottom};
  screen.mapSurface->Blt(&to, work, &from, deployStretchFlags);
}

void MapRenderer::AdvanceProgress() {
  // Each band adds its share of 65536, and 256 make one step. With 100 rows a band adds 655: the
  // first reports two steps and carries over 143.
  progress += kProgressScale / mapHeight;
  while (progress >= kProgressStep) {
    progress -= kProgressStep;
    loadProgress.fetch_add(1);
  }
}

void MapRenderer::MarkFromBorderCell(int cell) {
  const MapCell& mc = mapCells[cell];
  for (uint16_t f : mc.figureSlots) {
    const Figure* standing = f != 0 ? figure_at(f) : nullptr;
    // A figure already on the cell lets its own troop do the looking, and the lookout is not
    // needed.
    if (standing != nullptr) return mark_troop_sight(standing->troop);
  }
  Figure& lookout = *figures[kSightFigure];
  // Turns the cell number back into column and row: cell 205 on a map 100 wide is column 5, row 2.
  // The same lookout is moved from cell to cell.
  lookout.col = static_cast<int16_t>(cell % mapWidth);
  lookout.row = static_cast<int16_t>(cell / mapWidth);
  lookout.cell = cell;
  mark_troop_sight(kSightTroop);
}

void MapRenderer::MarkSight() {
  // Held for the whole pass, so the control thread does not meet the temporary troop or a
  // half-marked map.
  WorldLockGuard lock(worldLock);
  bool marked = false;
  // The lookout borrows figure slot 3980 only while no figure of the level holds it.
  if (!borderCells.empty() && figures[kSightFigure] == nullptr) {
    // Both slots are needed; if either cannot be had, the border cells are passed over and the
    // troops below still mark their sight.
    if (alloc_troop(kSightTroop) != 0 && alloc_figure(kSightFigure, 0) != 0) {
      Troop& t = *troops[kSightTroop];
      // The lookout is made a complete troop of player 0 with a single figure, linked both ways,
      // before any sight is marked from it.
      t.controller = kLocalController;
      t.owner = 0;
      t.figureCount = 1;
      t.fullStrength = 1;
      t.figureList[0] = static_cast<uint16_t>(kSightFigure);
      figures[kSightFigure]->troop = static_cast<int16_t>(kSightTroop);
      for (int cell : borderCells) MarkFromBorderCell(cell);
      marked = true;
    }
    // Both slots are emptied even when one allocation failed, so no trace of the lookout stays in
    // the level's tables.
    figures[kSightFigure] = nullptr;
    troops[kSightTroop] = nullptr;
  }
  for (int t = 0; t < kRegimentSlots; ++t) {
    const Troop* troop = troops[t];
    if (troop == nullptr || (troop->mapFlags & 1) != 0) continue;
    mark_troop_sight(t);
    marked = true;
    // Only without border cells do player 0's troops define the area box, each through its first
    // figure.
    if (!borderCells.empty() || troop->owner != 0) continue;
    const Figure* leader = member_figure(*troop, 0);
    if (leader == nullptr || !in_map(leader->col, leader->row)) continue;
    DeployBox& b = deployAreaBox;
    b.minCol = std::min<int32_t>(b.minCol, leader->col);
    b.maxCol = std::max<int32_t>(b.maxCol, leader->col);
    b.minRow = std::min<int32_t>(b.minRow, leader->row);
    b.maxRow = std::max<int32_t>(b.maxRow, leader->row);
  }
  // When nothing was marked the map stays clear instead of disappearing under fog.
  if (marked) DrawFog();
}

void MapRenderer::DrawFog() {
  const RleSprite* fog = lib_sprite(artLib, kFogGraphic);
  plat::dd::LockInfo lock;
  // The lock is the last condition, so the early return never leaves the surface locked.
  if (fog == nullptr || visible == nullptr || screen.mapSurface == nullptr ||
      screen.mapSurface->Lock(&lock) != plat::dd::DD_OK)
    return;
  const RenderTarget saved = renderTarget;
  set_render_target(lock.pixels, lock.pitch, lock.width, lock.height);
  // The fog goes straight onto the scaled map at 8 x 7 pixels a cell, with odd rows 4 pixels to
  // the left, half a cell as at full size.
  for (int row = 0; row < mapHeight; ++row)
    for (int col = 0; col < mapWidth; ++col)
      if (visible[row * mapWidth + col] == 0)
        draw_sprite_tinted(kDeployCellWidth * col - ((row & 1) ? 4 : 0), kDeployRowHeight * row, fog, kFogTint);
  renderTarget = saved;
  screen.mapSurface->Unlock();
}

void MapRenderer::WritePicture() {
  plat::dd::Surface* off = dxDispDev->getOffscreen();
  // The size is checked because the file is built from the bare pixels and pitch, which carry no
  // dimensions.
  if (off == nullptr || screen.mapSurface == nullptr || off->width() < kOverviewSide || off->height() < kOverviewSide)
    return;
  plat::dd::LockInfo lock;
  int tries = 0;
  // Waits a millisecond between tries and gives up on the thousandth failure, leaving the picture
  // unwritten.
  while (dxDispDev->lockOffscreen(&lock) != 0) {
    if (++tries >= kOffscreenLockTries) return;  // a surface that stays lost ends the wait
    plat::Sleep(1);
  }
  // Cleared to black first, since the fitted map may not cover the whole square.
  for (int32_t y = 0; y < lock.height; ++y)
    std::memset(lock.pixels + static_cast<size_t>(y) * lock.pitch, 0, static_cast<size_t>(lock.width) * 2);
  dxDispDev->unlockOffscreen();
  const OverviewRect d = overview_destination(screen.mapWidthPx, screen.mapHeightPx);
  const plat::dd::Rect to{d.left, d.top, d.right, d.bottom};
  off->Blt(&to, screen.mapSurface, nullptr, deployStretchFlags);
  // Without a path the picture still stands in the offscreen surface; only the file is left out.
  if (picturePath.empty()) return;
  // The pixel format is passed along because 565 and 555 pixels split their colour bits
  // differently.
  const bool is565 = (renderFlags.load() & RF_565) != 0;
  const std::vector<uint8_t> bytes = overview_file_bytes(off->pixels(), off->pitch(), is565);
  plat::write_file(picturePath, bytes.data(), bytes.size());
}

}  // namespace

// A new renderer for each call, so border cells and progress from one map never reach the next.
void CDeploymentScreen::RenderMap() { MapRenderer(*this).Render(); }
