/*
 * Checks the host's summoning messages and builds the same troops here. The entry point filters by
 * type, sender and size, takes the world lock and hands the payload to the reader for its type.
 * The word and half readers have no bounds of their own, so the size test has to come before them.
 */
#include "battle/control/summon_receive.h"

#include "base/world_lock.h"
#include "battle/control/effect_geometry.h"
#include "battle/control/hooks.h"
#include "battle/control/summon_circle.h"
#include "battle/control/summon_creature.h"
#include "battle/control/summon_messages.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/byte_order.h"

namespace {

constexpr int kLastFigure = 3999;

int word(const uint8_t* p, int i) { return static_cast<int32_t>(read_le32(p + 4 * i)); }
int half(const uint8_t* p, int at) { return load_le<int16_t>(p + at); }

bool regiment(int troop) { return troop >= 0 && troop < kRegimentSlots; }
bool troop_slot(int troop) { return troop >= 0 && troop < kTroopSlots; }

// The portrait of a summoned unit type on the receiving machine.
int portrait_of(int unitType) {
  switch (unitType) {
    case 109: return 227;
    case 110: return 228;
    case 111: return 21;
    default: return 0;
  }
}

void receive_load_single_unit(const uint8_t* p) {
  const int unitType = word(p, 0), summoner = word(p, 1), troop = word(p, 2), col = word(p, 3), row = word(p, 4);
  const int side = p[kLoadSingleUnitSide];
  if (troop < 1 || troop >= kRegimentSlots || !troop_slot(summoner) || side < 0 || side > 255) return;
  if (!effect_cell_on_map({col, row})) return;
  // The host made the troop in a free slot; a troop standing in it here is not overwritten.
  if (const Troop* t = troop_at(troop); t && t->figureCount > 0) return;
  // The wanted slot is passed as -troop - 1, so slot 12 goes in as -13. Any other slot in the
  // answer ends the work before a field is set.
  if (controlHooks.createTroop(unitType, -troop - 1) != troop) return;
  settle_summoned_troop(troop, summoner, side, col, row, portrait_of(unitType));
}

// Fills `m` while it checks, so after false its contents are partial and must not be used.
bool read_spirit_message(const uint8_t* p, SpiritMessage* m) {
  m->troop = word(p, 0);
  m->caster = word(p, 1);
  m->count = word(p, 2);
  // -10..10 (negative for the variant); checked before the sign is taken off.
  if (m->count < -kSpiritFigures || m->count > kSpiritFigures) return false;
  // A count of -7 gives n = 7. A count of 0 passes with no figure to check.
  const int n = m->count < 0 ? -m->count : m->count;
  if (!regiment(m->troop) || !troop_slot(m->caster)) return false;
  for (int i = 0; i < kSpiritFigures; ++i) {
    m->cols[i] = half(p, kSpiritColumns + 2 * i);
    m->rows[i] = half(p, kSpiritRows + 2 * i);
    m->figures[i] = half(p, kSpiritFigureIndexes + 2 * i);
  }
  // Only the first n entries are checked; those after them are copied as they came, so users of
  // the message must stay within the count.
  for (int i = 0; i < n; ++i) {
    if (m->figures[i] < 1 || m->figures[i] > kLastFigure) return false;
    if (!effect_cell_on_map({m->cols[i], m->rows[i]})) return false;
  }
  return true;
}

}  // namespace

bool receive_summon_message(int type, bool fromHost, const uint8_t* payload, int size) {
  if (type != kMsgLoadSingleUnit && type != kMsgSummonGhost) return false;
  // True means the type belongs here, so the caller need not offer a dropped message elsewhere.
  if (!fromHost || !payload) return true;
  WorldLockGuard lock(worldLock);  // one message is applied as a whole
  if (type == kMsgLoadSingleUnit) {
    if (size >= kLoadSingleUnitBytes) receive_load_single_unit(payload);
    return true;
  }
  SpiritMessage m;
  if (size >= kSummonGhostBytes && read_spirit_message(payload, &m)) build_spirit_troop_from_host(m);
  return true;
}
