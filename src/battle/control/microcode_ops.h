// The instruction table of the event byte code, shared by the game's interpreter and the editor's
// compiler and printer; header-only and without dependencies, so the editor links no game library.
//
// Event code is a byte string of instructions ended by a byte 0: an opcode byte, then its operands,
// little-endian int16 written without alignment. A few instructions have layouts of their own
// (`MicrocodeLayout`). Jumps hold the byte offset of their target LABEL from the first byte of the
// code. Keywords are stored in the Latin-1 bytes of the level texts ("\334" is 'Ü').
//
// `kMicrocodeOps` lists the instructions in the order in which the compiler tests a line against
// them; the game's own orders (no keyword) follow. `microcode_op(code)` finds an opcode's entry and
// `instruction_size` measures one instruction inside a buffer without reading past it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// How the compiler recognises a keyword (always without regard to case).
enum class MicrocodeMatch : uint8_t {
  Prefix,   // the keyword or the short form begins the line; the operands follow right after it
  ToColon,  // the line begins with the keyword (or short form) up to its last colon; the operands
            // follow the last colon of the line
};

// How an instruction's bytes are laid out beyond "opcode, operands".
enum class MicrocodeLayout : uint8_t {
  Plain,      // `operands` int16 values
  Patrol,     // int16 n, then n pairs of column and row; size 3 + 4n
  Formation,  // one int16 formation bit, written by name
  Munition,   // one int16: 1 fire ammunition, 0 normal
  Shot,       // four int16, written "column,row-column,row"
  TextStart,  // int16 n, then n bytes of text ending in 0; size 3 + n
  InfoText,   // five int16, then a text ending in 0; size 12 + the text's length
  Label,      // one byte: the label number 0..127
  Jump,       // one int16: the offset of the target LABEL
  GameOrder,  // written by the game itself; no keyword, fixed size
};

struct MicrocodeOp {
  uint8_t code;
  const char* keyword;    // long form as printed; null for the game's own orders
  const char* shortForm;  // alternative accepted by the compiler, or null
  uint8_t operands;       // operands written in the text (int16 each; LABEL's is one byte)
  uint8_t size;           // bytes of a fixed-size instruction; the minimum for the variable ones
  MicrocodeMatch match;
  MicrocodeLayout layout;
};

namespace microcode_detail {
using M = MicrocodeMatch;
using L = MicrocodeLayout;
constexpr MicrocodeOp op(uint8_t code, const char* keyword, const char* shortForm, uint8_t operands, M match,
                         L layout = L::Plain) {
  return {code, keyword, shortForm, operands, static_cast<uint8_t>(1 + 2 * operands), match, layout};
}
constexpr MicrocodeOp special(uint8_t code, const char* keyword, const char* shortForm, uint8_t operands, uint8_t size,
                              M match, L layout) {
  return {code, keyword, shortForm, operands, size, match, layout};
}
}  // namespace microcode_detail

