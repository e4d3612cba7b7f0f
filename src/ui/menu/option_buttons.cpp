// The twelve option buttons of the options menus, the two volume sliders' changes, and the
// campaign options picture that shows the display switches.
#include <algorithm>
#include <atomic>

#include "base/globals.h"
#include "base/registry.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "core/sound_system.h"
#include "core/text_table.h"
#include "display/frame_present.h"
#include "platform/sound/sound.h"
#include "render/primitives/render_target.h"
#include "ui/menu/callback_draw.h"
#include "ui/menu/callback_types.h"
#include "ui/menu/menu_access.h"
#include "ui/menu/menu_pictures.h"
#include "ui/menu/options_screens.h"

// Number of the sample last started by the effects slider, -1 for none. It outlives the call so
// that further slider changes can adjust a preview that is still playing.
int32_t sfxPreviewSample = -1;

namespace {

// settingsFlags bits of the display switches.
enum : uint32_t { SET_HIT_POINTS = 0x1, SET_HIDE_DEAD = 0x2, SET_REALM_MARKERS = 0x4, SET_CONDITION = 0x8 };
constexpr uint32_t kAutosave = 0x40;
// The difficulty takes bits 7 and 8 of settingsFlags, directly above the autosave bit, and so
// ranges from 0 to 3.
constexpr int kDifficultyShift = 7;
constexpr uint32_t kGridShadow = RF_VIEW_OPTION;
// The game speed is the low byte of settingsFlags2; changes must leave the higher bits alone.
constexpr uint32_t kSpeedMask = 0xFF;
constexpr uint32_t kFastestSpeedOption = 0x1000;  // renderOptions: the speed reaches x 5

constexpr int32_t kEffectSample = 51010, kSpeechSample = 1001;
constexpr int kPreviewVolume = 100, kCentre = 64, kPlayOnce = 1;

enum : int32_t { BUTTON_REALM_MARKERS = 7, BUTTON_CONDITION = 8 };

// An option that shows one bit of a word as one of two texts.
struct Switch {
  int32_t button;
  std::atomic<uint32_t>* word;
  uint32_t bit;
  const char* setKey;
  const char* clearKey;
};
// A set bit silences in the sound switches, so the effects and speech buttons play their test
// sample when the bit is clear.
const Switch kMusic{0, &soundFlags, SOUND_MUSIC_PAUSED, "MT060", "MT059"};
const Switch kEffects{1, &soundFlags, SOUND_MUTE_EFFECTS, "MT062", "MT061"};
const Switch kSpeech{2, &soundFlags, SOUND_MUTE_SPEECH, "MT064", "MT063"};
const Switch kGrid{3, &runFlags, kGridShadow, "MT067", "MT068"};
const Switch kAreas{4, &uiFlags, UF_DEPLOY_ZONES, "MT070", "MT071"};
const Switch kHitPoints{5, &settingsFlags, SET_HIT_POINTS, "MT181", "MT182"};
const Switch kDeadFigures{6, &settingsFlags, SET_HIDE_DEAD, "MT183", "MT184"};
const Switch kRealmMarkers{BUTTON_REALM_MARKERS, &settingsFlags, SET_REALM_MARKERS, "MT185", "MT186"};
const Switch kCondition{BUTTON_CONDITION, &settingsFlags, SET_CONDITION, "MT187", "MT188"};
const Switch kAutosaveSwitch{10, &settingsFlags, kAutosave, "MT191", "MT192"};
constexpr int32_t kSpeedButton = 9, kDifficultyButton = 11;

void show(int32_t button, const char* key) { menu_set_button_text(button, lngTable1.LookupText(key)); }
bool is_set(const Switch& s) { return plat::flags_test(*s.word, s.bit); }
void show(const Switch& s) { show(s.button, is_set(s) ? s.setKey : s.clearKey); }
void set(const Switch& s, bool on) {
  if (on) {
    plat::flags_set(*s.word, s.bit);
  } else {
    plat::flags_clear(*s.word, s.bit);
  }
}

void save_sound_flags() { write_registry_dword("GH2_SND_ONOFF", soundFlags.load()); }
void save_settings() { write_registry_dword("EINST", settingsFlags.load()); }
// Keeps a switch of a flag word in the word's stored value, leaving the value's other bits.
void save_bit(const char* name, const Switch& s) {
  // Starts from the live word, which serves as the base if the read leaves the variable untouched.
  // With 0x50 stored and the switch's bit 0x10 now clear, 0x40 is written, whatever the live
  // word's other bits are.
  uint32_t stored = s.word->load();
  read_registry_dword(name, &stored);
  write_registry_dword(name, is_set(s) ? stored | s.bit : stored & ~s.bit);
}

// The common form: the state shown on entering, a click toggles it and shows the new state.
void toggle_switch(const Switch& s, int32_t type) {
  // Toggles before showing, so the text names the new state. Other types do nothing, which lets
  // callers pass on their type unchecked and add only the saving.
  if (type == CALLBACK_CLICK) plat::flags_toggle(*s.word, s.bit);
  if (type == CALLBACK_REFRESH || type == CALLBACK_CLICK) show(s);
}

uint32_t game_speed() { return settingsFlags2.load() & kSpeedMask; }
const char* speed_key(uint32_t speed) {
  // Speed 3 falls under the default, as does a byte above 4, so an unexpected stored value still
  // gets a text.
  switch (speed) {
    case 0: return "MT189";
    case 1: return "MT190";
    case 2: return "MT193";
    case 4: return "MT195";
    default: return "MT194";
  }
}

// The preview of the effects slider when it still plays, else null.
plat::HSAMPLE playing_preview() {
  // The number stays set after the sound ends, so the handle's status decides whether the preview
  // can still be adjusted.
  plat::HSAMPLE h = sfxPreviewSample >= 0 ? sample_handle(sfxPreviewSample) : nullptr;
  return h && plat::AIL_sample_status(h) == plat::kSoundPlaying ? h : nullptr;
}

// A menu picture placed by its hot spot at (x, y), drawn only inside the clip rectangle.
void draw_clipped(int32_t entry, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Leaves the clip narrowed on return; the caller must widen it again after its last picture.
  renderTarget.clipLeft = left;
  renderTarget.clipTop = top;
  renderTarget.clipRight = std::min(right, screenWidth);
  // Keeps the clip inside both screen and target: a bottom of 592 on a target 480 high becomes
  // 480.
  renderTarget.clipBottom = std::min(bottom, std::min(screenHeight, renderTarget.height));
  place_menu_picture(menu_entry(entry), x, y);
}

}  // namespace

