// The deployment screen's object and its overview map on harness battles over the headless display:
// the two lists, a second entry, the campaign's extra heroes, the marker masks from generated TGA
// files, the map's geometry and deployment box, the sight from the deployment area and the
// overview picture file.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/registry.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/player_table.h"
#include "battle/control/reset.h"
#include "battle/troops/hooks.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/sight.h"
#include "battle/troops/troop_tables.h"
#include "data/ghlib.h"
#include "data/level_file.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "demodata/marker_masks.h"
#include "display_fixture.h"
#include "gfx3d/model_list.h"

#include "platform/sys/addrwin.h"
#include "support/battle_harness.h"
#include "testdata/sprite_encoder.h"
#include "testdata/testdata.h"
#include "testdata/unit_files.h"
#include "ui/battle/deployment_screen.h"
#include "ui/battle/hooks.h"
#include "ui/battle/overview_picture.h"
#include "ui/battle/reset.h"

namespace deployment_screen_test {

namespace {

// Far above the few troops a test places, so a limit holding it refuses nothing here. Tests lower
// single limits to 0 to force a refusal.
constexpr uint16_t kNoLimit = 800;
// The same bit goes into a cell's areaBits and into the player's deployAreaMask. A test that sets
// only one of the two has no deployment area.
constexpr uint16_t kDeployArea = 1u << 2;

// Tile element 1 of the level (the area overlay, and the ground of cells whose graphic is 1): one
// 42 x 42 hexagon in the address window.
class TileSprite {
 public:
  // Element 0 stays at its defaults and only element 1 gets a sprite, hence the count of 2. The
  // encoded bytes must fit the 8192 bytes of the block they are copied to.
  TileSprite() {
    testdata::SpriteShape shape;
    shape.width = shape.height = 42;
    shape.hexagon = true;
    const std::vector<uint8_t> bytes = testdata::solid_sprite(shape, 1);
    std::memcpy(memory.get(), bytes.data(), bytes.size());
    elements[1].frameCount = 1;
    elements[1].sprites.set(memory.get());
    tileElements = elements.data();
    tileElementCount = 2;
  }
  // Runs before the members are destroyed, so the global table pointer is cleared while the vector
  // and the sprite memory still exist.
  ~TileSprite() {
    tileElements = nullptr;
    tileElementCount = 0;
  }
  // The global tileElements points into this object's vector, so a copy would clear the table in
  // its destructor while the first object still needs it.
  TileSprite(const TileSprite&) = delete;
  TileSprite& operator=(const TileSprite&) = delete;

 private:
  // The sprite must lie in the address window, so the block comes from window_alloc and has to go
  // back through window_free, not delete.
  std::unique_ptr<void, void (*)(void*)> memory{plat::window_alloc(8192), plat::window_free};
  std::vector<TileElement> elements = std::vector<TileElement>(2);
};

// Fixture for a single-player battle in deployment mode on a 1024 x 768 display. SetUp makes a 12
// x 10 map. A test that needs another size calls map() again first, because that discards all
// troops, players and rules set so far.
class DeploymentTest : public dxtest::DisplayTest {
 protected:
  gh2test::ResetState state{reset_battle_ui_state, reset_control_state};

  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_EQ(create(1024, 768, 1), 1);
    map(12, 10);
    gameMode = GM_DEPLOYMENT;
    troopsHooks.multiplayerOn = [] { return 0; };
  }
  // Clears what any test of the family may leave behind, including the unit library opened by the
  // campaign tests and the loading flag set by render_file. The world goes before the display it
  // was built after.
  void TearDown() override {
    reset_battle_ui_state();
    close_lib(&unitLib);
    world.reset();
    gameMode = GM_NONE;
    plat::flags_clear(controlFlags, CF_LOADING_SCREEN);
    DisplayTest::TearDown();
  }

