// The compiler of menu action blocks ("DEF_ACTION:" .. "ACTION_END") into packed action lists:
// each record a 32-bit opcode and its payload; texts with their NUL take their length + 1 bytes;
// references are 32-bit (a callback's or a variable's row + 1, 0 none; GOSUBMENU's link an
// address-window address). Records are read and written with memcpy, so they may lie anywhere.
#pragma once

#include <cstdint>

class CScriptStream;

enum MenuOpcode : int32_t {
  ACT_EXIT = 0,
  ACT_STARTLEVEL = 1,
  ACT_GOTOMENU = 2,
  ACT_GOSUBMENU = 3,
  ACT_SET_EINZELPLAYER = 4,
  ACT_SET_TUTORIAL = 5,
  ACT_SETLEVEL = 6,
  ACT_RETURN = 7,
  ACT_CALL = 8,
  ACT_SHOWBOOK = 9,
  ACT_KAMPA_NEW = 10,
  ACT_KAMPA_LOAD = 11,
  ACT_KAMPA_SAVE = 12,
  ACT_TRUVER = 13,
  ACT_BACK = 14,
  ACT_SETBITS = 15,
  ACT_UNSETBITS = 16,
  ACT_SETVAL = 17,
  ACT_MUSIKSETUP = 18,
  ACT_DELETE_KAMPAGNE = 19,
  ACT_NEXTTURN = 20,
  ACT_STARTGHHEROS = 21,
  ACT_LOAD_GAME = 22,
  ACT_SET_MULTI = 24,
  ACT_LOAD_MESH = 100,
  ACT_LOAD_TGAT = 101,
  ACT_MESH_CLEAR = 102,
  ACT_MESH_ROT = 103,
  ACT_BLATTERN_ZURUCK = 104,
  ACT_BLATTERN_VOR = 105,
  ACT_CALLBACK = 106,
  ACT_BREAK = 107,
  ACT_EXITCOM = 108,
  ACT_SETCENTER = 109,
  ACT_NOOP = 110,
  ACT_DIALOG = 111,
  ACT_PLAY = 130,
};

constexpr int32_t kActionBlockSize = 20000;
// GOSUBMENU's fields before its name: link, reserved, remaining length.
constexpr int32_t kGosubFields = 12;
// The value and variable fields of SETBITS, UNSETBITS and SETVAL.
constexpr int32_t kBitsFields = 8;

// Compiles lines up to "ACTION_END" or the end of the script into `out` (kActionBlockSize bytes,
// cleared by the caller) and returns the bytes written. A line that matches no keyword is reported
// ("Scriptfehler" and the line) and skipped; so is the first record that no longer fits the block,
// after which the block's further records are dropped.
int32_t compile_menu_action(uint8_t* out, CScriptStream& stream);
