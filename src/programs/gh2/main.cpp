// The game program's entry point.
#include "platform/platform.h"
#include "programs/gh2/wire_hooks.h"

int main(int argc, char** argv) {
  plat::platform_init(argc, argv);
  wire_game_hooks();
  plat::platform_shutdown();
  return 0;
}
