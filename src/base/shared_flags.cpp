#include "base/shared_flags.h"

#include <mutex>

#include "platform/sys/clock.h"

std::atomic<int32_t> threadRunning[THREAD_SLOTS];
std::atomic<uint32_t> threadStop{0};
std::atomic<plat::Thread*> threadHandles[THREAD_SLOTS];
const char* const threadSlotNames[6] = {"WinMain", "View-Thread", "Timer", "Steuer-Thread", "KI-Thread", "Com-Thread"};

std::atomic<uint32_t> controlFlags{0};
std::atomic<uint32_t> runFlags{0};
std::atomic<uint32_t> uiFlags{1};
std::atomic<int32_t> gameMode{GM_NONE};
std::atomic<int32_t> wndProcRequest{WP_NONE};
std::atomic<int32_t> appActive{0};

std::atomic<int32_t> inputEvent{IE_NONE};
std::atomic<int32_t> mouseX{0}, mouseY{0};
std::atomic<int32_t> mouseDeltaX{0}, mouseDeltaY{0};
std::atomic<int32_t> buttonEvent{0};
std::atomic<int32_t> lastKey{0};
std::atomic<int32_t> leftButton{0}, rightButton{0};
std::atomic<int32_t> ctrlDown{0}, shiftDown{0}, altDown{0};
std::atomic<int8_t> buttonQueue[BUTTON_QUEUE_SIZE];
std::atomic<int8_t> buttonQueueCount{0};

namespace {
// How long a pauser waits for each acknowledgement, in hundredths of a second.
constexpr int PAUSE_ACK_TIMEOUT = 350;
}  // namespace

bool post_input_event(int32_t event) {
  int32_t expected = IE_NONE;
  return inputEvent.compare_exchange_strong(expected, event);
}

namespace {
// The waiting keys, oldest first. The lock also keeps lastKey and the word together while a key is
// posted, so a key posted at once and one handed on from the queue never mix.
std::mutex keyQueueLock;
int32_t keyQueue[KEY_QUEUE_SIZE];
int keyQueueHead = 0, keyQueueCount = 0;

bool post_key_locked(int32_t key) {
  if (inputEvent.load() != IE_NONE) return false;
  lastKey = key;
  buttonEvent = 0;
  return post_input_event(IE_KEY);
}
}  // namespace

void offer_menu_key(int32_t key) {
  std::lock_guard<std::mutex> lock(keyQueueLock);
  // After the clicks still queued, too: the click that chose a text field comes before its keys.
  if (keyQueueCount == 0 && buttonQueueCount.load() == 0 && post_key_locked(key)) return;
  if (keyQueueCount == KEY_QUEUE_SIZE) return;  // a held-down key beyond any typist's pace
  keyQueue[(keyQueueHead + keyQueueCount) % KEY_QUEUE_SIZE] = key;
  ++keyQueueCount;
}

bool post_waiting_key() {
  std::lock_guard<std::mutex> lock(keyQueueLock);
  if (keyQueueCount == 0 || buttonQueueCount.load() > 0 || !post_key_locked(keyQueue[keyQueueHead])) return false;
  keyQueueHead = (keyQueueHead + 1) % KEY_QUEUE_SIZE;
  --keyQueueCount;
  return true;
}

bool wait_for_flags(const std::atomic<uint32_t>& word, uint32_t mask, int timeout, int mode) {
  const bool waitWhileSet = (mode & 0xFF) != 0;
  int64_t countsPerHundredth = plat::QueryPerformanceFrequency() / 100;
  if (countsPerHundredth <= 0) countsPerHundredth = 1;
  const int64_t limit = static_cast<int64_t>(timeout) * countsPerHundredth;
  const int64_t start = plat::QueryPerformanceCounter();
  for (;;) {
    const bool set = (word.load() & mask) != 0;
    if (waitWhileSet ? !set : set) return true;
    if (plat::QueryPerformanceCounter() - start >= limit) return false;
    plat::Sleep(1);
  }
}

namespace {
constexpr uint32_t kPauseLookMs = 10;
}  // namespace

void wait_pause_handshake(uint32_t ackBits) {
  plat::flags_set(controlFlags, ackBits);
  while (plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) {
    // A pause lasts as long as the player likes: looked at once a tick of the game's clock.
    plat::Sleep(kPauseLookMs);
    // A writer that still updates the word by a plain read and write may have dropped the bits.
    if ((controlFlags.load() & ackBits) != ackBits) plat::flags_set(controlFlags, ackBits);
  }
  do {
    plat::flags_clear(controlFlags, ackBits);
    plat::Sleep(1);
  } while (plat::flags_test(controlFlags, ackBits));
}

int pause_workers(bool playerPause, bool withTimerSide) {
  plat::flags_set(controlFlags, CF_PAUSE_REQUEST | (playerPause ? CF_PLAYER_PAUSE : 0u));
  int all = 1;
  if (!wait_for_flags(controlFlags, CF_CONTROL_PAUSED, PAUSE_ACK_TIMEOUT, 0)) all = 0;
  if (withTimerSide && !wait_for_flags(controlFlags, CF_TIMER_PAUSED, PAUSE_ACK_TIMEOUT, 0)) all = 0;
  if (!wait_for_flags(controlFlags, CF_CONTROL_PAUSED2, PAUSE_ACK_TIMEOUT, 0)) all = 0;
  return all;
}

void resume_workers(bool playerPause) {
  plat::flags_clear(controlFlags, CF_PAUSE_REQUEST | (playerPause ? CF_PLAYER_PAUSE : 0u));
}

void reset_shared_words() {
  for (int i = 0; i < THREAD_SLOTS; ++i) {
    threadRunning[i] = 0;
    threadHandles[i] = nullptr;
  }
  threadStop = 0;
  controlFlags = 0;
  runFlags = 0;
  uiFlags = 1;
  gameMode = GM_NONE;
  wndProcRequest = WP_NONE;
  appActive = 0;
  inputEvent = IE_NONE;
  mouseX = mouseY = mouseDeltaX = mouseDeltaY = 0;
  buttonEvent = lastKey = 0;
  leftButton = rightButton = 0;
  ctrlDown = shiftDown = altDown = 0;
  for (auto& b : buttonQueue) b = 0;
  buttonQueueCount = 0;
  std::lock_guard<std::mutex> lock(keyQueueLock);
  keyQueueHead = keyQueueCount = 0;
}
