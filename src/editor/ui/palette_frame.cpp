/*
 * Frames a palette strip with a toolbar, a view button and a status bar, and acts as the strip's
 * StripSource. Buttons, view menu and outside callers all go through run_command, which changes
 * the palette state or opens a dialog and then asks the client to repaint. The finished paint
 * calls strip_painted, which brings status texts, scroll bar, view name and adjacent window into
 * line with the state. Position and view live in the shared palette state, not in the window.
 */
#include "editor/ui/palette_frame.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

#include "editor/compose_object_picture.h"
#include "editor/compose_tile_picture.h"
#include "editor/compose_unit_picture.h"
#include "editor/editor_options.h"
#include "editor/ui/adjacent_window.h"
#include "editor/ui/frame_state.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/hooks.h"
#include "editor/ui/qt_text.h"
#include "editor/ui/tile_set_window.h"
#include "editor/ui/toolbar_icon.h"

namespace {

constexpr int kStatusHeight = 20;
// Qt gives wheel angles in eighths of a degree; 120 of them are the 15 degrees of a usual wheel
// notch.
constexpr int kWheelNotch = 120;

// The dialogs of the palettes, by their numbers.
enum : int32_t {
  kDialogTileSelection = 112,
  kDialogObjectSelection = 113,
  kDialogUnitSelection = 123,
  kDialogFormation = 135,
  kDialogFindTile = 139,
  kDialogFindObject = 140,
  kDialogTileType = 120,
};

// The tile palette's button for the tile type dialog, which no other control opens.
constexpr int32_t kCmdTileType = 1120;

struct PaletteButton {
  int32_t id;
  const char* mark;
  const char* tooltip;  // code page 1252
  bool toggle;
};

struct PaletteLook {
  const char* objectName;
  int32_t mode;  // editMode of the palette's tools
  std::vector<PaletteButton> buttons;
};

// The tables are static and built on the first call, so the returned reference stays valid after
// the call. In the tooltips \344 is the code page 1252 byte for ä; an octal escape ends after
// three digits, so the n behind it remains a letter.
const PaletteLook& look_of(PaletteKind kind) {
  static const PaletteLook tiles{"GrimEdKachel",
                                 kEditTiles,
                                 {{kCmdSingleView, "1", "Einzelansicht", true},
                                  {kCmdPaletteExtra, "W", "Kachelsetwahrscheinlichkeiten", false},
                                  {kCmdSelectionType, "A", "Auswahltyp der Kachel festlegen", false},
                                  {kCmdFindTile, "#", "Kachellibnummer suchen", false},
                                  {kCmdTileType, "T", "Kacheltyp \344ndern", false}}};
  static const PaletteLook objects{"GrimEdObject",
                                   kEditObjects,
                                   {{kCmdSingleView, "1", "Einzelansicht", true},
                                    {kCmdPaletteExtra, "M", "Magnetpunkte editieren", false},
                                    {kCmdSelectionType, "A", "Auswahltyp des Objekts festlegen", false},
                                    {kCmdFindObject, "#", "Objektlibnummer suchen", false}}};
  static const PaletteLook units{"GrimEdEinheiten",
                                 kEditUnits,
                                 {{kCmdSingleView, "1", "Einzelansicht", true},
                                  {kCmdPaletteExtra, "F", "Formation festlegen", false},
                                  {kCmdSelectionType, "A", "Auswahltyp der Einheit festlegen", false}}};
  switch (kind) {
    case PaletteKind::tiles: return tiles;
    case PaletteKind::objects: return objects;
    default: return units;
  }
}

}  // namespace

