// Animation items: construction and reset, the map marks that pictures and routes leave, the map
// view, and the loading steps (slots, music, the built-in logo script).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "base/screen_mode.h"
#include "gfx3d/mesh.h"
#include "gfx3d/models.h"
#include "platform/sys/byte_order.h"

namespace {

using gh2test::AnimScriptTest;

// Compares picture entry and position field by field; any further field of a mark would go
// unnoticed.
bool same(const MapMark& a, const MapMark& b) { return a.entry == b.entry && a.x == b.x && a.y == b.y; }

// A picture item as "PicPerm:" leaves it, ending at (x, y).
void reset_picture(int16_t entry, int32_t x, int32_t y) {
  CAnimItem item;
  item.type = AI_PICPERM;
  item.graphicIndex = entry;
  item.toPos.x = x;
  item.toPos.y = y;
  // Reset is the step that writes the mark. The only place set here is toPos, so the mark's
  // coordinates show that a picture leaves its end position.
  item.Reset();
}

TEST_F(AnimScriptTest, APictureMovesItsOwnNearbyMarkOrGoesAheadOfTheRouteDots) {
  // The first reset moves the mark of entry 9, which lies 50 and 60 pixels away. The later marks
  // for 9 and 7 find no near mark of their own entry, so they are inserted before the first route
  // dot, and the dots stay at the end of the list.
  marks = {{9, 450, 360}, {12, 0, 0}, {kRouteDotEntry, 1, 1}, {kRouteEndEntry, 2, 2}};
  reset_picture(9, 500, 300);
  reset_picture(9, 390, 300);  // 110 pixels from its moved mark
  // Nearness goes by axis, not by straight distance: 99 pixels on both axes is about 140 in a
  // line, yet the mark of entry 12 moves, while 110 on one axis in the call before was too far.
  reset_picture(12, 99, -99);
  reset_picture(7, 0, 0);
  const std::vector<MapMark> expected = {{9, 500, 300}, {12, 99, -99},          {9, 390, 300},
                                         {7, 0, 0},     {kRouteDotEntry, 1, 1}, {kRouteEndEntry, 2, 2}};
  ASSERT_EQ(marks.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(same(marks[i], expected[i])) << i;

  // With no route dots to go ahead of, a new mark simply becomes the first of the list.
  marks.clear();
  reset_picture(3, 10, 10);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_TRUE(same(marks[0], {3, 10, 10}));
}

TEST_F(AnimScriptTest, ARouteLeavesItsDotsAsMarksWhenItsScriptEndsOrIsStopped) {
  marks = {{9, 0, 0}};
  // The route is 60 steps long with a dot every 20, so it has dots at 0, 20 and 40; the end point
  // at 60 gets none. The last dot is therefore the one that turns into the end mark at (40, 0).
  ASSERT_EQ(load({"Dots:", "DotList: 0,0;60,0", "Time: 300,900", "DotsEnd:"}), 1);
  EXPECT_EQ(item(0).startMs, 300);
  EXPECT_EQ(item(0).durationMs, 900);
  // Loading must leave the marks alone; they are written when the item is reset.
  EXPECT_EQ(marks.size(), 1u);
  item(0).Reset();
  const std::vector<MapMark> expected = {
      {9, 0, 0}, {kRouteDotEntry, 0, 0}, {kRouteDotEntry, 20, 0}, {kRouteEndEntry, 40, 0}};
  ASSERT_EQ(marks.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(same(marks[i], expected[i])) << i;
  // The null pointer is what keeps the second reset from writing the same marks again.
  EXPECT_EQ(item(0).dots, nullptr);
  item(0).Reset();  // a second reset adds nothing
  EXPECT_EQ(marks.size(), expected.size());
}

TEST_F(AnimScriptTest, ResetEmptiesTheItemButKeepsPlacesAndTimesForTheNextScript) {
  CAnimItem fresh;
  EXPECT_EQ(fresh.fromPos.x, screenWidth / 2);
  EXPECT_EQ(fresh.toPos.y, screenHeight / 2);
  EXPECT_EQ(fresh.curPos.z, 0);
  EXPECT_EQ(fresh.type, AI_NONE);
  EXPECT_EQ(fresh.firstRun, 1);

  // The mesh goes into the shared model table, so the item below merely borrows it.
  models[1] = new CMesh3D(nullptr, nullptr, 0.0f);
  write_wav("hit.wav", 2205);
  ASSERT_EQ(load({"Sound: hit.wav,90,5", "3DO: 1", "Move: 1,2,3,4,5,6", "Time: 7,8", "Blend: 0,0.5", "Rot: 1,1,1,2,2,2",
                  "3DO_ENDE:"}),
            2);
  CAnimItem& model = item(1);
  // Makes the item look as if it had already run, so that the checks below can tell a cleared
  // value from one that was never set.
  model.elapsedMs = 40;
  model.firstRun = 0;
  model.Reset();
  EXPECT_EQ(model.type, AI_NONE);
  EXPECT_EQ(model.mesh, nullptr);
  // 3D places are held in thousandths: the script's 1 became 1000 and its end value 5 became 5000.
  // Both survive the reset, while the depths, loaded as 3000 and 6000, go back to 0.
  EXPECT_EQ(model.fromPos.x, 1000);
  EXPECT_EQ(model.toPos.y, 5000);
  EXPECT_EQ(model.fromPos.z, 0);  // depth never carries over
  EXPECT_EQ(model.toPos.z, 0);
  EXPECT_EQ(model.startMs, 7);
  EXPECT_EQ(model.durationMs, 8);
  EXPECT_EQ(model.elapsedMs, 0);
  EXPECT_EQ(model.firstRun, 1);
  EXPECT_FLOAT_EQ(model.blendFrom, 1.0f);
  EXPECT_FLOAT_EQ(model.rotTo.y, 0.0f);
  // The item let go of its pointer, but the table still holds the mesh for other scripts.
  EXPECT_NE(models[1], nullptr);

  // Drops the events of the loading, so the one close counted below comes from this reset.
  plat::sound_record_clear();
  item(0).Reset();
  EXPECT_EQ(sound_events(plat::SoundEvent::kStreamClose), 1);
  EXPECT_EQ(item(0).soundStream, nullptr);
}

TEST_F(AnimScriptTest, TheMapViewIsTheMenusFirstCutElementOrThePreviousItems) {
  // Elements: a button of 16 bytes, a cut of 40 bytes, another cut.
  auto element = [](int32_t size, int32_t type) {
    // An element starts with its size and its type, both 32-bit little-endian; the other bytes
    // stay zero.
    std::vector<uint8_t> e(static_cast<size_t>(size));
    store_le<int32_t>(e.data(), size);
    store_le<int32_t>(e.data() + 4, type);
    return e;
  };
  // The three elements take 16 + 40 + 40 = 96 bytes, so the first cut begins at offset 16 and ends
  // at 56. The shortened blocks of 50 and 20 bytes stop inside its body and inside its 8-byte
  // header.
  for (const auto& e : {element(16, 1), element(40, kMenuCutElement), element(40, kMenuCutElement)})
    menuBlock.insert(menuBlock.end(), e.begin(), e.end());
  auto* cut = reinterpret_cast<MenuElement*>(menuBlock.data() + 16);
  struct Case {
    int32_t count;
    size_t bytes;
    MenuElement* view;
  } cases[] = {
      {3, 96, cut},
      {1, 96, nullptr},  // only as many elements as the menu has
      {3, 50, nullptr},  // the cut reaches past the block
      {3, 20, nullptr},  // the header of the cut lies past the block
  };
  for (const Case& c : cases) {
    reset_anim_items();  // new items: a reused slot keeps the view it had when the menu has none
    menuCount = c.count;
    const std::vector<uint8_t> whole = menuBlock;
    // Shrinking a vector does not move its storage, so the address in cut stays good for the
    // comparison. The full block is put back straight after loading because the next case needs
    // all of it.
    menuBlock.resize(c.bytes);
    ASSERT_EQ(load({"Setmap: 1,2,3", "Setmap: 4,5,6"}), 2);
    menuBlock = whole;
    EXPECT_EQ(item(0).GetMapView(), c.view) << c.count << " " << c.bytes;
    // The second item has the same view as the first, also where both have none.
    EXPECT_EQ(item(1).GetMapView(), item(0).GetMapView());
  }
}

TEST_F(AnimScriptTest, LoadingAScriptWithItemsPausesTheMusicUnlessThePlayerStoppedIt) {
  struct Case {
    uint32_t flags;
    std::vector<std::string> lines;
    int pauses;
  } cases[] = {
      {0, {"Setmap: 1,2,3"}, 1},
      {SOUND_MUSIC_PAUSED, {"Setmap: 1,2,3"}, 0},
      {0, {"// nothing", "Move: 1,2,3,4"}, 0},
  };
  for (const Case& c : cases) {
    soundFlags = c.flags;
    // The stream is started before the record is cleared, so there is music to pause and the start
    // itself is not among the recorded events.
    plat::AIL_start_stream(musicStream);
    plat::sound_record_clear();
    load(c.lines);
    // The pause depends on items, not on a file being read: a remark and a "Move:" outside a block
    // make no item, so the third case records none.
    EXPECT_EQ(sound_events(plat::SoundEvent::kStreamPause), c.pauses) << c.flags;
  }
  // With the flag cleared, the silence below can only come from the script not being found.
  soundFlags = 0;
  plat::sound_record_clear();
  load_anim_script("no such script.txt");
  EXPECT_TRUE(plat::sound_recorded().empty());
}

TEST_F(AnimScriptTest, AScriptMakesAtMostFiveHundredItemsAndReadsTheRestWithoutEffect) {
  // Fills every slot, so that the route block after it finds none left.
  std::vector<std::string> lines(kAnimItemSlots, "Setmap: 1,2,3");
  lines.push_back("Dots:");
  lines.push_back("DotList: 0,0;100,0");
  lines.push_back("DotsEnd:");
  EXPECT_EQ(load(lines), kAnimItemSlots);
  // Not even the route's points are collected once the slots are used up.
  EXPECT_TRUE(animDots.empty());
  EXPECT_EQ(item(kAnimItemSlots - 1).type, AI_SETMAP);

  // A shorter script reuses the slots from the first.
  CAnimItem* first = animItems[0];
  EXPECT_EQ(load({"Setmap: 9,9,9"}), 1);
  // The same object serves again, so a pointer to an item stays valid across loads but then
  // describes another script's item.
  EXPECT_EQ(animItems[0], first);
  EXPECT_EQ(item(0).fromPos.x, 9);
}

TEST_F(AnimScriptTest, TheBuiltInLogoTurnsAModelOfTheListWhileItFadesInWithItsSound) {
  // Slot 497 is the one the built-in script asks for; without a mesh there the logo item could not
  // take its model from the table.
  models[497] = new CMesh3D(nullptr, nullptr, 0.0f);
  write_wav("logo.wav", 22050);
  load_anim_script("LOGO.TXT");
  ASSERT_EQ(animItemCount, 2);
  EXPECT_EQ(item(0).type, AI_SOUND);
  EXPECT_NE(item(0).soundStream, nullptr);
  const CAnimItem& logo = item(1);
  EXPECT_EQ(logo.type, AI_3DO);
  EXPECT_EQ(logo.mesh, models[497]);
  EXPECT_GT(logo.durationMs, 0);
  // One full turn about the y axis, 2π, compared with a tolerance because the script's figure is a
  // rounded decimal.
  EXPECT_NEAR(logo.rotTo.y - logo.rotFrom.y, 6.28f, 0.01f);
  EXPECT_FLOAT_EQ(logo.blendFrom, 0.0f);
  EXPECT_FLOAT_EQ(logo.blendTo, 1.0f);
  EXPECT_EQ(sound_events(plat::SoundEvent::kStreamPause), 1);
}

}  // namespace
