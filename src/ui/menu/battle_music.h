// The music of the battle start: the battle tracks (kBattleTrackFiles) play in list order from a
// random start; after a whole pass through the eleven tracks a new start is drawn.
#pragma once

// The index 0..10 of the next battle track (-1 before the first battle), and the index at which
// the current pass through the list began.
extern int musicTrack;
extern int musicTrackMark;

// At the first battle and after every pass of eleven: a new random start for the rotation.
void begin_music_rotation();
// Plays the battle track at musicTrack (a random one while it is out of range) and moves on.
void play_battle_music();
// Closes the music stream; `settle` waits 10 ms after the close, as the archives are swapped next.
void stop_music(bool settle);

void reset_battle_music();
