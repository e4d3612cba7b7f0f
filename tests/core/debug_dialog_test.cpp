/*
 * Works the two debug dialogs without a real window: a test opens a DialogBox, sets the texts of
 * its controls, hands a command to the dialog's procedure and then looks at the box's result and
 * the game data. The troop dialog works on the troop that coreHooks.selectedTroop names, read when
 * it opens and written back on OK. The other dialog passes a mode to coreHooks.setAiType and
 * closes only if that call reports success.
 */
#include "core/debug_dialog.h"

#include <cstring>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "core/hooks.h"
#include "core/reset.h"
#include "platform/sys/addrwin.h"
#include "support/testsupport.h"

namespace {

// Troop 5 with three figures in its list, the first two alive.
class TroopValuesTest : public gh2test::PlatformTest {
 protected:
  TroopValuesTest() {
    levelHeap = plat::heap_create();
    alloc_troop(5);
    Troop& t = *troops[5];
    // \xE4 is one byte, since the g after it is no hex digit and ends the escape. The dialog has
    // to hand this byte through unchanged.
    std::strcpy(t.name, "Speertr\xE4ger");
    t.melee = 7;
    t.longRange = 12;
    for (int f = 1; f <= 3; ++f) {
      alloc_figure(f, 0);
      t.figureList[f - 1] = static_cast<uint16_t>(f);
      figures[f]->ammo = 9;
      figures[f]->hp = 30;
    }
    // The count decides who is alive: only the first two entries of figureList belong to living
    // figures, so figure 3 is dead although it is allocated.
    t.figureCount = 2;
    coreHooks.selectedTroop = [] { return 5; };
  }
  ~TroopValuesTest() override {
    // The troop tables are emptied while the heap still exists; levelHeap is then cleared, so
    // nothing can reach the destroyed heap through it.
    reset_troops_state();
    plat::heap_destroy(levelHeap);
    levelHeap = nullptr;
  }
  gh2test::ResetState state{reset_core_state, reset_troops_state, reset_base_state};
};

TEST_F(TroopValuesTest, OkWritesTheValuesBackAndGivesEveryLivingFigureAmmoAndHitPoints) {
  DialogBox* d = open_troop_values_dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->text(TV_NAME), "Speertr\xE4ger");
  EXPECT_EQ(d->text(TV_WEAPON1), "7");
  EXPECT_EQ(d->text(TV_LONG_RANGE), "12");
  EXPECT_EQ(d->text(TV_HIT_POINTS), "30");
  d->set_text(TV_WEAPON1, "300");  // one byte: 300 & 255
  d->set_text(TV_MAGIC, "4");
  d->set_text(TV_AMMO, "15");
  d->set_text(TV_HIT_POINTS, "55");
  troop_values_dialog_proc(*d, DLG_COMMAND, TV_OK);
  EXPECT_TRUE(d->ended);
  EXPECT_EQ(d->result, 1);
  const Troop& t = *troops[5];
  EXPECT_EQ(t.melee, 44);
  EXPECT_EQ(t.magic, 4);
  // Its control wasn't touched, so OK writes back the same number it showed.
  EXPECT_EQ(t.longRange, 12);
  for (int f : {1, 2}) {
    EXPECT_EQ(figures[f]->ammo, 15) << f;
    EXPECT_EQ(figures[f]->hp.get(), 55) << f;
  }
  EXPECT_EQ(figures[3]->ammo, 9);  // the dead figure keeps its values
}

TEST_F(TroopValuesTest, CancelChangesNothingAndNoSelectionEndsAtOnce) {
  DialogBox* d = open_troop_values_dialog();
  ASSERT_NE(d, nullptr);
  d->set_text(TV_WEAPON1, "1");
  troop_values_dialog_proc(*d, DLG_COMMAND, TV_CANCEL);
  EXPECT_EQ(d->result, 0);
  EXPECT_EQ(troops[5]->melee, 7);

  // An index of -1 stands for no selected troop, and the caller then gets no box at all.
  coreHooks.selectedTroop = [] { return -1; };
  EXPECT_EQ(open_troop_values_dialog(), nullptr);
}

TEST_F(TroopValuesTest, ReloadTellsTheUserTheArchiveIsClosed) {
  DialogBox* d = open_troop_values_dialog();
  ASSERT_NE(d, nullptr);
  troop_values_dialog_proc(*d, DLG_COMMAND, TV_RELOAD);
  const auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "new_unit.dat ist Geschlossen.");
  EXPECT_EQ(boxes[0].caption, "Reload units");
  EXPECT_EQ(d->result, 0);
}

// Controller, mode and status of the calls that found a computer player.
std::vector<std::tuple<int, int, int>> aiCalls;
bool aiPlayerPresent = false;

TEST(AiTypeDialog, ButtonsSetTheComputerPlayersModeOnlyWhenItExists) {
  gh2test::ResetState state{reset_core_state};
  coreHooks.setAiType = [](int controller, int mode, int status) {
    // Answers 0 without an entry, so a case without a player expects an empty list and a dialog
    // that stays open.
    if (!aiPlayerPresent) return 0;
    aiCalls.emplace_back(controller, mode, status);
    return 1;
  };
  struct Case {
    bool present;
    int button;
    bool ends;
    std::vector<std::tuple<int, int, int>> calls;
  };
  // A mode button's id is AI_MODE_BUTTON plus the mode, so + 13 must arrive as mode 13, with
  // controller 2 and status 2. The last two ids must not reach the hook even though the player
  // exists.
  const Case cases[] = {
      {false, AI_MODE_BUTTON + 2, false, {}},
      {true, AI_MODE_BUTTON + 13, true, {{2, 13, 2}}},
      {true, AI_MODE_BUTTON + 100, false, {}},  // "Button1"
      {true, AI_MODE_BUTTON + 3, false, {}},    // no mode 3 button
  };
  for (const Case& c : cases) {
    aiCalls.clear();
    aiPlayerPresent = c.present;
    DialogBox* d = open_ai_type_dialog();
    ai_type_proc(*d, DLG_COMMAND, c.button);
    EXPECT_EQ(d->ended, c.ends) << c.button;
    EXPECT_EQ(aiCalls, c.calls) << c.button;
    // Closes the box this case left open, so the next one starts without it.
    close_all_dialogs();
  }
}

}  // namespace
