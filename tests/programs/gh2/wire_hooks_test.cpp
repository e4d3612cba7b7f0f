#include "programs/gh2/wire_hooks.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/attack_orders.h"
#include "battle/control/circle_run.h"
#include "battle/control/effect_dispatch.h"
#include "battle/control/event_table.h"
#include "battle/control/explosion.h"
#include "battle/control/flock.h"
#include "battle/control/gate_animation.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/magic_attack.h"
#include "battle/control/missile.h"
#include "battle/control/particle_effects.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/reset.h"
#include "battle/control/structure_burst.h"
#include "battle/control/summon_circle.h"
#include "battle/control/troop_ai.h"
#include "battle/control/world_clock.h"
#include "battle/troops/ability_use.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/battle_group_scan.h"
#include "battle/troops/cell_animation.h"
#include "battle/troops/effect_slot.h"
#include "battle/troops/formation.h"
#include "battle/troops/formation_arrival.h"
#include "battle/troops/gates.h"
#include "battle/troops/group_slot.h"
#include "battle/troops/hooks.h"
#include "battle/troops/item_use.h"
#include "battle/troops/melee_blow.h"
#include "battle/troops/move_order.h"
#include "battle/troops/reset.h"
#include "battle/troops/sight.h"
#include "battle/troops/step_troop.h"
#include "battle/troops/supply_point.h"
#include "battle/troops/terrain_costs.h"
#include "core/battle_loop.h"
#include "core/game_mode16.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "core/shutdown.h"
#include "core/sound_system.h"
#include "core/window_procs.h"
#include "data/create_troop.h"
#include "data/ghlib.h"
#include "data/hooks.h"
#include "data/level_tables.h"
#include "data/reset.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "display/hooks.h"
#include "display/reset.h"
#include "gfx3d/effect_colours.h"
#include "gfx3d/gfx3d_inputs.h"
#include "gfx3d/hooks.h"
#include "gfx3d/model_list.h"
#include "gfx3d/reset.h"
#include "gfx3d/texture_cache.h"
#include "platform/d3d/reset.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/reset.h"
#include "support/colour_banks.h"
#include "support/testsupport.h"
#include "testdata/testdata.h"
#include "view/battle_frame.h"
#include "view/frame_state.h"
#include "view/reset.h"
#include "view/view_inputs.h"

namespace {

// The sound code reads the archives that the holders have open.
class SoundArchiveWiring : public gh2test::PlatformTest {
 protected:
  void SetUp() override { wire_game_hooks(); }
  gh2test::ResetState state{reset_data_state, reset_core_state};
  std::string path(const char* name) const { return (home.path() / name).string(); }
};

TEST_F(SoundArchiveWiring, SoundArchiveIsSeenOnlyWhileOpenAndMapped) {
  SoundArchiveView view;
  EXPECT_FALSE(get_sound_archive(&view));

  ASSERT_TRUE(testdata::write_archive(
      path("snd.dat"), path("snd.key"),
      {{"S", std::vector<uint8_t>(30, 7), true}, {"S", std::vector<uint8_t>(12, 9), true}}, true));
  ASSERT_NE(open_lib(&soundLib, path("snd.dat").c_str(), path("snd.key").c_str(), 1), nullptr);
  ASSERT_TRUE(get_sound_archive(&view));
  EXPECT_EQ(view.entryCount, 2);
  EXPECT_EQ(view.dataSize, 30 + 12 + 2 * 10);
  int32_t offset = 0, length = 0;
  ASSERT_TRUE(sound_entry_key(view, 1, &offset, &length));
  EXPECT_EQ(offset, 40);

  close_lib(&soundLib);
  EXPECT_FALSE(get_sound_archive(&view));
}

TEST_F(SoundArchiveWiring, UnitArchiveReadsGoToTheDataFile) {
  uint8_t buf[4] = {};
  EXPECT_EQ(coreHooks.unitArchiveRead(0, buf, sizeof buf), -1);
  ASSERT_TRUE(testdata::write_archive(path("unit.dat"), path("unit.key"), {{"", {1, 2, 3, 4, 5}, true}}, false));
  ASSERT_NE(open_lib(&unitLib, path("unit.dat").c_str(), path("unit.key").c_str(), 0), nullptr);
  EXPECT_EQ(coreHooks.unitArchiveRead(1, buf, sizeof buf), 4);
  EXPECT_EQ(buf[0], 2);
  EXPECT_EQ(buf[3], 5);
}

using gh2test::bank_source;
using gh2test::kArtTag;
using gh2test::kGrfTag;
using gh2test::kMenuTag;
using gh2test::kSfxTag;
using gh2test::kUntouched;
using gh2test::use_565;

// How a holder is left before the loader runs.
enum class Open { Closed, Mapped, FilesOnly, Missing, Empty };

const char* open_name(Open o) {
  switch (o) {
    case Open::Closed: return "closed";
    case Open::Mapped: return "mapped";
    case Open::FilesOnly: return "files";
    case Open::Missing: return "missing";
    case Open::Empty: return "empty";
  }
  return "?";
}

// The colour-bank loader reads the graphics archives that the holders have open.
class ColourBankWiring : public gh2test::PlatformTest {
 protected:
  void SetUp() override {
    wire_game_hooks();
    std::memset(paletteBanks, kUntouched, sizeof paletteBanks);
  }
  gh2test::ResetState state{reset_data_state, reset_primitives_state};

