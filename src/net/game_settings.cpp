/*
 * Supplies the German label tables of the settings screen and puts gameSession.settings back to
 * its defaults. The tables are indexed by code, so their order fixes which text belongs to a
 * stored number. The reset clears the whole record, fills in the non-zero defaults and puts back
 * the two values that outlive it.
 */
#include "net/game_settings.h"

#include <cstring>

#include "net/game_session.h"

const char weatherTexts[kWeatherCodes][21] = {"starker Regen",    "Regen",      "schwacher Regen",    "Sonnenschein",
                                              "schw. Schneefall", "Schneefall", "starker Schneefall", ""};
// Umlauts are written as single-byte escapes, here \xE4, so the texts are not UTF-8.
const char stabilityTexts[kStabilityTexts][20] = {"stabil", "leicht wechselnd", "wechselnd", "st\xE4ndig wechselnd"};
const char fogTexts[kFogTexts][20] = {"kein Nebel", "schwacher Nebel", "Nebel", "starker Nebel"};
const char windDirectionTexts[kWindDirections][20] = {"Wind aus N", "Wind aus NO", "Wind aus O", "Wind aus SO",
                                                      "Wind aus S", "Wind aus SW", "Wind aus W", "Wind aus NW"};
const char realmIdNames[kRealmIds][20] = {
    "Neutral", "Imperium",  "Monster",  "Zwerge", "Orks", "Imperium (b\xF6se)", "Elfen", "Dunkelelfen", "Theiner",
    "Isthak",  "R\xE4uber", "Amazonen", "",       ""};

void reset_game_settings() {
  GameSettings& g = gameSession.settings;
  const uint8_t windDirection = g.windDirection;
  les32 allyRealms[kSeats][8];
  static_assert(sizeof allyRealms == sizeof g.allyRealms);
  std::memcpy(allyRealms, g.allyRealms, sizeof allyRealms);
  g = GameSettings{};
  g.startTime = 1000;
  g.weather = 3;
  g.windDirection = windDirection;
  // As indexes into realmIdNames, 1, 3 and 4 read Imperium, Zwerge and Orks for slots 0, 1 and 2.
  const uint8_t realms[kSeats] = {1, 3, 4};
  for (int slot = 0; slot < kSeats; ++slot) {
    g.realm[slot] = realms[slot];
    g.gold[slot] = 1000;
    g.unitLimit[slot] = 20;
    g.unitClasses[slot] = 255;
    g.allianceGroup[slot] = static_cast<uint8_t>(slot);
  }
  g.fogOfWarOn = 1;
  g.deploymentArea = 1;
  std::memcpy(g.allyRealms, allyRealms, sizeof allyRealms);
}
