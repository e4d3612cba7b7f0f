// Save games: one file that freezes a running battle (flag 0) or, in the army camp between
// missions, the campaign state (flag non-zero). The layout is in save_game_format.h; the blocks of
// other objects (player table, world clock, referee, campaign, command bar) and the fixed parts that
// other libraries keep travel through dataHooks.
//
// save_game builds the whole file in memory and writes it to a temporary file beside the target,
// flushed to disk and then renamed over it, so a save that cannot be written completely is reported
// and leaves an earlier file of that name as it was.
//
// load_game reads the whole file and checks every tag, count and size of it (and lets the owners of
// the other blocks check theirs) before it changes anything: a file that is not a save game of the
// requested kind, or is truncated or damaged, is refused with 0 and the running game stays as it
// was. A battle load then replaces the level wholesale on a new level heap and rebuilds what depends
// on addresses and graphics from the archives (load_game_rebuild.h).
#pragma once

#include <cstdint>
#include <vector>

// 1 when the file was written completely, 0 when not (reported).
int save_game(const char* path, int campaignOnly);
// 1 when the file was read, 0 when it was refused or could not be opened.
int load_game(const char* path, int campaignOnly);

// The bytes save_game writes.
std::vector<uint8_t> save_game_bytes(bool campaign);
// Writes the bytes through a temporary file in the same folder, flushed and renamed over `path`
// (plat::replace_file: only over a regular file, or the one a link names); false (with the
// temporary file gone, any old file intact and the last error set) when any step fails.
bool write_save_file(const char* path, const std::vector<uint8_t>& bytes);
