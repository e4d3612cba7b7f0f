/*
 * Checks how an animation claims an effect slot for a map cell or for an object on it. The first
 * argument of start_cell_animation picks the mode: 1 binds the cell's graphic, 0 looks for an
 * animated object. Small hooks stand in for the graphics tables, and links records which slot a
 * graphic was bound to.
 */
#include "battle/troops/cell_animation.h"

#include <gtest/gtest.h>

#include <map>

#include "battle/troops/effect_slot.h"
#include "map_fixture.h"

namespace {

// Map graphics 1 (plain), 5 (animated, 6 frames) and 7 (animatable, link bit 15 set); object
// graphics 30 (animated, 9 frames) and 31 (still).
std::map<int, int> links;
bool tile(int graphic, int* frames, int* link) {
  if (graphic != 1 && graphic != 5 && graphic != 7) return false;
  *frames = graphic == 5 ? 6 : 4;
  *link = links[graphic];
  return true;
}
void set_link(int graphic, int link) { links[graphic] = link; }
// The frame count is written even for a still graphic, so the code under test has to go by the
// return value.
bool object_frames(int graphic, int* frames) {
  *frames = 9;
  return graphic == 30;
}

class CellAnimation : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    // The table is shared by all tests here and changed through set_link, so it is rebuilt before
    // each one.
    links = {{1, 0}, {5, 0}, {7, kAnimatableLink}};
    troopsHooks.tileAnimation = tile;
    troopsHooks.setTileAnimationLink = set_link;
    troopsHooks.objectAnimationFrames = object_frames;
    make_map(8, 8);
  }
};

TEST_F(CellAnimation, AWholeCellBindsItsGraphicAndTheAnimatableNeighbours) {
  cell(3, 3).graphic = uint16_t{5};
  cell(4, 3).graphic = uint16_t{7};  // east neighbour
  start_cell_animation(1, 3, 3);
  const int slot = kFirstAnimationSlot;
  EXPECT_EQ(effect_slot_kind(slot), kEffectAnimatedCell);
  const EffectSlot& s = effectSlots[slot];
  EXPECT_EQ(s.x, 3);
  EXPECT_EQ(s.y, 3);
  EXPECT_EQ(s.launchHeight, 5) << "frames - 1";
  EXPECT_EQ(s.picture, 0);
  // A slot is stored as -1 - slot, so even slot 0 would give -1 and stay distinct from the unbound
  // value 0.
  EXPECT_EQ(links[5], -1 - slot);
  EXPECT_EQ(links[7], -1 - slot);
  EXPECT_EQ(links[1], 0) << "plain neighbours stay";
}

TEST_F(CellAnimation, AnObjectAnimationTakesTheFirstAnimatedObjectOfTypeZeroOrTwo) {
  create_map_object(4, 0, 0, 0, 30, kCreateAlways, 2, 2, 0);  // wrong type
  create_map_object(0, 0, 0, 0, 31, kCreateAlways, 2, 2, 0);  // not animated
  const int two = create_map_object(2, 0, 0, 0, 30, kCreateAlways, 2, 2, 0);
  start_cell_animation(0, 2, 2);
  const EffectSlot& s = effectSlots[kFirstAnimationSlot];
  EXPECT_EQ(effect_slot_kind(kFirstAnimationSlot), kEffectAnimatedObject);
  EXPECT_EQ(s.arcB, two);
  EXPECT_EQ(s.launchHeight, kTwoPhaseObjectFrames);
  // Type 2 starts on the last of its nine frames, 9 - 1 = 8, while its frame limit is a fixed
  // constant. For type 0 below, the limit comes from the graphic instead.
  EXPECT_EQ(s.picture, 8);

  const int zero = create_map_object(0, 0, 0, 0, 30, kCreateAlways, 5, 5, 0);
  start_cell_animation(0, 5, 5);
  EXPECT_EQ(effectSlots[kFirstAnimationSlot + 1].arcB, zero);
  EXPECT_EQ(effectSlots[kFirstAnimationSlot + 1].launchHeight, 8);
}

TEST_F(CellAnimation, NothingStartsWithoutSomethingToAnimateOrAFreeSlot) {
  create_map_object(0, 0, 0, 0, 31, kCreateAlways, 2, 2, 0);
  cell(6, 6).graphic = uint16_t{99};
  start_cell_animation(0, 2, 2);
  start_cell_animation(1, 6, 6);
  start_cell_animation(1, -1, 2);
  start_cell_animation(1, 2, 8);
  for (int i = 0; i < kEffectSlots; ++i) EXPECT_EQ(effect_slot_kind(i), kEffectFree) << i;

  // Any kind other than free blocks a slot. With none left the graphic must stay unbound, or its
  // link would name a slot that belongs to another effect.
  for (int i = 0; i < kEffectSlots; ++i) effectSlots[i].kind = 3;
  cell(3, 3).graphic = uint16_t{5};
  start_cell_animation(1, 3, 3);
  EXPECT_EQ(links[5], 0);
}

}  // namespace
