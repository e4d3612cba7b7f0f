/*
 * Gives a session test its starting state and records what the session asks of the lobby and the
 * menus. The constructor empties the shared log and points the net hooks at it, host_with_joiners
 * stores a real transport in the session and connects scripted peers to it, and the destructor
 * ends the session before it drops the peers. The hooks are plain lambdas without captures, which
 * is why the log is a global. write_level stands apart from the fixture and only needs saveDir to
 * be set.
 */
#include "session_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/globals.h"
#include "data/join_path.h"
#include "net/session_control.h"
#include "platform/sys/paths.h"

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
  // release() gives up the unique_ptr, so from here the transport lives until the session is
  // ended.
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
    // Each joiner must be accepted before the next one dials, so that connection j belongs to seat
    // j + 1 as connectionSeat says.
    ASSERT_TRUE(commtest::endpoints[0].wait_connects(j + 1u, kWaitMs));
    gameSession.seatState[j + 1].store(PS_MULTIPLAYER_MENU);
  }
}

std::vector<ScriptedPeer::Message> SessionTest::received(int j, size_t count) {
  EXPECT_TRUE(joiner[j]->wait_messages(count, kWaitMs));
  return joiner[j]->messages();
}

void write_level(const std::string& name, size_t bytes, std::array<uint8_t, 3> realms, bool tagged) {
  std::vector<uint8_t> file(bytes, 0x11);
  // A file shorter than the trailer keeps only its 0x11 filler, which gives tests a level without
  // a readable tail.
  if (bytes >= kLevelTrailerBytes) {
    LevelTrailer t{};
    std::snprintf(t.info.name, sizeof t.info.name, "%s", "Generiert");
    for (int i = 0; i < 3; ++i) {
      t.info.partySides[i] = realms[i];
      t.info.partyGold[i] = 100 * (i + 1);
      t.info.settings[9 + i] = static_cast<uint8_t>(0x10 + i);  // unit classes
    }
    // Five bytes take in the closing zero of the tag. Untagged files keep zeros here, since the
    // trailer was value-initialised.
    if (tagged) std::memcpy(t.info.tag, "INFO", 5);
    std::memcpy(file.data() + bytes - sizeof t, &t, sizeof t);
  }
  const std::filesystem::path path = plat::host_path(join_path(saveDir, name.c_str()));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

}  // namespace sessiontest
