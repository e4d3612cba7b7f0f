// The steps of WinMain that read the command line, name the language files, count the capture
// folders, play the intro and start the menu music.
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "base/registry.h"
#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "base/text_search.h"
#include "core/sound_system.h"
#include "core/startup.h"
#include "core/video_playback.h"
#include "data/data_location.h"
#include "data/join_path.h"
#include "platform/sound/sound.h"

namespace {

constexpr const char* kLanguageWord = "GH2_LNG:";
constexpr int kCaptureFolders = 100;

bool has_word(const char* commandLine, const char* word) { return find_text(commandLine, word) != nullptr; }

// `name` with its text from position `at` on replaced by `tail`.
std::string replace_from(const std::string& name, size_t at, const char* tail) { return name.substr(0, at) + tail; }

}  // namespace

// The later test wins: with both "low" and "high" given, the mode is 1024 x 768.
void apply_command_line(const char* commandLine) {
  if (has_word(commandLine, "window")) fullScreen = 0;
  if (has_word(commandLine, "low")) {
    screenWidth = 800;
    screenHeight = 600;
  }
  if (has_word(commandLine, "high")) {
    screenWidth = 1024;
    screenHeight = 768;
  }
  // Replaces the whole word, so it has to come before the test for "Reload", which only adds its
  // bit.
  if (has_word(commandLine, "nosound")) runFlags.store(RF_NOSOUND | RF_3D_PASS);
  if (has_word(commandLine, "Reload")) plat::flags_set(runFlags, RF_RELOAD_MODELS);
}

void language_file_names(const char* commandLine, std::string names[3]) {
  const char* word = find_text(commandLine, kLanguageWord);
  if (!word) {
    names[0] = "deu.lng";
    names[1] = "deu1.lng";
    names[2] = "deu2.lng";
    return;
  }
  // Takes everything up to the end of the line, so words after the name would become part of it.
  names[0] = word + std::strlen(kLanguageWord);
  // x.lng -> x1.lng -> x2.lng; a name without a dot gets the tail appended.
  size_t dot = names[0].rfind('.');
  names[1] = replace_from(names[0], dot == std::string::npos ? names[0].size() : dot, "1.lng");
  dot = names[1].rfind('.');
  const size_t at = dot == std::string::npos ? names[1].size() : dot;
  // names[1] ends in "1.lng", so its dot is found and at - 1 is the place of the 1: "x1.lng" has
  // its dot at 2, is cut to "x" and becomes "x2.lng".
  names[2] = replace_from(names[1], at > 0 ? at - 1 : 0, "2.lng");
}

void find_capture_folder() {
  captureFolderNumber = 0;
  captureFrameNumber = 0;
  // With folders 0 and 1 present the number ends at 2; with all 100 present it ends at 100, a
  // folder that was not looked for.
  for (int tries = 0; tries < kCaptureFolders; ++tries) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "c:\\movie%d", captureFolderNumber);
    if (file_missing(folder)) break;
    ++captureFolderNumber;
  }
}

void play_intro(int (*player)(const char* name)) {
  if (!player) player = play_video;
  // A player result of 0 ends the whole sequence, and the registry mark is then neither read nor
  // written.
  if (!player("GH2 Logo1.bik")) return;
  if (!player("GH2 Logo2.bik")) return;
  uint32_t introSeen = 0;
  read_registry_dword("GH2_INTRO", &introSeen);
  if (introSeen != 0) return;
  player("gh2.bik");
  // Written whatever the player returned, so a long intro that was broken off is not shown again.
  write_registry_dword("GH2_INTRO", 1);
}

void start_menu_music() {
  char path[PATH_BUFFER_SIZE];
  std::snprintf(path, sizeof path, "%s", join_path(saveDir, "brave_ok.mp3"));
  if (file_missing(path)) {
    std::snprintf(path, sizeof path, "%s", "brave_ok.mp3");
    locate_data_file(path);
  }
  musicStream = plat::AIL_open_stream(digitalDriver, path, 0);
  if (!musicStream) return;
  plat::AIL_set_stream_volume(musicStream, musicVolume.load());
  plat::AIL_set_stream_loop_count(musicStream, 0);
  plat::AIL_start_stream(musicStream);
  // The stream is started even when the user has paused the music, so that a later resume has a
  // track to go on with.
  if (soundFlags.load() & SOUND_MUSIC_PAUSED) plat::AIL_pause_stream(musicStream, 1);
}