  // An open map of `width` x `height` cells; player 0 is the local player (controller 1) and may
  // deploy anything.
  void map(int width, int height) {
    // make_unique builds the new world before the assignment destroys the old one. Without this
    // reset both would exist for a moment and the old one's destructor would run last.
    world.reset();
    world = std::make_unique<gh2test::BattleWorld>(std::vector<std::string>(height, std::string(width, '.')));
    // Players and rules are entered only after this reset, which would otherwise wipe them. The
    // controllers 1 and 2 added here are those that troop() assigns.
    reset_control_state();
    playerTable.AddPlayer(1, 1);
    playerTable.AddPlayer(2, 2);
    DeploymentRules& r = referee.GetData()->rules[0];
    // Starting from a default object keeps a limit or an area mask of an earlier map() call from
    // carrying over.
    r = DeploymentRules{};
    r.maxUnits = r.maxHeroes = r.maxMages = r.maxCavalry = r.maxFoot = kNoLimit;
    r.maxArtillery = r.maxLargeEngines = r.maxWorkers = kNoLimit;
  }
  // A troop of player `owner` standing on (col, row), or waiting off the map.
  int troop(int slot, int col, int row, bool offMap, int owner = 0, int figures = 3) {
    const int t = world->add_troop(
        {.slot = slot, .col = col, .row = row, .figures = figures, .controller = owner == 0 ? 1 : 2, .owner = owner});
    // The troop is first placed on its cell like any other and then marked as waiting, so its
    // figures hold real map positions until the screen's Init changes them.
    if (offMap) troops[t]->mapFlags = 1;
    return t;
  }
  // Chains troops through groupLink: the leader's number in the high 16 bits, the next member in
  // the low 16, and 0xffff at the end. Leader 1 with members 2 and 3 gives 1:2 for troop 1, 1:3
  // for troop 2 and 1:0xffff for troop 3. All of them must exist already.
  static void group(int leader, std::vector<int> members) {
    int previous = leader;
    for (int m : members) {
      troops[previous]->groupLink = leader << 16 | m;
      previous = m;
    }
    troops[previous]->groupLink = leader << 16 | 0xffff;
  }
  // Replaces all area bits of the cell. The index uses the current mapWidth, so the call must come
  // after map().
  static void area(int col, int row, uint16_t bits) { cellAreas[row * mapWidth + col].areaBits = bits; }

  // Init reads troops, rules and cell areas, so a test sets these up before the call. The caller
  // owns the screen and can read its lists and surfaces directly.
  std::unique_ptr<CDeploymentScreen> init_screen() {
    auto screen = std::make_unique<CDeploymentScreen>();
    screen->Init();
    return screen;
  }
  static std::vector<int32_t> list(const int32_t* entries, int32_t count) { return {entries, entries + count}; }

