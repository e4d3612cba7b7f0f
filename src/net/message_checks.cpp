/*
 * Decides whether a peer's message may be applied, in three steps: message_length_fits compares
 * its length with the catalogue entry, message_sender_fits compares the connection with the type's
 * route, and battle_message_in_bounds copies the payload into its record and tests the indexes
 * inside. The length step has to come first, because the copy takes the record's full size without
 * knowing how many bytes arrived. The bounds step reads the global troop, figure and map tables
 * and changes none of them.
 */
#include "net/message_checks.h"

#include "battle/control/player_loot.h"
#include "battle/control/world_clock.h"
#include "battle/troops/item_table.h"
#include "battle/troops/map_objects.h"
#include "battle/troops/troop_tables.h"
#include "net/game_session.h"
#include "net/message_catalogue.h"
#include "net/message_payloads.h"

namespace {

using T = GameComMessageType;

// The 4-byte seat and at least one text byte, which in an empty line is the closing zero.
constexpr uint32_t kChatHeadBytes = 5;
constexpr int kLastPeerFigure = 3999;
constexpr int kLastTimeOfDay = 6143;
constexpr int kMaxFlock = 100;
constexpr int kMapObjectTypes = 256;  // the type is a byte of the object record

// Only -1 stands for no troop here; -2 is refused like any other index outside the table.
bool troop_or_none(int troop) { return troop == -1 || regiment_exists(troop); }

// Never true on the host itself. The connection indexes connectionSeat, so the caller must have
// limited it to 0 or 1.
bool from_host(int32_t connection) { return !gameSession.isHost.load() && gameSession.connectionSeat[connection] == 0; }

template <class Record, class Test>
bool check(const uint8_t* payload, Test test) {
  return test(read_record<Record>(payload));
}

// The count is limited before the loop because it indexes both position arrays and the troop's
// figure list. The record's offsets give 20 entries (figureCol from byte 12, figureRow from 52,
// two bytes each), so a count of 21 is refused. One bad cell or figure refuses the whole message.
bool figures_on_map(const msg::ForceUnitTo& m) {
  if (!regiment_exists(m.troop) || m.figureCount > kMaxTroopFigures) return false;
  for (int i = 0; i < m.figureCount; ++i) {
    if (!on_map(m.figureCol[i], m.figureRow[i])) return false;
    // The message carries cells but no figure numbers; entry i belongs to the figure in slot i of
    // the local list, which must therefore exist here.
    if (!figure_exists(troops[m.troop]->figureList[i])) return false;
  }
  return true;
}

// The leader is slot 0 of the figure list. The troop test runs first, as the list is reached
// through its record.
bool leader_exists(int troop) { return regiment_exists(troop) && figure_exists(troops[troop]->figureList[0]); }

}  // namespace

// The range is tested before the lookup, and an index in range still fails when its slot is empty.
bool regiment_exists(int troop) { return troop >= 0 && troop < kRegimentSlots && troops[troop]; }

bool figure_exists(int figure) {
  return figure >= 1 && figure <= kLastPeerFigure && figures[figure] && figureMotions[figure];
}

bool on_map(int col, int row) { return map_cell_at(col, row) != nullptr; }

// With no map cells every index is refused.
bool map_cell_index(int cell) { return mapCells && cell >= 0 && cell < mapCellCount; }

bool message_length_fits(int type, const uint8_t* payload, uint32_t length) {
  const MessageInfo* info = message_info(type);
  // A null payload gets past this line only with length 0, which the size tests below then judge.
  if (!info || (length > 0 && !payload)) return false;
  if (!info->counted) return length == info->bytes;
  if (length < kChatHeadBytes || length > info->bytes) return false;
  // The search starts behind the seat number, whose own zero bytes would otherwise pass as the end
  // of the text. With length 5 it looks at just one byte.
  return std::memchr(payload + 4, 0, length - 4) != nullptr;
}

bool message_sender_fits(int type, int32_t connection) {
  const MessageInfo* info = message_info(type);
  // Keeps the connectionSeat lookups below within entries 0 and 1.
  if (!info || connection < 0 || connection > 1) return false;
  const bool host = gameSession.isHost.load() != 0;
  switch (info->route) {
    case MessageRoute::JoinerToHost: return host;
    case MessageRoute::HostToSender:
    case MessageRoute::HostToNewJoiner:
    case MessageRoute::HostToFirstJoiner:
    case MessageRoute::HostToAll: return from_host(connection);
    case MessageRoute::JoinerToOtherJoiner: return !host && connection == 1;
    // The host takes the joiners' lists; a joiner takes only the merged lists, which come from the
    // host.
    case MessageRoute::JoinerToHostThenAll: return host || from_host(connection);
    case MessageRoute::JoinerToAll: return host || gameSession.connectionSeat[connection] != 0;
    // Routes such as OwnerToAll and AnyToAll pass, since the connection alone does not tell which
    // machine controls a troop.
    default: return true;
  }
}