inline constexpr MicrocodeOp kMicrocodeOps[] = {
    // clang-format off
    microcode_detail::op(1, "GOTO:", "G:", 2, MicrocodeMatch::Prefix),
    microcode_detail::op(25, "GEHEZU:", "GZ:", 4, MicrocodeMatch::Prefix),
    microcode_detail::special(2, "PATROUILLE:", "P:", 0, 3, MicrocodeMatch::Prefix, MicrocodeLayout::Patrol),
    microcode_detail::op(4, "KOLONNE:", "K:", 1, MicrocodeMatch::Prefix),
    microcode_detail::op(17, "VERHALTEN:", "VH:", 1, MicrocodeMatch::Prefix),
    microcode_detail::op(6, "FORMATION:", "F:", 1, MicrocodeMatch::Prefix, MicrocodeLayout::Formation),
    microcode_detail::op(7, "DIR:", nullptr, 1, MicrocodeMatch::Prefix),
    microcode_detail::op(8, "SCHUTZ:", "S:", 1, MicrocodeMatch::Prefix),
    microcode_detail::op(10, "TEST:GEGNER_IM_NAHBEREICH", "TEST:GN", 0, MicrocodeMatch::Prefix),
    microcode_detail::op(11, "TEST:GEGNER_IM_FERNBEREICH", "TEST:GF", 0, MicrocodeMatch::Prefix),
    microcode_detail::op(12, "TEST:IM_FERNBEREICH_GEGNER", "TEST:FG", 0, MicrocodeMatch::Prefix),
    microcode_detail::op(13, "TEST:NAH_CHANCE:", "TEST:NC:", 1, MicrocodeMatch::Prefix),
    microcode_detail::op(14, "TEST:GEGNER_FLUCHT:", "TEST:F:", 1, MicrocodeMatch::Prefix),
    microcode_detail::op(15, "TEST:GEGNER_ANZAHL:", "TEST:GA:", 2, MicrocodeMatch::Prefix),
    microcode_detail::op(16, "TEST:GEGNER_KOORDINATE:", "TEST:GK:", 3, MicrocodeMatch::Prefix),
    microcode_detail::op(28, "TEST:ZEIT>:", "TEST:Z>:", 1, MicrocodeMatch::Prefix),
    microcode_detail::op(29, "TEST:ZEIT<:", "TEST:Z<:", 1, MicrocodeMatch::Prefix),
    microcode_detail::op(30, "TEST:ZEIT=:", "TEST:Z=:", 1, MicrocodeMatch::Prefix),
    microcode_detail::op(18, "FEUER", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(19, "ANGRIFF", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(20, "R\334CKZUG", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(21, "VERFOLGEN", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(22, "MUNITION:", nullptr, 1, MicrocodeMatch::Prefix, MicrocodeLayout::Munition),
    microcode_detail::op(23, "BESCHUSS:", nullptr, 3, MicrocodeMatch::Prefix),
    microcode_detail::op(9, "KAMPFGRUPPE_FORMATION:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(5, "KAMPFGRUPPE_MITGLIED:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(99, "SELBSTMORD", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(106, "WARTEN:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(94, "ZEIT:", nullptr, 1, MicrocodeMatch::Prefix),
    microcode_detail::op(137, "SCROLL_BEREICH:", nullptr, 4, MicrocodeMatch::ToColon),
    microcode_detail::op(95, "ENERGIEBARRIERE:", nullptr, 3, MicrocodeMatch::Prefix),
    microcode_detail::op(135, "GEIER:", nullptr, 1, MicrocodeMatch::Prefix),
    microcode_detail::op(26, "WIND:", nullptr, 3, MicrocodeMatch::Prefix),
    microcode_detail::op(24, "WETTER:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::op(104, "NEBEL:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(64, "NACHSCHUB:", nullptr, 4, MicrocodeMatch::ToColon),
    microcode_detail::op(31, "SPIELER_AUFSTELLEN:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(57, "GEWALTMARSCH:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(59, "AUFSTELLEN:KEINEREITER:", "AUF:KR:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(60, "AUFSTELLEN:KEINFUSSVOLK:", "AUF:KF:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(61, "AUFSTELLEN:KEINEHELDEN:", "AUF:KH:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(62, "AUFSTELLEN:KEINEMAGIER:", "AUF:KM:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(27, "AUFSTELLEN:KEINEARBEITER:", "AUF:KA:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(100, "AUFSTELLEN:KEINEARTILLERIE:", "AUF:KAR:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(101, "AUFSTELLEN:KEINEGROSSGERAETE:", "AUF:KGG:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(103, "KEINEMAGIE:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(105, "KEIN_ARTILLERIEBESCHUSS:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(109, "KEIN_MOERSERBESCHUSS:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(63, "AUFSTELLEN:MAXEINHEITEN:", "AUF:ME:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(96, "AUFSTELL_GEBIET:", "AUF:GB:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(89, "AUFSTELLEN:MAXREITER:", "AUF:MR:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(90, "AUFSTELLEN:MAXFUSSVOLK:", "AUF:MF:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(87, "AUFSTELLEN:MAXHELDEN:", "AUF:MH:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(88, "AUFSTELLEN:MAXMAGIER:", "AUF:MM:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(32, "AUFSTELLEN:MAXARBEITER:", "AUF:MA:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(114, "AUFSTELLEN:MAXESKORTE:", "AUF:MK:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(113, "AUFSTELLEN:MAX:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(111, "AUFSTELLEN:ARBEITER:", "AUF:A:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(102, "LEVELKI:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(110, "DUELL:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::op(112, "BUENDNIS_ZWISCHEN:", "B\334NDNIS_ZWISCHEN:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(117, "BUENDNIS_PARTEI:", "B\334NDNIS_PARTEI:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(3, "TRAP:", "T:", 4, MicrocodeMatch::Prefix),
    microcode_detail::special(50, "TEXT_START:", nullptr, 1, 3, MicrocodeMatch::ToColon, MicrocodeLayout::TextStart),
    microcode_detail::op(51, "TEXT_ENDE:", nullptr, 0, MicrocodeMatch::ToColon),
    microcode_detail::op(54, "DING:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(69, "PUSCHMAGIER:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::op(70, "DEC_HP:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::op(33, "EFFEKT:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(40, "EINHEIT_VERSTECKEN:", nullptr, 4, MicrocodeMatch::ToColon),
    microcode_detail::op(41, "LOCK_DOOR:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(44, "UNLOCK_DOOR:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(46, "OPEN_DOOR:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(49, "CLOSE_DOOR:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(65, "ALARM", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(34, "SCHUSS:", nullptr, 4, MicrocodeMatch::ToColon, MicrocodeLayout::Shot),
    microcode_detail::op(107, "TRIGGER_EHT:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::special(254, "LABEL:", "L:", 1, 2, MicrocodeMatch::Prefix, MicrocodeLayout::Label),
    microcode_detail::op(250, "ENDPROC", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(249, "DELPROC", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(253, "JUMP:", "J:", 1, MicrocodeMatch::Prefix, MicrocodeLayout::Jump),
    microcode_detail::op(252, "IF_JUMP:", "IJ:", 1, MicrocodeMatch::Prefix, MicrocodeLayout::Jump),
    microcode_detail::op(251, "IFNOT_JUMP:", "INJ:", 1, MicrocodeMatch::Prefix, MicrocodeLayout::Jump),
    microcode_detail::op(67, "BAUE:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::op(35, "SIEG_START_PRIM\304R:", "SI_PRI:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(36, "SIEG_START_SEKUND\304R:", "SI_SEK:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(37, "SIEG_ENDE", "SI_END", 0, MicrocodeMatch::Prefix),
    microcode_detail::special(133, "INFO_TEXT:", nullptr, 5, 12, MicrocodeMatch::ToColon, MicrocodeLayout::InfoText),
    microcode_detail::op(134, "INFO_TEXT_ENDE", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(52, "T\326TE_ALLE_GEGNER_AUS", nullptr, 0, MicrocodeMatch::Prefix),
    microcode_detail::op(115, "T\326TE_PARTEI:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(55, "ERREICHE:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(38, "T\326TE_PROZENT:", "T_P:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(39, "T\326TE_EINHEIT:", "T_E:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(42, "FINDE_DING:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(43, "EINHEIT_ERREICHE:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(45, "ZERST\326RE_OBJEKT:", "Z_OBJ:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(66, "BESCH\334TZE_OBJEKT:", "BESCH_OBJ:", 2, MicrocodeMatch::ToColon),
    microcode_detail::op(53, "BESCH\334TZE_EINHEIT:", "BESCH_EHT:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(47, "PROZENT_LEBEN:", "P_L:", 1, MicrocodeMatch::ToColon),
    microcode_detail::op(48, "ALLE_ERREICHE:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(58, "DING_RETTEN:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(56, "ZEIT_LIMIT:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(116, "MINIMUM_ZEIT:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(97, "BESCH\334TZE_ARBEITER:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(98, "BETRETE:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(108, "KAPITULATIONSBEDINGUNG:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(118, "PULVER_BUM:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::op(136, "DOMINATION:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(138, "BESCH\334TZE_PARTEI:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::op(119, "TUT_FORMATION_IN_GEBIET:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(127, "TUT_KAMPFGRUPPE:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(128, "TUT_KAMPFGRUPPE_FORMATION:", nullptr, 1, MicrocodeMatch::ToColon),
    microcode_detail::op(129, "TUT_MAGIE_GEBIET:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(130, "TUT_MAGIE_EINHEIT:", nullptr, 2, MicrocodeMatch::ToColon),
    microcode_detail::op(131, "TUT_TOR:", nullptr, 3, MicrocodeMatch::ToColon),
    microcode_detail::op(132, "TUT_BAUE:", nullptr, 1, MicrocodeMatch::ToColon),
    // The game's own orders and decided time tests: never compiled or printed.
    microcode_detail::special(120, nullptr, nullptr, 5, 11, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    microcode_detail::special(121, nullptr, nullptr, 6, 13, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    microcode_detail::special(122, nullptr, nullptr, 4, 9, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    microcode_detail::special(123, nullptr, nullptr, 3, 7, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    microcode_detail::special(124, nullptr, nullptr, 3, 8, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    microcode_detail::special(125, nullptr, nullptr, 0, 1, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    microcode_detail::special(126, nullptr, nullptr, 6, 13, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    microcode_detail::special(247, nullptr, nullptr, 0, 1, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    microcode_detail::special(248, nullptr, nullptr, 0, 1, MicrocodeMatch::Prefix, MicrocodeLayout::GameOrder),
    // clang-format on
};

inline constexpr size_t kMicrocodeOpCount = sizeof kMicrocodeOps / sizeof kMicrocodeOps[0];

// Opcodes the compiler, the mission builder and the interpreter name directly.
enum MicrocodeOpcode : uint8_t {
  OP_GOTO = 1,
  OP_PATROUILLE = 2,
  OP_KOLONNE = 4,
  OP_KAMPFGRUPPE_MITGLIED = 5,
  OP_FORMATION = 6,
  OP_DIR = 7,
  OP_SCHUTZ = 8,
  OP_WETTER = 24,
  OP_GEHEZU = 25,
  OP_WIND = 26,
  OP_TEST_ZEIT_GROESSER = 28,
  OP_TEST_ZEIT_KLEINER = 29,
  OP_AUFSTELLEN_KEINEARBEITER = 27,
  OP_AUFSTELLEN_MAXARBEITER = 32,
  OP_SIEG_START_PRIMAER = 35,
  OP_SIEG_START_SEKUNDAER = 36,
  OP_SIEG_ENDE = 37,
  OP_TOETE_PROZENT = 38,
  OP_TOETE_EINHEIT = 39,
  OP_FINDE_DING = 42,
  OP_EINHEIT_ERREICHE = 43,
  OP_ZERSTOERE_OBJEKT = 45,
  OP_PROZENT_LEBEN = 47,
  OP_ALLE_ERREICHE = 48,
  OP_TEXT_START = 50,
  OP_TOETE_ALLE_GEGNER_AUS = 52,
  OP_BESCHUETZE_EINHEIT = 53,
  OP_ERREICHE = 55,
  OP_ZEIT_LIMIT = 56,
  OP_DING_RETTEN = 58,
  OP_AUFSTELLEN_KEINEREITER = 59,
  OP_AUFSTELLEN_KEINFUSSVOLK = 60,
  OP_AUFSTELLEN_KEINEHELDEN = 61,
  OP_AUFSTELLEN_KEINEMAGIER = 62,
  OP_AUFSTELLEN_MAXEINHEITEN = 63,
  OP_BESCHUETZE_OBJEKT = 66,
  OP_AUFSTELLEN_MAXHELDEN = 87,
  OP_AUFSTELLEN_MAXMAGIER = 88,
  OP_AUFSTELLEN_MAXREITER = 89,
  OP_AUFSTELLEN_MAXFUSSVOLK = 90,
  OP_ZEIT = 94,
  OP_AUFSTELL_GEBIET = 96,
  OP_BESCHUETZE_ARBEITER = 97,
  OP_BETRETE = 98,
  OP_AUFSTELLEN_KEINEARTILLERIE = 100,
  OP_AUFSTELLEN_KEINEGROSSGERAETE = 101,
  OP_LEVELKI = 102,
  OP_KEINEMAGIE = 103,
  OP_NEBEL = 104,
  OP_AUFSTELLEN_MAXESKORTE = 114,
  OP_INFO_TEXT = 133,
  OP_INFO_TEXT_ENDE = 134,
  OP_DECIDED_FALSE = 247,
  OP_DECIDED_TRUE = 248,
  OP_DELPROC = 249,
  OP_ENDPROC = 250,
  OP_IFNOT_JUMP = 251,
  OP_IF_JUMP = 252,
  OP_JUMP = 253,
  OP_LABEL = 254,
};

namespace microcode_detail {
constexpr std::array<int16_t, 256> build_op_index() {
  std::array<int16_t, 256> index{};
  for (int16_t& i : index) i = -1;
  for (size_t i = 0; i < kMicrocodeOpCount; ++i) index[kMicrocodeOps[i].code] = static_cast<int16_t>(i);
  return index;
}
inline constexpr std::array<int16_t, 256> kOpIndex = build_op_index();
}  // namespace microcode_detail

// The table entry of an opcode, or null for a byte that is no instruction.
constexpr const MicrocodeOp* microcode_op(uint8_t code) {
  const int16_t i = microcode_detail::kOpIndex[code];
  return i < 0 ? nullptr : &kMicrocodeOps[i];
}

// The signed 16-bit operand stored little-endian at p.
constexpr int16_t microcode_operand(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// The number of bytes of the instruction at `pos` of a code buffer of `length` bytes, or 0 when
// there is none there: `pos` at or past the end, a byte that is no instruction (0 included), a
// negative count or text length, or an instruction that does not end inside the buffer.
constexpr size_t instruction_size(const uint8_t* code, size_t length, size_t pos) {
  if (pos >= length) return 0;
  const MicrocodeOp* op = microcode_op(code[pos]);
  if (op == nullptr) return 0;
  const size_t left = length - pos;
  size_t size = op->size;
  if (op->layout == MicrocodeLayout::Patrol || op->layout == MicrocodeLayout::TextStart) {
    if (left < 3) return 0;
    const int n = microcode_operand(code + pos + 1);
    if (n < 0) return 0;
    size = op->layout == MicrocodeLayout::Patrol ? 3 + 4 * static_cast<size_t>(n) : 3 + static_cast<size_t>(n);
  } else if (op->layout == MicrocodeLayout::InfoText) {
    size_t end = pos + 11;  // first byte of the text
    while (end < length && code[end] != 0) ++end;
    if (end >= length) return 0;  // the text has no terminating 0 inside the buffer
    size = end + 1 - pos;
  }
  return size <= left ? size : 0;
}

// Formation bits by name, in the order the compiler compares them.
struct FormationName {
  const char* name;
  uint8_t bit;
};
inline constexpr FormationName kFormationNames[] = {
    {"HORDE", 1},   {"KARREE", 2},  {"KEIL", 4},      {"REIHE1", 8},
    {"REIHE2", 16}, {"REIHE3", 32}, {"PLAENKEL", 64}, {"KOLONNE", 128},
};
