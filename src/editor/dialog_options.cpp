/*
 * Copies the global editor options into a plain struct for the dialog and back again. The check
 * boxes cross as bools, while the interval travels as text and has to be parsed on the way back.
 * The dialog edits its own copy, so the globals keep their values until apply_options runs.
 */
#include "editor/dialog_options.h"

#include <charconv>
#include <limits>

#include "editor/editor_options.h"

namespace {

// The unsigned decimal number at the start of the text (after blanks); false when there is none or it
// does not fit the option.
bool read_minutes(std::string_view text, int32_t& minutes) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  uint32_t value = 0;
  // from_chars takes no sign for an unsigned type, so -5 and +5 fail; it stops at the first
  // non-digit, so "15 min" gives 15.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data() || value > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    return false;
  minutes = static_cast<int32_t>(value);
  return true;
}

}  // namespace

OptionsChoice open_options() {
  OptionsChoice c;
  c.wholeBigTiles = wholeBigTiles != 0;
  c.autoTransitions = autoTransitions != 0;
  c.randomTiles = randomTiles != 0;
  c.showTransitions = showTransitions != 0;
  c.mainAnimation = mainAnimation != 0;
  c.mouseScroll = mouseScroll != 0;
  c.magnetSnap = magnetSnap != 0;
  c.showAdjacentTiles = showAdjacentTiles != 0;
  c.keepHeight = keepHeight != 0;
  c.autosaveOn = autosaveOn != 0;
  c.overviewVisibility = overviewVisibility != 0;
  c.autosaveMinutes = std::to_string(autosaveMinutes);
  return c;
}

void apply_options(const OptionsChoice& c) {
  wholeBigTiles = c.wholeBigTiles;
  autoTransitions = c.autoTransitions;
  randomTiles = c.randomTiles;
  showTransitions = c.showTransitions;
  mainAnimation = c.mainAnimation;
  mouseScroll = c.mouseScroll;
  magnetSnap = c.magnetSnap;
  showAdjacentTiles = c.showAdjacentTiles;
  keepHeight = c.keepHeight;
  autosaveOn = c.autosaveOn;
  overviewVisibility = c.overviewVisibility;
  // The result is ignored because read_minutes writes its output only on success.
  read_minutes(c.autosaveMinutes, autosaveMinutes);
}
