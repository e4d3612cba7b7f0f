// The debug overlay's name tables: troop states, network message types, map object types and the
// Direct3D render modes. A value without a name gives "??" (states, messages) or null (object
// types).
#pragma once

#include <cstdint>

constexpr int kTroopStateNames = 34;   // TroopState 0..33
constexpr int kMessageTypeNames = 64;  // the in-game message types 0..63
extern const char* const troopStateNames[kTroopStateNames];
extern const char* const messageTypeNames[kMessageTypeNames];

const char* troop_state_name(int32_t state);
const char* message_type_name(int32_t type);

// How an object type's line ends: its name, and whether the graphic row's class, n and frame
// count follow it (types 0, 4 and 29) or the graphic id (type 19).
enum class ObjectNameValues { kNone, kGraphicRow, kGraphicId };
struct ObjectTypeName {
  const char* name;  // null: the type has no name
  ObjectNameValues values;
};
ObjectTypeName object_type_name(int32_t type);

// The name of a d3dMode: "Keiner" for mode 0 or with Direct3D drawing switched off, "Ramp", "RGB",
// "MMX" or "HAL" for 1..4 and -1..-4, "Unbekannt" for any other mode.
const char* render_mode_name(int32_t mode, bool direct3dOff);
