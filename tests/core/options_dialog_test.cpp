/*
 * Drives the option dialogs with simulated clicks and checks the shared words they read and
 * change: pause, sound, run, render and fog flags. A test opens the chooser, clicks one of its
 * buttons to replace it with a dialog, then reaches the controls there by id. The peace choice is
 * tested without a dialog, by calling its functions and recording what they pass to the hooks. The
 * last tests look at the drawn texts and at the state of playing sound handles.
 */
#include "core/options_dialog.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/reset.h"
#include "base/shared_flags.h"
#include "core/ambient_sounds.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "core/reset.h"
#include "core/sound_system.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/text_recorder.h"
#include "sound_fixture.h"
#include "support/testsupport.h"

namespace {

// The dialogs on a fake clock (the pause waits pass at once when unanswered).
class OptionsDialogTest : public ::testing::Test {
 protected:
  OptionsDialogTest() {
    coreHooks.d3dMode = [] { return 0; };
  }
  // Clicks the middle of a control of the front dialog.
  static void click(int id) {
    // Control rectangles are relative to their dialog, so the dialog's corner is added to get the
    // point to click. A failed ASSERT leaves only this helper: the missing id is reported and the
    // caller goes on without a click.
    DialogBox* d = open_dialogs().back().get();
    const DialogControl* c = d->control(id);
    ASSERT_NE(c, nullptr) << id;
    dialog_click(d->rect.left + (c->rect.left + c->rect.right) / 2, d->rect.top + (c->rect.top + c->rect.bottom) / 2);
  }
  // Opens the chooser and picks the button.
  static DialogBox* open_from_chooser(int button) {
    // The click replaces the chooser, so the dialog is looked up again afterwards; a pointer to
    // the chooser taken before the click must not be used any more.
    open_options_dialog();
    click(button);
    return current_options_dialog();
  }

  gh2test::FakeClockScope fake;
  gh2test::ResetState state{reset_core_state, reset_base_state};
};

TEST_F(OptionsDialogTest, ChooserPausesAndClosingAnyDialogEndsThePause) {
  // The player's own pause is set first so that the loop can check both pause bits after a dialog
  // closes, not just the request made by the dialog.
  plat::flags_set(controlFlags, CF_PLAYER_PAUSE);
  open_options_dialog();
  ASSERT_NE(current_options_dialog(), nullptr);
  EXPECT_EQ(current_options_dialog()->resource, DLG_OPTIONS_CHOOSER);
  EXPECT_TRUE(plat::flags_test(controlFlags, CF_PAUSE_REQUEST));
  open_options_dialog();  // a second call only brings it to the front
  EXPECT_EQ(open_dialogs().size(), 1u);

  for (int button : {1024, 1025, 1026}) {
    click(button);
    DialogBox* d = current_options_dialog();
    ASSERT_NE(d, nullptr) << button;
    EXPECT_EQ(open_dialogs().size(), 1u) << button;  // the chooser has gone, the pause stays
    EXPECT_TRUE(plat::flags_test(controlFlags, CF_PAUSE_REQUEST)) << button;
    click(kCloseButton);
    EXPECT_EQ(current_options_dialog(), nullptr) << button;
    EXPECT_FALSE(plat::flags_test(controlFlags, CF_PAUSE_REQUEST | CF_PLAYER_PAUSE)) << button;
    EXPECT_TRUE(open_dialogs().empty()) << button;
    // Brings the chooser back for the next button; after the last pass it stays open for the
    // cancel check below.
    open_options_dialog();
  }
  click(kCloseButton);  // "Abbrechen" of the chooser
  EXPECT_EQ(current_options_dialog(), nullptr);
  EXPECT_FALSE(plat::flags_test(controlFlags, CF_PAUSE_REQUEST));
}

TEST_F(OptionsDialogTest, GameOptionsShowAndSetTheirWords) {
  // The sound boxes show the opposite of their bits: a set mute or pause bit leaves the box empty.
  // So 1004 and 1008 start empty here, while 1005 starts checked because its bit is clear.
  soundFlags = SOUND_MUTE_SPEECH | SOUND_MUSIC_PAUSED;
  uiFlags = 0;
  sfxVolume = 100;
  plat::flags_set(runFlags, RF_EDGE_SCROLL);
  DialogBox* d = open_from_chooser(1024);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->checked(1004));  // music paused
  EXPECT_TRUE(d->checked(1005));
  EXPECT_FALSE(d->checked(1008));
  EXPECT_TRUE(d->checked(1010));
  EXPECT_FALSE(d->checked(1013));
  EXPECT_EQ(d->position(1019), 100);

  click(1013);  // minimap on
  click(1010);  // autoscroll off
  click(1008);  // speech on
  EXPECT_TRUE(plat::flags_test(uiFlags, 0x1));
  EXPECT_FALSE(plat::flags_test(runFlags, RF_EDGE_SCROLL));
  // Only the speech bit was cleared by the click on 1008; the music pause from the start of the
  // test has to survive it.
  EXPECT_EQ(soundFlags.load(), SOUND_MUSIC_PAUSED);

