// The host's own settings applied when a network battle starts, after the referee and the player
// table were reset: deployment areas and unit rules, the hostility of the realms by alliance
// group, fog of war, unit limits, fog, realm owners, game speed, time of day, weather and wind.
#include <cstdint>
#include <iterator>

#include "base/globals.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/realm_hostility.h"
#include "battle/control/script_player.h"
#include "battle/control/world_clock.h"
#include "battle/troops/battle_dice.h"
#include "net/game_session.h"
#include "net/game_settings.h"
#include "net/setup_actions.h"
#include "view/view_inputs.h"

namespace {

enum : int { kAreaRule = 0, kLargestArmyRule = 8 };
// The referee rule that forbids the class of each unit-class bit.
constexpr int kClassRules[kUnitClassBits] = {1, 2, 6, 4, 3, 14, 15};
constexpr int kFogAmounts[] = {0, 50, 100, 150};
// Each weather code's precipitation: codes 0..4 rain, 5..7 snow.
constexpr int kWeatherAmounts[kWeatherCodes] = {1500, 800, 200, 0, 0, 150, 600, 1500};
constexpr int kFirstSnowCode = 5;
constexpr int kWindSpeedStep = 25;
constexpr uint32_t kFogOfWarBits = FOG_MINIMAP_ALL | FOG_ALL_OBJECTS | FOG_OFF;

bool is_realm_id(int realm) { return realm >= 0 && realm < kSideCodes; }
bool is_player(int player) { return player >= 0 && player < kNetPlayers; }

// The lowest set bit of a slot's deployment mask, -1 for none.
int lowest_area(uint16_t mask) {
  for (int bit = 0; bit < 16; ++bit)
    if (mask & (1u << bit)) return bit;
  return -1;
}

// Every realm hostile to every other, then the realms of slots in one group friends.
void rebuild_hostility(const GameSettings& g) {
  for (int a = 0; a < kSideCodes; ++a)
    for (int b = 0; b < kSideCodes; ++b) realmHostility[a][b] = a != b;
  const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& [s, t] : pairs) {
    const int a = g.realm[s], b = g.realm[t];
    if (g.allianceGroup[s] != g.allianceGroup[t] || !is_realm_id(a) || !is_realm_id(b)) continue;
    realmHostility[a][b] = 0;
    realmHostility[b][a] = 0;
  }
}

void apply_weather(const GameSettings& g) {
  if (g.fog < std::size(kFogAmounts)) worldClock.SetFog(0, kFogAmounts[g.fog], g.fog == 0 ? 0 : g.fogStability, 0, 0);
  worldClock.SetTimeOfDay(g.startTime / 100, g.startTime % 100);
  if (g.weather < kFirstSnowCode) {
    worldClock.SetRain(kWeatherAmounts[g.weather], kWeatherAmounts[g.weather], g.weatherStability, 0, 0);
  } else if (g.weather < kWeatherCodes) {
    worldClock.SetSnow(kWeatherAmounts[g.weather], kWeatherAmounts[g.weather], g.weatherStability, 0, 0);
  }
  WindRecord wind{};
  wind.direction = wind.targetDirection = g.windDirection;
  wind.variability = g.windStability > 0 ? battle_die() % (g.windStability + 1) : 0;
  wind.speed = wind.targetSpeed = g.windStrength * kWindSpeedStep;
  worldClock.SetWind(wind, g.windStability, 0);
}

}  // namespace

void setup_network_alliances() {
  const GameSettings& g = gameSession.settings;
  const int slots = gameSession.playersExpected.load() == 3 ? 3 : 2;
  int area[kSeats];
  for (int slot = 0; slot < slots; ++slot) area[slot] = lowest_area(referee.GetDeployMask(slot));
  referee.Reset();
  if (g.deploymentArea)
    for (int slot = 0; slot < slots; ++slot)
      if (area[slot] != -1) referee.SetDeploymentLimit(slot, kAreaRule, area[slot]);
  for (int bit = 0; bit < kUnitClassBits; ++bit)
    for (int slot = 0; slot < slots; ++slot)
      if (!(g.unitClasses[slot] & (1u << bit))) referee.SetDeploymentLimit(map_script_player(slot), kClassRules[bit]);
  if (gameSession.playersPresent.load() >= 3) rebuild_hostility(g);
  if (g.fogOfWarOn) {
    fogOfWar.fetch_and(~kFogOfWarBits);
  } else {
    fogOfWar.fetch_or(kFogOfWarBits);
  }
  for (int slot = 0; slot < slots; ++slot)
    referee.SetDeploymentLimit(map_script_player(slot), kLargestArmyRule, static_cast<int>(g.unitLimit[slot]));
  for (int slot = 0; slot < slots; ++slot) {
    const int player = map_script_player(slot);
    if (!is_realm_id(g.realm[slot]) || !is_player(player)) continue;
    playerRealm[player] = g.realm[slot];
    referee.SetSideOwner(g.realm[slot], player);
  }
  settingsFlags2 = (settingsFlags2.load() & ~0xFFu) | g.gameSpeed;
  apply_weather(g);
}
