// The battle start from the menus, headless: the music rotation, the army camp before a single
// battle, the players and their relations, the handicap of the lowest difficulty, the duel's outcome
// and the view and neighbour-step parts of a save game.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "base/play_area.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/control/mission_opcodes.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/reset.h"
#include "battle/troops/hex_geometry.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "campaign/campaign.h"
#include "campaign/reset.h"
#include "core/game_mode16.h"
#include "core/sound_fixture.h"
#include "core/text_table.h"
#include "platform/sys/crt_rand.h"
#include "platform/window/input.h"
#include "screen_fixture.h"
#include "testdata/level_files.h"
#include "testdata/media.h"
#include "testdata/testdata.h"
#include "ui/battle/reset.h"
#include "ui/menu/battle_duel.h"
#include "ui/menu/battle_map_tables.h"
#include "ui/menu/battle_music.h"
#include "ui/menu/battle_players.h"
#include "ui/menu/battle_start.h"
#include "ui/menu/battle_start_calls.h"
#include "ui/menu/hooks.h"
#include "ui/menu/reset.h"
#include "view/view_words.h"

namespace {

// ---- Music ----

class BattleMusic : public soundtest::SoundTest {
 protected:
  gh2test::ResetState menus{reset_menu_state};
  void SetUp() override {
    SoundTest::SetUp();
    // Every track as a short silent file in the data folder.
    const std::filesystem::path folder = home.path() / "musik";
    std::filesystem::create_directories(folder);
    for (const char* track : kBattleTrackFiles) ASSERT_TRUE(testdata::write_wav((folder / track).string(), 22050, 64));
    std::snprintf(saveDir, sizeof saveDir, "%s", folder.string().c_str());
  }
  // Takes the file names from the recorded stream opens, in play order. The text after the last
  // slash or backslash is kept; with neither, find_last_of gives npos, npos + 1 wraps to 0 and the
  // whole name stays.
  std::vector<std::string> opened() const {
    std::vector<std::string> names;
    for (const plat::SoundEvent& e : plat::sound_recorded())
      if (e.kind == plat::SoundEvent::kStreamOpen) names.push_back(e.name.substr(e.name.find_last_of("\\/") + 1));
    return names;
  }
};

// Foretells the tracks by replaying the random generator: the same seed is set twice, once to take
// the two draws by hand and once for the real run. It matches only while the rotation draws
// nothing but the start of the first list and the start of the second from this generator.
TEST_F(BattleMusic, ElevenBattlesPlayTheListInOrderFromARandomStartAndTheTwelfthDrawsAgain) {
  for (uint32_t seed : {1u, 7u, 99u}) {
    SCOPED_TRACE(seed);
    reset_menu_state();
    plat::sound_record_clear();
    plat::srand(seed);
    const int first = plat::rand() % kBattleTracks;
    const int again = plat::rand() % kBattleTracks;
    plat::srand(seed);
    // begin_music_rotation runs before each battle, as the expected list needs it to carry on a
    // rotation already under way and not restart it.
    for (int battle = 0; battle < 12; ++battle) {
      begin_music_rotation();
      play_battle_music();
    }
    std::vector<std::string> expected;
    // Eleven tracks from the drawn start, wrapping at the end of the table: a start at the last
    // index is followed by index 0.
    for (int k = 0; k < 11; ++k) expected.push_back(kBattleTrackFiles[(first + k) % kBattleTracks]);
    expected.push_back(kBattleTrackFiles[again]);
    EXPECT_EQ(opened(), expected);
  }
}

// ---- The start ----

// What the army camp's stand-in saw.
struct Camp {
  // The counters start at 0, so a value of 1 shows that a hook ran exactly once.
  int resets = 0, opens = 0, events = 0, closes = 0;
  // -1 marks a value that no hook has written, which keeps it apart from a realm, a sum of gold or
  // a button state of 0.
  int realm = -1, gold = -1, modeInCamp = -1;
  int leftAtEvent = -1;
  // The one input among these fields: the shiftHeld hook hands it to the battle start, while the
  // hooks write the others.
  bool shift = false;
};
// At namespace scope because the hook lambdas capture nothing. It outlives a test, so SetUp clears
// it, as does a test that runs several starts.
Camp camp;

// Runs the real start_battle with the army camp replaced by hooks that count their calls. The
// default hooks let the camp end at its first event; tests that need another course replace a
// single hook after SetUp.
class BattleStart : public screentest::ScreenTest {
 protected:
  gh2test::ResetState state{reset_menu_state, reset_battle_ui_state, reset_campaign_state, reset_control_state,
                            reset_troops_state};

