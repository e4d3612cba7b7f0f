/*
 * Connects menus, toolbar, wheel and timers to the editor's command and state functions, then
 * copies the resulting state back into the widgets. Every menu or button command goes through
 * run_command, which handles it and calls refresh; refresh treats editorFrame, minimapMode and
 * windowFlags as the truth and the widgets as a mirror. Other code reaches the window through
 * frameView(), which the constructor registers and finish or the destructor withdraws.
 */
#include "editor/ui/main_frame.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>
#include <cstdlib>
#include <ctime>

#include "editor/editor_message.h"
#include "editor/minimap.h"
#include "editor/ui/editor_shutdown.h"
#include "editor/ui/frame_menu.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_status_bar.h"
#include "editor/ui/frame_timers.h"
#include "editor/ui/hooks.h"
#include "editor/ui/menu_commands.h"
#include "editor/ui/qt_text.h"
#include "platform/sys/dialog.h"

MainFrame::MainFrame() {
  setObjectName("GrimEdMain");
  setWindowTitle("GrimEd");
  setWindowIcon(editor_icon());
  menuActions_ = build_frame_menu(menuBar());
  // findChildren searches recursively, so submenus show help texts too.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
    connect(menu, &QMenu::hovered, this, [](QAction* action) { show_command_help(action->data().toInt()); });
    connect(menu, &QMenu::aboutToHide, this, [] { show_command_help(0); });  // menu closed: "Bereit"
  }
  // The id is copied into the lambda because the loop variable is gone when the action fires.
  for (const auto& [id, action] : menuActions_)
    connect(action, &QAction::triggered, this, [this, id = id] { run_command(id); });

  toolbar_ = build_frame_toolbar(this);
  addToolBar(Qt::TopToolBarArea, toolbar_.bar);
  for (const auto& [id, action] : toolbar_.buttons)
    connect(action, &QAction::triggered, this, [this, id = id] { run_command(id); });
  // activated fires only on a user's choice, not when code sets the index. Focus then goes back to
  // the frame so that the list does not keep the keys.
  connect(toolbar_.brushList, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    select_brush_size(index);
    setFocus();
  });

  status_ = new FrameStatusBar(this);
  setStatusBar(status_);

  mapView_ = editorUiHooks.makeMapView(this);
  if (mapView_) setCentralWidget(mapView_);
  setFocusPolicy(Qt::StrongFocus);

  // Registered only after the toolbar, status bar and map view exist, since calls through the
  // frame view use them; set_status_text dereferences status_ unchecked.
  set_frame_view(this);
  sync_option_buttons();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  connect(&toolTimer_, &QTimer::timeout, this, [] { tool_tick(); });
  toolTimer_.start(kToolTickMs);
  connect(&autosaveTimer_, &QTimer::timeout, this, [] { editorUiHooks.autosaveMap(); });
  restart_autosave_timer();
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [](Qt::ApplicationState state) { editorActive = state == Qt::ApplicationActive ? 1 : 0; });
  refresh();
}

MainFrame::~MainFrame() {
  if (&frameView() == this) set_frame_view(nullptr);
}

void MainFrame::set_tool_window(int bit, QWidget* window) {
  // The bit must match exactly: 4 fills slot 2, while a combination such as 3 fills none.
  for (size_t i = 0; i < toolWindows_.size(); ++i)
    if (bit == 1 << i) toolWindows_[i] = window;
  refresh();
}

QAction* MainFrame::command_action(int id) const {
  // Toolbar buttons come first, so an id present in both maps yields the button.
  if (auto it = toolbar_.buttons.find(id); it != toolbar_.buttons.end()) return it->second;
  if (auto it = menuActions_.find(id); it != menuActions_.end()) return it->second;
  return nullptr;
}

void MainFrame::run_command(int id) {
  handle_menu_command(id);
  refresh();  // a toggle that Qt flipped on its own follows the state again
}

