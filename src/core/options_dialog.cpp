/*
 * Turns clicks in the options dialogs into changes of global settings while a pause of the battle
 * is requested. open_options_dialog raises the request, waits for its acknowledgements and opens
 * the chooser, whose procedure hands `stored` on to the dialog picked there. Closing goes through
 * close_options, which drops the pause. Small tables tie control ids to flag bits and volumes, and
 * the same table serves both the DLG_INIT branch that loads the controls and the branch that
 * stores a change. The peace boxes are the exception in timing: their bits change at once, but
 * seats and hostility follow when the cheat dialog closes.
 */
#include "core/options_dialog.h"

#include "base/shared_flags.h"
#include "core/ambient_sounds.h"
#include "core/hooks.h"
#include "core/init_globals.h"
#include "core/sound_classes.h"
#include "core/sound_system.h"

namespace {

// Does not own the box: the list in options_dialog_box.cpp does, and destroys it some time after
// it has ended. It must therefore be cleared or replaced whenever its dialog ends.
DialogBox* stored = nullptr;

constexpr uint32_t kPauseTimeout = 350;  // hundredths of a second per acknowledgement

// renderOptions bits of the system options.
enum : uint32_t {
  RO_INFO = 0x1,
  RO_NO_3D_NOW = 0x4,
  RO_OFFSCREEN = 0x20,
  RO_NO_HW_RENDER = 0x40,
  RO_MOVE_DEBUG = 0x1000,
  RO_CACHE_SHADOWS = 0x2000,
};
// runFlags bits of the options.
enum : uint32_t { RUN_GRF_AI = 0x100, RUN_GRID_SHADOWS = 0x40 };
// uiFlags bits of the options.
enum : uint32_t { UI_MINIMAP = 0x1, UI_NIGHT = 0x2 };
constexpr int kHardwareDevice = 4;  // d3dMode with a hardware 3D device

// Changes one setting's bit in a word that carries others too; runFlags, for example, is written
// from both the game and the system dialog.
void set_bit(std::atomic<uint32_t>& word, uint32_t bit, bool on) {
  if (on) {
    plat::flags_set(word, bit);
  } else {
    plat::flags_clear(word, bit);
  }
}

// Also clears CF_PLAYER_PAUSE, which open_options_dialog did not set, so a pause held by that flag
// ends with the dialog as well.
void close_options(DialogBox& d) {
  plat::flags_clear(controlFlags, CF_PAUSE_REQUEST | CF_PLAYER_PAUSE);
  stored = nullptr;
  end_dialog(d, 1);
}

// ---- Game options ----

struct SoundBox {
  int id;
  // Set while the box is unticked, the reverse of the FlagBox tables, where a tick sets the bit.
  uint32_t muteBit;
};
constexpr SoundBox kSoundBoxes[] = {
    {1004, SOUND_MUSIC_PAUSED}, {1005, SOUND_MUTE_EFFECTS},   {1006, SOUND_MUTE_BACKGROUND},
    {1008, SOUND_MUTE_SPEECH},  {1009, SOUND_MUTE_INTERFACE},
};
struct Slider {
  int id;
  std::atomic<int32_t>* volume;
};
const Slider kSliders[] = {
    {1018, &musicVolume}, {1019, &sfxVolume}, {1020, &backgroundVolume}, {1021, &speechVolume}, {1022, &menuVolume},
};
struct FlagBox {
  int id;
  // Null stands for the render options word, which word_of looks up.
  std::atomic<uint32_t>* word;
  uint32_t bit;
};
const FlagBox kGameFlagBoxes[] = {
    {1010, &runFlags, RF_EDGE_SCROLL},
    {1024, &uiFlags, UI_NIGHT},
    {1012, &runFlags, RF_COMMAND_BAR_BAND},
    {1013, &uiFlags, UI_MINIMAP},
};

// The box has already toggled when the command arrives, so `muted` is the new state. Music is
// paused through its stream, if there is one; the other classes go through pause_sample_handles,
// whose first argument is true for the background class and false for effects, speech and
// interface.
void sound_box_clicked(DialogBox& d, const SoundBox& box) {
  const bool muted = !d.checked(box.id);
  set_bit(soundFlags, box.muteBit, muted);
  if (box.muteBit == SOUND_MUSIC_PAUSED) {
    if (musicStream != nullptr) plat::AIL_pause_stream(musicStream, muted ? 1 : 0);
    return;
  }
  if (box.muteBit == SOUND_MUTE_BACKGROUND) {
    set_background_restarts(!muted);
    pause_sample_handles(true, muted);
    return;
  }
  pause_sample_handles(false, muted);
}

// ---- System options ----

const FlagBox kSystemFlagBoxes[] = {
    {1010, nullptr, RO_OFFSCREEN},       {1011, nullptr, RO_INFO},       {1012, &runFlags, RUN_GRF_AI},
    {1013, &runFlags, RUN_GRID_SHADOWS}, {1014, nullptr, RO_MOVE_DEBUG}, {1015, nullptr, RO_CACHE_SHADOWS},
};
constexpr int kHwRenderBox = 1024;

// Fetches the hook's pointer on each call. Stored in kSystemFlagBoxes, it would be fixed at
// whatever coreHooks held when the table was initialised.
std::atomic<uint32_t>& word_of(const FlagBox& box) {
  return box.word != nullptr ? *box.word : *coreHooks.renderOptions;
}

// ---- Cheat options ----

struct PeaceBox {
  int id;
  uint32_t bit;
  int realm;
};
// In the order in which seat 0 takes the first marked realm.
constexpr PeaceBox kPeaceBoxes[] = {
    {1024, FOW_PEACE_IMPERIUM, 1}, {1010, FOW_PEACE_ORCS, 4},     {1011, FOW_PEACE_DWARVES, 3},
    {1017, FOW_PEACE_NEUTRALS, 0}, {1023, FOW_PEACE_MONSTERS, 2},
};
struct SightBox {
  int id;
  uint32_t bit;
  // True when a tick means the bit is clear: ticking 1014 ("Sichtschirm aus") clears
  // FOW_SIGHT_SCREEN.
  bool inverted;
};
constexpr SightBox kSightBoxes[] = {
    {1014, FOW_SIGHT_SCREEN, true},
    {1015, FOW_HIDDEN_OBJECTS, false},
    {1016, FOW_HIDDEN_TROOPS, false},
    {1025, FOW_ENEMY_SIGHT, false},
};

}  // namespace

