/*
 * Builds the data set in memory as a map from relative path to bytes, then writes it out and
 * records its folders in the settings. The builders fill one shared Build in turn, the art
 * archives first because they supply its effect graphic numbers.
 */
#include "testdata/editor_dataset.h"

#include "platform/sys/paths.h"
#include "platform/sys/settings.h"
#include "testdata/editor_dataset_parts.h"
#include "testdata/large_document.h"

namespace testdata {

namespace dataset {

void put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Shifting the unsigned form keeps negative values well defined: -1 gives four 0xFF bytes.
void put32(std::vector<uint8_t>& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

}  // namespace dataset

DatasetFiles build_editor_dataset(const EditorDatasetOptions& options) {
  dataset::Build b{options, {}, {}};
  dataset::add_art_archives(b);
  dataset::add_unit_files(b);
  dataset::add_text_tables(b);
  dataset::add_record_files(b);
  // Removed only after all builders have run, so the remaining files are the same as in a full
  // set. A name that matches nothing removes nothing.
  b.files.erase(options.missingFile);
  // Without the move, returning a member would copy the whole map.
  return std::move(b.files);
}

namespace {

constexpr const char* kGameKey = "SOFTWARE\\Velmora Software GmbH\\Grimhold 2";

// Game paths of the folder keep its style: backslashes for a drive path or one written with them.
bool uses_backslash(const std::string& folder) {
  return folder.find('\\') != std::string::npos || (folder.size() >= 2 && folder[1] == ':');
}

// "C:\data" and "art/obj.key" give "C:\data\art\obj.key". The folder itself is not rewritten, and
// a separator at its end is not doubled.
std::string game_path(const std::string& folder, std::string relative) {
  const char sep = uses_backslash(folder) ? '\\' : '/';
  for (char& c : relative) c = c == '/' ? sep : c;
  if (folder.empty()) return relative;
  return folder.back() == sep ? folder + relative : folder + sep + relative;
}

}  // namespace

bool write_editor_dataset(const std::string& folder, const EditorDatasetOptions& options) {
  // "map" is made for the document that write_editor_sample adds.
  for (const char* sub : {"art", "grf", "save", "map"}) plat::create_dirs(game_path(folder, sub));
  for (const auto& [relative, bytes] : build_editor_dataset(options)) {
    if (!write_bytes(game_path(folder, relative), bytes)) return false;
  }
  namespace st = plat::settings;
  // Reached only once every file is written, so a failed write leaves the settings untouched.
  return st::write_string(kGameKey, "GH2_GRF", game_path(folder, "grf")) &&
         st::write_string(kGameKey, "GH2_ART", game_path(folder, "art")) &&
         st::write_string(kGameKey, "GH2_SAVE", game_path(folder, "save"));
}

bool write_editor_sample(const std::string& folder) {
  return write_editor_dataset(folder, {}) &&
         write_map_document(game_path(folder, "map/Beispiel.map"), MapForm::current, make_sample_document());
}

}  // namespace testdata
