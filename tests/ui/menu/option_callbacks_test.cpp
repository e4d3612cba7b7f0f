// The options menus' callbacks in a generated "OPTIONEN" menu whose buttons 0..11 are the twelve
// option buttons, entered and clicked through the run time: the texts they show, the words they
// change and save, the sounds the switches play or pause on the silent mixer, the difficulty dialog
// driven by scripted events, and the campaign options picture.
#include <array>
#include <optional>

#include "base/globals.h"
#include "base/registry.h"
#include "callback_fixture.h"
#include "core/ambient_sounds.h"
#include "core/sound_fixture.h"
#include "core/text_table.h"
#include "display/frame_present.h"
#include "platform/window/input.h"
#include "testdata/media.h"
#include "ui/menu/menu_callbacks.h"
#include "ui/menu/options_screens.h"
#include "ui/screen/modal_dialog.h"

namespace {

// Bits of settingsFlags. Bits 7 and 8 of the same word hold the difficulty as a number from 0 to
// 3, so changes to either have to keep the other.
constexpr uint32_t kHitPoints = 0x1, kHideDead = 0x2, kRealmMarkers = 0x4, kCondition = 0x8, kAutosave = 0x40;

const std::vector<std::pair<std::string, std::string>> kTexts = {
    {"MT059", "Musik an"},
    {"MT060", "Musik aus"},
    {"MT061", "SFX an"},
    {"MT062", "SFX aus"},
    {"MT063", "Sprache an"},
    {"MT064", "Sprache aus"},
    {"MT067", "Rasterschatten an"},
    {"MT068", "Rasterschatten aus"},
    {"MT070", "Bereiche einblenden"},
    {"MT071", "Bereiche ausblenden"},
    {"MT177", "Stufe: Novize"},
    {"MT178", "Stufe: Veteran"},
    {"MT179", "Stufe: Held"},
    {"MT180", "Stufe: Fardashi"},
    {"MT181", "Hitpoints an"},
    {"MT182", "Hitpoints aus"},
    {"MT183", "Tote Elemente ausblenden"},
    {"MT184", "Tote Elemente belassen"},
    {"MT185", "Reichsmarker an"},
    {"MT186", "Reichsmarker aus"},
    {"MT187", "Kondition an"},
    {"MT188", "Kondition aus"},
    {"MT189", "Spielgeschwindigkeit x 1"},
    {"MT190", "Spielgeschwindigkeit x 2"},
    {"MT191", "Autosave an"},
    {"MT192", "Autosave aus"},
    {"MT193", "Spielgeschwindigkeit x 3"},
    {"MT194", "Spielgeschwindigkeit / 2"},
    {"MT195", "Spielgeschwindigkeit x 5"},
};

constexpr const char* kOptionCallbacks[] = {"MUSIK",  "SFX",     "SPRACHE", "Raster", "Aufber", "HPOO",
                                            "HPOOKB", "REICHOO", "KONOO",   "TIMOO",  "AUTOO",  "STUFE"};
// The values are the button numbers in the generated menu and also indices into kOptionCallbacks,
// so both lists have to keep the same order.
enum Button { MUSIC, EFFECTS, SPEECH, GRID, AREAS, HIT_POINTS, DEAD, REALM, CONDITION, SPEED, AUTOSAVE, LEVEL };

// Lays the buttons out in two rows of six, 80 pixels apart across and 40 down. At 70 x 30 they do
// not overlap, so a click meets one button only. Button 7, for example, lies at x 10 + 80 * 1 = 90
// and y 10 + 40 * 1 = 50.
std::vector<std::string> options_menu() {
  std::vector<std::string> lines{"DEF_MENU:OPTIONEN"};
  for (int i = 0; i < 12; ++i) {
    const int x = 10 + 80 * (i % 6), y = 10 + 40 * (i / 6);
    lines.insert(lines.end(), {"DEF_BUTTON:?", "POS:" + std::to_string(x) + "," + std::to_string(y) + ",70,30",
                               std::string("CALLBACK:") + kOptionCallbacks[i], "BUTTON_END"});
  }
  lines.push_back("MENU_END");
  return lines;
}

uint32_t registry_value(const char* name) {
  // A start value that no test expects, so an entry that the read leaves untouched cannot pass for
  // a saved 0.
  uint32_t value = 0xDEADBEEF;
  read_registry_dword(name, &value);
  return value;
}

// Opens the text table the option buttons take their labels from and starts with the words at 0.
// That means opposite things: in soundFlags a set bit mutes, so 0 is all sounds on, while in
// settingsFlags 0 is each switch off and the lowest difficulty.
class OptionsTest : public callbacktest::CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    ASSERT_TRUE(testdata::write_lng((home.drive_c() / "deu1.lng").string(), kTexts));
    ASSERT_EQ(lngTable1.Open("c:\\deu1.lng"), 1);
    soundFlags = 0;
    settingsFlags = 0;
    settingsFlags2 = 0;
    renderOptions = 0;
  }
  void TearDown() override {
    lngTable1.stream.Close();
    lngTable1.shortCount = lngTable1.longCount = 0;
    soundFlags = 0;
    // The word goes to 5, hit points and realm markers on, not to the 0 that SetUp uses.
    settingsFlags = 5;
    settingsFlags2 = 0;
    renderOptions = 0;
    CallbackTest::TearDown();
  }
  void enter_options() { enter(options_menu()); }
  static std::string text(int button) { return element<MenuButton>(MENU_BUTTON, button)->text; }
};

