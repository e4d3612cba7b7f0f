/*
 * Turns the mission record, the condition texts and the global microcode into one length-prefixed
 * program, and walks such code to fill the limit fields of the level information. The build writes
 * all parts into one vector in a fixed order, with the length bytes reserved first and filled in
 * last. The global microcode passes through an event slot of the shared document, so a build can
 * change that slot. The scan expects the code without its length and steps by whole instructions.
 */
#include "editor/mission_program.h"

#include <algorithm>

#include "battle/control/microcode_ops.h"
#include "editor/editor_document.h"
#include "editor/event_code_writer.h"
#include "editor/game_tables.h"
#include "editor/microcode_compiler.h"

namespace {

// The length counts the bytes after itself, and jump targets are measured from there too.
constexpr size_t kLengthField = 4;

// Restriction instructions per troop kinds bit 0..7, emitted for each clear bit.
constexpr uint8_t kKindRestrictions[8] = {
    OP_AUFSTELLEN_KEINEREITER,       OP_AUFSTELLEN_KEINFUSSVOLK,
    OP_AUFSTELLEN_KEINEARBEITER,     OP_AUFSTELLEN_KEINEMAGIER,
    OP_AUFSTELLEN_KEINEHELDEN,       OP_AUFSTELLEN_KEINEARTILLERIE,
    OP_AUFSTELLEN_KEINEGROSSGERAETE, OP_KEINEMAGIE,
};

// The item id of an sfxInfos entry, -1 when the index names no entry or the entry is no item.
int32_t item_id(int32_t index) { return index >= 0 && index < sfxInfoCount ? sfxInfos[index].itemId : -1; }

// The instruction of one victory condition of a party (1..4); nothing for an unknown kind or an
// item condition whose entry is no item.
void emit_condition(EventCodeWriter& out, int kind, int32_t v1, int32_t v2, int32_t party) {
  switch (kind) {
    case 0: out.instruction(OP_TOETE_ALLE_GEGNER_AUS, {}); break;
    case 1: out.instruction(OP_TOETE_PROZENT, {v1}); break;
    case 2: out.instruction(OP_TOETE_EINHEIT, {v1}); break;
    case 3: out.instruction(OP_BESCHUETZE_EINHEIT, {v1}); break;
    case 4: out.instruction(OP_PROZENT_LEBEN, {v1}); break;
    case 5: out.instruction(OP_ERREICHE, {v1}); break;
    case 6: out.instruction(OP_EINHEIT_ERREICHE, {v1, v2}); break;
    case 7: out.instruction(OP_ALLE_ERREICHE, {v1}); break;
    case 8: out.instruction(OP_ZERSTOERE_OBJEKT, {v1, v2}); break;
    case 9: out.instruction(OP_BESCHUETZE_OBJEKT, {v1, v2}); break;
    // Here and in kind 11, v1 is an index into sfxInfos, so the looked-up item id is emitted, not
    // the stored value.
    case 10:
      if (item_id(v1) != -1) out.instruction(OP_FINDE_DING, {item_id(v1)});
      break;
    case 11:
      if (item_id(v1) != -1) out.instruction(OP_DING_RETTEN, {item_id(v1), v2});
      break;
    // Names its party itself; for the other kinds the party appears only in the SIEG_START_...
    // that opens the list.
    case 12: out.instruction(OP_ZEIT_LIMIT, {party, v1}); break;
    case 13: out.instruction(OP_BESCHUETZE_ARBEITER, {v1}); break;
    case 14: out.instruction(OP_BETRETE, {v1, v2}); break;
    default: break;
  }
}

// One list of a party's conditions between its SIEG_START_... and SIEG_ENDE.
void emit_condition_list(EventCodeWriter& out, const MissionParameters& m, int list, int p) {
  // Party 2 of the secondary list is entry 1 * 4 + 2 = 6.
  const int entry = list * kMissionParties + p;
  // Parties are 0..3 in the record but 1..4 in the code. The mask drops the deployment area: a
  // partySide of 0x31 gives side 1.
  out.instruction(list == 0 ? OP_SIEG_START_PRIMAER : OP_SIEG_START_SEKUNDAER, {p + 1, m.partySide[p] & 15});
  // The cap keeps a larger count in the record from indexing past the slots. With a count of 0 the
  // start and end are still emitted.
  const int count = std::min<int>(list == 0 ? m.primaryCount[p] : m.secondaryCount[p], kConditionSlots);
  for (int s = 0; s < count; ++s)
    emit_condition(out, m.conditionKind[s][entry], m.conditionValue1[s][entry], m.conditionValue2[s][entry], p + 1);
  out.instruction(OP_SIEG_ENDE, {});
}

// The information texts of a party's condition slots of one list.
void emit_info_texts(EventCodeWriter& out, int list, int p) {
  // Visits all slots, not only the counted ones, so a text in a slot beyond the party's condition
  // count is emitted as well.
  for (int s = 0; s < kConditionSlots; ++s) {
    for (int t = 0; t < kVictoryTextKinds; ++t) {
      const std::string& text = editorDoc.victoryTexts[s][list][p][t];
      if (text.empty()) continue;
      out.instruction(OP_INFO_TEXT, {1, s, list, p + 1, t});
      out.text(text.c_str());  // up to an embedded 0, which would end the stored text
      out.byte(0);
      out.instruction(OP_INFO_TEXT_ENDE, {});
    }
  }
}

// The global microcode, compiled in the mission slot with its jumps aimed at where it is appended.
void append_global_microcode(std::vector<uint8_t>& program) {
  const std::string& text = editorDoc.missionMicrocodeText;
  if (text.empty()) return;
  // The landing place counts from the start of the code, not of the record: with 104 bytes in the
  // vector the microcode begins at 100.
  const auto base = static_cast<int32_t>(std::min<size_t>(program.size() - kLengthField, INT32_MAX));
  // The result comes back through the document's event slot, so the slot may be read only once
  // this reports the code as stored.
  if (compile_microcode(kMissionEventSlot, text, base) != kCompileStored) return;
  const std::vector<uint8_t>& code = editorDoc.events[kMissionEventSlot];
  program.insert(program.end(), code.begin(), code.end());
}

}  // namespace

