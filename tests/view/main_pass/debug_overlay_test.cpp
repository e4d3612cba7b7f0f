// The debug overlay's text: its lines in order, the hover cell with its objects and figures, the
// render path's names, the referee in red, and the network traffic.
#include <cstdio>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "gfx3d/texture_font.h"
#include "late_pass_fixture.h"
#include "render/primitives/pixel_format.h"
#include "view/debug_overlay.h"
#include "view/debug_overlay_inputs.h"
#include "view/hooks.h"

namespace debug_overlay_test {

using namespace mainpasstest;

namespace {

constexpr int kTroop = 3, kLeader = 10;

// Searching backwards from position 0 can only match at the very start, so an empty prefix matches
// every string.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Draws the overlay into a fresh recorder and looks its lines up by how they begin, so most tests
// don't depend on a line's position.
class DebugOverlayTest : public LatePassTest {
 protected:
  // d3dMode is a global that the render line test changes; back at 0 it can't reach later tests.
  void TearDown() override {
    d3dMode = 0;
    LatePassTest::TearDown();
  }
  // The options replace the whole word, so a caller that wants text plus another option must
  // combine the bits itself. The arguments 2048, 1024 and 768 come back in the render line as
  // pitch and resolution.
  void draw(uint32_t options = RO_DEBUG_OVERLAY) {
    renderOptions = options;
    late = LateRecorder{};
    draw_debug_overlay(2048, 1024, 768, 0);
  }
  // The first text that begins with the prefix, empty when none does.
  std::string line(const std::string& prefix) const {
    for (const std::string& t : late.texts())
      if (starts_with(t, prefix)) return t;
    return {};
  }
  // Keeps the drawing order, which the object test relies on.
  std::vector<std::string> lines_starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& t : late.texts())
      if (starts_with(t, prefix)) out.push_back(t);
    return out;
  }
};

