// Finding the game's data files: a file name is tried in the folders stored in the registry, the
// data folder, the program folder and the roots and standard folders of every drive.
#pragma once

// True when the file exists as given or was found in one of the search folders; the buffer (256
// characters) then holds the path to use. False when it was found nowhere; the buffer is unchanged.
bool locate_data_file(char* path);

// 1 when a directory search for the path finds nothing, else 0. Works for files and folders.
int file_missing(const char* path);

// Forgets the program folder and drive list, so the next search builds them again.
void reset_data_location();
