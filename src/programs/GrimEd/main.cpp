// The level editor's entry point.
#include "platform/platform.h"

int main(int argc, char** argv) {
  plat::platform_init(argc, argv);
  plat::platform_shutdown();
  return 0;
}