  // The slider's right end is the loudest.
  const DialogControl* slider = d->control(1020);
  // One pixel in from the right edge keeps the click inside the control.
  dialog_click(d->rect.left + slider->rect.right - 1, d->rect.top + slider->rect.top + 5);
  EXPECT_EQ(backgroundVolume.load(), 127);
}

// A set bit 0x40 shows as an empty box 1024. With mode 4 the click checks the box and clears the
// bit; with mode 0 the same click changes neither.
TEST_F(OptionsDialogTest, HardwareRenderingNeedsAHardwareDevice) {
  for (int device : {0, 4}) {
    coreHooks.renderOptions->store(0x40);
    // The unary plus turns each lambda into a plain function pointer, which gives both arms of the
    // choice the same type.
    coreHooks.d3dMode = device == 4 ? +[] { return 4; } : +[] { return 0; };
    DialogBox* d = open_from_chooser(1026);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->checked(1024));
    click(1024);
    EXPECT_EQ(d->checked(1024), device == 4) << device;
    EXPECT_EQ(coreHooks.renderOptions->load() & 0x40, device == 4 ? 0u : 0x40u) << device;
    click(1011);  // "Info"
    EXPECT_EQ(coreHooks.renderOptions->load() & 0x1, 0x1u);
    click(kCloseButton);
  }
}

TEST_F(OptionsDialogTest, CheatBoxesReadTheirOwnBits) {
  struct Case {
    uint32_t fog;
    std::vector<int> checked;
  };
  // Box 1014 is checked while FOW_SIGHT_SCREEN is clear, so it is listed in each row without that
  // bit and missing from the one with it. The other boxes are checked while their bit is set.
  const Case cases[] = {
      {0, {1014}},
      {FOW_PEACE_NEUTRALS, {1014, 1017}},
      {FOW_PEACE_MONSTERS | FOW_SIGHT_SCREEN, {1023}},
      {FOW_HIDDEN_TROOPS | FOW_ENEMY_SIGHT | FOW_PEACE_ORCS, {1014, 1016, 1025, 1010}},
  };
  for (const Case& c : cases) {
    coreHooks.fogOfWar->store(c.fog);
    DialogBox* d = open_from_chooser(1025);
    ASSERT_NE(d, nullptr);
    for (int id : {1014, 1015, 1016, 1025, 1024, 1010, 1011, 1017, 1023}) {
      const bool expected = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
      // std::hex stays in force on the stream, so std::dec is needed to print the box id in
      // decimal again.
      EXPECT_EQ(d->checked(id), expected) << std::hex << c.fog << std::dec << " box " << id;
    }
    click(1014);  // "Sichtschirm aus" works the other way round
    // The XOR expects the bit flipped from whatever the row started with: set becomes clear and
    // clear becomes set.
    EXPECT_EQ(coreHooks.fogOfWar->load() & FOW_SIGHT_SCREEN, (c.fog & FOW_SIGHT_SCREEN) ^ FOW_SIGHT_SCREEN);
    // The next row must open its dialog anew, because the boxes are expected to show that row's
    // fog word.
    close_all_dialogs();
    reset_options_dialog();
  }
}

TEST(PeaceChoice, SeatsFollowTheMarkedRealms) {
  struct Case {
    uint32_t fog;
    int seat0, seat1;
  };
  // In these rows seat 0 gets a marked realm, with realm 1 before the others, and seat 1 an
  // unmarked one: 1 if it is unmarked, else 4, then 3, then 2. With nothing marked both seats get
  // 1; 0x1F00 gives 1 and 4, as Imperium alone does.
  const Case cases[] = {
      {0, 1, 1},
      {FOW_PEACE_ORCS, 4, 1},
      {FOW_PEACE_NEUTRALS, 0, 1},
      {FOW_PEACE_MONSTERS, 2, 1},
      {FOW_PEACE_IMPERIUM, 1, 4},
      {FOW_PEACE_IMPERIUM | FOW_PEACE_ORCS, 1, 3},
      {FOW_PEACE_IMPERIUM | FOW_PEACE_ORCS | FOW_PEACE_DWARVES | FOW_PEACE_NEUTRALS, 1, 2},
      {0x1F00, 1, 4},
  };
  for (const Case& c : cases) {
    const PeaceSeats s = peace_seats(c.fog);
    EXPECT_EQ(s.seat0, c.seat0) << std::hex << c.fog;
    EXPECT_EQ(s.seat1, c.seat1) << std::hex << c.fog;
  }
}

// The recorded values live at file scope because the hook lambdas below capture nothing and can
// reach only objects with static storage.
int hostility[5][5];
std::vector<std::tuple<int, int, uint32_t>> refills;

