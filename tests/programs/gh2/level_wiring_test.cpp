// Battle control, the 3D engine and the battle view read the loaded level, the effect slots, the
// sound set-up and the settings through the game's wiring.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/reset.h"
#include "battle/control/hooks.h"
#include "battle/control/reset.h"
#include "battle/control/tile_properties.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/move_order.h"
#include "battle/troops/reset.h"
#include "core/ambient_sounds.h"
#include "core/battle_loop.h"
#include "core/reset.h"
#include "data/level_tables.h"
#include "data/map_graphics.h"
#include "data/reset.h"
#include "gfx3d/hooks.h"
#include "gfx3d/reset.h"
#include "platform/sys/addrwin.h"
#include "programs/gh2/wire_hooks.h"
#include "support/testsupport.h"
#include "view/hooks.h"
#include "view/reset.h"

namespace {

constexpr uint16_t kGateGraphic = 3482;  // a tile property row: cover 100, side 4, AI value 44
constexpr uint32_t kPicture = 0x20000;   // a non-zero frame address; nothing draws it

// A level of three object rows, two object definitions and two structures, installed into the
// loader's and the troops library's tables.
class LevelWiring : public ::testing::Test {
 protected:
  gh2test::ResetState state{reset_data_state,  reset_troops_state, reset_control_state, reset_core_state,
                            reset_gfx3d_state, reset_view_state,   reset_base_state};

  void SetUp() override {
    wire_game_hooks();
    rows.assign(3, LevelObject{});
    rows[1] = object_row(4711, 0, 3, {true, true, true});
    rows[2] = object_row(kGateGraphic, 5, 3, {true, true, false});
    levelObjects = rows.data();
    levelObjectCount = static_cast<int32_t>(rows.size());

    definitions.assign(2, ObjectDefinition{});
    for (ObjectDefinition& d : definitions)
      for (auto& state : d.parts)
        for (BuildingPart& p : state) p.code = kNoBuildingPart;
    definitions[1].parts[0][0].code = 0x2002;  // part kind 2, object row 2
    definitions[1].parts[1][3].code = 0x1001;
    levelObjectDefinitions = reinterpret_cast<uint8_t*>(definitions.data());
    levelObjectDefinitionCount = static_cast<int32_t>(definitions.size());

    structures.assign(2, Complex{});
    structures[0].definition = 1;
    structures[1].definition = 0;  // its first part names nothing
    complexes = structures.data();
    complexCount = static_cast<int>(structures.size());
  }

  static LevelObject object_row(int16_t objId, uint8_t kind, uint8_t frames, std::vector<bool> pictures) {
    LevelObject o{};
    o.objId = objId;
    o.kind = kind;
    o.frameCount = frames;
    for (size_t f = 0; f < pictures.size(); ++f) o.frames[f].raw = pictures[f] ? kPicture : 0;
    return o;
  }