void MUSIK(int32_t type, MenuElement*, intptr_t, int32_t) {
  toggle_switch(kMusic, type);
  if (type == CALLBACK_CLICK) {
    save_sound_flags();
    apply_sound_settings();
  } else if (type == CALLBACK_VALUE) {
    // The new volume is taken from musicVolume, not from the arguments. Without a running stream
    // it is only saved.
    if (musicStream) plat::AIL_set_stream_volume(musicStream, musicVolume.load());
    write_registry_dword("GH2_VOL_MUS", static_cast<uint32_t>(musicVolume.load()));
  }
}

void SFX(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == CALLBACK_REFRESH) {
    show(kEffects);
    // Forgets the earlier preview, so the next slider change starts a new one.
    sfxPreviewSample = -1;
  } else if (type == CALLBACK_CLICK) {
    // Effects, background and interface sounds flip in one operation; the button text and the test
    // sound follow the effects bit.
    plat::flags_toggle(soundFlags, SOUND_MUTE_EFFECTS | SOUND_MUTE_BACKGROUND | SOUND_MUTE_INTERFACE);
    show(kEffects);
    if (!is_set(kEffects)) play_effect_sound(nullptr, kEffectSample, kPreviewVolume, kCentre, -1, kPlayOnce);
    save_sound_flags();
  } else if (type == CALLBACK_VALUE) {
    const int32_t volume = sfxVolume.load();
    // One slider drives four volumes, so the other three follow sfxVolume and all four are saved
    // below.
    menuVolume = volume;
    speechVolume = volume;
    backgroundVolume = volume;
    if (plat::HSAMPLE preview = playing_preview()) {
      // Scales the preview's own volume of 100 by the slider, with 128 as full: 64 gives 50, 127
      // gives 99.
      plat::AIL_set_sample_volume(preview, volume * kPreviewVolume >> 7);
    } else {
      sfxPreviewSample = play_speech(nullptr, kSpeechSample, kPreviewVolume, kCentre, -1, kPlayOnce);
    }
    for (const char* name : {"GH2_VOL_SFX", "GH2_VOL_BGR", "GH2_VOL_SPR", "GH2_VOL_MEN"})
      write_registry_dword(name, static_cast<uint32_t>(volume));
  }
}

void SPRACHE(int32_t type, MenuElement*, intptr_t, int32_t) {
  toggle_switch(kSpeech, type);
  if (type != CALLBACK_CLICK) return;
  if (!is_set(kSpeech)) play_speech(nullptr, kSpeechSample, kPreviewVolume, kCentre, -1, kPlayOnce);
  save_sound_flags();
}

void Raster(int32_t type, MenuElement*, intptr_t, int32_t) {
  toggle_switch(kGrid, type);
  if (type == CALLBACK_CLICK) save_bit(kRunFlagsValue, kGrid);
}

void Aufber(int32_t type, MenuElement*, intptr_t, int32_t) {
  toggle_switch(kAreas, type);
  if (type == CALLBACK_CLICK) save_bit(kUiFlagsValue, kAreas);
}

