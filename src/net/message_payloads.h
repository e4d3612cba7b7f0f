// One record per message payload, byte for byte as sent: little-endian fields, no alignment,
// spare bytes sent as zero and never read. Troops and figures are indexes into the global
// tables; a cell word holds the column in its low and the row in its high 16 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "battle/troops/troop_records.h"
#include "net/game_session.h"
#include "net/message_catalogue.h"
#include "platform/sys/byte_order.h"

namespace msg {

constexpr int kChatTextMax = 499;

struct OneByte {
  uint8_t unused;
};  // START_GAME, BRAUCHE_*, BIN_WEG_MENU
// The join request carries the battle protocol's version in the byte older builds sent as zero; the
// host refuses a joiner whose copies would mirror the battle differently.
constexpr uint8_t kProtocolVersion = 2;
struct JoinRequest {
  uint8_t protocolVersion;
};
constexpr JoinRequest kJoinRequest{kProtocolVersion};
struct TextBlock {
  char text[100];
};  // REJECTED, AKT_LEVEL, JOIN_BUSY
struct LevelCheck {
  les32 levelBytes;
  char name[100];
  char address[20];
  les32 realmSlot;
};
struct SeatTexts {
  char seatName[kSeats][kSeatTextSize];
  uint8_t seatState[kSeats];
  uint8_t seatRealm[kSeats];
  char seatAddress[kSeats][kSeatTextSize];
};
struct GameInfo {
  uint8_t playersPresent, playersExpected, connection;
  SeatTexts seats;
  char levelName[kLevelNameSize];
  GameSettings settings;
};
struct AddPlayer {
  uint8_t playersPresent;
  SeatTexts seats;
};
struct SeatByte {
  uint8_t seat, value;
};  // NEW_STATUS, NEW_REICH
struct BoughtUnits {
  les32 hasUnits;
  les32 count;
  les32 troops[300];
};
struct ChatLine {
  les32 seat;
  char text[kChatTextMax + 1];
};
struct BinWeg {
  les32 seat;
};
struct TogglePause {
  uint8_t seat;
  uint8_t pad[3];
  les32 on;
};

struct CastSpell {
  les32 troop;
  les16 targetTroop, targetCol, targetRow;
  uint8_t ability, pad;
  le16 outcome;
  uint8_t pad2[2];
};
struct UnitGoto {
  les32 troop, facing, state, opponent, pathTarget;
  FigureMotion leaderMotion;
  uint8_t formation, groupFormation, pad;
};
struct UnitPlaceUnitTo {
  uint8_t takeOff, figureCount, facing, formation;
  le16 col, row, troop;
};
struct SubHp {
  les32 actor, figure, damage;
};
struct InitSchuss {
  les32 troop, member, target, kind, targetCell;
};
struct MakeFire {
  les32 actor, col, row, strength;
  le16 variant;
  uint8_t pad[2];
  les32 mode;
};
struct SetForm {
  les32 troop, formation, facing, col, row, mode;
};
struct DelBase {
  les32 actor, figure, direction;
};
struct StartFight {
  les32 a, b;
};
struct UnitBefehl {
  uint8_t state, pad[3];
  les32 troop, opponent;
};
struct AddHasch {
  les32 type, param[3], graphic, mode, col, row;
  le16 extra;
  uint8_t pad[2];
};
struct DelHasch {
  les32 col, row, object, mode;
};
struct AddMuni {
  les32 figure, amount;
};
struct AddUnitToGroup {
  les32 leader, troop;
};
struct TroopOnly {
  les32 troop;
};  // SUB_UNIT_FROM_GROUP, RUNTER_NEHMEN, CLEAR_EVENT
struct FindNachrueck {
  les32 figure;
  les16 col, row, pixelX, pixelY;
  les32 cell;
  uint8_t facing, figureFlags;
  les16 steps[7];  // the two distances, the error, the two directions, the counter, the length
};
struct ForceUnitTo {
  les32 troop;
  uint8_t state, pad;
  les16 col, row, figureCount;
  les16 figureCol[kMaxTroopFigures], figureRow[kMaxTroopFigures];
  FigureMotion leaderMotion;
  uint8_t pad2[3];
};
struct SyncUhrzeit {
  les32 timeOfDay, precipAmount, precipStrength, fog;
  les32 wind[7];
  uint8_t precipFlag, pad[3];
};
struct MakeKrater {
  les32 actor, col, row;
};
struct ObjektTrefferFern {
  les32 damage, col, row, cell;
};
struct ObjAufzu {
  les32 complex;
  uint8_t state, pad[3];
};
struct DingBenutzen {
  les32 troop, slot;
  uint8_t item, pad[3];
};
struct BuildingProgress {
  les32 col, row, progress, cells[3], height, troop;
};  // UPDATE_BRUECKE, UPDATE_TURM
struct HitStdobj {
  les32 actor, cell, damage;
};
struct LoadSingleUnit {
  les32 unitType, referenceTroop, slot, col, row;
  uint8_t side, pad[3];
};
struct SetVerbrennt {
  les32 col, row, cell, terrain;
};
struct MultibasMove {
  les32 troop;
  TroopPath path;
  uint8_t state, pad[3];
  les32 pathTarget;
};
struct LaunchBirds {
  les32 actor, col, row, count, fromCol, fromRow;
};
struct MultibasMoveCont {
  les32 troop;
  uint8_t state;
  TroopPath path;
  uint8_t pad[3];
};
struct UnitGotoCont {
  uint8_t state, pad[3];
  les32 troop;
  FigureMotion leaderMotion;
  uint8_t pad2[3];
};
struct GameResult {
  uint8_t bytes[kGameResultBytes];
};
struct LaunchBats {
  les32 actor, col, row, count;
};
struct SwitchFigureSet {
  les32 troop;
  uint8_t on, pad[3];
};
struct SummonGhost {
  les32 troop, summoner, count;
  les16 col[10], row[10], figure[10];
};
struct ItemMessage {
  les32 troop;
  le16 item;
  uint8_t pad[2];
};  // ITEM_FOUND, DROP_ITEM
struct UpdateWall {
  les32 col, row, progress, terrain, troop;
};
struct UpdateBuilding {
  le16 type;
  uint8_t pad[2];
  les32 col, row, progress, troop;
};
struct GhostTakeover {
  les32 ghost, ghostFigure, troopB, figureB;
};
struct FluchtVomFeld {
  les32 troop, enemy;  // enemy: the troop it fled from, -1 none
};
struct EndHeard {
  les32 seat;  // the sender's
};
constexpr int kStateCheckValues = 470;
struct StateCheck {
  les32 seat;                       // the sender's
  les32 second;                     // its game clock's second
  les32 taken[3], sent[3];          // battle messages it took in from and sent to each seat
  les32 mark[3], sinceMark[3];      // per seat the second of its last check taken in and its battle messages since
  les32 records;                    // the records of its mirrored state
  les32 digest;                     // of every record's value
  les32 first, count;               // the records whose values follow
  les32 values[kStateCheckValues];  // dead members' hit points: INT32_MIN
};

// The record of every type, for the size check against the catalogue.
template <GameComMessageType T>
struct Payload;
#define GH2_PAYLOAD(type, record)            \
  template <>                                \
  struct Payload<GameComMessageType::type> { \
    using Record = record;                   \
  }
GH2_PAYLOAD(WILL_MITSPIELEN, JoinRequest);
GH2_PAYLOAD(REJECTED, TextBlock);
GH2_PAYLOAD(GAME_INFO, GameInfo);
GH2_PAYLOAD(NEW_STATUS, SeatByte);
GH2_PAYLOAD(START_GAME, OneByte);
GH2_PAYLOAD(CAST_SPELL, CastSpell);
GH2_PAYLOAD(UNIT_GOTO, UnitGoto);
GH2_PAYLOAD(UNIT_PLACEUNITTO, UnitPlaceUnitTo);
GH2_PAYLOAD(BRAUCHE_AUFSTELLUNG, OneByte);
GH2_PAYLOAD(SUB_HP, SubHp);
GH2_PAYLOAD(INIT_SCHUSS, InitSchuss);
GH2_PAYLOAD(MAKE_FIRE, MakeFire);
GH2_PAYLOAD(SET_FORM, SetForm);
GH2_PAYLOAD(DEL_BASE, DelBase);
GH2_PAYLOAD(START_FIGHT, StartFight);
GH2_PAYLOAD(UNIT_BEFEHL, UnitBefehl);
GH2_PAYLOAD(CHAT_LINE, ChatLine);
GH2_PAYLOAD(ADD_HASCH, AddHasch);
GH2_PAYLOAD(DEL_HASCH, DelHasch);
GH2_PAYLOAD(ADD_MUNI, AddMuni);
GH2_PAYLOAD(ADD_UNIT_TO_GROUP, AddUnitToGroup);
GH2_PAYLOAD(SUB_UNIT_FROM_GROUP, TroopOnly);
GH2_PAYLOAD(FIND_NACHRUECK, FindNachrueck);
GH2_PAYLOAD(FORCE_UNITTO, ForceUnitTo);
GH2_PAYLOAD(SYNC_UHRZEIT, SyncUhrzeit);
GH2_PAYLOAD(MAKE_KRATER, MakeKrater);
GH2_PAYLOAD(OBJEKT_TREFFER_FERN, ObjektTrefferFern);
GH2_PAYLOAD(OBJ_AUFZU, ObjAufzu);
GH2_PAYLOAD(NEW_REICH, SeatByte);
GH2_PAYLOAD(ADD_PLAYER, AddPlayer);
GH2_PAYLOAD(BRAUCHE_STATUS, OneByte);
GH2_PAYLOAD(BRAUCHE_EINHEITEN, OneByte);
GH2_PAYLOAD(GEKAUFTE_EINHEITEN, BoughtUnits);
GH2_PAYLOAD(BIN_WEG, BinWeg);
GH2_PAYLOAD(LEVEL_CHECK, LevelCheck);
GH2_PAYLOAD(AKT_LEVEL, TextBlock);
GH2_PAYLOAD(DING_BENUTZEN, DingBenutzen);
GH2_PAYLOAD(UPDATE_BRUECKE, BuildingProgress);
GH2_PAYLOAD(HIT_STDOBJ, HitStdobj);
GH2_PAYLOAD(UPDATE_TURM, BuildingProgress);
GH2_PAYLOAD(RUNTER_NEHMEN, TroopOnly);
GH2_PAYLOAD(LOAD_SINGLE_UNIT, LoadSingleUnit);
GH2_PAYLOAD(SET_VERBRENNT, SetVerbrennt);
GH2_PAYLOAD(BIN_WEG_MENU, OneByte);
GH2_PAYLOAD(MULTIBAS_MOVE, MultibasMove);
GH2_PAYLOAD(LAUNCH_BIRDS, LaunchBirds);
GH2_PAYLOAD(CLEAR_EVENT, TroopOnly);
GH2_PAYLOAD(MULTIBAS_MOVE_CONT, MultibasMoveCont);
GH2_PAYLOAD(UNIT_GOTO_CONT, UnitGotoCont);
GH2_PAYLOAD(SPIEL_BEENDET, GameResult);
GH2_PAYLOAD(LAUNCH_BATS, LaunchBats);
GH2_PAYLOAD(DO_TOGGLE_PAUSE, TogglePause);
GH2_PAYLOAD(WILL_TOGGLE_PAUSE, TogglePause);
GH2_PAYLOAD(SWITCH_FIGURE_SET, SwitchFigureSet);
GH2_PAYLOAD(SUMMON_GHOST, SummonGhost);
GH2_PAYLOAD(ITEM_FOUND, ItemMessage);
GH2_PAYLOAD(DROP_ITEM, ItemMessage);
GH2_PAYLOAD(UPDATE_WALL, UpdateWall);
GH2_PAYLOAD(UPDATE_BUILDING, UpdateBuilding);
GH2_PAYLOAD(JOIN_BUSY, TextBlock);
GH2_PAYLOAD(GHOST_TAKEOVER, GhostTakeover);
GH2_PAYLOAD(FLUCHT_VOM_FELD, FluchtVomFeld);
GH2_PAYLOAD(SPIEL_ENDE_GEHOERT, EndHeard);
GH2_PAYLOAD(ZUSTAND_PRUEFEN, StateCheck);
#undef GH2_PAYLOAD

// The offsets the other copies of the game rely on.
static_assert(offsetof(UnitGoto, leaderMotion) == 20 && offsetof(UnitGoto, formation) == 137);
static_assert(offsetof(UnitGoto, groupFormation) == 138);
static_assert(offsetof(ForceUnitTo, figureRow) == 52 && offsetof(ForceUnitTo, leaderMotion) == 92);
static_assert(offsetof(GameInfo, seats) == 3 && offsetof(GameInfo, levelName) == 129);
static_assert(offsetof(GameInfo, settings) == 229);
static_assert(offsetof(LevelCheck, address) == 104 && offsetof(LevelCheck, realmSlot) == 124);
static_assert(offsetof(AddPlayer, seats) == 1 && offsetof(SeatTexts, seatState) == 60);
static_assert(offsetof(MakeFire, variant) == 16 && offsetof(MakeFire, mode) == 20);
static_assert(offsetof(AddHasch, extra) == 32 && offsetof(MultibasMove, state) == 44);
static_assert(offsetof(MultibasMove, pathTarget) == 48 && offsetof(MultibasMoveCont, path) == 5);
static_assert(offsetof(FindNachrueck, cell) == 12 && offsetof(FindNachrueck, steps) == 18);
static_assert(offsetof(SyncUhrzeit, wind) == 16 && offsetof(SyncUhrzeit, precipFlag) == 44);
static_assert(offsetof(UnitGotoCont, leaderMotion) == 8 && offsetof(SummonGhost, figure) == 52);
static_assert(offsetof(CastSpell, ability) == 10 && offsetof(CastSpell, outcome) == 12);
static_assert(offsetof(BoughtUnits, troops) == 8 && offsetof(TogglePause, on) == 4);
static_assert(offsetof(UpdateBuilding, col) == 4 && offsetof(LoadSingleUnit, side) == 20);
static_assert(offsetof(StateCheck, records) == 56 && offsetof(StateCheck, values) == 72);

}  // namespace msg