DialogBox* current_options_dialog() { return stored; }

void open_options_dialog() {
  plat::flags_set(controlFlags, CF_PAUSE_REQUEST);
  // The waits run one after another, at 3.5 seconds each up to 10.5 in all. Their outcome is not
  // looked at, so the dialog opens even when an acknowledgement fails to come.
  for (uint32_t ack : {CF_CONTROL_PAUSED, CF_TIMER_PAUSED, CF_CONTROL_PAUSED2}) {
    wait_for_flags(controlFlags, ack, kPauseTimeout, 0);
  }
  coreHooks.showGdiSurface();
  // One options dialog at a time: a repeated call raises the open one, be it the chooser or the
  // dialog that replaced it.
  if (stored != nullptr) {
    bring_to_front(*stored);
    return;
  }
  stored = open_dialog(DLG_OPTIONS_CHOOSER, "Optionen",
                       {{1024, ControlKind::Button, "Spieloptionen"},
                        {1025, ControlKind::Button, "Cheats"},
                        {1026, ControlKind::Button, "System"},
                        {kCloseButton, ControlKind::Button, "Abbrechen"}},
                       options_chooser_proc);
}

int options_chooser_proc(DialogBox& d, int message, int id) {
  if (message == DLG_INIT) {
    d.centre();
    return 1;
  }
  if (message != DLG_COMMAND) return 0;
  DialogBox* next = nullptr;
  // Control ids are unique only within one dialog: 1024 is a button here, the night box in the
  // game options and the Imperium box in the cheats.
  switch (id) {
    case 1024:
      next = open_dialog(DLG_GAME_OPTIONS, "Spiel Optionen",
                         {{1004, ControlKind::CheckBox, "Musik"},
                          {1018, ControlKind::Slider, ""},
                          {1005, ControlKind::CheckBox, "FX"},
                          {1019, ControlKind::Slider, ""},
                          {1006, ControlKind::CheckBox, "Backgrond"},
                          {1020, ControlKind::Slider, ""},
                          {1008, ControlKind::CheckBox, "Sprache"},
                          {1021, ControlKind::Slider, ""},
                          {1009, ControlKind::CheckBox, "Menu"},
                          {1022, ControlKind::Slider, ""},
                          {1010, ControlKind::CheckBox, "Autoscroll"},
                          {1024, ControlKind::CheckBox, "Nachtmodus"},
                          {1012, ControlKind::CheckBox, "Menuleiste"},
                          {1013, ControlKind::CheckBox, "Minimap"},
                          {kCloseButton, ControlKind::Button, "Ende"}},
                         game_options_proc);
      break;
    case 1025:
      // Both group captions can share id 0, since a click on a caption sends no message and
      // nothing here looks one up by id.
      next = open_dialog(DLG_CHEATS, "Cheat",
                         {{0, ControlKind::Group, "Sicht"},
                          {1014, ControlKind::CheckBox, "Sichtschirm aus"},
                          {1015, ControlKind::CheckBox, "Verdeckte Objekte"},
                          {1016, ControlKind::CheckBox, "Verdeckte Einheiten"},
                          {1025, ControlKind::CheckBox, "Gegnersicht"},
                          {0, ControlKind::Group, "Frieden"},
                          {1024, ControlKind::CheckBox, "Imperium"},
                          {1010, ControlKind::CheckBox, "Orks"},
                          {1011, ControlKind::CheckBox, "Zwerge"},
                          {1017, ControlKind::CheckBox, "Neutral"},
                          {1023, ControlKind::CheckBox, "Monster"},
                          {kCloseButton, ControlKind::Button, "OK"}},
                         cheat_options_proc);
      break;
    case 1026:
      next = open_dialog(DLG_SYSTEM_OPTIONS, "System Optionen",
                         {{kHwRenderBox, ControlKind::CheckBox, "HW Render"},
                          {1010, ControlKind::CheckBox, "Offscreen"},
                          {1011, ControlKind::CheckBox, "Info"},
                          {1012, ControlKind::CheckBox, "GRF <-> AI"},
                          {1013, ControlKind::CheckBox, "Raster Schatten"},
                          {1014, ControlKind::CheckBox, "Bewegen Debug"},
                          {1015, ControlKind::CheckBox, "Cach Schatten"},
                          {kCloseButton, ControlKind::Button, "Ende"}},
                         system_options_proc);
      break;
    case kCloseButton: close_options(d); return 1;
    default: return 0;
  }
  // By now open_dialog has already run the new dialog's DLG_INIT. close_options would be wrong
  // here, as it would null `stored` and end the pause.
  stored = next;
  end_dialog(d, 1);  // the pause goes on with the dialog it opened
  return 1;
}