  std::vector<LevelObject> rows;
  std::vector<ObjectDefinition> definitions;
  std::vector<Complex> structures;
};

TEST_F(LevelWiring, AStructuresGraphicIsTheObjectRowItsDefinitionNamesFirst) {
  StructureGraphic g{};
  ASSERT_TRUE(controlHooks.structureGraphic(0, &g));
  EXPECT_EQ(g.graphicId, kGateGraphic);
  EXPECT_EQ(g.kind, 5);
  EXPECT_EQ(g.definitionWord, 0x2002);

  // No graphics entry: a definition whose first part is empty, names row 0 or a row past the table,
  // a definition past the table, a structure past the table.
  EXPECT_FALSE(controlHooks.structureGraphic(1, &g));
  for (uint16_t word : {uint16_t{0x2000}, uint16_t{0x2003}}) {
    definitions[1].parts[0][0].code = word;
    EXPECT_FALSE(controlHooks.structureGraphic(0, &g)) << word;
  }
  structures[0].definition = 2;
  EXPECT_FALSE(controlHooks.structureGraphic(0, &g));
  EXPECT_FALSE(controlHooks.structureGraphic(2, &g));
  EXPECT_FALSE(controlHooks.structureGraphic(-1, &g));
}

// The tile properties of a structure follow the obj.dat id of its graphics entry.
TEST_F(LevelWiring, TilePropertiesComeThroughTheStructuresGraphic) {
  set_tile_properties(0);
  EXPECT_EQ(structures[0].cover, 100);
  EXPECT_EQ(structures[0].complexSide, 4);
  EXPECT_EQ(structures[0].complexFlags & 1, 1) << "AI value 44 marks a gate";
  set_tile_properties(1);
  EXPECT_EQ(structures[1].cover, 0) << "no graphics entry: left alone";
}

TEST_F(LevelWiring, ComplexTypesAreTheObjectDefinitionsAndTheirPartsTheObjectRows) {
  EXPECT_EQ(controlHooks.objectDefinitionCount(), 2);
  uint16_t parts[4] = {};
  ASSERT_TRUE(controlHooks.complexTypeParts(1, 1, parts));
  EXPECT_EQ(parts[0], kNoBuildingPart);
  EXPECT_EQ(parts[3], 0x1001);
  EXPECT_FALSE(controlHooks.complexTypeParts(2, 0, parts));
  EXPECT_FALSE(controlHooks.complexTypeParts(1, kBuildingStates, parts));
  EXPECT_FALSE(controlHooks.complexTypeParts(1, -1, parts));

  struct Case {
    int row, phases;
  };
  rows[0].frameCount = 2;  // frames without any picture
  for (const Case c : {Case{1, 3}, Case{2, 3}, Case{0, 0}, Case{3, 0}, Case{-1, 0}})
    EXPECT_EQ(controlHooks.objectDefinitionPhases(c.row), c.phases) << c.row;
  EXPECT_TRUE(controlHooks.objectDefinitionHasPicture(2, 1));
  EXPECT_FALSE(controlHooks.objectDefinitionHasPicture(2, 2));
  EXPECT_FALSE(controlHooks.objectDefinitionHasPicture(2, kLevelObjectFrames));
  EXPECT_FALSE(controlHooks.objectDefinitionHasPicture(3, 0));
}

// A cell's graphic word names its tile element in the low 15 bits; the element's start phase is
// the animation mark.
TEST_F(LevelWiring, CellAnimationsReadAndMarkTheLoadersTileElements) {
  // Three frame addresses and the "sprites" they name, inside the address window.
  std::unique_ptr<void, void (*)(void*)> window(plat::window_alloc(64), plat::window_free);
  ASSERT_NE(window, nullptr);
  auto* frames = static_cast<Addr32*>(window.get());
  uint8_t* sprites = static_cast<uint8_t*>(window.get()) + 16;
  std::vector<TileElement> elements(3);
  elements[1].frameCount = 3;
  elements[1].sprites.set(frames);
  elements[1].startPhase = 4;
  elements[2] = elements[1];
  for (int f = 0; f < 3; ++f) frames[f].set(sprites + 8 * f);
  tileElements = elements.data();
  tileElementCount = 3;

  CellGraphicAnimation a{};
  ASSERT_TRUE(controlHooks.cellGraphicAnimation(0x8001, &a));
  EXPECT_EQ(a.frames, 3);
  EXPECT_FALSE(a.sameEnds);
  EXPECT_EQ(a.mark, 4);
  frames[2] = frames[0];
  ASSERT_TRUE(controlHooks.cellGraphicAnimation(1, &a));
  EXPECT_TRUE(a.sameEnds) << "first and last frame show one picture";

  controlHooks.setCellGraphicMark(0x8001, -1 - 7);
  EXPECT_EQ(static_cast<int16_t>(elements[1].startPhase.get()), -8);
  ASSERT_TRUE(controlHooks.cellGraphicAnimation(1, &a));
  EXPECT_EQ(a.mark, -8);
  EXPECT_EQ(elements[2].startPhase.get(), 4) << "only the named element";

  EXPECT_FALSE(controlHooks.cellGraphicAnimation(3, &a));
  controlHooks.setCellGraphicMark(3, -1);  // past the table: nothing
  tileElements = nullptr;
  tileElementCount = 0;
}

TEST(SoundAndSettingsWiring, GatesSoundTheirAmbientEntriesAndCorpsesFadeByTheSetting) {
  gh2test::ResetState state{reset_core_state, reset_control_state, reset_base_state};
  wire_game_hooks();
  ambientFirst[AMBIENT_DOOR] = 10, ambientCount[AMBIENT_DOOR] = 2;
  ambientFirst[AMBIENT_GATE] = 20, ambientCount[AMBIENT_GATE] = 3;
  int words[2] = {};
  controlHooks.gateSoundWords(true, words);
  EXPECT_EQ(words[0], 20);
  EXPECT_EQ(words[1], 3);
  controlHooks.gateSoundWords(false, words);
  EXPECT_EQ(words[0], 10);
  EXPECT_EQ(words[1], 2);

  settingsFlags = 0x5;
  EXPECT_FALSE(controlHooks.fadeOldCorpses());
  settingsFlags = 0x2;
  EXPECT_TRUE(controlHooks.fadeOldCorpses());

  viewScroll[0] = 420, viewScroll[1] = 340;
  int32_t x = 0, y = 0;
  controlHooks.viewScroll(&x, &y);
  EXPECT_EQ(x, 420);
  EXPECT_EQ(y, 340);
  EXPECT_EQ(controlHooks.resetTroopPaths, &reset_troop_paths);
}

TEST(EffectSlotWiring, TheCreatureDrawersSeeTheSlotsValuesAndData) {
  gh2test::ResetState state{reset_troops_state, reset_gfx3d_state, reset_view_state};
  wire_game_hooks();
  EffectSlot& s = effectSlots[kEffectSlots - 1];
  s.step = 11, s.length = -12, s.arcA = 45, s.arcB = 270, s.picture = 0x12345;
  EffectSlotModelView v{};
  ASSERT_TRUE(gfx3dHooks.effectSlotModelView(kEffectSlots - 1, &v));
  EXPECT_EQ(v.p2, 11);
  EXPECT_EQ(v.p3, -12);
  EXPECT_EQ(v.p11, 45);
  EXPECT_EQ(v.p12, 270);
  EXPECT_EQ(v.data, 0x12345u);
  EXPECT_FALSE(gfx3dHooks.effectSlotModelView(kEffectSlots, &v));
  EXPECT_FALSE(gfx3dHooks.effectSlotModelView(-1, &v));
  EXPECT_EQ(gfx3dHooks.troopEffectTimer(0), 0);
  EXPECT_EQ(viewHooks.samplePosition(nullptr), 0);
}

}  // namespace
