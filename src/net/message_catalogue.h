// The message types of the in-game protocol (the 16-bit type of every frame) and the one catalogue
// that the senders, the receiver and the debug overlay share: name, payload size, route, whether
// the receiver ignores the type while battle messages are off, and whether its size is counted
// from its content (CHAT_LINE: 5 bytes and the text; the table holds the most).
#pragma once

#include <cstdint>

enum class GameComMessageType : uint16_t {
  WILL_MITSPIELEN,
  REJECTED,
  GAME_INFO,
  NEW_STATUS,
  START_GAME,
  CAST_SPELL,
  UNIT_GOTO,
  UNIT_PLACEUNITTO,
  BRAUCHE_AUFSTELLUNG,
  SUB_HP,
  INIT_SCHUSS,
  MAKE_FIRE,
  SET_FORM,
  DEL_BASE,
  START_FIGHT,
  UNIT_BEFEHL,
  CHAT_LINE,
  ADD_HASCH,
  DEL_HASCH,
  ADD_MUNI,
  ADD_UNIT_TO_GROUP,
  SUB_UNIT_FROM_GROUP,
  FIND_NACHRUECK,
  FORCE_UNITTO,
  SYNC_UHRZEIT,
  MAKE_KRATER,
  OBJEKT_TREFFER_FERN,
  OBJ_AUFZU,
  NEW_REICH,
  ADD_PLAYER,
  BRAUCHE_STATUS,
  BRAUCHE_EINHEITEN,
  GEKAUFTE_EINHEITEN,
  BIN_WEG,
  LEVEL_CHECK,
  AKT_LEVEL,
  DING_BENUTZEN,
  UPDATE_BRUECKE,
  HIT_STDOBJ,
  UPDATE_TURM,
  RUNTER_NEHMEN,
  LOAD_SINGLE_UNIT,
  SET_VERBRENNT,
  BIN_WEG_MENU,
  MULTIBAS_MOVE,
  LAUNCH_BIRDS,
  CLEAR_EVENT,
  MULTIBAS_MOVE_CONT,
  UNIT_GOTO_CONT,
  SPIEL_BEENDET,
  LAUNCH_BATS,
  DO_TOGGLE_PAUSE,
  WILL_TOGGLE_PAUSE,
  SWITCH_FIGURE_SET,
  SUMMON_GHOST,
  ITEM_FOUND,
  DROP_ITEM,
  UPDATE_WALL,
  UPDATE_BUILDING,
  JOIN_BUSY,
  GHOST_TAKEOVER,
  FLUCHT_VOM_FELD,     // a fleeing troop leaves the battlefield: its owner's decision
  SPIEL_ENDE_GEHOERT,  // a joiner heard SPIEL_BEENDET: its last battle message came before
  ZUSTAND_PRUEFEN,     // the state check: a digest of the sender's mirrored state (state_check.h)
};
constexpr int kMessageTypes = 64;

// Where a message goes.
enum class MessageRoute : uint8_t {
  JoinerToHost,  // connection 0 of a joiner
  HostToSender,  // back over the connection it came from
  HostToNewJoiner,
  HostToFirstJoiner,
  JoinerToOtherJoiner,
  AnyToAll,  // every connected seat (mode 2)
  HostToAll,
  OwnerToAll,       // the machine that controls the acting troop
  ActorOwnerToAll,  // the same, or the host when no troop acts
  JoinerToAll,
  JoinerToHostThenAll,  // the host passes the merged lists on
  NoSender,
};

struct MessageInfo {
  GameComMessageType type;
  const char* name;
  uint16_t bytes;  // the payload size; for a counted type the most
  MessageRoute route;
  bool battle;   // ignored while battleMessagesOff is set
  bool counted;  // the size follows the content
};

extern const MessageInfo gameComMessages[kMessageTypes];

// The catalogue entry of a type, or null for a value outside it.
const MessageInfo* message_info(int type);

constexpr int message_type_value(GameComMessageType t) { return static_cast<int>(t); }