int game_options_proc(DialogBox& d, int message, int id) {
  switch (message) {
    case DLG_INIT:
      for (const SoundBox& b : kSoundBoxes) d.check(b.id, (soundFlags.load() & b.muteBit) == 0);
      for (const Slider& s : kSliders) {
        // The range has to come first, because set_position clamps to the current one: with the
        // default upper limit of 100, a volume of 120 would show as 100.
        d.set_range(s.id, 0, 127);
        d.set_position(s.id, s.volume->load());
      }
      for (const FlagBox& b : kGameFlagBoxes) d.check(b.id, plat::flags_test(*b.word, b.bit));
      // Gives five DLG_TIMER messages a second, each of which runs update_ambient_sounds while
      // this dialog is open.
      d.timerPeriodMs = 200;
      d.centre();
      return 1;
    case DLG_TIMER: update_ambient_sounds(); return 1;
    case DLG_SLIDER:
      for (const Slider& s : kSliders) {
        if (s.id != id) continue;
        *s.volume = d.position(id);
        // Music is the one volume also passed to a playing stream here; the others are only stored
        // in their globals.
        if (s.volume == &musicVolume && musicStream != nullptr)
          plat::AIL_set_stream_volume(musicStream, d.position(id));
      }
      return 1;
    case DLG_COMMAND:
      if (id == kCloseButton) {
        close_options(d);
        return 1;
      }
      // No id is in both tables, so a click changes at most one setting, and an id in neither
      // changes nothing.
      for (const SoundBox& b : kSoundBoxes) {
        if (b.id == id) sound_box_clicked(d, b);
      }
      for (const FlagBox& b : kGameFlagBoxes) {
        if (b.id == id) set_bit(*b.word, b.bit, d.checked(id));
      }
      return 1;
    default: return 0;
  }
}

int system_options_proc(DialogBox& d, int message, int id) {
  std::atomic<uint32_t>& render = *coreHooks.renderOptions;
  if (message == DLG_INIT) {
    d.check(kHwRenderBox,
            coreHooks.d3dMode() == kHardwareDevice && !plat::flags_test(render, RO_NO_3D_NOW | RO_NO_HW_RENDER));
    for (const FlagBox& b : kSystemFlagBoxes) d.check(b.id, plat::flags_test(word_of(b), b.bit));
    d.centre();
    return 1;
  }
  if (message != DLG_COMMAND) return 0;
  if (id == kCloseButton) {
    close_options(d);
  } else if (id == kHwRenderBox) {
    if (!d.checked(id)) {
      plat::flags_set(render, RO_NO_HW_RENDER);
    } else if (coreHooks.d3dMode() == kHardwareDevice) {
      plat::flags_clear(render, RO_NO_HW_RENDER);
    } else {
      // The click has already ticked the box, so the tick is taken back and the render flag stays
      // as it was. check sends no message, so this does not call the procedure again.
      d.check(id, false);  // no hardware 3D device
    }
  } else {
    for (const FlagBox& b : kSystemFlagBoxes) {
      if (b.id == id) set_bit(word_of(b), b.bit, d.checked(id));
    }
  }
  return 1;
}

