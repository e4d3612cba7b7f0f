// The parts of the player table that reach the players' AI modules: creating and deleting them
// with the players, handing troops to them and asking them for a troop's decision.
#include "battle/control/ai_module.h"
#include "battle/control/hooks.h"
#include "battle/control/player_table.h"
#include "battle/troops/troop_tables.h"

namespace {

bool player_index(int p) { return p >= 0 && p < kPlayerSlots; }
bool computer_id(int id) { return id >= kFirstComputerId && id <= kLastComputerId; }

}  // namespace

CPlayerTable::~CPlayerTable() { Clear(); }

// Setting the pointers to null lets this run any number of times, as it does when the destructor
// follows an earlier call.
void CPlayerTable::Clear() {
  count = 0;
  for (CAiModule*& module : aiModules) {
    delete module;
    module = nullptr;
  }
}

int CPlayerTable::AddPlayer(int value, int controllerId) {
  // Tested before the id, so a full table answers -2 even for an id that is already taken.
  if (count >= kPlayerSlots) return -2;
  if (IndexOf(controllerId) >= 0) return -1;
  const int p = count;
  players[p] = {value, p, controllerId};
  if (computer_id(controllerId)) {
    if (!aiModules[p]) aiModules[p] = new CAiModule(p);
    aiModules[p]->SetMode(aiMode[p]);
  }
  // Must come before troops are assigned, since AssignTroop books their items in this record.
  clear_player_loot(p);
  ++count;
  return p;
}

void CPlayerTable::RemovePlayer(int p) {
  if (!player_index(p)) return;
  delete aiModules[p];
  aiModules[p] = nullptr;
  players[p] = {};
  // Only the last entry shrinks the table. Removing player 1 of three leaves an empty entry and a
  // count of 3, so player 2 keeps the index its troops store as owner.
  if (p == count - 1) --count;
}

// The troop stores both the player's index and its controller id. Items are booked on every call.
void CPlayerTable::AssignTroop(int p, int troop) {
  if (!player_index(p) || !troop_in_use(troop)) return;
  Troop& t = *troops[troop];
  t.owner = static_cast<uint8_t>(p);
  t.controller = static_cast<uint8_t>(players[p].controllerId);
  book_troop_items(p, t.items);
  if (aiModules[p]) aiModules[p]->AddTroop(troop);
}

void CPlayerTable::ReleaseTroop(int p, int troop) {
  if (!troop_in_use(troop)) return;
  troops[troop]->controller = kNoOwner;
  troops[troop]->owner = kNoOwner;
  // An invalid index skips only the module; the troop has lost its owner by then.
  if (player_index(p) && aiModules[p]) aiModules[p]->RemoveTroop(troop);
}

int CPlayerTable::RunTroopAi(int troop) {
  if (!troop_alive_now(troop)) return 0;
  const int owner = troops[troop]->owner;
  if (!player_index(owner) || !aiModules[owner]) return 0;
  return controlHooks.decideTroopAction(aiModules[owner], troop);
}
