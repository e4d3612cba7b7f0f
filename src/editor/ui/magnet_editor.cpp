/*
 * Shows the magnet points over the enlarged object picture and turns toolbar, mouse and arrow key
 * input into calls on the shared magnet state (magnetBackdrop, magnetSelected, magnetDragging,
 * magnetScreenX and magnetScreenY). The constructor opens the points for one object type, the
 * handlers change them and ask for a repaint, and finish closes them once. Painting reads the
 * shared state afresh, so a handler only has to change it and call update. openEditor holds the
 * one window that open_magnet_editor allows.
 */
#include "editor/ui/magnet_editor.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolBar>

#include "editor/compose_object_picture.h"
#include "editor/magnet_points.h"
#include "editor/object_graphics.h"
#include "editor/palette_state.h"
#include "editor/ui/hooks.h"
#include "editor/ui/outline_painter.h"
#include "editor/ui/palette_client.h"
#include "editor/ui/palette_frame.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/toolbar_icon.h"

MagnetColourDialogRunner magnetColourDialogRunner = nullptr;

namespace {

constexpr int kWidth = 340, kHeight = 300;
constexpr int kCustomColours = 16;

QPointer<MagnetEditor> openEditor;

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. The top byte is
// ignored here and zero in what value_of returns.
QColor colour_of(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
uint32_t value_of(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
}

// Mouse positions as the platform reports them: signed 16-bit client coordinates.
int32_t client16(double v) { return static_cast<int16_t>(static_cast<int32_t>(v)); }

// The object library number of the object palette's current object; -1 for none.
int32_t palette_object_lib() {
  // Both the count and the vector's size bound the index, so a count larger than the vector cannot
  // cause a read past its end.
  const int32_t graphic = palette_item(PaletteKind::objects);
  if (graphic < 0 || graphic >= objectGraphicCount || static_cast<size_t>(graphic) >= objectGraphics.size()) return -1;
  return objectGraphics[static_cast<size_t>(graphic)].lib_number();
}

}  // namespace

MagnetEditorClient::MagnetEditorClient(QWidget* parent) : QWidget(parent) {
  setObjectName("clientMagnPunkte");
  // Qt does not erase the background of an opaque widget, so paintEvent must cover every pixel;
  // its canvas is as large as the client for that reason.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MagnetEditorClient::paintEvent(QPaintEvent*) {
  const int32_t cw = width(), ch = height();
  // An image with a zero side would be null and could not be painted on, hence the minimum of 1.
  // The format keeps five bits per channel.
  QImage canvas(std::max(cw, 1), std::max(ch, 1), QImage::Format_RGB555);
  canvas.fill(colour_of(magnetBackdrop));
  compose_object_picture(picture_, palette_item(PaletteKind::objects), false, magnetBackdrop);
  const MagnetPlacement p = place_magnet_picture(cw, ch, picture_.width, picture_.height);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  draw_palette_picture(painter, picture_, PlacedRect{p.x0, p.y0, p.width, p.height});
  const int32_t side = magnet_marker_side();
  // Pen width 0 is cosmetic: the outline stays one pixel wide under any painter transform.
  const QPen blue(QColor(0, 0, 255), 0), red(QColor(255, 0, 0), 0);
  for (int k = 0; k < kMagnetPointCount; ++k)
    if (magnet_point_exists(k))
      draw_rect_outline(painter, magnetScreenX[k], magnetScreenY[k], side, side, k == magnetSelected ? blue : red);
  painter.end();
  QPainter(this).drawImage(0, 0, canvas);
}

void MagnetEditorClient::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  begin_magnet_drag(client16(event->position().x()), client16(event->position().y()));
}

void MagnetEditorClient::mouseMoveEvent(QMouseEvent* event) {
  // Qt sends moves while any button is held, so the flag, not the button, decides whether a point
  // follows the mouse.
  if (!magnetDragging) return;
  drag_magnet_point(client16(event->position().x()), client16(event->position().y()));
  update();
}

void MagnetEditorClient::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !magnetDragging) return;
  end_magnet_drag();
  update();
}

// The order at the end matters: show_points dereferences all eight pointActions_, so the buttons
// must exist, and it reads the points that open_magnet_points has just opened.
MagnetEditor::MagnetEditor(QWidget* owner)
    : QWidget(owner, Qt::Window), toolBar_(new QToolBar(this)), client_(new MagnetEditorClient(this)) {
  setObjectName("GrimEdMpt");
  setWindowTitle(QString::fromUtf8("Magnetpunkte editieren"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  resize(kWidth, kHeight);
  // Centres the window on the whole screen: 1920 by 1080 at the origin has its centre at (959,
  // 539), which puts the corner at (789, 389).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(kWidth / 2, kHeight / 2));

  toolBar_->setObjectName("ctl_11120");
  toolBar_->setIconSize(QSize(16, 16));
  auto add = [this](const char* mark, int32_t id, bool checkable) {
    QAction* action = toolBar_->addAction(toolbar_mark_icon(mark), QString());
    action->setData(id);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, id] { run_command(id); });
    return action;
  };
  add("+", kCmdMagnetZoomIn, false);
  add("-", kCmdMagnetZoomOut, false);
  add("1", kCmdMagnetZoomOne, false);
  toolBar_->addSeparator();
  static const char* const kPointMarks[kMagnetPointCount] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  for (int k = 0; k < kMagnetPointCount; ++k)
    pointActions_[static_cast<size_t>(k)] = add(kPointMarks[k], kCmdMagnetPoint1 + k, true);
  toolBar_->addSeparator();
  add("F", kCmdMagnetBackdrop, false);
  toolBar_->addSeparator();
  add("O", kCmdMagnetObjectType, false);

  // The type is read once here, while paintEvent asks the palette each time: a later choice in the
  // palette changes the picture but not the points being edited.
  open_magnet_points(palette_object_lib());
  show_points();
  openEditor = this;
}

