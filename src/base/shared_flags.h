// The words through which the game's threads meet without locks: the thread slots, the bit words
// controlFlags, runFlags and uiFlags, the current game mode, the window-procedure request, the
// input word with its companions, and RelaxedWord for plain values shared so. Bit words change
// only by single atomic bit operations (plat::flags_set / flags_clear / flags_toggle).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sys/thread.h"

// A word that several threads read and write without a lock and through which nothing else is
// handed over (a mouse position, a scroll offset, held buttons): every access is one atomic load,
// store or read-modify-write in relaxed order. It converts to int32_t, so it reads like a plain word.
class RelaxedWord {
 public:
  constexpr RelaxedWord(int32_t v = 0) : word_(v) {}
  RelaxedWord(const RelaxedWord&) = delete;
  RelaxedWord& operator=(const RelaxedWord&) = delete;
  operator int32_t() const { return word_.load(std::memory_order_relaxed); }
  int32_t operator=(int32_t v) {
    word_.store(v, std::memory_order_relaxed);
    return v;
  }
  int32_t operator+=(int32_t d) { return word_.fetch_add(d, std::memory_order_relaxed) + d; }
  int32_t operator-=(int32_t d) { return word_.fetch_sub(d, std::memory_order_relaxed) - d; }
  int32_t operator|=(int32_t bits) { return word_.fetch_or(bits, std::memory_order_relaxed) | bits; }
  int32_t operator&=(int32_t bits) { return word_.fetch_and(bits, std::memory_order_relaxed) & bits; }

 private:
  std::atomic<int32_t> word_;
};

// Thread slots.
constexpr int THREAD_SLOTS = 10;
enum : int {
  SLOT_WINMAIN = 0,
  SLOT_VIEW = 1,
  SLOT_TIMER = 2,
  SLOT_CONTROL = 3,
  SLOT_AI = 4,
  SLOT_COM = 5,  // the deployment, battle and mode-16 loops inside the timer thread
};
extern std::atomic<int32_t> threadRunning[THREAD_SLOTS];  // 1 while the slot's body runs
extern std::atomic<uint32_t> threadStop;                  // bit (1 << slot): stop that slot
extern std::atomic<plat::Thread*> threadHandles[THREAD_SLOTS];
extern const char* const threadSlotNames[6];  // names of the slots 0..5

// controlFlags bits.
enum : uint32_t {
  CF_FRAME = 0x1,           // reserved frame bit, only waited for
  CF_DISPLAY_CREATE = 0x2,  // display being (re)created
  CF_SAVE_LOAD = 0x4,       // save or load in progress
  CF_BUSY = 0x10,           // orders are being given; set and cleared within one hold of the world lock
  CF_STOP_BATTLE = 0x20,    // stop the battle
  CF_STARTED = 0x40,        // start hand-shake of the timer thread
  CF_CONTROL_PASS = 0x80,   // a control pass is running
  CF_PAUSE_REQUEST = 0x100,
  CF_CONTROL_PAUSED = 0x200,    // control thread's first acknowledgement
  CF_LOADING_SCREEN = 0x400,    // the control thread shows the load progress bar
  CF_TIMER_PAUSED = 0x800,      // timer side's acknowledgement
  CF_LOCK_OPTION = 0x2000,      // surface locks are undone at once
  CF_CONTROL_PAUSED2 = 0x4000,  // control thread's second acknowledgement
  CF_PLAYER_PAUSE = 0x8000,     // battle paused by the player
};
// The acknowledgements that the two worker sides give in wait_pause_handshake.
constexpr uint32_t CONTROL_THREAD_ACK = CF_CONTROL_PAUSED | CF_CONTROL_PAUSED2;
constexpr uint32_t TIMER_SIDE_ACK = CF_TIMER_PAUSED;

// runFlags bits.
enum : uint32_t {
  RF_COMMAND_BAR_BAND = 0x4,  // the battle view leaves 128 pixels for the command bar
  RF_VIEW_OPTION = 0x40,      // a drawing option of the battle view
  RF_NOSOUND = 0x80,
  RF_3D_PASS = 0x8000,       // set with RF_NOSOUND by "nosound"; also marks an open 3D pass
  RF_TIMER_EVENTS = 0x200,   // the input loops deliver timer events
  RF_MOVIE_CAPTURE = 0x800,  // frames are captured; the clock steps 7 ticks
  RF_EDGE_SCROLL = 0x1000,
  RF_RELOAD_MODELS = 0x80000000u,
};

