/*
 * Prepares a display, a heap and a small generated menu archive for the screen tests, and supplies
 * an input poll that plays a script. Tests fill scriptedEvents and may set onPoll; a dialog then
 * calls poll_menu_input, which runs onPoll and afterwards puts the next event into the input
 * globals. The frame pieces in the archive are solid sprites whose index leads to a colour in
 * entry 0, so a pixel read with back_pixel tells which piece was drawn.
 */
#include "screen_fixture.h"

#include <cstring>

#include "core/init_globals.h"
#include "core/timer_thread.h"
#include "data/ghlib.h"
#include "platform/sys/addrwin.h"
#include "platform/sys/paths.h"
#include "platform/testing/text_recorder.h"
#include "render/primitives/palette_banks.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/frame_sprites.h"
#include "ui/screen/reset.h"

namespace screentest {

std::deque<ScriptedEvent> scriptedEvents;
int pollCount = 0;
std::function<void()> onPoll;

namespace {

// First archive entry of each style, followed by one entry per position, nine in all. The starts
// are not evenly spaced: 318 to 326 is one style, but the next begins at 332, so a formula would
// not do.
constexpr int kFirstPieceEntry[] = {300, 309, 318, 332, 341, 350, 359, 368};
constexpr int kArrowPictures[] = {383, 384, 385, 386, 387, 388};
constexpr uint8_t kTypeTwoOpaque = 12;
constexpr int kFrameSlice = 16;  // bank 16, slice 16: one of the slices the frame colours replace

std::vector<uint8_t> piece(int style, int position) {
  testdata::SpriteShape shape;
  // Odd positions are corners, 2 and 6 the top and bottom edges, 4 and 8 the sides, and 0 the
  // centre.
  const bool corner = position % 2 == 1;
  const bool horizontal = position == 2 || position == 6;
  shape.width = corner ? kCorner : horizontal ? kTile : position == 0 ? kTile : kCorner;
  shape.height = corner ? kCorner : horizontal ? kCorner : kTile;
  shape.bank = 16;
  shape.encoding = 2;
  shape.slice = kFrameSlice;
  shape.selector = kTypeTwoOpaque;
  // The index is the byte offset of the piece's 16-bit colour within its slice, as
  // write_menu_archive lays it out: style 5, position 1 gives 2 * 46 = 92. The largest, 2 * 71 =
  // 142, still fits in a byte.
  return testdata::solid_sprite(shape, static_cast<uint8_t>(2 * (style * 9 + position)));
}

void put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

void write_menu_archive(const std::filesystem::path& folder, int zeroWidthEntry,
                        const std::map<int, testdata::ArchiveEntry>& extra) {
  std::vector<testdata::ArchiveEntry> entries(389);
  for (auto& e : entries) e.present = false;
  // Entry 0: the two colour blocks; the piece colours in bank 16 slice 16 of each.
  std::vector<uint8_t> colours(2 * kPaletteBanksBytes, 0);
  // Both blocks get the same colours, so a piece looks the same whichever block is loaded.
  for (size_t block : {size_t{0}, size_t{kPaletteBanksBytes}}) {
    for (int style = 0; style < 8; ++style) {
      for (int p = 0; p < 9; ++p) {
        put16(colours, block + 16 * kPaletteBankBytes + kFrameSlice * 256 + 2 * (style * 9 + p),
              piece_colour(style, p));
      }
    }
  }
  entries[0] = testdata::ArchiveEntry{"GRAPHIC  ", colours, true};
  for (int style = 0; style < 8; ++style) {
    for (int p = 0; p < 9; ++p) entries[kFirstPieceEntry[style] + p] = {"GRAPHIC  ", piece(style, p), true};
  }
  // Only the payload is replaced, so the number must be that of an entry already present, such as
  // a piece.
  if (zeroWidthEntry >= 0) {
    testdata::SpriteShape shape;
    shape.width = 0;
    shape.height = kTile;
    entries[zeroWidthEntry].payload = testdata::solid_sprite(shape, 2);
  }
  for (int picture : kArrowPictures) {
    testdata::SpriteShape shape;
    shape.width = shape.height = 8;
    entries[picture] = {"GRAPHIC  ", testdata::solid_sprite(shape, 2), true};
  }
  for (const auto& [n, entry] : extra) {
    // Numbers past the end grow the list, and the gap is filled with absent entries.
    if (n >= static_cast<int>(entries.size())) entries.resize(n + 1, testdata::ArchiveEntry{"", {}, false});
    entries[n] = entry;
  }
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(testdata::write_archive((folder / "menu.dat").string(), (folder / "menu.key").string(), entries, true));
}

std::vector<plat::gdi::TextCall> drawn_texts() { return plat::gdi::recorded_text_calls(); }

void ScreenTest::SetUp() {
  DisplayTest::SetUp();
  ASSERT_EQ(create(modeWidth, modeHeight, 1), 1);
  generalHeap = plat::heap_create();
  // Taken before the current folder moves into the test home, so that TearDown can return to it.
  startDir = std::filesystem::current_path();
  write_menu_archive(home.drive_c() / "data");
  ASSERT_TRUE(plat::set_current_dir("c:\\data"));
  scriptedEvents.clear();
  pollCount = 0;
  onPoll = nullptr;
  plat::gdi::clear_text_calls();
  plat::gdi::text_record(true);
}

void ScreenTest::TearDown() {
  plat::gdi::text_record(false);
  plat::gdi::clear_text_calls();
  // The reset and the closing of the archive both happen while generalHeap still exists.
  reset_screen_state();
  close_lib(&menuLib);
  plat::heap_destroy(generalHeap);
  generalHeap = nullptr;
  onPoll = nullptr;
  scriptedEvents.clear();
  std::filesystem::current_path(startDir);
  DisplayTest::TearDown();
}

uint16_t ScreenTest::back_pixel(int32_t x, int32_t y) {
  plat::dd::LockInfo lock;
  // 0xDEAD marks a failed lock. The coordinates are not checked, so callers must keep them on the
  // screen.
  if (dxDispDev->lockBack(&lock) != 0) return 0xDEAD;
  uint16_t v;
  std::memcpy(&v, lock.pixels + static_cast<size_t>(y) * lock.pitch + 2 * static_cast<size_t>(x), 2);
  dxDispDev->unlockBack();
  return v;
}

void ScreenTest::clear_screen(uint16_t colour) {
  for (plat::dd::Surface* s : {dxDispDev->getBackBuffer(), dxDispDev->getFront()}) {
    plat::dd::LockInfo lock;
    ASSERT_EQ(s->Lock(&lock), 0);
    for (int32_t y = 0; y < lock.height; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(lock.pixels + static_cast<size_t>(y) * lock.pitch);
      for (int32_t x = 0; x < lock.width; ++x) row[x] = colour;
    }
    s->Unlock();
  }
}

void ScreenTest::lock_target() {
  plat::dd::LockInfo lock;
  ASSERT_EQ(dxDispDev->lockBack(&lock), 0);
  // The pixel pointer is good only while the lock is held, so drawing has to be finished before
  // unlock_target.
  set_render_target(lock.pixels, lock.pitch, screenWidth, screenHeight);
}

void ScreenTest::unlock_target() { dxDispDev->unlockBack(); }

testdata::ArchiveEntry solid_menu_picture(uint8_t index) {
  testdata::SpriteShape shape;
  shape.width = shape.height = 8;
  shape.bank = 16;
  shape.encoding = 2;
  shape.slice = 16;
  shape.selector = 12;
  return {"GRAPHIC  ", testdata::solid_sprite(shape, index), true};
}

}  // namespace screentest

// The timer thread's poll, scripted: one event per call.
void poll_menu_input(uint32_t) {
  using namespace screentest;
  ++pollCount;
  // The hook must run before the texts are cleared, or it would find none of those drawn since the
  // last poll.
  if (onPoll) onPoll();
  plat::gdi::clear_text_calls();
  if (scriptedEvents.empty()) {
    ADD_FAILURE() << "the dialog asked for more events than the script holds";
    // Clearing the flag lets the dialog loop end; otherwise a script that is too short would hang
    // the test instead of failing it.
    plat::flags_clear(uiFlags, UF_MODAL_DIALOG);
    inputEvent = IE_TIMER;
    return;
  }
  const ScriptedEvent e = scriptedEvents.front();
  scriptedEvents.pop_front();
  mouseX = e.x;
  mouseY = e.y;
  leftButton = e.left;
  lastKey = e.key;
  shiftDown = e.shift;
  // Written last, once the mouse and key state that belongs to the event is in place.
  inputEvent = e.code;
}