// kind_ is set before the body runs because the client's constructor already asks this object for
// count and position, and both depend on it. The view button must exist before show_view_name
// writes its text.
PaletteFrame::PaletteFrame(PaletteKind kind, QWidget* owner) : QWidget(owner, Qt::Tool), kind_(kind) {
  const PaletteLook& look = look_of(kind);
  setObjectName(look.objectName);
  statusBar_ = new QWidget(this);
  auto* status = new QHBoxLayout(statusBar_);
  status->setContentsMargins(2, 0, 2, 0);
  statusParts_[0] = new QLabel(statusBar_);
  statusParts_[0]->setFixedWidth(90);
  statusParts_[1] = new QLabel(statusBar_);
  status->addWidget(statusParts_[0]);
  status->addWidget(statusParts_[1], 1);

  toolBar_ = new QToolBar(this);
  toolBar_->setIconSize(QSize(16, 16));
  for (const PaletteButton& button : look.buttons) {
    QAction* action = toolBar_->addAction(toolbar_mark_icon(button.mark), qt_text(button.tooltip));
    action->setCheckable(button.toggle);
    // A user's click sends triggered but setChecked does not, so run_command can set the check
    // mark without calling itself again.
    connect(action, &QAction::triggered, this, [this, id = button.id] { run_command(id); });
    actions_[button.id] = action;
  }
  viewButton_ = new QPushButton(toolBar_);
  viewButton_->setStyleSheet("text-align: left; padding-left: 4px;");
  viewButton_->setFixedHeight(22);
  viewButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  viewButton_->setFocusPolicy(Qt::NoFocus);
  toolBar_->addWidget(viewButton_);
  connect(viewButton_, &QPushButton::clicked, this, [this] { run_command(kCmdViewMenu); });

  // A period of 0 leaves the timer off for units, for which strip_animating returns false anyway.
  client_ = new PaletteClient(*this, this, kind == PaletteKind::units ? 0 : 200);
  show_view_name();
  sync_palette_items();
}

// The client refers to this object as its StripSource. Left to QWidget's destructor, it would be
// deleted after the StripSource base is gone; deleting it here also takes it off the child list,
// so it is not deleted twice.
PaletteFrame::~PaletteFrame() { delete client_; }

