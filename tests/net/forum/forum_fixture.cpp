/*
 * Sets up each lobby client test: the constructor resets the global state, makes two fake servers
 * and a new signing key pair, and points the hooks at recorders that write into one shared log. A
 * test connects, serves frames through the fake server, then waits until their effect shows in
 * that log, in the client's tables or in the posted input event. The hooks are lambdas that
 * capture nothing, so the log, its lock and the program folder sit at namespace scope.
 */
#include "forum_fixture.h"

#include <sodium.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/startup_globals.h"
#include "net/frames/forum_frame.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "net/reset.h"
#include "platform/net/reset.h"
#include "support/net_relay.h"

namespace forumtest {

CallLog calls;
std::mutex callsLock;

namespace {

std::filesystem::path testProgramDir;

void reset_all() {
  reset_net_state();
  plat::reset_net_state();
  reset_base_state();
  updateKind.store(0);
}

}  // namespace

Bytes server_frame(uint32_t type, const Bytes& payload) {
  Bytes frame(netframe::kForumReceiveSize + 64);
  // A size of 0 or less means no frame was built: the test fails but runs on, with an empty frame
  // returned.
  const int size =
      netframe::build_forum_frame(payload.data(), static_cast<uint32_t>(payload.size()), type, frame.data(),
                                  static_cast<uint32_t>(frame.size()), netframe::kForumMaxPayload);
  EXPECT_GT(size, 0);
  frame.resize(size > 0 ? static_cast<size_t>(size) : 0);
  return frame;
}

// The head takes the numbers as given, unchecked against the data, so a test can announce a block
// of 0x40000000 bytes and send 16.
Bytes data_block(int32_t subCode, int32_t size, int32_t offset, int32_t blocks, int32_t lastMarker, const Bytes& data) {
  forum::DataBlockHead head{};
  head.subCode = subCode;
  head.size = size;
  head.offset = offset;
  head.blocks = blocks;
  head.lastMarker = lastMarker;
  Bytes out = bytes_of(head);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

ForumTest::ForumTest() : state{reset_all} {
  calls = CallLog{};
  new_servers();
  // libsodium has to be set up before the key pair is made; it returns 1 when an earlier test
  // already did so, hence the test for 0 or more.
  EXPECT_GE(sodium_init(), 0);
  crypto_sign_keypair(updatePublic, updateSecret);
  programDir = home.path() / "program";
  std::filesystem::create_directories(programDir);
  testProgramDir = programDir;
  forumCalls.updateKey = updatePublic;
  forumCalls.programDir = [] { return testProgramDir.string(); };
  forumCalls.programPath = [] { return (testProgramDir / "gh2.exe").string(); };
  forumCalls.closeGame = [] {
    std::lock_guard hold(callsLock);
    ++calls.closes;
  };
  forumCalls.showMessage = [](const char* text) {
    std::lock_guard hold(callsLock);
    calls.messages.emplace_back(text);
  };
  netHooks.setEditText = [](int field, const char* text) {
    std::lock_guard hold(callsLock);
    calls.edits[field] = text;
  };
  netHooks.setButtonValue = [](int button, int32_t value) {
    std::lock_guard hold(callsLock);
    calls.buttons[button] = value;
  };
  netHooks.setNextMenu = [](const char* name) {
    std::lock_guard hold(callsLock);
    calls.nextMenus.emplace_back(name);
  };
  netHooks.getEditText = [](int field, char* out, int size) {
    std::lock_guard hold(callsLock);
    // Fields outside 0 to 7 read as empty, and a long text is cut to the caller's buffer.
    std::snprintf(out, static_cast<size_t>(size), "%s", field >= 0 && field < 8 ? calls.editText[field].c_str() : "");
  };
  netHooks.setButtonText = [](int button, const char* text) {
    std::lock_guard hold(callsLock);
    calls.buttonTexts[button] = text;
  };
  netHooks.listAdd = [](int list, const char* text) {
    std::lock_guard hold(callsLock);
    if (list != 0) return;
    // A null text empties the recorded list instead of adding a row.
    if (text)
      calls.list.emplace_back(text);
    else
      calls.list.clear();
  };
  netHooks.listSelect = [](int list, int32_t row) {
    std::lock_guard hold(callsLock);
    if (list == 0) calls.listSelected = row;
  };
  netHooks.setListTop = [](int list, int32_t row) {
    std::lock_guard hold(callsLock);
    if (list == 0) calls.listTop = row;
  };
  netHooks.listTop = [](int list) {
    std::lock_guard hold(callsLock);
    return list == 0 ? calls.listTop : 0;
  };
  netHooks.focusedEdit = [] {
    std::lock_guard hold(callsLock);
    return calls.focusedEdit;
  };
  netHooks.focusEdit = [](int field) {
    std::lock_guard hold(callsLock);
    calls.focusedEdit = field;
  };
}

// Runs before the members are destroyed, so the client lets go of its connection while the fake
// servers still exist.
ForumTest::~ForumTest() { client.Disconnect(); }

void ForumTest::new_servers() {
  auth = std::make_unique<ScriptedPeer>(netframe::kForumLimits);
  game = std::make_unique<ScriptedPeer>(netframe::kForumLimits);
  // Assigning the new peers destroyed the old ones, so the plain pointer must be set again.
  server = auth.get();
}

std::string ForumTest::address(int host) { return gh2test::loopback_address(host); }

bool ForumTest::connect_client() {
  if (!auth->listen(address(1), kForumPort)) return false;
  std::snprintf(client.authAddress, sizeof client.authAddress, "%s", address(1).c_str());
  if (client.ConnectAuthServer() != 1) return false;
  if (!auth->accept(kWaitMs)) return false;
  client.currentRoom.store(0);
  return true;
}

// The condition runs with callsLock held, so it must not lock it again.
bool ForumTest::wait_for(const std::function<bool()>& done, uint32_t ms) {
  return gh2test::wait_locked(callsLock, done, ms);
}

void ForumTest::sync() {
  // The growing number keeps a line left by an earlier sync from ending this wait.
  const std::string line = "sync " + std::to_string(++syncs);
  Bytes text(line.begin(), line.end());
  text.push_back(0);
  serve(3, text);
  const int room = client.currentRoom.load();
  ASSERT_TRUE(room >= 0 && room < forum::kValidRooms);
  // Under the client's table lock only: the client's own thread takes the calls' lock while it
  // holds its table lock.
  ASSERT_TRUE(gh2test::wait_locked(
      client.tableLock, [&] { return line == client.chat[room][0]; }, kWaitMs));
}

// Read and cleared in one step, so no event posted in between is lost.
int32_t ForumTest::take_event() { return inputEvent.exchange(IE_NONE); }

std::string ForumTest::net_message() {
  std::lock_guard hold(sessionLock);
  return gameSession.netMessage;
}

}  // namespace forumtest
