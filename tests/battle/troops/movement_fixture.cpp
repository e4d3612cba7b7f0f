/*
 * Stands in for the hooks through which the troop code calls out, and builds maps, troops and
 * objects for the movement tests. The fakes write one text line per call into a single shared
 * record, or answer from values the test has put there. SetUp wipes that record and then points
 * the hooks at the fakes. A test calls map first, because troops and objects are put on the cells
 * and object table it prepares, then runs a mover and compares the recorded text.
 */
#include "movement_fixture.h"

#include <algorithm>

#include "battle/troops/map_objects.h"

MoveFakes moves;

namespace {

void log(const std::string& s) { moves.calls.push_back(s); }
std::string n(int v) { return std::to_string(v); }

// Rolls are taken from the front as they are, with no range limit: rolls {3, 5} answer 3, 5 and
// then 0 for every later call. A test has to script values that its caller can really draw.
int fake_random() {
  if (moves.rolls.empty()) return 0;
  const int r = moves.rolls.front();
  moves.rolls.pop_front();
  return r;
}
int fake_multiplayer() { return moves.multiplayer; }
// Troops of different controllers are enemies.
int fake_hostile(int a, int b) {
  // The bounds and null checks come before the controllers are compared, because slot numbers
  // index the table directly. A bad or empty slot answers 0, not hostile.
  return a >= 0 && b >= 0 && a < kTroopSlots && b < kTroopSlots && troops[a] && troops[b] &&
         troops[a]->controller != troops[b]->controller;
}
// Any difference turns one step upwards, even where down would be shorter: facing 2 towards 1
// gives 3, and facing 5 wraps to 0.
int fake_melee_turn(int facing, int dir) { return facing == dir ? facing : (facing + 1) % 6; }
void fake_microcode(int owner, int argument) { log("microcode " + n(owner) + " " + n(argument)); }
void fake_pick_up(int troop, int cell) { log("pick up " + n(troop) + " " + n(cell)); }
void fake_area(int troop, int figure, int bits) { log("area " + n(troop) + " fig " + n(figure) + " bits " + n(bits)); }
void fake_birds(int troop, int col, int row, int count) {
  log("birds " + n(troop) + " at " + n(col) + "," + n(row) + " x" + n(count));
}
void fake_bats(int troop, int col, int row, int count) {
  log("bats " + n(troop) + " at " + n(col) + "," + n(row) + " x" + n(count));
}
void fake_start_fight(int a, int b) { log("start fight " + n(a) + " " + n(b)); }
void fake_force(int troop) { log("force " + n(troop)); }
void fake_find_nachrueck(int figure) { log("send figure " + n(figure)); }
void fake_referee(int event, int troop, int argument) {
  log("referee " + n(event) + " " + n(troop) + " " + n(argument));
}
int yes() { return 1; }
void fake_uncount(int troop, int player) { log("uncount " + n(troop) + " " + n(player)); }
void fake_place_send(int troop, int col, int row, int flag) {
  log("send place " + n(troop) + " " + n(col) + "," + n(row) + " " + n(flag));
}
// The last argument is dropped, so the log cannot show a change in it.
void fake_goto(int troop, int formation, int facing, int state, int) {
  log("send goto " + n(troop) + " formation " + n(formation) + " facing " + n(facing) + " state " + n(state));
}
void fake_bar_reset() { log("command bar reset"); }
void fake_view(int32_t* x, int32_t* y) {
  *x = moves.viewX;
  *y = moves.viewY;
}
// Moves the faked view as well as logging, so a later read through fake_view sees the scrolled
// position.
void fake_scroll(int dx, int dy) {
  moves.viewX += dx;
  moves.viewY += dy;
  log("scroll " + n(dx) + "," + n(dy));
}
void fake_effect(int, int x, int y, int kind, int, int, int) {
  log("animation " + n(kind) + " at " + n(x) + "," + n(y));
}

}  // namespace