// Null for commands without a toolbar action, such as kCmdViewMenu, which belongs to the view
// button.
QAction* PaletteFrame::command_action(int32_t id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QString PaletteFrame::status_part(int part) const {
  return part == 0 || part == 1 ? statusParts_[part]->text() : QString();
}

void PaletteFrame::set_adjacent_window(AdjacentWindow* window) { adjacent_ = window; }

void PaletteFrame::show_view_name() {
  viewButton_->setText(qt_text(palette_view_title(kind_, palette_state(kind_).currentView)));
}

void PaletteFrame::run_command(int32_t id) {
  // The view commands form a block of kPaletteViewSlots numbers; the offset in the block is the
  // view to show.
  if (id >= kViewCommandBase && id < kViewCommandBase + kPaletteViewSlots) {
    choose_palette_view(kind_, id - kViewCommandBase);
    show_view_name();
    client_->update();
    return;
  }
  // Cases that return have done their own repainting or need none. Cases that break go on to the
  // common refresh after the switch.
  switch (id) {
    case kCmdSingleView:
      toggle_palette_single_view(kind_);
      // A click has already flipped the check mark, but a direct call of run_command has not, so
      // the mark is taken from the state.
      if (QAction* action = command_action(kCmdSingleView)) action->setChecked(palette_state(kind_).singleView);
      client_->update();
      return;
    case kCmdSelectionType:
      editorUiHooks.runDialog(kind_ == PaletteKind::tiles     ? kDialogTileSelection
                              : kind_ == PaletteKind::objects ? kDialogObjectSelection
                                                              : kDialogUnitSelection);
      break;
    case kCmdPaletteExtra:
      if (kind_ == PaletteKind::tiles)
        open_tile_set_window(parentWidget());
      else if (kind_ == PaletteKind::objects)
        editorUiHooks.openMagnetEditor();
      else
        editorUiHooks.runDialog(kDialogFormation);
      break;
    case kCmdViewMenu: pop_view_menu(); return;
    case kCmdFindTile: editorUiHooks.runDialog(kDialogFindTile); break;
    case kCmdFindObject: editorUiHooks.runDialog(kDialogFindObject); break;
    case kCmdTileType: editorUiHooks.runDialog(kDialogTileType); break;
    default: return;
  }
  // A dialog may have changed the views or the current item.
  sync_palette_items();
  show_view_name();
  client_->update();
}

// The menu is built anew at each call, so it shows the current groups and views. Its entries send
// their ids to run_command like the toolbar buttons.
void PaletteFrame::pop_view_menu() {
  QMenu menu(this);
  for (const ViewMenuGroup& group : palette_views(kind_).menu.groups) {
    QMenu* sub = menu.addMenu(qt_text(group.title));
    for (const ViewMenuItem& item : group.items)
      connect(sub->addAction(qt_text(item.text)), &QAction::triggered, this, [this, id = item.id] { run_command(id); });
  }
  // exec returns after the menu has closed, so the local menu outlives the choice made in it.
  menu.exec(viewButton_->mapToGlobal(viewButton_->rect().topRight()));
}

// k counts within the current view; palette_item_at turns it into the item number that the
// composers take.
void PaletteFrame::compose_item(int32_t k, PalettePicture& picture) {
  const int32_t item = palette_item_at(kind_, k);
  switch (kind_) {
    case PaletteKind::tiles: compose_tile_picture(picture, item, true); break;
    case PaletteKind::objects: compose_object_picture(picture, item, true); break;
    default: compose_unit_picture(picture, item); break;
  }
}

// The flags are shared variables, cleared before the items are composed. What they hold after the
// paint decides in strip_animating whether the client's timer repaints again.
void PaletteFrame::strip_paint_begins() {
  if (kind_ == PaletteKind::tiles) tileAnimating = false;
  if (kind_ == PaletteKind::objects) objectAnimating = false;
}

bool PaletteFrame::strip_animating() const {
  if (kind_ == PaletteKind::tiles) return tileElementCount > 0 && tileAnimating;
  return kind_ == PaletteKind::objects && objectGraphicCount > 0 && objectAnimating;
}

void PaletteFrame::strip_painted() {
  statusParts_[0]->setText(qt_text(palette_status_count(kind_)));
  statusParts_[1]->setText(qt_text(palette_status_name(kind_)));
  client_->update_scroll_bar();
  show_view_name();
  if (kind_ == PaletteKind::units) build_troop_template();
  follow_adjacent_window();
}

void PaletteFrame::follow_adjacent_window() {
  // adjacent_ is null until the windows are paired and again once the adjacent window is
  // destroyed.
  if (!adjacent_ || kind_ == PaletteKind::units) return;
  // A reference, so the assignments below change the shared flag of this palette's kind.
  bool& shown = kind_ == PaletteKind::tiles ? adjacentTilesShown : adjacentObjectsShown;
  const bool wanted = showAdjacentTiles != 0 && !palette_adjacent_entry(kind_).empty();
  if (!wanted) {
    if (shown) adjacent_->hide();
    shown = false;
    return;
  }
  if (!shown) {
    // Reset just on the change from hidden to shown; while the window stays open, later paints
    // keep its position.
    adjacent_->stored_position() = 0;
    adjacent_->show();
    shown = true;
  }
  // Repainted even if it was already open, since the current item may have changed and with it the
  // neighbours to show.
  adjacent_->client()->update();
}

bool PaletteFrame::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    const int32_t mode = look_of(kind_).mode;
    // Transition drawing has an edit mode of its own, so without this exception activating the
    // tile palette would end it.
    const bool drawingTransitions = kind_ == PaletteKind::tiles && editorFrame.editMode == kEditTransitions;
    if (editorFrame.editMode != mode && !drawingTransitions) {
      select_tool_mode(mode);
      frameView().refresh();
    }
    frameView().repaint_map_view();
  }
  return QWidget::event(event);
}

void PaletteFrame::wheelEvent(QWheelEvent* event) {
  // The division drops the remainder towards zero: 240 moves by 2, -120 by -1, and 60 by 0.
  step_palette(kind_, event->angleDelta().y() / kWheelNotch);
  client_->update();
  // Accepted, so the wheel event does not travel on to the parent widget.
  event->accept();
}

void PaletteFrame::resizeEvent(QResizeEvent*) {
  const int toolbarHeight = toolBar_->sizeHint().height();
  toolBar_->setGeometry(0, 0, width(), toolbarHeight);
  statusBar_->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
  // The client gets what toolbar and status bar leave: with height 300 and a toolbar of 30 it
  // starts at 30 and is 250 high. In a very low window the height stops at 0.
  client_->setGeometry(0, toolbarHeight, width(), std::max(height() - toolbarHeight - kStatusHeight, 0));
}