TEST_F(OptionsTest, EnteringShowsEveryOptionsStateAsItsButtonsText) {
  struct Case {
    uint32_t sound, run, ui, settings, speed;
    std::vector<std::string> texts;
  };
  // In the second case 0x10 mutes the music and 0x4 the speech while the effects stay on. A short
  // list of texts checks only the first buttons; speed and difficulty are checked below in each
  // case, also where the list is empty.
  const Case cases[] = {
      {0,
       0,
       0,
       0,
       0,
       {"Musik an", "SFX an", "Sprache an", "Rasterschatten aus", "Bereiche ausblenden", "Hitpoints aus",
        "Tote Elemente belassen", "Reichsmarker aus", "Kondition aus", "Spielgeschwindigkeit x 1", "Autosave aus",
        "Stufe: Novize"}},
      {0x10 | 0x4,
       0x40,
       0x200,
       kHitPoints | kHideDead | kRealmMarkers | kCondition | kAutosave | (3u << 7),
       4,
       {"Musik aus", "SFX an", "Sprache aus", "Rasterschatten an", "Bereiche einblenden", "Hitpoints an",
        "Tote Elemente ausblenden", "Reichsmarker an", "Kondition an", "Spielgeschwindigkeit x 5", "Autosave an",
        "Stufe: Fardashi"}},
      // Effects off, speech on: each button shows its own bit.
      {0x1 | 0x2 | 0x8, 0, 0, 1u << 7, 3, {"Musik an", "SFX aus", "Sprache an"}},
      {0, 0, 0, 2u << 7, 2, {}},
      {0, 0, 0, 0, 7, {}},
  };
  for (const Case& c : cases) {
    soundFlags = c.sound;
    runFlags = c.run;
    uiFlags = 1 | c.ui;
    settingsFlags = c.settings;
    settingsFlags2 = c.speed;
    enter_options();
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(text(static_cast<int>(i)), c.texts[i]) << "button " << i;
    // Indexed by the stored speed, which is not in order of pace: 3 is half speed and 4 is five
    // times. Values above 4 show as half speed too.
    const char* const speeds[] = {"x 1", "x 2", "x 3", "/ 2", "x 5", "/ 2", "/ 2", "/ 2"};
    EXPECT_EQ(text(SPEED), std::string("Spielgeschwindigkeit ") + speeds[c.speed]);
    const char* const levels[] = {"Novize", "Veteran", "Held", "Fardashi"};
    // The difficulty is bits 7 and 8: 3 << 7 gives index 3, "Fardashi".
    EXPECT_EQ(text(LEVEL), std::string("Stufe: ") + levels[(c.settings >> 7) & 3]);
    reset_menu_state();
    // Set again after the reset, so that the next pass enters its menu with the real action
    // function in place.
    menuHooks.runMenuAction = run_menu_action;
  }
  // OptionsTest's own TearDown does not touch runFlags or uiFlags, so the test puts them back
  // itself.
  runFlags = 0;
  uiFlags = 1;
}

