/*
 * Drives whole battle frames through the harness and checks what they leave in the ground cache,
 * the frame and the recorded pass steps. A test sets globals such as groundDirty, gameMode or
 * runFlags, calls harness->draw with a scroll position, then reads back pixels, checksums or
 * globals. Poison written before a draw shows which pixels the frame did not touch. The last
 * scroll and the redraw request are globals that outlive a harness, so a test that opens several
 * must reset them between rounds.
 */
#include "view/battle_frame.h"

#include <atomic>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/troops/sight.h"
#include "core/event_sound.h"
#include "core/game_clock.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "platform/sys/thread.h"
#include "view/ground_redraw.h"
#include "view/view_inputs.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {

// A scroll position in the middle of the generated 128 x 128 map.
constexpr int32_t kX = 1200, kY = 1100;

// Adds up the comparison results, so it returns how many pixels in the top rows of the ground
// cache still hold the value. It reads the cache and not the presented frame.
int count_cache_pixels(const battlegen::FrameHarness& h, uint16_t value, int32_t rows) {
  int n = 0;
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < h.mode().width; ++x) n += h.cache_pixel(x, y) == value;
  return n;
}

class BattleFrameTest : public ViewTest {};

TEST_F(BattleFrameTest, FirstFrameDrawsTheWholeGroundOnlyOnRequestInEveryMode) {
  const battlegen::HarnessMode modes[] = {{1024, 768, true}, {1024, 768, false}, {800, 600, true}, {800, 600, false}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(testing::Message() << mode.width << "x" << mode.height << (mode.rgb565 ? " 565" : " 555"));
    for (int32_t request : {GD_NONE, GD_REDRAW_ALL}) {
      reset_view_state();
      open(mode);
      // The poison has to go in before the draw. Without a request all 1024 * 768 = 786432 cache
      // pixels must still hold it afterwards; with GD_REDRAW_ALL none may.
      harness->poison(kPoison);
      groundDirty = request;
      harness->draw(kX, kY);
      const int untouched = count_cache_pixels(*harness, kPoison, mode.height);
      if (request == GD_NONE)
        EXPECT_EQ(untouched, mode.width * mode.height);
      else
        EXPECT_EQ(untouched, 0);
      EXPECT_EQ(lastScrollX, kX);
      EXPECT_EQ(lastScrollY, kY);
      EXPECT_EQ(groundDirty, GD_NONE);
      // Holds in both cases, because the frame is copied from the cache even when the cache still
      // holds nothing but poison.
      EXPECT_EQ(harness->frame_checksum(), harness->cache_checksum());
      // Called by hand so that the next open() starts from a closed harness. The test framework
      // calls it once more after the test, so it has to bear a second call.
      TearDown();
    }
  }
}

TEST_F(BattleFrameTest, ScrollRedrawsOnlyTheExposedStripAndMatchesAFullRedraw) {
  open();
  const int32_t w = harness->mode().width, h = harness->mode().height;
  groundDirty = GD_REDRAW_ALL;
  harness->draw(kX, kY);
  // A marker in the kept part of the cache must travel with the scroll, not be drawn over.
  auto* cache = reinterpret_cast<uint16_t*>(groundCache);
  cache[300 * w + 500] = kPoison;
  groundDirty = GD_REDRAW;
  // Scrolling 8 pixels to the right moves the kept picture 8 pixels to the left, so the marker
  // from column 500 is expected at 492.
  harness->draw(kX + 8, kY);
  EXPECT_EQ(harness->cache_pixel(492, 300), kPoison);
  EXPECT_EQ(redrawBands.left, w - 8);
  EXPECT_EQ(redrawBands.right, w);
  // A purely horizontal scroll exposes no rows, which shows as an empty band with top equal to
  // bottom.
  EXPECT_EQ(redrawBands.top, redrawBands.bottom);
  // The neighbour's colour is a stand-by and not the true ground colour, which is why row 300
  // stays out of the checksums below.
  cache[300 * w + 492] = harness->cache_pixel(493, 300);  // take the marker out again
  const uint64_t scrolled = harness->frame_checksum(0, 299) ^ harness->frame_checksum(301, h);

  battlegen::FrameHarness fresh(harness->mode());
  // The last scroll is a global left behind by the first harness. Without this reset the fresh one
  // would take its first draw for a scroll instead of a first frame.
  lastScrollX = lastScrollY = kNoLastScroll;
  groundDirty = GD_REDRAW_ALL;
  fresh.draw(kX + 8, kY);
  EXPECT_EQ(fresh.frame_checksum(0, 299) ^ fresh.frame_checksum(301, h), scrolled);
}