TEST_F(DebugOverlayTest, WithoutItsTextBitItOnlyOpensAndClosesThePass) {
  draw(0x400);
  ASSERT_EQ(late.calls.size(), 2u);
  EXPECT_EQ(late.calls[0].what, "open pass");
  EXPECT_EQ(late.calls[1].what, "close pass");
  // The font is set up even when no text follows, so these values hold for the bare pass too.
  const CTextureFont& font = textFonts[0];
  EXPECT_EQ(font.blendMode, 0);
  EXPECT_EQ(font.colour, 0u);
  EXPECT_EQ(font.backColour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(font.scaleX, 100.0f);
  EXPECT_FLOAT_EQ(font.scaleY, 136.0f);
}

TEST_F(DebugOverlayTest, LinesRunDownTheLeftEdgeWithTheRefereeInRed) {
  hoverCol = 4, hoverRow = 4;
  cpuSpeed = 450;
  draw();
  const std::vector<LateCall> texts = late.of("text");
  // The empty second entry accepts any beginning; that line is checked by its contents further
  // down.
  const std::vector<std::string> starts = {"FPS:", "", "OffScreen:", "KX:4 KY:4", "Map:", "Wind  Rist:", " || Sound:"};
  // The extra one is the referee line, which is read at index starts.size() below.
  ASSERT_GE(texts.size(), starts.size() + 1);
  for (size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE(texts[i].text);
    EXPECT_TRUE(starts_with(texts[i].text, starts[i]));
    EXPECT_EQ(texts[i].x, 0);
    // Lines are 18 pixels apart, which puts the referee line, the eighth, at 18 * 7 = 126.
    EXPECT_EQ(texts[i].y, static_cast<int>(18 * i));
    EXPECT_EQ(texts[i].colour, 0u);
  }
  EXPECT_NE(texts[0].text.find("CPSpeed:450"), std::string::npos);
  EXPECT_NE(texts[1].text.find(" Threads Main:"), std::string::npos);
  const LateCall& referee = texts[starts.size()];
  EXPECT_EQ(referee.colour, 0xFFFF0000u);
  EXPECT_EQ(referee.back, 0x7F7F7F7Fu);
  EXPECT_EQ(referee.y, static_cast<int>(18 * starts.size()));
  // The red and its grey background must be undone after the referee line, or later text would
  // inherit them.
  EXPECT_EQ(textFonts[0].colour, 0u);
  EXPECT_EQ(textFonts[0].backColour, 0xFFFFFFFFu);
  EXPECT_EQ(late.calls.back().what, "close pass");
  // Off the map the cell's lines are left out.
  hoverCol = -1;
  // The wind line doesn't depend on the cell and has to stay when the map line goes.
  draw();
  EXPECT_TRUE(line("Map:").empty());
  EXPECT_FALSE(line("Wind  Rist:").empty());
}

TEST_F(DebugOverlayTest, EveryObjectOfTheHoverCellHasALine) {
  units->add_obj_rows(2);
  // Row 1 supplies the c=4 and n=-3 of the battlement's line. The object with graphic 300 has no
  // row among the two and prints just its type name.
  units->obj_row(1).kind = 4;
  units->obj_row(1).objId = -3;
  hoverCol = 6, hoverRow = 5;
  // Each new object goes to the front of the chain: the last added is printed first.
  units->add_object(6, 5, 29, 1);
  units->add_object(6, 5, 0, 300);
  units->add_object(6, 5, 31, 5);
  units->add_object(6, 5, 19, 77);
  draw();
  const std::vector<std::string> objects = lines_starting("hsc.type=");
  const std::vector<std::string> expected = {
      "hsc.type=19  hsc.wat=77  Artefakt 77",
      "hsc.type=31  hsc.wat=5  ",
      "hsc.type=0  hsc.wat=300  Objekt",
      "hsc.type=29  hsc.wat=1  Zinne  obj[].c=4  obj[].n=-3  obj[].phasen=1",
  };
  EXPECT_EQ(objects, expected);
}

TEST_F(DebugOverlayTest, FiguresShowTheirTroopsStateByName) {
  Troop& t = units->add_troop(kTroop, kLeader, {{4, 4}});
  std::snprintf(t.name, sizeof t.name, "Lanzer");
  t.melee = 7, t.rangedKind = 2, t.magic = 1, t.facing = 3;
  figures[kLeader]->hp = 44;
  figures[kLeader]->facing = 9;
  hoverCol = 4, hoverRow = 4;
  struct Case {
    uint8_t state;
    const char* name;
  };
  // State 33 is the last one with a name; 34 is the first past the names and 200 lies far beyond,
  // and both must print question marks.
  const Case cases[] = {{0, "B_NIX"}, {19, "B_FLUCHT_2"}, {33, "B_WEHREN"}, {34, "??"}, {200, "??"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    t.state = c.state;
    draw();
    // Ein is the troop, Bas its first figure, and Dir joins the troop's facing 3 with the figure's
    // own 9.
    EXPECT_EQ(line("Ein:"),
              std::string("Ein:3 Bas:10 Name:Lanzer Bef:") + c.name + " Nah:7 Fern:2 Magie:1 HP:44 Dir:3-9");
  }
}

TEST_F(DebugOverlayTest, RenderLineNamesTheDirect3DMode) {
  struct Case {
    int mode;
    uint32_t options;
    int format565;
    uint32_t flags;
    const char* text;
  };
  // A negative mode prints Offscreen, zero or a positive one Backbuffer, and the size of the
  // number picks the name: 1 Ramp, 2 RGB, 3 MMX, 4 HAL. RO_NO_3D forces Keiner even for -4. Flag
  // 0x2 adds MMX and 0x4 adds 3DNOW; with neither, two spaces remain after Yes or No.
  const Case cases[] = {
      {-4, 0, 1, 0, "OffScreen:No  ResX:1024  ResY:768  Pitch:2048  D3D Render:HAL Offscreen 565"},
      {-4, RO_NO_3D, 1, 0, "OffScreen:No  ResX:1024  ResY:768  Pitch:2048  D3D Render:Keiner Offscreen 565"},
      {4, RO_FRAME_BUFFER, 0, 0x6,
       "OffScreen:Yes MMX 3DNOW ResX:1024  ResY:768  Pitch:2048  D3D Render:HAL Backbuffer 555"},
      {0, 0, 1, 0x2, "OffScreen:No MMX ResX:1024  ResY:768  Pitch:2048  D3D Render:Keiner Backbuffer 565"},
      {1, 0, 1, 0, "OffScreen:No  ResX:1024  ResY:768  Pitch:2048  D3D Render:Ramp Backbuffer 565"},
      {-2, 0, 1, 0, "OffScreen:No  ResX:1024  ResY:768  Pitch:2048  D3D Render:RGB Offscreen 565"},
      {3, 0, 1, 0, "OffScreen:No  ResX:1024  ResY:768  Pitch:2048  D3D Render:MMX Backbuffer 565"},
      {7, 0, 1, 0, "OffScreen:No  ResX:1024  ResY:768  Pitch:2048  D3D Render:Unbekannt Backbuffer 565"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    d3dMode = c.mode;
    pixelFormat565 = c.format565;
    renderFlags = c.flags;
    draw(RO_DEBUG_OVERLAY | c.options);
    EXPECT_EQ(line("OffScreen:"), c.text);
  }
}

TEST_F(DebugOverlayTest, NetworkTrafficListsTheLastMessageTypes) {
  // A static can be used by the hook lambda without a capture. The assignment after it restarts
  // the count when the test runs again in the same process.
  static int graphs = 0;
  graphs = 0;
  viewHooks.multiplayerOn = [] { return 1; };
  viewHooks.drawTrafficGraph = [] { ++graphs; };
  viewHooks.trafficStats = [](TrafficStats* out) {
    *out = empty_traffic_stats();
    out->bytesReceived = 5000;
    out->bytesSent = 12000;
    // The elapsed time would be -50 seconds here; taken as one second, 5000 bytes received give
    // 5000b/s.
    out->startSecond = gameClock.GetSeconds() + 50;  // a start past the clock counts as one second
    out->received.type[0] = 60, out->received.repeats[0] = 3;
    out->received.type[2] = 15, out->received.repeats[2] = 1;
    out->sent.type[9] = 52, out->sent.repeats[9] = 2;
  };
  draw();
  EXPECT_EQ(graphs, 1);
  std::vector<LateCall> columns;
  // The traffic columns start at x 600 and 800, while the other lines stand at the left edge.
  for (const LateCall& c : late.of("text"))
    if (c.x >= 600) columns.push_back(c);
  // Two headings and the three slots filled above; the empty slots print nothing.
  ASSERT_EQ(columns.size(), 5u);
  // A slot's line stands at 16 + 14 * slot: slot 2 at 44, slot 9 at 142. Empty slots thus leave
  // gaps, and the number before the name is the repeat count.
  const struct {
    int x, y;
    const char* text;
  } expected[] = {
      {600, 0, "Incoming:5kb,5000b/s"},   {600, 16, "3 GHOST_TAKEOVER"},     {600, 44, "1 UNIT_BEFEHL"},
      {800, 0, "Outgoing:12kb,12000b/s"}, {800, 142, "2 WILL_TOGGLE_PAUSE"},
  };
  for (size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(columns[i].x, expected[i].x);
    EXPECT_EQ(columns[i].y, expected[i].y);
    EXPECT_EQ(columns[i].text, expected[i].text);
  }
  // No network game, no traffic.
  viewHooks.multiplayerOn = [] { return 0; };
  draw();
  EXPECT_TRUE(line("Incoming:").empty());
  // The graph hook must not run either, so the count stays at 1 from the first draw.
  EXPECT_EQ(graphs, 1);
}

}  // namespace
}  // namespace debug_overlay_test