  std::string path(const std::string& name) const { return (home.path() / name).string(); }

  // Opens `holder` on an archive pair named after `archive`: one head-less record that is the whole
  // data file, long enough for both colour blocks.
  void open(GHLibClass** holder, const char* archive, uint8_t tag, Open how) {
    if (how == Open::Closed) return;
    const std::string dat = path(std::string(archive) + ".dat"), key = path(std::string(archive) + ".key");
    if (how == Open::Missing) {
      std::filesystem::remove(dat);
      std::filesystem::remove(key);
    } else {
      testdata::ArchiveImage image;
      if (how != Open::Empty) {
        image.data.resize(kColourBlockOffset555 + kPaletteBanksBytes);
        for (uint64_t i = 0; i < image.data.size(); ++i) image.data[i] = gh2test::bank_pattern(tag, i);
        image.keys.push_back({0, static_cast<int32_t>(image.data.size())});
      }
      ASSERT_TRUE(testdata::write_archive(dat, key, image));
    }
    const GHLibClass* lib = open_lib(holder, dat.c_str(), key.c_str(), how == Open::Mapped ? 1 : 0);
    ASSERT_NE(lib, nullptr);
    ASSERT_EQ(*holder, lib);
    if (how == Open::Mapped) {
      ASSERT_NE(lib->dataView, nullptr);
    } else {
      ASSERT_EQ(lib->dataView, nullptr);
      ASSERT_EQ(lib->dataFile != nullptr, how != Open::Missing);
    }
  }
};

// Expected source of a bank: from the main graphics archive (banks 0..73), from the effects archive
// (bank 118), else from the archive that gave the whole block (0: none did).
struct SourceCase {
  Open art, sfx, grf, menu;
  int result;
  uint8_t whole, low, effects;
};

const SourceCase kSourceCases[] = {
    // All open: main graphics read through its file, the effects archive mapped.
    {Open::Mapped, Open::Mapped, Open::FilesOnly, Open::Mapped, 1, kArtTag, kGrfTag, kSfxTag},
    // The main graphics archive mapped whole still has its file open for reads.
    {Open::Mapped, Open::Mapped, Open::Mapped, Open::Closed, 1, kArtTag, kGrfTag, kSfxTag},
    // Effects and main graphics closed, missing, empty or (effects) not mapped: the battle block stays.
    {Open::Mapped, Open::Closed, Open::Closed, Open::Mapped, 1, kArtTag, kArtTag, kArtTag},
    {Open::Mapped, Open::FilesOnly, Open::Missing, Open::Closed, 1, kArtTag, kArtTag, kArtTag},
    {Open::Mapped, Open::Missing, Open::Empty, Open::Closed, 1, kArtTag, kArtTag, kArtTag},
    {Open::Mapped, Open::Empty, Open::FilesOnly, Open::Closed, 1, kArtTag, kGrfTag, kArtTag},
    // The battle archive closed, not mapped or missing: the menu archive's block alone.
    {Open::Closed, Open::Mapped, Open::FilesOnly, Open::Mapped, 1, kMenuTag, kMenuTag, kMenuTag},
    {Open::FilesOnly, Open::Mapped, Open::FilesOnly, Open::Mapped, 1, kMenuTag, kMenuTag, kMenuTag},
    {Open::Missing, Open::Mapped, Open::Mapped, Open::Mapped, 1, kMenuTag, kMenuTag, kMenuTag},
    // Neither whole block to be had: the table is left as it was.
    {Open::Closed, Open::Mapped, Open::FilesOnly, Open::Closed, 0, 0, 0, 0},
    {Open::Empty, Open::Mapped, Open::Mapped, Open::FilesOnly, 0, 0, 0, 0},
    {Open::Closed, Open::Closed, Open::Closed, Open::Missing, 0, 0, 0, 0},
};

TEST_F(ColourBankWiring, BanksComeFromTheArchivesTheHoldersHaveOpen) {
  for (const SourceCase& c : kSourceCases) {
    SCOPED_TRACE(testing::Message() << "art " << open_name(c.art) << ", sfx " << open_name(c.sfx) << ", grf "
                                    << open_name(c.grf) << ", menu " << open_name(c.menu));
    open(&artLib, kBattleArchive, kArtTag, c.art);
    open(&sfxLib, kEffectsArchive, kSfxTag, c.sfx);
    open(&grfmap, kMainGraphicsArchive, kGrfTag, c.grf);
    open(&menuLib, kMenuArchive, kMenuTag, c.menu);
    for (bool is565 : {true, false}) {
      SCOPED_TRACE(is565 ? "565" : "555");
      use_565(is565);
      std::memset(paletteBanks, kUntouched, sizeof paletteBanks);
      EXPECT_EQ(load_palette_banks(), c.result);
      for (uint32_t bank = 0; bank < kPaletteBankCount; ++bank) {
        const int expected = bank <= 73 ? c.low : (bank == 118 ? c.effects : c.whole);
        ASSERT_EQ(bank_source(bank), expected) << "bank " << bank;
      }
    }
    reset_lib_holders();
  }
}

TEST_F(ColourBankWiring, ClosingAHolderClosesItsArchiveForTheLoader) {
  open(&artLib, kBattleArchive, kArtTag, Open::Mapped);
  open(&sfxLib, kEffectsArchive, kSfxTag, Open::Mapped);
  open(&grfmap, kMainGraphicsArchive, kGrfTag, Open::FilesOnly);
  open(&menuLib, kMenuArchive, kMenuTag, Open::Mapped);
  use_565(true);
  ASSERT_EQ(load_palette_banks(), 1);
  EXPECT_EQ(bank_source(0), kGrfTag);
  EXPECT_EQ(bank_source(118), kSfxTag);
  EXPECT_EQ(bank_source(74), kArtTag);

  close_lib(&grfmap);
  close_lib(&sfxLib);
  ASSERT_EQ(load_palette_banks(), 1);
  for (uint32_t bank : {0u, 73u, 74u, 118u, 127u}) EXPECT_EQ(bank_source(bank), kArtTag) << "bank " << bank;

  close_lib(&artLib);
  ASSERT_EQ(load_palette_banks(), 1);
  for (uint32_t bank : {0u, 73u, 118u, 127u}) EXPECT_EQ(bank_source(bank), kMenuTag) << "bank " << bank;

  close_lib(&menuLib);
  std::memset(paletteBanks, kUntouched, sizeof paletteBanks);
  EXPECT_EQ(load_palette_banks(), 0);
  EXPECT_EQ(bank_source(0), 0);

  // Reopened under the same holder, the archive is found again.
  open(&artLib, kBattleArchive, kArtTag, Open::Mapped);
  EXPECT_EQ(load_palette_banks(), 1);
  EXPECT_EQ(bank_source(0), kArtTag);
}

}  // namespace

