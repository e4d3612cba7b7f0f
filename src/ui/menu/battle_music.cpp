/*
 * Rotates through the battle tracks by a shared index and closes the music stream on request.
 */
#include "ui/menu/battle_music.h"

#include "core/game_mode16.h"
#include "core/sound_system.h"
#include "platform/sound/sound.h"
#include "platform/sys/clock.h"
#include "platform/sys/crt_rand.h"

int musicTrack = -1;
int musicTrackMark = -1;

void begin_music_rotation() {
  // Equal values mean both are still -1 or a pass has wrapped: from a start of 9 the index runs
  // 10, 0 and on to 9 again.
  if (musicTrack != musicTrackMark) return;
  const int r = plat::rand() % kBattleTracks;
  musicTrack = r;
  musicTrackMark = r;
}

void play_battle_music() {
  const int track = musicTrack >= 0 && musicTrack < kBattleTracks ? musicTrack : plat::rand() % kBattleTracks;
  musicTrack = (musicTrack + 1) % kBattleTracks;
  play_music_track(kBattleTrackFiles[track]);
}

void stop_music(bool settle) {
  if (musicStream == nullptr) return;
  plat::AIL_pause_stream(musicStream, 1);
  plat::AIL_close_stream(musicStream);
  // With the pointer cleared, a repeated call returns at once.
  musicStream = nullptr;
  if (settle) plat::Sleep(10);
}

void reset_battle_music() {
  musicTrack = -1;
  musicTrackMark = -1;
}