TEST_F(BattleFrameTest, ScrolledFrameEqualsFullRedrawInEveryDirection) {
  // Single-axis moves expose one strip, mixed ones such as {13, -21} expose columns and rows
  // together, and {700, 0} keeps only a small part of the old picture.
  const int32_t moves[][2] = {{8, 0}, {-8, 0}, {0, 8}, {0, -8}, {13, -21}, {-30, 17}, {700, 0}};
  for (const auto& m : moves) {
    SCOPED_TRACE(testing::Message() << m[0] << "," << m[1]);
    reset_view_state();
    open();
    groundDirty = GD_REDRAW_ALL;
    harness->draw(kX, kY);
    groundDirty = GD_REDRAW;
    harness->draw(kX + m[0], kY + m[1]);
    const uint64_t scrolled = harness->frame_checksum();
    // The same harness draws the same position again, this time in full, as the reference for the
    // scrolled result.
    groundDirty = GD_REDRAW_ALL;
    harness->draw(kX + m[0], kY + m[1]);
    EXPECT_EQ(harness->frame_checksum(), scrolled);
    TearDown();
  }
}

TEST_F(BattleFrameTest, SteadyFrameDrawsNoStillTileButEveryAnimatedOne) {
  open({}, 200);
  groundDirty = GD_REDRAW_ALL;
  harness->draw(kX, kY);
  harness->poison(kPoison);
  // No request is set here, since the first frame left groundDirty at GD_NONE, and the scroll is
  // unchanged. Still tiles therefore keep the poison while animated ones overwrite theirs, so the
  // count must lie strictly between zero and the whole picture.
  harness->draw(kX, kY);
  const int untouched = count_cache_pixels(*harness, kPoison, harness->mode().height);
  EXPECT_GT(untouched, 0);
  EXPECT_LT(untouched, harness->mode().width * harness->mode().height);
}

TEST_F(BattleFrameTest, MissingGroundCacheRedrawsTheWholeGroundEveryFrame) {
  open();
  harness->set_ground_cache(false);
  // Drawn without a redraw request: with no cache to copy from, the frame has to draw the ground
  // by itself.
  harness->draw(kX, kY);
  const uint64_t first = harness->frame_checksum();
  // Any pixel the second frame failed to draw would keep the poison and change the checksum.
  harness->poison(kPoison);
  harness->draw(kX, kY);
  EXPECT_EQ(harness->frame_checksum(), first);
}

TEST_F(BattleFrameTest, CommandBarLeavesItsRowsOfTheFrameAlone) {
  open();
  plat::flags_set(runFlags, RF_COMMAND_BAR_BAND);
  harness->poison(kPoison);
  groundDirty = GD_REDRAW_ALL;
  harness->draw(kX, kY);
  const int32_t w = harness->mode().width, h = harness->mode().height;
  for (int32_t x : {0, w / 2, w - 1}) {
    EXPECT_EQ(harness->frame_pixel(x, h - kCommandBarRows), kPoison);
    EXPECT_EQ(harness->frame_pixel(x, h - 1), kPoison);
    // The row directly above the bar is the last one drawn, so this pins the edge to the exact
    // row.
    EXPECT_NE(harness->frame_pixel(x, h - kCommandBarRows - 1), kPoison);
  }
  EXPECT_EQ(harness->frame_checksum(0, h - kCommandBarRows), harness->cache_checksum(0, h - kCommandBarRows));
}

TEST_F(BattleFrameTest, PassesRunInTheirOrder) {
  open();
  gameMode = GM_BATTLE;
  plat::flags_set(uiFlags, UF_CURSOR_REDRAW);
  plat::flags_set(renderOptions, RO_DEBUG_OVERLAY);
  groundDirty = GD_REDRAW;
  // Queued sprites are the condition for the "sprite queue" step; the next test queues none and
  // that step is absent.
  passes.queuedSprites = 2;
  harness->draw(kX, kY);
  // These 14 steps are the 9 unconditional ones of the next test plus three cursor steps, the
  // sprite queue and the labels.
  const std::vector<std::string> expected = {"light texture", "light buffer", "clear effects", "flat",     "cursor",
                                             "first",         "sprite queue", "cursor",        "main",     "labels",
                                             "cursor",        "late",         "effects",       "frame end"};
  EXPECT_EQ(passes.steps, expected);
}

TEST_F(BattleFrameTest, OptionalPassesStayOutWhenTheirConditionsAreClear) {
  open();
  harness->draw(kX, kY);  // first frame, no request: nothing redrawn
  const std::vector<std::string> expected = {"light texture", "light buffer", "clear effects", "flat",     "first",
                                             "main",          "late",         "effects",       "frame end"};
  EXPECT_EQ(passes.steps, expected);
  EXPECT_EQ(flatSpriteQueue.count, 0);
}

