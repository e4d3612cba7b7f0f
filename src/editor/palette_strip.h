// The palette strip that every palette window shows: its items as pictures side by side in cells of
// (client height + 10) pixels, the current item in the middle slot, and an odd number of slots so
// that the strip overhangs both edges of the client. A picture smaller than the strip's height in
// both directions stands at natural size in the middle of its cell; a larger one is scaled so that
// its longer side fills the height. Also the click and scroll rules of the strip and of the tile-set
// window's rows and sliders. All positions are clamped to 0 .. count - 1, and to 0 for an empty list.
#pragma once

#include <cstdint>
#include <vector>

// A palette's composed picture: 5-5-5 pixels, top row first. 0 x 0 when there is nothing to show.
struct PalettePicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> pixels;

  // Black pixels of width x height; the drawers' render target then points at them.
  void reset_black(int32_t w, int32_t h);
  // Raises a side to the next multiple of 4: a multiple of 4 gains 4.
  static int32_t padded(int32_t v) { return (v + 4) & ~3; }
};

struct StripLayout {
  int32_t cell;       // pixels per slot
  int32_t slotCount;  // odd
  int32_t centre;     // slot of the current item
  int32_t overhang;   // pixels of the strip beyond each edge
};
StripLayout strip_layout(int32_t clientWidth, int32_t clientHeight);

// Where a picture of w x h lands: its placed rectangle in client pixels.
struct PlacedRect {
  int32_t x, y, width, height;
};
// In slot `slot` of a strip `clientHeight` high.
PlacedRect place_in_strip(const StripLayout& layout, int32_t slot, int32_t clientHeight, int32_t w, int32_t h);
// Alone at natural size in the middle of the client (single view).
PlacedRect place_single(int32_t clientWidth, int32_t clientHeight, int32_t w, int32_t h);
// Into the square box of side `box` at (x, y): natural size centred when both sides are under the
// box, else scaled like the strip so that the longer side fills the box, centred along the shorter.
PlacedRect place_in_box(int32_t x, int32_t y, int32_t box, int32_t w, int32_t h);
// The item shown in a slot, or -1 for an empty slot.
int32_t strip_item(const StripLayout& layout, int32_t slot, int32_t position, int32_t count);

int32_t clamp_strip_position(int32_t position, int32_t count);
// A left click at client x: the item clicked becomes the position (clamped).
int32_t strip_click(int32_t position, int32_t count, int32_t x, int32_t clientWidth, int32_t clientHeight);

// Scroll bar and slider codes (numbered as the platform's scroll and trackbar notifications).
enum ScrollCode : int32_t {
  kScrollLineBack = 0,  // left / up
  kScrollLineOn = 1,    // right / down
  kScrollPageBack = 2,
  kScrollPageOn = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollToFirst = 6,  // left / top / Home
  kScrollToLast = 7,   // right / bottom / End
  kScrollEnd = 8,
};
// The strip's horizontal scroll bar: lines 1, pages 5, the two ends like pages, the thumb its value.
int32_t strip_scroll(int32_t position, int32_t count, int32_t code, int32_t thumb);

constexpr int32_t kTileSetRowsShown = 7;
constexpr int32_t kTileSetMaxWeight = 100;
// The tile-set window's vertical scroll: lines 1, pages and ends 2, the thumb its value; the top row
// stays within 0 .. members - 7 and never below 0.
int32_t tile_set_scroll(int32_t topRow, int32_t members, int32_t code, int32_t thumb);
// A weight slider's step: lines 1, pages and ends 20, the thumb its value; kept within 0 .. 100.
int32_t tile_set_weight_step(int32_t weight, int32_t code, int32_t sliderValue);
