// The army camp draws menu pictures and the deployment art pictures by number at fixed places of
// the 1024 x 768 screen: the demo set writes at each number a picture of the size and kind that the
// screen draws there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "demodata/interface_art.h"
#include "demodata/menu_pictures.h"
#include "view/cursor_choice.h"

namespace {

using namespace demodata;

// Where a picture covers its canvas.
enum class Cover { whole, part };

struct Expected {
  int number;
  int width, height;
  Cover cover;
  const char* role;
};

// The camp draws these at the screen's top left (their offsets cancel out), so their size reaches
// from there to the far corner of what they show.
constexpr Expected kCampPictures[] = {
    {250, 1024, 768, Cover::whole, "the screen's background"},
    {253, 1000, 450, Cover::part, "the frame round the item column at (878, 47)"},
    {173, 850, 470, Cover::part, "the overlay of the upper area"},
    {175, 210, 305, Cover::part, "the level raise and dismiss buttons"},
    {177, 130, 430, Cover::part, "the order button"},
    {399, 900, 480, Cover::part, "the help bar's band and the shop button"},
    {164, 238, 84, Cover::whole, "a roster tile"},
    {165, 238, 84, Cover::whole, "a roster tile"},
    {166, 238, 84, Cover::whole, "a roster tile"},
    {167, 238, 84, Cover::whole, "a roster tile at half strength"},
    {168, 238, 84, Cover::whole, "a roster tile at half strength"},
    {169, 238, 84, Cover::whole, "a roster tile at half strength"},
    {179, 112, 74, Cover::whole, "an item row"},
    {400, 43, 24, Cover::whole, "the card bar's left end"},
    {401, 23, 10, Cover::whole, "the card bar's piece"},
    {402, 24, 24, Cover::whole, "the card bar's right end"},
};

bool covered(const Canvas& c, int x, int y) { return c.at(x, y).alpha > 0; }

int header_word(const MenuArchive& a, int n, size_t at) {
  const std::vector<uint8_t>& sprite = a.entries.at(n).payload;
  return static_cast<int16_t>(sprite[at] | sprite[at + 1] << 8);
}

TEST(CampPictures, EachNumberTheCampDrawsHasItsSizeAndKind) {
  const MenuArchive archive = build_menu_archive();
  for (const Expected& e : kCampPictures) {
    SCOPED_TRACE(std::to_string(e.number) + ": " + e.role);
    ASSERT_TRUE(archive.pictures.count(e.number));
    const Canvas& c = archive.pictures.at(e.number);
    EXPECT_EQ(c.width(), e.width);
    EXPECT_EQ(c.height(), e.height);
    if (e.cover == Cover::part) continue;
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) ASSERT_TRUE(covered(c, x, y)) << x << "," << y;
    }
  }
  // The item column's window stays open under its frame, and the frame reaches round it.
  const Canvas& column = archive.pictures.at(253);
  EXPECT_FALSE(covered(column, 878, 47));
  EXPECT_FALSE(covered(column, 989, 413));
  EXPECT_TRUE(covered(column, 873, 100));
  EXPECT_TRUE(covered(column, 934, 30));  // the up arrow
}

TEST(CampPictures, TheCardStandsWhereItsFrameSaysBetweenTheControlsAndTheItemColumn) {
  const MenuArchive archive = build_menu_archive();
  for (int n : {251, 252}) {
    SCOPED_TRACE(n);
    const Canvas& card = archive.pictures.at(n);
    const int x = -header_word(archive, n, 4), y = -header_word(archive, n, 6);
    // Right of the dismiss button, left of the item column's frame, above the help bar.
    EXPECT_GT(x, 209);
    EXPECT_LE(x + card.width(), 850);
    EXPECT_GE(y, 0);
    EXPECT_LE(y + card.height(), 430);
    // The card's texts and bar: the summary's rows to x 350, the bar's right end at (400, 157),
    // the figures' rows from y 240.
    EXPECT_GE(card.width(), 424);
    EXPECT_GE(card.height(), 360);
  }
  EXPECT_EQ(archive.pictures.at(251).width(), archive.pictures.at(252).width());
  EXPECT_EQ(archive.pictures.at(251).height(), archive.pictures.at(252).height());
}

TEST(CampPictures, IconsFitWhereTheCampPutsThem) {
  const MenuArchive archive = build_menu_archive();
  // The sort buttons at x 5 and 986 in rows 540, 585, 630: inside the screen, apart.
  for (int n = 152; n <= 157; ++n) {
    SCOPED_TRACE(n);
    const Canvas& c = archive.pictures.at(n);
    EXPECT_LE(986 + c.width(), 1024);
    EXPECT_LE(c.height(), 45);
  }
  // The class icons at (12, 45) of a 238 x 84 tile.
  for (int n = 255; n <= 260; ++n) {
    SCOPED_TRACE(n);
    const Canvas& c = archive.pictures.at(n);
    EXPECT_LE(45 + c.height(), 84);
    EXPECT_LE(12 + c.width(), 50);  // left of the tile's values
  }
}