TEST_F(BattleFrameTest, EveryFrameClearsTheMarkAndCountsOnce) {
  open();
  for (int32_t mode : {GM_DEPLOYMENT, GM_BATTLE}) {
    gameMode = mode;
    plat::flags_set(renderOptions, RO_FRAME_MARK | RO_DEBUG_OVERLAY);
    const int frames = gameClock.GetFrameCount();
    harness->draw(kX, kY);
    EXPECT_EQ(gameClock.GetFrameCount(), frames + 1);
    // Comparing the whole word shows that the mark is gone and also that the overlay bit, set
    // beside it, survived.
    EXPECT_EQ(renderOptions.load(), RO_DEBUG_OVERLAY);
  }
}

TEST_F(BattleFrameTest, BattleFramesBracketTheirSoundsWithCollectAndMix) {
  open();
  for (int32_t mode : {GM_DEPLOYMENT, GM_BATTLE}) {
    SCOPED_TRACE(mode);
    gameMode = mode;
    soundRequestCount[0] = 3;
    // Starts at -1 so that a flat pass that never ran fails the check instead of passing as zero
    // requests.
    int requestsAtCellPass = -1;
    // Drops the hooks of the previous round, one of which refers to that round's local variable.
    passes = PassRecorder{};
    passes.atFlatPass = [&] { requestsAtCellPass = soundRequestCount[0]; };
    // The mix numbers the categories afresh; without it they keep this mark.
    passes.atFrameEnd = [] {
      for (SoundRequest& c : soundCategories) c.category = 99;
    };
    harness->draw(kX, kY);
    // The 3 seeded requests must be gone by the flat pass in both modes, whereas the mix is
    // expected in GM_BATTLE alone.
    EXPECT_EQ(requestsAtCellPass, 0);
    const bool mixed = soundCategories[0].category != 99;
    EXPECT_EQ(mixed, mode == GM_BATTLE);
  }
}

TEST_F(BattleFrameTest, RequestWrittenDuringTheFrameIsKeptForTheNext) {
  open();
  groundDirty = GD_REDRAW;
  // Writes at the very end of the frame. The request is kept only if the frame clears groundDirty
  // earlier; clearing it after the passes would lose this one.
  passes.atFrameEnd = [] { groundDirty = GD_REDRAW_ALL; };
  harness->draw(kX, kY);
  EXPECT_EQ(groundDirty, GD_REDRAW_ALL);
}

TEST_F(BattleFrameTest, FrameStartTakesViewMapMasksAndClearsTheFrameWords) {
  open();
  referee.data.rules[0].deployAreaMask = 0x12;
  referee.data.goalAreaBits[0] = 0x340;
  // A decoy: the other side's mask must come from goalAreaBits[0], 0x340, and not from the second
  // rule's 0x7.
  referee.data.rules[1].deployAreaMask = 0x7;
  // Leftovers of an earlier frame, which the start of the next has to clear. Nothing on this map
  // refills the lists.
  drawList.count = 5;
  lateList.count = topList.count = 3;
  hoverText = "old";
  ambienceCounters[14] = 9;
  // Only FOG_OTHER_SIDES selects visibility map 1; zero and FOG_OFF both select map 0.
  for (uint32_t fog : {uint32_t{0}, uint32_t{FOG_OTHER_SIDES}, uint32_t{FOG_OFF}}) {
    fogOfWar = fog;
    harness->draw(kX, kY);
    EXPECT_EQ(viewMap, visibilityMaps[fog == FOG_OTHER_SIDES ? 1 : 0]);
  }
  EXPECT_EQ(deployMaskLocal, 0x12);
  EXPECT_EQ(deployMaskOther, 0x340);
  EXPECT_EQ(drawList.count, 0);
  EXPECT_EQ(lateList.count + topList.count, 0);
  EXPECT_EQ(hoverText, nullptr);
  EXPECT_EQ(ambienceCounters[14], 0);
  EXPECT_EQ(currentEntry, -1);
  EXPECT_FALSE(plat::flags_test(runFlags, RF_3D_PASS));
}

TEST_F(BattleFrameTest, ZoomedOutViewModeDrawsNothing) {
  open();
  harness->poison(kPoison);
  *displayHooks.viewModeWord = VIEW_ZOOMED_OUT;
  groundDirty = GD_REDRAW_ALL;
  harness->draw(kX, kY);
  EXPECT_EQ(harness->frame_pixel(100, 100), kPoison);
  EXPECT_TRUE(passes.steps.empty());
  // The request stays pending, so the ground is still redrawn once the view mode changes back.
  EXPECT_EQ(groundDirty, GD_REDRAW_ALL);
}

}  // namespace
