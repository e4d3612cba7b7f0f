// The recorder of what the sound layer is asked to play, for tests: installed as the sound
// observer, it keeps every event in order. Safe on any thread.
#pragma once

#include <vector>

#include "platform/sound/sound.h"

namespace plat {

// The observer that records.
void record_sound_event(const SoundEvent& event);
std::vector<SoundEvent> sound_recorded();
void sound_record_clear();

// On: installs the recorder as the sound observer; off: removes the observer. (Inline, so the test
// that records links the sound layer, not this library.)
inline void sound_record(bool on) { set_sound_observer(on ? record_sound_event : nullptr); }

}  // namespace plat
