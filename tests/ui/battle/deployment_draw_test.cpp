// The deployment screen's drawing on harness battles over the headless display: the masks and the
// circle in a memory target, the marker icons by troop, the panels' texts as recorded by the text
// layer, the markers and the attack preview on the deployment map, the paints that start from and
// keep to the off-screen copy, the drag picture and the battle-group editor.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/control/reset.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/path_work_maps.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "core/text_table.h"
#include "data/ghlib.h"
#include "data/level_file.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "display_fixture.h"
#include "platform/sys/paths.h"
#include "platform/testing/text_recorder.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "support/battle_harness.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_screen.h"
#include "ui/battle/order_drawing.h"
#include "ui/battle/reset.h"

namespace {

namespace gdi = plat::gdi;

constexpr uint16_t kNoLimit = 800;
// A pixel counts as drawn when it differs from this value, so no test may draw with this colour.
constexpr uint16_t kPaper = 0x0841;

// A memory picture as the render target, clipped to (left, top)-(right, bottom).
class MemoryTarget {
 public:
  // The render target keeps a raw pointer into pixels_, so the vector must never change its size
  // while the target is set. The pitch is in bytes, two for each pixel.
  MemoryTarget(int width, int height, int left, int top, int right, int bottom)
      : width_(width), pixels_(static_cast<size_t>(width) * height, kPaper) {
    set_render_target_clip(reinterpret_cast<uint8_t*>(pixels_.data()), width * 2, height, left, top, right, bottom);
  }
  // Runs before the vector is freed, so the render target never points at released memory.
  ~MemoryTarget() { reset_render_target(); }
  // A copy would reset the render target when it goes, while the first object is still drawing.
  MemoryTarget(const MemoryTarget&) = delete;
  MemoryTarget& operator=(const MemoryTarget&) = delete;
  // There is no range check; the caller keeps to the picture.
  uint16_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  int drawn() const {
    return static_cast<int>(std::count_if(pixels_.begin(), pixels_.end(), [](uint16_t p) { return p != kPaper; }));
  }
  // The drawn pixels as rows of '#' and '.' over (x0, y0)-(x0 + w, y0 + h).
  std::vector<std::string> picture(int x0, int y0, int w, int h) const {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int x = x0; x < x0 + w; ++x) row += at(x, y) != kPaper ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

