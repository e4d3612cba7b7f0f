/*
 * Records what orders, formations and battle groups send out, and lets a test set what the
 * selection, cursor, tutorial and network hooks answer. SetUp clears the shared record before
 * installing the fakes; the builders then add troops to a map the test has loaded.
 */
#include "orders_fixture.h"

OrderFakes orderFakes;

namespace orders_fixture {
namespace {

int fake_multiplayer() { return orderFakes.multiplayer; }
int fake_send(int, const void* payload, int size, int type) {
  const auto* p = static_cast<const uint8_t*>(payload);
  // The bytes are copied, so a test can read them after the sender's buffer is gone.
  orderFakes.sent.push_back({type, std::vector<uint8_t>(p, p + size)});
  return 1;
}
int fake_tutorial() { return orderFakes.tutorial; }
void fake_referee(int event, int troop, int argument) { orderFakes.refereeEvents.push_back({event, troop, argument}); }
void fake_attack(int troop, int target, int kind) { orderFakes.attackOrders.push_back({troop, target, kind}); }
// Goes by owner, not controller, and reads both troops unchecked: each slot must hold a troop.
int fake_hostile(int a, int b) { return troops[a]->owner != troops[b]->owner ? 1 : 0; }
int fake_selected() { return orderFakes.selected; }
int fake_cursor() { return orderFakes.cursor; }
int fake_count() { return orderFakes.selectedCount; }
void fake_forget() { ++orderFakes.transportForgotten; }

}  // namespace
}  // namespace orders_fixture

void OrdersTest::SetUp() {
  HexMapTest::SetUp();
  orderFakes = OrderFakes{};
  troopsHooks.multiplayerOn = orders_fixture::fake_multiplayer;
  troopsHooks.gamecomSend = orders_fixture::fake_send;
  troopsHooks.tutorialGoals = orders_fixture::fake_tutorial;
  troopsHooks.refereeEvent = orders_fixture::fake_referee;
  troopsHooks.orderAttack = orders_fixture::fake_attack;
  troopsHooks.isHostile = orders_fixture::fake_hostile;
  troopsHooks.selectedTroop = orders_fixture::fake_selected;
  troopsHooks.cursorTroop = orders_fixture::fake_cursor;
  troopsHooks.selectedCount = orders_fixture::fake_count;
  troopsHooks.forgetTransportChoice = orders_fixture::fake_forget;
  build_formation_offsets();
}

Troop* OrdersTest::army(int slot, const std::vector<std::pair<int, int>>& where, int first, int controller) {
  Troop* t = place_troop(slot, where, first, controller);
  t->facing = 0;
  t->formation = 1;
  t->groupClass = 1;
  // Controller 1 gets side 0, every other controller side 1.
  t->side = static_cast<uint8_t>(controller == 1 ? 0 : 1);
  for (size_t i = 0; i < where.size(); ++i) {
    const int f = first + static_cast<int>(i);
    figures[f]->anims[2].raw = 10000;  // a running animation (no table is ever read)
    // No member starts with a path, so a path found later comes from the order under test.
    figureMotions[f]->pathStatus = kPathNone;
  }
  return t;
}

Troop* OrdersTest::hero(int slot, int col, int row, int first, int value) {
  // Uses the default controller, so a hero is on side 0 unless the test changes it.
  Troop* t = army(slot, {{col, row}}, first);
  t->troopClass = 20;
  t->value = static_cast<uint16_t>(value);
  return t;
}

std::vector<std::pair<int, int>> OrdersTest::cells_of(int troop) const {
  std::vector<std::pair<int, int>> cells;
  const Troop& t = *troops[troop];
  // Follows the member list, so entry i is the cell of member i, whatever the figure numbers are.
  for (int i = 0; i < t.figureCount; ++i) {
    const Figure& f = *figures[t.figureList[i].get()];
    cells.emplace_back(f.col, f.row);
  }
  return cells;
}

std::vector<int> OrdersTest::sent_types() const {
  std::vector<int> types;
  for (const auto& s : orderFakes.sent) types.push_back(s.type);
  return types;
}
