/*
 * Writes lines of diagnostic text over the battle view. draw_debug_overlay sets up the shared
 * first font, then hands one Lines object through the line functions. Each print draws at once and
 * moves the next line down, so the order of the calls is the order on the screen. Lines of
 * variable length are first joined in a LineText and then printed whole. The referee text and the
 * network columns bypass Lines and place themselves, which is why they come last.
 */
#include "view/debug_overlay.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/world_clock.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/troop_tables.h"
#include "core/ambient_sounds.h"
#include "core/battle_loop.h"
#include "core/game_clock.h"
#include "core/init_globals.h"
#include "core/sound_system.h"
#include "core/startup_globals.h"
#include "data/map_graphics.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "gfx3d/texture_font.h"
#include "render/primitives/pixel_format.h"
#include "view/debug_overlay_inputs.h"
#include "view/debug_overlay_names.h"
#include "view/frame_state.h"
#include "view/hooks.h"
#include "view/late_pass_calls.h"
#include "view/level_inputs.h"

namespace {

constexpr int32_t kLineStep = 18;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kRefereeBack = 0x7F7F7F7F;
constexpr int32_t kNoComplex = -1;
// complexRef is masked to 13 bits, giving 0 to 8191, so 8191 is the one value above this limit and
// prints as -1.
constexpr int32_t kLastComplex = 8190;
constexpr int kLineBytes = 512;

// The lines of the overlay, from the top down.
class Lines {
 public:
  // Formats into the 512-byte buffer, cutting longer text, and draws it at x 0 before stepping y_
  // by 18. The first call lands at y 0 and the fourth at y 54. One call counts as one row whatever
  // its text holds.
  void print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text_, sizeof text_, format, args);
    va_end(args);
    call_draw_text(0, y_, text_);
    y_ += kLineStep;
  }
  // The row the next print would use; drawing there directly does not reserve it.
  int32_t y() const { return y_; }

 private:
  char text_[kLineBytes] = {};
  int32_t y_ = 0;
};

// Appends to a line being built.
class LineText {
 public:
  // Writes over the old terminator, with the rest of the buffer as the limit. Once 511 characters
  // are held the limit is 1, so further calls store just the terminator and the text stays valid.
  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    const size_t used = std::strlen(text_);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text_ + used, sizeof text_ - used, format, args);
    va_end(args);
  }
  const char* c_str() const { return text_; }

 private:
  // Must start zeroed, because the first add looks for the end with strlen.
  char text_[kLineBytes] = {};
};

// The frame rate is held in hundredths: 2500 prints as 25.0. Dividing by a floating 100.0 keeps
// the decimal and matches %.1f.
void timing_line(Lines& lines) {
  lines.print("FPS:%.1f Total:%d Dif:%d CPSpeed:%d  RingBuffer:%d   Sec:%d", gameClock.GetFrameRate() / 100.0,
              gameClock.GetFrameCount(), passTicks.load(), cpuSpeed.load(), pathRequests.Count(),
              gameClock.GetSeconds());
}

// The neighbour tests are loaded once, so the BP-Path column and the subtraction in BP-Sonst use
// the same number: 500 step costs with 320 tests print 320 and 180. The View column is a constant
// 0.
void thread_line(Lines& lines) {
  const int32_t paths = pathStatSearches.load(), tests = pathStatNeighbourTests.load();
  lines.print("%d %d Threads Main:%5u Timer:%5u Work:%5u View:%5u Path:%d  BP-Path:%d  NewStep:%d BP-Sonst:%d",
              displayHooks.viewMouse[0], displayHooks.viewMouse[1], messageCount.load(), clockStepLoopCount.load(),
              static_cast<uint32_t>(battleFrameCount.load()), 0u, paths, tests, pathStatFormationSteps.load(),
              pathStatStepCosts.load() - tests);
}

// Options and flags are read once each, so the parts of the line agree with each other. The sign
// of d3dMode picks the target and its size the mode name: -4 prints "HAL Offscreen" and 4 "HAL
// Backbuffer", while RO_NO_3D turns either name into "Keiner".
void render_line(Lines& lines, int32_t pitch, int32_t width, int32_t height) {
  const uint32_t options = renderOptions.load(), flags = renderFlags.load();
  const char* mode = render_mode_name(d3dMode, (options & RO_NO_3D) != 0);
  const char* target = d3dMode < 0 ? "Offscreen" : "Backbuffer";
  lines.print("OffScreen:%s %s%s ResX:%d  ResY:%d  Pitch:%d  D3D Render:%s %s %d",
              (options & RO_FRAME_BUFFER) != 0 ? "Yes" : "No", (flags & RF_MMX) != 0 ? "MMX" : "",
              (flags & RF_3DNOW) != 0 ? " 3DNOW" : "", width, height, pitch, mode, target,
              pixelFormat565 != 0 ? 565 : 555);
}