 private:
  int width_;
  std::vector<uint16_t> pixels_;
};

TEST(DeployMasks, AnArrowTouchingTheClipEdgeIsNotDrawnAtAll) {
  struct Case {
    int x, y;
    bool drawn;
  };
  // Clip (10, 10)-(30, 30): the mask needs x + 8 < 30 and y + 8 < 30.
  for (const Case c : {Case{10, 10, true}, Case{21, 21, true}, Case{22, 10, false}, Case{10, 22, false},
                       Case{9, 10, false}, Case{10, 9, false}}) {
    // A new picture for each case, so that drawn() counts this arrow alone.
    MemoryTarget target(40, 40, 10, 10, 30, 30);
    // At x = 21 the sum 29 is below 30 and the arrow appears. At 22 it is 30 and nothing is drawn,
    // though the mask would cover columns 22 to 29 only. Each refused case breaks the rule at just
    // one edge.
    draw_mask8(deployArrowMasks[0], 0xf800, c.x, c.y);
    EXPECT_EQ(target.drawn() > 0, c.drawn) << c.x << "," << c.y;
    if (c.drawn) {
      EXPECT_EQ(target.picture(c.x, c.y, 8, 8),
                (std::vector<std::string>{"....#...", "...###..", "..#####.", ".#..#..#", "....#...", "....#...",
                                          "....#...", "....#..."}));
    }
  }
}

TEST(DeployMasks, AMarkerIconIsClippedPixelByPixelAndANullOneDrawsNothing) {
  // A 6 x 4 icon of all pixels, centred on the clip's left edge: its top-left at (7, 18).
  std::vector<uint8_t> bytes(8 + 24, 1);
  // An 8-byte head is followed by one byte for each of the 24 pixels. The buffer was filled with
  // ones, head included, so width and height have to be written before the icon is drawn.
  auto* icon = reinterpret_cast<MarkerMask*>(bytes.data());
  icon->width = 6;
  icon->height = 4;
  MemoryTarget target(40, 40, 10, 19, 30, 30);
  draw_marker_mask(icon, 0x001f, 10, 20);
  // The icon covers columns 7 to 12 and rows 18 to 21. The clip takes the three columns left of 10
  // and the row above 19, which leaves 3 x 3 pixels.
  EXPECT_EQ(target.picture(7, 18, 6, 4), (std::vector<std::string>{"......", "...###", "...###", "...###"}));
  draw_marker_mask(nullptr, 0x001f, 20, 25);
  // Still the nine pixels of the first icon, so the null one added none.
  EXPECT_EQ(target.drawn(), 9);
}

TEST(DeployMasks, ACircleOfRadiusSevenSetsThePixelsOfItsStepping) {
  MemoryTarget target(40, 40, 0, 0, 40, 40);
  draw_circle16(20, 20, 7, 0x07e0);
  // The part shown starts at (12, 12), so the centre is column 8 of row 8. The gaps in the ring
  // belong to the expected result: another way of stepping fails here even if its circle looks
  // rounder.
  EXPECT_EQ(target.picture(12, 12, 17, 17), (std::vector<std::string>{
                                                ".................",
                                                ".......#.#.......",
                                                ".....##...##.....",
                                                "....#.......#....",
                                                "...#.........#...",
                                                "..#...........#..",
                                                "..#...........#..",
                                                ".#.............#.",
                                                ".................",
                                                ".#.............#.",
                                                "..#...........#..",
                                                "..#...........#..",
                                                "...#.........#...",
                                                "....#.......#....",
                                                ".....##...##.....",
                                                ".......###.......",
                                                ".................",
                                            }));
}

// The harness battle on the headless 1024 x 768 display with a generated art archive; every text
// call is recorded.
class DeployDrawTest : public dxtest::DisplayTest {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so it encloses everything a
  // test does.
  gh2test::ResetState state{reset_battle_ui_state, reset_control_state};

  // The order matters: the display has to exist before anything draws on it, and players and rules
  // are entered after the control state was reset.
  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_EQ(create(1024, 768, 1), 1);
    world = std::make_unique<gh2test::BattleWorld>(std::vector<std::string>(12, std::string(30, '.')));
    reset_control_state();
    playerTable.AddPlayer(1, 1);
    playerTable.AddPlayer(2, 2);
    DeploymentRules& r = referee.GetData()->rules[0];
    r = DeploymentRules{};
    // All maxima start without a limit, so a test sets only the one it is about.
    r.maxUnits = r.maxHeroes = r.maxMages = r.maxCavalry = r.maxFoot = kNoLimit;
    r.maxArtillery = r.maxLargeEngines = r.maxWorkers = kNoLimit;
    gameMode = GM_DEPLOYMENT;
    // The battle counts as one without other players on the network.
    troopsHooks.multiplayerOn = [] { return 0; };
    open_art();
    std::memset(&levelTrailer.info, 0, sizeof levelTrailer.info);
    // Copies eight characters without an end mark; the zeros written just before supply it.
    std::memcpy(levelTrailer.info.name, "Am Fluss", 8);
    // Switched on last, so nothing from the preparation is in the record.
    gdi::text_record(true);
  }
  // Goes backwards through SetUp: the screen's state first, then the archive and the world it
  // draws from, and the display at the end.
  void TearDown() override {
    gdi::text_record(false);
    gdi::clear_text_calls();
    reset_battle_ui_state();
    close_lib(&artLib);
    world.reset();
    gameMode = GM_NONE;
    // The flag word is shared, so a loading screen left on by the deployment screen must not reach
    // the next test.
    plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
    DisplayTest::TearDown();
  }

