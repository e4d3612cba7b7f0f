// The game program's entry point: the words after the program's name form the command line.
// SIGINT and SIGTERM close the game from any screen.
#include <string>

#include "core/startup.h"
#include "platform/platform.h"
#include "platform/window/close_signals.h"
#include "platform/window/window_types.h"
#include "programs/gh2/wire_hooks.h"

int main(int argc, char** argv) {
  plat::close_on_signals();
  plat::platform_init(argc, argv);
  wire_game_hooks();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  WinMain(commandLine.c_str(), plat::SW_SHOWNORMAL);
  plat::platform_shutdown();
  return 0;
}