  void SetUp() override {
    ScreenTest::SetUp();
    camp = {};
    reset_menu_state();
    menuHooks.armyCampReset = [] { ++camp.resets; };
    menuHooks.armyCampOpen = [](int realm, int gold) {
      camp.realm = realm;
      camp.gold = gold;
      ++camp.opens;
      mouseX = -999;  // the camp's poll sees the cursor move
      return true;
    };
    // Notes the mode and the left button before it changes anything, then ends the camp by setting
    // GM_NONE. A hook that left the mode alone would keep the camp waiting for further events.
    menuHooks.armyCampEvent = [](int) {
      ++camp.events;
      camp.modeInCamp = gameMode.load();
      camp.leftAtEvent = leftButton.load();
      gameMode = GM_NONE;  // "Fertig"
    };
    menuHooks.armyCampClose = [] { ++camp.closes; };
    battleStartCalls.shiftHeld = [] { return camp.shift; };
    gameMode = GM_MENUS;
  }
  // The global tables point into the records of this fixture, which die with it. Clearing them
  // here keeps the next test from following dangling pointers.
  void TearDown() override {
    for (int t = 0; t < kTroopSlots; ++t) troops[t] = nullptr;
    for (int f = 0; f < kFigureSlots; ++f) figures[f] = nullptr;
    ScreenTest::TearDown();
  }

  // Writes a level whose first party is realm 3, with the given gold for it; info says whether the
  // level carries the trailer with these values. It uses EXPECT_TRUE because ASSERT_TRUE cannot be
  // used in a function that returns a value.
  std::string write_level(const char* name, bool info, int32_t gold) {
    testdata::LevelRecipe recipe;
    recipe.info = info;
    recipe.sides[0] = 3;
    recipe.gold[0] = gold;
    const std::string path = (home.path() / name).string();
    EXPECT_TRUE(testdata::write_level(path, recipe));
    return path;
  }
  // Runs the start; no battle archive exists, so it ends after the camp with 1.
  int start(const std::string& file) {
    // A writable copy of the path, cut at 259 characters and its terminator.
    char path[260] = {};
    std::snprintf(path, sizeof path, "%s", file.c_str());
    return start_battle(path);
  }