// The core's game clock and ambient sounds read the world clock.
TEST(WorldClockWiring, CoreSeesTheWorldClock) {
  gh2test::ResetState state{reset_core_state, reset_control_state};
  wire_game_hooks();
  worldClock.SetTimeOfDay(10, 30);
  const int start = worldClock.timeOfDay;
  coreHooks.worldClockAdvance(150);
  EXPECT_EQ(worldClock.timeOfDay, start + 1);
  EXPECT_EQ(coreHooks.ambientHour(), 10);
  EXPECT_EQ(coreHooks.ambientWindStrength(), worldClock.GetWindStrength());
}

// The troops read the world clock's light and their own cost tables through the wired hooks.
TEST(TroopsWiring, TroopsSeeTheClocksLightAndTheirCostTables) {
  gh2test::ResetState state{reset_troops_state, reset_control_state};
  wire_game_hooks();
  worldClock.SetTimeOfDay(0, 0);
  worldClock.Advance(150);
  EXPECT_EQ(troopsHooks.daylight(), worldClock.GetDaylight());
  EXPECT_EQ(troopsHooks.shade(), worldClock.GetShade());
  EXPECT_EQ(troopsHooks.terrainStepCost(TERRAIN_WALL), terrain_cost(0, TERRAIN_WALL));
  EXPECT_EQ(troopsHooks.terrainStepCost(500), kImpassable);
  EXPECT_EQ(troopsHooks.localViewMap(), visibilityMaps[0]);
}

