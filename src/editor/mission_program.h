// The mission program: event 0 of a level, run once by the game when a battle starts. The editor
// builds it from the document's mission parameters, victory conditions and texts, and appends the
// designer's global microcode; the level compiler scans it for the deployment limits that the
// level's information block shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The program as a record: an int32 length (code bytes including the final 0), then the code.
// In order: ZEIT, WIND, WETTER, NEBEL; per party LEVELKI; per party AUFSTELLEN:MAXEINHEITEN; per
// party AUFSTELL_GEBIET and a restriction per troop kind that is not allowed; per party its primary
// and secondary victory conditions (SIEG_START_..., one instruction per condition, SIEG_ENDE) and the
// information texts of its condition slots; the global microcode compiled in event slot 511 and
// appended with its jumps moved to where it lands (nothing when it does not compile); a final 0.
std::vector<uint8_t> build_mission_microcode();

// The level information block's fields that the scan fills (offsets inside the 2100-byte block).
constexpr size_t kLevelInfoSize = 2100;
constexpr size_t kLevelInfoLimitGroups = 2028;  // seven groups of int16 per party 1..3
constexpr int kLimitGroupCount = 7;
constexpr size_t kLevelInfoTimeLimit = 2071;  // 1 when the mission sets a time limit

// Walks the mission program's code (without the length) up to its 0, its length or the first byte
// or instruction that is not whole, and fills the level information block: each of the seven limit
// groups (maximum troops, cavalry, foot, heroes, mages, workers, escort) starts at -1 and takes the
// value of every AUFSTELLEN:MAX... instruction for parties 1..3; ZEIT_LIMIT sets the time-limit
// flag, which starts at 0.
void scan_mission_microcode(const uint8_t* code, size_t length, uint8_t (&levelInfo)[kLevelInfoSize]);
