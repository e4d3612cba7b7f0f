// What the core library calls in the libraries above it: the archives that hold the sounds, the
// world clock, and the battle's troops and view as the event sounds see them. The game program
// wires every hook at start-up; until then each does nothing and answers "none".
#pragma once

#include <cstdint>

struct SoundArchiveView;
struct EventSoundTroop;

struct CoreHooks {
  // Fills the view of the open sound archive; false while it is not open.
  bool (*soundArchiveView)(SoundArchiveView* out);
  // Reads bytes of the unit archive's data file from `offset`: the bytes read, -1 when the
  // archive is not open.
  int64_t (*unitArchiveRead)(uint64_t offset, void* dst, uint64_t length);
  // Advances the world clock while a battle or deployment runs.
  void (*worldClockAdvance)(int ticks);
  // The world clock's wind strength 0..100 and hour 0..23 (defaults: calm, noon).
  int (*ambientWindStrength)();
  int (*ambientHour)();
  // What the event sounds read of troop `index`: 1 when the troop exists.
  int (*eventSoundTroop)(int index, EventSoundTroop* out);
  // The terrain 0..29 of a cell, -1 for none.
  int (*cellTerrain)(int cell);
  // The battle view's left and top map pixel (left unchanged while there is no view).
  void (*viewScroll)(int32_t* x, int32_t* y);
  // Presents the back buffer a video frame was drawn into; false when no display driver is there
  // to do it (the video then flips its front surface itself).
  bool (*presentVideoFrame)();
};
extern CoreHooks coreHooks;

// Every hook back to its do-nothing default.
void reset_core_hooks();
