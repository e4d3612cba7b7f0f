/*
 * Builds and clears the battle on which the command bar tests run. SetUp puts the shared screen,
 * input and selection words into a known state around a small empty map, and the helpers then add
 * troops, link and select them, or filter the bar's button list.
 */
#include "ui/battle/bar_fixture.h"

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "ui/battle/reset.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

void CommandBarTest::SetUp() {
  reset_battle_ui_state();
  draw_map({"........", "........", "........", "........"});
  screenWidth = 1024;
  screenHeight = 768;
  runFlags = RF_COMMAND_BAR_BAND;
  uiFlags = 1;
  gameMode = GM_BATTLE;
  shiftDown = 0;
  leftButtonHeld = 0;
  mouseX = 300;
  mouseY = 200;
  activeTroop = -1;
  activeFigure = -1;
  pendingOrderKind = 0;
  troopsHooks.multiplayerOn = [] { return 0; };
}

void CommandBarTest::TearDown() {
  reset_battle_ui_state();
  world.reset();
  gameMode = GM_NONE;
  runFlags = 0;
}

void CommandBarTest::draw_map(const std::vector<std::string>& rows) {
  world.reset();
  world = std::make_unique<gh2test::BattleWorld>(rows);
}

int CommandBarTest::add(const gh2test::TroopSetup& setup) {
  const int t = world->add_troop(setup);
  // A negative slot skips the loop and goes back to the caller unchanged.
  for (int i = 0; t >= 0 && i < troops[t]->figureCount; ++i) {
    Figure* f = member_figure(*troops[t], i);
    f->anims[1].raw = 0;
    f->anims[9].raw = 0;
  }
  return t;
}

void CommandBarTest::group(int leader, int member) {
  // The high half holds the leader and the low half the member, or 0xffff in the member's own
  // link: leader 1 and member 2 give 65538 and 131071.
  troops[leader]->groupLink = leader * 65536 + member;
  troops[member]->groupLink = leader * 65536 + 0xffff;
}

void CommandBarTest::select(std::initializer_list<int> picked) {
  int n = 0;
  for (int t : picked) commandBar.g.selection[n++] = static_cast<int16_t>(t);
  // The list ends with -1, which selCount leaves out.
  commandBar.g.selection[n] = -1;
  commandBar.selCount = static_cast<int16_t>(n);
}

std::vector<CommandButton> CommandBarTest::buttons(int kind) const {
  std::vector<CommandButton> out;
  for (int i = 0; i < commandBar.buttonCount; ++i)
    if (commandBar.buttons[i].kind == kind) out.push_back(commandBar.buttons[i]);
  return out;
}

std::vector<int> CommandBarTest::row_actions() const {
  std::vector<int> out;
  for (const CommandButton& b : buttons(kTextRow)) out.push_back(b.action);
  return out;
}

int cell_pixel_y(int row) { return 18 + 34 * (row + 6) + 5; }
// Odd rows lie 21 pixels further left: column 0 gives 317 in row 0 and 296 in row 1.
int cell_pixel_x(int col, int row) { return 42 * (col + 7) - 24 + ((row & 1) ? 21 : 42) + 5; }
