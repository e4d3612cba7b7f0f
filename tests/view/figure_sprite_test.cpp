#include "view/figure_sprite.h"

#include <cstring>

#include "core/game_clock.h"
#include "platform/sys/crt_rand.h"
#include "units_fixture.h"
#include "view/light_calls.h"

using namespace viewtest;

namespace {

class FigureSpriteTest : public UnitsTest {};

TEST_F(FigureSpriteTest, HeroOfATroopWithoutFiguresShowsTheFallingSet) {
  units->add_troop(3, 10, {{2, 2}}, true);
  units->add_set(10, 0, {});
  const uint8_t* fallen = units->add_set(10, kHeroDeadSet, {});
  troops[3]->figureCount = 0;
  figures[10]->facing = 4;
  EXPECT_EQ(get_figure_sprite(10), units->set_sprite(fallen, 4));
}

TEST_F(FigureSpriteTest, FacingIsReducedByTwelveForHeroesAndBySixForOthersExceptMovingKinds) {
  struct Case {
    bool hero;
    uint8_t kind;
    int expectedEntry;
    uint8_t expectedFacing;
  };
  const Case cases[] = {
      {true, 0, 1, 1},   // heroes keep twelve directions
      {false, 0, 1, 1},  // kind 0: 13 mod 6
      {false, 1, 0, 0},  // walking keeps twelve directions; 12 and more becomes 0
      {false, 2, 0, 0},  //
      {false, 9, 0, 0},  //
      {false, 3, 1, 1},  // a striking figure: by six
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.hero ? "hero " : "kind ") << int(c.kind));
    open_map(16, 12);
    units->add_troop(3, 10, {{2, 2}}, c.hero);
    units->add_set(10, 0, {});
    const uint8_t* set = units->add_set(10, c.kind, {5, 1, 12});
    figures[10]->animKind = c.kind;
    figures[10]->facing = 13;
    EXPECT_EQ(get_figure_sprite(10), units->set_sprite(set, c.expectedEntry));
    EXPECT_EQ(figures[10]->facing, c.expectedFacing);
  }
}

TEST_F(FigureSpriteTest, BrokenSetsAndSpritesGiveNothing) {
  enum Fault { kUnloaded, kNoFrames, kForeignSprite, kNoHead, kUnknownType, kBadFigure };
  for (Fault fault : {kUnloaded, kNoFrames, kForeignSprite, kNoHead, kUnknownType, kBadFigure}) {
    SCOPED_TRACE(fault);
    open_map(16, 12);
    units->add_troop(3, 10, {{2, 2}});
    units->add_troop(4, 20, {{3, 3}});
    const uint8_t* set = units->add_set(10, 0, {});
    ASSERT_NE(get_figure_sprite(10), nullptr);
    uint8_t* rec = const_cast<uint8_t*>(set);
    int32_t figure = 10;
    switch (fault) {
      case kUnloaded: figures[10]->anims[0].raw = kNoAnimationSet; break;
      case kNoFrames: rec[1] = 0; break;
      case kForeignSprite: {
        const uint8_t* other = units->add_set(20, 0, {});
        std::memcpy(rec + 2, other + 2, 4);  // the other troop's sprite, outside this window
        break;
      }
      case kNoHead: units->spoil_head(units->set_sprite(set, 0)); break;
      case kUnknownType: rec[0] = 7; break;
      case kBadFigure: figure = 4099; break;
    }
    EXPECT_EQ(get_figure_sprite(figure), nullptr);
  }
}

TEST_F(FigureSpriteTest, AnEntryOutsideTheWindowIsNeverRead) {
  units->add_troop(3, 10, {{2, 2}});
  const uint8_t* set = units->add_set(10, 0, {5, 1, 1});
  // Narrow the window so that only the set's head and its first slot lie inside.
  unitmem[3].size = static_cast<int32_t>(set - unitmem[3].data) + 6;
  figures[10]->facing = 0;
  EXPECT_EQ(get_figure_sprite(10), nullptr) << "the first slot's sprite lies outside the window now";
  figures[10]->facing = 1;
  EXPECT_EQ(get_figure_sprite(10), nullptr);
}

TEST_F(FigureSpriteTest, ASetOnTheLevelHeapShowsTheSpritesOfTheWindow) {
  // The loader keeps a set's record on the level heap and only the sprites in the window: here the
  // window starts past the record, at the first sprite's archive head.
  units->add_troop(3, 10, {{2, 2}});
  const uint8_t* set = units->add_set(10, 0, {5, 1, 6});
  const uint8_t* firstHead = reinterpret_cast<const uint8_t*>(units->set_sprite(set, 0)) - 10;
  const uint8_t* end = unitmem[3].data + unitmem[3].size;
  unitmem[3].data = const_cast<uint8_t*>(firstHead);
  unitmem[3].size = static_cast<int32_t>(end - firstHead);
  figures[10]->facing = 2;
  EXPECT_EQ(get_figure_sprite(10), units->set_sprite(set, 2));
}

