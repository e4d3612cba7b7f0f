/*
 * Carries out the menu commands that replace, read, write or compile the whole document. Each
 * command first settles its question or file dialog, then works under a WaitCursor, and last
 * brings title, minimap, map view or status bar up to date. Saving goes through write_document,
 * and name_document is the one place here that gives documentPath a file name, so path and title
 * change together.
 */
#include "editor/ui/document_commands.h"

#include <QWidget>

#include "editor/batch_compile.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/editor_message.h"
#include "editor/editor_paths.h"
#include "editor/file_dialogs.h"
#include "editor/hooks.h"
#include "editor/level_compiler.h"
#include "editor/map_file.h"
#include "editor/minimap.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/minimap_window.h"
#include "editor/undo_store.h"
#include "editor/view_grid.h"
#include "platform/sys/dialog.h"

std::string documentPath;

namespace {

// Shows the wait cursor for the life of the object.
struct WaitCursor {
  // The cursor follows the object's scope, so early returns restore it too. Copying is barred
  // because a second destructor would switch the cursor off too soon.
  WaitCursor() { editorHooks.setWaitCursor(true); }
  ~WaitCursor() { editorHooks.setWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

void name_document(const std::string& path) {
  documentPath = path;
  frameView().set_title(std::string(kEditorCaption) + " - " + path);
}

void write_document(const std::string& path) {
  bool written = false;
  {
    // The inner block ends the wait cursor as soon as the writing is over, before the title
    // changes.
    WaitCursor wait;
    written = save_map_file(path);
  }
  if (written) name_document(path);
}

}  // namespace

bool show_document_on_minimap() {
  // A picture of the map's padded size is drawn as it is made; one that fits already is redrawn.
  const bool fitted = minimapPicture && minimapPictureWidth == minimap_padded(editorDoc.mapWidth) &&
                      minimapPictureHeight == minimap_padded(editorDoc.mapHeight);
  // fitted has to be worked out before this call, which may give the picture a new size;
  // afterwards the comparison could no longer tell whether a redraw is still due.
  if (!fit_minimap_picture()) return false;
  if (fitted) draw_minimap();
  place_minimap_window();
  frameView().repaint_minimap();
  return true;
}

void new_map() {
  if (editor_message("Wirklich neu?", plat::MB_OKCANCEL | plat::MB_ICONWARNING) != plat::IDOK) return;
  WaitCursor wait;
  // Runs before the scroll position and the document change, and only after the user has
  // confirmed.
  begin_undo_step();
  viewScrollX = 0;
  viewScrollY = 0;
  // Cells, size, troops, figures, texts, events, mission parameters, microcode text and the next
  // group id; the undo steps go too, since their cells belong to the old map.
  editorDoc.reset_new();
  documentPath.clear();
  show_document_on_minimap();
  frameView().repaint_map_view();
  frameView().set_title(kEditorCaption);
}

void open_map() {
  enter_data_folder("map");
  std::string path;
  if (!ask_open_map_file(path)) return;
  WaitCursor wait;
  begin_undo_step();
  const bool read = load_map_file(path);
  if (!show_document_on_minimap()) return;
  // The view is repainted even when the read failed, since it must match whatever the document now
  // holds; only the name depends on success.
  frameView().repaint_map_view();
  if (read) name_document(path);
}

void save_map() {
  // A document without a file has no target yet, so the user is asked for one.
  if (documentPath.empty()) {
    save_map_as();
    return;
  }
  write_document(documentPath);
}

void save_map_as() {
  enter_data_folder("map");
  std::string path;
  if (!ask_save_map_file(path)) return;
  write_document(path);
}

std::string level_file_name(const std::string& document) {
  if (document.empty()) return {};
  // "maps/Burg.map" gives "Burg.gh2": the folder is cut off first, so the proposal lands in the
  // folder of the file dialog.
  return replace_extension(std::string_view(document).substr(file_name_start(document)), "gh2");
}

void compile_current_level() {
  enter_data_folder("Compiled");
  std::string path = level_file_name(documentPath);
  // path goes in as the proposed name and comes back as the chosen file.
  if (!ask_save_level_file(path)) return;
  bool written = false;
  {
    WaitCursor wait;
    written = compile_level(path);
  }
  // The compiler's own messages name what stopped it; the status bar says how it ended.
  frameView().set_status_text(0, (written ? "Level compiliert: " : "Level nicht compiliert: ") + path);
}

void batch_compile_command() {
  std::string path;
  if (!ask_open_batch_list(path)) return;
  BatchCompileResult result;
  {
    WaitCursor wait;
    result = batch_compile_levels(path);
  }
  // The result tells three cases apart: the list could not be read, it was no list, or it was
  // worked through. Only the last goes on to the count.
  switch (result.list) {
    case BatchCompileResult::List::unreadable:
      editor_message("Die Liste " + path + " konnte nicht gelesen werden.", plat::MB_OK | plat::MB_ICONERROR);
      return;
    case BatchCompileResult::List::notAList:
      editor_message("Keine Liste zum Compilieren: " + path +
                         "\nJede Zeile nennt ein Dokument (.map) und die Leveldatei (.gh2), durch Leerzeichen "
                         "getrennt.",
                     plat::MB_OK | plat::MB_ICONERROR);
      return;
    case BatchCompileResult::List::read: break;
  }
  // With 3 levels written out of 5 pairs the text begins "3 von 5 Level compiliert: ".
  frameView().set_status_text(
      0, std::to_string(result.written) + " von " + std::to_string(result.pairs) + " Level compiliert: " + path);
}
