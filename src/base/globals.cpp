/*
 * Defines the start-up globals; reset_globals repeats their initial values, so change both
 * together.
 */
#include "base/globals.h"

#include <cstring>

int32_t fullScreen = 1;
char saveDir[PATH_BUFFER_SIZE];
std::atomic<uint32_t> settingsFlags{5};
std::atomic<uint32_t> settingsFlags2{0};

void reset_globals() {
  fullScreen = 1;
  std::memset(saveDir, 0, sizeof saveDir);
  settingsFlags = 5;
  settingsFlags2 = 0;
}