// uiFlags bits (the word starts at 1).
enum : uint32_t {
  UF_DARKNESS = 0x2,
  UF_SCREENSHOT = 0x8,  // capture the next frame
  UF_COMMAND_BAR_DRAW = 0x40,
  UF_DEPLOY_ZONES = 0x200,  // the deployment zones are shown
  UF_MODAL_DIALOG = 0x1000,
};

// The registry values that keep uiFlags and runFlags between runs.
inline constexpr char kUiFlagsValue[] = "GH2_UiFlags";
inline constexpr char kRunFlagsValue[] = "GH2_RunFlags";

// gameMode values.
enum : int32_t {
  GM_NONE = 0,
  GM_MENUS = 1,
  GM_BATTLE = 2,
  GM_DEPLOYMENT = 3,
  GM_SIDE_SCREENS = 5,
  GM_EMPTY = 16,
};

// wndProcRequest values; any other non-zero value asks for the default procedure.
enum : int32_t {
  WP_NONE = 0,
  WP_MENU = 1,
  WP_BATTLE = 2,
  WP_DEPLOYMENT = 3,
  WP_MODE4 = 4,
};

// inputEvent values: positive ones are input events, negative ones system commands.
enum : int32_t {
  IE_NONE = 0,
  IE_MOUSE = 1,
  IE_KEY = 2,
  IE_TIMER = 3,
  SC_SAVE = -1,
  SC_LOAD = -2,
  SC_OPTIONS = -3,
  SC_RESTORE = -4,
  SC_MINIMISE = -5,
  SC_MISSION_END = -12,
  SC_WON = -20,
  SC_LOST = -21,
  SC_AUTOSAVE = -114,
};

extern std::atomic<uint32_t> controlFlags;
extern std::atomic<uint32_t> runFlags;
extern std::atomic<uint32_t> uiFlags;
extern std::atomic<int32_t> gameMode;
extern std::atomic<int32_t> wndProcRequest;
extern std::atomic<int32_t> appActive;

// The input word and its companions. A producer writes inputEvent only while it is 0; the consumer
// reads it and sets it back to 0.
extern std::atomic<int32_t> inputEvent;
extern std::atomic<int32_t> mouseX, mouseY;
extern std::atomic<int32_t> mouseDeltaX, mouseDeltaY;
extern std::atomic<int32_t> buttonEvent;  // 0 none, 1 left button down, 2 left button released
extern std::atomic<int32_t> lastKey;
extern std::atomic<int32_t> leftButton, rightButton;
extern std::atomic<int32_t> ctrlDown, shiftDown, altDown;
constexpr int BUTTON_QUEUE_SIZE = 10;
extern std::atomic<int8_t> buttonQueue[BUTTON_QUEUE_SIZE];
extern std::atomic<int8_t> buttonQueueCount;

// Stores an input event when the word is free; false when an event is still pending.
bool post_input_event(int32_t event);

// The menus' typed keys: a key that finds the word holding another event (a redraw, the caret's
// tick) or clicks still queued waits, in order, instead of being lost or overtaking the click that
// chose its field. The window procedure offers each key; the menu poll hands the waiting ones on
// one at a time, as IE_KEY with lastKey, once the button queue is empty.
constexpr int KEY_QUEUE_SIZE = 32;
void offer_menu_key(int32_t key);
bool post_waiting_key();  // true when a waiting key now stands in the word

// Waits for a bit state of a word, checking first and then every millisecond, for at most
// `timeout` hundredths of a second on the high-resolution counter. Mode (low byte) non-zero: waits
// while (word & mask) is non-zero. Mode 0: waits until it is non-zero. True when the state came.
bool wait_for_flags(const std::atomic<uint32_t>& word, uint32_t mask, int timeout, int mode);

// The worker side of the pause: sets `ackBits` in controlFlags and holds them while the pause
// request is set, then clears them until they stay clear.
void wait_pause_handshake(uint32_t ackBits);

// The pauser's side: sets the pause request (with CF_PLAYER_PAUSE for a player's pause) and waits
// 3.5 s for each acknowledgement: the control thread's first, the timer side's when
// `withTimerSide`, then the control thread's second. A missing acknowledgement is not an error.
// Returns 1 when every acknowledgement came, else 0.
int pause_workers(bool playerPause, bool withTimerSide);
// Ends a pause: clears the request (and the player's pause bit when `playerPause`).
void resume_workers(bool playerPause);

// Puts every word of this file back to its start value (uiFlags 1, everything else 0).
void reset_shared_words();