void position_line(Lines& lines) {
  lines.print("KX:%d KY:%d - PX%d PY:%d - MX:%d MY:%d - POSX:%d POSY:%d", hoverCol, hoverRow, displayHooks.viewMouse[0],
              displayHooks.viewMouse[1], int32_t{displayHooks.gameMouse[0]}, int32_t{displayHooks.gameMouse[1]},
              int32_t{displayHooks.viewScroll[0]}, int32_t{displayHooks.viewScroll[1]});
}

// Expects a cell index already checked by hover_cell_lines. The lookups behind it may each fail: a
// missing tile element, terrain name, view map or area table gives 0, an empty name or a default
// CellArea instead of ending the line.
void cell_line(Lines& lines, int32_t cell) {
  const MapCell& c = mapCells[cell];
  const int32_t graphic = c.graphic.get() & 0x7FFF;
  const TileElement* g = tile_element(graphic);
  const int terrain = c.terrain;
  const char* terrainName = terrain >= 0 && terrain < kTerrainNames ? terrainNames[terrain] : nullptr;
  const CellArea area = cellAreas != nullptr ? cellAreas[cell] : CellArea{};
  int32_t complex = area.complexRef.get() & 0x1FFF;
  if (complex > kLastComplex) complex = kNoComplex;
  lines.print("Map:%d Lib:%d Typ:%s Ph:%d View:%d High:%d Compex:%d Gebiet:%x", graphic,
              g != nullptr ? g->patchId.get() : 0, terrainName != nullptr ? terrainName : "",
              g != nullptr ? g->frameCount : 0, viewMap != nullptr ? viewMap[cell] : 0, c.elevation, complex,
              area.areaBits.get());
}

// Follows the chain from firstObject through next, one line per object. An index of 0 or below, or
// one past the slots, ends it. Counting the steps in seen also ends a chain that loops back on
// itself, after at most as many lines as there are slots.
void object_lines(Lines& lines, const MapCell& c) {
  const int32_t slots = map_object_slots();
  int32_t index = c.firstObject.get();
  for (int32_t seen = 0; index > 0 && index < slots && seen < slots; ++seen) {
    const MapObject& o = mapObjects[index];
    const int32_t graphic = o.graphicId.get();
    LineText line;
    line.add("hsc.type=%d  hsc.wat=%d  ", o.type, graphic);
    const ObjectTypeName name = object_type_name(o.type);
    if (name.name != nullptr) line.add("%s", name.name);
    if (name.values == ObjectNameValues::kGraphicId) line.add(" %d", graphic);
    // The type alone does not guarantee a row; without one the line ends after the name.
    if (name.values == ObjectNameValues::kGraphicRow)
      if (const LevelObject* row = obj_row(graphic))
        line.add("  obj[].c=%d  obj[].n=%d  obj[].phasen=%d", row->kind, row->objId.get(), row->frameCount);
    lines.print("%s", line.c_str());
    index = o.next.get();
  }
}

// Goes from the cell's slot to the figure and on to its troop, and skips a slot whose troop lookup
// gives null. The name is printed with its array size as precision, so reading stops at the end of
// the array even when no terminator is stored.
void figure_lines(Lines& lines, const MapCell& c) {
  for (const le16& slot : c.figureSlots) {
    const int32_t figure = slot.get();
    const Figure* f = figure_at(figure);
    const int32_t troop = f != nullptr ? f->troop.get() : -1;
    const Troop* t = troop_at(troop);
    if (t == nullptr) continue;
    lines.print("Ein:%d Bas:%d Name:%.*s Bef:%s Nah:%d Fern:%d Magie:%d HP:%d Dir:%d-%d", troop, figure,
                static_cast<int>(sizeof t->name), t->name, troop_state_name(t->state), t->melee, t->rangedKind,
                t->magic, f->hp.get(), t->facing, f->facing);
  }
}

// Cells are stored row by row: with a map 100 wide, row 3 and column 7 give cell 307. The column
// needs its own check, since column 100 would otherwise land in the next row. The test against
// mapCellCount then guards the array itself.
void hover_cell_lines(Lines& lines) {
  if (mapCells == nullptr || hoverCol < 0 || hoverCol >= mapWidth || hoverRow < 0 || hoverRow >= mapHeight) return;
  const int32_t cell = hoverRow * mapWidth + hoverCol;
  if (cell >= mapCellCount) return;
  cell_line(lines, cell);
  object_lines(lines, mapCells[cell]);
  figure_lines(lines, mapCells[cell]);
}

