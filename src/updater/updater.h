// The update run: takes the game's UpdateInfo record over from shared memory, backs up and
// installs the update (a zip archive unpacked into the game folder, or one program file copied
// over the game program), renews "zlib.dll" from "zlib.neu" and starts the game again. Paths are
// game paths (code page 1252).
#pragma once

#include <string>
#include <string_view>

#include "updater/update_info.h"

// Copies the program to its ".bak" name and the update file over the program, with retries.
void install_single_file(const std::string& program, const std::string& updateFile);

// Moves "zlib.neu" over "zlib.dll" in the current folder when it exists.
void renew_zlib();

// The command line as the program received it, without the program's own name: the words of
// argv[1..] joined by single spaces.
std::string updater_command_line(int argc, char** argv);

// The whole update for a command line (the words after the program name), with the record in the
// shared memory `shmName`; 1 after the game has been started, 0 when the record was missing or
// wrong. The command line "1" is a test run on a fixed archive and folder, without a record.
int updater_main(std::string_view commandLine, std::string_view shmName = kUpdateShmName);
