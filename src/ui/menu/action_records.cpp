/*
 * Measures records for the executor: the opcode picks a fixed size or a search for the text's NUL,
 * and the result is the step to the next record. Payload bytes are not read before they are known
 * to lie inside the list.
 */
#include "ui/menu/action_records.h"

#include <cstring>

#include "ui/menu/action_compiler.h"

namespace {

// Opcode plus a NUL-terminated text that starts `skip` bytes after the opcode.
int32_t text_record(const uint8_t* record, int32_t left, int32_t skip) {
  // An empty text still needs its NUL, hence the + 1. GOTOMENU "AB" measures 4 + 2 + 1 = 7 bytes;
  // GOSUBMENU "AB" starts its name at 16 and measures 19.
  const int32_t start = 4 + skip;
  if (left < start + 1) return 0;
  const void* end = std::memchr(record + start, '\0', static_cast<size_t>(left - start));
  if (!end) return 0;
  return static_cast<int32_t>(static_cast<const uint8_t*>(end) - record) + 1;
}

int32_t fixed_record(int32_t size, int32_t left) { return size <= left ? size : 0; }

}  // namespace

int32_t action_opcode(const uint8_t* record) { return action_field(record, 0); }

int32_t action_field(const uint8_t* record, int32_t offset) {
  int32_t v;
  std::memcpy(&v, record + offset, 4);
  return v;
}

int32_t action_record_size(const uint8_t* record, int32_t left) {
  if (!record || left < 4) return 0;
  switch (action_opcode(record)) {
    case ACT_SETLEVEL:
    case ACT_GOTOMENU:
    case ACT_CALLBACK:
    case ACT_CALL:
    case ACT_SHOWBOOK:
    case ACT_PLAY: return text_record(record, left, 0);
    case ACT_GOSUBMENU: return text_record(record, left, kGosubFields);
    case ACT_SETBITS:
    case ACT_UNSETBITS:
    case ACT_SETVAL: return fixed_record(4 + kBitsFields, left);
    case ACT_DIALOG: return fixed_record(8, left);
    case ACT_EXIT:
    case ACT_STARTLEVEL:
    case ACT_SET_EINZELPLAYER:
    case ACT_SET_TUTORIAL:
    case ACT_RETURN:
    case ACT_KAMPA_NEW:
    case ACT_KAMPA_LOAD:
    case ACT_KAMPA_SAVE:
    case ACT_TRUVER:
    case ACT_BACK:
    case ACT_MUSIKSETUP:
    case ACT_DELETE_KAMPAGNE:
    case ACT_NEXTTURN:
    case ACT_STARTGHHEROS:
    case ACT_LOAD_GAME:
    case ACT_SET_MULTI:
    case ACT_LOAD_MESH:
    case ACT_LOAD_TGAT:
    case ACT_MESH_CLEAR:
    case ACT_MESH_ROT:
    case ACT_BLATTERN_ZURUCK:
    case ACT_BLATTERN_VOR:
    case ACT_BREAK:
    case ACT_EXITCOM:
    case ACT_SETCENTER:
    case ACT_NOOP: return 4;
    // A size of 0 ends run_menu_action's loop, so an opcode added to the compiler needs a case
    // here too, or lists stop at its record.
    default: return 0;
  }
}
