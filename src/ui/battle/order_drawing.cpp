/*
 * Walks a troop's event code one instruction at a time, carrying a current cell that starts at the
 * leader, and turns each order into lines and circles on the map. Trimming uses the same walk
 * without drawing, just to learn where the last instruction begins, and then ends the code there.
 * Either way the walk's final cell and last opcode are handed out. The map rectangles and patrol
 * points are shared globals that are only read here, apart from their reset.
 */
#include "ui/battle/order_drawing.h"

#include <cstdio>
#include <mutex>
#include <optional>

#include "base/error_report.h"
#include "battle/control/microcode_edit.h"
#include "battle/troops/troop_geometry.h"
#include "battle/troops/troop_tables.h"
#include "render/primitives/lines.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "ui/battle/order_microcode.h"

DeployRect deployMapRect{};
DeployRect deployView{};
int32_t deployPendingOrder = 0;
int32_t patrolPoints[kPatrolPoints][2] = {};
int32_t patrolPointCount = 0;
int32_t orderPointCol = 0, orderPointRow = 0;

namespace {

constexpr int kAttackRadius = 21;
constexpr int kFlagRadius = 7;

struct ScreenPoint {
  int32_t x, y;
};

// Columns are 8 pixels apart and rows 7, with odd rows half a column to the left. With the map at
// (480, 47) and the view at its origin, cell (10, 5) gives x = 480 + 3 + 80 - 4 = 559 and y = 47 -
// 7 + 35 = 75.
ScreenPoint cell_point(int col, int row) {
  return {deployMapRect.left + 3 + 8 * col - ((row & 1) ? 4 : 0) - deployView.left,
          deployMapRect.top - 7 + 7 * row - deployView.top};
}

// Put together from bytes because operands can start at odd addresses; the cast restores the sign.
int16_t load16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// A go-to target: a run waypoint keeps its coordinates complemented.
int plain(int value) { return value < 0 ? -1 - value : value; }

uint16_t red() { return static_cast<uint16_t>(channelMasks[CM_RED]); }
uint16_t green() { return static_cast<uint16_t>(channelMasks[CM_GREEN]); }

// The walk over one troop's code, drawing in mode 0.
struct OrderWalk {
  const uint8_t* code;
  int used;
  bool draw;
  int col = 0, row = 0;
  int last = 0;  // opcode of the last instruction walked
  // Stays -1 until an instruction is walked, which tells trimming that there is nothing to remove.
  int lastOffset = -1;

  void line_to(int c, int r, uint16_t colour) {
    if (draw) {
      const ScreenPoint a = cell_point(col, row), b = cell_point(c, r);
      draw_line16(a.x, a.y, b.x, b.y, colour);
    }
    col = c;
    row = r;
  }
  void target_with_circle(int offset, uint16_t colour) {
    line_to(load16(code + offset), load16(code + offset + 2), colour);
    if (draw) {
      const ScreenPoint p = cell_point(col, row);
      draw_circle16(p.x, p.y, kAttackRadius, red());
    }
  }
  void flag() {
    if (!draw) return;
    const ScreenPoint p = cell_point(col, row);
    draw_circle16(p.x, p.y, kFlagRadius, red());
    draw_circle16(p.x, p.y, kFlagRadius + 1, red());
    const int32_t x = p.x - 3, y = p.y + 7;  // the point without its offsets
    // A slanted stroke through the circles' centre, from 3 right and 3 up to 3 left and 3 down.
    draw_line16(x + 6, y - 10, x, y - 4, red());
  }
  // One instruction at `at`: its size, or 0 when it is unknown or runs past the bytes in use.
  int step(int at) {
    const int opcode = code[at];
    const int left = used - at;
    int size = microcode_instruction_size(opcode);
    if (opcode == MC_PATROL) {
      // The point count must itself lie inside the used bytes before it is read. Four points make
      // 3 + 4 * 4 = 19 bytes.
      const int points = left >= 3 ? load16(code + at + 1) : -1;
      size = points >= 0 ? microcode_instruction_size(MC_PATROL, points) : 0;
    }
    const bool drawn =
        opcode == MC_GO_TO || opcode == MC_PATROL || opcode == MC_ATTACK || opcode == MC_DEFEND || opcode == MC_FLAG;
    // Opcodes with a known size but no drawing, such as 8, end the walk too. The size test comes
    // before the operands are read.
    if (!drawn || size == 0 || size > left) return 0;
    switch (opcode) {
      // A run waypoint at column 12 is stored as -13, and -1 - (-13) gives 12 again.
      case MC_GO_TO: line_to(plain(load16(code + at + 1)), plain(load16(code + at + 3)), green()); break;
      case MC_PATROL: {
        const int points = load16(code + at + 1);
        for (int i = 0; i < points; ++i) {
          const uint8_t* p = code + at + 3 + 4 * i;
          // The first point only moves the cell, so no line leads to the patrol from the order
          // before it.
          if (i == 0) {
            col = load16(p);
            row = load16(p + 2);
          } else {
            line_to(load16(p), load16(p + 2), red());
          }
        }
        break;
      }
      case MC_ATTACK: target_with_circle(at + 1, red()); break;
      // One byte operand precedes the coordinates here, hence 2 instead of 1.
      case MC_DEFEND: target_with_circle(at + 2, green()); break;
      default: flag(); break;
    }
    last = opcode;
    lastOffset = at;
    return size;
  }
};

void report_code_error(int troop) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", troop);
  report_error(0, ERROR_DEBUG_ONLY | ERROR_KIND_OWN, "Microcode Fehler", number);
}

}  // namespace

