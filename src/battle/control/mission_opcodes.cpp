/*
 * Recognises and executes the battle-setup instructions of a script. Each opcode byte is
 * dispatched to a small helper that decodes the operands and writes to the world clock, the
 * referee, the hostility table, the play area or a control hook. Opcodes without a case here go on
 * to the goal instructions, which depend on the goal player and section that a SIEG_START
 * instruction left in the run. That instruction also fills playerSide, which an alliance between
 * players reads later, so the order of instructions in the script matters.
 */
#include "battle/control/mission_opcodes.h"

#include "base/play_area.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/hooks.h"
#include "battle/control/microcode_ops.h"
#include "battle/control/player_table.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/world_clock.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/map_tables.h"

int playerSide[4] = {-1, -1, -1, -1};
uint32_t duelWord = 0;

namespace {

// These values are compared directly with the script's opcode byte, so changing a number changes
// which instruction a stored script runs.
enum : uint8_t {
  OP_LOCK_DOOR = 41,
  OP_UNLOCK_DOOR = 44,
  OP_OPEN_DOOR = 46,
  OP_CLOSE_DOOR = 49,
  OP_SCHUSS = 34,
  OP_ENERGIEBARRIERE = 95,
  OP_DUELL = 110,
  OP_BUENDNIS_ZWISCHEN = 112,
  OP_BUENDNIS_PARTEI = 117,
  OP_GEIER = 135,
  OP_SCROLL_BEREICH = 137,
};

// Guards the four-entry tables, because a mapped script player may still lie outside them.
bool player_index(int p) { return p >= 0 && p < 4; }

// Target intensity of each weather kind: 0..4 rain (3 and 4 dry), 5..7 snow.
constexpr int kWeatherTarget[] = {1500, 800, 200, 0, 0, 150, 600, 1500};

// The range check comes first because kind indexes the target table. Kind 1 asks for rain of 800,
// kind 6 for snow of 600.
void weather(int kind, int mode, int start) {
  if (kind < 0 || kind > 7) return;
  if (kind <= 4) {
    worldClock.SetRain(0, kWeatherTarget[kind], mode, 0, start);
  } else {
    worldClock.SetSnow(0, kWeatherTarget[kind], mode, 0, start);
  }
}

// Current and target values are set alike, so the wind has no change left to work through.
// Strength 3 gives speed 75. Gusts of 0 or less skip the die, which also keeps the modulus from
// being zero.
void wind(int direction, int strength, int gusts) {
  WindRecord w{};
  w.direction = w.targetDirection = direction;
  w.variability = gusts > 0 ? battle_die() % (gusts + 1) : 0;
  w.speed = w.targetSpeed = strength * 25;
  worldClock.SetWind(w, gusts, 0);
}

// Any kind other than 0, 1 or 2, negative ones included, gets the densest fog of 150.
void fog(int kind, int mode) {
  const int density = kind == 0 ? 0 : kind == 1 ? 50 : kind == 2 ? 100 : 150;
  worldClock.SetFog(0, density, mode, 0, 0);
}

// Only the primary section (0) records the player's side and its owner; a secondary start merely
// redirects the goals that follow.
void start_goals(MicrocodeRun& run, int section) {
  run.goalPlayer = map_script_player(run.operand(0) - 1);
  run.goalSection = section;
  if (section == 0 && player_index(run.goalPlayer)) {
    const int side = run.operand(1);
    playerSide[run.goalPlayer] = side;
    referee.SetSideOwner(side, run.goalPlayer);
  }
}

void info_text(const MicrocodeRun& run) {
  // instruction_size found the text's terminating 0 inside the script.
  const char* text = reinterpret_cast<const char*>(run.code + run.pos + 11);
  // The player number is in operand 3 here, not in operand 0 as in most of its neighbours, and the
  // text pointer leads into the script's own bytes.
  referee.SetInfoText(map_script_player(run.operand(3) - 1), run.operand(1), run.operand(4), text);
}

// Hostility is stored per direction, so both entries are cleared. The range check also turns away
// the -1 of a player whose side is unset.
void ally_sides(int a, int b) {
  if (a < 0 || a >= kSideCodes || b < 0 || b >= kSideCodes) return;
  realmHostility[a][b] = 0;
  realmHostility[b][a] = 0;
}

// Works through the sides recorded by start_goals, so it has an effect only after the primary goal
// starts of both players have run.
void ally_players(int p, int q) {
  if (p < 1 || p > 3 || q < 1 || q > 4) return;
  const int a = map_script_player(p - 1), b = map_script_player(q - 1);
  if (player_index(a) && player_index(b)) ally_sides(playerSide[a], playerSide[b]);
}

// Each bound is taken only when it lies strictly inside the map and below its partner.
void scroll_bounds(int x1, int y1, int x2, int y2) {
  // The axes are judged separately, and so is each bound. On a map 100 wide, x1 = 0 and x2 = 60
  // move only the last column; x1 = 60 and x2 = 20 change neither.
  if (x1 < x2) {
    if (x1 > 0 && x1 < mapWidth) playArea[PA_FIRST_COL] = x1;
    if (x2 > 0 && x2 < mapWidth) playArea[PA_LAST_COL] = x2;
  }
  if (y1 < y2) {
    if (y1 > 0 && y1 < mapHeight) playArea[PA_FIRST_ROW] = y1;
    if (y2 > 0 && y2 < mapHeight) playArea[PA_LAST_ROW] = y2;
  }
}

}  // namespace

