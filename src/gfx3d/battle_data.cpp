/*
 * Checks the archives first and the models second, and the first kind of gap found decides the
 * message. An absent archive ends the check at once, so only one is named, while absent models are
 * counted and reported together. Both kinds of lookup build their path with joined and pass it to
 * found.
 */
#include "gfx3d/battle_data.h"

#include <cstdio>

#include "base/globals.h"
#include "base/registry.h"
#include "data/data_location.h"
#include "gfx3d/model_table.h"
#include "platform/sys/paths.h"

namespace {

constexpr const char* kExpectedSet =
    "Erwartet wird der Datensatz des Spiels, wie ihn gh2_demodata schreibt (die Ordner in GH2_GRF, GH2_ART und "
    "GH2_SAVE).";

bool found(const std::string& path) {
  char buffer[PATH_BUFFER_SIZE];
  // The lookup works on a local copy, cut off at PATH_BUFFER_SIZE − 1 characters.
  std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
  return locate_data_file(buffer);
}

std::string shown_path(const std::string& gamePath) { return plat::host_path(gamePath).string(); }

// Folder and name as join_path joins them, without its shared buffer, which the caller's level path
// may be.
std::string joined(const std::string& folder, const std::string& name) {
  // An empty folder yields the bare name, and a trailing backslash is not doubled.
  if (folder.empty() || folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

}  // namespace

bool model_file_present(const std::string& file) { return found(joined(saveDir, "modelle\\" + file)); }

std::string missing_battle_data() {
  struct Archive {
    const char* file;
    const char* folderValue;  // the registry value of the folder it belongs in
  };
  for (const Archive& a :
       {Archive{"grf.dat", "GH2_GRF"}, Archive{"grf.key", "GH2_GRF"}, Archive{"art_grf.dat", "GH2_ART"},
        Archive{"art_grf.key", "GH2_ART"}, Archive{"sfx_grf.dat", "GH2_ART"}, Archive{"sfx_grf.key", "GH2_ART"}}) {
    // Starts empty; if the read leaves it so, the bare file name is looked up and the message
    // shows "?" as the folder.
    char folder[REGISTRY_STRING_SIZE] = {};
    read_registry_string(a.folderValue, folder);
    if (found(joined(folder, a.file))) continue;
    return std::string("Das Archiv ") + a.file + " fehlt in " + (folder[0] != 0 ? shown_path(folder) : "?") + " (" +
           a.folderValue + "). " + kExpectedSet;
  }
  int missing = 0;
  // Goes on after a miss, because the message gives the total.
  for (const ModelRow& row : modelRows)
    if (!model_file_present(model_file_name(row.model, row.first))) ++missing;
  if (missing == 0) return {};
  char count[64];
  std::snprintf(count, sizeof count, " (%d von %d Modellen).", missing, kModelRows);
  return "Die Modelle fehlen im Ordner " + shown_path(joined(saveDir, "modelle")) + count + " " + kExpectedSet;
}
