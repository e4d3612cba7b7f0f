/*
 * Shows one user library as a tool window: a toolbar, a strip of item pictures and a three-part
 * status line. The window holds no library pointer; it finds its own place in userLibraryWindows
 * and uses the record at the same index of userLibraryRecords. The strip_ methods and compose_item
 * give PaletteClient the count, position and pictures, and strip_painted updates the status line.
 * Closing runs remove_user_library, which shifts both arrays together, so an index or record
 * pointer must not be kept across it.
 */
#include "editor/ui/library_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <algorithm>

#include "editor/editor_frame_state.h"
#include "editor/editor_message.h"
#include "editor/library_item_picture.h"
#include "editor/ui/document_commands.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/menu_commands.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/toolbar_icon.h"
#include "platform/sys/dialog.h"

namespace {

constexpr int kStatusHeight = 20;
constexpr int kStatusPart0 = 140;
// The second part is 30 wide and ends at 170.
constexpr int kStatusPart1 = 170 - kStatusPart0;

struct LibraryButton {
  int32_t id;
  const char* mark;
  bool toggle;
};

LibraryWindow* library_window(int32_t k) {
  if (k < 0 || k >= editorFrame.userLibraryCount) return nullptr;
  // The cast gives null for other window kinds, such as a placeholder.
  return qobject_cast<LibraryWindow*>(userLibraryWindows[static_cast<size_t>(k)].data());
}

void gray_library_items() {
  // The view in use may be something other than the main frame; there are then no menu items to
  // gray.
  auto* frame = dynamic_cast<MainFrame*>(&frameView());
  if (!frame) return;
  for (int id : {kCmdAddToLibrary, kCmdSaveLibrary, kCmdSaveLibraryAs})
    if (QAction* action = frame->command_action(id)) action->setEnabled(false);
}

}  // namespace

LibraryWindow::LibraryWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName("GrimEdUserLib");
  statusBar_ = new QWidget(this);
  auto* status = new QHBoxLayout(statusBar_);
  status->setContentsMargins(2, 0, 2, 0);
  for (QLabel*& part : statusParts_) {
    part = new QLabel(statusBar_);
    status->addWidget(part);
  }
  statusParts_[0]->setFixedWidth(kStatusPart0);
  statusParts_[1]->setFixedWidth(kStatusPart1);
  status->setStretch(2, 1);

  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(16, 16));
  const LibraryButton buttons[] = {{kCmdLibrarySingleView, "1", true},
                                   {kCmdLibraryDelete, "X", false},
                                   {0, nullptr, false},
                                   {kCmdLibraryActive, "B", true}};
  for (const LibraryButton& button : buttons) {
    if (button.mark == nullptr) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = toolBar_->addAction(toolbar_mark_icon(button.mark), QString());
    action->setCheckable(button.toggle);
    // The id is copied into the lambda because the loop variable is gone by the time of a click.
    connect(action, &QAction::triggered, this, [this, id = button.id] { run_command(id); });
    actions_[button.id] = action;
  }

  client_ = new PaletteClient(*this, this);
  client_->setObjectName("clientUserLib");
}

// client_ was given a reference to this window, so it goes while the LibraryWindow part still
// exists; left to QWidget's destructor it would outlive that part.
LibraryWindow::~LibraryWindow() { delete client_; }

int32_t LibraryWindow::index() const {
  for (int32_t k = 0; k < editorFrame.userLibraryCount; ++k)
    if (userLibraryWindows[static_cast<size_t>(k)] == this) return k;
  return -1;
}

UserLibrary* LibraryWindow::record() const {
  const int32_t k = index();
  // Null until the window is stored in the table and again after its removal, so callers test it.
  return k < 0 ? nullptr : &userLibraryRecords[static_cast<size_t>(k)];
}