TEST_F(OptionsTest, APlainSwitchTogglesItsBitShowsTheNewStateAndSavesItsWord) {
  struct Case {
    Button button;
    // The switches live in three different words, so each case points at its own.
    std::atomic<uint32_t>* word;
    uint32_t bit;
    const char* on;
    const char* off;
    const char* saved;  // the registry value
  };
  const Case cases[] = {
      {GRID, &runFlags, 0x40, "Rasterschatten an", "Rasterschatten aus", "GH2_RunFlags"},
      {AREAS, &uiFlags, 0x200, "Bereiche einblenden", "Bereiche ausblenden", "GH2_UiFlags"},
      {DEAD, &settingsFlags, kHideDead, "Tote Elemente ausblenden", "Tote Elemente belassen", "EINST"},
      {AUTOSAVE, &settingsFlags, kAutosave, "Autosave an", "Autosave aus", "EINST"},
  };
  enter_options();
  for (const Case& c : cases) {
    // The bits the switch has no business with. Both the word and its registry value have to keep
    // them through the two presses.
    const uint32_t others = c.word->load() & ~c.bit;
    press(c.button);
    EXPECT_EQ(c.word->load(), others | c.bit) << c.on;
    EXPECT_EQ(text(c.button), c.on);
    EXPECT_EQ(registry_value(c.saved), others | c.bit) << c.on;
    press(c.button);
    EXPECT_EQ(c.word->load(), others) << c.off;
    EXPECT_EQ(text(c.button), c.off);
    EXPECT_EQ(registry_value(c.saved), others) << c.off;
  }
  uiFlags = 1;
}

TEST_F(OptionsTest, RealmMarkersAndConditionStayOffWithoutHitPoints) {
  // The three switches form a chain: condition needs realm markers, and these need hit points.
  // Autosave is set as well to show that a bit outside the chain survives.
  settingsFlags = kHitPoints | kRealmMarkers | kCondition | kAutosave;
  enter_options();
  press(HIT_POINTS);
  EXPECT_EQ(settingsFlags.load(), kAutosave) << "switching hit points off takes both along";
  EXPECT_EQ(text(HIT_POINTS), "Hitpoints aus");
  EXPECT_EQ(text(REALM), "Reichsmarker aus");
  EXPECT_EQ(text(CONDITION), "Kondition aus");
  EXPECT_EQ(registry_value("EINST"), kAutosave);

  // With hit points off both presses have no effect, neither on the bits nor on the texts.
  press(REALM);
  press(CONDITION);
  EXPECT_EQ(settingsFlags.load(), kAutosave);
  EXPECT_EQ(text(REALM), "Reichsmarker aus");
  EXPECT_EQ(text(CONDITION), "Kondition aus");

  press(HIT_POINTS);
  press(CONDITION);
  EXPECT_EQ(settingsFlags.load(), kAutosave | kHitPoints) << "condition needs the realm markers too";
  press(REALM);
  press(CONDITION);
  EXPECT_EQ(settingsFlags.load(), kAutosave | kHitPoints | kRealmMarkers | kCondition);
  EXPECT_EQ(text(CONDITION), "Kondition an");

  press(REALM);
  EXPECT_EQ(settingsFlags.load(), kAutosave | kHitPoints) << "realm markers off take the condition along";
  EXPECT_EQ(text(REALM), "Reichsmarker aus");
  EXPECT_EQ(text(CONDITION), "Kondition aus");
  EXPECT_EQ(registry_value("EINST"), kAutosave | kHitPoints);
}