TEST_F(FigureSpriteTest, AnEntryPastTheSlotsOfItsSetTypeIsNeverRead) {
  // A walking figure keeps up to twelve directions; a set of one sprite per direction has six.
  units->add_troop(3, 10, {{2, 2}});
  units->add_set(10, 0, {});
  units->add_set(10, 1, {2, 1, 6});
  figures[10]->animKind = 1;
  figures[10]->facing = 5;
  EXPECT_NE(get_figure_sprite(10), nullptr);
  figures[10]->facing = 9;
  EXPECT_EQ(get_figure_sprite(10), nullptr);
}

TEST_F(FigureSpriteTest, IdleHeroBlinksOnlyOnOddTenthsWhenTheDiceSay) {
  units->add_troop(3, 10, {{2, 2}}, true);
  const uint8_t* set = units->add_set(10, 0, {5, 2, 24});
  constexpr int kDraws = 400;
  plat::srand(11);
  int expectedFlips = 0;
  for (int i = 0; i < kDraws; ++i) expectedFlips += plat::rand() % 61 == 50;
  ASSERT_GT(expectedFlips, 0);
  for (int tenths : {4, 5}) {
    SCOPED_TRACE(tenths);
    gameClock.SetCounters(0, 0, tenths, 0);
    figures[10]->animFrame = 0;
    plat::srand(11);
    const RleSprite* last = nullptr;
    for (int i = 0; i < kDraws; ++i) last = get_figure_sprite(10);
    const int phase = tenths % 2 != 0 ? expectedFlips % 2 : 0;
    EXPECT_EQ(figures[10]->animFrame, phase);
    EXPECT_EQ(last, units->set_sprite(set, phase));
  }
}

TEST_F(FigureSpriteTest, SetKindsChooseTheirEntries) {
  struct Case {
    uint8_t type, frames, kind, facing, phase;
    int tenths;
    int entry;
  };
  const Case cases[] = {
      {5, 4, 1, 2, 3, 0, 2 * 4 + 3},  // walking: facing * f + phase
      {5, 4, 0, 2, 1, 6, 2 * 4 + 3},  // standing runs by itself: (tenths + phase) mod f
      {2, 1, 0, 3, 0, 0, 3},          // one sprite per direction
      {3, 2, 0, 3, 1, 0, 3 * 2 + 1},  // two frames per direction (even tenths: no blink)
      {4, 3, 0, 3, 2, 0, 3 * 3},      // three per direction, the first shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " kind " << int(c.kind));
    open_map(16, 12);
    units->add_troop(3, 10, {{2, 2}});
    units->add_set(10, 0, {c.type, c.frames, 48});
    const uint8_t* set = c.kind == 0 ? nullptr : units->add_set(10, c.kind, {c.type, c.frames, 48});
    if (set == nullptr) set = plat::from_addr32<const uint8_t>(figures[10]->anims[0].value());
    gameClock.SetCounters(0, 0, c.tenths, 0);
    figures[10]->animKind = c.kind;
    figures[10]->facing = c.facing;
    figures[10]->animFrame = c.phase;
    EXPECT_EQ(get_figure_sprite(10), units->set_sprite(set, c.entry));
  }
}

TEST_F(FigureSpriteTest, ShootingFigureWithoutRangedWeaponAdvancesItsFrame) {
  units->add_troop(3, 10, {{2, 2}});
  units->add_set(10, 0, {});
  units->add_set(10, 8, {5, 3, 36});
  figures[10]->animKind = 8;
  figures[10]->animFrame = 2;
  get_figure_sprite(10);
  EXPECT_EQ(figures[10]->animFrame, 0);
  troops[3]->rangedKind = 4;
  get_figure_sprite(10);
  EXPECT_EQ(figures[10]->animFrame, 0) << "an archer's frame is left to the shot";
}

}  // namespace

TEST_F(FigureSpriteTest, SpriteDirectionOfTheCarriedLightFollowsTheSetType) {
  struct Case {
    int setType;  // 0: the animation is not loaded
    uint8_t facing;
    int32_t direction;
  };
  const Case cases[] = {
      {0, 2, 8},  {0, 9, 15},               // not loaded: facing + 6 whatever the facing
      {13, 2, 2}, {14, 9, 9},               // the flying sets keep their facing
      {5, 2, 8},  {5, 6, 6},  {2, 11, 11},  // other sets: the lower six are shifted up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.setType << " facing " << int(c.facing));
    open_map(16, 12);
    units->add_troop(3, 10, {{2, 2}});
    figures[10]->animKind = 4;
    if (c.setType != 0) units->add_set(10, 4, {static_cast<uint8_t>(c.setType), 1, 12});
    figures[10]->facing = c.facing;
    EXPECT_EQ(figure_sprite_direction(10), c.direction);
  }
  EXPECT_EQ(figure_sprite_direction(11), -1) << "a figure that does not exist";
}