MagnetEditor::~MagnetEditor() { finish(); }

QAction* MagnetEditor::command_action(int32_t id) const {
  // Separators are skipped because their empty data converts to 0 and would match id 0.
  for (QAction* action : toolBar_->actions())
    if (!action->isSeparator() && action->data().toInt() == id) return action;
  return nullptr;
}

void MagnetEditor::run_command(int32_t id) {
  switch (id) {
    case kCmdMagnetZoomIn: zoom_magnet_in(); break;
    case kCmdMagnetZoomOut: zoom_magnet_out(); break;
    case kCmdMagnetZoomOne: zoom_magnet_one(); break;
    case kCmdMagnetBackdrop: choose_backdrop(); break;
    case kCmdMagnetObjectType:
      // The object type editor works on this editor's record; when it ends it forgets it, while
      // this editor goes on with its own.
      lend_magnet_record();
      editorUiHooks.runDialog(kMagnetObjectTypeDialog);
      break;
    default:
      // Id 1133 becomes index 2, the third point. Ids outside the eight return before the refresh
      // below.
      if (id < kCmdMagnetPoint1 || id >= kCmdMagnetPoint1 + kMagnetPointCount) return;
      toggle_magnet_point(id - kCmdMagnetPoint1);
      break;
  }
  // Qt has already flipped a clicked check button; this sets it back to what the record says.
  show_points();
  client_->update();
}

void MagnetEditor::show_points() {
  // setChecked does not emit triggered, so updating the buttons cannot run their commands again.
  for (int k = 0; k < kMagnetPointCount; ++k) pointActions_[static_cast<size_t>(k)]->setChecked(magnet_point_exists(k));
}

void MagnetEditor::choose_backdrop() {
  QColorDialog dialog(this);
  // Qt keeps custom colours for the whole application, so all 16 are reset to black before each
  // run and none carries over.
  for (int i = 0; i < kCustomColours; ++i) QColorDialog::setCustomColor(i, QColor(0, 0, 0));
  dialog.setCurrentColor(colour_of(magnetBackdrop));
  const bool chosen = magnetColourDialogRunner ? magnetColourDialogRunner(dialog) : dialog.exec() == QDialog::Accepted;
  if (chosen) magnetBackdrop = masked_backdrop(value_of(dialog.currentColor()));
}

void MagnetEditor::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left: nudge_magnet_point(-1, 0); break;
    case Qt::Key_Up: nudge_magnet_point(0, -1); break;
    case Qt::Key_Right: nudge_magnet_point(1, 0); break;
    case Qt::Key_Down: nudge_magnet_point(0, 1); break;
    default: QWidget::keyPressEvent(event); return;
  }
  client_->update();
}

void MagnetEditor::closeEvent(QCloseEvent* event) {
  finish();
  event->accept();
}

void MagnetEditor::resizeEvent(QResizeEvent*) {
  const int bar = toolBar_->sizeHint().height();
  toolBar_->setGeometry(0, 0, width(), bar);
  // A window lower than its toolbar gives the client height 0: 20 minus 30 would otherwise be -10.
  client_->setGeometry(0, bar, width(), std::max(height() - bar, 0));
}

// Runs from closeEvent and again from the destructor, which also covers an owner deleting the
// window unclosed; finished_ makes the second call do nothing. Clearing openEditor at closing lets
// a new editor open before Qt has deleted this one.
void MagnetEditor::finish() {
  if (finished_) return;
  finished_ = true;
  if (openEditor == this) openEditor = nullptr;
  close_magnet_points();
}

MagnetEditor* open_magnet_editor(QWidget* owner) {
  if (openEditor) return nullptr;
  // The constructor sets openEditor itself. The window deletes itself on closing, so callers must
  // not delete it afterwards or keep the raw pointer.
  auto* editor = new MagnetEditor(owner);
  editor->show();
  return editor;
}

MagnetEditor* magnet_editor_window() { return openEditor; }

// The object palette's owner is the main window.
void open_magnet_editor_from_palette() {
  const PaletteFrame* palette = palette_frame(PaletteKind::objects);
  open_magnet_editor(palette ? palette->parentWidget() : nullptr);
}

void reset_magnet_editor() { magnetColourDialogRunner = nullptr; }
