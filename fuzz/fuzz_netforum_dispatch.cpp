// Server messages of the lobby as the client's dispatcher takes them: each message is a
// little-endian 16-bit type, a 16-bit length and that many payload bytes, kept as the current
// message and dispatched in turn. No connection is open, so the client's answers go nowhere;
// boxes, the game's close and the transports of a game start are stubs, and the clock stands
// still apart from the sleeps, so a joiner's tries end at once.
#include <vector>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "fuzz_support.h"
#include "net/netforum_client.h"
#include "net/reset.h"
#include "net/setup_calls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::init();
  fuzz::InScratch here;
  reset_net_state();
  forumCalls.showMessage = [](const char*) {};
  forumCalls.closeGame = [] {};
  forumCalls.programDir = [] { return fuzz::scratch(); };
  setupCalls.makeComm = [](int) -> CSocketComm* { return nullptr; };
  netForumClient.currentRoom.store(data && size > 0 ? data[0] % 22 - 1 : 0);
  for (size_t at = 1; at + 4 <= size;) {
    const uint16_t type = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    const size_t length = data[at + 2] | static_cast<size_t>(data[at + 3]) << 8;
    at += 4;
    const size_t take = length < size - at ? length : size - at;
    std::vector<uint8_t> payload(data + at, data + at + take);  // exactly the message, for the sanitizers
    netForumClient.currentScreen.store(static_cast<int32_t>(type % 13) - 1);
    netForumClient.TakeMessage(type, payload.data(), static_cast<uint32_t>(payload.size()));
    inputEvent.store(IE_NONE);
    at += take;
  }
  reset_net_state();
  return 0;
}
