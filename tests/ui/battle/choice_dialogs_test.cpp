// The choice dialogs run through run_modal_dialog on the headless display, fed by the scripted
// poll: the text editor, the realm and allies dialog, the deployment conditions and the duel.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/shared_flags.h"
#include "battle/control/mission_opcodes.h"
#include "battle/control/realm_hostility.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "core/game_clock.h"
#include "data/level_file.h"
#include "platform/window/input.h"
#include "screen_fixture.h"
#include "support/battle_harness.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/battle/hooks.h"
#include "ui/battle/reset.h"
#include "ui/screen/modal_dialog.h"

using namespace screentest;

namespace {

ScriptedEvent click(int32_t x, int32_t y) { return ScriptedEvent{IE_MOUSE, x, y, 1}; }
ScriptedEvent key(int32_t k, int32_t shift = 0) { return ScriptedEvent{IE_KEY, 0, 0, 0, k, shift}; }
ScriptedEvent timer() { return ScriptedEvent{IE_TIMER, 0, 0, 0}; }

class ChoiceDialog : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    reset_battle_ui_state();
  }
  void TearDown() override {
    reset_battle_ui_state();
    ScreenTest::TearDown();
  }
  // Runs the dialog over the script; the number of events it took.
  int run(ModalDialogProc proc, void* arg, std::vector<ScriptedEvent> events) {
    scriptedEvents.assign(events.begin(), events.end());
    pollCount = 0;
    run_modal_dialog(proc, arg);
    return pollCount;
  }
  // The texts of the last pass drawn before the poll that took the last event.
  std::vector<std::string> texts_at_poll(ModalDialogProc proc, void* arg, std::vector<ScriptedEvent> events, int poll) {
    std::vector<std::string> seen;
    onPoll = [&] {
      if (pollCount != poll) return;
      for (const plat::gdi::TextCall& c : drawn_texts()) seen.push_back(c.text);
    };
    run(proc, arg, std::move(events));
    onPoll = nullptr;
    return seen;
  }
};

bool has(const std::vector<std::string>& texts, const std::string& t) {
  for (const std::string& s : texts)
    if (s.find(t) != std::string::npos) return true;
  return false;
}

// ---- The text editor ----

constexpr int32_t kEditButtonY = 495;

TEST_F(ChoiceDialog, TheTextEditorTypesWithShiftAndBackspaceAndHandsTheTextBackOnlyOnChange) {
  struct Case {
    const char* start;
    std::vector<ScriptedEvent> events;
    int32_t result;
    const char* after;
  };
  const Case cases[] = {
      {"x", {key('a', 1), key('B'), key(13), key(plat::VK_BACK), key('c'), click(391, kEditButtonY)}, 1, "xAbc"},
      {"x", {key('a'), click(633, kEditButtonY)}, 0, "x"},
      {"x", {key('a'), key(plat::VK_ESCAPE)}, 0, "x"},
      {"x", {key('a'), key(13), click(491, kEditButtonY)}, 1, "xa\r"},
  };
  for (const Case& c : cases) {
    char text[kEditTextSize] = {};
    std::strcpy(text, c.start);
    dialogResult = 7;
    run(edit_text_proc, text, c.events);
    EXPECT_EQ(dialogResult, c.result);
    EXPECT_STREQ(text, c.after);
  }
}

TEST_F(ChoiceDialog, TheTextEditorHoldsFourHundredNinetyNineCharactersLineBreaksIncluded) {
  char text[kEditTextSize] = {};
  std::memset(text, 'a', kEditTextSize - 3);  // 497
  run(edit_text_proc, text, {key(13), key('b'), key('c'), key('d'), click(400, kEditButtonY)});
  ASSERT_EQ(std::strlen(text), 499u);
  EXPECT_EQ(text[497], '\r');
  EXPECT_EQ(text[498], 'b');
}

// ---- The realm and allies dialog ----

int netRealms[3] = {1, 4, -1};

class RealmDialog : public ChoiceDialog {
 protected:
  void SetUp() override {
    ChoiceDialog::SetUp();
    netRealms[0] = 1;
    netRealms[1] = 4;
    netRealms[2] = -1;
    battleUiHooks.netPlayerRealm = [](int p) { return p >= 0 && p < 3 ? netRealms[p] : -1; };
  }
  static int32_t packed(int allies, int player, int locked) { return allies | player << 8 | locked << 16; }
  static ScriptedEvent box(int row) { return click(397, 140 + 50 * row); }
  // Each click followed by the button's release: a press counts once until the button is up.
  static std::vector<ScriptedEvent> presses(std::initializer_list<ScriptedEvent> clicks) {
    std::vector<ScriptedEvent> events;
    for (const ScriptedEvent& c : clicks) {
      events.push_back(c);
      events.push_back({IE_MOUSE, c.x, c.y, 0});
    }
    return events;
  }
};

