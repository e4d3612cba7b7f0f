/*
 * Runs the instruction at the run's position by switching on its opcode byte and passing the run
 * to a handler. The handler acts on the run's figure and troop, then answers with run.next() to
 * leave the instruction in the code or run.cut() to take it out. The reinforcement handler also
 * replaces the run's troop and figure, so the instructions after it act on the new troop.
 */
#include "battle/control/map_event_opcodes.h"

#include <cstdint>

#include "battle/control/explosion.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/order_troop_fields.h"
#include "battle/control/player_table.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_kinds.h"

namespace {

// These opcodes must match the codes in kMicrocodeOps; the MicrocodeOpcode enum does not name
// them.
constexpr int OP_TRAP = 3;
constexpr int OP_HIDE = 40;
constexpr int OP_DING = 54;
constexpr int OP_NACHSCHUB = 64;
constexpr int OP_PUSCHMAGIER = 69;
constexpr int OP_DEC_HP = 70;
constexpr int OP_TRIGGER = 107;
constexpr int kTroopSlotsOfItems = 5;
constexpr int kLocalPlayer = 0;

// Slot 0 means no figure, so the result is null for it, for an index out of range and for an empty
// slot.
Figure* acting_figure(const MicrocodeRun& run) {
  return run.figure > 0 && run.figure < kFigureSlots ? figures[run.figure] : nullptr;
}

// The acting figure takes `damage` and dies when no hit point is left.
void hurt(const MicrocodeRun& run, int damage) {
  if (damage_figure(-1, run.figure, damage) < 1) kill_figure(-1, run.figure, -1);
}

MicrocodeStep trap(MicrocodeRun& run) {
  if (acting_figure(run) == nullptr) return run.next();
  hurt(run, run.operand(2));
  controlHooks.startCellAnimation(0, run.operand(0), run.operand(1));
  return run.cut();
}

MicrocodeStep lose_hit_points(MicrocodeRun& run) {
  Figure* f = acting_figure(run);
  if (f == nullptr || !troop_in_use(run.troop)) return run.next();
  const Troop& t = *troops[run.troop];
  // Either match is enough: a troop of the named side is hit, and so is a troop of player 0
  // whatever its side.
  if (t.side != run.operand(1) && t.owner != kLocalPlayer) return run.next();
  // The cell is copied first because hurt may kill the figure, and the animation still needs its
  // place.
  const int col = f->col, row = f->row;
  hurt(run, run.operand(0));
  controlHooks.startCellAnimation(1, col, row);
  return run.cut();
}

MicrocodeStep raise_mage(MicrocodeRun& run) {
  const Figure* f = acting_figure(run);
  if (f != nullptr && troop_in_use(run.troop) && troops[run.troop]->side == run.operand(1) &&
      is_mage_troop(run.troop)) {
    Troop& t = *troops[run.troop];
    // At the cap the level stays, but the points and experience are still given and a use is
    // spent. A level of 3 becomes 4 and sets 50 ability points.
    if (t.magic < kMaxRaisedMagicLevel) ++t.magic;
    t.abilityPoints = static_cast<uint8_t>(t.magic * 10 + 10);
    t.experience = static_cast<uint16_t>(t.experience + 100);
    spawn_animation_effect(run.troop, (f->col + 8) * 42, (f->row + 7) * 34, -263, 0, 64, 60010);
    const int uses = run.operand(0) - 1;
    // The remaining uses go back into the code as operand 0, low byte first, so the count lasts
    // between runs. With 1 use left, 0 is stored and the instruction is cut below.
    run.code[run.pos + 1] = static_cast<uint8_t>(uses & 0xff);
    run.code[run.pos + 2] = static_cast<uint8_t>((uses >> 8) & 0xff);
  }
  return run.operand(0) < 1 ? run.cut() : run.next();
}

MicrocodeStep give_item(MicrocodeRun& run) {
  if (acting_figure(run) == nullptr || !troop_in_use(run.troop)) return run.next();
  Troop& t = *troops[run.troop];
  // Items are stored one above the operand because 0 marks a free slot: operand 6 is stored as 7,
  // sent to the peers as 6 and reported to the referee as 7.
  const int item = run.operand(0) + 1;
  for (int s = 0; s < kTroopSlotsOfItems; ++s) {
    if (t.items[s] != 0) continue;
    // Every copy runs the cell's code; the troop's own copy gives the item and tells the others.
    if (!actor_applies_here(run.troop)) return run.cut();
    t.items[s] = static_cast<uint8_t>(item);
    if (troopsHooks.multiplayerOn()) troopsHooks.sendItemFound(run.troop, item - 1);
    if (itemGoalsOn) referee.HandleEvent(RE_ITEM, run.troop, item);
    return run.cut();
  }
  return run.next();
}

MicrocodeStep reinforcement(MicrocodeRun& run) {
  const int made = controlHooks.createTroop(run.operand(3), 0);
  // If no troop was made, troop -1 and figure 0 make the later instructions find no acting figure.
  run.troop = troop_in_use(made) ? made : -1;
  run.figure = 0;
  if (run.troop >= 0) {
    Troop& t = *troops[made];
    set_appear_cell(t, run.operand(1), run.operand(2));
    t.mapFlags |= kAppearPending;
    instruction_timer(t) = run.operand(0) - 1;
    run.figure = t.figureList[0];
  }
  return run.next();
}

}  // namespace

bool run_map_event_opcode(MicrocodeRun& run, MicrocodeStep* step) {
  switch (run.code[run.pos]) {
    case OP_TRAP: *step = trap(run); return true;
    case OP_DEC_HP: *step = lose_hit_points(run); return true;
    case OP_PUSCHMAGIER: *step = raise_mage(run); return true;
    case OP_DING: *step = give_item(run); return true;
    case OP_NACHSCHUB: *step = reinforcement(run); return true;
    case OP_HIDE: *step = run_hidden_troop(run, false); return true;
    case OP_TRIGGER: *step = run_hidden_troop(run, true); return true;
    default: return false;
  }
}
