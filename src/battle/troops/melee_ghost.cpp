/*
 * Carries out the end of figures that spend themselves on an enemy, and packs the message that
 * tells peers of a takeover. Removal is shared by both kinds of figure; its result tells the
 * caller whether the troop record may still be used.
 */
#include "battle/troops/melee_ghost.h"

#include <cstring>

#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/target_scan.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kSendToAll = 2;
constexpr int kActorRemote = -2;

}  // namespace

int remove_self_ending_figure(int troop, int figure) {
  Troop* t = troop_at(troop);
  Figure* f = figure_at(figure);
  if (!t || !f) return 0;
  // The kill comes first because it works from the records that are cleared next. Subtracting the
  // troop keeps the actor distinct and negative: troop 5 gives -7.
  kill_figure(kActorRemote - troop, figure, -1);
  std::memset(f, 0, sizeof(Figure));
  if (t->figureCount != 0) return 1;
  std::memset(t, 0, sizeof(Troop));
  return 0;
}

int take_over_figure(int troop, int figure, int owner, int victim) {
  Figure* g = figure_at(victim);
  Troop* u = troop_at(owner);
  // All four records are checked before the first write, so a bad number leaves everything
  // unchanged.
  if (!troop_at(troop) || !figure_at(figure) || !g || !u) return 0;
  g->figureMarks |= kPossessed;
  g->actionTimer = kPossessionTime;
  u->targetTroop = owner;
  return remove_self_ending_figure(troop, figure);
}

void send_ghost_takeover(int troop, int figure, int owner, int victim) {
  uint8_t payload[kGhostTakeoverBytes];
  store_le<int32_t>(payload, troop);
  store_le<int32_t>(payload + 4, figure);
  store_le<int32_t>(payload + 8, owner);
  store_le<int32_t>(payload + 12, victim);
  troopsHooks.gamecomSend(kSendToAll, payload, kGhostTakeoverBytes, kMsgGhostTakeover);
}
