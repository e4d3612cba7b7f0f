// The catalogue against the payload records, the senders elsewhere in the game and the debug
// overlay's names; the senders' layouts where other copies of the game read them.
#include <cstring>
#include <utility>

#include <gtest/gtest.h>

#include "battle/control/burning_ground.h"
#include "battle/control/summon_messages.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/building_messages.h"
#include "battle/troops/cast_spell.h"
#include "battle/troops/damage_messages.h"
#include "battle/troops/formation.h"
#include "battle/troops/map_messages.h"
#include "battle/troops/melee_ghost.h"
#include "battle/troops/morale.h"
#include "battle/troops/move_order.h"
#include "battle/troops/troop_state.h"
#include "battle/troops/troop_tables.h"
#include "net/battle_senders.h"
#include "net/message_payloads.h"
#include "session_fixture.h"
#include "view/debug_overlay_names.h"

namespace sessiontest {
namespace {

using T = GameComMessageType;

// The index is cast to the message type, so the instantiation for 60 compares the record of type
// 60 with table entry 60. This relies on the type values running from 0 without gaps.
template <size_t I>
void expect_record_size() {
  EXPECT_EQ(sizeof(typename msg::Payload<static_cast<T>(I)>::Record), gameComMessages[I].bytes)
      << gameComMessages[I].name;
}

// The fold over the comma operator instantiates the check for each index in the sequence, so a
// type whose Payload has no complete Record stops the build instead of failing at run time.
template <size_t... I>
void expect_record_sizes(std::index_sequence<I...>) {
  (expect_record_size<I>(), ...);
}

TEST(MessageCatalogue, EveryRecordHasItsTypesSizeAndEveryEntryItsOwnPlace) {
  expect_record_sizes(std::make_index_sequence<kMessageTypes>{});
  // Code that finds an entry by indexing with the type's value, as the sender test below does,
  // depends on this order.
  for (int i = 0; i < kMessageTypes; ++i) EXPECT_EQ(message_type_value(gameComMessages[i].type), i);
  EXPECT_EQ(message_info(-1), nullptr);
  EXPECT_EQ(message_info(kMessageTypes), nullptr);
  EXPECT_STREQ(message_info(60)->name, "GHOST_TAKEOVER");
  EXPECT_TRUE(gameComMessages[16].counted);  // CHAT_LINE: 5 bytes and the text
}

TEST(MessageCatalogue, TheDebugOverlayNamesEveryTypeAsTheCatalogueDoes) {
  // The names may outnumber the types but not fall short; the fatal check stops the test before
  // the loop could ask for a name past the end.
  ASSERT_GE(kMessageTypeNames, kMessageTypes);
  for (int i = 0; i < kMessageTypes; ++i) EXPECT_STREQ(message_type_name(i), gameComMessages[i].name) << i;
}

TEST(MessageCatalogue, TheSendersOfTheBattleLibrariesUseTheCataloguesTypesAndSizes) {
  // The landed values are the senders' own constants; type picks the catalogue entry they are held
  // against.
  struct Case {
    T type;
    int landedType, landedBytes;
  };
  const Case cases[] = {
      {T::SUB_HP, MSG_SUB_HP, kSubHpBytes},
      {T::DEL_BASE, MSG_DEL_BASE, kDelBaseBytes},
      {T::ADD_MUNI, MSG_ADD_MUNI, kAddMuniBytes},
      {T::OBJEKT_TREFFER_FERN, MSG_OBJEKT_TREFFER_FERN, kObjektTrefferFernBytes},
      {T::OBJ_AUFZU, MSG_OBJ_AUFZU, kObjAufzuBytes},
      {T::DING_BENUTZEN, MSG_DING_BENUTZEN, kDingBenutzenBytes},
      {T::HIT_STDOBJ, MSG_HIT_STDOBJ, kHitStdobjBytes},
      {T::MAKE_FIRE, MSG_MAKE_FIRE, kMakeFireBytes},
      {T::ADD_HASCH, MSG_ADD_HASCH, kAddHaschBytes},
      {T::DEL_HASCH, MSG_DEL_HASCH, kDelHaschBytes},
      {T::MAKE_KRATER, MSG_MAKE_KRATER, kMakeKraterBytes},
      {T::UPDATE_BRUECKE, MSG_UPDATE_BRUECKE, kBuildingMessageBytes},
      {T::UPDATE_TURM, MSG_UPDATE_TURM, kBuildingMessageBytes},
      {T::CAST_SPELL, kMsgCastSpell, kCastSpellBytes},
      {T::GHOST_TAKEOVER, kMsgGhostTakeover, kGhostTakeoverBytes},
      {T::FLUCHT_VOM_FELD, kMsgFluchtVomFeld, kFluchtVomFeldBytes},
      {T::UNIT_GOTO, kMsgUnitGoto, kUnitGotoBytes},
      {T::MULTIBAS_MOVE, kMsgMultibasMove, kMultibasMoveBytes},
      {T::SET_FORM, kMsgSetForm, kSetFormBytes},
      {T::UNIT_BEFEHL, kMsgUnitBefehl, kUnitBefehlBytes},
      {T::LOAD_SINGLE_UNIT, kMsgLoadSingleUnit, kLoadSingleUnitBytes},
      {T::SUMMON_GHOST, kMsgSummonGhost, kSummonGhostBytes},
      {T::SET_VERBRENNT, kMsgSetVerbrennt, kSetVerbrenntBytes},
  };
  for (const Case& c : cases) {
    const MessageInfo& info = gameComMessages[message_type_value(c.type)];
    EXPECT_EQ(c.landedType, message_type_value(c.type)) << info.name;
    EXPECT_EQ(c.landedBytes, info.bytes) << info.name;
  }
  EXPECT_EQ(kMsgAddUnitToGroup, message_type_value(T::ADD_UNIT_TO_GROUP));
  EXPECT_EQ(kMsgSubUnitFromGroup, message_type_value(T::SUB_UNIT_FROM_GROUP));
}

// A troop of three figures with a leader's motion record, in the global tables.
class TroopMessages : public SessionTest {
 protected:
  void SetUp() override {
    host_with_joiners(1);
    // The global tables get plain pointers into this fixture, under troop 12 and figures 40 to 42,
    // so TearDown has to take them out again.
    troops[12] = &troop;
    troopPaths[12] = &path;
    for (int i = 0; i < 3; ++i) {
      figures[40 + i] = &members[i];
      figureMotions[40 + i] = &motions[i];
      troop.figureList[i] = static_cast<uint16_t>(40 + i);
      // The figures stand at column and row (5,9), (6,8) and (7,7); the last pair is what the
      // ForceUnitTo checks expect at index 2.
      members[i].col = static_cast<int16_t>(5 + i);
      members[i].row = static_cast<int16_t>(9 - i);
    }
    troop.figureCount = 3;
    troop.state = 2;
    troop.targetTroop = 77;
    troop.moveTarget = 0x00090005;
    // Filling the leader's motion with 1, 2, 3 and so on makes a copy shifted by one byte differ.
    // The record has to fit behind offset 20 of a 140-byte payload, so it has at most 120 bytes
    // and the pattern neither wraps nor contains zero.
    for (size_t i = 0; i < sizeof(FigureMotion); ++i) reinterpret_cast<uint8_t*>(&motions[0])[i] = uint8_t(i + 1);
    for (size_t i = 0; i < sizeof(TroopPath); ++i) reinterpret_cast<uint8_t*>(&path)[i] = uint8_t(200 - i);
  }
  void TearDown() override {
    // The objects pointed to die with the fixture, so entries left behind would dangle in the next
    // test.
    troops[12] = nullptr;
    troopPaths[12] = nullptr;
    for (int i = 0; i < 3; ++i) figures[40 + i] = nullptr, figureMotions[40 + i] = nullptr;
  }
  bool holds_motion(const Bytes& payload, size_t at) const {
    // The length is tested first, because memcmp would otherwise read past the end of a short
    // payload.
    return payload.size() >= at + sizeof(FigureMotion) &&
           std::memcmp(payload.data() + at, &motions[0], sizeof(FigureMotion)) == 0;
  }

