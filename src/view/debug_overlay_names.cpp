/*
 * Turns numeric codes into the words the debug overlay prints. Troop states and message types
 * index constant tables behind a range check, while object types and render modes go through
 * switches because their numbers have gaps or a sign. The results point to string literals, so
 * callers neither free them nor need to copy them. Nothing here keeps changing state, and the
 * functions can be called in any order.
 */
#include "view/debug_overlay_names.h"

// The position is the state number: "B_NIX" is 0, "G_BEWEGEN" 28 and "B_WEHREN" 33. A name
// inserted in the middle renames every state after it. The array size comes from kTroopStateNames,
// so too many names fail to compile, but too few leave null pointers at the end which the range
// check in troop_state_name would let through.
const char* const troopStateNames[kTroopStateNames] = {
    "B_NIX",      "B_BEWEGEN",  "B_GOON",     "B_KAMPF",    "B_FERNKAMP",   "B_MAGIE",    "B_START",
    "B_LANDE",    "B_FORM",     "B_BESCHUSS", "B_MOVEUNIT", "B_LAUFEN",     "B_FLUCHT",   "B_FASTUNIT",
    "B_ROTUNIT",  "B_ATTACK",   "B_SMT_MOVE", "B_SMT_FORM", "B_SMT_RUN",    "B_FLUCHT_2", "B_SMT_GO",
    "B_FOLLOW_U", "B_FOLLOW_A", "B_AUFTRAG",  "B_BAU_AUF",  "B_UNITATTACK", "B_WARTEN",   "B_HALTEN",
    "G_BEWEGEN",  "G_ANGRIFF",  "G_RUECKZUG", "G_DECKUNG",  "G_TARNEN",     "B_WEHREN"};

// Indexed by message type, from "WILL_MITSPIELEN" at 0 to "ZUSTAND_PRUEFEN" at 63, with the same
// need as the state table to keep order and count in step with the constant. "CHAT_LINE", for
// example, must stay at 16.
const char* const messageTypeNames[kMessageTypeNames] = {"WILL_MITSPIELEN",
                                                         "REJECTED",
                                                         "GAME_INFO",
                                                         "NEW_STATUS",
                                                         "START_GAME",
                                                         "CAST_SPELL",
                                                         "UNIT_GOTO",
                                                         "UNIT_PLACEUNITTO",
                                                         "BRAUCHE_AUFSTELLUNG",
                                                         "SUB_HP",
                                                         "INIT_SCHUSS",
                                                         "MAKE_FIRE",
                                                         "SET_FORM",
                                                         "DEL_BASE",
                                                         "START_FIGHT",
                                                         "UNIT_BEFEHL",
                                                         "CHAT_LINE",
                                                         "ADD_HASCH",
                                                         "DEL_HASCH",
                                                         "ADD_MUNI",
                                                         "ADD_UNIT_TO_GROUP",
                                                         "SUB_UNIT_FROM_GROUP",
                                                         "FIND_NACHRUECK",
                                                         "FORCE_UNITTO",
                                                         "SYNC_UHRZEIT",
                                                         "MAKE_KRATER",
                                                         "OBJEKT_TREFFER_FERN",
                                                         "OBJ_AUFZU",
                                                         "NEW_REICH",
                                                         "ADD_PLAYER",
                                                         "BRAUCHE_STATUS",
                                                         "BRAUCHE_EINHEITEN",
                                                         "GEKAUFTE_EINHEITEN",
                                                         "BIN_WEG",
                                                         "LEVEL_CHECK",
                                                         "AKT_LEVEL",
                                                         "DING_BENUTZEN",
                                                         "UPDATE_BRUECKE",
                                                         "HIT_STDOBJ",
                                                         "UPDATE_TURM",
                                                         "RUNTER_NEHMEN",
                                                         "LOAD_SINGLE_UNIT",
                                                         "SET_VERBRENNT",
                                                         "BIN_WEG_MENU",
                                                         "MULTIBAS_MOVE",
                                                         "LAUNCH_BIRDS",
                                                         "CLEAR_EVENT",
                                                         "MULTIBAS_MOVE_CONT",
                                                         "UNIT_GOTO_CONT",
                                                         "SPIEL_BEENDET",
                                                         "LAUNCH_BATS",
                                                         "DO_TOGGLE_PAUSE",
                                                         "WILL_TOGGLE_PAUSE",
                                                         "SWITCH_FIGURE_SET",
                                                         "SUMMON_GHOST",
                                                         "ITEM_FOUND",
                                                         "DROP_ITEM",
                                                         "UPDATE_WALL",
                                                         "UPDATE_BUILDING",
                                                         "JOIN_BUSY",
                                                         "GHOST_TAKEOVER",
                                                         "FLUCHT_VOM_FELD",
                                                         "SPIEL_ENDE_GEHOERT",
                                                         "ZUSTAND_PRUEFEN"};

