// The window "Bibliothek" of a user library: a tool window owned by the main window with a toolbar
// (1130 single view, 1127 delete the current item after "Wirklich löschen?", 1126 make this library
// the active one), the strip client showing the library's items and a status bar of three parts
// (140 pixels, up to 170, the rest) whose first part reads "Item %i/%i".
//
// The window finds its record by its place in userLibraryWindows: records and windows share the
// index, and both move down together when an earlier window closes. Closing the window frees its
// record, makes the first remaining library the active one and, when none is left, grays the menu
// items "Auswahl Hinzufügen", "Speichern" and "Speichern unter...".
#pragma once

#include <QWidget>
#include <cstdint>
#include <map>

#include "editor/ui/palette_client.h"

class QAction;
class QLabel;
class QToolBar;
struct UserLibrary;

enum LibraryCommand : int32_t {
  kCmdLibraryActive = 1126,
  kCmdLibraryDelete = 1127,
  kCmdLibrarySingleView = 1130,
};

class LibraryWindow : public QWidget, public StripSource {
  Q_OBJECT

 public:
  explicit LibraryWindow(QWidget* owner);
  ~LibraryWindow() override;

  // This window's index in userLibraryWindows; -1 once it is closed.
  int32_t index() const;
  // Its record; null once it is closed.
  UserLibrary* record() const;
  PaletteClient* client() const { return client_; }
  QAction* command_action(int32_t id) const;
  QString status_part(int part) const;
  void run_command(int32_t id);

  // StripSource
  int32_t strip_count() const override;
  int32_t strip_position() const override;
  void set_strip_position(int32_t position) override;
  bool strip_single_view() const override;
  void compose_item(int32_t k, PalettePicture& picture) override;
  void strip_paint_begins() override;
  void strip_painted() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolBar* toolBar_ = nullptr;
  PaletteClient* client_ = nullptr;
  QWidget* statusBar_ = nullptr;
  QLabel* statusParts_[3] = {};
  std::map<int32_t, QAction*> actions_;
};

// editorUiHooks.makeLibraryWindow: a library window owned by `owner`.
QWidget* make_library_window(UserLibrary& library, QWidget* owner);
// editorHooks.repaintLibraryWindow: erases and repaints the window of a record.
void repaint_library_window(const UserLibrary& library);
// Button 1126 shows pressed in the active library's window only.
void show_active_library_buttons();
// Removes library k from the open libraries: its record is freed, later windows and records move
// down by one, userLibraryCount goes down, the first one becomes active (its button left as it
// is), and with none left the library menu items are grayed. The window itself is not deleted.
void remove_user_library(int32_t k);
