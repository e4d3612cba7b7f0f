/*
 * Builds the base for damage tests: fakes for the game's hooks that either write a text line to
 * dmg.calls or answer from tables in dmg. SetUp runs the base class, clears dmg and then connects
 * the hooks, with useItem going to the real use_item. A test fills dmg after that, runs the code
 * and asks called() for a line. The fakes are plain functions, so the global dmg is the state they
 * share with the tests.
 */
#include "damage_fixture.h"

#include "battle/troops/item_use.h"

DamageFakes dmg;

namespace {

// Puts a space before each number, so log("loot", {3, 7}) stores "loot 3 7". Expected entries must
// be spelled in just that form.
std::string join(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += " " + std::to_string(v);
  return s;
}
void log(const char* what, std::initializer_list<int> values) { dmg.calls.push_back(what + join(values)); }

void fake_loss(int killer, int troop, int figure) {
  dmg.losses.push_back({killer, troop, figure});
  // Keeps the troop's figure count at the moment of the report, or -1 for an empty troop slot, so
  // a test can tell whether the loss was reported before or after the count fell. Entries run in
  // step with dmg.losses.
  dmg.countAtLoss.push_back(troops[troop] ? troops[troop]->figureCount : -1);
}
void fake_event(int e, int troop, int arg) { log("referee", {e, troop, arg}); }
int fake_goals() { return dmg.structureGoals; }
void fake_loot(int owner, int item) { log("loot", {owner, item}); }
void fake_leave(int troop) { log("leave", {troop}); }
void fake_dissolve(int troop) { log("dissolve", {troop}); }
void fake_cell_type(int col, int row, int terrain, int delta) {
  log("celltype", {col, row, terrain, delta});
  // Besides logging, the terrain really changes, so code that reads the cell afterwards sees the
  // new value. A position without a cell is only logged.
  if (MapCell* c = map_cell_at(col, row)) c->terrain = static_cast<int8_t>(terrain);
}
void fake_effect17(int owner, int col, int row, int value) { log("effect17", {owner, col, row, value}); }
void fake_effect36(int object, int param, int frame, int value) { log("effect36", {object, param, frame, value}); }
void fake_effect47(int col, int row) { log("effect47", {col, row}); }
void fake_explode(int col, int row) { log("explode", {col, row}); }
void fake_end_standing(int col, int row) { log("endstanding", {col, row}); }
int fake_in_view(int, int) { return dmg.inView; }
void fake_await(int order, int cursor) { log("await", {order, cursor}); }
int fake_opcode(int id) {
  auto it = dmg.scriptOpcode.find(id);
  return it == dmg.scriptOpcode.end() ? -1 : it->second;
}
void fake_clear_script(int id) {
  log("clearscript", {id});
  // The entry is erased as well, so a later opcode query for this id answers -1, as for an id that
  // never had a script.
  dmg.scriptOpcode.erase(id);
}
void fake_microcode(int owner, int argument) { log("microcode", {owner, argument}); }
int fake_level_count() { return static_cast<int>(dmg.levelObjects.size()); }
bool fake_level_object(int i, LevelObjectView* out) {
  // On a bad index the result is false and *out is left as it was, so a caller may read it only
  // after true.
  if (i < 0 || i >= fake_level_count()) return false;
  *out = dmg.levelObjects[static_cast<size_t>(i)];
  return true;
}
bool fake_destructible(int i, DestructibleView* out) {
  if (i < 0 || i >= static_cast<int>(dmg.destructibles.size())) return false;
  *out = dmg.destructibles[static_cast<size_t>(i)];
  return true;
}
// Has three outcomes: an unknown definition answers false, a known one without this state answers
// true with no rows, and otherwise the rows are handed out. Four ints make a row, so a list of 12
// gives a count of 3. The pointer leads into dmg and holds only while that list is unchanged.
bool fake_structure(int definition, int state, StructureStateView* out) {
  auto d = dmg.structures.find(definition);
  if (d == dmg.structures.end()) return false;
  auto s = d->second.find(state);
  if (s == d->second.end()) {
    *out = {fake_level_count(), 0, nullptr};
    return true;
  }
  *out = {s->second.first, static_cast<int>(s->second.second.size() / 4), s->second.second.data()};
  return true;
}

}  // namespace

void DamageTest::SetUp() {
  // The base set-up must come first: the hooks assigned below then replace whatever it put in the
  // same places.
  TickTest::SetUp();
  // A fresh object drops the calls, losses and tables of the test before.
  dmg = DamageFakes{};
  troopsHooks.useItem = use_item;
  troopsHooks.countLoss = fake_loss;
  troopsHooks.refereeEvent = fake_event;
  troopsHooks.refereeStructureGoals = fake_goals;
  troopsHooks.lootItemDropped = fake_loot;
  troopsHooks.leaveBattleGroup = fake_leave;
  troopsHooks.dissolveBattleGroup = fake_dissolve;
  troopsHooks.setCellTypeAndHeight = fake_cell_type;
  troopsHooks.createEffect17 = fake_effect17;
  troopsHooks.createEffect36 = fake_effect36;
  troopsHooks.createEffect47 = fake_effect47;
  troopsHooks.explodeAtHex = fake_explode;
  troopsHooks.endStandingEffect = fake_end_standing;
  troopsHooks.pixelInView = fake_in_view;
  troopsHooks.awaitItemTarget = fake_await;
  troopsHooks.eventScriptOpcode = fake_opcode;
  troopsHooks.clearEventScript = fake_clear_script;
  troopsHooks.runMicrocode = fake_microcode;
  troopsHooks.levelObjectCount = fake_level_count;
  troopsHooks.levelObject = fake_level_object;
  troopsHooks.destructibleRow = fake_destructible;
  troopsHooks.structureState = fake_structure;
}

// Compares whole entries, so "leave 1" does not match "leave 12". The position in the log plays no
// part.
bool DamageTest::called(const std::string& entry) {
  for (const std::string& c : dmg.calls)
    if (c == entry) return true;
  return false;
}