const Canvas* deployment_picture(const std::vector<std::pair<int, Canvas>>& pictures, int n) {
  for (const auto& [entry, c] : pictures)
    if (entry == n) return &c;
  return nullptr;
}

TEST(DeploymentPictures, EachNumberTheDeploymentDrawsHasItsSizeAndKind) {
  const auto pictures = interface_pictures();
  const struct {
    int number, width, height;
    const char* role;
  } kExpected[] = {
      {10035, 1024, 768, "the screen's background"},
      {10037, 196, 64, "a troop row (194 x 62 outline)"},
      {10038, 196, 64, "a troop row"},
      {10039, 196, 64, "a troop row"},
      {10040, 225, 78, "a battle group's row at x 232 (221 x 70 outline from 236)"},
  };
  for (const auto& e : kExpected) {
    SCOPED_TRACE(std::to_string(e.number) + ": " + e.role);
    const Canvas* c = deployment_picture(pictures, e.number);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width(), e.width);
    EXPECT_EQ(c->height(), e.height);
    for (int y = 0; y < c->height(); ++y) {
      for (int x = 0; x < c->width(); ++x) ASSERT_TRUE(covered(*c, x, y)) << x << "," << y;
    }
  }
  // The lists' thumb: at x 185 between the troop list's rows (to 198) and the group list (from 210).
  ASSERT_NE(deployment_picture(pictures, 10041), nullptr);
  EXPECT_LE(185 + deployment_picture(pictures, 10041)->width(), 210);
  // The switches in the 50 x 50 corners of the values and rules panels, 25 pixels inside.
  for (int n : {10613, 10623, 10627, 10628}) {
    SCOPED_TRACE(n);
    const Canvas* c = deployment_picture(pictures, n);
    ASSERT_NE(c, nullptr);
    EXPECT_LE(c->width(), 50);
    EXPECT_LE(c->height(), 50);
  }
  ASSERT_NE(deployment_picture(pictures, 10616), nullptr);
}

TEST(DeploymentPictures, TheToolBarHoldsEachButtonWhereItsLitFormIsDrawn) {
  const auto pictures = interface_pictures();
  const Canvas* bar = deployment_picture(pictures, kToolBarPicture);
  ASSERT_NE(bar, nullptr);
  // Drawn at (450, 405): it reaches the screen's right part below the map (to 1011) and stays on it.
  EXPECT_LE(kToolBarX + bar->width(), 1024);
  EXPECT_GE(kToolBarX + bar->width(), 1011);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const Canvas* button = deployment_picture(pictures, kLitToolButtons + i);
    ASSERT_NE(button, nullptr);
    const int x = kToolButtonPlaces[i].x - kToolBarX, y = kToolButtonPlaces[i].y - kToolBarY;
    EXPECT_LE(x + button->width(), bar->width());
    EXPECT_LE(y + button->height(), bar->height());
    // The button's hit rectangle (45 x 27 from 495 + 66 (i mod 8), 441 or 476) lies mostly under it.
    const int hitX = 495 + 66 * (i % 8) - kToolBarX, hitY = (i < 8 ? 441 : 476) - kToolBarY;
    EXPECT_LT(std::abs(hitX + 22 - (x + button->width() / 2)), 12);
    EXPECT_LT(std::abs(hitY + 13 - (y + button->height() / 2)), 12);
  }
}

// The battle's pointer is a picture of "art_grf" chosen by what lies under the mouse; the deployment
// shows the arrow. Each is in the set and fits the 64 x 64 block the pointer's drawing saves and
// restores round it; the arrow, drawn with its top-left pixel at the mouse, has its tip there.
TEST(BattlePointers, EveryPointerTheBattleChoosesIsInTheSetAndFitsTheSavedBlock) {
  const auto pictures = interface_pictures();
  for (int n :
       {CUR_ARTEFACT,    CUR_MERGE,        CUR_GROUP,          CUR_SHOOT_BOLT,     CUR_SHOOT_ARROW,   CUR_SHOOT_STONE,
        CUR_SHOOT_OTHER, CUR_SHOOT_SPEAR,  CUR_ABILITY,        CUR_ENTER_BUILDING, CUR_MOVE,          CUR_RUN,
        CUR_FIRE,        CUR_RUN_AT_TROOP, CUR_SHOOT_BUILDING, CUR_ARROW,          CUR_MOVE_AT_TROOP, CUR_MOVE_DOUBLED,
        CUR_RUN_DOUBLED, CUR_DOOR_CLOSED,  CUR_DOOR_OPEN,      CUR_PANEL}) {
    SCOPED_TRACE(n);
    const Canvas* c = deployment_picture(pictures, n);
    ASSERT_NE(c, nullptr);
    EXPECT_LE(c->width(), 64);
    EXPECT_LE(c->height(), 64);
  }
  const Canvas* arrow = deployment_picture(pictures, CUR_ARROW);
  EXPECT_TRUE(covered(*arrow, 0, 0));
  EXPECT_LT(arrow->width(), 32) << "a pointer, not a panel's picture";
}

}  // namespace