// The troops' group and order code asks the referee and the player table through the wired hooks.
TEST(TroopsWiring, TroopsSeeTheRefereeAndThePlayerTable) {
  gh2test::ResetState state{reset_troops_state, reset_control_state};
  wire_game_hooks();
  tutorialGoals = 1;
  EXPECT_EQ(troopsHooks.tutorialGoals(), 1);
  EXPECT_EQ(troopsHooks.isHostile(0, 1), playerTable.IsHostile(0, 1) ? 1 : 0);
  EXPECT_EQ(controlHooks.setFormation, &set_formation);
  uint8_t sight[4] = {};
  visibilityMaps[1] = sight;
  EXPECT_EQ(controlHooks.visibilityMap(1), sight);
  EXPECT_EQ(controlHooks.visibilityMap(2), nullptr);
  EXPECT_EQ(controlHooks.setMoveTarget, &set_move_target);
  EXPECT_EQ(troopsHooks.useItem, &use_item);
  EXPECT_EQ(troopsHooks.leaveBattleGroup, &leave_battle_group);
  EXPECT_EQ(troopsHooks.setCellTypeAndHeight, &set_cell_type_and_height);
  EXPECT_EQ(controlHooks.groupMemberSlot, &group_member_slot);
}

// The troops' attack orders, circle runs and magic steps, and the AI pass's decisions, are battle
// control's own.
TEST(TroopsWiring, AttacksAndDecisionsAreBattleControls) {
  gh2test::ResetState state{reset_troops_state, reset_control_state};
  wire_game_hooks();
  EXPECT_EQ(troopsHooks.startCircleRun, &start_circle_run);
  EXPECT_EQ(troopsHooks.magicAttackStep, &magic_attack_step);
  EXPECT_EQ(controlHooks.decideTroopAction, &decide_troop_action);
  troopsHooks.orderAttack(-1, 0, 1);  // an empty slot: nothing happens
}

