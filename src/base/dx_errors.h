// The table of DirectDraw and Direct3D result codes with their report texts, shared by the game's
// error reporter and the display driver.
#pragma once

#include <cstdint>

struct DxErrorEntry {
  uint32_t code;     // the result code as the DirectX headers define it
  const char* name;  // its symbolic name
  const char* text;  // the report text: the name, and for DirectDraw codes tabs, a line break and a description
};

constexpr int DX_ERROR_COUNT = 161;

// The entries in table order: the DirectDraw codes (DD_OK first), then the Direct3D codes.
extern const DxErrorEntry dxErrorTable[DX_ERROR_COUNT];

// The entry of a code, or null when the code has none.
const DxErrorEntry* find_dx_error(uint32_t code);
