// The order placement preview: while the active troop is a hero with a placement order pending
// (kinds 17 to 24 and 29; 17 lays a bridge across cells only a bridge can cross), the frame shows
// half-transparent what would be placed, and leaves in the preview words whether the place is
// valid and where a bridge would lie. Order 28, which moves a map object of type 45 or 47 (a
// vessel whose extra value is its troop) onto water, has a preview of its own. The battle window
// reads the words when the order is given.
//
// The preview changes the pending order in three cases: an order 28 whose object is no longer
// where the order expects it is cancelled (0); a bridge order off terrain 10..13 or without a
// crossing becomes order 23; an order 23 without a neighbour of cost below 24 becomes a move (1).
// Costs are those of the local player's figures; a terrain outside the defined kinds 0..29 is impassable,
// and cells off the map are never valid ends or neighbours.
#pragma once

#include <atomic>
#include <cstdint>

// A cell word pair of the preview (column, row).
struct PreviewCell {
  std::atomic<int32_t> col{-1};
  std::atomic<int32_t> row{-1};
  void set(int32_t c, int32_t r) {
    col = c;
    row = r;
  }
};

// 1 valid, -1 invalid; for a bridge its direction 0..2; for order 28 the object's index (put
// there by the battle window when the order is chosen).
extern std::atomic<int32_t> orderPreviewResult;
// For a bridge the direction 3..5 of its second end; for order 28 1 when the object may go on the
// cell, -1 when not.
extern std::atomic<int32_t> orderPreviewFlag;
extern PreviewCell orderPreviewCell;  // the bridge's anchor; for order 23 the cell under the mouse
extern PreviewCell bridgeEnd1;        // the bridge's first end; for order 28 the object's cell
extern PreviewCell bridgeEnd2;        // the bridge's second end
extern PreviewCell bridgeAnchor2;     // its anchor; for order 28 the neighbour found (or last tried)

// Preview sprites (members of artLib).
enum : int32_t {
  PREVIEW_BRIDGE_0 = 16855,
  PREVIEW_BRIDGE_1 = 16887,
  PREVIEW_BRIDGE_2 = 16879,
  PREVIEW_WATER = 18017,  // orders 23 and 28
  PREVIEW_SPELL = 18051,  // orders 18 and 19
  PREVIEW_TOWER = 18033,  // order 20
  PREVIEW_GATE_BACK = 30208,
  PREVIEW_GATE_FRONT = 30209,  // order 21, drawn after the back
  PREVIEW_TRAP = 18045,        // order 22
  PREVIEW_FIRE = 18141,        // order 24
  PREVIEW_MARK = 10614,        // order 29
};

// The preview of one frame at this scroll position, drawn by the frame end after the hover text
// and the message ticker; nothing on the system-memory frame path, so the words keep their last
// values there.
void draw_order_preview(int32_t scrollX, int32_t scrollY);

// Every word -1.
void reset_order_preview();
