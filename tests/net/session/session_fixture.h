// What the session tests share: a host transport on a loopback address with scripted joiners, the
// session's seats set up as the multiplayer screens leave them, and recorders of the lobby and
// menu links.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../comm_fixture.h"
#include "base/reset.h"
#include "net/game_session.h"
#include "net/hooks.h"
#include "support/scripted_peer.h"

namespace sessiontest {

using commtest::Bytes;
using gh2test::ScriptedPeer;

constexpr uint32_t kWaitMs = 20000;

// What the lobby and the menus were asked.
struct LinkLog {
  std::vector<int> results, statuses, editFields;
  std::vector<std::string> nextMenus;
  std::map<int, int32_t> buttonValues;
  std::map<int, std::string> buttonTexts;
};
extern LinkLog links;

class SessionTest : public commtest::CommTest {
 protected:
  SessionTest();
  ~SessionTest() override;

  // The host (seat 0) on address 1 with `joiners` scripted joiners connected in seat order; the
  // session owns the transport.
  void host_with_joiners(int joiners);
  // Messages a joiner received, waiting until `count` came.
  std::vector<ScriptedPeer::Message> received(int joiner, size_t count);

  gh2test::ResetState words{reset_base_state};
  std::unique_ptr<ScriptedPeer> joiner[2];
};

// A level file in the data folder of `bytes` bytes whose tail is the trailer with the given realms
// and, when `tagged`, its "INFO" tag.
void write_level(const std::string& name, size_t bytes, std::array<uint8_t, 3> realms, bool tagged);

template <class Record>
Record as(const ScriptedPeer::Message& m) {
  Record r{};
  EXPECT_EQ(m.payload.size(), sizeof r);
  std::memcpy(&r, m.payload.data(), std::min(sizeof r, m.payload.size()));
  return r;
}

}  // namespace sessiontest
