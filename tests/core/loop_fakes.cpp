/*
 * Records what a game loop calls through coreHooks and lets a test react through optional
 * callbacks. The fixture installs the recorders, points recordClock at its own clock and marks the
 * application active; its destructor clears both globals.
 */
#include "loop_fakes.h"

#include "base/shared_flags.h"
#include "core/hooks.h"

namespace looptest {

Record record;
CGameClock* recordClock = nullptr;

namespace {

void run_command(int code) {
  // Needs recordClock, which install_fakes does not set, so a caller that uses only install_fakes
  // must set it before a command runs.
  record.commands.push_back({code, recordClock->GetSeconds(), plat::flags_test(controlFlags, CF_TIMER_PAUSED)});
  if (record.onCommand) record.onCommand(code);
}
void update_troops(int ticks) { record.troopTicks.push_back(ticks); }
void render_frame() {
  ++record.frames;
  if (record.onFrame) record.onFrame();
}
void open_screen() { ++record.screenOpened; }
int handle_event(int event) {
  record.screenEvents.emplace_back(event, buttonEvent.load());
  if (record.onEvent) record.onEvent(event);
  return record.screenAnswer;
}
void close_screen() { ++record.screenClosed; }

}  // namespace

void LoopTest::install_fakes() {
  record = Record{};
  coreHooks.runSystemCommand = run_command;
  coreHooks.updateTroops = update_troops;
  coreHooks.renderFrame = render_frame;
  coreHooks.deploymentOpen = open_screen;
  coreHooks.deploymentHandleEvent = handle_event;
  coreHooks.deploymentClose = close_screen;
}

LoopTest::LoopTest() : state{reset_core_state, reset_base_state, reset_primitives_state} {
  install_fakes();
  recordClock = &clock;
  clock.Reset();
  appActive = 1;
}

LoopTest::~LoopTest() {
  record = Record{};
  // Cleared before the clock it points to is destroyed.
  recordClock = nullptr;
}

}  // namespace looptest