  std::unique_ptr<gh2test::BattleWorld> world;
};

TEST_F(DeploymentTest, ListsHoldTheLocalOffMapTroopsAndEachBattleGroupOnceThroughItsLeader) {
  // Troop 0 stands alone and troops 1 to 3 become one group. The three after them each miss one
  // condition for being listed.
  const int single = troop(0, 1, 1, true);
  const int leader = troop(1, 3, 1, true);
  const int member = troop(2, 5, 1, true);
  const int last = troop(3, 7, 1, true);
  troop(4, 1, 5, false);                       // already on the map
  troop(5, 3, 5, true, 1);                     // another player's
  troops[troop(6, 5, 5, true)]->mapFlags = 3;  // the off-map byte is not exactly 1
  group(leader, {member, last});

  auto screen = init_screen();
  EXPECT_EQ(list(screen->troopList, screen->troopCount), std::vector<int32_t>{single});
  EXPECT_EQ(list(screen->groupList, screen->groupCount), std::vector<int32_t>{leader});
  // Each list has one entry here, so index 1 must hold the -1 that ends it.
  EXPECT_EQ(screen->troopList[1], -1);
  EXPECT_EQ(screen->groupList[1], -1);
  // The troop was placed on cell (1, 1), so zeros here show that Init turned map positions into
  // offsets.
  const Figure& first = *member_figure(*troops[single], 0);
  EXPECT_EQ(first.col, 0) << "listed troops keep offsets from their first figure";
  EXPECT_EQ(first.row, 0);
}

TEST_F(DeploymentTest, ListsStayEmptyWhenEveryOwnTroopIsOnTheMapOrMayNotDeploy) {
  troop(0, 1, 1, false);
  troop(1, 3, 1, false);
  const int refused = troop(2, 5, 1, true);
  // With the foot limit at 0 the harness troop is refused. The assertion below confirms this
  // first, so that an empty list is due to the refusal.
  referee.GetData()->rules[0].maxFoot = 0;  // the referee refuses the off-map troop
  ASSERT_FALSE(referee.CanDeploy(refused, 0));

  auto screen = init_screen();
  EXPECT_EQ(screen->troopCount, 0);
  EXPECT_EQ(screen->groupCount, 0);
}

TEST_F(DeploymentTest, ABrokenLeaderHalfAddsNoGroup) {
  const int t = troop(0, 1, 1, true);
  // The high half is 0x0fff, or 4095, which is not this troop's number, and the low half ends the
  // chain. The troop counts neither as single nor as a group's leader.
  troops[t]->groupLink = static_cast<int32_t>(0x0fff0000u | 0xffff);  // leader 4095
  auto screen = init_screen();
  EXPECT_EQ(screen->troopCount, 0);
  EXPECT_EQ(screen->groupCount, 0);
}

TEST_F(DeploymentTest, ASecondEntryKeepsTheToolRectanglesAndStartsInDeploymentModeOnTheMap) {
  troop(0, 1, 1, true);
  { init_screen(); }
  // Every value set from here on differs from what a fresh entry gives, so the checks can tell a
  // kept value from a reset one. The first screen is already destroyed at this point.
  toolButtonRects[3] = {10, 20, 30, 40};
  deployMapKind = DEPLOY_MAP_PICTURE;
  deployOrderMode = 1;
  deployPendingOrder = kDeployOrderPatrol;
  dragMode = DRAG_GROUP_EDITOR;
  dropFacing = 4;

  auto again = init_screen();
  EXPECT_EQ(toolButtonRects[3].left, 10);
  EXPECT_EQ(toolButtonRects[3].bottom, 40);
  EXPECT_EQ(deployMapKind, DEPLOY_MAP_OVERVIEW);
  EXPECT_EQ(deployOrderMode, 0);
  EXPECT_EQ(deployPendingOrder, 0);
  EXPECT_EQ(dragMode, DRAG_NOTHING);
  EXPECT_EQ(dropFacing, 0);
}

TEST_F(DeploymentTest, TheOpenHookMakesTheScreenAndTheCloseHookDeletesItWithItsMasks) {
  troop(0, 1, 1, true);
  open_deployment_screen();
  ASSERT_NE(deploymentScreen, nullptr);
  EXPECT_NE(deploymentScreen->mapSurface, nullptr);
  EXPECT_NE(deploymentScreen->dragSurface, nullptr);
  // Only the first kMarkerMasks slots are filled. The remaining ones must stay null, and after
  // closing the whole array must be null.
  for (int slot = 0; slot < kMarkerMasks; ++slot) EXPECT_NE(markerMasks[slot], nullptr) << slot;
  for (int slot = kMarkerMasks; slot < kMarkerMaskSlots; ++slot) EXPECT_EQ(markerMasks[slot], nullptr);
  close_deployment_screen();
  EXPECT_EQ(deploymentScreen, nullptr);
  for (MarkerMask* m : markerMasks) EXPECT_EQ(m, nullptr);
}

// ---- Campaign heroes ----

class CampaignHeroesTest : public DeploymentTest {
 protected:
  void SetUp() override {
    DeploymentTest::SetUp();
    std::vector<testdata::ArchiveEntry> entries;
    testdata::UnitType unit;
    testdata::put_text(unit, 0, "Held");
    testdata::put8(unit, 160, 1);
    testdata::put16(unit, 227, 10);
    testdata::put8(unit, 171, 1);
    unit.figures.resize(1);
    // The created troops use type numbers up to 265, so the library needs entries at least that
    // far. They are all the same unit because the tests compare only type numbers.
    for (int i = 0; i < 270; ++i) entries.push_back({"", testdata::unit_entry_bytes(unit), true});
    const std::string dat = (home.path() / "new_unit.dat").string(), key = (home.path() / "new_unit.key").string();
    ASSERT_TRUE(testdata::write_archive(dat, key, entries, false));
    open_lib(&unitLib, dat.c_str(), key.c_str(), 0);
    battleUiHooks.campaignActive = [] { return campaignOn; };
    battleUiHooks.campaignArmySize = [] { return static_cast<int32_t>(army.size()); };
    battleUiHooks.campaignArmyTroop = [](int32_t u) { return army[static_cast<size_t>(u)]; };
  }
  // The army and the campaign switch are static and outlast a test, so they return to their
  // starting values here.
  void TearDown() override {
    army.clear();
    campaignOn = true;
    DeploymentTest::TearDown();
  }
  // The army's troops stand in slots from 700 on; created troops take the first free ones.
  int hero(int i) { return world->add_troop({.slot = 700 + i, .col = i, .row = 8, .figures = 1, .hero = true}); }
  // An own troop of one figure, made without the harness's hero option and marked through magic
  // and unitKind instead.
  int mage(int i) {
    const int t = troop(700 + i, i, 8, false, 0, 1);
    troops[t]->magic = 1;
    troops[t]->unitKind = 34;
    return t;
  }
  // Reads slots in ascending order. Created troops take the first free slots, so the result is
  // also their order of creation. The army's slots from 700 on are left out.
  static std::vector<int> created_types() {
    std::vector<int> types;
    for (int t = 0; t < 700; ++t)
      if (troops[t] != nullptr) types.push_back(troops[t]->unitTypeId.get());
    return types;
  }
  // Static because the hook lambdas in SetUp capture nothing and could not reach members of the
  // fixture object.
  static inline std::vector<int32_t> army;
  static inline bool campaignOn = true;
};

TEST_F(CampaignHeroesTest, FiveTroopsJoinWhenTheBattleForbidsInfantryEnginesAndCavalryAndHeroesAreFew) {
  DeploymentRules& r = referee.GetData()->rules[0];
  r.maxFoot = r.maxLargeEngines = r.maxCavalry = 0;
  // The army has three troops but only two heroes. The mage does not count as the third, since
  // three heroes would keep the new troops out.
  army = {hero(0), hero(1), mage(2)};
  add_campaign_heroes();
  const std::vector<int> expected{259, 260, 264, 265, 263};
  ASSERT_EQ(created_types(), expected);
  for (int t = 0; t < 700; ++t) {
    if (troops[t] == nullptr) continue;
    // The new troops must wait off the map under the local player, or the deployment lists would
    // not offer them.
    EXPECT_EQ(troops[t]->mapFlags & 1, 1);
    EXPECT_EQ(troops[t]->controller, 1);
    EXPECT_EQ(troops[t]->owner, 0);
    EXPECT_EQ(troops[t]->deployCol, 0);
    EXPECT_EQ(member_figure(*troops[t], 0)->animKind, 0);
  }
}

TEST_F(CampaignHeroesTest, NoTroopJoinsWithThreeHeroesAnInfantryAllowanceOrOutsideACampaign) {
  struct Case {
    const char* what;
    int heroes;
    uint16_t maxFoot;
    bool campaign;
  };
  // Each case breaks one condition and leaves the others met: too many heroes, a foot limit above
  // 0, or no campaign.
  const Case cases[] = {{"three heroes", 3, 0, true}, {"infantry allowed", 2, 5, true}, {"no campaign", 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh map per case removes the heroes of the case before, whose slots would otherwise be
    // taken, and restores the rules. The army list is cleared too, as its numbers refer to the old
    // world.
    map(12, 10);
    DeploymentRules& r = referee.GetData()->rules[0];
    r.maxFoot = c.maxFoot;
    r.maxLargeEngines = r.maxCavalry = 0;
    army.clear();
    for (int i = 0; i < c.heroes; ++i) army.push_back(hero(i));
    campaignOn = c.campaign;
    add_campaign_heroes();
    EXPECT_TRUE(created_types().empty());
  }
}

// ---- Marker masks ----

// A 3 x 2 picture: rows "0 1 2" over "2 1 0" (top first).
demodata::MaskPicture picture(bool topFirst, std::vector<uint32_t> colours) {
  // The pixels are colour map indices and are always given top row first. topFirst only chooses
  // the row order in the file, so both orders must load to the same mask.
  demodata::MaskPicture p;
  p.width = 3;
  p.height = 2;
  p.pixels = {0, 1, 2, 2, 1, 0};
  p.colours = std::move(colours);
  p.topFirst = topFirst;
  return p;
}

std::vector<uint8_t> mask_bytes(const MarkerMask& m) { return {m.pixels, m.pixels + size_t{m.width} * m.height}; }

TEST(MarkerMask, RowsComeTopFirstAndTheBackgroundByteDecidesTheInversion) {
  struct Case {
    const char* what;
    bool topFirst;
    std::vector<uint32_t> colours;
    std::vector<uint8_t> expected;
  };
  // Inversion turns index 0 into 1 and any other index into 0, so 0 1 2 2 1 0 becomes 1 0 0 0 0 1.
  const std::vector<uint8_t> asStored{0, 1, 2, 2, 1, 0}, inverted{1, 0, 0, 0, 0, 1};
  const Case cases[] = {
      {"bottom-up, entry 0 non-zero: kept", false, {0xFFFFFF, 0, 0}, asStored},
      {"top-down, entry 0 non-zero: kept", true, {0xFFFFFF, 0, 0}, asStored},
      {"first pixel 0, entry 0 starts with 0: inverted", true, {0xFFFF00, 0, 0}, inverted},
  };
  // TGA colour entries are stored blue first, so 0xFFFF00 begins with a 0 byte although its other
  // two bytes are set. That first byte alone decides.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> file = demodata::mask_tga_bytes(picture(c.topFirst, c.colours));
    MarkerMask* m = marker_mask_from_tga(file.data(), file.size());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->width, 3);
    EXPECT_EQ(m->height, 2);
    EXPECT_EQ(mask_bytes(*m), c.expected);
    free_marker_mask(m);
  }
}