int cheat_options_proc(DialogBox& d, int message, int id) {
  std::atomic<uint32_t>& fog = *coreHooks.fogOfWar;
  if (message == DLG_INIT) {
    d.centre();
    for (const PeaceBox& b : kPeaceBoxes) d.check(b.id, plat::flags_test(fog, b.bit));
    // The comparison flips the bit for inverted rows: FOW_SIGHT_SCREEN set gives true != true, an
    // unticked box. The command branch below uses the same comparison, so loading and storing
    // agree.
    for (const SightBox& b : kSightBoxes) d.check(b.id, plat::flags_test(fog, b.bit) != b.inverted);
    return 1;
  }
  if (message != DLG_COMMAND) return 0;
  if (id == kCloseButton) {
    // Runs before close_options, so that seats and hostility are rewritten while the pause is
    // still requested.
    apply_peace_choice(fog.load());
    close_options(d);
    return 1;
  }
  for (const PeaceBox& b : kPeaceBoxes) {
    if (b.id == id) set_bit(fog, b.bit, d.checked(id));
  }
  for (const SightBox& b : kSightBoxes) {
    if (b.id == id) set_bit(fog, b.bit, d.checked(id) != b.inverted);
  }
  return 1;
}

// The order of kPeaceBoxes decides, not the order of the bits or realm numbers. 0x600 (orcs and
// dwarves) gives seat 0 realm 4 and seat 1 realm 1; 0x300 (Imperium and orcs) gives seat 0 realm 1
// and seat 1 realm 3, the dwarves being the first unmarked.
PeaceSeats peace_seats(uint32_t fog) {
  PeaceSeats seats{1, 1};
  for (const PeaceBox& b : kPeaceBoxes) {
    if ((fog & b.bit) != 0) {
      seats.seat0 = b.realm;
      break;
    }
  }
  if ((fog & FOW_PEACE_IMPERIUM) == 0) return seats;
  seats.seat1 = 4;  // every realm marked
  for (const PeaceBox& b : kPeaceBoxes) {
    if ((fog & b.bit) == 0) {
      seats.seat1 = b.realm;
      break;
    }
  }
  return seats;
}

void apply_peace_choice(uint32_t fog) {
  const PeaceSeats seats = peace_seats(fog);
  seatRealms[0] = seats.seat0;
  seatRealms[1] = seats.seat1;
  uint32_t marked = 0;
  for (const PeaceBox& b : kPeaceBoxes) {
    // Recodes the marks by realm number: 0x600 becomes 1<<4 | 1<<3 = 0x18.
    if ((fog & b.bit) != 0) marked |= 1u << b.realm;
  }
  // Marked realms are at peace with seat 0 and unmarked ones hostile to it; the next loop does the
  // reverse for seat 1. Each pair is written in both directions to keep the relation mutual.
  for (const PeaceBox& b : kPeaceBoxes) {
    const int hostileToSeat0 = (fog & b.bit) != 0 ? 0 : 1;
    coreHooks.setRealmHostility(seats.seat0, b.realm, hostileToSeat0);
    coreHooks.setRealmHostility(b.realm, seats.seat0, hostileToSeat0);
  }
  // Must come second, since it overwrites what both loops touch. With all five realms marked the
  // seats are 1 and 4: the first loop sets that pair to 0, this one to 1, and the seats end up
  // hostile.
  for (const PeaceBox& b : kPeaceBoxes) {
    const int hostileToSeat1 = (fog & b.bit) != 0 ? 1 : 0;
    coreHooks.setRealmHostility(seats.seat1, b.realm, hostileToSeat1);
    coreHooks.setRealmHostility(b.realm, seats.seat1, hostileToSeat1);
  }
  coreHooks.refillPlayers(seats.seat0, seats.seat1, marked);
}

// Nulls the pointer as well as destroying the boxes, so current_options_dialog cannot return a
// dead one.
void reset_options_dialog() {
  stored = nullptr;
  close_all_dialogs();
}
