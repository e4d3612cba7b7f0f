// What the setup tests share: the session fixture with the current menu's edit fields kept as
// texts, the dialogs recorded and answered from a script, the Shift key and the campaign as set,
// a recording army camp, and generated level files in the data folder.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../session/session_fixture.h"
#include "base/reset.h"
#include "battle/control/reset.h"
#include "campaign/reset.h"
#include "core/reset.h"
#include "data/reset.h"
#include "ui/menu/reset.h"
#include "view/reset.h"

namespace setuptest {

struct Dialog {
  std::string kind;  // "message", "confirm", "allies", "conditions"
  std::string text;
  int32_t argument = 0;
};

struct CampCall {
  int realm, gold;
};

struct SetupLog {
  std::map<int, std::string> edits;
  std::vector<Dialog> dialogs;
  std::deque<int32_t> answers;  // dialogResult of the next dialogs; 1 when none is left
  bool shift = false, campaign = false;
  std::vector<CampCall> camps;
  int campEvents = 0, campCloses = 0, campResets = 0;
  int commsMade = 0;
  bool commWasRunning = false;  // a transport was still set when a new one was made
};
extern SetupLog setup;

class SetupTest : public sessiontest::SessionTest {
 protected:
  SetupTest();

  // A level `name` in the data folder with the parties' sides and gold; `info` writes its tag.
  void level(const std::string& name, std::array<uint8_t, 3> sides, std::array<int32_t, 3> gold = {500, 600, 700},
             bool info = true);
  // The texts of the dialogs shown so far, in order.
  std::vector<std::string> dialog_texts() const;
  // A game of `expected` seats with `present` of them taken, this machine on seat `own`.
  void seats(int expected, int present, int own = 0, bool host = true);

  gh2test::ResetState upper{reset_menu_state,    reset_campaign_state, reset_view_state,
                            reset_control_state, reset_core_state,     reset_data_state};
};

}  // namespace setuptest