TEST_F(OptionsTest, TheSpeedCyclesThroughFourStepsAndReachesFiveOnlyWithTheRenderOption) {
  struct Case {
    uint32_t renderOption;
    std::vector<std::string> steps;
  };
  // The stored speed goes 0, 1, 2, 3 and back to 0; with render option 0x1000 it takes 4 after 3
  // and then returns to 0. Five presses therefore end at 1 in the first case and at 0 in the
  // second.
  const Case cases[] = {
      {0, {"x 2", "x 3", "/ 2", "x 1", "x 2"}},
      {0x1000, {"x 2", "x 3", "/ 2", "x 5", "x 1"}},
  };
  for (const Case& c : cases) {
    renderOptions = c.renderOption;
    settingsFlags2 = 0x300;  // the bits above the speed stay
    enter_options();
    for (const std::string& step : c.steps) {
      press(SPEED);
      EXPECT_EQ(text(SPEED), "Spielgeschwindigkeit " + step) << c.renderOption;
    }
    const uint32_t chosen = settingsFlags2.load();
    // The speed takes the low byte only; 0x300 has to come through the presses unchanged.
    EXPECT_EQ(chosen & ~0xFFu, 0x300u);
    // Cleared first, so that the value compared below can only come from the registry.
    settingsFlags2 = 0;
    read_registry_dword("EINST_S", reinterpret_cast<uint32_t*>(&settingsFlags2));
    EXPECT_EQ(settingsFlags2.load(), chosen) << "the speed is found again when the settings are read back";
    reset_menu_state();
    menuHooks.runMenuAction = run_menu_action;
  }
}

// The options menu over the silent mixer with a sound archive that holds the effect and speech
// previews, on a clock that stands still so what was started keeps playing.
class SoundOptionsTest : public OptionsTest {
 protected:
  // The first two are the previews the switches play; the other two are samples that the test of
  // apply_sound_settings starts itself.
  static constexpr int kEffect = 51010, kSpeech = 1001, kLoop = 60050, kShot = 60051;
  void SetUp() override {
    OptionsTest::SetUp();
    // The device is an optional so that it can be opened after the base SetUp and closed in the
    // middle of TearDown, before the sound system is reset.
    device.emplace();
    // Each entry's bytes are made from its number, and started() finds the number again from the
    // size of the sample that was played.
    for (int n : {kEffect, kSpeech, kLoop, kShot}) archive.add(n, soundtest::sample_bytes(n));
    archive.install();
    // At 128 a class volume leaves a sound's own volume as it is: 100 * 128 >> 7 is 100.
    for (auto* volume : {&sfxVolume, &speechVolume, &backgroundVolume, &menuVolume, &musicVolume}) *volume = 128;
  }
  void TearDown() override {
    // The rows are global, so they must not keep handles of a device that is about to close.
    for (AmbientRow& row : ambientRows) row.handle = AMBIENT_NO_HANDLE;
    device.reset();
    reset_sound_system();
    OptionsTest::TearDown();
  }
  // Samples started since the last call: (entry, volume, pan).
  std::vector<std::array<int, 3>> started() {
    std::vector<std::array<int, 3>> out;
    for (const plat::SoundEvent& e : plat::sound_recorded())
      if (e.kind == plat::SoundEvent::kSampleStart) out.push_back({archive.index_of_size(e.bytes), e.volume, e.pan});
    plat::sound_record_clear();
    return out;
  }

  // Declared before the archive and the device, so the clock is created first and destroyed last.
  gh2test::FakeClockScope clock;
  soundtest::SoundArchive archive{61000};
  std::optional<soundtest::HeadlessSoundDevice> device;
};

using Started = std::vector<std::array<int, 3>>;