TEST(MarkerMask, ANonZeroFirstPixelInvertsWhenItsColourEntryStartsWithANonZeroByte) {
  demodata::MaskPicture p = picture(true, {0, 0, 0});
  // The first pixel now has index 2, so entry 2 decides, and the rule is the reverse of that for
  // index 0. Colour 0x000001 starts with byte 1 and inverts 2 0 0 2 2 0 to 0 1 1 0 0 1, while
  // colour 0 keeps the pixels.
  p.pixels = {2, 0, 0, 2, 2, 0};
  for (uint32_t colour : {0x000001u, 0x000000u}) {
    p.colours = {0, 0, colour};
    const std::vector<uint8_t> file = demodata::mask_tga_bytes(p);
    MarkerMask* m = marker_mask_from_tga(file.data(), file.size());
    ASSERT_NE(m, nullptr);
    const std::vector<uint8_t> expected =
        colour != 0 ? std::vector<uint8_t>{0, 1, 1, 0, 0, 1} : std::vector<uint8_t>{2, 0, 0, 2, 2, 0};
    EXPECT_EQ(mask_bytes(*m), expected) << colour;
    free_marker_mask(m);
  }
}

TEST(MarkerMask, ATruncatedResourceGivesNoMask) {
  const std::vector<uint8_t> file = demodata::mask_tga_bytes(picture(true, {0xFFFFFF}));
  // The header takes 18 bytes and the colour map 256 entries of 3 bytes, 768 in all. The lengths
  // therefore stop before any data, one byte short of the header, right after it, one byte short
  // of the map and one byte short of the file.
  for (size_t keep : {size_t{0}, size_t{17}, size_t{18}, size_t{18 + 767}, file.size() - 1}) {
    EXPECT_EQ(marker_mask_from_tga(file.data(), keep), nullptr) << keep;
  }
  std::vector<uint8_t> noMap = file;
  noMap[7] = 0;  // colour map entries of no bits
  EXPECT_EQ(marker_mask_from_tga(noMap.data(), noMap.size()), nullptr);
}

