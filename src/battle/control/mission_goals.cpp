// Deployment rules and victory goals of the mission program: each names a player (a script's
// player number counts from 1) or adds its goal to the goal player and section that the last
// SIEG_START_ instruction chose.
#include <iterator>

#include "battle/control/gh2_schiri.h"
#include "battle/control/microcode_ops.h"
#include "battle/control/mission_opcodes.h"

namespace {

// Deployment rule of each opcode; `valued` rules take the count from the second operand.
struct DeploymentRule {
  uint8_t op;
  uint8_t rule;
  bool valued;
};
constexpr DeploymentRule kDeploymentRules[] = {
    {96, 0, true},  {59, 1, false},  {60, 2, false},   {61, 3, false},   {62, 4, false},   {103, 5, false},
    {27, 6, false}, {113, 7, false}, {63, 8, true},    {87, 9, true},    {88, 10, true},   {89, 11, true},
    {90, 12, true}, {32, 13, true},  {100, 14, false}, {101, 15, false}, {105, 16, false}, {109, 17, false},
};

const DeploymentRule* deployment_rule(uint8_t op) {
  for (const DeploymentRule& r : kDeploymentRules) {
    if (r.op == op) return &r;
  }
  return nullptr;
}

// Goals with one value for the goal player and section: opcode and goal kind.
struct SimpleGoal {
  uint8_t op;
  uint8_t kind;
};
constexpr SimpleGoal kSimpleGoals[] = {
    {38, G_KILL_PERCENT},    {42, G_FIND_ITEM},      {55, G_REACH_AREA},        {39, G_KILL_TROOP},
    {53, G_TROOP_MUST_LIVE}, {48, G_ALL_REACH_AREA}, {47, G_PERCENT_MUST_LIVE}, {97, G_PROTECT_WORKERS},
};
// Goals with a value and one extra for the goal player and section.
constexpr SimpleGoal kPairGoals[] = {
    {43, G_TROOP_REACH_AREA},
    {45, G_DESTROY_OBJECT},
    {66, G_PROTECT_OBJECT},
    {98, G_ENTER_AREA},
};

const SimpleGoal* find_goal(const SimpleGoal* begin, const SimpleGoal* end, uint8_t op) {
  for (const SimpleGoal* g = begin; g != end; ++g) {
    if (g->op == op) return g;
  }
  return nullptr;
}

constexpr int kPrimary = 0;

MicrocodeStep deployment(MicrocodeRun& run, const DeploymentRule& r) {
  const int player = map_script_player(run.operand(0) - 1);
  if (r.rule == 0) {
    referee.SetDeploymentLimit(player, r.rule, run.operand(1) - 1);  // the area's bit index
  } else if (r.valued) {
    referee.SetDeploymentLimit(player, r.rule, run.operand(1));
  } else {
    referee.SetDeploymentLimit(player, r.rule);
  }
  return run.next();
}

// Goals with an area operand, which becomes its bit either as the subject or as the extra;
// nothing for an area outside 1..16.
enum class BitAs : uint8_t { Subject, Extra };
MicrocodeStep area_goal(MicrocodeRun& run, int player, int section, int kind, int area, BitAs as, int other) {
  const int bit = area_bit(area);
  if (bit != 0) {
    if (as == BitAs::Subject) {
      referee.AddGoal(player, section, kind, bit, other);
    } else {
      referee.AddGoal(player, section, kind, other, bit);
    }
  }
  return run.next();
}

MicrocodeStep special_goal(MicrocodeRun& run) {
  const auto v = [&run](int i) { return run.operand(i); };
  switch (run.code[run.pos]) {
    case OP_DING_RETTEN:
      return area_goal(run, run.goalPlayer, run.goalSection, G_CARRY_ITEM, v(1), BitAs::Extra, v(0) + 1);
    case OP_ZEIT_LIMIT: referee.AddGoal(map_script_player(v(0) - 1), kPrimary, G_TIME_LIMIT, v(1)); break;
    case 116: referee.AddGoal(v(0) - 1, kPrimary, G_MIN_TIME, v(1)); break;
    case 115: referee.AddGoal(v(0) - 1, kPrimary, G_KILL_PLAYER, v(0) - 1, v(1) - 1); break;
    case 118: return area_goal(run, map_script_player(v(0) - 1), kPrimary, G_POWDER_BLAST, v(1), BitAs::Subject, v(2));
    case 119: return area_goal(run, 0, kPrimary, G_TUT_AREA_FORMATION, v(0), BitAs::Extra, v(1));
    case 128: referee.AddGoal(0, kPrimary, G_TUT_FORMATION, v(0)); break;
    case 129: return area_goal(run, 0, kPrimary, G_TUT_AREA_MAGIC, v(1), BitAs::Subject, v(0));
    case 130: referee.AddGoal(0, kPrimary, G_TUT_TROOP_MAGIC, v(1), v(0)); break;
    case 131: referee.AddGoal(0, kPrimary, G_TUT_DOOR, v(2), v(0), v(1)); break;
    case 132: referee.AddGoal(0, kPrimary, G_TUT_WORKER_TASK, v(0)); break;
    case 127: referee.AddGoal(0, kPrimary, G_TUT_BATTLE_GROUP, v(0)); break;
    case 136: referee.AddGoal(map_script_player(v(0) - 1), kPrimary, G_DOMINATION, v(1)); break;
    case 138: referee.AddGoal(map_script_player(v(0) - 1), kPrimary, G_PROTECT_PLAYER, v(1) - 1, v(2)); break;
    default: break;
  }
  return run.next();
}

constexpr uint8_t kSpecialGoals[] = {
    OP_DING_RETTEN, OP_ZEIT_LIMIT, 116, 115, 118, 119, 128, 129, 130, 131, 132, 127, 136, 138};

}  // namespace

int area_bit(int a) { return a >= 1 && a <= 16 ? 1 << (a - 1) : 0; }

bool is_goal_opcode(uint8_t op) {
  for (uint8_t s : kSpecialGoals) {
    if (s == op) return true;
  }
  return deployment_rule(op) != nullptr || find_goal(std::begin(kSimpleGoals), std::end(kSimpleGoals), op) ||
         find_goal(std::begin(kPairGoals), std::end(kPairGoals), op);
}

MicrocodeStep run_goal_opcode(MicrocodeRun& run) {
  const uint8_t op = run.code[run.pos];
  if (const DeploymentRule* r = deployment_rule(op)) return deployment(run, *r);
  if (const SimpleGoal* g = find_goal(std::begin(kSimpleGoals), std::end(kSimpleGoals), op)) {
    referee.AddGoal(run.goalPlayer, run.goalSection, g->kind, run.operand(0));
    return run.next();
  }
  if (const SimpleGoal* g = find_goal(std::begin(kPairGoals), std::end(kPairGoals), op)) {
    referee.AddGoal(run.goalPlayer, run.goalSection, g->kind, run.operand(0), run.operand(1));
    return run.next();
  }
  return special_goal(run);
}