  // Troops and figures in the test's own records.
  Troop troopRecords[8] = {};
  Figure figureRecords[40] = {};
  // Fills a troop record from scratch and enters it in the global table under the same slot, so a
  // loop can call it again for each case without carrying over old values. The slot is returned
  // because it is also the troop's index in troops.
  int add_troop(int slot, int side, int owner = 0, int figureCount = 1) {
    Troop& t = troopRecords[slot];
    t = Troop{};
    t.side = static_cast<uint8_t>(side);
    t.owner = static_cast<uint8_t>(owner);
    t.figureCount = static_cast<uint8_t>(figureCount);
    t.fullStrength = static_cast<uint8_t>(figureCount);
    for (int m = 0; m < figureCount; ++m) {
      // Each slot has five figure numbers of its own, starting at 1: slot 1 with three figures
      // gets 6, 7 and 8. A sixth figure would take the first number of the next slot.
      const int f = 1 + slot * 5 + m;
      figureRecords[f] = Figure{};
      figureRecords[f].hp = 10;
      figures[f] = &figureRecords[f];
      t.figureList[m] = static_cast<uint16_t>(f);
    }
    troops[slot] = &t;
    return slot;
  }
};

// Shift outranks the level's gold, so 1200 becomes 10000 and even 0 opens the camp. Without shift
// a gold of 0 skips the camp, and a level without trailer data opens with 3500, whatever the
// recipe's gold says.
TEST_F(BattleStart, TheCampOpensWithTheLevelsGoldOrItsDefaultAndShiftGivesTenThousand) {
  struct Case {
    const char* level;
    bool info;
    int32_t gold;
    bool shift;
    int openedWith;  // -1: no camp
  };
  const Case cases[] = {
      {"a.gh2", true, 1200, false, 1200}, {"b.gh2", true, 1200, true, 10000}, {"c.gh2", false, 1200, false, 3500},
      {"d.GH2", true, 0, false, -1},      {"e.gh2", true, 0, true, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Cleared for each case, so that every count below belongs to one start alone.
    camp = {};
    camp.shift = c.shift;
    gameMode = GM_MENUS;
    EXPECT_EQ(start(write_level(c.level, c.info, c.gold)), 1) << "no battle archive: back after the camp";
    EXPECT_EQ(camp.resets, 1);
    if (c.openedWith < 0) {
      EXPECT_EQ(camp.opens, 0);
      continue;
    }
    EXPECT_EQ(camp.opens, 1);
    EXPECT_EQ(camp.gold, c.openedWith);
    EXPECT_EQ(camp.realm, c.info ? 3 : 1) << "the level's first party side, else the trailer's default";
    EXPECT_EQ(camp.events, 1);
    EXPECT_EQ(camp.modeInCamp, GM_SIDE_SCREENS);
    EXPECT_EQ(camp.closes, 1);
    // The event hook left GM_NONE behind, so finding GM_MENUS here means the start itself put the
    // earlier mode back.
    EXPECT_EQ(gameMode.load(), GM_MENUS) << "the mode the camp found";
  }
}

// The camp's reset still runs for the campaign level and for the save, which makes two, but its
// open hook does not. The missing file fails earlier: it returns 0 and leaves the count at 2.
TEST_F(BattleStart, ACampaignASavedGameAndAMissingFileSkipTheCamp) {
  const std::string level = write_level("f.gh2", true, 1200);
  campaign.active = 1;
  EXPECT_EQ(start(level), 1);
  campaign.active = 0;
  // The text is no valid save, yet the start is expected to get as far as the battle archive and
  // return 1.
  const std::string save = home.write("g.ghs", "kein Spielstand").string();
  EXPECT_EQ(start(save), 1) << "no battle archive";
  EXPECT_EQ(camp.opens, 0);
  EXPECT_EQ(camp.resets, 2);
  // Emptied first, so that the single message box counted below can only come from the missing
  // file.
  plat::dialog_clear();
  EXPECT_EQ(start((home.path() / "fehlt.gh2").string()), 0);
  EXPECT_EQ(camp.resets, 2) << "a missing file changes nothing";
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u) << "but is reported";
  EXPECT_NE(plat::dialog_message_boxes()[0].text.find("CreateFile"), std::string::npos);
}

// A damaged level has to be turned down before the camp is touched: unlike a good level it does
// not even reach the reset, and the menu mode stays as it was.
TEST_F(BattleStart, ALevelThatWentBadIsReportedBeforeTheCampOpens) {
  std::vector<uint8_t> noise(200000);
  uint32_t seed = 11;
  // A linear congruential generator with a fixed seed, so the noise is the same on every run. Each
  // byte is bits 16 to 23 of the state; the unsigned multiplication may wrap.
  for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  const std::string level = (home.path() / "kaputt.gh2").string();
  ASSERT_TRUE(testdata::write_bytes(level, noise));
  plat::dialog_clear();
  gameMode = GM_MENUS;
  EXPECT_EQ(start(level), 0);
  EXPECT_EQ(camp.resets, 0);
  EXPECT_EQ(camp.opens, 0);
  ASSERT_EQ(plat::dialog_message_boxes().size(), 1u);
  EXPECT_NE(plat::dialog_message_boxes()[0].text.find("Fehlerhafte Leveldatei"), std::string::npos);
  EXPECT_EQ(gameMode.load(), GM_MENUS);
}

// The open hook sets mouseX and mouseY to where the cursor already is, so the poll sees no
// movement and the button press is the only thing left that can produce an event.
TEST_F(BattleStart, AClickInTheCampWithThePointerAtRestIsAnEvent) {
  const std::string level = write_level("h.gh2", true, 1200);
  menuHooks.armyCampOpen = [](int, int) {
    ++camp.opens;
    plat::POINT p;
    plat::GetCursorPos(&p);
    mouseX = p.x;
    mouseY = p.y;
    plat::input_button(0, true);  // "Fertig" pressed where the pointer already stood
    return true;
  };
  // A lost click would leave the camp's poll waiting: the timer slot's stop ends it.
  std::atomic<bool> done = false;
  // Waits up to 500 times 10 ms, about five seconds, and then raises the timer slot's stop flag.
  // That turns a hanging test into a failing one.
  std::thread watchdog([&] {
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) plat::flags_set(threadStop, 1u << SLOT_TIMER);
  });
  start(level);
  // Set before the join so that the watchdog leaves at its next look. Only after the join is the
  // stop flag final and can be read.
  done = true;
  watchdog.join();
  const bool stopped = plat::flags_test(threadStop, 1u << SLOT_TIMER);
  // The flag and the button are global state. Both are put back before the checks, so that a
  // failure here does not spoil the tests that follow.
  plat::flags_clear(threadStop, 1u << SLOT_TIMER);
  plat::input_button(0, false);
  EXPECT_FALSE(stopped) << "the press made no event";
  EXPECT_EQ(camp.events, 1);
  EXPECT_EQ(camp.leftAtEvent, 1);
}

