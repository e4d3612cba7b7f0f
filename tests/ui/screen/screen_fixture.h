// The screen services on the headless display at 1024 x 768: a generated menu archive whose frame
// pieces each draw one colour of their own, the text recorder, a general heap for the pieces, and
// dialog input scripted through the menu poll (scripted_poll.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "platform/gdi/gdi.h"
#include "testdata/testdata.h"

namespace screentest {

// The colour that piece `position` of frame style `style` draws (the archive's own order, before
// the exchange of the edges of styles 5 to 7).
constexpr uint16_t piece_colour(int style, int position) {
  return static_cast<uint16_t>(0x1000 + style * 16 + position);
}
// Sizes of the generated pieces: corners 6 x 6, top and bottom edges 10 x 6, side edges 6 x 10,
// centres 10 x 10; every hot spot (0, 0).
constexpr int kCorner = 6;
constexpr int kTile = 10;

// Writes "menu.dat"/"menu.key" into `folder`: frame pieces for styles 0..7 (entries 300..376) and
// the colour blocks of both pixel formats, whose frame colour slices hold the piece colours.
// A piece entry given as `zeroWidthEntry` is a picture 0 pixels wide; `extra` adds (or replaces)
// entries of a caller's own.
void write_menu_archive(const std::filesystem::path& folder, int zeroWidthEntry = -1,
                        const std::map<int, testdata::ArchiveEntry>& extra = {});

// An 8 x 8 picture of one colour, palette entry `index` of the slice the menu pictures draw from
// (bank 16, slice 16), under the tag the menus fetch pictures with.
testdata::ArchiveEntry solid_menu_picture(uint8_t index);

// One input event as the poll hands it to a dialog.
struct ScriptedEvent {
  int32_t code;  // inputEvent
  int32_t x = 0, y = 0;
  int32_t left = 0;  // leftButton
  int32_t key = 0;   // lastKey
  int32_t shift = 0;
};
// Events handed out one per poll. When none is left the dialog is ended with a failure, so a
// dialog that ignores what ends it cannot hang the test.
extern std::deque<ScriptedEvent> scriptedEvents;
extern int pollCount;
// Called at each poll before the next event is handed out (the back buffer then holds the last
// pass's picture).
extern std::function<void()> onPoll;

class ScreenTest : public dxtest::DisplayTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The back buffer's pixel (locks and unlocks it).
  uint16_t back_pixel(int32_t x, int32_t y);
  // Fills the back buffer and the front with one colour.
  void clear_screen(uint16_t colour);
  // Locks the back buffer into the render target for a direct draw_frame_box call.
  void lock_target();
  void unlock_target();

  std::filesystem::path startDir;
  int32_t modeWidth = 1024, modeHeight = 768;  // the display mode SetUp opens
};

// The drawn texts (TextOut and drawing DrawText) since the last clear.
std::vector<plat::gdi::TextCall> drawn_texts();

}  // namespace screentest