TEST_F(SoundOptionsTest, TheEffectsAndSpeechSwitchesPlayTheirPreviewOnlyWhenSwitchedOn) {
  enter_options();
  press(EFFECTS);
  // The one button sets three mute bits, 0xB together; the speech bit 0x4 is left to its own
  // button.
  EXPECT_EQ(soundFlags.load(), 0x1u | 0x2 | 0x8) << "effects take background and interface along";
  EXPECT_EQ(text(EFFECTS), "SFX aus");
  EXPECT_EQ(started(), Started{});
  EXPECT_EQ(registry_value("GH2_SND_ONOFF"), 0xBu);
  press(EFFECTS);
  EXPECT_EQ(soundFlags.load(), 0u);
  EXPECT_EQ(started(), (Started{{kEffect, 100, 64}}));

  press(SPEECH);
  EXPECT_EQ(text(SPEECH), "Sprache aus");
  EXPECT_EQ(started(), Started{});
  press(SPEECH);
  EXPECT_EQ(text(SPEECH), "Sprache an");
  EXPECT_EQ(started(), (Started{{kSpeech, 100, 64}}));
  EXPECT_EQ(registry_value("GH2_SND_ONOFF"), 0u);
}

TEST_F(SoundOptionsTest, TheEffectsSliderSetsTheOtherClassesAndAdjustsOnePreview) {
  enter_options();
  EXPECT_EQ(sfxPreviewSample, -1);
  sfxVolume = 64;
  // Called directly, as a slider would after it has changed sfxVolume. The callback copies the
  // value to the other three classes, saves all four and sees to the preview.
  SFX(CALLBACK_VALUE, nullptr, 0, 0);
  EXPECT_EQ(menuVolume.load(), 64);
  EXPECT_EQ(speechVolume.load(), 64);
  EXPECT_EQ(backgroundVolume.load(), 64);
  // The effects slider previews with the speech sample, not with the one its switch plays. At 64
  // the volume is 100 * 64 >> 7 = 50.
  EXPECT_EQ(started(), (Started{{kSpeech, 100 * 64 >> 7, 64}})) << "the preview plays at the speech volume";
  ASSERT_GE(sfxPreviewSample, 0);
  const int preview = sfxPreviewSample;

  sfxVolume = 96;
  SFX(CALLBACK_VALUE, nullptr, 0, 0);
  EXPECT_EQ(started(), Started{}) << "a playing preview is not started again";
  EXPECT_EQ(sfxPreviewSample, preview);
  // The running sample takes the new volume: 96 * 100 >> 7 = 75.
  EXPECT_EQ(plat::AIL_sample_volume(sample_handle(preview)), 96 * 100 >> 7);
  for (const char* name : {"GH2_VOL_SFX", "GH2_VOL_BGR", "GH2_VOL_SPR", "GH2_VOL_MEN"})
    EXPECT_EQ(registry_value(name), 96u) << name;

  // The clock stands still, so the preview would not end by itself; it is ended by hand to show
  // that the next change starts a new one.
  plat::AIL_end_sample(sample_handle(preview));
  SFX(CALLBACK_VALUE, nullptr, 0, 0);
  EXPECT_EQ(started().size(), 1u) << "an ended preview is started anew";

  musicVolume = 33;
  MUSIK(CALLBACK_VALUE, nullptr, 0, 0);
  EXPECT_EQ(registry_value("GH2_VOL_MUS"), 33u);
}