// Safe to call after any command: setChecked emits no triggered signal, so nothing here runs a
// command again.
void MainFrame::refresh() {
  for (const auto& [id, action] : toolbar_.buttons) {
    const ToolButtonState& state = tool_button(id);
    action->setChecked(state.pressed);
    action->setEnabled(state.enabled);
  }
  for (const ViewLayerItem& item : kViewLayerItems)
    if (QAction* action = command_action(item.command)) action->setChecked(editorFrame.viewLayers & item.bit);
  for (int n = 1; n <= 13; ++n) {
    // Areas 1 to 11 have consecutive ids, 12 and 13 their own. The bit is always n - 1, so area 12
    // tests 1 << 11 = 2048.
    const int id = n <= 11 ? kCmdShowAreaFirst + n - 1 : n == 12 ? kCmdShowArea12 : kCmdShowArea13;
    if (QAction* action = command_action(id)) action->setChecked(editorFrame.shownAreas & (1 << (n - 1)));
  }
  for (int32_t mode = 0; mode < 4; ++mode)
    if (QAction* action = command_action(kMinimapMenuItems[mode])) action->setChecked(minimapMode == mode);
  for (size_t i = 0; i < toolWindows_.size(); ++i) {
    // The leading :: picks the global variable; without it the name would mean
    // QWidget::windowFlags.
    const bool shown = ::windowFlags & (1 << i);
    if (QAction* action = command_action(kCmdWindowFirst + static_cast<int>(i))) action->setChecked(shown);
    // While the frame itself is not visible, tool windows are left as they are.
    if (toolWindows_[i] && isVisible()) toolWindows_[i]->setVisible(shown);
  }
}

// A scroll area paints its picture in its viewport, which an update of the area itself leaves alone.
void MainFrame::repaint_map_view() {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(mapView_))
    area->viewport()->update();
  else if (mapView_)
    mapView_->update();
}

void MainFrame::repaint_minimap() {
  if (toolWindows_[0]) toolWindows_[0]->update();
}

// Queued, so the caller finishes its work before the close question appears.
void MainFrame::post_close() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void MainFrame::set_status_text(int32_t part, const std::string& text) { status_->set_part(part, qt_text(text)); }

void MainFrame::set_title(const std::string& text) { setWindowTitle(qt_text(text)); }

void MainFrame::restart_autosave_timer() {
  autosaveTimer_.stop();
  // An interval of 0 or less leaves autosave off; a QTimer started with 0 would fire on every pass
  // of the event loop.
  if (const int32_t ms = autosave_interval_ms(); ms > 0) autosaveTimer_.start(ms);
}

void MainFrame::cursor_position(int32_t& x, int32_t& y) {
  const QPoint at = QCursor::pos();
  x = at.x();
  y = at.y();
}

void MainFrame::closeEvent(QCloseEvent* event) {
  // Close events start out accepted, so a further close after finish goes through without a second
  // question.
  if (finished_) return;
  if (editor_message("Wirklich beenden?", plat::MB_YESNO) != plat::IDYES) {
    event->ignore();
    return;
  }
  event->accept();
  finish();
}

void MainFrame::finish() {
  // Set first, so a close arriving during the shutdown does not ask again. The timers stop before
  // shutdown_editor so that no tick or autosave follows it, and the view stays registered until it
  // has returned.
  finished_ = true;
  toolTimer_.stop();
  autosaveTimer_.stop();
  for (QPointer<QWidget>& window : toolWindows_)
    if (window) window->hide();
  shutdown_editor();
  if (&frameView() == this) set_frame_view(nullptr);
  QCoreApplication::exit(0);
}

void MainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // isHidden is true for a child only when it was hidden explicitly; isVisible would also be false
  // before the frame is first shown and give height 0.
  const int toolbarHeight = toolbar_.bar->isHidden() ? 0 : toolbar_.bar->height();
  const int statusHeight = status_->isHidden() ? 0 : status_->height();
  layout_view_buffer(width(), height() - menuBar()->height(), toolbarHeight, statusHeight);
  repaint_map_view();
}

void MainFrame::wheelEvent(QWheelEvent* event) {
  scroll_by_wheel(event->angleDelta().y());
  event->accept();
}
