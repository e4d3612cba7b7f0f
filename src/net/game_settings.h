// The own settings of a network game (`GameSettings` in game_session.h): their defaults and the
// fixed texts the settings screen shows for them.
#pragma once

#include <cstdint>

constexpr int kWeatherCodes = 8;  // the screen offers 0..6
constexpr int kStabilityTexts = 4;
constexpr int kFogTexts = 4;
constexpr int kWindDirections = 8;
constexpr int kRealmIds = 14;
constexpr int kAllyBits = 8;
constexpr int kUnitClassBits = 7;

extern const char weatherTexts[kWeatherCodes][21];
extern const char stabilityTexts[kStabilityTexts][20];
extern const char fogTexts[kFogTexts][20];
extern const char windDirectionTexts[kWindDirections][20];
extern const char realmIdNames[kRealmIds][20];

// The defaults into gameSession.settings; `windDirection` and `allyRealms` keep their values.
void reset_game_settings();