  // Pictures of the art archive: the background, list rows and thumb, tool bar and buttons.
  void open_art() {
    // The keys are entry numbers in the archive and the values are widths and heights. The map is
    // sorted, so its last key gives the number of entries needed: 10041 makes 10042.
    std::map<int, std::pair<int, int>> sizes{{10035, {64, 64}},  {10037, {194, 62}}, {10038, {194, 62}},
                                             {10039, {194, 62}}, {10040, {221, 70}}, {10041, {10, 20}},
                                             {10000, {560, 100}}};
    // Entries 10001 to 10016 are of one size, 45 x 27.
    for (int i = 1; i <= 16; ++i) sizes[10000 + i] = {45, 27};
    std::vector<testdata::ArchiveEntry> entries(static_cast<size_t>(sizes.rbegin()->first) + 1);
    // Entries start as absent and only those listed in the map are filled, so the archive holds no
    // pictures beyond the listed ones.
    for (testdata::ArchiveEntry& e : entries) e.present = false;
    for (const auto& [entry, size] : sizes) {
      testdata::SpriteShape s;
      s.width = size.first;
      s.height = size.second;
      entries[static_cast<size_t>(entry)] = {"GRAPHIC  ", testdata::solid_sprite(s, 2), true};
    }
    ASSERT_TRUE(plat::create_dirs("c:\\lib"));
    ASSERT_TRUE(testdata::write_archive("c:\\lib\\art.dat", "c:\\lib\\art.key", entries, true));
    // The archive and its key file must be written before this call. TearDown closes it again.
    ASSERT_NE(open_lib(&artLib, "c:\\lib\\art.dat", "c:\\lib\\art.key", 1), nullptr);
  }

  // Owner 0 is the local player and gets controller 1; any other owner gets controller 2.
  int troop(int slot, int col, int row, int owner = 0, int figures = 3) {
    return world->add_troop(
        {.slot = slot, .col = col, .row = row, .figures = figures, .controller = owner == 0 ? 1 : 2, .owner = owner});
  }
  // Links troops into a battle group, the first being the leader. The upper 16 bits of each link
  // hold the leader and the lower 16 the next member, or 0xffff at the end: for troops 3 and 4
  // that is 3 << 16 | 4 and then 3 << 16 | 0xffff. The list must not be empty.
  static void chain(std::vector<int> members) {
    const int leader = members[0];
    for (size_t k = 0; k < members.size(); ++k)
      troops[members[k]]->groupLink = leader << 16 | (k + 1 < members.size() ? members[k + 1] : 0xffff);
  }
  // Fills the map of player 0, the local one, so that sight hides nothing.
  static void see_all() { std::fill(visibilityMaps[0], visibilityMaps[0] + mapCellCount, 70); }

  // Opening the screen writes texts of its own, so they are dropped and a test sees only those of
  // its own paints. Troops are placed before this call, so the screen finds them when it opens.
  CDeploymentScreen& open() {
    open_deployment_screen();
    gdi::clear_text_calls();
    return *deploymentScreen;
  }

  static plat::dd::Surface* back() { return dxDispDev->getBackBuffer(); }
  static plat::dd::Surface* off() { return dxDispDev->getOffscreen(); }
  // The pitch counts bytes, so the row is stepped in bytes and x is doubled. Coordinates are not
  // checked.
  static uint16_t pixel(plat::dd::Surface* s, int x, int y) {
    uint16_t p;
    std::memcpy(&p, s->pixels() + y * s->pitch() + 2 * x, 2);
    return p;
  }
  static void put(plat::dd::Surface* s, int x, int y, uint16_t p) {
    std::memcpy(s->pixels() + y * s->pitch() + 2 * x, &p, 2);
  }
  // Read at run time, because the bits that make up red depend on the pixel format of the display.
  static uint16_t red() { return static_cast<uint16_t>(channelMasks[CM_RED]); }

