/*
 * Gives the hook table a usable start value: functions that do nothing or answer null, zero or
 * false, and words in local storage. Code above the display overwrites entries of displayHooks,
 * and callers go through that table without knowing which kind they reach. The reset clears the
 * local words and then points the table back at them.
 */
#include "display/hooks.h"

#include <cstdlib>
#include <cstring>

namespace {

void nothing() {}
void exit_process(int code) { std::exit(code); }
int32_t no_profile_time(int) { return 0; }
bool no_level_heap() { return false; }
void no_progress(const char*, int) {}
void no_view(int32_t, int32_t, int32_t, int32_t) {}
plat::d3d::Light* no_light() { return nullptr; }
bool no_network_game() { return false; }
void no_chat(plat::gdi::HDC) {}

struct StandInWords {
  int32_t groundDirty;
  uint32_t viewModeWord;
  int32_t zoomExtent[4];
  int32_t minimapSize[2];
  int32_t minimapRect[4];
  int32_t viewMouse[2];
  int32_t dragAnchor[2];
};
StandInWords standIn;
// The words other threads share with the frame.
RelaxedWord standInScroll[2], standInMouse[2], standInHeldButtons;

// The initialisers are matched to the fields of DisplayHooks by position, so a new hook needs its
// default at the same place here. Neighbours of one type, such as the two no_view entries, would
// swap without a compile error.
constexpr DisplayHooks kDefaults{nothing,
                                 exit_process,
                                 no_profile_time,
                                 nothing,
                                 nothing,
                                 no_level_heap,
                                 no_progress,
                                 nothing,
                                 nothing,
                                 no_view,
                                 no_view,
                                 no_light,
                                 nothing,
                                 nothing,
                                 no_network_game,
                                 no_chat,
                                 &standIn.groundDirty,
                                 &standIn.viewModeWord,
                                 standInScroll,
                                 standIn.zoomExtent,
                                 standIn.minimapSize,
                                 standIn.minimapRect,
                                 standInMouse,
                                 standIn.viewMouse,
                                 standIn.dragAnchor,
                                 &standInHeldButtons};

}  // namespace

DisplayHooks displayHooks = kDefaults;

void reset_display_hooks() {
  std::memset(&standIn, 0, sizeof standIn);
  // These words are shared between threads, so each is assigned on its own and they stay out of
  // the memset above.
  for (RelaxedWord* w : {&standInScroll[0], &standInScroll[1], &standInMouse[0], &standInMouse[1], &standInHeldButtons})
    *w = 0;
  displayHooks = kDefaults;
}