// Each event must carry a fresh pointer position. The first event reads 440 and moves the cursor
// to 440 + 20 * 1 = 460, the second reads 460 and moves it to 480, the third reads 480 and ends
// the camp. A pass that reused the old position would record 440 again.
TEST_F(BattleStart, TheCampSeesThePointerMoveWhileItsPopupAsksForPassAfterPass) {
  const std::string level = write_level("p.gh2", true, 1200);
  // Like the camp with a popup open: every event asks for the next pass at once; between them the
  // pointer goes down the popup's rows, and the popup must light the row it is over.
  static std::vector<int32_t> seen;
  // The vector is static so that the captureless hook can reach it, and therefore has to be
  // emptied by hand.
  seen.clear();
  plat::SetCursorPos(300, 440);
  menuHooks.armyCampEvent = [](int) {
    seen.push_back(mouseY.load());
    if (seen.size() == 3) {
      gameMode = GM_NONE;
      return;
    }
    plat::SetCursorPos(300, 440 + 20 * static_cast<int>(seen.size()));
    // Asks for the next pass without any real input, so the poll has an event pending at the
    // moment it should look at the cursor.
    inputEvent = IE_MOUSE;
  };
  start(level);
  EXPECT_EQ(seen, (std::vector<int32_t>{440, 460, 480}));
}

// ---- Players ----

TEST_F(BattleStart, ARealmHostileToEveryPlayerJoinsTheLastComputerSide) {
  // With players 1 and 4 the free realm 9 goes to realm 4 at player index 1; with 1, 4 and 3 it
  // goes to realm 3 at index 2. In both cases it stays hostile to realm 1, the player at index 0.
  struct Case {
    int realms[4];
    int joinsRow;  // the realm whose row makes the free realm a friend
  };
  for (const Case& c : {Case{{1, 4, -1, -1}, 4}, Case{{1, 4, 3, -1}, 3}}) {
    set_start_realms();
    for (int p = 0; p < 4; ++p) playerSide[p] = c.realms[p];
    playerTable.Clear();
    add_troop(0, 9);  // Dämonen, commanded by nobody
    add_single_battle_players();
    // A 0 in the hostility table means friend and a 1 means enemy; the first index is the realm
    // whose attitude is meant.
    EXPECT_EQ(realmHostility[c.joinsRow][9], 0);
    EXPECT_EQ(troops[0]->owner, c.joinsRow == 4 ? 1 : 2);
    EXPECT_EQ(realmHostility[1][9], 1);
  }
}