// Burning troops flee through the troops' own movement; effect slots are stepped, animated and
// blasted by battle control, which also flies the event code's missiles.
TEST(TroopsWiring, FleeingAndEffectSlotsAreWiredToTheirOwners) {
  gh2test::ResetState state{reset_troops_state, reset_control_state};
  wire_game_hooks();
  EXPECT_EQ(troopsHooks.fleeFromFire, &flee_from_fire);
  EXPECT_EQ(troopsHooks.tickEffectSlots, &tick_effect_slots);
  EXPECT_EQ(troopsHooks.spawnAnimationEffect, &spawn_animation_effect);
  EXPECT_EQ(troopsHooks.explodeAtHex, &explode_at_hex);
  EXPECT_EQ(controlHooks.launchMissile, &launch_missile_between_cells);
}

// The troops' and the level's effect creators are battle control's; those whose slot the caller
// does not keep go through wrappers. A splash or debris for a cell off the map makes no effect.
TEST(TroopsWiring, EffectCreatorsAreBattleControls) {
  gh2test::ResetState state{reset_troops_state, reset_control_state, reset_data_state};
  wire_game_hooks();
  EXPECT_EQ(troopsHooks.createEffect, &create_effect_by_kind);
  EXPECT_EQ(dataHooks.createObjectEffect, &create_object_effect);
  troopsHooks.createHitEffect(-1, -5, -5, 4);
  controlHooks.createDebris(-1, -5, -5, 3 | 60 << 8);
  for (int slot = 0; slot < kEffectSlots; ++slot) EXPECT_EQ(effect_slot_kind(slot), 0) << slot;
  troopsHooks.createEffect17(-1, 3, 3, 10);  // an emitter flying from no troop to a cell
  EXPECT_EQ(effect_slot_kind(0), 17);
}

// Gate shows, bursts, roosts and the spirit troop are battle control's effects.
TEST(TroopsWiring, GateShowsFlocksAndSummonsAreBattleControls) {
  gh2test::ResetState state{reset_troops_state, reset_control_state};
  wire_game_hooks();
  EXPECT_EQ(troopsHooks.createEffect36, &start_gate_animation);
  EXPECT_EQ(troopsHooks.endStandingEffect, &end_structure_burst);
  EXPECT_EQ(troopsHooks.launchBats, &launch_bats);
  EXPECT_EQ(troopsHooks.summonSpiritTroop, &summon_spirit_troop_at_cell);
  EXPECT_EQ(controlHooks.launchBirds, &launch_birds);
}

// The event code's gates, alarm and works and the AI's ability choice are the troops library's;
// an alarm raised through battle control is seen through it.
TEST(TroopsWiring, GatesAlarmAndWorksAreTheTroopsOwn) {
  gh2test::ResetState state{reset_troops_state, reset_control_state};
  wire_game_hooks();
  EXPECT_EQ(controlHooks.operateGate, &operate_gate);
  EXPECT_EQ(controlHooks.startCellAnimation, &start_cell_animation);
  EXPECT_EQ(controlHooks.findSupplyPoint, &find_supply_point);
  EXPECT_EQ(controlHooks.memberPositionValid, &member_position_valid);
  EXPECT_FALSE(controlHooks.alarmRaised());
  controlHooks.raiseAlarm(0, 3, 4, 0);
  EXPECT_TRUE(controlHooks.alarmRaised());
  EXPECT_EQ(controlHooks.chooseUnitAction(-1, -1, 0, 1), -1);  // no such troop
}

// The control thread, the troops and the frame read the battle loop's ticks, game mouse and view
// scroll; the message loop asks the core's window procedures.
TEST(CoreWiring, TheBattleLoopsWordsReachTheirReaders) {
  gh2test::ResetState state{reset_core_state, reset_troops_state, reset_control_state, reset_display_state};
  wire_game_hooks();
  passTicks = 7;
  EXPECT_EQ(coreHooks.passTicks(), 7);
  EXPECT_EQ(troopsHooks.passTicks(), 7);
  gameMouse[0] = 120;
  gameMouse[1] = 45;
  int32_t x = 0, y = 0;
  controlHooks.gameMouse(&x, &y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 45);
  EXPECT_EQ(displayHooks.gameMouse, gameMouse);
  EXPECT_EQ(displayHooks.viewScroll, viewScroll);
  EXPECT_EQ(coreHooks.windowProcFor(1), wnd_proc_for_request(1));
  EXPECT_EQ(coreHooks.shutdownGame, &shutdown_game);
  EXPECT_EQ(dataHooks.stopAllSamples, &stop_all_samples);
  EXPECT_EQ(coreHooks.renderOptions, &renderOptions);
  EXPECT_EQ(coreHooks.fogOfWar, &fogOfWar);
}

