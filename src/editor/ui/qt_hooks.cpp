#include "editor/ui/qt_hooks.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>

#include "editor/autosave.h"
#include "editor/editor_document.h"
#include "editor/hooks.h"
#include "editor/minimap.h"
#include "editor/scroll_map_view.h"
#include "editor/selection_capture.h"
#include "editor/selection_grow.h"
#include "editor/selection_marks.h"
#include "editor/tile_tools.h"
#include "editor/ui/dialog_dispatch.h"
#include "editor/ui/document_commands.h"
#include "editor/ui/export_tga.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/hooks.h"
#include "editor/ui/library_window.h"
#include "editor/ui/magnet_editor.h"
#include "editor/ui/map_view_window.h"
#include "editor/ui/minimap_window.h"
#include "editor/ui/mission_sheet.h"
#include "editor/ui/overview_window.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/placeholder_windows.h"
#include "editor/ui/print_map.h"
#include "editor/ui/qt_text.h"
#include "editor/undo.h"
#include "editor/undo_store.h"
#include "editor/view_grid.h"
#include "platform/sys/dialog.h"
#include "platform/sys/paths.h"
#include "platform/window/sdl_message_box.h"

namespace {

bool real_dialogs() { return &plat::dialog_backend() == &plat::sdl_dialog_backend(); }

int qt_message_box(const std::string& text, const std::string& caption, uint32_t flags) {
  if (!real_dialogs()) return plat::MessageBox(text, caption, flags);
  QMessageBox box(QMessageBox::NoIcon, qt_text(caption), qt_text(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  switch (flags & 0x0F) {
    case plat::MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case plat::MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case plat::MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  switch (flags & 0xF0) {
    case plat::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case plat::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case plat::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case plat::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return plat::IDYES;
    case QMessageBox::No: return plat::IDNO;
    case QMessageBox::Cancel: return plat::IDCANCEL;
    default: return plat::IDOK;
  }
}

bool qt_choose_file(const FileDialogRequest& request, std::string& path) {
  if (!real_dialogs()) return false;
  QStringList filters;
  for (const FileFilter& filter : request.filters)
    if (filter.description) filters << qt_text(filter.description);
  QFileDialog dialog(QApplication::activeWindow(), QString(),
                     QString::fromStdString(plat::host_path(request.folder).string()));
  dialog.setNameFilters(filters);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.defaultExtension);
  if (!path.empty()) dialog.selectFile(qt_text(path));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = editor_text(dialog.selectedFiles().front());
  return true;
}

void wait_cursor(bool waiting) {
  if (waiting)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void status_text(int32_t part, const std::string& text) { frameView().set_status_text(part, text); }
// The main frame checks its menu items from the editing state (the minimap's mode among them).
void follow_menu_checks(int32_t, bool) { frameView().refresh(); }
void repaint_minimap() { frameView().repaint_minimap(); }
void repaint_map_view() { frameView().repaint_map_view(); }
void set_main_window_title(const std::string& text) { frameView().set_title(text); }
// The view's centre cell, clamped onto the map; the scroll bars follow it when the view repaints.
void centre_map_view_on(int32_t col, int32_t row) {
  viewScrollX = std::clamp(col, 0, std::max(editorDoc.mapWidth - 1, 0));
  viewScrollY = std::clamp(row, 0, std::max(editorDoc.mapHeight - 1, 0));
  frameView().repaint_map_view();
}
// "Auswahl Hinzufügen" extends the active library; without an open library nothing happens.
void add_selection_to_active_library() {
  if (editorFrame.userLibraryCount <= 0 || activeUserLibrary < 0 || activeUserLibrary >= kMaxUserLibraries) return;
  add_selection_to_library(userLibraryRecords[activeUserLibrary]);
}

// Selection editing ends in select mode; a copy ends in the paste tool, which places in draw mode.
void enter_select_mode() {
  if (editorFrame.drawMode != 0) toggle_select_mode();
}
void enter_paste_mode() {
  toggle_select_mode();
  select_tool_mode(4);
}

void grow_selection(GrowSelection by) {
  switch (by) {
    case GrowSelection::height: grow_equal_height(); break;
    case GrowSelection::terrainType: grow_equal_type(); break;
    case GrowSelection::tile: grow_equal_tile(); break;
    case GrowSelection::tileSet: grow_equal_set(); break;
  }
}
void set_area_number(int32_t area) { set_area(area_mask_bit(area)); }
void add_to_area_number(int32_t area) { add_area(area_mask_bit(area)); }

QWidget* make_tool_window(ToolWindow which, QWidget* owner) {
  return which == ToolWindow::minimap ? make_minimap_window(owner) : make_palette_tool_window(which, owner);
}

// A library window's rectangle on the screen (left, top, right, bottom), caption and frame included.
bool library_window_rect(const UserLibrary& library, int32_t rect[4]) {
  const QWidget* window = library_window_of(library);
  if (!window) return false;
  const QRect frame = window->frameGeometry();
  rect[0] = frame.left();
  rect[1] = frame.top();
  rect[2] = frame.left() + frame.width();
  rect[3] = frame.top() + frame.height();
  return true;
}

void move_library_window(const UserLibrary& library, const int32_t rect[4]) {
  QWidget* window = library_window_of(library);
  if (!window) return;
  const QSize frameExtra = window->frameGeometry().size() - window->size();
  window->move(rect[0], rect[1]);
  window->resize(rect[2] - rect[0] - frameExtra.width(), rect[3] - rect[1] - frameExtra.height());
  repaint_library_window(library);
}

}  // namespace

void wire_qt_editor_hooks() {
  editorHooks.messageBox = qt_message_box;
  editorHooks.chooseFile = qt_choose_file;
  editorHooks.setStatusText = status_text;
  editorHooks.setWaitCursor = wait_cursor;
  editorHooks.checkMenuItem = follow_menu_checks;
  editorHooks.repaintMinimap = repaint_minimap;
  // The frame's undo, autosave timer and set fill run the editing core's own functions.
  editorUiHooks.beginUndoStep = begin_undo_step;
  editorUiHooks.undoLastStep = undo_last_step;
  editorUiHooks.autosaveMap = autosave_map;
  editorUiHooks.fillSelectionWithSet = fill_selection_with_set;
  // Selection editing and the arrow keys' scrolling are the editing core's; the core repaints,
  // changes mode and sets the title through the frame.
  editorUiHooks.invertSelection = invert_selection;
  editorUiHooks.selectAll = select_all;
  editorUiHooks.clearSelection = clear_selection;
  editorUiHooks.selectionBorder = select_border;
  editorUiHooks.growSelection = grow_selection;
  editorUiHooks.copySelection = copy_selection;
  editorUiHooks.setArea = set_area_number;
  editorUiHooks.addToArea = add_to_area_number;
  editorUiHooks.scrollMapView = scroll_map_view;
  editorHooks.repaintMapView = repaint_map_view;
  editorHooks.enterSelectMode = enter_select_mode;
  editorHooks.enterPasteMode = enter_paste_mode;
  editorHooks.setMainWindowTitle = set_main_window_title;
  editorHooks.scrollMapView = centre_map_view_on;
  editorUiHooks.addSelectionToLibrary = add_selection_to_active_library;
  // The palettes and their adjacent windows; the keys step the palettes.
  editorUiHooks.makeToolWindow = make_tool_window;
  editorUiHooks.stepPalette = step_palette_window;
  // The map view window replaces the stand-in, unless a caller put a factory of its own in place.
  if (editorUiHooks.makeMapView == make_placeholder_map_view) editorUiHooks.makeMapView = make_map_view_window;
  // The document and library commands, the minimap's window and the overview.
  editorUiHooks.newMap = new_map;
  editorUiHooks.openMap = open_map;
  editorUiHooks.saveMap = save_map;
  editorUiHooks.saveMapAs = save_map_as;
  editorUiHooks.exportTga = export_tga;
  editorUiHooks.printMap = print_map;
  editorUiHooks.choosePrinter = run_print_dialog;
  editorUiHooks.compileCurrentLevel = compile_current_level;
  editorUiHooks.batchCompile = batch_compile_command;
  editorUiHooks.newLibrary = new_library;
  editorUiHooks.openLibrary = open_library;
  editorUiHooks.saveLibraryAs = save_library_as;
  editorUiHooks.saveLibrary = save_library;
  editorUiHooks.setMinimapMode = set_minimap_mode;
  editorUiHooks.openOverview = open_overview;
  editorUiHooks.refreshOverview = refresh_overview;
  editorHooks.getLibraryWindowRect = library_window_rect;
  editorHooks.moveLibraryWindow = move_library_window;
  // The modal dialogs by their numbers.
  editorUiHooks.runDialog = run_editor_dialog;
  editorUiHooks.missionParameters = show_mission_parameters;
  // The user library windows.
  editorUiHooks.makeLibraryWindow = make_library_window;
  editorHooks.repaintLibraryWindow = repaint_library_window;
  // The object palette's magnet point editor.
  editorUiHooks.openMagnetEditor = open_magnet_editor_from_palette;
}