QAction* LibraryWindow::command_action(int32_t id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QString LibraryWindow::status_part(int part) const {
  return part >= 0 && part < 3 ? statusParts_[part]->text() : QString();
}

void LibraryWindow::run_command(int32_t id) {
  UserLibrary* library = record();
  switch (id) {
    case kCmdLibrarySingleView:
      if (library) library->singleView = library->singleView ? 0 : 1;
      // The click has already flipped the checkable button; this sets it to the library's value,
      // or unchecked without a record.
      command_action(id)->setChecked(library && library->singleView);
      client_->update();
      break;
    case kCmdLibraryDelete:
      // The question comes even for an empty library; deleting then changes nothing.
      if (editor_message("Wirklich l\366schen?", plat::MB_OKCANCEL) == plat::IDOK && library)
        delete_library_item(*library);
      client_->update();
      break;
    case kCmdLibraryActive:
      activate_user_library(index());
      show_active_library_buttons();
      break;
    default: break;
  }
}

int32_t LibraryWindow::strip_count() const {
  const UserLibrary* library = record();
  return library ? std::max(library->itemCount, 0) : 0;
}

int32_t LibraryWindow::strip_position() const {
  const UserLibrary* library = record();
  return library ? library->currentItem : 0;
}

void LibraryWindow::set_strip_position(int32_t position) {
  if (UserLibrary* library = record()) library->currentItem = clamp_strip_position(position, strip_count());
}

bool LibraryWindow::strip_single_view() const {
  const UserLibrary* library = record();
  return library && library->singleView != 0;
}

void LibraryWindow::compose_item(int32_t k, PalettePicture& picture) {
  if (const UserLibrary* library = record())
    compose_library_item_picture(picture, *library, k);
  else
    picture.reset_black(0, 0);
}

// A window gets its record only once the library commands have stored it, after its first size
// change; the client's size is taken again here.
void LibraryWindow::strip_paint_begins() {
  if (UserLibrary* library = record()) {
    library->clientWidth = client_->width();
    library->clientHeight = client_->height();
  }
}

void LibraryWindow::strip_painted() {
  statusParts_[0]->setText(QString("Item %1/%2").arg(strip_position()).arg(strip_count()));
  client_->update_scroll_bar();
}

void LibraryWindow::closeEvent(QCloseEvent* event) {
  // Needs the window still in the table for index(); for a window that is not there, -1 makes the
  // removal do nothing. The deleteLater below waits until the handler has returned.
  remove_user_library(index());
  event->accept();
  deleteLater();
}

void LibraryWindow::resizeEvent(QResizeEvent*) {
  const int toolbarHeight = toolBar_->sizeHint().height();
  toolBar_->setGeometry(0, 0, width(), toolbarHeight);
  statusBar_->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
  // With a height of 300 and a toolbar of 30 the client gets 250; a window too low for both bars
  // gets 0.
  const int clientHeight = std::max(height() - toolbarHeight - kStatusHeight, 0);
  client_->setGeometry(0, toolbarHeight, width(), clientHeight);
  strip_paint_begins();
}

// The record goes unused: the window looks it up by index once it is stored.
QWidget* make_library_window(UserLibrary&, QWidget* owner) { return new LibraryWindow(owner); }

void repaint_library_window(const UserLibrary& library) {
  if (auto* window = qobject_cast<LibraryWindow*>(library_window_of(library))) window->client()->update();
}

void show_active_library_buttons() {
  for (int32_t k = 0; k < editorFrame.userLibraryCount; ++k)
    if (LibraryWindow* window = library_window(k))
      if (QAction* action = window->command_action(kCmdLibraryActive)) action->setChecked(k == activeUserLibrary);
}

// Closes the gap at k and makes the first remaining library active. Removing index 1 of 3 moves
// library 2 to slot 1, leaves the count at 2 and empties slot 2.
void remove_user_library(int32_t k) {
  int32_t& count = editorFrame.userLibraryCount;
  if (k < 0 || k >= count) return;
  for (int32_t j = k; j + 1 < count; ++j) {
    // Window and record move in the same step, as record() pairs them by index.
    userLibraryWindows[static_cast<size_t>(j)] = userLibraryWindows[static_cast<size_t>(j) + 1];
    userLibraryRecords[static_cast<size_t>(j)] = std::move(userLibraryRecords[static_cast<size_t>(j) + 1]);
  }
  --count;
  userLibraryWindows[static_cast<size_t>(count)] = nullptr;
  userLibraryRecords[static_cast<size_t>(count)] = UserLibrary{};
  activeUserLibrary = 0;
  // Set anew because the shift can put other records at the old addresses.
  editorFrame.activeUserLibrary = count > 0 ? &userLibraryRecords[0] : nullptr;
  show_active_library_buttons();  // the first is active now, whichever window showed it before
  if (count == 0) gray_library_items();
}