// Melee turns and abilities are the troops' own; a delayed ability of a troop that does not exist
// casts nothing.
TEST(TroopsWiring, AbilitiesAndMeleeTurnsAreTheTroopsOwn) {
  gh2test::ResetState state{reset_troops_state, reset_control_state};
  wire_game_hooks();
  EXPECT_EQ(troopsHooks.meleeTurn, &melee_turn);
  EXPECT_EQ(troopsHooks.heroMagicLevel, &get_hero_magic_level);
  EXPECT_EQ(controlHooks.useAbility, &use_ability);
  controlHooks.useCurrentAbility(-1);  // no such troop: nothing is read
  controlHooks.useCurrentAbility(100000);
}

// A save keeps the first 100 bytes of the realm hostility matrix; a load puts them back over the
// start table, so relations the running program set beyond them do not survive.
TEST(SaveGameWiring, RealmHostilityComesBackAsSavedOverTheStartTable) {
  gh2test::ResetState state{reset_control_state, reset_data_state};
  wire_game_hooks();
  reset_realm_hostility();
  realmHostility[0][1] = 0;  // inside the saved part
  uint8_t saved[100] = {};
  dataHooks.getSavePart(SAVE_PART_REALM_HOSTILITY, saved, 100);
  realmHostility[0][1] = 1;
  realmHostility[5][6] = 0;  // beyond it
  dataHooks.setSavePart(SAVE_PART_REALM_HOSTILITY, saved, 100);
  EXPECT_EQ(realmHostility[0][1], 0);
  EXPECT_EQ(realmHostility[5][6], 1);
  dataHooks.setSavePart(SAVE_PART_REALM_HOSTILITY, saved, 1000);  // larger than the matrix: ignored
  EXPECT_EQ(realmHostility[5][6], 1);
}

// A redraw request of the display (a mode change) reaches the battle view's own word.
TEST(ViewWiring, DisplayRequestsReachTheBattleView) {
  wire_game_hooks();
  EXPECT_EQ(displayHooks.groundDirty, &groundDirty);
  EXPECT_EQ(displayHooks.drawBattleView, &draw_battle_view);
}

// The display releases the 3D engine's sprite texture cache with the models.
TEST(DisplayWiring, ReleasingTheModelsEmptiesTheTextureCache) {
  gh2test::ResetState state{reset_display_state, reset_gfx3d_state, plat::reset_d3d_state};
  wire_game_hooks();
  textureCache.Init();
  ASSERT_NE(textureCache.entries[0].GetTexture(), nullptr);
  textureCache.id[5] = 9;
  displayHooks.releaseTextureCache();
  EXPECT_EQ(textureCache.entries[0].GetTexture(), nullptr);
  EXPECT_EQ(textureCache.id[5], 0);
}

// Without a display the frame warm-up finds no back surface to draw into.
TEST(DataWiring, TheWarmUpFindsNoBackSurfaceWithoutADisplay) {
  gh2test::ResetState state{reset_display_state};
  wire_game_hooks();
  ASSERT_EQ(dxDispDev, nullptr);
  BackSurfaceLock lock{};
  EXPECT_EQ(dataHooks.lockBackSurface(&lock), BACK_SURFACE_UNAVAILABLE);
  dataHooks.unlockBackSurface();
}

// The display loads and frees the 3D engine's model list; the light map reads the view's fog word.
TEST(DisplayWiring, TheModelListAndTheFogWordAreTheEnginesAndTheViews) {
  gh2test::ResetState state{reset_display_state, reset_gfx3d_state, reset_view_state};
  wire_game_hooks();
  EXPECT_EQ(displayHooks.loadModels, &load_models);
  EXPECT_EQ(displayHooks.freeModels, &free_models);
  EXPECT_EQ(displayHooks.sceneLight(), nullptr);
  fogOfWar = 5;
  EXPECT_EQ(gfx3dHooks.fogOfWar(), 5u);
}

