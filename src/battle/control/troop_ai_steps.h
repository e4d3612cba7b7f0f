// The parts of a troop's AI decision, shared by the files that make them: the decision's context,
// the reach of a troop by its kind, and the small orders each mode ends in.
#pragma once

#include "battle/control/ai_module.h"
#include "battle/control/ai_troop_fields.h"

constexpr int kMaxListedTargets = 24;
constexpr int kDefaultMeleeReach = 8;
constexpr int kDefaultMageReach = 12;

// One decision: the module, the troop and its leader's cell.
struct AiDecision {
  CAiModule& module;
  int troop;
  Troop& t;
  const Figure& leader;
  int col, row;
};

// Whether the support casting follows a mode's decision.
enum class AfterMode { Cast, End };

// Mean of the troop's short and long shot range.
int mean_shot_range(int troop);
// Ranged kind: the mean shot range; else 15 for a mage, 10 for others.
int radius_by_kind(int troop);
// Ranged kind: the mean shot range; else `mage` for a mage, `other` for others.
int reach_by_kind(int troop, int mage, int other);
// The most ammunition any figure of the troop carries.
int highest_ammo(const Troop& t);
// Type 2 when the ammunition is above 13 or the troop neither shoots nor is of class 36, else 3.
int attack_type_for(const Troop& t, int ammo);
// Whether a commanded troop of the module has `enemy` as its target.
bool targeted_by_module(const CAiModule& module, int enemy);
// The nearest living hostile troop without withdrawal mark that the module does not target yet,
// among the first 24 such troops; with `anyListed`, a random listed one when all are targeted.
int find_untargeted_enemy(const CAiModule& module, int troop, bool anyListed);
// The effective AI mode of a troop (its own, else the module's).
int effective_ai_mode(const CAiModule& module, const Troop& t);
// The cell of a troop's leader; false when it has none.
bool leader_cell(int troop, int* col, int* row);
// A move order through the control hooks; true when it was taken.
bool order_move_to(int troop, int col, int row, int facing, int state);
// Attacks the nearest enemy within `reach` with `type`; true when there was one.
bool attack_nearest(int troop, int reach, int type);
// A cell as the siege routine takes it for a target: -(col * 65536 + row).
int packed_cell_target(int col, int row);

AfterMode decide_arc_attack(AiDecision& d);
AfterMode decide_spread_attack(AiDecision& d);
AfterMode decide_flight(AiDecision& d);
AfterMode decide_hunt(AiDecision& d);
AfterMode decide_wait(AiDecision& d);
AfterMode decide_default(AiDecision& d);
AfterMode decide_hold_structures(AiDecision& d);
AfterMode decide_siege(AiDecision& d);