TEST(MarkerMask, TheProgramCarriesAllFifteenMasksAsGenerated) {
  for (const demodata::MarkerMaskSize& s : demodata::markerMaskSizes) {
    SCOPED_TRACE(s.resource);
    MarkerMask* m = load_marker_mask(s.resource);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->width, s.width);
    EXPECT_EQ(m->height, s.height);
    const demodata::MaskPicture p = demodata::marker_mask_picture(s.resource);
    // Comparing with the raw indices also shows that loading inverted none of these masks.
    EXPECT_EQ(mask_bytes(*m), p.pixels) << "the ellipse is drawn, the background not";
    free_marker_mask(m);
  }
  EXPECT_EQ(load_marker_mask(192), nullptr);
}

// ---- The deployment map ----

TEST_F(DeploymentTest, AHundredBySixtyMapGivesItsSurfaceViewAndPictureArea) {
  map(100, 60);
  auto screen = init_screen();
  ASSERT_NE(screen->mapSurface, nullptr);
  // A cell is 8 pixels wide and 7 high, so the surface measures 100 * 8 - 4 = 796 by 60 * 7 - 3 =
  // 417. The map height used for the view is 6 less, 411.
  EXPECT_EQ(screen->mapSurface->width(), 796);
  EXPECT_EQ(screen->mapSurface->height(), 417);
  EXPECT_EQ(screen->mapWidthPx, 796);
  EXPECT_EQ(screen->mapHeightPx, 411);
  // The wider side fills the 310 pixels of the picture and the other is scaled: 417 * 310 / 796
  // gives 162. The rest is split evenly, so the top is (310 - 162) / 2 = 74.
  const OverviewRect picture = overview_destination(796, 417);
  EXPECT_EQ(picture.top, 74);
  EXPECT_EQ(picture.bottom - picture.top, 162);
  EXPECT_EQ(picture.left, 0);
  EXPECT_EQ(picture.right, 310);
  EXPECT_EQ(deployMapRect.left, 480);
  EXPECT_EQ(deployMapRect.bottom, 407);
  EXPECT_EQ(deployView.right - deployView.left, 531);
  EXPECT_EQ(deployView.bottom - deployView.top, 360);
}

