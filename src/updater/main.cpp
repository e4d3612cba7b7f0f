// The update tool's entry point.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/sys/clock.h"
#include "platform/sys/platform.h"
#include "updater/updater.h"

int main(int argc, char** argv) {
  plat::platform_init(argc, argv);
  // Tests run the pauses between the steps on a clock that does not wait.
  std::unique_ptr<plat::FakeClock> fakeClock;
  if (const char* fake = std::getenv("GH2_UPDATER_FAKE_CLOCK"); fake && std::strcmp(fake, "1") == 0) {
    fakeClock = std::make_unique<plat::FakeClock>();
    plat::set_clock(fakeClock.get());
  }
  // The command line as the program received it, without the program's own name.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  int result = updater_main(commandLine);
  plat::set_clock(nullptr);
  plat::platform_shutdown();
  return result;
}