  // The recorded DrawText calls whose rectangle starts inside (left, top)-(right, bottom).
  static std::vector<gdi::TextCall> texts_in(int left, int top, int right, int bottom) {
    // Only the top left corner of the rectangle decides, with the right and bottom edges excluded.
    // A text that starts inside may run out of the area and still counts.
    std::vector<gdi::TextCall> in;
    for (const gdi::TextCall& c : gdi::recorded_text_calls())
      if (c.rect.left >= left && c.rect.left < right && c.rect.top >= top && c.rect.top < bottom) in.push_back(c);
    return in;
  }
  // The whole text must be equal; a part of a longer one is not enough.
  static bool has_text(const std::string& text) {
    for (const gdi::TextCall& c : gdi::recorded_text_calls())
      if (c.text == text) return true;
    return false;
  }
  // The height the text layer records for a font of the display.
  static int font_height(int font) {
    // Writes a single letter in the font and reads back what was recorded for it. The record is
    // emptied before and after, so this must be called before the paint whose texts a test wants
    // to keep.
    gdi::HDC dc = gdi::get_surface_dc(off());
    gdi::SelectObject(dc, fonts[font]);
    gdi::clear_text_calls();
    gdi::TextOut(dc, 0, 0, "x", 1);
    gdi::release_dc(dc);
    const int height = gdi::recorded_text_calls().at(0).height;
    gdi::clear_text_calls();
    return height;
  }

  std::unique_ptr<gh2test::BattleWorld> world;
};

// ---- The marker icons ----

TEST_F(DeployDrawTest, ASingleFigureTroopGetsTheIconOfTheFirstRuleItMatches) {
  struct Case {
    const char* what;
    int fullStrength;
    uint8_t troopClass, subClass, unitKind, rangedKind, magic, groupClass, moveFlags, overrun;
    uint16_t hitPoints;
    bool secondAnimation;
    int slot;
  };
  // Several rows match more than one rule, and that fixes their order. Class 18 wins over ranged
  // kind 27, ranged kind 8 over class 111, and class 111 over magic 2. Hit points divide the
  // engines that overrun: 500 is heavy, 499 light. A result of -1 means no icon.
  const Case cases[] = {
      {"a regiment gets arrows", 2, 18, 0, 0, 0, 0, 0, 0, 0, 10, true, -1},
      {"no figures, no icon", 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, true, -1},
      {"class 18", 1, 18, 0, 0, 27, 0, 0, 0, 0, 10, true, 6},
      {"class 153 moving as a block", 1, 153, 0, 0, 0, 0, 0, 1, 0, 10, true, 7},
      {"class 153 in formation", 1, 153, 0, 0, 0, 0, 0, 0, 0, 10, true, 0},
      {"ranged kind 8", 1, 111, 0, 0, 8, 0, 0, 0, 0, 10, true, 10},
      {"ranged kind 29", 1, 0, 0, 0, 29, 0, 0, 0, 0, 10, true, 11},
      {"class 'o'", 1, 111, 0, 0, 0, 2, 0, 0, 0, 10, true, 4},
      {"class 'p'", 1, 112, 0, 0, 0, 0, 0, 0, 0, 10, true, 5},
      {"unit type 217 moving as a block", 1, 0, 0, 217, 0, 0, 0, 1, 0, 10, true, 8},
      {"an engine without a second animation", 1, 0, 50, 0, 0, 0, 0, 0, 0, 10, false, 12},
      {"a heavy engine that overruns", 1, 31, 0, 0, 0, 0, 0, 0, 3, 500, true, 13},
      {"a light engine", 1, 0, 31, 0, 0, 0, 0, 0, 3, 499, true, 14},
      {"a mounted mage", 1, 0, 0, 0, 0, 2, 162, 0, 0, 10, true, 3},
      {"a mage", 1, 0, 0, 0, 0, 2, 0, 0, 0, 10, true, 2},
      {"a mounted hero", 1, 20, 0, 0, 0, 0, 162, 0, 0, 10, true, 1},
  };
  // One troop serves all cases, so each case has to write every field the rules read; a field left
  // out would keep the value of the case before.
  const int t = troop(0, 2, 2, 0, 1);
  Troop& troop = *troops[t];
  Figure& first = *figures[troop.figureList[0].get()];
  for (const Case& c : cases) {
    troop.fullStrength = static_cast<uint8_t>(c.fullStrength);
    troop.troopClass = c.troopClass;
    troop.subClass = c.subClass;
    troop.unitKind = c.unitKind;
    troop.rangedKind = c.rangedKind;
    troop.magic = c.magic;
    troop.groupClass = c.groupClass;
    troop.moveFlags = c.moveFlags;
    troop.overrun = c.overrun;
    troop.hitPoints = c.hitPoints;
    // Any raw value other than zero stands for an existing second animation; without it the engine
    // gets icon 12.
    first.anims[1].raw = c.secondAnimation ? 20000u : 0u;
    EXPECT_EQ(deploy_marker_slot(troop), c.slot) << c.what;
  }
}

