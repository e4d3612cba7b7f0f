#include "ui/menu/battle_players.h"

#include "battle/control/mission_opcodes.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "ui/menu/hooks.h"

const int allyRealmByBit[8] = {1, 4, 3, 10, 11, 2, 9, 8};

namespace {

constexpr int kPlayers = 4;
constexpr int kNoRealm = -1;
constexpr int kStartRealms[kPlayers] = {1, 4, kNoRealm, kNoRealm};
constexpr int kMissionComputerId = 2;
constexpr int kLastFigure = 3999;

bool is_realm(int r) { return r >= 0 && r < kSideCodes; }

// The mission program writes the realms: a code that cannot index realmHostility is no player.
void drop_unknown_realms() {
  for (int& realm : playerSide)
    if (!is_realm(realm)) realm = kNoRealm;
}

bool is_player_realm(int r) {
  for (const int realm : playerSide)
    if (realm == r) return true;
  return false;
}

bool hostile_to_every_player(int r) {
  for (const int realm : playerSide)
    if (realm != kNoRealm && realmHostility[realm][r] == 0) return false;
  return true;
}

void drop_repeated_realms() {
  if (playerSide[2] == playerSide[0] || playerSide[2] == playerSide[1]) playerSide[2] = kNoRealm;
  if (playerSide[3] == playerSide[0] || playerSide[3] == playerSide[1] || playerSide[3] == playerSide[2])
    playerSide[3] = kNoRealm;
}

// Realms left to nobody and hostile to all join the last computer side (player 1 when there is no
// player 2, else player 2).
void join_free_realms() {
  for (int r = 0; r < kSideCodes; ++r) {
    if (is_player_realm(r) || !hostile_to_every_player(r)) continue;
    if (playerSide[1] != kNoRealm && playerSide[2] == kNoRealm)
      realmHostility[playerSide[1]][r] = 0;
    else if (playerSide[2] != kNoRealm)
      realmHostility[playerSide[2]][r] = 0;
  }
}

uint8_t clip_down(uint8_t value, int above) { return value > above ? static_cast<uint8_t>(value - 1) : value; }

void weaken(Troop& t) {
  t.hitPoints = static_cast<uint16_t>(t.hitPoints.get() * 9 / 10);
  t.melee = clip_down(t.melee, 4);
  t.reserved213[0] = clip_down(t.reserved213[0], 4);
  t.reserved213[1] = clip_down(t.reserved213[1], 4);
  if (t.rangedKind != 0) {
    t.longRangedValue = clip_down(t.longRangedValue, 2);
    t.shortRangedValue = clip_down(t.shortRangedValue, 3);
    if (t.shortRangedValue < t.longRangedValue) std::swap(t.shortRangedValue, t.longRangedValue);
  }
  for (int m = 0; m < troop_figure_count(t); ++m) {
    const int f = troop_member(t, m);
    if (f >= 1 && f <= kLastFigure && figures[f]) figures[f]->hp = static_cast<int16_t>(t.hitPoints.get());
  }
}

}  // namespace

void set_start_realms() {
  for (int p = 0; p < kPlayers; ++p) playerSide[p] = kStartRealms[p];
  for (int a = 0; a < kSideCodes; ++a)
    for (int b = 0; b < kSideCodes; ++b) realmHostility[a][b] = a == b ? 0 : 1;
}

void add_single_battle_players() {
  drop_unknown_realms();
  drop_repeated_realms();
  join_free_realms();
  for (int k = 0; k < kPlayers; ++k) {
    const int realm = playerSide[k];
    if (realm == kNoRealm) continue;
    // The table numbers its players in the order they come: a missing player before this one moves
    // it down, so its sides go to the index the table gave it.
    const int p = playerTable.AddPlayer(realm, k + 1);
    if (p < 0) continue;
    playerTable.AssignSide(p, realm);
    for (int r = 0; r < kSideCodes; ++r)
      if (!is_player_realm(r) && realmHostility[realm][r] == 0) playerTable.AssignSide(p, r);
  }
}

void add_network_players(const NetBattleSeat* seats, int count, bool customSettings) {
  for (int s = 0; s < count; ++s) {
    const NetBattleSeat& seat = seats[s];
    if (!is_realm(seat.realm)) continue;
    playerTable.AddPlayer(seat.realm, seat.controllerId);
    // Releasing a side frees its troops whoever holds them: the mission's computer player gives the
    // realm up first, so that the seat keeps the troops it is then given.
    playerTable.ReleaseSideById(kMissionComputerId, seat.realm);
    playerTable.AssignSideById(seat.controllerId, seat.realm);
    if (!customSettings) continue;
    for (int b = 0; b < 8; ++b)
      if (seat.allies & (1u << b)) playerTable.AssignSideById(seat.controllerId, allyRealmByBit[b]);
  }
}

void set_player_relations() {
  const int count = playerTable.count;
  for (int i = 0; i < count && i < kPlayers; ++i) {
    for (int j = 0; j < count && j < kPlayers; ++j) {
      const int a = playerTable.players[i].value, b = playerTable.players[j].value;
      if (i == j || !is_realm(a) || !is_realm(b) || a == b) continue;
      playerTable.SetRelation(i, j, realmHostility[a][b] != 0 ? kRelationHostile : kRelationAllied);
    }
  }
}

void weaken_enemy_troops() {
  for (int t = 0; t < kRegimentSlots; ++t)
    if (troops[t] && troops[t]->owner != 0) weaken(*troops[t]);
}
