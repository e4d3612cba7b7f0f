// The update tool's entry point.
#include "platform/platform.h"
#include "updater/updater.h"

int main(int argc, char** argv) {
  plat::platform_init(argc, argv);
  const int result = updater_main(updater_command_line(argc, argv));
  plat::platform_shutdown();
  return result;
}