TEST(PeaceChoice, OkSetsHostilityAndRefillsThePlayers) {
  gh2test::ResetState state{reset_core_state, reset_base_state};
  // -1 stands for a pair the hook was not called for, which keeps it apart from 0 (peace) and 1
  // (hostile).
  for (auto& row : hostility)
    for (int& v : row) v = -1;
  refills.clear();
  coreHooks.setRealmHostility = [](int a, int b, int h) { hostility[a][b] = h; };
  coreHooks.refillPlayers = [](int s0, int s1, uint32_t marked) { refills.emplace_back(s0, s1, marked); };
  // Marks realms 4 and 3. Two marked realms (4 and 3) or two unmarked ones (1 and 0, 2 and 1) get
  // 0; a marked and an unmarked one (4 and 0, 1 and 3) get 1.
  apply_peace_choice(FOW_PEACE_ORCS | FOW_PEACE_DWARVES);
  EXPECT_EQ(seatRealms[0], 4);
  EXPECT_EQ(seatRealms[1], 1);
  // Seat 0 (orcs) at peace with the marked realms, hostile to the others; seat 1 (Imperium) the
  // other way round.
  EXPECT_EQ(hostility[4][3], 0);
  EXPECT_EQ(hostility[3][4], 0);
  EXPECT_EQ(hostility[4][0], 1);
  EXPECT_EQ(hostility[1][4], 1);
  EXPECT_EQ(hostility[1][3], 1);
  EXPECT_EQ(hostility[1][0], 0);
  EXPECT_EQ(hostility[2][1], 0);
  EXPECT_EQ(hostility[4][1], 1);
  // The refill mask has bit n for realm n, here 16 + 8 = 24, and the players are refilled exactly
  // once.
  EXPECT_EQ(refills, (std::vector<std::tuple<int, int, uint32_t>>{{4, 1, (1u << 4) | (1u << 3)}}));
}

TEST_F(OptionsDialogTest, OpenDialogsAreDrawnIntoTheGameWindow) {
  plat::gdi::text_record(true);
  plat::gdi::clear_text_calls();
  open_from_chooser(1026);
  plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb565);
  plat::dd::SurfaceDesc desc;
  desc.width = 1024;
  desc.height = 768;
  plat::dd::Surface* surface = nullptr;
  ASSERT_EQ(plat::dd::create_surface(desc, &surface), plat::dd::DD_OK);
  plat::gdi::HDC hdc = plat::gdi::get_surface_dc(surface);
  ASSERT_NE(hdc, nullptr);
  draw_open_dialogs(hdc);
  // The device context belongs to the surface, so it is given back before the surface is released.
  plat::gdi::release_dc(hdc);
  plat::dd::release_surface(surface);
  std::vector<std::string> texts;
  for (const auto& call : plat::gdi::recorded_text_calls()) texts.push_back(call.text);
  plat::gdi::text_record(false);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "System Optionen"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Cach Schatten"), texts.end());
}

// Muting one kind of sound leaves the other playing: handle 0 plays an effect, handle 1 an ambient row.
class OptionsSoundTest : public soundtest::SoundTest {};

TEST_F(OptionsSoundTest, MutingBackgroundAndEffectsStopsOnlyTheirOwnHandles) {
  archive.add(60000, soundtest::sample_bytes(1));
  archive.add(60001, soundtest::sample_bytes(2));
  archive.install();
  // Loop flag 0 repeats a sample without end, so a handle that is found stopped later was stopped
  // by a click and did not simply run out.
  ASSERT_EQ(play_sample(nullptr, 60000, 100, 64, 0, 0), 0);
  ASSERT_EQ(play_sample(nullptr, 60001, 100, 64, 1, 0), 1);
  // Being named in an ambient row makes handle 1 follow the background box; handle 0 is in no row
  // and follows the effects box.
  ambientRows[ROW_WATER].handle = 1;
  open_options_dialog();
  DialogBox* chooser = current_options_dialog();
  const DialogControl* b = chooser->control(1024);
  dialog_click(chooser->rect.left + b->rect.left + 2, chooser->rect.top + b->rect.top + 2);
  DialogBox* d = current_options_dialog();
  ASSERT_NE(d, nullptr);
  auto toggle = [&](int id) {
    const DialogControl* c = d->control(id);
    dialog_click(d->rect.left + c->rect.left + 2, d->rect.top + c->rect.top + 2);
  };
  struct Step {
    int box;
    int effect, ambient;  // statuses afterwards
  };
  // Both kinds are muted and then restored in the same order, so each is seen to stop and to
  // resume while the other keeps its state.
  const Step steps[] = {
      {1006, plat::kSoundPlaying, plat::kSoundStopped},  // background muted
      {1005, plat::kSoundStopped, plat::kSoundStopped},  // effects muted
      {1006, plat::kSoundStopped, plat::kSoundPlaying},  // background back
      {1005, plat::kSoundPlaying, plat::kSoundPlaying},
  };
  for (const Step& s : steps) {
    toggle(s.box);
    EXPECT_EQ(plat::AIL_sample_status(sample_handle(0)), s.effect) << s.box;
    EXPECT_EQ(plat::AIL_sample_status(sample_handle(1)), s.ambient) << s.box;
  }
  close_all_dialogs();
  reset_options_dialog();
}

}  // namespace
