#include "ui/menu/menu_file_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/hooks.h"
#include "platform/sys/paths.h"
#include "ui/screen/file_chooser.h"
#include "ui/screen/modal_dialog.h"

namespace {

// The pattern of the request's filter entry (1-based pairs of description and pattern, ended by an
// empty text); "*.*" when there is no such entry or it does not fit the chooser.
void chosen_pattern(const FileDialogRequest& request, char* out, size_t size) {
  std::snprintf(out, size, "%s", "*.*");
  const char* at = request.filter;
  for (int entry = 1; at && *at; ++entry) {
    const char* pattern = at + std::strlen(at) + 1;
    if (!*pattern) return;
    if (entry == request.filterIndex) {
      if (std::strlen(pattern) < size) std::snprintf(out, size, "%s", pattern);
      return;
    }
    at = pattern + std::strlen(pattern) + 1;
  }
}

// The folder the dialog opens in: the file's own folder when it names one, else the start folder.
std::string start_folder(const FileDialogRequest& request) {
  const std::string file = request.file ? request.file : "";
  const size_t cut = file.find_last_of("\\/");
  if (cut != std::string::npos) return file.substr(0, cut);
  return request.initialFolder ? request.initialFolder : "";
}

}  // namespace

bool run_file_dialog(FileDialogRequest* request) {
  if (!request || !request->file || request->fileSize <= 0) return false;
  FileChooserRequest chooser{};
  std::snprintf(chooser.title, sizeof chooser.title, "%s", request->save ? "Speichern" : "Laden");
  chosen_pattern(*request, chooser.filter, sizeof chooser.filter);
  chooser.mode = request->save ? 1 : 0;
  const std::string before = plat::current_dir();
  const std::string folder = start_folder(*request);
  if (!folder.empty()) plat::set_current_dir(folder);
  run_modal_dialog(file_chooser_proc, &chooser);
  plat::set_current_dir(before);
  if (!dialogResult || chooser.path[0] == '\0') return false;
  const size_t length = std::strlen(chooser.path);
  if (length >= static_cast<size_t>(request->fileSize)) return false;
  if (request->mustExist && !plat::file_exists(chooser.path)) return false;
  std::memcpy(request->file, chooser.path, length + 1);
  return true;
}
