#include "setup_fixture.h"

#include <cstring>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "data/join_path.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "net/setup_calls.h"
#include "platform/sys/paths.h"
#include "testdata/level_files.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/menu/hooks.h"
#include "ui/screen/message_boxes.h"

namespace setuptest {

// Global because the hooks capture nothing and so have no other way to reach the running test's
// records.
SetupLog setup;

namespace {

void record_dialog(ModalDialogProc proc, void* argument) {
  Dialog d;
  // The procedure's address identifies the dialog and tells what the argument points to: a text
  // for the two boxes, a packed 32-bit value for the allies. An unknown procedure is still
  // recorded, with an empty kind.
  if (proc == message_box_proc || proc == confirm_box_proc) {
    d.kind = proc == message_box_proc ? "message" : "confirm";
    d.text = static_cast<const char*>(argument);
  } else if (proc == realm_allies_proc) {
    d.kind = "allies";
    std::memcpy(&d.argument, argument, sizeof d.argument);
  } else if (proc == deploy_conditions_proc) {
    d.kind = "conditions";
  }
  setup.dialogs.push_back(d);
  // Without a scripted answer the dialog counts as accepted. Answers are used up in order by
  // dialogs of all kinds, plain messages included.
  dialogResult = 1;
  if (!setup.answers.empty()) {
    dialogResult = setup.answers.front();
    setup.answers.pop_front();
  }
}

}  // namespace

SetupTest::SetupTest() {
  setup = {};
  netHooks.setEditText = [](int field, const char* text) {
    sessiontest::links.editFields.push_back(field);
    setup.edits[field] = text;
  };
  netHooks.getEditText = [](int field, char* out, int size) {
    std::snprintf(out, static_cast<size_t>(size), "%s", setup.edits[field].c_str());
  };
  setupCalls.runDialog = record_dialog;
  setupCalls.shiftHeld = [] { return setup.shift; };
  setupCalls.campaignActive = [] { return setup.campaign; };
  menuHooks.armyCampOpen = [](int realm, int gold) {
    setup.camps.push_back({realm, gold});
    mouseX = -1000;  // the camp's first poll sees a move
    return true;
  };
  menuHooks.armyCampEvent = [](int) {
    ++setup.campEvents;
    gameMode = GM_MENUS;  // the player leaves
  };
  menuHooks.armyCampClose = [] { ++setup.campCloses; };
  menuHooks.armyCampReset = [] { ++setup.campResets; };
  std::snprintf(saveDir, sizeof saveDir, "%s", "c:\\gh2save");
}

void SetupTest::level(const std::string& name, std::array<uint8_t, 3> sides, std::array<int32_t, 3> gold, bool info) {
  testdata::LevelRecipe recipe;
  for (int i = 0; i < 3; ++i) {
    recipe.sides[i] = sides[i];
    recipe.gold[i] = gold[i];
  }
  recipe.info = info;
  const std::filesystem::path path = plat::host_path(join_path(saveDir, name.c_str()));
  std::filesystem::create_directories(path.parent_path());
  // Needs a void function, and stops just this helper when the file cannot be written.
  ASSERT_TRUE(testdata::write_level(path.string(), recipe));
}

std::vector<std::string> SetupTest::dialog_texts() const {
  std::vector<std::string> texts;
  for (const Dialog& d : setup.dialogs) texts.push_back(d.text);
  return texts;
}

void SetupTest::seats(int expected, int present, int own, bool host) {
  gameSession.playersExpected.store(static_cast<uint8_t>(expected));
  gameSession.playersPresent.store(static_cast<uint8_t>(present));
  gameSession.ownPlayer.store(own);
  gameSession.isHost.store(host ? 1 : 0);
  // Seat n gets slot n, so all realms differ unless a test changes them. Seats from `present` on
  // are empty: with 3 expected and 2 present, seat 2 is.
  for (int seat = 0; seat < 3; ++seat) {
    gameSession.seatRealm[seat].store(static_cast<uint8_t>(seat));
    gameSession.seatState[seat].store(seat < present ? PS_MULTIPLAYER_MENU : PS_EMPTY);
  }
}

}  // namespace setuptest