TEST_F(SoundOptionsTest, ApplyingTheSettingsPausesTheBackgroundLoopsApartFromOtherSamples) {
  const int loop = play_sample(nullptr, kLoop, 100, 64, -1, 0);
  const int shot = play_sample(nullptr, kShot, 100, 64, -1, 1);
  ASSERT_GE(loop, 0);
  ASSERT_GE(shot, 0);
  // Putting the handle into the wind row is what makes this sample a background loop; the shot is
  // in no row. The end handler set next is the one that belongs to that loop.
  ambientRows[ROW_WIND].handle = static_cast<uint8_t>(loop);
  plat::AIL_register_EOS_callback(sample_handle(loop), on_wind_sample_end);
  auto status = [](int handle) { return plat::AIL_sample_status(sample_handle(handle)); };

  struct Case {
    uint32_t flags;
    int loopStatus, shotStatus;
    bool restarts;
  };
  // The cases run one after the other on the same two samples, so each row with 0 checks that what
  // was paused goes on. The loop stops just where the background is muted. The shot stops in the
  // rows that mute the interface, while muting the effects alone leaves it playing.
  const Case cases[] = {
      {SOUND_MUTE_BACKGROUND, plat::kSoundStopped, plat::kSoundPlaying, false},
      {0, plat::kSoundPlaying, plat::kSoundPlaying, true},
      {SOUND_MUTE_EFFECTS | SOUND_MUTE_INTERFACE, plat::kSoundPlaying, plat::kSoundStopped, true},
      {SOUND_MUTE_EFFECTS, plat::kSoundPlaying, plat::kSoundPlaying, true},
      {SOUND_MUTE_SPEECH | SOUND_MUTE_INTERFACE | SOUND_MUTE_BACKGROUND, plat::kSoundStopped, plat::kSoundStopped,
       false},
      {0, plat::kSoundPlaying, plat::kSoundPlaying, true},
  };
  for (const Case& c : cases) {
    soundFlags = c.flags;
    apply_sound_settings();
    EXPECT_EQ(status(loop), c.loopStatus) << c.flags;
    EXPECT_EQ(status(shot), c.shotStatus) << c.flags;
    // The handler can only be read by setting another, which returns the old one, so it is swapped
    // out for null and put back below. A paused loop has to lose its handler and get it back on
    // resuming.
    plat::EndOfSampleHandler handler = plat::AIL_register_EOS_callback(sample_handle(loop), nullptr);
    EXPECT_EQ(handler == on_wind_sample_end, c.restarts) << c.flags;
    plat::AIL_register_EOS_callback(sample_handle(loop), handler);
  }
}

TEST_F(SoundOptionsTest, TheMusicSwitchPausesAndResumesTheTrack) {
  const auto track = home.drive_c() / "track.wav";
  ASSERT_TRUE(testdata::write_wav(track.string(), 22050, 22050));
  // The stream is opened but not started, so the first press has nothing to pause and the second
  // starts the track. Only the third and fourth show a real pause and resume.
  musicStream = plat::AIL_open_stream(digitalDriver, track.string().c_str(), 0);
  ASSERT_NE(musicStream, nullptr);
  enter_options();
  EXPECT_EQ(text(MUSIC), "Musik an");
  press(MUSIC);
  EXPECT_EQ(text(MUSIC), "Musik aus");
  EXPECT_EQ(plat::AIL_stream_status(musicStream), plat::kSoundDone) << "a track that never started stays so";
  press(MUSIC);
  EXPECT_EQ(plat::AIL_stream_status(musicStream), plat::kSoundPlaying) << "a track that never started starts";
  press(MUSIC);
  EXPECT_EQ(plat::AIL_stream_status(musicStream), plat::kSoundStopped);
  EXPECT_EQ(registry_value("GH2_SND_ONOFF"), 0x10u);
  press(MUSIC);
  EXPECT_EQ(plat::AIL_stream_status(musicStream), plat::kSoundPlaying);
  plat::AIL_close_stream(musicStream);
  // Cleared after closing, so that the teardown does not meet a closed stream.
  musicStream = nullptr;
}

