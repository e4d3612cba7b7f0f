// The sound switches applied to what plays now. Which samples count as loops (the background rows'
// handles) is the sound system's; the core's options dialogs pause the same handles for the same bits.
#include "core/sound_classes.h"
#include "core/sound_system.h"
#include "platform/sound/sound.h"
#include "ui/menu/options_screens.h"

namespace {

// A paused track goes on where it stopped; one that never started (or ended) starts.
void set_music_going(bool going) {
  const int status = plat::AIL_stream_status(musicStream);
  if (!going) {
    plat::AIL_pause_stream(musicStream, 1);
  } else if (status == plat::kSoundStopped) {
    plat::AIL_pause_stream(musicStream, 0);
  } else if (status == plat::kSoundDone) {
    plat::AIL_start_stream(musicStream);
  }
}

}  // namespace

void apply_sound_settings() {
  const uint32_t flags = soundFlags.load();
  if (musicStream) set_music_going((flags & SOUND_MUSIC_PAUSED) == 0);
  pause_sample_handles(false, (flags & SOUND_MUTE_EFFECTS) != 0);
  const bool background = (flags & SOUND_MUTE_BACKGROUND) != 0;
  set_background_restarts(!background);
  pause_sample_handles(true, background);
  // Handles carry no class: the speech and interface bits each pause or resume every other handle
  // in turn, so the last of them decides.
  pause_sample_handles(false, (flags & SOUND_MUTE_SPEECH) != 0);
  pause_sample_handles(false, (flags & SOUND_MUTE_INTERFACE) != 0);
}
