/*
 * Sets up the troop library for formation tests and turns its outgoing calls into text lines in
 * one global record. SetUp runs the movement fixture first, then clears the record, installs the
 * fakes and builds the offset table, so troops are created after it. Fakes that answer questions
 * read their values from the same record, which lets a test change them between calls. Tests
 * compare the logged lines literally, so their wording is part of the contract.
 */
#include "formation_fixture.h"

#include <algorithm>

#include "battle/troops/formation_offsets.h"
#include "battle/troops/way_finding.h"

FormationFakes formationFakes;

namespace {

void log(const std::string& s) { formationFakes.calls.push_back(s); }
std::string n(int v) { return std::to_string(v); }
// Positive amounts get a plus sign, negative ones bring their own and zero has none: 50 becomes
// "+50".
std::string signed_n(int v) { return (v > 0 ? "+" : "") + n(v); }

void fake_area_count(int troop, int counter, int delta) {
  log("area " + n(troop) + " counter " + n(counter) + " " + signed_n(delta));
}
void fake_gold(int player, int amount) { log("gold " + n(player) + " " + signed_n(amount)); }
void fake_loot(int player, int item) { log("loot " + n(player) + " item " + n(item)); }
int fake_item_events() { return formationFakes.itemEvents; }
void fake_item_found(int troop, int id) { log("item found " + n(troop) + " " + n(id)); }
// Knows a single key, the name of item 12; other keys answer null.
const char* fake_text(const char* key) { return std::string(key) == "DING12" ? "Schwert" : nullptr; }
void fake_ticker(const char* text, int seconds) { log("ticker " + std::string(text) + " " + n(seconds)); }
void fake_sound(int col, int row, int, int kind, int troop, int sound, int value) {
  log("sound " + n(kind) + " troop " + n(troop) + " event " + n(sound) + " value " + n(value) + " at " + n(col) + "," +
      n(row));
}
int fake_tutorial() { return formationFakes.tutorial; }
void fake_referee(int event, int troop, int argument) {
  log("referee " + n(event) + " " + n(troop) + " " + n(argument));
}

}  // namespace

void FormationTest::SetUp() {
  MovementTest::SetUp();
  // The record is global and would otherwise carry lines from the previous test.
  formationFakes = FormationFakes{};
  troopsHooks.addAreaCount = fake_area_count;
  troopsHooks.addGold = fake_gold;
  troopsHooks.lootItem = fake_loot;
  troopsHooks.refereeItemEvents = fake_item_events;
  troopsHooks.sendItemFound = fake_item_found;
  troopsHooks.languageText = fake_text;
  troopsHooks.tickerAdd = fake_ticker;
  troopsHooks.playEventSound = fake_sound;
  troopsHooks.tutorialGoals = fake_tutorial;
  troopsHooks.refereeEvent = fake_referee;
  build_formation_offsets();
}

Troop* FormationTest::formation_troop(int slot, int count, HexCell leader, int formation, int facing, int first,
                                      int speed) {
  // The troop is created twice. The first one holds just the count, shape and facing, so that
  // formation_slot can be asked for the members' cells before any figure exists.
  EXPECT_EQ(alloc_troop(slot), 1);
  Troop* t = troops[slot];
  t->figureCount = static_cast<uint8_t>(count);
  t->fullStrength = static_cast<uint8_t>(count);
  t->formation = static_cast<uint8_t>(formation);
  t->facing = static_cast<uint8_t>(facing);
  std::vector<std::pair<int, int>> cells;
  for (int m = 0; m < count; ++m) {
    const HexCell c = formation_slot(slot, formation, facing, m, leader);
    cells.emplace_back(c.col, c.row);
  }
  troops[slot] = nullptr;  // place_troop allocates the slot again with the members on their cells
  t = place_troop(slot, cells, first);
  // The current and the target values are set alike, so the troop starts out already formed and
  // has no turn pending.
  t->formation = static_cast<uint8_t>(formation);
  t->targetFormation = static_cast<uint8_t>(formation);
  t->facing = static_cast<uint8_t>(facing);
  t->targetFacing = static_cast<uint8_t>(facing);
  t->speed = static_cast<uint8_t>(speed);
  t->speed2 = static_cast<uint8_t>(speed * 2);
  t->speedPercent = 100;
  t->groupClass = 1;
  for (int m = 0; m < count; ++m) {
    Figure& f = *figures[first + m];
    f.facing = static_cast<uint8_t>(facing);
    f.hp = 100;
    f.anims[2].raw = 10000;  // a running animation (no table is ever read)
    motion(first + m).pathStatus = kPathNone;
  }
  return t;
}

HexCell FormationTest::cell_of_member(const Troop& t, int m) const {
  const Figure& f = *figures[t.figureList[m].get()];
  return {f.col, f.row};
}

// Looks for an exact line anywhere in the record, so neither order nor repetition is checked.
bool FormationTest::logged(const std::string& what) const {
  return std::find(formationFakes.calls.begin(), formationFakes.calls.end(), what) != formationFakes.calls.end();
}