TEST_F(DeploymentTest, TheViewOfASmallMapIsTheMapItself) {
  map(40, 30);
  auto screen = init_screen();
  // By the same sizes, 40 * 8 - 4 = 316 and 30 * 7 - 3 - 6 = 201. Both are below the 531 x 360
  // view of the large map, so nothing is left to scroll.
  EXPECT_EQ(screen->mapWidthPx, 316);
  EXPECT_EQ(screen->mapHeightPx, 201);
  const OverviewRect tall = overview_destination(200, 400);
  // A tall source fills the height instead: 200 * 310 / 400 = 155 wide, and half of the remaining
  // 155 rounds down to 77.
  EXPECT_EQ(tall.left, 77);
  EXPECT_EQ(tall.right - tall.left, 155);
  EXPECT_EQ(tall.top, 0);
}

TEST_F(DeploymentTest, TheDeploymentBoxSurroundsTheAreaAndItsCellsAreSeen) {
  map(30, 30);
  // Declared before the screen so that the tile table is valid for as long as the screen exists.
  TileSprite tile;
  referee.GetData()->rules[0].deployAreaMask = kDeployArea;
  for (int row = 10; row <= 14; ++row)
    for (int col = 5; col <= 9; ++col) area(col, row, kDeployArea);
  const int enemy = troop(0, 25, 25, false, 1);
  auto screen = init_screen();
  EXPECT_EQ(deployAreaBox.minCol, 5);
  EXPECT_EQ(deployAreaBox.maxCol, 9);
  // Each band marks the area's cells of its four rows above and three below with its own row.
  EXPECT_EQ(deployAreaBox.minRow, 7);
  // A band at row r covers rows r - 4 to r + 3. The first to reach area row 10 is 7 and the last
  // to reach row 14 is 18, so the box is taller than the area.
  EXPECT_EQ(deployAreaBox.maxRow, 18);
  const uint8_t* seen = visibilityMaps[0];
  // The map is stored row by row, 30 cells each. The two cells checked are the middle of the area
  // and its top left corner.
  EXPECT_EQ(seen[12 * 30 + 7], 70);
  EXPECT_EQ(seen[10 * 30 + 5], 70);
  // Sight is worked out by a temporary troop in the scratch slot with its figure in slot 3980.
  // Both must be empty again, or the battle would start with an extra troop.
  EXPECT_EQ(troops[kScratchTroop], nullptr) << "the lookout troop is gone";
  EXPECT_EQ(figures[3980], nullptr);
  EXPECT_NE(troops[enemy], nullptr);
  // The area is tinted blue on the map, the open ground around it stays dark.
  auto pixel = [&](int col, int row) {
    uint16_t p;
    // Samples a point 2 pixels inside the cell, at 2 bytes a pixel. Cell (7, 12) is read at x =
    // 58, y = 86.
    std::memcpy(&p, screen->mapSurface->pixels() + (7 * row + 2) * screen->mapSurface->pitch() + 2 * (8 * col + 2), 2);
    return p;
  };
  // Blue is the low five bits in both 16-bit formats. Together with the next check this means blue
  // and nothing else.
  EXPECT_NE(pixel(7, 12) & 0x1f, 0);
  EXPECT_EQ(pixel(7, 12) & ~0x1f, 0);
  EXPECT_EQ(pixel(20, 22), 0);
}