// playerSide may hold gaps, repeats and codes out of range, while the player table is dense: from
// 1, -1, 3, -7 it gets realm 1 at index 0 and realm 3 at index 1. Relations are then looked up by
// table index, not by position in playerSide.
TEST_F(BattleStart, PlayersAreDistinctKnownRealmsAndTheirRelationsFollowTheHostility) {
  struct Case {
    int realms[4];
    std::vector<int> tableRealms;  // the realms of the table's players, in index order
  };
  const Case cases[] = {
      {{1, 4, 1, -1}, {1, 4}},    // player 2 repeats player 0's realm
      {{1, 4, 3, 4}, {1, 4, 3}},  // player 3 repeats player 1's
      {{1, 4, 20, -1}, {1, 4}},   // a code beyond the 14 realms is no player
      {{1, -1, 3, -7}, {1, 3}},   // the table numbers the players it gets
      {{2, 4, 3, 8}, {2, 4, 3, 8}},
  };
  for (const Case& c : cases) {
    set_start_realms();
    // Cleared in both directions, since the relation is checked from either player. In the last
    // case this allies indexes 0 and 2 and leaves all the other pairs hostile.
    realmHostility[2][3] = realmHostility[3][2] = 0;  // Monster and Zwerge are allies
    for (int p = 0; p < 4; ++p) playerSide[p] = c.realms[p];
    playerTable.Clear();
    add_single_battle_players();
    set_player_relations();
    // An ASSERT, because the loops below use the table's count to index tableRealms.
    ASSERT_EQ(playerTable.count, static_cast<int>(c.tableRealms.size()));
    for (int i = 0; i < playerTable.count; ++i) {
      EXPECT_EQ(playerTable.players[i].value, c.tableRealms[i]);
      for (int j = 0; j < playerTable.count; ++j) {
        if (i == j) continue;
        const bool allied =
            (c.tableRealms[i] == 2 && c.tableRealms[j] == 3) || (c.tableRealms[i] == 3 && c.tableRealms[j] == 2);
        EXPECT_EQ(playerTable.GetRelation(i, j), allied ? kRelationAllied : kRelationHostile) << i << "," << j;
      }
    }
  }
}

// The computer player comes first in the table, so the two seats take indexes 1 and 2. The first
// seat's mask 0x10 has bit 4 set, the alliance bit of realm 11, which is why the troop of that
// realm falls to this seat as well.
TEST_F(BattleStart, NetworkSeatsTakeTheirRealmsFromTheMissionsComputerAndTheirAllies) {
  set_start_realms();
  playerTable.Clear();
  playerTable.AddPlayer(4, 2);  // the mission program's computer player holds the Orks
  add_troop(0, 4, 1);
  add_troop(1, 11, 1);  // Amazonen, alliance bit 4
  const NetBattleSeat seats[] = {{1, 4, 0x10}, {5, 1, 0}};
  add_network_players(seats, 2, true);
  EXPECT_EQ(troops[0]->owner, playerTable.IndexOf(1)) << "the realm taken from the computer stays the seat's";
  EXPECT_EQ(troops[1]->owner, playerTable.IndexOf(1)) << "an ally realm of the seat";
  EXPECT_EQ(playerTable.IndexOf(5), 2);
  // Without the custom settings the allies stay out.
  set_start_realms();
  playerTable.Clear();
  // The troop starts without an owner, so any claim made through the alliance mask would show.
  troops[1]->owner = kNoOwner;
  add_network_players(seats, 2, false);
  EXPECT_EQ(troops[1]->owner, kNoOwner);
}

// ---- The handicap ----

TEST_F(BattleStart, TheLowestDifficultyWeakensEveryTroopButThePlayers) {
  // The inputs come first, then the values expected of the enemy troop. The player's own troop
  // gets the same inputs and must keep them.
  struct Case {
    int melee, ranged1, ranged2;
    bool shoots;
    int melee2, ranged1b, ranged2b;
  };
  // Melee 5 drops to 4, but 4 and 0 stay. Ranged values change only for a troop that shoots: 5 and
  // 3 become 4 and 2, while 3 and 2 stay. A short value of 2 with a long value of 5 comes out as 4
  // and 2, the larger one in the short slot; the same pair on a troop that does not shoot is left
  // alone.
  const Case cases[] = {
      {5, 5, 3, true, 4, 4, 2},  {4, 3, 2, true, 4, 3, 2}, {9, 2, 5, true, 8, 4, 2},
      {6, 2, 5, false, 5, 2, 5}, {0, 4, 4, true, 0, 3, 3},
  };
  for (const Case& c : cases) {
    const int enemy = add_troop(1, 4, 1, 3);
    const int own = add_troop(0, 1, 0, 1);
    for (Troop* t : {troops[enemy], troops[own]}) {
      t->hitPoints = 25;
      t->melee = static_cast<uint8_t>(c.melee);
      t->reserved213[0] = t->reserved213[1] = static_cast<uint8_t>(c.melee);
      t->rangedKind = c.shoots ? 1 : 0;
      t->shortRangedValue = static_cast<uint8_t>(c.ranged1);
      t->longRangedValue = static_cast<uint8_t>(c.ranged2);
    }
    weaken_enemy_troops();
    const Troop& e = *troops[enemy];
    EXPECT_EQ(e.hitPoints.get(), 22);
    EXPECT_EQ(e.melee, c.melee2);
    EXPECT_EQ(e.reserved213[0], c.melee2);
    EXPECT_EQ(e.reserved213[1], c.melee2);
    EXPECT_EQ(e.shortRangedValue, c.ranged1b);
    EXPECT_EQ(e.longRangedValue, c.ranged2b);
    // add_troop gave these figures 10 points, so 22 shows that they take the troop's new value and
    // are not reduced from their own.
    for (int m = 0; m < 3; ++m) EXPECT_EQ(figures[e.figureList[m].get()]->hp.get(), 22);
    EXPECT_EQ(troops[own]->hitPoints.get(), 25);
    EXPECT_EQ(troops[own]->melee, c.melee);
    EXPECT_EQ(figures[troops[own]->figureList[0].get()]->hp.get(), 10);
  }
}