void wind_line(Lines& lines) {
  WindRecord w{};
  worldClock.GetWind(&w);
  lines.print("Wind  Rist:%d  Rsoll%d  Sist:%d  Ssoll:%d  Delta:%d", w.direction, w.targetDirection, w.speed,
              w.targetSpeed, w.variability);
}

// One ambient channel's part of the sound line: its sound within its group, its volume and what
// is left of its sample. Nothing for a channel without a handle.
void channel_part(LineText& line, const char* format, int row, int kind) {
  const int32_t handle = ambientRows[row].handle.load();
  if (handle >= sampleCount || handle >= MAX_SAMPLE_HANDLES) return;
  const int32_t entry = ambientRows[row].entry.load();
  // An entry past the table counts as length 0, so the last number becomes the played position
  // with a minus sign. The sound number is relative to its group: entry 12 in a group starting at
  // 9 prints 3.
  const int32_t length = entry < MAX_AMBIENT_SOUNDS ? ambientSounds[entry].size : 0;
  const plat::HSAMPLE sample = sampleHandles[handle];
  line.add(format, entry - ambientFirst[kind], plat::AIL_sample_volume(sample),
           length - viewHooks.samplePosition(sample));
}

// Each format string must take exactly three integers, because channel_part passes it on
// unchanged. A channel that adds nothing leaves no gap, as its separator is part of its own text.
void sound_line(Lines& lines) {
  LineText line;
  channel_part(line, "Wind:%d - V:%d - P:%d", ROW_WIND, AMBIENT_WIND);
  channel_part(line, " || Waser:%d - V:%d - P:%d", ROW_WATER, AMBIENT_WATER);
  channel_part(line, " || Wald:%d - V:%d - P:%d", ROW_FOREST, AMBIENT_FOREST);
  line.add(" || Sound:%d", soundWord.load());
  lines.print("%s", line.c_str());
}

// Draws at the next free row without moving it on, so a print after this would cover the text. The
// text goes straight to the font and is not cut at 512 bytes. The overlay's own colours are put
// back for the network columns that follow.
void referee_line(Lines& lines) {
  CTextureFont& font = textFonts[0];
  font.SetColour(kRed);
  font.SetBackColour(kRefereeBack);
  const char* text = referee.DumpState();
  call_draw_text(0, lines.y(), text != nullptr ? text : "");
  font.SetColour(0);
  font.SetBackColour(kWhite);
}

// The heading is itself a format with two integers. The current second is counted in, so the
// divisor is 1 in the starting second: 6000 bytes from second 10 to second 12 print 6kb and
// 2000b/s.
void traffic_column(int32_t x, const char* heading, int32_t bytes, int32_t startSecond, const MessageTypeRing& ring) {
  const int32_t seconds = gameClock.GetSeconds() - startSecond + 1;
  char text[kLineBytes];
  std::snprintf(text, sizeof text, heading, bytes / 1000, bytes / (seconds > 0 ? seconds : 1));
  call_draw_text(x, 0, text);
  for (int slot = 0; slot < kTrafficRing; ++slot) {
    // Row positions follow the slot, so an empty place leaves a gap and the later rows do not move
    // up.
    if (ring.type[slot] == -1) continue;
    std::snprintf(text, sizeof text, "%i %s", ring.repeats[slot], message_type_name(ring.type[slot]));
    call_draw_text(x, 16 + 14 * slot, text);
  }
}

// The graph is drawn first and the text after it. The record starts out empty, so places the hook
// leaves alone print no message row.
void network_lines() {
  textFonts[0].SetBlendMode(0);
  viewHooks.drawTrafficGraph();
  TrafficStats stats = empty_traffic_stats();
  viewHooks.trafficStats(&stats);
  traffic_column(600, "Incoming:%ikb,%ib/s", stats.bytesReceived, stats.startSecond, stats.received);
  traffic_column(800, "Outgoing:%ikb,%ib/s", stats.bytesSent, stats.startSecond, stats.sent);
}

}  // namespace

void draw_debug_overlay(int32_t pitch, int32_t width, int32_t height, int32_t) {
  call_open_3d_pass();
  CTextureFont& font = textFonts[0];
  font.SetBlendMode(0);
  font.SetColour(0);
  font.SetBackColour(kWhite);
  font.SetScale(100, 136);
  // The font set-up above stands outside this test, so the font ends in the same state whether or
  // not text is written.
  if (plat::flags_test(renderOptions, RO_DEBUG_OVERLAY)) {
    Lines lines;
    timing_line(lines);
    thread_line(lines);
    render_line(lines, pitch, width, height);
    position_line(lines);
    hover_cell_lines(lines);
    wind_line(lines);
    sound_line(lines);
    referee_line(lines);
    if (viewHooks.multiplayerOn() != 0) network_lines();
  }
  call_close_3d_pass();
}