// ---- Unit values and rules ----

TEST_F(DeployDrawTest, TheUnitValuesPanelShowsOnlyItsFrameWithoutACurrentTroop) {
  troop(0, 2, 2);
  CDeploymentScreen& s = open();
  // Set after opening, since the screen may have chosen a current troop by itself.
  s.currentTroop = -1;
  draw_unit_values_panel(s);
  // The troop on the map must not be taken as a substitute: no text starts anywhere in the panel.
  EXPECT_TRUE(texts_in(231, 523, 603, 751).empty());
}

TEST_F(DeployDrawTest, MemberLinesFollowTheChainFromTheLeaderAndStopAtSix) {
  std::vector<int> group;
  // Two rows of four troops, three columns apart so that their figures have room.
  for (int k = 0; k < 8; ++k) group.push_back(troop(k + 1, 2 + 3 * (k % 4), 2 + 2 * (k / 4)));
  const int single = troop(10, 2, 8);
  // The number in each name is the troop's index, so the expected lines show the order in which
  // the chain was followed.
  for (int t : group) std::snprintf(troops[t]->name, sizeof troops[t]->name, "Trupp %d", t);
  std::snprintf(troops[group[2]]->text, sizeof troops[group[2]]->text, "Die Dritten");
  chain(group);  // more members than a group may hold, as a broken level may link them
  CDeploymentScreen& s = open();
  // Member lines begin 151 pixels below the panel's top; what starts above that belongs to the
  // values.
  const int lineTop = 523 + 151;
  auto member_lines = [&] { return texts_in(231, lineTop, 603, 751); };

  s.currentTroop = single;
  draw_unit_values_panel(s);
  EXPECT_TRUE(member_lines().empty()) << "a troop outside battle groups";
  EXPECT_FALSE(texts_in(231, 523, 603, lineTop).empty()) << "its values are written";

  // The texts of the single troop would otherwise count among the member lines.
  gdi::clear_text_calls();
  // The third member is current, yet the list has to begin with the leader.
  s.currentTroop = group[2];
  draw_unit_values_panel(s);
  const std::vector<gdi::TextCall> lines = member_lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "Trupp 1");
  // A troop with a text of its own shows it before its name.
  EXPECT_EQ(lines[2].text, "Die Dritten / Trupp 3");
  EXPECT_EQ(lines[2].colour, 0xffu) << "the current troop in red";
  EXPECT_EQ(lines[1].colour, 0u);
  // The sixth line lies 55 pixels below the first, so the lines are 11 pixels apart.
  EXPECT_EQ(lines[5].rect.top, lineTop + 55);
}

TEST_F(DeployDrawTest, TheDescriptionTakesTheLargerFontUpTo320Characters) {
  CDeploymentScreen& s = open();
  // With this flag the panel shows the level's description; with 0, as in the next test, it shows
  // the rules.
  deployShowFlags = 1;
  const int large = font_height(12), small = font_height(11);
  // If both fonts had the same height, the check below could not tell which one was used.
  ASSERT_NE(large, small);
  for (const auto& [length, height] : {std::pair{320, large}, std::pair{321, small}}) {
    // The whole field is filled and then cut at the length wanted, so the text has exactly 320 or
    // 321 characters. One more than 320 already takes the smaller font.
    std::memset(levelTrailer.info.generalDescription, 'a', sizeof levelTrailer.info.generalDescription);
    levelTrailer.info.generalDescription[length] = 0;
    gdi::clear_text_calls();
    draw_rules_panel(s);
    const std::vector<gdi::TextCall> texts = texts_in(641, 523, 1013, 751);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.size(), static_cast<size_t>(length));
    EXPECT_EQ(texts[0].height, height) << length;
  }
}

