// Recording stand-ins for what the game loops call: the system command runner (which notes whether
// the timer side's acknowledgement was held), the troop tick, the frame drawer and the deployment
// screen. Installed into coreHooks by the fixture; every record starts empty.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "core/game_clock.h"
#include "core/reset.h"
#include "render/primitives/reset.h"
#include "support/testsupport.h"

namespace looptest {

struct Command {
  int code;
  int seconds;        // the loop clock's seconds when it ran
  bool acknowledged;  // controlFlags 0x800 was held
  bool operator==(const Command&) const = default;
};

struct Record {
  std::vector<Command> commands;
  std::vector<int> troopTicks;
  int frames = 0;
  int screenOpened = 0;
  int screenClosed = 0;
  std::vector<std::pair<int, int>> screenEvents;  // each event the screen got, with buttonEvent
  int screenAnswer = 0;                           // what HandleEvent returns
  std::function<void()> onFrame;                  // runs after a frame is counted
  std::function<void(int)> onCommand;
  std::function<void(int)> onEvent;  // runs when the screen got an event
};

extern Record record;
extern CGameClock* recordClock;

// A fake clock (1 MHz), the resets of the core, base and primitives libraries, the fakes installed
// and a game clock of the test's own built on the fake counter.
class LoopTest : public ::testing::Test {
 public:
  // Empties the record and puts the recording fakes into coreHooks.
  static void install_fakes();

 protected:
  LoopTest();
  ~LoopTest() override;
  // Advances the fake counter by `ms` milliseconds.
  void advance(uint32_t ms) { fake.clock().AdvanceMs(ms); }

  gh2test::FakeClockScope fake;
  gh2test::ResetState state;
  CGameClock clock;
};

}  // namespace looptest
