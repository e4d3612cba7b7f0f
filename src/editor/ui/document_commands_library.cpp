// The library commands of the menu "Bibliothek": up to nine library windows, each made by
// editorUiHooks.makeLibraryWindow for its record in userLibraryRecords.
#include <QAction>
#include <QWidget>

#include "editor/editor_frame_state.h"
#include "editor/editor_paths.h"
#include "editor/file_dialogs.h"
#include "editor/ui/document_commands.h"
#include "editor/ui/hooks.h"
#include "editor/ui/library_window.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/menu_commands.h"
#include "editor/ui/qt_text.h"

// A QPointer turns null when its widget is destroyed elsewhere, so a slot below the count can
// still hold no window.
std::array<QPointer<QWidget>, kMaxUserLibraries> userLibraryWindows;
std::array<UserLibrary, kMaxUserLibraries> userLibraryRecords;
int32_t activeUserLibrary = 0;

namespace {

constexpr int kNewLibraryX = 800;
constexpr int kNewLibraryY = 300;
constexpr int kNewLibrarySize = 200;

// Returns a reference, so the increment and the reset below act on editorFrame.userLibraryCount
// itself.
int32_t& libraryCount() { return editorFrame.userLibraryCount; }

// The main window, when the frame's view is one.
QWidget* main_window() { return dynamic_cast<MainFrame*>(&frameView()); }

// The items are only switched on here, after a library has been opened or made; without a
// MainFrame there is no menu to change.
void enable_library_items() {
  auto* frame = dynamic_cast<MainFrame*>(&frameView());
  if (!frame) return;
  for (int id : {kCmdAddToLibrary, kCmdSaveLibrary, kCmdSaveLibraryAs})
    if (QAction* action = frame->command_action(id)) action->setEnabled(true);
}

void title_library(int32_t k) {
  // The window may be gone while its record is still in use; then there is nothing to title.
  if (QWidget* window = userLibraryWindows[k])
    window->setWindowTitle(qt_text("Bibliothek - " + userLibraryRecords[k].path));
}

// A new window at the end of the list with an empty record; -1 when nine are open or the factory
// made none.
int32_t add_library_window() {
  if (libraryCount() >= kMaxUserLibraries) return -1;
  const int32_t k = libraryCount();
  // The slot is cleared before the factory sees it, so a new window never starts with the contents
  // of an earlier library.
  userLibraryRecords[k] = UserLibrary{};
  QWidget* window = editorUiHooks.makeLibraryWindow(userLibraryRecords[k], main_window());
  // The count has not been raised yet, so after a failure the next attempt uses the same slot k.
  if (!window) return -1;
  window->setWindowTitle("Bibliothek");
  window->move(kNewLibraryX, kNewLibraryY);
  window->resize(kNewLibrarySize, kNewLibrarySize);
  window->show();
  userLibraryWindows[k] = window;
  // Raised only once the window is stored, because the other functions treat each index below the
  // count as an open library.
  ++libraryCount();
  return k;
}

void write_active_library(const std::string& path) {
  const int32_t k = activeUserLibrary;
  // A failed write leaves the record's path and the window title as they were.
  if (!save_user_library(path, userLibraryRecords[k])) return;
  userLibraryRecords[k].path = path;
  title_library(k);
}

// After a reset activeUserLibrary is 0 and so is the count, so index 0 alone does not mean that a
// library is open.
bool have_active_library() { return activeUserLibrary >= 0 && activeUserLibrary < libraryCount(); }

}  // namespace

QWidget* make_placeholder_library_window(UserLibrary&, QWidget* owner) { return new QWidget(owner, Qt::Tool); }

void activate_user_library(int32_t k) {
  if (k < 0 || k >= libraryCount()) return;
  activeUserLibrary = k;
  // The index and this pointer name the same record and must change together.
  editorFrame.activeUserLibrary = &userLibraryRecords[k];
  show_active_library_buttons();
}

// Records are compared by address, not by content: two empty libraries are equal in content but
// belong to different windows.
QWidget* library_window_of(const UserLibrary& library) {
  for (int32_t k = 0; k < libraryCount(); ++k)
    if (&userLibraryRecords[k] == &library) return userLibraryWindows[k];
  return nullptr;
}

void new_library() {
  const int32_t k = add_library_window();
  if (k < 0) return;
  activate_user_library(k);
  enable_library_items();
}

void open_library() {
  // Tested before the file dialog, so the user is not asked for a file that no window could take.
  if (libraryCount() >= kMaxUserLibraries) return;
  enter_data_folder("map");
  std::string path;
  if (!ask_open_library_file(path)) return;
  const int32_t k = add_library_window();
  if (k < 0) return;
  // The reader moves the window to the stored rectangle and keeps the path of a file it read.
  if (load_user_library(path, userLibraryRecords[k])) title_library(k);
  // The new window becomes active even when the file could not be read; it then keeps the plain
  // title "Bibliothek" given at its making, unless the reader changes it.
  activate_user_library(k);
  enable_library_items();
}

void save_library_as() {
  if (!have_active_library()) return;
  enter_data_folder("map");
  std::string path;
  if (!ask_save_library_file(path)) return;
  write_active_library(path);
}

void save_library() {
  if (!have_active_library()) return;
  enter_data_folder("map");
  const std::string path = userLibraryRecords[activeUserLibrary].path;
  // A library that has no file yet is sent to the command that asks for one.
  if (path.empty())
    save_library_as();
  else
    write_active_library(path);
}

void reset_document_commands() {
  documentPath.clear();
  for (QPointer<QWidget>& window : userLibraryWindows) {
    // The windows go before the records, since each was made with a reference to its record.
    // Deleting a null pointer does nothing, so unused slots need no test.
    delete window.data();
    window = nullptr;
  }
  for (UserLibrary& record : userLibraryRecords) record = UserLibrary{};
  libraryCount() = 0;
  editorFrame.activeUserLibrary = nullptr;
  activeUserLibrary = 0;
}