  Troop troop{};
  TroopPath path{};
  Figure members[3]{};
  FigureMotion motions[3]{};
};

TEST_F(TroopMessages, UnitGotoAndForceUnitToCarryTheLeadersMotionWhereTheirLayoutsSay) {
  // The arguments differ from one another so that a mix-up shows: 4 comes back in byte 137, 5 as
  // facing and 7 in byte 138.
  send_unit_goto(12, 4, 5, 6, 7);
  send_force_unitto(12);
  send_multibas_move(12, 9);
  const auto got = received(0, 3);
  ASSERT_EQ(got.size(), 3u);
  const Bytes& go = got[0].payload;
  ASSERT_EQ(go.size(), 140u);
  EXPECT_TRUE(holds_motion(go, 20));
  EXPECT_EQ(go[137], 4);  // target formation
  EXPECT_EQ(go[138], 7);  // group formation
  EXPECT_EQ(go[139], 0);
  const auto goto_ = as<msg::UnitGoto>(got[0]);
  EXPECT_EQ(goto_.facing, 5);
  // This comes from the troop's targetTroop, set to 77 in SetUp, and not from an argument;
  // pathTarget likewise repeats moveTarget.
  EXPECT_EQ(goto_.opponent, 77);
  EXPECT_EQ(goto_.pathTarget, 0x00090005);

  const Bytes& force = got[1].payload;
  ASSERT_EQ(force.size(), 212u);
  EXPECT_TRUE(holds_motion(force, 92));
  const auto f = as<msg::ForceUnitTo>(got[1]);
  EXPECT_EQ(f.figureCount, 3);
  EXPECT_EQ(f.figureCol[2], 7);
  EXPECT_EQ(f.figureRow[2], 7);
  EXPECT_EQ(f.figureCol[3], 0);  // spare places stay zero
  EXPECT_EQ(force[209] | force[210] | force[211], 0);

  const auto move = as<msg::MultibasMove>(got[2]);
  EXPECT_EQ(std::memcmp(&move.path, &path, sizeof path), 0);
  // The state is the one passed to the call; SetUp left the troop itself in state 2.
  EXPECT_EQ(move.state, 9);
  EXPECT_EQ(move.pathTarget, 0x00090005);
}

TEST_F(TroopMessages, StartFightPutsBothTroopsIntoMeleeAgainstEachOtherBeforeItSends) {
  Troop other{};
  other.state = B_KAMPF;
  troops[13] = &other;
  send_start_fight(12, 13);
  // The second troop is a local, so its entry is cleared before the ASSERT below, which can leave
  // the test early.
  troops[13] = nullptr;
  EXPECT_EQ(troop.state, B_KAMPF);
  EXPECT_EQ(troop.targetTroop, 13);
  EXPECT_EQ(other.targetTroop, 12);
  const auto got = received(0, 1);
  ASSERT_EQ(got.size(), 1u);
  const auto m = as<msg::StartFight>(got[0]);
  EXPECT_EQ(m.a, 12);
  EXPECT_EQ(m.b, 13);
}

}  // namespace
}  // namespace sessiontest