TEST_F(DeploymentTest, WithoutADeploymentAreaTheBoxSurroundsTheOwnTroopsOnTheMap) {
  map(30, 30);
  troop(0, 4, 6, false);
  troop(1, 12, 3, false);
  troop(2, 25, 25, false, 1);  // an enemy does not count
  troop(3, 20, 20, true);      // nor does a troop waiting off the map
  auto screen = init_screen();
  // Troop 0 gives the smallest column and the largest row, troop 1 the other two. Counting the
  // enemy or the waiting troop would push the maxima to 25 or 20.
  EXPECT_EQ(deployAreaBox.minCol, 4);
  EXPECT_EQ(deployAreaBox.maxCol, 12);
  EXPECT_EQ(deployAreaBox.minRow, 3);
  EXPECT_EQ(deployAreaBox.maxRow, 6);
}

TEST_F(DeploymentTest, TheLookoutLeavesAFigureSlotOfTheLevelAlone) {
  map(20, 20);
  referee.GetData()->rules[0].deployAreaMask = kDeployArea;
  area(10, 10, kDeployArea);
  const int t = troop(0, 2, 2, false);
  Figure* levelFigure = member_figure(*troops[t], 0);
  // The slot the lookout would use now points to a figure of a real troop. The lookout must
  // neither replace the pointer nor change the figure's troop number.
  figures[3980] = levelFigure;  // a level that uses every figure number
  auto screen = init_screen();
  EXPECT_EQ(figures[3980], levelFigure);
  EXPECT_EQ(levelFigure->troop, t);
  EXPECT_EQ(troops[kScratchTroop], nullptr);
  // Removes the second pointer to the same figure before the world is torn down.
  figures[3980] = nullptr;
}

// ---- The overview picture file ----

