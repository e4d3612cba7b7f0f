/*
 * Answers who the players are, which of them are enemies and which troops they own. Players are
 * addressed by index; the variants that take a controller id translate it with IndexOf and then
 * use the index. Ownership is kept in the troop records, so hostility between troops is found by
 * looking up both owners in the relation table. Troops without an owner carry an index outside the
 * table and are caught by the range checks.
 */
#include "battle/control/player_table.h"

#include <cstring>

#include "battle/control/hooks.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/tile_properties.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/troop_tables.h"

CPlayerTable playerTable;

namespace {

bool player_index(int p) { return p >= 0 && p < kPlayerSlots; }

}  // namespace

bool troop_in_use(int troop) { return troop >= 0 && troop < kTroopSlots && troops[troop] != nullptr; }

bool troop_alive_now(int troop) { return troop_in_use(troop) && troops[troop]->figureCount > 0; }

// The modes and relations have no initial values in the class, so they must be set here; the other
// members start at zero.
CPlayerTable::CPlayerTable() {
  for (int32_t& m : aiMode) m = kDefaultAiMode;
  ResetRelations();
}

void CPlayerTable::ResetRelations() {
  for (int i = 0; i < kPlayerSlots; ++i) {
    for (int j = 0; j < kPlayerSlots; ++j) relation[i][j] = i == j ? kRelationAllied : kRelationHostile;
  }
}

PlayerEntry* CPlayerTable::GetPlayer(int p) { return p >= 0 && p < count ? &players[p] : nullptr; }

PlayerEntry* CPlayerTable::FindPlayer(int controllerId) {
  const int p = IndexOf(controllerId);
  return p >= 0 ? &players[p] : nullptr;
}

int CPlayerTable::IndexOf(int controllerId) const {
  for (int p = 0; p < count && p < kPlayerSlots; ++p) {
    if (players[p].controllerId == controllerId) return p;
  }
  return -1;
}

// Writes both directions at once, which keeps the table symmetric; IsHostile relies on this
// because it reads one direction only.
void CPlayerTable::SetRelation(int i, int j, int r) {
  if (!player_index(i) || !player_index(j)) return;
  relation[i][j] = relation[j][i] = r;
}

int CPlayerTable::GetRelation(int i, int j) const { return player_index(i) && player_index(j) ? relation[i][j] : 0; }

void CPlayerTable::SetRelationById(int idA, int idB, int r) {
  // Leaves a player's relation to itself alone, so it stays allied.
  if (idA == idB) return;
  const int i = IndexOf(idA);
  const int j = IndexOf(idB);
  if (i >= 0 && j >= 0) SetRelation(i, j, r);
}

bool CPlayerTable::IsHostile(int a, int b) const {
  if (!troop_in_use(a) || !troop_in_use(b)) return false;
  const Troop& ta = *troops[a];
  const Troop& tb = *troops[b];
  // This test comes first, so troops of one owner are never enemies, even on the side hostile to
  // all. Two troops without an owner also have equal owner bytes and stop here.
  if (ta.owner == tb.owner) return false;
  // Overrides the relations and needs no valid owner. Past this line a troop without an owner is
  // nobody's enemy.
  if (ta.side == kSideHostileToAll || tb.side == kSideHostileToAll) return true;
  return player_index(ta.owner) && player_index(tb.owner) && relation[ta.owner][tb.owner] == kRelationHostile;
}

// Goes by the relations alone; the side hostile to all that IsHostile honours is not considered
// here.
bool CPlayerTable::IsHostileToPlayer(int p, int troop) const {
  if (p < 0 || p >= count || p >= kPlayerSlots || !troop_in_use(troop)) return false;
  const int owner = troops[troop]->owner;
  return owner != p && player_index(owner) && relation[p][owner] == kRelationHostile;
}

bool CPlayerTable::IsHostileToId(int controllerId, int troop) const {
  if (!troop_in_use(troop)) return false;
  const int owner = troops[troop]->owner;
  if (!player_index(owner)) return false;
  for (int p = 0; p < count && p < kPlayerSlots; ++p) {
    if (players[p].controllerId == controllerId && relation[p][owner] == kRelationHostile) return true;
  }
  return false;
}

// Each matching troop goes through AssignTroop, which also books its items as loot and tells the
// AI module.
void CPlayerTable::AssignSide(int p, int side) {
  if (!player_index(p)) return;
  for (int t = 0; t < kTroopSlots; ++t) {
    if (troops[t] && troops[t]->side == side) AssignTroop(p, t);
  }
}

void CPlayerTable::ReleaseSide(int p, int side) {
  for (int t = 0; t < kTroopSlots; ++t) {
    if (troops[t] && troops[t]->side == side) ReleaseTroop(p, t);
  }
}

// A controller id that no player has gives -1, which every function above refuses.
void CPlayerTable::AssignSideById(int id, int side) { AssignSide(IndexOf(id), side); }
void CPlayerTable::ReleaseSideById(int id, int side) {
  const int p = IndexOf(id);
  // The check is needed: ReleaseTroop uses the index for the module only and would take the troop
  // from its owner even with -1.
  if (p >= 0) ReleaseSide(p, side);
}
void CPlayerTable::AssignTroopById(int id, int troop) { AssignTroop(IndexOf(id), troop); }
void CPlayerTable::ReleaseTroopById(int id, int troop) {
  const int p = IndexOf(id);
  if (p >= 0) ReleaseTroop(p, troop);
}

bool CPlayerTable::OwnsTroop(int p, int troop) const { return troop_in_use(troop) && troops[troop]->owner == p; }

bool CPlayerTable::OwnsTroopById(int id, int troop) const {
  const int p = IndexOf(id);
  return p >= 0 && OwnsTroop(p, troop);
}

// A gate with no owner, or one not hostile to `side`, gives 0 when flag 0x02 is set and 1 when it
// is not. A hostile gate gives 2 whatever that flag says, and so does a structure that is no gate.
int CPlayerTable::DoorAccess(int side, int structure) const {
  if (structure < 0 || structure >= complexCount || !complexes) return 0;
  const Complex& c = complexes[structure];
  if (c.complexState >= 2) return 0;
  if (c.definition.get() >= controlHooks.objectDefinitionCount()) return 0;
  if (c.complexFlags & kComplexGateFlag) {
    const int owner = c.complexSide;
    if (owner == 0 || !realms_hostile(owner, side)) return (c.complexFlags & 0x02) ? 0 : 1;
  }
  return 2;
}

void reset_player_table() {
  // Clear only drops the modules and the count, so modes, entries and relations are put back one
  // by one below.
  playerTable.Clear();
  for (int32_t& m : playerTable.aiMode) m = kDefaultAiMode;
  for (PlayerEntry& e : playerTable.players) e = {};
  playerTable.ResetRelations();
}