// The difficulty dialog run by "DIALOG:Spielstufe" with scripted events.
class DifficultyTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    ASSERT_TRUE(testdata::write_lng(
        (home.drive_c() / "deu2.lng").string(),
        {{"SpWahl", "Schwierigkeit"}, {"SpSt1", "Leicht"}, {"SpSt2", "Mittel"}, {"SpSt3", "Schwer"}}));
    ASSERT_EQ(lngTable2.Open("c:\\deu2.lng"), 1);
    enter({"DEF_MENU:NEU", "DEF_BUTTON:Neu", "POS:10,10,70,30", "DEF_ACTION:", "DIALOG:Spielstufe", "ACTION_END",
           "BUTTON_END", "MENU_END"});
    // Notes at each poll of the dialog which row is drawn in white, the colour of the selected
    // row. Tests can thus follow the selection pass by pass and not only see the final choice.
    screentest::onPoll = [this] {
      for (const auto& t : screentest::drawn_texts())
        if (t.text == "Leicht" || t.text == "Mittel" || t.text == "Schwer")
          if (t.colour == plat::gdi::RGB(255, 255, 255)) lit.push_back(t.text);
    };
  }
  void TearDown() override {
    // Key states outlive a test, so any key that was held down is released here.
    for (int vk : {plat::VK_UP, plat::VK_DOWN, plat::VK_TAB}) plat::input_key(vk, false);
    lngTable2.stream.Close();
    lngTable2.shortCount = lngTable2.longCount = 0;
    OptionsTest::TearDown();
  }
  // Runs the dialog over the events; the choice it returned.
  int32_t run(std::vector<screentest::ScriptedEvent> events) {
    lit.clear();
    screentest::scriptedEvents.assign(events.begin(), events.end());
    press(0);
    EXPECT_TRUE(screentest::scriptedEvents.empty());
    return dialogResult;
  }
  static screentest::ScriptedEvent key(int32_t k) { return {IE_KEY, 0, 0, 0, k}; }
  static screentest::ScriptedEvent at(int32_t x, int32_t y, int32_t left = 0) { return {IE_MOUSE, x, y, left}; }

  std::vector<std::string> lit;  // the row shown white at each pass
};

TEST_F(DifficultyTest, EnterWithoutMovingChoosesTheFirstRow) {
  // 0x180 is the highest difficulty. The dialog still begins on the first row, so Enter clears
  // both bits and leaves autosave alone.
  settingsFlags = 0x180 | kAutosave;
  EXPECT_EQ(run({key(13)}), 0);
  EXPECT_EQ(settingsFlags.load(), kAutosave);
}

TEST_F(DifficultyTest, AClickChoosesTheRowUnderItAndSetsTheDifficultyBits) {
  struct Case {
    int32_t x, y;
    int32_t choice;  // -1: the dialog goes on (ended by Enter on row 0)
  };
  // The rows are 50 pixels high: 251 to 299 is row 0, 300 to 349 row 1 and up to 399 row 2, with x
  // from 300 to 724. The last four cases lie one pixel outside each edge.
  const Case cases[] = {{512, 251, 0},  {512, 299, 0},  {300, 300, 1},  {724, 349, 1}, {512, 399, 2},
                        {512, 250, -1}, {299, 320, -1}, {725, 320, -1}, {512, 400, -1}};
  for (const Case& c : cases) {
    settingsFlags = kAutosave;
    // A click outside the rows leaves the dialog open, so those cases add an Enter, which takes
    // row 0.
    const int32_t choice = run(c.choice >= 0 ? std::vector{at(c.x, c.y, 1)} : std::vector{at(c.x, c.y, 1), key(13)});
    EXPECT_EQ(choice, std::max(c.choice, 0)) << c.x << "," << c.y;
    // The choice goes into bits 7 and 8: row 2 gives 2 << 7 = 0x100 beside the kept autosave bit.
    EXPECT_EQ(settingsFlags.load(), kAutosave | static_cast<uint32_t>(std::max(c.choice, 0)) << 7) << c.x << "," << c.y;
  }
}

TEST_F(DifficultyTest, ThePointerAndTheArrowKeysMoveTheSelection) {
  // The dialog moves by the held state of the key; key(0) only gives it a pass in which to look.
  // Two passes go from row 0 to 2 and then to 1, which Enter takes.
  plat::input_key(plat::VK_UP, true);
  EXPECT_EQ(run({key(0), key(0), key(13)}), 1) << "up from the first row wraps to the last";
  // The first pass shows the dialog before any event, with the first row lit.
  EXPECT_EQ(lit, (std::vector<std::string>{"Leicht", "Schwer", "Mittel"}));
  plat::input_key(plat::VK_UP, false);

  // Tab moves the other way: three passes go through rows 1 and 2 and back to 0.
  plat::input_key(plat::VK_TAB, true);
  EXPECT_EQ(run({key(0), key(0), key(0), key(13)}), 0);
  plat::input_key(plat::VK_TAB, false);

  EXPECT_EQ(run({at(512, 300), at(512, 320), at(512, 360), at(100, 360), key(13)}), 2)
      << "y 300 lies on the line and selects nothing; outside the rows the selection stays";
  EXPECT_EQ(lit, (std::vector<std::string>{"Leicht", "Leicht", "Mittel", "Schwer", "Schwer"}));
}