// A display mode change rebuilds the 3D engine's effect colour ramps.
TEST(DisplayWiring, AModeChangeRebuildsTheEffectColours) {
  gh2test::ResetState state{reset_display_state, reset_gfx3d_state};
  wire_game_hooks();
  channelRamp64[63] = 0;
  displayHooks.initEffectColours();
  EXPECT_EQ(channelRamp64[63], 255);
}

// Rain, snow and the clock read the world clock; the sprite queue and the facing arrow read the
// frame's queue and words.
TEST(FrameDrawerWiring, TheEnginesDrawersSeeTheWorldClockAndTheFramesWords) {
  gh2test::ResetState state{reset_control_state, reset_view_state, reset_gfx3d_state};
  wire_game_hooks();
  worldClock.SetTimeOfDay(10, 30);
  EXPECT_EQ(gfx3dHooks.clockHour(), 10);
  EXPECT_EQ(gfx3dHooks.clockMinute(), worldClock.GetMinute());
  PrecipitationArrays arrays;
  ASSERT_TRUE(gfx3dHooks.precipitationArrays(&arrays));
  EXPECT_EQ(arrays.x, worldClock.particleX);
  EXPECT_EQ(arrays.kind, worldClock.particleKind);

  ASSERT_TRUE(add_screen_sprite(3, 7, 9, 10, 20));
  SpriteQueueView queue;
  ASSERT_TRUE(gfx3dHooks.spriteQueue(&queue));
  ASSERT_EQ(queue.count, 1);
  EXPECT_EQ(queue.type[0], 3);
  EXPECT_EQ(queue.aux[0], 7);
  EXPECT_EQ(queue.id[0], 9);
  EXPECT_EQ(queue.y[0], 20);

  hoverCol = 4;
  orderTargetRow = 6;
  frameScrollX = 84;
  BattleWindowView window;
  gfx3dHooks.battleWindow(&window);
  EXPECT_EQ(window.hoverCol, 4);
  EXPECT_EQ(window.orderTargetRow, 6);
  EXPECT_EQ(window.scrollX, 84);
}

// The level loader stores event scripts and clears hostility in battle control's tables, inside
// their bounds only.
TEST(LevelLoaderWiring, ScriptsAndHostilityGoToBattleControlsTablesWithinTheirBounds) {
  gh2test::ResetState state{reset_control_state, reset_data_state};
  wire_game_hooks();
  uint8_t code[3] = {1, 2, 3};
  dataHooks.storeEventScript(5, code, 3);
  dataHooks.storeEventScript(kEventScripts, code, 3);
  dataHooks.storeEventScript(-1, code, 3);
  ASSERT_NE(event_script(5), nullptr);
  EXPECT_EQ(event_script(5)->code, code);
  dataHooks.clearEventScripts();
  EXPECT_EQ(event_script(5), nullptr);

  realmHostility[1][2] = 1;
  dataHooks.clearHostility(1, 2);
  dataHooks.clearHostility(kSideCodes, 0);
  dataHooks.clearHostility(0, -1);
  EXPECT_EQ(realmHostility[1][2], 0);

  EXPECT_EQ(dataHooks.advanceLoadProgress, &add_load_progress);
  EXPECT_EQ(dataHooks.heroMagicLevel, &get_hero_magic_level);
  EXPECT_EQ(controlHooks.createTroop, &create_troop);
  EXPECT_EQ(controlHooks.channelMask(CM_RED), channelMasks[CM_RED]);
  EXPECT_EQ(controlHooks.channelMask(CM_COUNT), 0u);
  EXPECT_EQ(troopsHooks.pickUpItem, &pick_up_item);
  EXPECT_EQ(troopsHooks.countAreaEntry, &count_area_entry);
}
