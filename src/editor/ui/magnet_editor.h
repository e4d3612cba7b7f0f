// The window "Magnetpunkte editieren": the object palette's current object enlarged on a backdrop
// of its own colour, with the magnet points of the object type taken at opening drawn as small
// squares (the selected one blue, the others red). A toolbar zooms (in, out, 1:1), switches the
// eight points on and off, chooses the backdrop colour and opens "Objekttyp ändern" on the
// editor's record; the mouse picks and drags points and the arrow keys move the selected one.
// Closing the window stores the points with every object type (magnet_points.h).
//
// At most one editor is open; it is a window of its own owned by the main window, so the editor's
// key handler leaves its keys alone.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "editor/palette_strip.h"

class QAction;
class QColorDialog;
class QToolBar;

enum MagnetCommand : int32_t {
  kCmdMagnetZoomIn = 1111,
  kCmdMagnetZoomOut = 1112,
  kCmdMagnetZoomOne = 1113,
  kCmdMagnetPoint1 = 1131,  // to 1138: point 1 to 8 on or off
  kCmdMagnetBackdrop = 1139,
  kCmdMagnetObjectType = 1140,
};
constexpr int32_t kMagnetObjectTypeDialog = 119;  // "Objekttyp ändern", run through editorUiHooks.runDialog

// Runs the backdrop's colour dialog, set up with the current colour; true when the user confirmed
// a colour (its currentColor). Null: the dialog's own exec. Tests put their own in place.
using MagnetColourDialogRunner = bool (*)(QColorDialog& dialog);
extern MagnetColourDialogRunner magnetColourDialogRunner;

class MagnetEditorClient : public QWidget {
  Q_OBJECT

 public:
  explicit MagnetEditorClient(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PalettePicture picture_;
};

class MagnetEditor : public QWidget {
  Q_OBJECT

 public:
  explicit MagnetEditor(QWidget* owner);
  ~MagnetEditor() override;

  QToolBar* tool_bar() const { return toolBar_; }
  MagnetEditorClient* client() const { return client_; }
  // The toolbar action of a command; null for others.
  QAction* command_action(int32_t id) const;
  void run_command(int32_t id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void choose_backdrop();
  // The check buttons follow the points of the record.
  void show_points();
  // Stores the points once, at the first of closing and destruction.
  void finish();

  QToolBar* toolBar_;
  MagnetEditorClient* client_;
  std::array<QAction*, 8> pointActions_{};
  bool finished_ = false;
};

// Opens the editor on the object palette's current object, owned by `owner`; null (and nothing
// happens) while one is open.
MagnetEditor* open_magnet_editor(QWidget* owner);
MagnetEditor* magnet_editor_window();
// The object palette's command: the editor over the main window.
void open_magnet_editor_from_palette();
// The colour dialog's runner back to exec.
void reset_magnet_editor();