// Keep this list in step with the switch in run_mission_opcode: an opcode listed here without a
// case there ends up in the goal code, which merely steps over it.
bool is_mission_opcode(uint8_t op) {
  switch (op) {
    case OP_WETTER:
    case OP_WIND:
    case OP_NEBEL:
    case OP_ZEIT:
    case OP_SIEG_START_PRIMAER:
    case OP_SIEG_START_SEKUNDAER:
    case OP_TOETE_ALLE_GEGNER_AUS:
    case OP_INFO_TEXT:
    case OP_LEVELKI:
    case OP_BUENDNIS_ZWISCHEN:
    case OP_BUENDNIS_PARTEI:
    case OP_DUELL:
    case OP_SCROLL_BEREICH:
    case OP_LOCK_DOOR:
    case OP_UNLOCK_DOOR:
    case OP_OPEN_DOOR:
    case OP_CLOSE_DOOR:
    case OP_SCHUSS:
    case OP_ENERGIEBARRIERE:
    case OP_GEIER: return true;
    default: return is_goal_opcode(op);
  }
}

MicrocodeStep run_mission_opcode(MicrocodeRun& run) {
  const auto v = [&run](int i) { return run.operand(i); };
  switch (run.code[run.pos]) {
    case OP_WETTER: weather(v(0), v(1), v(2)); break;
    case OP_WIND: wind(v(0), v(1), v(2)); break;
    case OP_NEBEL: fog(v(0), v(1)); break;
    // The operand is a clock time written as hours * 100 + minutes, so 1430 becomes 14 and 30.
    case OP_ZEIT: worldClock.SetTimeOfDay(v(0) / 100, v(0) % 100); break;
    case OP_SIEG_START_PRIMAER: start_goals(run, 0); break;
    case OP_SIEG_START_SEKUNDAER: start_goals(run, 1); break;
    case OP_TOETE_ALLE_GEGNER_AUS: killAllOff = 1; break;
    case OP_INFO_TEXT: info_text(run); break;
    case OP_LEVELKI: {
      const int p = map_script_player(v(0) - 1);
      if (player_index(p)) playerTable.aiMode[p] = v(1);
      break;
    }
    case OP_BUENDNIS_ZWISCHEN: ally_sides(v(0), v(1)); break;
    case OP_BUENDNIS_PARTEI: ally_players(v(0), v(1)); break;
    // Unsigned arithmetic keeps a first value of 32768 or more from overflowing. Chances 3 and 5
    // give 196613.
    case OP_DUELL: duelWord = static_cast<uint32_t>(v(1)) * 65536u + static_cast<uint32_t>(v(2)); break;
    case OP_SCROLL_BEREICH: scroll_bounds(v(0), v(1), v(2), v(3)); break;
    // The last argument selects the gate action: 0 lock, 1 unlock, 2 open, 3 close.
    case OP_LOCK_DOOR: controlHooks.operateGate(v(0), v(1), 0); break;
    case OP_UNLOCK_DOOR: controlHooks.operateGate(v(0), v(1), 1); break;
    case OP_OPEN_DOOR: controlHooks.operateGate(v(0), v(1), 2); break;
    case OP_CLOSE_DOOR: controlHooks.operateGate(v(0), v(1), 3); break;
    case OP_SCHUSS: controlHooks.launchMissile(-1, v(0), v(1), 40, v(2), v(3), 40, 2); break;
    case OP_ENERGIEBARRIERE: controlHooks.raiseEnergyBarrier(v(0), v(1), v(2)); break;
    case OP_GEIER: controlHooks.launchVultures(v(0)); break;
    // Returns directly because the goal code has already advanced the run; reaching the shared
    // next() below would skip an instruction.
    default: return run_goal_opcode(run);
  }
  return run.next();
}

// Without this, sides left from an earlier run could still be allied by player number.
void reset_mission_state() {
  for (int& s : playerSide) s = -1;
  duelWord = 0;
}
