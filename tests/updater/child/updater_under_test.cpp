// The updater program as the tests run it: the same update as the real program, with its pauses on
// a clock that does not wait and the record in shared memory of the test's own name.
//   updater_under_test SHM_NAME [WORDS...]   runs the update for the command line WORDS
// Ends its output with "paused N ms", the time its pauses took on that clock.
#include <cstdio>

#include "platform/platform.h"
#include "platform/sys/clock.h"
#include "updater/updater.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  plat::platform_init(argc, argv);
  plat::FakeClock clock;
  plat::set_clock(&clock);
  // The words after the shared memory name are the updater's command line.
  const int result = updater_main(updater_command_line(argc - 1, argv + 1), argv[1]);
  // The time the run paused, for the tests that hold the updater's waits to what it shows.
  std::printf("\npaused %lld ms\n", static_cast<long long>(clock.Counter() * 1000 / clock.Frequency()));
  plat::set_clock(nullptr);
  plat::platform_shutdown();
  return result;
}