TEST_F(DeployDrawTest, TheRulesSayWhatTheLocalPlayerMayStillDeploy) {
  CDeploymentScreen& s = open();
  deployShowFlags = 0;
  // A reference into the referee's own data, so a change here is seen by the next paint without
  // further calls.
  DeploymentRules& r = referee.GetData()->rules[0];
  struct Case {
    const char* what;
    uint8_t wholeArmy;
    uint16_t overall, heroes;
    const char* text;
  };
  // The sentence depends on three fields. No limit anywhere gives "may", or "must" when deployMax
  // is set. An overall maximum of 0 rules out every unit, and a limit on one kind alone leads to
  // the list.
  for (const Case& c : {Case{"no limit", 0, kNoLimit, kNoLimit, "Sie d\xFCrfen Ihre gesamte Armee aufstellen."},
                        Case{"the whole army", 1, kNoLimit, kNoLimit, "Sie m\xFCssen Ihre gesamte Armee aufstellen."},
                        Case{"nothing more", 0, 0, kNoLimit, "Sie d\xFCrfen keine weiteren Einheiten aufstellen."},
                        Case{"limits", 0, kNoLimit, 0, "Sie d\xFCrfen nur folgende Einheiten aufstellen."}}) {
    r.deployMax = c.wholeArmy;
    r.maxUnits = c.overall;
    r.maxHeroes = c.heroes;
    gdi::clear_text_calls();
    draw_rules_panel(s);
    EXPECT_TRUE(has_text(c.text)) << c.what;
  }

  // The table: "alle" for no limit, "keine" for none, else the maximum and the deployed count.
  r.maxUnits = kNoLimit;
  r.maxHeroes = 0;
  r.maxMages = 5;
  r.deployedMages = 2;
  r.maxFoot = 900;
  gdi::clear_text_calls();
  draw_rules_panel(s);
  // Texts from x = 797 onwards are the value columns, gathered by their height on the screen. A
  // limited kind is written in three pieces, which is why a row holds a list.
  std::map<int, std::vector<std::string>> rows;
  for (const gdi::TextCall& c : gdi::recorded_text_calls())
    if (!c.drawText && c.rect.left >= 797) rows[c.rect.top].push_back(c.text);
  EXPECT_EQ(rows[580], std::vector<std::string>{"alle"});
  EXPECT_EQ(rows[600], std::vector<std::string>{"keine"});
  // Five mages are allowed and two stand already, and both numbers are shown; the difference is
  // not worked out.
  EXPECT_EQ(rows[620], (std::vector<std::string>{"5", " - ", "2"}));
  EXPECT_EQ(rows[640], std::vector<std::string>{"alle"});
}

TEST_F(DeployDrawTest, TheToolTipLineShowsTheHoveredButtonsTextOrTheLevelName) {
  // The file goes into the test's own directory for drive C, where the program then finds it as
  // c:\deu2.lng.
  ASSERT_TRUE(testdata::write_lng((home.drive_c() / "deu2.lng").string(), {{"AUF_3", "Info"}, {"AUF_15", "Start"}}));
  ASSERT_EQ(lngTable2.Open("c:\\deu2.lng"), 1);
  CDeploymentScreen& s = open();
  struct Case {
    int32_t hover;
    const char* text;
  };
  for (const Case c : {Case{0, "Am Fluss"}, Case{1 << 3, "Info"}, Case{1 << 15, "Start"}}) {
    // Bit n of the hover word stands for the button whose text has the key AUF_n, so 1 << 3 asks
    // for AUF_3. With no bit set, the level's name fills the line.
    toolButtonHover = c.hover;
    gdi::clear_text_calls();
    draw_tool_bar(s);
    const std::vector<gdi::TextCall> tips = texts_in(490, 5, 1000, 37);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].text, c.text);
  }
}

// ---- The deployment map ----