// ---- The duel's outcome ----

TEST_F(BattleStart, TheDuelsOutcomeLiftsTheLosersMoraleOrCostsTheDeclinerExperience) {
  // Troop a belongs to ownerA and troop b to ownerB. If only one of them falls, the troops of its
  // owner gain morale; if neither falls, b counts as the one who declined and pays in experience,
  // dropping from 201 to 170, whichever owner it has.
  struct Case {
    int ownerA, ownerB;
    bool aFalls, bFalls;
    const char* message;  // null: none
    int moraleOf;         // the owner whose troops gain 1 morale, -1 none
    int experienceB;
  };
  const Case cases[] = {
      {0, 1, false, true, "Sieg im Duell", 1, 201},
      {0, 1, true, false, "Held gefallen", 0, 201},
      {0, 1, false, false, "Duell abgelehnt", -1, 170},
      {1, 0, false, false, nullptr, -1, 170},
      {0, 1, true, true, nullptr, -1, 201},
  };
  // Puts known wording under the three text keys, so that the drawn message can be recognised.
  lngTable2.CacheShort("YOUWIN", "Sieg im Duell");
  lngTable2.CacheShort("YOULOSE", "Held gefallen");
  lngTable2.CacheShort("NIXDUELL", "Duell abgelehnt");
  for (const Case& c : cases) {
    const int a = add_troop(2, 1, c.ownerA), b = add_troop(3, 4, c.ownerB);
    // Two bystanders, one for each owner, to show that the morale gain reaches troops that took no
    // part in the duel.
    add_troop(4, 1, 0);
    add_troop(5, 4, 1);
    for (int t : {a, b, 4, 5}) troops[t]->morale = 10;
    troops[b]->experience = 201;
    // Exactly 0 and a negative value both have to count as fallen.
    figures[troops[a]->figureList[0].get()]->hp = static_cast<int16_t>(c.aFalls ? 0 : 5);
    figures[troops[b]->figureList[0].get()]->hp = static_cast<int16_t>(c.bFalls ? -3 : 5);
    std::vector<std::string> texts;
    // Collects what is drawn while the message waits for input. The lambda holds a reference to
    // the local texts, so it is removed right after the call.
    screentest::onPoll = [&] {
      for (const plat::gdi::TextCall& call : screentest::drawn_texts()) texts.push_back(call.text);
    };
    // A move and then a click to dismiss the message. They are consumed only if something polls
    // for input, so an empty queue afterwards means that a message was shown.
    screentest::scriptedEvents.assign({{IE_MOUSE, 0, 0, 0}, {IE_MOUSE, 500, 465, 1}});
    // The result packs both troops into one number, a in the upper 16 bits and b in the lower:
    // troops 2 and 3 give 2 * 65536 + 3 = 131075.
    settle_duel(a * 65536 + b);
    screentest::onPoll = nullptr;
    const bool shown = screentest::scriptedEvents.empty();
    EXPECT_EQ(shown, c.message != nullptr) << (c.message ? c.message : "-");
    if (c.message) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), c.message), texts.end()) << c.message;
    }
    // Cases without a message leave their events in the queue; they must not leak into the next
    // case.
    screentest::scriptedEvents.clear();
    for (int t : {a, b, 4, 5}) EXPECT_EQ(troops[t]->morale, troops[t]->owner == c.moraleOf ? 11 : 10) << t;
    EXPECT_EQ(troops[b]->experience.get(), c.experienceB);
  }
  // No duel, or a result that names no troop: nothing.
  settle_duel(-1);
  settle_duel(900 * 65536 + 3);
  EXPECT_EQ(troops[3]->experience.get(), 201);
}

