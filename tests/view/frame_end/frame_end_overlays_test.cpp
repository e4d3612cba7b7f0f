// The frame end after its topList walks: the move preview of a selection, the weather and light
// steps, the goal icons, the two ways of ending the frame (the order preview and the interface, or
// the system-memory frame brought into the back buffer) and the debug step.
#include <algorithm>
#include <vector>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/ambient_sounds.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "frame_end_fixture.h"
#include "gfx3d/lightning.h"
#include "platform/sys/crt_rand.h"
#include "render/primitives/render_target.h"
#include "view/battle_frame.h"
#include "view/cursor_choice.h"
#include "view/frame_end.h"
#include "view/hooks.h"
#include "view/view_inputs.h"

using namespace frameendtest;
using mainpasstest::DrawCall;
using mainpasstest::rec;

namespace {

using Names = std::vector<std::string>;

// The calls of the listed kinds, in order.
Names only(const Names& wanted) {
  Names out;
  for (const std::string& n : ends.names())
    if (std::find(wanted.begin(), wanted.end(), n) != wanted.end()) out.push_back(n);
  return out;
}

// The selection the command bar walks: troop and target cell each.
struct Target {
  int troop, col, row;
};
std::vector<Target> selection;
size_t nextTarget = 0;
// Asked with -1, it answers for the selection as a whole: 0 when empty, otherwise -3 whatever its
// size. A single troop number gets 0.
int32_t selection_count(int32_t troop) { return troop == -1 ? (selection.empty() ? 0 : -3) : 0; }
int32_t next_target(int32_t* col, int32_t* row) {
  // The end of the list gives -1 and sets the position back to 0, so the next walk starts at the
  // first target. A walk that stops before the -1 would leave the following one to begin in the
  // middle.
  if (nextTarget >= selection.size()) {
    nextTarget = 0;
    return -1;
  }
  const Target& t = selection[nextTarget++];
  *col = t.col, *row = t.row;
  return t.troop;
}

class OverlaysTest : public FrameEndTest {
 protected:
  void SetUp() override {
    FrameEndTest::SetUp();
    // The hooks are plain functions reading these two globals, which outlive a test, so they have
    // to be emptied for each one.
    selection.clear();
    nextTarget = 0;
    viewHooks.testSelection = selection_count;
    viewHooks.nextGroupMoveTarget = next_target;
    // Two different values other than zero, so that a swapped or dropped scroll argument shows up
    // in the recorded calls.
    frameScrollX = 40, frameScrollY = 30;
  }
  std::vector<EndCall> previews() const { return ends.of("group preview"); }
  // A seed whose first rand() % 31 is (or is not) 1.
  static unsigned seed_for(bool thunder) {
    // Seeds are tried upwards from 1 until the first draw fits. The search leaves the generator
    // one draw on, so the caller has to seed again with the result before the frame runs.
    for (unsigned s = 1;; ++s) {
      plat::srand(s);
      if ((plat::rand() % 31 == 1) == thunder) return s;
    }
  }
};

TEST_F(OverlaysTest, MovePreviewFollowsTheSelectionOrTheSelectedTroop) {
  orderTargetCol = 20, orderTargetRow = 10;
  selectedTroop = 5;
  struct Case {
    const char* what;
    int order;
    std::vector<Target> selected;
    std::vector<std::vector<int>> expected;  // troop, column, row
  };
  // The first selected target lands on the order target (20, 10) and the others keep their
  // distance from it: (32, 39) is 2 columns on and 1 row up from (30, 40), so it becomes (22, 9),
  // and (28, 44) becomes (18, 14). An attack, order 2, previews nothing even with a selection.
  const Case cases[] = {
      {"a move, one troop", 1, {}, {{5, 20, 10}}},
      {"a run, one troop", 6, {}, {{5, 20, 10}}},
      {"an attack", 2, {{7, 3, 3}}, {}},
      {"a selection of three", 1, {{7, 30, 40}, {8, 32, 39}, {9, 28, 44}}, {{7, 20, 10}, {8, 22, 9}, {9, 18, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pendingOrderKind = c.order;
    selection = c.selected;
    run();
    std::vector<std::vector<int>> got;
    for (const EndCall& p : previews()) {
      EXPECT_EQ(p.b, 40);
      EXPECT_EQ(p.c, 30);
      got.push_back({p.a, p.d, p.e});
    }
    EXPECT_EQ(got, c.expected);
  }
  // The selection of three from the last row is still in place, so the empty result shows that it
  // needs a selected troop as well.
  selectedTroop = -1;
  pendingOrderKind = 1;
  run();
  EXPECT_TRUE(previews().empty());
}

TEST_F(OverlaysTest, RainAndSnowFollowTheWeatherFlags) {
  // Bit 2 stands for rain and bit 8 for snow, independently of each other: 10 is 8 + 2 and gives
  // both, rain first, while 4 gives neither.
  const struct {
    uint32_t flags;
    Names drawn;
  } cases[] = {{0, {}}, {2, {"rain"}}, {8, {"snow"}}, {10, {"rain", "snow"}}, {4, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    ends.weatherFlags = c.flags;
    run();
    EXPECT_EQ(only({"rain", "snow"}), c.drawn);
    for (const EndCall& r : ends.of("rain")) EXPECT_EQ(r.a, 40);
  }
}

TEST_F(OverlaysTest, ThunderFrameFlashesAndPlaysTheOneThunderSound) {
  static const uint8_t sample[4] = {};
  // The thunder range starts at entry 17 and holds one sound, so a random pick within it can give
  // no other entry, and data, size and volume can be compared exactly.
  ambientSounds[17] = {sample, 4, 90};
  ambientFirst[AMBIENT_THUNDER] = 17, ambientCount[AMBIENT_THUNDER] = 1;
  struct Case {
    const char* what;
    int shade;
    uint32_t flags;
    bool lucky;  // the first rand() % 31 is 1
    int mode;    // of the full-screen quad, -1 none
  };
  // The flash, mode 0, needs the rain bit, a dark enough shade (140 will do, 128 will not) and the
  // lucky draw together. Taking away one of them still leaves the plain quad in mode 1; with shade
  // 0 there is no quad at all.
  const Case cases[] = {
      {"a thunder frame", 140, 2, true, 0}, {"no luck", 140, 2, false, 1},       {"shade too light", 128, 2, true, 1},
      {"no rain", 140, 8, true, 1},         {"no shade at all", 0, 2, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ends.shade = c.shade, ends.weatherFlags = c.flags;
    // Seeded directly before the frame, because the search fits the seed to the very first draw
    // after it.
    plat::srand(seed_for(c.lucky));
    run();
    const std::vector<EndCall> quads = ends.of("fullscreen");
    ASSERT_EQ(quads.size(), c.mode >= 0 ? 1u : 0u);
    if (c.mode < 0) continue;
    EXPECT_EQ(quads[0].c, c.mode);
    EXPECT_EQ(quads[0].colour, static_cast<uint32_t>(c.shade));
    const std::vector<EndCall> sounds = ends.of("sound");
    ASSERT_EQ(sounds.size(), c.mode == 0 ? 1u : 0u);
    if (c.mode == 0) {
      EXPECT_EQ(sounds[0].data, sample);
      EXPECT_EQ(sounds[0].a, 4);
      EXPECT_EQ(sounds[0].b, 90);
    }
  }
}

TEST_F(OverlaysTest, LightOverlayOnlyAwayFromFullDaylight) {
  struct Case {
    const char* what;
    bool dark;
    int darkCells;
    uint32_t ambient;
    bool drawn;
  };
  // Each of the three causes is enough by itself: the darkness flag, a count of dark cells above
  // zero, or an ambient colour other than 0xFFFFFFFF.
  const Case cases[] = {
      {"full daylight", false, 0, 0xFFFFFFFF, false},
      {"night hours", true, 0, 0xFFFFFFFF, true},
      {"darkened cells", false, 3, 0xFFFFFFFF, true},
      {"tinted ambient", false, 0, 0xC0C0C0C0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is cleared as well as set, since the night row would otherwise leave it on and the
    // rows after it would pass for the wrong reason.
    if (c.dark)
      plat::flags_set(uiFlags, UF_DARKNESS);
    else
      plat::flags_clear(uiFlags, UF_DARKNESS);
    darkCellCount = c.darkCells;
    ends.ambient = c.ambient;
    run();
    EXPECT_EQ(ends.of("light overlay").size(), c.drawn ? 1u : 0u);
  }
}

TEST_F(OverlaysTest, HoverTextAndFacingArrowJoinTheOnePass) {
  gameMode = GM_BATTLE;
  hoverText = "Kiste";
  displayHooks.viewMouse[0] = 300, displayHooks.viewMouse[1] = 200;
  run();
  const std::vector<EndCall> texts = ends.of("hover text");
  ASSERT_EQ(texts.size(), 1u);
  // The text stands 15 to the right of the mouse and 20 above it: 300 + 15 = 315 and 200 - 20 =
  // 180.
  EXPECT_EQ(texts[0].a, 315);
  EXPECT_EQ(texts[0].b, 180);
  EXPECT_EQ(texts[0].text, "Kiste");
  EXPECT_EQ(texts[0].blend, 1);
  EXPECT_FLOAT_EQ(texts[0].scaleX, 130.0f);
  EXPECT_FLOAT_EQ(texts[0].scaleY, 140.0f);
  EXPECT_EQ(only({"flares", "facing arrow", "hover text", "ticker"}),
            (Names{"flares", "facing arrow", "hover text", "ticker"}));
  // The recorders start fresh with each run(), so this counts the passes opened in a single frame;
  // a step that opened its own would raise it.
  EXPECT_EQ(mainpasstest::late.of("open pass").size(), 1u);

  gameMode = GM_DEPLOYMENT;
  hoverText = nullptr;
  run();
  EXPECT_TRUE(ends.of("facing arrow").empty());
  EXPECT_TRUE(ends.of("hover text").empty());
}

TEST_F(OverlaysTest, GoalIconsRunLeftFromTheirStartByTheScreenWidth) {
  open_art({10054, 10055, 10057, 10060});
  ends.goalsListed = true;
  // An icon's member is 10054 plus its step, so step 6 gives 10060. Slot 2 asks for the missing
  // 10056 and slots 3 and 6 are inactive, which leaves five icons out of eight.
  const int steps[kGoalSlots] = {0, 1, 2, 3, 6, 1, 0, 3};
  const int active[kGoalSlots] = {1, 1, 1, 0, 1, 1, 0, 1};  // 10056 is missing
  for (int i = 0; i < kGoalSlots; ++i) ends.goals[i].step = steps[i], ends.goals[i].active = active[i];
  struct Case {
    int width;
    std::vector<int> xs;
  };
  // The first icon starts 224 left of the screen width (1024 - 224 = 800, 800 - 224 = 576) and
  // each further one 80 more to the left. Skipped slots leave no gap.
  const Case cases[] = {{1024, {800, 720, 640, 560, 480}}, {800, {576, 496, 416, 336, 256}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    screenWidth = c.width;
    run();
    std::vector<int> xs, members;
    for (const DrawCall& s : rec.of("sprite")) {
      xs.push_back(s.x);
      EXPECT_EQ(s.y, 20);
      for (int m : {10054, 10055, 10057, 10060})
        if (s.image == art(m)) members.push_back(m);
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(members, (std::vector<int>{10054, 10055, 10060, 10055, 10057}));
    EXPECT_LT(xs.front() + 8, c.width);
  }
  ends.goalsListed = false;
  run();
  EXPECT_TRUE(rec.of("sprite").empty());
}

TEST_F(OverlaysTest, OrdinaryPathEndsWithPreviewInterfaceAndCursor) {
  plat::flags_set(uiFlags, UF_MINIMAP_SHOWN | UF_CURSOR_REDRAW);
  int32_t* r = displayHooks.minimapRect;
  r[0] = 896, r[1] = 640, r[2] = 1024, r[3] = 768;
  // Static because a lambda without captures can reach a static local but not an ordinary one.
  static std::vector<std::vector<int>> boxes;
  boxes.clear();
  viewHooks.drawFrameBox = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t style, int32_t blend) {
    boxes.push_back({x0, y0, x1, y1, style, blend});
  };
  // Lowered beforehand so that the 768 expected below can only come from the frame end putting the
  // full height back.
  renderTarget.clipBottom = renderTarget.height = 640;
  run();
  EXPECT_EQ(only({"cursor", "order preview", "tooltip", "minimap", "lock", "copy", "unlock", "debug overlay"}),
            (Names{"cursor", "order preview", "tooltip", "minimap", "cursor"}));
  EXPECT_EQ(ends.of("cursor").front().a, 0);
  EXPECT_EQ(ends.of("cursor").back().a, 1);
  // The box lies one pixel inside the minimap rectangle: 896 + 1 = 897 on the left, 1024 - 1 =
  // 1023 on the right.
  EXPECT_EQ(boxes, (std::vector<std::vector<int>>{{897, 641, 1023, 767, 2, -1}}));
  EXPECT_EQ(renderTarget.clipBottom, 768);
  EXPECT_EQ(renderTarget.height, 768);
}

TEST_F(OverlaysTest, MemoryFrameIsCopiedWithGlowStripsInTheirOwnScene) {
  renderOptions = RO_FRAME_BUFFER | RO_DEBUG_OVERLAY;
  std::vector<uint8_t> memory(static_cast<size_t>(1024) * 768 * 2);
  frameBuffer = memory.data();
  offscreenPitch = 2048;
  plat::flags_set(runFlags, RF_COMMAND_BAR_BAND);
  glowStripCount = 2;
  run();
  // The glow strips are drawn while the back buffer is unlocked, so the frame is copied under one
  // lock and the interface drawn under a second.
  EXPECT_EQ(
      only({"lock", "copy", "unlock", "glow strips", "tooltip", "minimap", "cursor", "order preview", "debug overlay"}),
      (Names{"lock", "copy", "unlock", "glow strips", "lock", "tooltip", "minimap", "cursor", "unlock",
             "debug overlay"}));
  const EndCall copy = ends.of("copy")[0];
  // Each lock adds its number to the pitch 2048, so 2049 proves that the copy used the first lock
  // and 2050 below that the debug step got the second one's. The copy leaves out the 128 rows of
  // the command bar band.
  EXPECT_EQ(copy.a, 2049);
  EXPECT_EQ(copy.b, (768 - 128) * 2048);
  EXPECT_EQ(ends.of("glow strips")[0].a, 2);
  EXPECT_EQ(renderTarget.renderPixels, ends.back.data() + 2);  // the second lock's pixels
  EXPECT_EQ(ends.of("debug overlay")[0].a, 2050);
  EXPECT_EQ(renderOptions.load() & RO_FRAME_BUFFER, RO_FRAME_BUFFER);

  // Without strips there is nothing to draw between copy and interface, and one lock serves for
  // both.
  glowStripCount = 0;
  run();
  EXPECT_EQ(only({"lock", "unlock", "glow strips"}), (Names{"lock", "unlock"}));
  glowStripCount = 0;
  // The vector ends with this test, so the global must not go on pointing into it.
  frameBuffer = nullptr;
}

TEST_F(OverlaysTest, FailedLockDrawsNothingOfTheMemoryPathButTheDebugStep) {
  renderOptions = RO_FRAME_BUFFER | RO_DEBUG_STEP;
  ends.lockFails = true;
  run();
  // No unlock may follow a lock that failed; the debug step still runs.
  EXPECT_EQ(
      only({"lock", "copy", "unlock", "glow strips", "tooltip", "minimap", "cursor", "order preview", "debug overlay"}),
      (Names{"lock", "debug overlay"}));
  EXPECT_EQ(renderOptions.load() & RO_FRAME_BUFFER, RO_FRAME_BUFFER);
}

TEST_F(OverlaysTest, DebugQuadOnlyInTheFrameWhereItsNumberChanges) {
  run();
  EXPECT_TRUE(rec.of("quad").empty());  // no debug step without its options
  renderOptions = RO_DEBUG_OVERLAY;
  const struct {
    int frame;
    // A quad is due when the number differs from that of the frame before, in either direction: 5
    // to 2 counts too. The first row draws with 0, so the remembered number does not begin as 0.
    size_t quads;
  } frames[] = {{0, 1}, {0, 0}, {0, 0}, {5, 1}, {5, 0}, {2, 1}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.frame);
    debugExplosionFrame = f.frame;
    run();
    const std::vector<DrawCall> quads = rec.of("quad");
    ASSERT_EQ(quads.size(), f.quads);
    EXPECT_EQ(ends.of("debug overlay").size(), 1u);
    if (quads.empty()) continue;
    // A square of 100 by 100 pixels in the bottom left corner: 768 - 100 = 668 down to 767.
    EXPECT_EQ(std::vector<int>({quads[0].x, quads[0].y, quads[0].x1, quads[0].y1}),
              std::vector<int>({0, 668, 99, 767}));
  }
}

}  // namespace