TEST_F(DeployDrawTest, AnEnemyTroopIsDrawnOnlyWhereTheLocalPlayerSeesItsCells) {
  const int enemy = troop(0, 4, 4, 1, 2);  // figures on (4, 4) and (5, 4)
  troops[enemy]->side = 1;
  CDeploymentScreen& s = open();
  deployView = {0, 0, 531, 360};
  deployMapKind = DEPLOY_MAP_OVERVIEW;
  // Done after opening: all cells are hidden first, and then only (4, 4) is uncovered.
  std::fill(visibilityMaps[0], visibilityMaps[0] + mapCellCount, 0);
  visibilityMaps[0][4 * mapWidth + 4] = 70;
  // Facing 0 gives the arrow that points up. The pixel tested lies on its stem, so another facing
  // would put it in a different place.
  for (int i = 0; i < 2; ++i) figures[troops[enemy]->figureList[i].get()]->facing = 0;
  s.Draw(0x10);
  // An up arrow's stem: column 4 of its mask, rows 4..7; the arrow's top-left is the cell point
  // moved by (-5, -2). Cell (c, 4): x = 480 + 3 + 8c, y = 47 - 7 + 28.
  auto stem = [&](int col) { return pixel(back(), 480 + 3 + 8 * col - 5 + 4, 47 - 7 + 28 - 2 + 6); };
  // The pixel for column 4 is (514, 72); for column 5 it is (522, 72). The two masks are 8 pixels
  // wide and 8 apart, so neither arrow can colour the other's pixel.
  EXPECT_EQ(stem(4), red());
  EXPECT_NE(stem(5), red()) << "the second figure's cell is not seen";
}

