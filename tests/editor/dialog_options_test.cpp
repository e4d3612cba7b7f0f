// "Optionen": the options round-trip through the dialog; the autosave interval only from a number.
#include "editor/dialog_options.h"

#include "editor/editor_options.h"
#include "event_code_support.h"

namespace {

// Each test takes the current choice from open_options, changes part of it and hands it to
// apply_options, so the fields not under test keep valid values.
class OptionsDialogTest : public gh2test::EventCodeTest {};

TEST_F(OptionsDialogTest, EveryOptionTakesItsOwnCheckBox) {
  // Each check box is paired with the global it must drive, so two options swapped in either
  // direction would show up.
  const std::pair<bool OptionsChoice::*, int32_t*> boxes[] = {
      {&OptionsChoice::wholeBigTiles, &wholeBigTiles},
      {&OptionsChoice::autoTransitions, &autoTransitions},
      {&OptionsChoice::randomTiles, &randomTiles},
      {&OptionsChoice::showTransitions, &showTransitions},
      {&OptionsChoice::mainAnimation, &mainAnimation},
      {&OptionsChoice::mouseScroll, &mouseScroll},
      {&OptionsChoice::magnetSnap, &magnetSnap},
      {&OptionsChoice::showAdjacentTiles, &showAdjacentTiles},
      {&OptionsChoice::keepHeight, &keepHeight},
      {&OptionsChoice::autosaveOn, &autosaveOn},
      {&OptionsChoice::overviewVisibility, &overviewVisibility}};
  for (const auto& [box, option] : boxes) {
    OptionsChoice none = open_options();
    for (const auto& [b, o] : boxes) none.*b = false;
    apply_options(none);
    OptionsChoice one = none;
    one.*box = true;
    apply_options(one);
    // Every global is compared, not just the chosen one, so a box that also sets a neighbour
    // fails.
    for (const auto& [b, o] : boxes) EXPECT_EQ(*o, o == option ? 1 : 0);
    EXPECT_TRUE(open_options().*box);
  }
}

TEST_F(OptionsDialogTest, TheIntervalChangesOnlyForANumber) {
  // The cases build on each other: "5min" leaves 5, and the refused texts after it must keep that
  // 5. Negative and overflowing numbers are refused, while 0 is accepted. Reordering the rows
  // changes the expected values.
  const std::pair<const char*, int32_t> cases[] = {{"20", 20}, {" 7", 7}, {"5min", 5},        {"abc", 5},
                                                   {"", 5},    {"-3", 5}, {"99999999999", 5}, {"0", 0}};
  for (const auto& [text, minutes] : cases) {
    OptionsChoice c = open_options();
    c.autosaveMinutes = text;
    apply_options(c);
    EXPECT_EQ(autosaveMinutes, minutes) << text;
  }
}

}  // namespace
