// A battle on a small text map with recording fakes for what orders, formations and battle groups
// call above the troop library: sent messages, referee events, attack orders, hostility by player
// and the battle window's selection.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "battle/troops/formation_offsets.h"
#include "battle/troops/hooks.h"
#include "hex_map_fixture.h"

struct OrderFakes {
  struct Sent {
    int type;
    std::vector<uint8_t> bytes;
  };
  struct Call {
    int a, b, c;
    bool operator==(const Call&) const = default;
  };
  std::vector<Sent> sent;
  std::vector<Call> refereeEvents;
  std::vector<Call> attackOrders;
  int multiplayer = 0;
  int tutorial = 0;
  int selected = -1;
  int cursor = -1;
  int selectedCount = 0;
  int transportForgotten = 0;
};
extern OrderFakes orderFakes;

class OrdersTest : public HexMapTest {
 protected:
  void SetUp() override;

  // A formation troop of one figure per cell, able to walk; controller 1 belongs to player 0.
  Troop* army(int slot, const std::vector<std::pair<int, int>>& where, int first, int controller = 1);
  // A hero troop (one figure of class 20) on a cell.
  Troop* hero(int slot, int col, int row, int first, int value);
  // The cells of a troop's members.
  std::vector<std::pair<int, int>> cells_of(int troop) const;
  std::vector<int> sent_types() const;
};