TEST_F(DeployDrawTest, TheAttackPreviewTakesTheApproachCellByTheTroopsRange) {
  const int shooter = troop(0, 2, 5, 0, 1);
  troops[shooter]->rangedKind = 1;
  // The preview uses two thirds of this, so 12 gives 8 cells.
  troops[shooter]->longRange = 12;
  CDeploymentScreen& s = open();
  // A hidden target cell would bring sight into a test that is about range alone.
  see_all();
  deployView = {0, 0, 531, 360};
  deployMapKind = DEPLOY_MAP_OVERVIEW;
  deployOrderMode = 1;
  deployPendingOrder = 4;
  s.currentTroop = shooter;
  // The pixel of a cell on the overview map: 8 to a column, 7 to a row, and odd rows 4 further
  // left. Cell (8, 5) lies at (543, 75).
  auto point = [](int col, int row) { return std::pair{480 + 3 + 8 * col - ((row & 1) ? 4 : 0), 47 - 7 + 7 * row}; };
  // Reads the route from the shared path map, which the paint fills. Only row 5 is looked at, as
  // the troop and both targets stand on it.
  auto marked = [] {
    std::vector<int> cols;
    for (int col = 0; col < mapWidth; ++col)
      if (pathMarks[5 * mapWidth + col] == kRouteMark) cols.push_back(col);
    return cols;
  };
  struct Case {
    int target;
    std::vector<int> marks;  // columns marked on row 5
  };
  // Two thirds of the range is 8 cells: 6 cells away the troop shoots from where it stands; 20
  // away it walks west along the row to a cell one step and then 8 + 1 steps from the target.
  for (const Case& c : {Case{8, {}}, Case{22, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}) {
    const auto [x, y] = point(c.target, 5);
    // The preview takes its target from the pointer, so the mouse is set on the target cell before
    // the paint.
    mouseX = x;
    mouseY = y;
    s.Draw(0x10);
    EXPECT_EQ(marked(), c.marks) << c.target;
    EXPECT_EQ(pixel(back(), x, y + 35), red()) << "the circle of radius 35 around the target";
    // Without a route the troop shoots from its own cell in column 2; otherwise the last marked
    // column is where it stops.
    const int approach = c.marks.empty() ? 2 : c.marks.back();
    // All points have the same y, so the line is level and its middle is sure to lie on it. For
    // the target in column 22 the ends are x = 575 and 655, and the pixel is 615.
    EXPECT_EQ(pixel(back(), (point(approach, 5).first + x) / 2, y), red()) << "the line from the target";
  }
}

// ---- Paints from the off-screen copy ----

TEST_F(DeployDrawTest, APartialPaintStartsFromTheOffscreenCopyAndKeepsWhatItDrew) {
  CDeploymentScreen& s = open();
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) put(back(), x, y, 0x1234);
  // The value written before is one the paint has to remove. If the copy were not taken first, it
  // would remain outside the part drawn; if the result were not saved, the part drawn would differ
  // between the two surfaces.
  s.Draw(0x20);
  int differing = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) differing += pixel(back(), x, y) != pixel(off(), x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(DeployDrawTest, TheDragPictureFollowsThePointerButIsNeverKept) {
  const int t = troop(0, 2, 2);
  troops[t]->mapFlags = 1;
  // In a string like this a hex escape swallows every hex digit after it. The letter g is none, so
  // the literal need not be split here.
  std::snprintf(troops[t]->name, sizeof troops[t]->name, "Speertr\xE4ger");
  CDeploymentScreen& s = open();
  ASSERT_EQ(s.troopCount, 1);
  paint_drag_picture(s.dragSurface, false, 0);
  EXPECT_TRUE(has_text("Speertr\xE4ger"));
  // A single red pixel marks the drag picture, so its place can be found again after the paint.
  put(s.dragSurface, 3, 3, red());
  dragMode = DRAG_LIST_ENTRY;
  mouseX = 100;
  mouseY = 600;
  s.Draw(0x02);
  // The picture's top left corner lies at the pointer, so its pixel (3, 3) appears at (103, 603).
  // It must not reach the off-screen copy, or the picture would leave a trail as the pointer
  // moves.
  EXPECT_EQ(pixel(back(), 103, 603), red());
  EXPECT_NE(pixel(off(), 103, 603), red());
  // The keyed green of the picture is not copied.
  EXPECT_EQ(pixel(back(), 100 + 240, 600 + 70), pixel(off(), 100 + 240, 600 + 70));

  // A row past the list leaves the picture green and writes nothing.
  gdi::clear_text_calls();
  paint_drag_picture(s.dragSurface, true, 0);
  EXPECT_TRUE(gdi::recorded_text_calls().empty());
  // The red pixel is gone too, so the picture is painted over completely each time.
  EXPECT_EQ(pixel(s.dragSurface, 3, 3), static_cast<uint16_t>(channelMasks[CM_GREEN]));
}

TEST_F(DeployDrawTest, APaintKeepsTheReloadBitOfTheRunFlags) {
  CDeploymentScreen& s = open();
  // Both states are tried, with false first because the bit is set only in the second round. A
  // paint may neither lose the bit nor leave it behind.
  for (const bool reload : {false, true}) {
    if (reload) plat::flags_set(runFlags, RF_RELOAD_MODELS);
    s.Draw(0x20);
    EXPECT_EQ((runFlags.load() & RF_RELOAD_MODELS) != 0, reload);
  }
  // The word is shared with other tests, so the bit must not stay set.
  plat::flags_clear(runFlags, RF_RELOAD_MODELS);
}

// ---- The battle-group editor ----

TEST_F(DeployDrawTest, TheGroupEditorRecordsAMemberBoxForEachMemberOfTheEditedGroup) {
  const int leader = troop(1, 2, 2);
  const int member = troop(2, 2, 6);
  chain({leader, member});
  CDeploymentScreen& s = open();
  // The second member is current, yet the boxes below begin with the leader: the group is taken
  // from its start, not from the current troop.
  s.currentTroop = member;
  dragMode = DRAG_GROUP_EDITOR;
  s.Draw(0);
  EXPECT_EQ(memberBoxCount, 0) << "the first paint draws the static part";
  // Only this second paint fills the boxes, so code that looks up a member by its box must wait
  // for it.
  s.Draw(-1);
  ASSERT_EQ(memberBoxCount, 2);
  EXPECT_EQ(memberBoxTroops[0], leader);
  EXPECT_EQ(memberBoxTroops[1], member);
  for (int k = 0; k < 2; ++k) {
    // A box without width or height could never be hit by the pointer.
    EXPECT_LT(memberBoxes[k].left, memberBoxes[k].right);
    EXPECT_LT(memberBoxes[k].top, memberBoxes[k].bottom);
  }
  EXPECT_TRUE(has_text("Form"));
}

}  // namespace
