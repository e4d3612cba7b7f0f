// The recorder of text calls for tests: installed as the text layer's observer, it keeps every
// TextOut and drawing DrawText with its rectangle, font, colours and flags (the first 100000).
// Safe on any thread.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"

namespace plat::gdi {

// The observer that records.
void record_text_call(const TextCall& call);
std::vector<TextCall> recorded_text_calls();
void clear_text_calls();

// On: installs the recorder as the text observer; off: removes the observer. (Inline, so the test
// that records links the text layer, not this library.)
inline void text_record(bool on) { set_text_observer(on ? record_text_call : nullptr); }

}  // namespace plat::gdi
