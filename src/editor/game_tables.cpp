/*
 * Loads two semicolon-separated text tables into fixed global arrays, each with a count of its
 * used slots. A loader reads all lines first and leaves the old table alone when that fails;
 * otherwise it clears the array, fills it in line order and reports the lines that found no slot.
 * An entry's index is thus its line's position, which matters because cells name effects by
 * number.
 */
#include "editor/game_tables.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/text_table.h"
#include "platform/sys/dialog.h"

SfxInfo sfxInfos[kSfxInfoSlots];
int32_t sfxInfoCount = 0;
AiTypeName aiTypeNames[kAiTypeNameSlots];
int32_t aiTypeNameCount = 0;

void reset_game_tables() {
  std::memset(sfxInfos, 0, sizeof sfxInfos);
  sfxInfoCount = 0;
  std::memset(aiTypeNames, 0, sizeof aiTypeNames);
  aiTypeNameCount = 0;
}

namespace {

void report_dropped(const char* file, size_t lines, int32_t used) {
  // The test also keeps the unsigned subtraction from wrapping; 300 lines with 256 used report 44.
  if (lines > static_cast<size_t>(used))
    plat::OutputDebugString(std::string(file) + ": " + std::to_string(lines - static_cast<size_t>(used)) +
                            " lines dropped\n");
}

}  // namespace

int load_sfx_info() {
  std::vector<std::string> lines;
  if (!read_table_lines("SfxInfo.txt", lines)) return 0;
  std::memset(sfxInfos, 0, sizeof sfxInfos);
  sfxInfoCount = 0;
  for (const std::string& line : lines) {
    if (sfxInfoCount == kSfxInfoSlots) break;
    char name[256] = {};
    int value = 0, kind = 0, graphic = 0, item = 0;
    // Fields missing from a short line stay 0, and the line still takes a slot, so later entries
    // keep their positions. %i also reads 0x as hexadecimal and a leading 0 as octal: "010" gives
    // 8.
    std::sscanf(line.c_str(), "%255[^;];%i;%i;%i;%i", name, &value, &kind, &graphic, &item);
    SfxInfo& s = sfxInfos[sfxInfoCount++];
    copy_field(s.name, name);
    s.value = static_cast<int16_t>(value);
    s.kind = static_cast<int16_t>(kind);
    s.graphic = graphic;
    s.itemId = item;
  }
  report_dropped("SfxInfo.txt", lines.size(), sfxInfoCount);
  return 1;
}

int load_ai_types() {
  std::vector<std::string> lines;
  if (!read_table_lines("KITypen.txt", lines)) return 0;
  std::memset(aiTypeNames, 0, sizeof aiTypeNames);
  aiTypeNameCount = 0;
  for (const std::string& line : lines) {
    if (aiTypeNameCount == kAiTypeNameSlots) break;
    char name[256] = {};
    int mode = 0;
    std::sscanf(line.c_str(), "%255[^;];%i", name, &mode);
    AiTypeName& a = aiTypeNames[aiTypeNameCount++];
    copy_field(a.name, name);
    a.aiMode = static_cast<int16_t>(mode);
  }
  report_dropped("KITypen.txt", lines.size(), aiTypeNameCount);
  return 1;
}
