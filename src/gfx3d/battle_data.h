// Whether the data a battle is drawn with is in place before a level starts: the graphics archives
// "grf", "art_grf" and "sfx_grf" where the game finds its data files, and the model folder "modelle"
// below the data folder with the file of every mesh of the model table. What is missing is said in
// one message, which names the missing archive or the model folder as a path of this machine and
// the data set that holds them, in place of a line for every file; the model list skips a missing
// mesh without a word (model_list.h).
#pragma once

#include <string>

// Empty when the data is in place; else the message.
std::string missing_battle_data();
// Whether a file of the model folder is found where the mesh loader looks for it.
bool model_file_present(const std::string& file);