TEST(OverviewPicturePath, TheFileNamesExtensionBecomesGhpAndANameWithoutOneGetsItAppended) {
  struct Case {
    const char* lastLevel;
    const char* expected;
  };
  // Only a dot after the last backslash starts an extension, so the one in my.levels does not
  // count. Of several dots the last one is used, and an empty name stays empty.
  const Case cases[] = {
      {"c:\\gh2\\levels\\Furt.gh2", "c:\\gh2\\levels\\Furt.ghp"},
      {"c:\\gh2\\levels\\Furt", "c:\\gh2\\levels\\Furt.ghp"},
      {"c:\\my.levels\\Furt", "c:\\my.levels\\Furt.ghp"},
      {"Furt.alt.gh2", "Furt.alt.ghp"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(overview_picture_path(c.lastLevel), c.expected) << c.lastLevel;
  const std::string longName(300, 'a');
  // The 300 characters are cut to kLastLevelChars before the four of .ghp are added.
  EXPECT_EQ(overview_picture_path(longName.c_str()).size(), kLastLevelChars + 4);
}

class OverviewFileTest : public DeploymentTest {
 protected:
  // Draws a small map and returns the bytes of the picture file written beside the level. The path
  // in LastLevel decides where that file goes, so the folder must exist and the registry value be
  // set before RenderMap runs.
  std::vector<uint8_t> render_file(bool loadingScreen) {
    map(24, 16);
    TileSprite tile;
    const std::filesystem::path level = home.drive_c() / "gh2" / "Furt.gh2";
    std::filesystem::create_directories(level.parent_path());
    write_registry_string("LastLevel", "c:\\gh2\\Furt.gh2");
    // Marks the diagonal from (0, 0) to (15, 15), which gives the picture something to show that
    // is not the same everywhere.
    for (int row = 0; row < 16; ++row) area(row % 24, row, kDeployArea);
    referee.GetData()->rules[0].deployAreaMask = kDeployArea;
    if (loadingScreen) plat::flags_set(controlFlags, CF_LOADING_SCREEN);
    // Init is not called. The size and surface are set by hand with the usual cell sizes, 188 x
    // 109 here, so that RenderMap runs alone.
    CDeploymentScreen screen;
    screen.mapWidthPx = 24 * 8 - 4;
    screen.mapHeightPx = 16 * 7 - 3;
    plat::dd::Surface* s = nullptr;
    create_surface(screen.mapWidthPx, screen.mapHeightPx,
                   plat::dd::DDSCAPS_OFFSCREENPLAIN | plat::dd::DDSCAPS_SYSTEMMEMORY,
                   DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, &s, nullptr);
    screen.mapSurface = s;
    screen.RenderMap();
    // If no file was written the stream fails to open and the result is an empty vector, which the
    // loading screen test relies on.
    std::ifstream in(home.drive_c() / "gh2" / "Furt.ghp", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static int32_t int_at(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  // Meaningful only after render_file, which leaves the drawn picture in the offscreen surface.
  static uint16_t offscreen_pixel(int x, int y) {
    plat::dd::Surface* off = dxDispDev->getOffscreen();
    uint16_t p;
    std::memcpy(&p, off->pixels() + y * off->pitch() + 2 * x, 2);
    return p;
  }
};

TEST_F(OverviewFileTest, OnFiveSixFiveTheRowsAreTheOffscreenPixels) {
  ASSERT_NE(renderFlags.load() & RF_565, 0u);
  const std::vector<uint8_t> file = render_file(false);
  // Four 32-bit header values take 16 bytes and 310 * 310 pixels of 2 bytes take 192200.
  ASSERT_EQ(file.size(), 192216u);
  EXPECT_EQ(int_at(file, 0), -1);
  EXPECT_EQ(int_at(file, 4), 24);
  EXPECT_EQ(int_at(file, 8), 16);
  EXPECT_EQ(int_at(file, 12), 24 * 16);
  int differing = 0, drawn = 0;
  for (int y = 0; y < kOverviewSide; ++y)
    for (int x = 0; x < kOverviewSide; ++x) {
      uint16_t p;
      std::memcpy(&p, file.data() + 16 + (y * kOverviewSide + x) * 2, 2);
      differing += p != offscreen_pixel(x, y);
      drawn += p != 0;
    }
  EXPECT_EQ(differing, 0);
  // Two black pictures would also match, so at least one pixel must be set.
  EXPECT_GT(drawn, 0) << "the deployment area shows in the picture";
}

TEST_F(OverviewFileTest, WithTheRotatingViewRunningNoFileIsWritten) { EXPECT_TRUE(render_file(true).empty()); }

class OverviewFile555Test : public OverviewFileTest {
 protected:
  // Skips the parent's SetUp because the pixel format must be chosen before create() makes the
  // display. The other settings are repeated, and the map is left to render_file.
  void SetUp() override {
    DisplayTest::SetUp();
    plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb555);
    ASSERT_EQ(create(1024, 768, 1), 1);
    gameMode = GM_DEPLOYMENT;
    troopsHooks.multiplayerOn = [] { return 0; };
  }
};

TEST_F(OverviewFile555Test, OnFiveFiveFiveEveryPixelIsWidened) {
  ASSERT_EQ(renderFlags.load() & RF_565, 0u);
  const std::vector<uint8_t> file = render_file(false);
  ASSERT_EQ(file.size(), 192216u);
  int differing = 0;
  for (int y = 0; y < kOverviewSide; ++y)
    for (int x = 0; x < kOverviewSide; ++x) {
      uint16_t p;
      std::memcpy(&p, file.data() + 16 + (y * kOverviewSide + x) * 2, 2);
      const uint16_t q = offscreen_pixel(x, y);
      // Red and green move up one bit to make room for the sixth green bit, which becomes 0, and
      // blue stays. White 0x7fff turns into 0xffdf.
      differing += p != static_cast<uint16_t>((q & 0x7fe0) << 1 | (q & 0x1f));
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(DeploymentTest, ThePreviewOfTheLevelFillsTheTopOfThePictureSurface) {
  plat::dd::Surface* s = nullptr;
  create_surface(310, 700, plat::dd::DDSCAPS_OFFSCREENPLAIN | plat::dd::DDSCAPS_SYSTEMMEMORY,
                 DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, &s, nullptr);
  ASSERT_NE(s, nullptr);
  panelSurface = s;
  // The product is cut to 16 bits, giving a pattern in which neighbouring pixels and rows differ.
  for (int i = 0; i < kOverviewSide * kOverviewSide; ++i) levelTrailer.preview[i] = static_cast<uint16_t>(i * 7);
  copy_level_preview();
  uint16_t p;
  // The last preview pixel is right only if every row advanced by the surface's pitch. Its index
  // is 309 * 310 + 309 = 96099, and times 7 cut to 16 bits that is 17333.
  std::memcpy(&p, s->pixels() + 309 * s->pitch() + 2 * 309, 2);
  EXPECT_EQ(p, static_cast<uint16_t>((309 * 310 + 309) * 7));
  // The global lets go of the surface before it is released. The shared level trailer is zeroed as
  // well, so later tests do not see the pattern.
  panelSurface = nullptr;
  dxsys::dx_system().ReleaseSurface(s);
  std::memset(&levelTrailer, 0, sizeof levelTrailer);
}

}  // namespace
}  // namespace deployment_screen_test