constexpr int32_t kRealmButtonY = 465;

TEST_F(RealmDialog, WithImperiumAndOrksPlayingNeitherRowIsOfferedAndOkClearsTheirBits) {
  int32_t arg = packed(0x03, 1, 0);
  // The rows of Imperium (0) and Orks (1) take no clicks; Zwerge (2) toggles.
  const std::vector<std::string> texts =
      texts_at_poll(realm_allies_proc, &arg, presses({box(0), box(1), box(2), click(391, kRealmButtonY)}), 7);
  EXPECT_EQ(dialogResult, 0x04);
  EXPECT_TRUE(has(texts, "Verb\xFCndete von Spieler 2"));
  EXPECT_TRUE(has(texts, "Zwerge"));
  EXPECT_FALSE(has(texts, "Imperium"));
  EXPECT_FALSE(has(texts, "Orks"));
}

TEST_F(RealmDialog, LockedRowsStayOutAndCancelGivesMinusOne) {
  netRealms[0] = 10;
  netRealms[1] = 11;
  int32_t arg = packed(0, 0, 0x04);  // Zwerge locked
  run(realm_allies_proc, &arg, presses({box(2), box(0), box(1), click(391, kRealmButtonY)}));
  EXPECT_EQ(dialogResult, 0x03);
  run(realm_allies_proc, &arg, presses({box(0), click(633, kRealmButtonY)}));
  EXPECT_EQ(dialogResult, -1);
  // A third player counts only when the hook names one: Untote (row 7) played by player 2.
  netRealms[2] = 8;
  const std::vector<std::string> texts =
      texts_at_poll(realm_allies_proc, &arg, {timer(), click(633, kRealmButtonY)}, 2);
  EXPECT_FALSE(has(texts, "Untote"));
  EXPECT_TRUE(has(texts, "D\xE4monen"));
}

TEST_F(RealmDialog, AHeldButtonTogglesABoxOnlyOnce) {
  int32_t arg = packed(0, 0, 0);
  netRealms[0] = 10;
  netRealms[1] = 11;
  run(realm_allies_proc, &arg,
      {box(0),
       box(0),
       {IE_MOUSE, 0, 0, 0},
       box(2),
       {IE_MOUSE, 0, 0, 0},
       box(5),
       box(5),
       click(391, kRealmButtonY),
       {IE_MOUSE, 0, 0, 0},
       click(391, kRealmButtonY)});
  EXPECT_EQ(dialogResult, 0x25);
}

// ---- The deployment conditions ----

LevelTrailer conditions;

TEST_F(ChoiceDialog, TheConditionsShowMaxForNoLimitAndKeineWithoutTheClassFlag) {
  std::memset(&conditions, 0, sizeof conditions);
  std::strcpy(conditions.info.generalDescription, "Zwei Heere am Fluss");
  LevelInfo& info = conditions.info;
  info.settings[9 + 1] = 0x1 | 0x4 | 0x10;  // party 1: cavalry, workers, heroes
  const auto limit = [&](int offset, int party, int16_t value) {
    std::memcpy(info.settings + offset + 2 * party, &value, 2);
  };
  limit(18, 1, -1);  // cavalry: no limit
  limit(24, 1, 9);   // foot troops: a limit, but not allowed
  limit(42, 1, 3);   // workers
  limit(30, 1, 1);   // heroes
  battleUiHooks.readNetLevelTrailer = [](LevelTrailer* out) {
    std::memcpy(out, &conditions, sizeof conditions);
    return 1;
  };
  // Pressed over "OK", released beside it.
  const std::vector<std::string> texts =
      texts_at_poll(deploy_conditions_proc, nullptr, {timer(), click(500, 700), {IE_MOUSE, 10, 10, 0}}, 2);
  EXPECT_EQ(dialogResult, 1);
  EXPECT_TRUE(has(texts, "Reiter: max\nFusstruppen: keine\nArbeiter: 3\nMagier: keine\nHelden: 1\n"));
  EXPECT_TRUE(has(texts, "Zwei Heere am Fluss"));
  EXPECT_TRUE(has(texts, "Aufstellbedingungen"));
}

// ---- The duel ----

