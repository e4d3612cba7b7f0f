/*
 * Compiles the action lines of a menu script into packed byte records. compile_menu_action reads
 * lines up to ACTION_END or the end of the stream, find_keyword matches each against the table,
 * and build_record lays the record out in a scratch buffer that is copied out if it still fits. A
 * record is a four-byte opcode followed by what the keyword's payload kind asks for. No end mark
 * is written, so the caller needs the returned byte count.
 */
#include "ui/menu/action_compiler.h"

#include <cstring>

#include "base/error_report.h"
#include "data/match_keyword.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/menu_variables.h"
#include "ui/menu/script_line.h"

namespace {

// NONE is the opcode alone; TEXT adds a terminated string, GOSUB the same behind zeroed fields,
// BITS a value and a variable reference, DIALOG one callback reference.
enum class Payload : uint8_t { NONE, TEXT, GOSUB, BITS, DIALOG };

struct ActionKeyword {
  const char* keyword;
  MenuOpcode opcode;
  Payload payload;
};

// In the order of the tests: they are prefix tests, so "EXITCOM" comes before "EXIT".
constexpr ActionKeyword kKeywords[] = {
    {"EXITCOM", ACT_EXITCOM, Payload::NONE},
    {"EXIT", ACT_EXIT, Payload::NONE},
    {"STARTLEVEL", ACT_STARTLEVEL, Payload::NONE},
    {"STARTGHHEROS", ACT_STARTGHHEROS, Payload::NONE},
    {"SET_EINZELPLAYER", ACT_SET_EINZELPLAYER, Payload::NONE},
    {"SET_TUTORIAL", ACT_SET_TUTORIAL, Payload::NONE},
    {"SET_MULTI", ACT_SET_MULTI, Payload::NONE},
    {"SETLEVEL:", ACT_SETLEVEL, Payload::TEXT},
    {"GOTOMENU:", ACT_GOTOMENU, Payload::TEXT},
    {"GOSUBMENU:", ACT_GOSUBMENU, Payload::GOSUB},
    {"CALLBACK:", ACT_CALLBACK, Payload::TEXT},
    {"RETURN", ACT_RETURN, Payload::NONE},
    {"CALL:", ACT_CALL, Payload::TEXT},
    {"ShowBook:", ACT_SHOWBOOK, Payload::TEXT},
    {"KAMPA_NEW", ACT_KAMPA_NEW, Payload::NONE},
    {"KAMPA_LOAD", ACT_KAMPA_LOAD, Payload::NONE},
    {"KAMPA_SAVE", ACT_KAMPA_SAVE, Payload::NONE},
    {"TRUVER", ACT_TRUVER, Payload::NONE},
    {"BACK", ACT_BACK, Payload::NONE},
    {"SETBITS:", ACT_SETBITS, Payload::BITS},
    {"UNSETBITS:", ACT_UNSETBITS, Payload::BITS},
    {"SETVAL:", ACT_SETVAL, Payload::BITS},
    {"MUSIKSETUP", ACT_MUSIKSETUP, Payload::NONE},
    {"DELETE_KAMPAGNE", ACT_DELETE_KAMPAGNE, Payload::NONE},
    {"NEXTTURN", ACT_NEXTTURN, Payload::NONE},
    {"LOAD_GAME", ACT_LOAD_GAME, Payload::NONE},
    {"LOAD_MESH", ACT_LOAD_MESH, Payload::NONE},
    {"LOAD_TGAT", ACT_LOAD_TGAT, Payload::NONE},
    {"MESH_CLEAR", ACT_MESH_CLEAR, Payload::NONE},
    {"MESH_ROT", ACT_MESH_ROT, Payload::NONE},
    {"BLATTERN_ZURUCK", ACT_BLATTERN_ZURUCK, Payload::NONE},
    {"BLATTERN_VOR", ACT_BLATTERN_VOR, Payload::NONE},
    {"BREAK", ACT_BREAK, Payload::NONE},
    {"SETCENTER", ACT_SETCENTER, Payload::NONE},
    {"NOOP", ACT_NOOP, Payload::NONE},
    {"DIALOG:", ACT_DIALOG, Payload::DIALOG},
    {"PLAY:", ACT_PLAY, Payload::TEXT},
};

const ActionKeyword* find_keyword(const char* line) {
  for (const ActionKeyword& k : kKeywords)
    if (match_keyword(line, k.keyword, 0)) return &k;
  return nullptr;
}

// The record of one line, built in `record`; its length.
int32_t build_record(const ActionKeyword& k, const char* line, uint8_t* record) {
  const int32_t opcode = k.opcode;
  // Text can end a record at any byte, so later records may be unaligned and integers are written
  // with memcpy.
  std::memcpy(record, &opcode, 4);
  if (k.payload == Payload::NONE) return 4;
  const char* argument = match_keyword(line, k.keyword, ':');
  if (!argument) argument = "";
  int32_t length = 4;
  if (k.payload == Payload::GOSUB) {
    std::memset(record + length, 0, kGosubFields);
    length += kGosubFields;
  }
  if (k.payload == Payload::TEXT || k.payload == Payload::GOSUB) {
    const size_t text = std::strlen(argument) + 1;  // a line holds at most 255 characters
    std::memcpy(record + length, argument, text);
    // The terminator counts: the argument "abc" makes a TEXT record of 4 + 4 = 8 bytes.
    return length + static_cast<int32_t>(text);
  }
  if (k.payload == Payload::BITS) {
    // The value is read from the start of the argument, the variable from behind the first comma;
    // without a comma the reference is 0.
    const int32_t value = script_int(argument);
    const char* comma = std::strchr(argument, ',');
    const int32_t variable = comma ? menu_variable_ref(comma + 1) : 0;
    std::memcpy(record + 4, &value, 4);
    std::memcpy(record + 8, &variable, 4);
    return 4 + kBitsFields;
  }
  const int32_t dialog = menu_callback_ref(argument);  // Payload::DIALOG
  std::memcpy(record + 4, &dialog, 4);
  return 8;
}

}  // namespace

int32_t compile_menu_action(uint8_t* out, CScriptStream& stream) {
  char line[kScriptLineSize];
  // Sized for the longest record, a GOSUB with a full line of text.
  uint8_t record[4 + kGosubFields + kScriptLineSize];
  int32_t written = 0;
  bool full = false;
  while (read_script_line(stream, line)) {
    if (match_keyword(line, "ACTION_END", 0)) break;
    if (line[0] == '\0') continue;
    const ActionKeyword* k = find_keyword(line);
    if (!k) {
      report_error(0, ERROR_KIND_OWN, "Scriptfehler", line);
      continue;
    }
    const int32_t length = build_record(*k, line, record);
    // Once a record did not fit, later ones are dropped even if short enough, so the output has no
    // gaps. Reading goes on to ACTION_END, which leaves the stream behind the block and still
    // reports unknown keywords.
    if (full) continue;
    if (length > kActionBlockSize - written) {
      report_error(0, ERROR_KIND_OWN, "Scriptfehler", line);
      full = true;
      continue;
    }
    std::memcpy(out + written, record, static_cast<size_t>(length));
    written += length;
  }
  return written;
}
