// The editor's main window "GrimEd": menu bar, toolbar with the brush size list, the three-part
// status bar and the map view between them. It carries out the commands of its menus and buttons
// (handle_menu_command), runs the 70 ms tool tick and the autosave timer, turns the wheel into
// scrolling, keeps the view buffer the size of the map view, and asks "Wirklich beenden?" before it
// closes; on Yes it stops its timers and shuts the editor down (shutdown_editor) and ends the event
// loop. While it exists it is the frame state's view (frame_view.h) and shows the tool windows
// registered with it according to windowFlags.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <map>

#include "editor/ui/frame_toolbar.h"
#include "editor/ui/frame_view.h"

class FrameStatusBar;

class MainFrame : public QMainWindow, public FrameView {
  Q_OBJECT

 public:
  MainFrame();
  ~MainFrame() override;

  // The map view made by editorUiHooks.makeMapView; null when the factory made none.
  QWidget* map_view() const { return mapView_; }
  // Registers the tool window of a windowFlags bit (1 minimap, 2 tiles, 4 objects, 8 units).
  void set_tool_window(int bit, QWidget* window);
  QAction* command_action(int id) const;
  FrameStatusBar* status() const { return status_; }
  QComboBox* brush_list() const { return toolbar_.brushList; }
  QToolBar* tool_bar() const { return toolbar_.bar; }

  // FrameView
  void refresh() override;
  void repaint_map_view() override;
  void repaint_minimap() override;
  void post_close() override;
  void set_status_text(int32_t part, const std::string& text) override;
  void set_title(const std::string& text) override;
  void restart_autosave_timer() override;
  void cursor_position(int32_t& x, int32_t& y) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void run_command(int id);
  void finish();

  FrameToolbar toolbar_;
  FrameStatusBar* status_ = nullptr;
  QWidget* mapView_ = nullptr;
  std::map<int, QAction*> menuActions_;
  std::array<QPointer<QWidget>, 4> toolWindows_;
  QTimer toolTimer_;
  QTimer autosaveTimer_;
  bool finished_ = false;
};