// ---- The map tables and their save parts ----

TEST_F(BattleStart, TheViewWindowAndNeighbourStepsFollowTheMapAndGoThroughTheSaveGame) {
  // The tables are derived from the map's size, so both dimensions have to be set before
  // set_battle_map_tables is called.
  mapWidth = 30;
  mapHeight = 12;
  set_battle_map_tables();
  EXPECT_EQ(playArea[PA_LAST_COL].load(), 30);
  EXPECT_EQ(playArea[PA_LAST_ROW].load(), 12);
  // The minimap: a pixel a cell in the screen's bottom-right corner.
  EXPECT_EQ(minimapSize[0], 30);
  EXPECT_EQ(minimapSize[1], 12);
  const int32_t expectMinimap[4] = {screenWidth - 30, screenHeight - 12, screenWidth, screenHeight};
  EXPECT_TRUE(std::equal(std::begin(expectMinimap), std::end(expectMinimap), std::begin(minimapRect)));
  uint8_t rect[kViewRectBytes] = {}, steps[kNeighbourStepBytes] = {};
  save_view_rect(rect, sizeof rect);
  save_neighbour_steps(steps, sizeof steps);
  // The saved view is six 32-bit numbers: the window's left, top, right and bottom, followed by
  // the map's width and height again.
  const int32_t expectRect[6] = {0, 0, 30, 12, 30, 12};
  EXPECT_EQ(std::memcmp(rect, expectRect, sizeof rect), 0);
  for (int d = 0; d < kHexDirections; ++d) {
    int32_t s[4];
    // Each direction takes 16 bytes: the step in cells for both parities, then the same two steps
    // times 12. On this map a neighbour one row down in the same column is 30 cells away and
    // stored as 30 and 360. The bytes are copied out because the buffer has no int32_t alignment.
    std::memcpy(s, steps + 16 * d, sizeof s);
    for (int parity = 0; parity < 2; ++parity) {
      const int cells = hexNeighbours[parity][d].dy * 30 + hexNeighbours[parity][d].dx;
      EXPECT_EQ(s[parity], cells) << d;
      EXPECT_EQ(s[2 + parity], cells * 12) << d;
    }
  }
  // A save of another map: the view comes back as saved, the steps from the loaded map's width.
  reset_battle_map_tables();
  mapWidth = 50;
  // Filled with a pattern that is no valid step, so any use of the saved steps instead of freshly
  // derived ones would show up below.
  std::memset(steps, 0x7F, sizeof steps);
  load_view_rect(rect, sizeof rect);
  load_neighbour_steps(steps, sizeof steps);
  // Still 30 although the map is now 50 wide: the view comes from the save, unlike the steps and
  // the minimap.
  EXPECT_EQ(battleViewRect[2], 30);
  EXPECT_EQ(hexNeighbourDelta[0][2], hexNeighbours[0][2].dy * 50 + hexNeighbours[0][2].dx);
  // ... and the minimap follows the loaded map, in the corner as at a battle's start (a game that
  // showed no battle before had none: its frame stood alone in the corner).
  EXPECT_EQ(minimapSize[0], 50);
  EXPECT_EQ(minimapSize[1], 12);
  const int32_t expectLoaded[4] = {screenWidth - 50, screenHeight - 12, screenWidth, screenHeight};
  EXPECT_TRUE(std::equal(std::begin(expectLoaded), std::end(expectLoaded), std::begin(minimapRect)));
  // A part of another size is left alone.
  load_view_rect(rect, 8);
  // Called with 8 bytes, saving has to refuse just as loading does, since the part is only handled
  // at its full size.
  save_view_rect(rect, 8);
  EXPECT_EQ(battleViewRect[2], 30);
}

}  // namespace