bool battle_message_in_bounds(int type, const uint8_t* p) {
  switch (static_cast<T>(type)) {
    case T::UNIT_GOTO: return check<msg::UnitGoto>(p, [](const auto& m) { return leader_exists(m.troop); });
    // When the troop is taken off the map, its cell is not tested.
    case T::UNIT_PLACEUNITTO:
      return check<msg::UnitPlaceUnitTo>(
          p, [](const auto& m) { return regiment_exists(m.troop) && (m.takeOff || on_map(m.col, m.row)); });
    case T::INIT_SCHUSS:
      // A negative target skips the troop lookup; from 0 upwards it must be an existing regiment.
      return check<msg::InitSchuss>(p, [](const auto& m) {
        return regiment_exists(m.troop) && m.member >= 0 && m.member < kMaxTroopFigures &&
               (m.target < 0 || regiment_exists(m.target));
      });
    case T::MAKE_FIRE:
      return check<msg::MakeFire>(
          p, [](const auto& m) { return on_map(m.col, m.row) && m.strength >= 0 && m.strength <= 4; });
    // A column of -1 skips the cell test, so the row is then ignored as well.
    case T::SET_FORM:
      return check<msg::SetForm>(
          p, [](const auto& m) { return regiment_exists(m.troop) && (m.col == -1 || on_map(m.col, m.row)); });
    case T::START_FIGHT:
      return check<msg::StartFight>(p, [](const auto& m) { return regiment_exists(m.a) && regiment_exists(m.b); });
    case T::UNIT_BEFEHL:
      return check<msg::UnitBefehl>(
          p, [](const auto& m) { return regiment_exists(m.troop) && troop_or_none(m.opponent); });
    case T::ADD_HASCH:
      return check<msg::AddHasch>(
          p, [](const auto& m) { return m.type >= 0 && m.type < kMapObjectTypes && on_map(m.col, m.row); });
    // Object 0 is refused, and the slot count itself is already one too high.
    case T::DEL_HASCH:
      return check<msg::DelHasch>(
          p, [](const auto& m) { return on_map(m.col, m.row) && m.object >= 1 && m.object < map_object_slots(); });
    case T::ADD_UNIT_TO_GROUP:
      return check<msg::AddUnitToGroup>(
          p, [](const auto& m) { return regiment_exists(m.leader) && regiment_exists(m.troop); });
    case T::SUB_UNIT_FROM_GROUP:
    case T::RUNTER_NEHMEN:
    case T::CLEAR_EVENT: return check<msg::TroopOnly>(p, [](const auto& m) { return regiment_exists(m.troop); });
    case T::FIND_NACHRUECK:
      return check<msg::FindNachrueck>(
          p, [](const auto& m) { return figure_exists(m.figure) && on_map(m.col, m.row) && map_cell_index(m.cell); });
    case T::FORCE_UNITTO: return check<msg::ForceUnitTo>(p, figures_on_map);
    case T::SYNC_UHRZEIT:
      return check<msg::SyncUhrzeit>(p, [](const auto& m) {
        return m.timeOfDay >= 0 && m.timeOfDay <= kLastTimeOfDay && m.precipAmount >= 0 &&
               m.precipAmount <= kPrecipParticles;
      });
    case T::MAKE_KRATER: return check<msg::MakeKrater>(p, [](const auto& m) { return on_map(m.col, m.row); });
    // Both path messages need an entry in troopPaths besides the troop's record.
    case T::MULTIBAS_MOVE:
      return check<msg::MultibasMove>(p, [](const auto& m) { return regiment_exists(m.troop) && troopPaths[m.troop]; });
    case T::MULTIBAS_MOVE_CONT:
      return check<msg::MultibasMoveCont>(
          p, [](const auto& m) { return regiment_exists(m.troop) && troopPaths[m.troop]; });
    case T::UNIT_GOTO_CONT: return check<msg::UnitGotoCont>(p, [](const auto& m) { return leader_exists(m.troop); });
    case T::LAUNCH_BIRDS:
      return check<msg::LaunchBirds>(
          p, [](const auto& m) { return on_map(m.col, m.row) && m.count >= 0 && m.count <= kMaxFlock; });
    case T::LAUNCH_BATS:
      return check<msg::LaunchBats>(
          p, [](const auto& m) { return on_map(m.col, m.row) && m.count >= 0 && m.count <= kMaxFlock; });
    case T::SWITCH_FIGURE_SET:
      // leader_exists must stay first: it makes sure that the troop record can be read before the
      // hero lookup uses its slot 0.
      return check<msg::SwitchFigureSet>(p, [](const auto& m) {
        return leader_exists(m.troop) && hero_figure(troops[m.troop]->figureList[0]) != nullptr;
      });
    case T::ITEM_FOUND:
      // The item has to lie below both table sizes, so the smaller one decides; item 0 is refused.
      return check<msg::ItemMessage>(p, [](const auto& m) {
        return regiment_exists(m.troop) && m.item >= 1 && m.item < kItemTypes && m.item < kLootItemCounts;
      });
    case T::DROP_ITEM: return check<msg::ItemMessage>(p, [](const auto& m) { return regiment_exists(m.troop); });
    case T::UPDATE_WALL:
      return check<msg::UpdateWall>(p, [](const auto& m) { return on_map(m.col, m.row) && troop_or_none(m.troop); });
    case T::UPDATE_BUILDING:
      return check<msg::UpdateBuilding>(p,
                                        [](const auto& m) { return on_map(m.col, m.row) && troop_or_none(m.troop); });
    // The enemy is only held to -1..799 and needs no record, so an empty slot does not stop the
    // flight.
    case T::FLUCHT_VOM_FELD:
      return check<msg::FluchtVomFeld>(
          p, [](const auto& m) { return regiment_exists(m.troop) && m.enemy >= -1 && m.enemy < kRegimentSlots; });
    default: return true;
  }
}
