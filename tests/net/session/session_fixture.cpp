#include "session_fixture.h"

#include "net/session_control.h"

namespace sessiontest {

LinkLog links;

SessionTest::SessionTest() {
  links = {};
  netHooks.reportGameResult = [](int finished) { links.results.push_back(finished); };
  netHooks.showStatus = [](int code) { links.statuses.push_back(code); };
  netHooks.setEditText = [](int field, const char*) { links.editFields.push_back(field); };
  netHooks.setNextMenu = [](const char* name) { links.nextMenus.emplace_back(name); };
  netHooks.setButtonValue = [](int button, int32_t value) { links.buttonValues[button] = value; };
  netHooks.setButtonText = [](int button, const char* text) { links.buttonTexts[button] = text; };
}

SessionTest::~SessionTest() {
  end_gamecom_session();
  for (auto& j : joiner) j.reset();
}

void SessionTest::host_with_joiners(int joiners) {
  gameComm.store(commtest::make_comm<0>(1, 0).release());
  gameSession.isHost.store(1);
  gameSession.multiplayerOn.store(1);
  gameSession.ownPlayer.store(0);
  gameSession.connectionSeat[0] = 1;
  gameSession.connectionSeat[1] = 2;
  gameSession.playersPresent.store(static_cast<uint8_t>(1 + joiners));
  gameSession.seatState[0].store(PS_MULTIPLAYER_MENU);
  for (int j = 0; j < joiners; ++j) {
    joiner[j] = std::make_unique<ScriptedPeer>();
    ASSERT_TRUE(joiner[j]->connect(address(5 + j), address(1), kBasePort));
    ASSERT_TRUE(commtest::endpoints[0].wait_connects(j + 1u, kWaitMs));
    gameSession.seatState[j + 1].store(PS_MULTIPLAYER_MENU);
  }
}

std::vector<ScriptedPeer::Message> SessionTest::received(int j, size_t count) {
  EXPECT_TRUE(joiner[j]->wait_messages(count, kWaitMs));
  return joiner[j]->messages();
}

}  // namespace sessiontest