const char* troop_state_name(int32_t state) {
  return state >= 0 && state < kTroopStateNames ? troopStateNames[state] : "??";
}

const char* message_type_name(int32_t type) {
  return type >= 0 && type < kMessageTypeNames ? messageTypeNames[type] : "??";
}

// Several types share a name, which stays clear in the overlay because object_lines prints the
// type number in front of it. The second field tells the caller what to append; this function
// looks up neither the graphic nor its row.
ObjectTypeName object_type_name(int32_t type) {
  switch (type) {
    case 0: return {"Objekt", ObjectNameValues::kGraphicRow};
    // The literal is split because a hex escape takes in all hex digits that follow it, and the
    // "be" of the next part would be read as more digits. The single byte 0xDC is a capital U
    // umlaut in Latin-1, so the font has to be fed one byte per character, not UTF-8.
    case 1:
      return {
          "\xDC"
          "bergang",
          ObjectNameValues::kNone};
    case 3: return {"Kringel", ObjectNameValues::kNone};
    // Like type 0, these two ask for the level object's row; the remaining names below stand
    // alone, apart from type 19.
    case 4:
    case 29: return {"Zinne", ObjectNameValues::kGraphicRow};
    case 5:
    case 16: return {"Event", ObjectNameValues::kNone};
    case 7: return {"Partikel", ObjectNameValues::kNone};
    case 8: return {"Explosion", ObjectNameValues::kNone};
    case 10:
    case 11: return {"Totbildchen", ObjectNameValues::kNone};
    case 12: return {"Effekt", ObjectNameValues::kNone};
    // Split for the same reason as type 1: the "c" after the escape is a hex digit.
    case 17:
      return {
          "Baue Br\xFC"
          "cke",
          ObjectNameValues::kNone};
    case 18: return {"Baue Turm", ObjectNameValues::kNone};
    // The graphic id is printed a second time after the name: graphic 57 gives "hsc.type=19
    // hsc.wat=57  Artefakt 57".
    case 19: return {"Artefakt", ObjectNameValues::kGraphicId};
    case 20: return {"Pfeil", ObjectNameValues::kNone};
    case 21: return {"Krater", ObjectNameValues::kNone};
    case 22: return {"Bolzen", ObjectNameValues::kNone};
    case 23: return {"Speer", ObjectNameValues::kNone};
    case 24: return {"Feuer", ObjectNameValues::kNone};
    case 25: return {"Complex", ObjectNameValues::kNone};
    case 26: return {"Baue Wall", ObjectNameValues::kNone};
    case 27: return {"Baue Graben", ObjectNameValues::kNone};
    // Shares its name with no other type; type 17 carries the longer text. The split again keeps
    // "c" out of the escape.
    case 28:
      return {
          "Br\xFC"
          "cke",
          ObjectNameValues::kNone};
    case 30: return {"Dach", ObjectNameValues::kNone};
    // Reached by 2, 6, 9, 13, 14, 15 and anything outside 0 to 30. The null must be tested before
    // printing, as object_lines does; the line then ends after the two numbers.
    default: return {nullptr, ObjectNameValues::kNone};
  }
}

// The switched-off flag wins over the mode, so mode 4 with direct3dOff set still gives "Keiner".
const char* render_mode_name(int32_t mode, bool direct3dOff) {
  if (mode == 0 || direct3dOff) return "Keiner";
  // The sign is dropped here, so -3 and 3 both give "MMX"; render_line reports the sign separately
  // as the drawing target.
  switch (mode < 0 ? -mode : mode) {
    case 1: return "Ramp";
    case 2: return "RGB";
    case 3: return "MMX";
    case 4: return "HAL";
    default: return "Unbekannt";
  }
}