std::vector<uint8_t> build_mission_microcode() {
  const MissionParameters& m = editorDoc.missionParameters;
  std::vector<uint8_t> program(kLengthField, 0);
  // Writes straight into program, which is why its size later tells where the global microcode
  // will land.
  EventCodeWriter out(program);
  out.instruction(OP_ZEIT, {m.startTime});
  out.instruction(OP_WIND, {m.windDirection, m.windStrength, m.windVariability});
  out.instruction(OP_WETTER, {m.weather, m.weatherVariability, m.startTime});
  out.instruction(OP_NEBEL, {m.fogStrength, m.fogVariability});
  for (int p = 0; p < kMissionParties; ++p) out.instruction(OP_LEVELKI, {p + 1, m.aiType[p]});
  for (int p = 0; p < kMissionParties; ++p) out.instruction(OP_AUFSTELLEN_MAXEINHEITEN, {p + 1, m.maxTroops[p]});
  for (int p = 0; p < kMissionParties; ++p) {
    out.instruction(OP_AUFSTELL_GEBIET, {p + 1, m.partySide[p] >> 4});
    // A troopKinds of 0xFD has only bit 1 clear and yields just OP_AUFSTELLEN_KEINFUSSVOLK; 255
    // yields no restriction.
    for (int bit = 0; bit < 8; ++bit)
      if ((m.troopKinds[p] & (1 << bit)) == 0) out.instruction(kKindRestrictions[bit], {p + 1});
  }
  for (int p = 0; p < kMissionParties; ++p) {
    emit_condition_list(out, m, 0, p);
    emit_condition_list(out, m, 1, p);
    emit_info_texts(out, 0, p);
    emit_info_texts(out, 1, p);
  }
  append_global_microcode(program);
  program.push_back(0);
  // Taken after the final 0 is added, so that byte counts: a vector of 104 bytes stores 100, low
  // byte first, as 64 00 00 00 in hex.
  const auto length = static_cast<uint32_t>(program.size() - kLengthField);
  for (size_t i = 0; i < kLengthField; ++i) program[i] = static_cast<uint8_t>(length >> (8 * i));
  return program;
}

void scan_mission_microcode(const uint8_t* code, size_t length, uint8_t (&levelInfo)[kLevelInfoSize]) {
  // The limit group of each deployment maximum, in the block's order.
  static constexpr uint8_t kGroupOps[kLimitGroupCount] = {
      OP_AUFSTELLEN_MAXEINHEITEN, OP_AUFSTELLEN_MAXREITER,   OP_AUFSTELLEN_MAXFUSSVOLK, OP_AUFSTELLEN_MAXHELDEN,
      OP_AUFSTELLEN_MAXMAGIER,    OP_AUFSTELLEN_MAXARBEITER, OP_AUFSTELLEN_MAXESKORTE,
  };
  uint8_t* groups = levelInfo + kLevelInfoLimitGroups;
  std::fill_n(groups, kLimitGroupCount * 6, uint8_t{0xFF});  // every entry -1
  levelInfo[kLevelInfoTimeLimit] = 0;

  size_t pos = 0;
  // The test for 0 looks at opcodes only; a zero byte within an operand is stepped over with its
  // instruction.
  while (pos < length && code[pos] != 0) {
    const size_t size = instruction_size(code, length, pos);
    // Without this stop a size of 0 would leave pos where it is and the loop would not end.
    if (size == 0) break;
    if (code[pos] == OP_ZEIT_LIMIT) levelInfo[kLevelInfoTimeLimit] = 1;
    const uint8_t* g = std::find(std::begin(kGroupOps), std::end(kGroupOps), code[pos]);
    if (g != std::end(kGroupOps)) {
      // Party and value are two-byte operands behind the one-byte opcode, hence offsets 1 and 3.
      const int party = microcode_operand(code + pos + 1);
      const int16_t value = microcode_operand(code + pos + 3);
      // Party 4 has no entry: its offset of 6 would fall on party 1 of the next group.
      if (party >= 1 && party <= 3) {
        // Six bytes a group, two a party: OP_AUFSTELLEN_MAXFUSSVOLK is group 2, so party 3 goes to
        // 12 + 4 = 16. A later instruction for the same pair replaces the value.
        uint8_t* entry = groups + 6 * (g - kGroupOps) + 2 * (party - 1);
        entry[0] = static_cast<uint8_t>(value);
        entry[1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
      }
    }
    pos += size;
  }
}
