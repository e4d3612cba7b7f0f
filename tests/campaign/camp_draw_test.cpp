// The camp screens' values, panels and composed frames, probed on the panels' surfaces, the back
// buffer and the recorded texts.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/troops/troop_tables.h"
#include "camp_fixture.h"
#include "campaign/camp_values.h"
#include "display/dxdriver.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"

namespace camptest {
namespace {

// The mask of the red channel is itself the pixel of full red, so comparisons hold in whatever
// 16-bit layout the masks describe.
uint16_t red() { return static_cast<uint16_t>(channelMasks[CM_RED]); }

// The recorded texts after the first `label`, up to `count` of them.
std::vector<std::string> after(const std::vector<std::string>& texts, const std::string& label, size_t count) {
  // Only the first match counts, so a test that draws twice clears the record in between, or it
  // would read the older values.
  auto it = std::find(texts.begin(), texts.end(), label);
  // A label that was not drawn gives an empty list, which fails the caller's comparison instead of
  // reading past the end.
  if (it == texts.end()) return {};
  ++it;
  // The count is cut to what remains after the label: asked for 4 with 2 texts left, it returns 2.
  return std::vector<std::string>(it, it + std::min<ptrdiff_t>(count, texts.end() - it));
}

class CampDrawTest : public CampTest {
 protected:
  void SetUp() override {
    CampTest::SetUp();
    armyCamp.Open(1, 5000);
    clear_texts();
  }
  // The surface is looked up at each call, since one test closes and reopens the camp.
  plat::dd::Surface* card() { return armyCamp.panelSurface[kCardPanel]; }
  plat::dd::Surface* tiles() { return armyCamp.panelSurface[kRosterPanel]; }
  // Index and troop slot must change together, as the camp keeps both. The index must lie within
  // the roster, which is read unchecked.
  void select(int index) {
    armyCamp.selectedIndex = index;
    armyCamp.selectedTroop = armyCamp.roster[static_cast<size_t>(index)].troopSlot;
  }
};

// A value changed by an item comes back as its bitwise complement, as the armour check at the end
// spells out; shown() and item_changed() take number and mark apart.
TEST_F(CampDrawTest, MeleeTakesTheStrongerWeaponThenTheBonuses) {
  const ArmyUnit& plain = add_unit(kRegiment);
  const Troop& t = *troops[plain.troopSlot];
  // Without a weapon the troop's own melee counts. With one, the item's melee plus the troop's
  // size takes its place, and the bonus is added either way.
  const int base = t.melee + t.meleeBonus;
  const struct {
    int first, second, shown;
    bool changed;
  } cases[] = {
      {0, 0, base, false},
      {3, 0, 7 + t.size + t.meleeBonus, true},      // item 3: melee 7
      {4, 3, 12 + t.size + t.meleeBonus, true},     // the second, weaker one does not replace it
      {3, 4, 12 + t.size + t.meleeBonus, true},     // the second, stronger one does
      {1, 0, 7 + t.size + t.meleeBonus + 2, true},  // item 1: melee 7 and bonus 2
      {20, 0, base, false},                         // item 20: armour, no melee
  };
  for (const auto& c : cases) {
    ArmyUnit u = plain;
    // A slot holds the item id plus 1, and 0 when empty, so item 3 is stored as 4.
    u.items[0] = static_cast<uint8_t>(c.first ? c.first + 1 : 0);
    u.items[1] = static_cast<uint8_t>(c.second ? c.second + 1 : 0);
    const int v = melee_with_items(plain.troopSlot, u);
    EXPECT_EQ(shown(v), c.shown) << c.first << "," << c.second;
    EXPECT_EQ(item_changed(v), c.changed) << c.first << "," << c.second;
  }
  ArmyUnit armoured = plain;
  armoured.items[0] = 20 + 1;
  EXPECT_EQ(armour_with_items(plain.troopSlot, armoured), ~(t.armour + 3));
}

// In these cases the hero's 200 falls to half, 100, while the 40 and the 20 of the other two fall
// to three quarters, 30 and 15.
TEST_F(CampDrawTest, ALevelZeroTroopShowsFewerHitPoints) {
  const struct { int type, hitPoints, levelZero; } cases[] = {{kHero, 200, 100}, {kRegiment, 40, 30}, {3, 20, 15}};
  for (const auto& c : cases) {
    // The reference points into the roster's vector and is done with before the next add_unit,
    // which may move the units.
    const ArmyUnit& u = add_unit(c.type);
    Troop& t = *troops[u.troopSlot];
    ASSERT_EQ(t.hitPoints.get(), c.hitPoints);
    t.level = 1;
    EXPECT_EQ(shown_hit_points(u.troopSlot), c.hitPoints) << c.type;
    t.level = 0;
    EXPECT_EQ(shown_hit_points(u.troopSlot), c.levelZero) << c.type;
  }
}

TEST_F(CampDrawTest, TheSpeedItemDoublesAFootTroopsSpeedAndMarksIt) {
  add_unit(kRegiment, 37);
  add_unit(kCavalry, 37);
  add_unit(kRegiment);
  // Units 0 and 2 are of the same type, so this one speed serves both: doubled for the carrier,
  // plain for the other.
  const int speed = troops[armyCamp.roster[0].troopSlot]->speed;
  const struct {
    int index;
    int shownSpeed;
    bool marked;
  } cases[] = {{0, 2 * speed, true}, {1, troops[armyCamp.roster[1].troopSlot]->speed, false}, {2, speed, false}};
  for (const auto& c : cases) {
    select(c.index);
    clear_texts();
    armyCamp.DrawLists(CAMP_CARD);
    EXPECT_EQ(after(texts(), "Geschwindigkeit", 2), (std::vector<std::string>{":", std::to_string(c.shownSpeed)}))
        << c.index;
    // Comparing two truth values checks both directions: red where the item counts, no red for the
    // cavalry, which carries the same item without gaining from it.
    EXPECT_EQ(pixel(card(), 425, 91) == red(), c.marked) << c.index;
  }
}

TEST_F(CampDrawTest, AUnitWithoutItemsShowsPlainValuesAndNoMarks) {
  add_unit(kRegiment);
  add_unit(kRegiment, 20);
  select(0);
  armyCamp.DrawLists(CAMP_ROSTER);
  const Troop& t = *troops[armyCamp.roster[0].troopSlot];
  EXPECT_EQ(after(texts(), "Nahkampf", 2), (std::vector<std::string>{":", std::to_string(t.melee + t.meleeBonus)}));
  for (auto [x, y] : {std::pair{230, 91}, {230, 117}, {230, 143}, {325, 91}, {325, 130}, {425, 91}})
    EXPECT_NE(pixel(card(), x, y), red()) << x << "," << y;
  // Tile 0 has no marks; tile 1's armour item marks its armour.
  for (auto [x, y] : {std::pair{60, 51}, {60, 66}, {94, 66}, {128, 51}, {128, 66}})
    EXPECT_EQ(pixel(tiles(), x, y), static_cast<uint16_t>(channelMasks[CM_GREEN])) << x << "," << y;
  // Unit 1 stands one tile height below unit 0, so the same offsets apply: its armour spot at
  // (128, 51) loses the green while (60, 51) keeps it.
  EXPECT_NE(pixel(tiles(), 128, kTileHeight + 51), static_cast<uint16_t>(channelMasks[CM_GREEN]));
  EXPECT_EQ(pixel(tiles(), 60, kTileHeight + 51), static_cast<uint16_t>(channelMasks[CM_GREEN]));
}

TEST_F(CampDrawTest, ASummaryWithoutUnitsShowsNoSharesAndTheGoldAsTotal) {
  armyCamp.DrawLists(CAMP_CARD);
  const std::vector<std::string> t = texts();
  // With no units the army's worth is 0, and the six shares must still print as 0%.
  EXPECT_EQ(std::count(t.begin(), t.end(), "0%"), 6);
  EXPECT_EQ(after(t, "Gold", 2), (std::vector<std::string>{":", "5000"}));
  EXPECT_EQ(after(t, "Gesamt", 2), (std::vector<std::string>{":", "5000"}));
  // A regiment of 200 is all the army's worth.
  add_unit(kRegiment);
  clear_texts();
  armyCamp.DrawLists(CAMP_CARD);
  // The share is taken of the units' worth and leaves the gold out: 200 of 200 is 100%, where 200
  // of 5200 would be about 4%.
  EXPECT_EQ(after(texts(), "Nahk\344mpfer", 4), (std::vector<std::string>{":", "1", "100%", "200"}));
  EXPECT_EQ(after(texts(), "Gesamt", 2), (std::vector<std::string>{":", "5200"}));
}

TEST_F(CampDrawTest, ThirteenUnitsMakeFiveColumns) {
  for (int i = 0; i < 13; ++i) add_unit(3);
  armyCamp.DrawLists(CAMP_ROSTER);
  // Three tiles stand in a column, so 13 units need five, the last with a single tile: 5 x 238 =
  // 1190 pixels.
  EXPECT_EQ(armyCamp.rosterSurfaceWidth, 1190);
  EXPECT_EQ(tiles()->width(), 1190);
  EXPECT_EQ(camp_scroll_range(armyCamp), 246);
  // The last tile is drawn in the fifth column.
  EXPECT_TRUE(drawn("Typ3"));
  // Nothing is drawn after this cut, so the range has to follow the roster's present size and not
  // the surface's width. Nine units fill three columns, 714 pixels, and leave nothing to scroll.
  armyCamp.roster.resize(9);
  EXPECT_LT(camp_scroll_range(armyCamp), 1);
}

TEST_F(CampDrawTest, TheCardDrawsFiguresInTheUnitColoursAndPutsTheMenuColoursBack) {
  add_unit(kRegiment);
  select(0);
  armyCamp.DrawLists(CAMP_CARD);
  for (int i = 0; i < 6; ++i) {
    // The upper row is shifted right by 25: figure 0 stands at (105, 240), figure 3 at (80, 300).
    // The sprite's hot point is its bottom middle, so 10 pixels higher lies inside the body.
    const int x = i % 3 * 50 + 80 + (i < 3 ? 25 : 0), y = i / 3 * 60 + 240;
    EXPECT_EQ(pixel(card(), x, y - 10), kUnitColour) << i;
  }
  // Each table fills its bank 0 with a single colour, so one entry tells which table is loaded.
  EXPECT_EQ(paletteBanks[1], kMenuColour);

  // A colour table that cannot be read: no figures, the menu colours all the same.
  armyCamp.Close();
  // The graphics are rewritten while the camp is closed, with a table too short for the read to
  // succeed.
  write_unit_graphics(1000);
  armyCamp.Open(1, 5000);
  select(0);
  armyCamp.DrawLists(CAMP_CARD);
  EXPECT_NE(pixel(card(), 105, 230), kUnitColour);
  EXPECT_EQ(paletteBanks[1], kMenuColour);
}

TEST_F(CampDrawTest, ASingleFigureStandsLargeOnTheCardAHeroToo) {
  for (int type : {3, kKnight}) {
    // Emptying the roster puts the new unit at index 0, the one select() takes.
    armyCamp.roster.clear();
    add_unit(type);
    select(0);
    armyCamp.DrawLists(CAMP_CARD);
    // 20 x 30 pixels, centred on (160, 280).
    EXPECT_EQ(pixel(card(), 160, 280), kUnitColour) << type;
    EXPECT_NE(pixel(card(), 160, 300), kUnitColour) << type;
  }
}

TEST_F(CampDrawTest, AVeryLargeFigureIsScaledIntoTheCard) {
  add_unit(kBigFigure);
  select(0);
  armyCamp.DrawLists(CAMP_CARD);
  // Scaled by 0.9, the 60 x 200 sprite becomes 54 x 180. The probes take the middle, a row near
  // the top, and points beyond the lower and right edges.
  EXPECT_EQ(pixel(card(), 200, 270), kUnitColour);
  EXPECT_EQ(pixel(card(), 200, 185), kUnitColour);
  EXPECT_NE(pixel(card(), 200, 365), kUnitColour) << "scaled to 180 pixels";
  EXPECT_NE(pixel(card(), 232, 270), kUnitColour) << "and 54 wide";
}

TEST_F(CampDrawTest, TheHelpBarAloneRedrawsOnlyItself) {
  add_unit(kRegiment);
  armyCamp.DrawLists(CAMP_ALL);
  armyCamp.Draw(CAMP_ALL);
  // Two different colours tell afterwards where a pixel of the back buffer came from: 0x0F0F is
  // the kept screen, 0x7070 the buffer's own former content.
  fill(dxDispDev->getOffscreen(), 0x0F0F);
  fill(dxDispDev->getBackBuffer(), 0x7070);
  std::snprintf(campHelpText, sizeof campHelpText, "Einheiten");
  clear_texts();
  armyCamp.Draw(CAMP_HELP);
  // The whole list is compared, so a roster or card text drawn again would fail here.
  EXPECT_EQ(texts(), (std::vector<std::string>{"5000", "Einheiten", "Fertig"}));
  EXPECT_EQ(pixel(dxDispDev->getBackBuffer(), 100, 600), 0x0F0F) << "the roster comes from the kept screen";
  EXPECT_EQ(pixel(dxDispDev->getBackBuffer(), 700, 200), 0x0F0F) << "and so does the card";
  EXPECT_EQ(pixel(dxDispDev->getBackBuffer(), 500, 437), kMenuColour) << "the help bar's background";
  EXPECT_EQ(pixel(dxDispDev->getOffscreen(), 500, 437), kMenuColour) << "kept for the next frame";
}

TEST_F(CampDrawTest, AWholeFrameComposesThePanels) {
  add_unit(kRegiment, 5);
  add_unit(kHero);
  // The pool holds bare item ids, unlike a unit's slots with their id plus 1.
  armyCamp.itemPool = {5, 37};
  select(0);
  // DrawLists fills the panels' own surfaces and Draw puts them together on the back buffer, so
  // the lists come first. Clearing the texts in between leaves those of Draw alone.
  armyCamp.DrawLists(CAMP_ALL);
  clear_texts();
  armyCamp.Draw(CAMP_ALL);
  plat::dd::Surface* back = dxDispDev->getBackBuffer();
  // The card at its place, the first figure in the unit colours.
  EXPECT_EQ(pixel(back, kCardX + 105, kCardY + 230), kUnitColour);
  // The item column's rows and the selected tile's red frame.
  EXPECT_EQ(pixel(back, kItemPanelX + 2, kItemPanelY + 2), kMenuColour);
  EXPECT_EQ(pixel(back, kRosterPanelX + 3, kRosterPanelY + 10), red());
  EXPECT_EQ(pixel(dxDispDev->getOffscreen(), kCardX + 105, kCardY + 230), kUnitColour) << "the frame is kept";
  EXPECT_TRUE(drawn("Fertig"));
}

}  // namespace
}  // namespace camptest