// Realm markers and condition show only with hit points: switching these off takes both along.
void HPOO(int32_t type, MenuElement*, intptr_t, int32_t) {
  toggle_switch(kHitPoints, type);
  if (type != CALLBACK_CLICK) return;
  // Keeps the rule that condition needs realm markers and these need hit points. Switching hit
  // points on again doesn't bring the other two back.
  if (!is_set(kHitPoints)) {
    plat::flags_clear(settingsFlags, SET_REALM_MARKERS | SET_CONDITION);
    show(kRealmMarkers);
    show(kCondition);
  }
  save_settings();
}

void HPOOKB(int32_t type, MenuElement*, intptr_t, int32_t) {
  toggle_switch(kDeadFigures, type);
  if (type == CALLBACK_CLICK) save_settings();
}

void REICHOO(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == CALLBACK_REFRESH) show(kRealmMarkers);
  if (type != CALLBACK_CLICK) return;
  set(kRealmMarkers, is_set(kHitPoints) && !is_set(kRealmMarkers));
  // With hit points off a click always ends here, as the new state is then false whatever it was
  // before. Condition goes too, since it may not stay on without the markers.
  if (!is_set(kRealmMarkers)) {
    set(kCondition, false);
    show(kCondition);
  }
  show(kRealmMarkers);
  save_settings();
}

// Not a plain toggle: unless hit points and realm markers are both on, a click leaves condition
// off and shows that text again.
void KONOO(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == CALLBACK_REFRESH) show(kCondition);
  if (type != CALLBACK_CLICK) return;
  set(kCondition, is_set(kHitPoints) && is_set(kRealmMarkers) && !is_set(kCondition));
  show(kCondition);
  save_settings();
}

void TIMOO(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == CALLBACK_CLICK) {
    const uint32_t speeds = (renderOptions.load() & kFastestSpeedOption) ? 5 : 4;
    // Wraps to 0 after the last speed: 3 goes to 0 with four speeds, but to 4 and then 0 with
    // five. A speed of 4 left over when only four are allowed goes to 5 % 4 = 1.
    const uint32_t next = (game_speed() + 1) % speeds;
    uint32_t word = settingsFlags2.load();
    // A failed exchange reloads word, so a change made meanwhile to the higher bits is kept and
    // only the speed byte is replaced: 0x103 with next 0 becomes 0x100.
    while (!settingsFlags2.compare_exchange_weak(word, (word & ~kSpeedMask) | next)) {
    }
    write_registry_dword("EINST_S", settingsFlags2.load());
  }
  if (type == CALLBACK_REFRESH || type == CALLBACK_CLICK) show(kSpeedButton, speed_key(game_speed()));
}

void AUTOO(int32_t type, MenuElement*, intptr_t, int32_t) {
  toggle_switch(kAutosaveSwitch, type);
  if (type == CALLBACK_CLICK) save_settings();
}

void STUFE(int32_t type, MenuElement*, intptr_t, int32_t) {
  static constexpr const char* kKeys[] = {"MT177", "MT178", "MT179", "MT180"};
  // Only shows the level; a click changes nothing here. The mask keeps the index within the four
  // keys: 0x100 shifted by 7 is 2, so MT179.
  if (type == CALLBACK_REFRESH) show(kDifficultyButton, kKeys[(settingsFlags.load() >> kDifficultyShift) & 3]);
}

// Reached from the function area's draw actions ("CALLBACK:") in the picture pass.
void DrawInfo(int32_t type, MenuElement*, intptr_t a, int32_t) {
  const bool picturePass = type == CALLBACK_CLICK || (type == CALLBACK_DRAW && a == 0);
  if (!picturePass || !renderTarget.renderPixels) return;
  // Counting the set bits is enough to pick the picture because the three switches build on each
  // other: one means hit points, two add realm markers, three add condition. With the grid bit
  // set, hit points and markers give 109 + 2 = 111, and the second picture is 115.
  int32_t n = plat::flags_test(runFlags, kGridShadow) ? 109 : 101;
  for (uint32_t bit : {SET_HIT_POINTS, SET_REALM_MARKERS, SET_CONDITION})
    if (settingsFlags.load() & bit) ++n;
  draw_clipped(n, 370, 437, 370, 437, 443, 592);
  draw_clipped(n + 4, 462, 437, 463, 437, 720, 592);
  // Opens the clip to the whole screen again, or later drawing would be cut to the second
  // picture's rectangle.
  renderTarget.clipLeft = renderTarget.clipTop = 0;
  renderTarget.clipRight = screenWidth;
  renderTarget.clipBottom = std::min(screenHeight, renderTarget.height);
}

void reset_options_screens() {
  // Drops the remembered preview, so a sample number from before the reset is not taken for a
  // playing one.
  sfxPreviewSample = -1;
  difficultyChoice = 0;
}