// The campaign options picture with menu pictures 101..116 as blocks of colours of their own.
class InfoPictureTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    // The fixture's menu archive has to be closed before it is written anew with the extra
    // pictures and opened again.
    close_lib(&menuLib);
    std::map<int, testdata::ArchiveEntry> extra;
    for (int n = 101; n <= 116; ++n) extra[n] = screentest::solid_menu_picture(index(n));
    screentest::write_menu_archive(home.drive_c() / "data", -1, extra);
    ASSERT_NE(open_lib(&menuLib, "c:\\data\\menu.dat", "c:\\data\\menu.key", 1), nullptr);
    // The place is reckoned in bytes and halved, as the bank holds 16-bit colours. index(n) is
    // already a byte offset: picture 101 has 160, which is colour 80 of its palette, and picture
    // 116 has 190, colour 95.
    for (int n = 101; n <= 116; ++n) paletteBanks[(16 * kPaletteBankBytes + 16 * 256 + index(n)) / 2] = colour(n);
    enter({"DEF_MENU:Optionen_kampa", "DEF_FUNK:f", "POS:0,0,10,10", "MODE:OnDraw", "DEF_ACTION:", "CALLBACK:DrawInfo",
           "ACTION_END", "FUNK_END", "MENU_END"});
  }
  static uint8_t index(int n) { return static_cast<uint8_t>(2 * (80 + n - 101)); }
  // One colour for each picture, 0x3065 for 101, so that a pixel on the screen tells which picture
  // was drawn there.
  static uint16_t colour(int n) { return static_cast<uint16_t>(0x3000 + n); }
  // The picture whose colour covers (x, y), 0 for none.
  int picture_at(int32_t x, int32_t y) {
    const uint16_t pixel = back_pixel(x, y);
    for (int n = 101; n <= 116; ++n)
      if (pixel == colour(n)) return n;
    return 0;
  }
};

TEST_F(InfoPictureTest, TheSwitchesChooseThePicturesDrawnInsideTheirClips) {
  struct Case {
    uint32_t run, settings;
    int picture;
  };
  // The cases fit 101 plus one for each of hit points, realm markers and condition that is on,
  // plus 8 with run flag 0x40. The last case gives 101 + 2 + 8 = 111; hiding the dead and autosave
  // add nothing. The second picture is the first plus 4, which takes the range up to 116.
  const Case cases[] = {
      {0, 0, 101},
      {0, kHitPoints, 102},
      {0, kHitPoints | kRealmMarkers | kCondition, 104},
      {0x40, kRealmMarkers, 110},
      {0x40, kHitPoints | kCondition | kHideDead | kAutosave, 111},
  };
  for (const Case& c : cases) {
    runFlags = c.run;
    settingsFlags = c.settings;
    // The menu is not entered again between the cases: the pictures are chosen anew at each draw.
    draw();
    EXPECT_EQ(picture_at(370, 437), c.picture);
    EXPECT_EQ(picture_at(377, 444), c.picture);
    EXPECT_EQ(picture_at(462, 437), 0) << "the second picture's clip begins at x 463";
    EXPECT_EQ(picture_at(463, 440), c.picture + 4);
    EXPECT_EQ(renderTarget.clipLeft, 0) << "the clip is the whole screen again";
    EXPECT_EQ(renderTarget.clipRight, 1024);
  }
  // Put back here, since OptionsTest's own TearDown leaves runFlags alone.
  runFlags = 0;
}

}  // namespace