int draw_troop_orders(int troop, int mode, int shownTroop) {
  Troop* t = troop_at(troop);
  if (t == nullptr) return 0;
  const bool trim = mode == kTrimOrders;
  std::optional<EventCodeLock> lock;
  // Locked before the code pointer and sizes are fetched, so they still hold when the code is
  // changed; the optional keeps the lock until the function returns.
  if (trim) lock.emplace();
  int capacity = 0, used = 0;
  uint8_t* code = troop_event_code(troop, &capacity, &used);
  OrderWalk walk{code, used, !trim};
  figure_cell(troop, troop_member(*t, 0), &walk.col, &walk.row);
  if (code != nullptr && t->hasEventCode) {
    for (int at = 0; at < used && code[at] != 0;) {
      const int size = walk.step(at);
      if (size == 0) {
        report_code_error(troop);
        break;
      }
      at += size;
    }
  }
  if (trim && walk.lastOffset >= 0) {
    // The new used size is the start of the removed instruction, in the low half of the word with
    // the capacity above it: offset 5 and capacity 105 give 5 + 105 * 65536. If the walk stopped
    // early, everything behind the last walked instruction goes as well.
    code[walk.lastOffset] = 0;
    if (walk.lastOffset + 1 < capacity) code[walk.lastOffset + 1] = 0;
    t->eventCodeSize =
        static_cast<int32_t>(static_cast<uint32_t>(walk.lastOffset) | static_cast<uint32_t>(capacity) << 16);
  }
  if (!trim && troop == shownTroop && deployPendingOrder == kDeployOrderPatrol && patrolPointCount > 0) {
    // Clamped so that a larger count cannot read past the array.
    const int n = patrolPointCount < kPatrolPoints ? patrolPointCount : kPatrolPoints;
    for (int i = 0; i < n; ++i) walk.line_to(patrolPoints[i][0], patrolPoints[i][1], green());
  }
  orderPointCol = walk.col;
  orderPointRow = walk.row;
  return walk.last;
}

void draw_circle16(int32_t x, int32_t y, int32_t radius, uint16_t colour) {
  const RenderTarget& t = renderTarget;
  if (t.renderPixels == nullptr) return;
  auto plot = [&](int32_t px, int32_t py) {
    if (px < t.clipLeft || px >= t.clipRight || py < t.clipTop || py >= t.clipBottom) return;
    // The pitch counts bytes, so the row is found on the byte pointer before the cast to pixels.
    auto* row = reinterpret_cast<uint16_t*>(t.renderPixels + static_cast<intptr_t>(py) * t.pitch);
    row[px] = colour;
  };
  // Integer circle stepping: i grows by one each round, v shrinks when e falls below 10, and each
  // pair is mirrored into eight points. Radius 7 gives (1, 7), (2, 6), (3, 6), (4, 5), (5, 4) and
  // stops as i passes v.
  int32_t i = 0, v = radius, e = 2 * radius - 3, c = -6, d = 4 * radius - 10;
  plot(x + i, y + v);
  plot(x - i, y + v);
  while (i <= v) {
    if (e < 10) {
      e += d;
      d -= 8;
      v -= 1;
    } else {
      e += c;
      d -= 4;
    }
    c -= 4;
    i += 1;
    for (int32_t sy : {-1, 1}) {
      for (int32_t sx : {-1, 1}) {
        plot(x + sx * i, y + sy * v);
        plot(x + sx * v, y + sy * i);
      }
    }
  }
}

void reset_order_drawing() {
  deployMapRect = {};
  deployView = {};
  deployPendingOrder = 0;
  for (auto& p : patrolPoints) p[0] = p[1] = 0;
  patrolPointCount = 0;
  orderPointCol = orderPointRow = 0;
}