void MovementTest::SetUp() {
  HexMapTest::SetUp();
  moves = MoveFakes{};
  troopsHooks.random = fake_random;
  troopsHooks.multiplayerOn = fake_multiplayer;
  troopsHooks.isHostile = fake_hostile;
  troopsHooks.meleeTurn = fake_melee_turn;
  troopsHooks.runMicrocode = fake_microcode;
  troopsHooks.pickUpItem = fake_pick_up;
  troopsHooks.countAreaEntry = fake_area;
  troopsHooks.launchBirds = fake_birds;
  troopsHooks.launchBats = fake_bats;
  troopsHooks.sendStartFight = fake_start_fight;
  troopsHooks.sendForceUnitTo = fake_force;
  troopsHooks.sendFindNachrueck = fake_find_nachrueck;
  troopsHooks.refereeEvent = fake_referee;
  troopsHooks.refereeAreaGoals = yes;
  troopsHooks.refereeCarrierGoals = yes;
  troopsHooks.ownsTroop = fake_hostile;
  troopsHooks.uncountDeployed = fake_uncount;
  troopsHooks.sendUnitPlaceUnitTo = fake_place_send;
  troopsHooks.sendUnitGoto = fake_goto;
  troopsHooks.commandBarReset = fake_bar_reset;
  troopsHooks.viewScroll = fake_view;
  troopsHooks.scrollView = fake_scroll;
  troopsHooks.spawnAnimationEffect = fake_effect;
}

void MovementTest::map(const std::vector<std::string>& rows, int objects, int structures) {
  load_map(rows);
  // Runs after load_map because it covers the cells of the map just loaded; every cell starts
  // outside any structure.
  for (int i = 0; i < mapCellCount; ++i) cellAreas[i].complexRef = kComplexNone;
  objects_.assign(static_cast<size_t>(objects), MapObject{});
  for (MapObject& o : objects_) o.type = kMapObjectFree;
  // The raw pointer is taken only after assign, which may move the storage. The vector stays the
  // owner, so calling map again makes older object pointers useless.
  mapObjects = objects_.data();
  mapObjectCount = mapObjectCapacity = objects;
  complexes_.assign(static_cast<size_t>(structures), Complex{});
  complexes = complexes_.empty() ? nullptr : complexes_.data();
  complexCount = structures;
}

Troop* MovementTest::block(int slot, const std::vector<std::pair<int, int>>& cells, int first, int controller,
                           int speed) {
  Troop* t = place_troop(slot, cells, first, controller);
  t->moveFlags = 1;
  t->speed = static_cast<uint8_t>(speed);
  // Stored in one byte, so a speed above 127 would wrap; the default 20 gives 40.
  t->speed2 = static_cast<uint8_t>(speed * 2);
  t->speedPercent = 100;
  t->state = B_BEWEGEN;
  for (size_t i = 0; i < cells.size(); ++i) {
    // Figures are numbered in a row from the first: three cells with first 10 give figures 10, 11
    // and 12.
    const int f = first + static_cast<int>(i);
    figures[f]->facing = 2;
    figures[f]->hp = 100;
    motion(f).speed = 100;
  }
  troopPaths[slot]->last = kPathNone;
  return t;
}

int MovementTest::object(int type, int p1, int col, int row, int graphic) {
  const int index = create_map_object(type, p1, 0, 0, graphic, kCreateAlways, col, row, 0);
  // Index 0 counts as a failure here. The check does not abort, so the caller still receives the
  // index.
  EXPECT_GT(index, 0);
  return index;
}

std::vector<int> MovementTest::slots(int col, int row) {
  std::vector<int> out;
  for (const le16& s : at(col, row).figureSlots) out.push_back(s);
  return out;
}

bool MovementTest::called(const std::string& what) const {
  // Matches a whole line, not a part of it, and says nothing about order or how often it was
  // logged.
  return std::find(moves.calls.begin(), moves.calls.end(), what) != moves.calls.end();
}
