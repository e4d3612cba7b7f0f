/*
 * Defines the shared start-up words and sets them back for tests; a changed initial value has to
 * be changed in both places.
 */
#include "core/startup_globals.h"

int32_t captureFolderNumber = 0;
int32_t captureFrameNumber = 0;
std::atomic<uint32_t> messageCount{0};
std::atomic<int32_t> updateKind{0};
int32_t processorCount = 1;
plat::HWND gameWindow = nullptr;

void reset_startup_state() {
  captureFolderNumber = 0;
  captureFrameNumber = 0;
  messageCount.store(0);
  updateKind.store(0);
  processorCount = 1;
  gameWindow = nullptr;
}