class DuelDialog : public ChoiceDialog {
 protected:
  void SetUp() override {
    ChoiceDialog::SetUp();
    world = std::make_unique<gh2test::BattleWorld>(std::vector<std::string>{"..........", ".........."});
    playerSide[0] = 1;
    for (auto& row : realmHostility)
      for (int& h : row) h = 1;
    gameClock.SetCounters(0, 0, 0, 0);
  }
  void TearDown() override {
    world.reset();
    reset_realm_hostility();
    ChoiceDialog::TearDown();
  }
  int hero(int slot, int owner, int side, int value, int hp) {
    const int t = world->add_troop(
        {.slot = slot, .col = slot % 10, .row = owner ? 1 : 0, .owner = owner, .hp = hp, .melee = 8, .hero = true});
    troops[t]->side = static_cast<uint8_t>(side);
    troops[t]->value = static_cast<uint16_t>(value);
    return t;
  }
  static int hp_of(int troop) { return figures[troops[troop]->figureList[0].get()]->hp.get(); }
  std::unique_ptr<gh2test::BattleWorld> world;
};

constexpr int32_t kDuelButtonY = 465;

TEST_F(DuelDialog, WithoutAnEnemyHeroTheDuelEndsAtOnceWithMinusOne) {
  hero(0, 0, 1, 50, 10);
  hero(1, 1, 1, 50, 10);  // the player's own realm: not hostile
  realmHostility[1][1] = 0;
  int32_t direction = 0;
  EXPECT_EQ(run(duel_challenge_proc, &direction, {}), 0);
  EXPECT_EQ(dialogResult, -1);
}

TEST_F(DuelDialog, TheBestHeroesMeetAndARefusalEitherWayEndsWithBothSlots) {
  hero(0, 0, 1, 40, 10);
  const int a = hero(1, 0, 1, 60, 10);
  hero(2, 1, 4, 30, 10);
  const int b = hero(3, 1, 4, 70, 10);
  hero(4, 1, 4, 70, 10);  // the same value: the lower slot stays
  for (int32_t direction : {0, 1}) {
    run(duel_challenge_proc, &direction, {click(533, kDuelButtonY)});
    EXPECT_EQ(duel_state(), DUEL_REFUSED) << direction;
    EXPECT_EQ(dialogResult, direction == 0 ? a * 65536 + b : b * 65536 + a) << direction;
    EXPECT_TRUE(plat::flags_test(runFlags, RF_TIMER_EVENTS));
  }
}

TEST_F(DuelDialog, BothHeroesStrikeOncePerClockStepAndTheDialogEndsInTheStepAFigureDies) {
  const int a = hero(0, 0, 1, 60, 40);
  const int b = hero(1, 1, 4, 60, 25);
  std::vector<int> hpA, hpB;
  // The clock steps on at every second poll; each poll records the hit points the last pass left.
  onPoll = [&] {
    hpA.push_back(hp_of(a));
    hpB.push_back(hp_of(b));
    gameClock.SetCounters(0, pollCount / 2, 0, 0);
  };
  int32_t direction = 1;  // the enemy challenges; the player accepts
  std::vector<ScriptedEvent> events{click(391, kDuelButtonY)};
  for (int i = 0; i < 200; ++i) events.push_back(timer());
  scriptedEvents.assign(events.begin(), events.end());
  pollCount = 0;
  run_modal_dialog(duel_challenge_proc, &direction);
  hpA.push_back(hp_of(a));
  hpB.push_back(hp_of(b));
  EXPECT_EQ(duel_state(), DUEL_FIGHTING);
  ASSERT_GT(hpA.size(), 3u);
  // Polls 1 and 2 come before the clock's first new step. After that, each pass of a new step
  // takes hit points from both heroes, a pass within the same step from neither.
  for (size_t i = 2; i < hpA.size(); ++i) {
    const bool newStep = i % 2 == 0;
    SCOPED_TRACE(i);
    if (newStep) {
      EXPECT_LT(hpA[i], hpA[i - 1]);
      EXPECT_LT(hpB[i], hpB[i - 1]);
    } else {
      EXPECT_EQ(hpA[i], hpA[i - 1]);
      EXPECT_EQ(hpB[i], hpB[i - 1]);
    }
  }
  // The last pass was a new step and left a figure without hit points; every pass before left both.
  EXPECT_TRUE(hpA.back() <= 0 || hpB.back() <= 0);
  for (size_t i = 0; i + 1 < hpA.size(); ++i) EXPECT_TRUE(hpA[i] > 0 && hpB[i] > 0) << i;
}

}  // namespace
