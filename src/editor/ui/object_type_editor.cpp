/*
 * Builds a fixed-layout dialog over one object type record and edits it by two routes. Part,
 * offset, phase, child, extra and footprint actions change the record at once and then refresh the
 * controls or the preview from it. Placement, class, hit points, name, damage flags and the gate
 * flag wait in their controls until accept() copies them and writes the file. The selected row and
 * part decide what the move, set and empty commands and the footprint grid act on. Both ways of
 * closing pass through end_editing, which clears the global record pointer.
 */
#include "editor/ui/object_type_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <functional>

#include "editor/dialog_preview.h"
#include "editor/editor_message.h"
#include "editor/hooks.h"
#include "editor/object_graphics.h"
#include "editor/palette_state.h"
#include "editor/tile_types.h"
#include "editor/ui/palette_windows.h"
#include "editor/ui/qt_text.h"
#include "platform/sys/dialog.h"

namespace {

// Each id names its widget ("ctl_" plus the number), and for the part and command buttons it is
// also the code given to command(). Ids from 8000 on encode a table cell as row * parts per row +
// part: with four parts, 8009 is row 2, part 1.
enum : int {
  kCtlHitPoints = 1000,
  kCtlPlacement = 1029,
  kCtlClass = 1030,
  kCtlUp = 1044,
  kCtlRight = 1045,
  kCtlDown = 1046,
  kCtlLeft = 1047,
  kCtlOffsetX = 1048,
  kCtlOffsetY = 1049,
  kCtlAlignPlaced = 1051,
  kCtlMousePositioning = 1052,
  kCtlName = 1059,
  kCtlShowChildren = 1069,
  kCtlShowParent = 1070,
  kCtlCurrentPart = 1081,
  kCtlSetPart = 1082,
  kCtlEmptyPart = 1083,
  kCtlExtraParam = 1155,  // and 1156
  kCtlGate = 1161,
  kCtlPhaseBox = 6000,
  kCtlChildBox = 7000,
  kCtlPartButton = 8000,
};

constexpr int kPreviewX = 20, kPreviewY = 60;
constexpr int kFootprintPlaced = 2;  // placement kind with a terrain footprint
// Real terrain types start at 0, so negative values are free for the other choices. kChoiceEmpty
// is also stored in the footprint as it is, whereas kChoiceUnit never reaches the record.
constexpr int kChoiceUnit = -2, kChoiceEmpty = -1;

struct DamageBox {
  int id;
  const char* text;
};
// The position in this table is the bit number in damageFlags, both when the boxes are set up and
// when they are read back; the order must not change.
constexpr DamageBox kDamageBoxes[6] = {{1055, "Nahkampf"}, {1056, "Feuer"},      {1057, "Pfeile"},
                                       {1058, "Magie"},    {1060, "Artillerie"}, {1061, "Ramme"}};
constexpr const char* kRowNames[kTypePartRows] = {"Normal", "Offen", "Zerst1", "Zerst2", "Zerst3", "Extra"};
constexpr const char* kPartNames[kTypePartsPerRow] = {"Parent", "Child1", "Child2", "Child3"};

// The object name set here is what findChild looks up later for the two extra parameter buttons.
// The parent owns the widget.
template <typename W>
W* control(QWidget* parent, int id, int x, int y, int w, int h) {
  auto* widget = new W(parent);
  widget->setObjectName(QString("ctl_%1").arg(id));
  widget->setGeometry(x, y, w, h);
  return widget;
}

QLabel* text_label(QWidget* parent, const char* cp1252, int x, int y, int w = 90) {
  auto* label = new QLabel(qt_text(cp1252), parent);
  label->setGeometry(x, y, w, 20);
  return label;
}

// Gives -1 for an index outside objectGraphics, including a negative one; callers then leave the
// part as it is.
int32_t lib_number_of_graphic(int32_t graphic) {
  return graphic >= 0 && graphic < static_cast<int32_t>(objectGraphics.size())
             ? objectGraphics[static_cast<size_t>(graphic)].lib_number()
             : -1;
}

}  // namespace

ObjectTypeEditor::ObjectTypeEditor(ObjectType& type, QWidget* parent)
    : QDialog(parent), type_(type), footprintUnits_(kTypeFootprintSide * kTypeFootprintSide, -1),
      paletteObject_(palette_item(PaletteKind::objects)) {
  setWindowTitle(qt_text("Objekttyp \344ndern"));
  setFixedSize(1000, 600);
  // Without tracking, moves with no button held would not arrive and lastPoint_ would lag behind
  // the cell the context menu acts on.
  setMouseTracking(true);
  editedObjectType = &type_;
  const int32_t lib = lib_number_of_graphic(paletteObject_);
  // Opening the dialog already puts the object chosen in the palette into the record as the main
  // part; reject() does not take this back.
  if (lib >= 0) type_.partIds[0][0] = static_cast<int16_t>(lib);
  make_record_controls();
  make_part_controls();
  // Needs both make_ functions to have run, because it writes to the part buttons, boxes and
  // labels they create.
  refresh_parts();
  refresh_offsets();
}

ObjectTypeEditor::~ObjectTypeEditor() {
  // Covers a dialog destroyed without accept() or reject(); a pointer that meanwhile names another
  // record is left alone.
  if (editedObjectType == &type_) editedObjectType = nullptr;
}

void ObjectTypeEditor::make_record_controls() {
  text_label(this, "Platzierung:", 605, 340);
  placement_ = control<QComboBox>(this, kCtlPlacement, 690, 340, 120, 22);
  for (const auto& name : placementKindNames) placement_->addItem(qt_text(name));
  // A stored kind outside the table shows as no selection, and take_record_controls then keeps the
  // stored byte. The class combo below works the same way.
  placement_->setCurrentIndex(type_.placementKind < kPlacementKindSlots ? type_.placementKind : -1);
  // paintEvent reads the placement from this combo, not from the record, so a new choice shows or
  // hides the footprint names at once.
  connect(placement_, &QComboBox::activated, this, [this] { update(); });
  text_label(this, "Klasse:", 820, 340, 50);
  class_ = control<QComboBox>(this, kCtlClass, 870, 340, 120, 22);
  for (int c = 0; c < std::clamp(objectClassCount, 0, kObjectClassSlots); ++c)
    class_->addItem(qt_text(objectClassNames[c]));
  class_->setCurrentIndex(type_.objectClass < class_->count() ? type_.objectClass : -1);

  text_label(this, "Hitpoints:", 605, 370);
  hitPoints_ = control<QLineEdit>(this, kCtlHitPoints, 690, 370, 120, 22);
  hitPoints_->setText(QString::number(static_cast<int32_t>(type_.defaultHitPoints)));
  text_label(this, "Name:", 820, 370, 50);
  name_ = control<QLineEdit>(this, kCtlName, 870, 370, 120, 22);
  name_->setMaxLength(kMaxTypeNameChars);
  // The name array may be full with no terminating zero, so its length is bounded by the array
  // size.
  name_->setText(
      qt_text(std::string(type_.objectTypeName, strnlen(type_.objectTypeName, sizeof type_.objectTypeName))));

  for (int b = 0; b < 6; ++b) {
    damage_[b] = control<QCheckBox>(this, kDamageBoxes[b].id, 605 + 130 * (b % 3), 400 + 22 * (b / 3), 125, 20);
    damage_[b]->setText(kDamageBoxes[b].text);
    damage_[b]->setChecked((type_.damageFlags >> b) & 1);
  }
  gate_ = control<QCheckBox>(this, kCtlGate, 605, 450, 125, 20);
  gate_->setText("Tor");
  gate_->setChecked(type_.isGate & 1);
  mousePositioning_ = control<QCheckBox>(this, kCtlMousePositioning, 735, 450, 200, 20);
  mousePositioning_->setText("mit Maus positionieren");
  // Ticked, a left drag moves the selected part; unticked, a left click paints a footprint cell.
  mousePositioning_->setChecked(true);
  auto* showChildren = control<QCheckBox>(this, kCtlShowChildren, 605, 472, 125, 20);
  showChildren->setText("Child anzeigen");
  showChildren->setChecked(true);
  connect(showChildren, &QCheckBox::clicked, this, [this](bool on) {
    showChildren_ = on;
    update();
  });
  auto* showParent = control<QCheckBox>(this, kCtlShowParent, 735, 472, 125, 20);
  showParent->setText("Parent anzeigen");
  connect(showParent, &QCheckBox::clicked, this, [this](bool on) {
    showParent_ = on;
    update();
  });

  auto* save = control<QPushButton>(this, 1, 780, 560, 100, 28);
  save->setText("Speichern");
  connect(save, &QPushButton::clicked, this, &ObjectTypeEditor::accept);
  auto* cancel = control<QPushButton>(this, 2, 890, 560, 100, 28);
  cancel->setText("Abbrechen");
  connect(cancel, &QPushButton::clicked, this, &ObjectTypeEditor::reject);
}

void ObjectTypeEditor::make_part_controls() {
  for (int part = 0; part < kTypePartsPerRow; ++part) text_label(this, kPartNames[part], 675 + 65 * part, 48, 60);
  for (int row = 0; row < kTypePartRows; ++row) text_label(this, kRowNames[row], 605, 90 + 40 * row, 60);
  for (int i = 0; i < kTypeFootprintPhases; ++i) {
    // Box i controls bit i of phaseMask and stands below the label of row i + 1: box 0 is at y
    // 140, under "Offen" at 130. Row 0 has no box.
    phaseBoxes_[i] = control<QCheckBox>(this, kCtlPhaseBox + i, 605, 140 + 40 * i, 40, 12);
    phaseBoxes_[i]->setText("An");
    // clicked comes only from the user, so the setChecked calls in refresh_parts do not run this
    // handler again.
    connect(phaseBoxes_[i], &QCheckBox::clicked, this, [this, i](bool on) {
      set_phase_present(type_, i, on);
      refresh_parts();
    });
  }
  for (int k = 0; k < kTypePartsPerRow - 1; ++k) {
    // Box k belongs to part k + 1, as part 0 is the parent and has no box.
    childBoxes_[k] = control<QCheckBox>(this, kCtlChildBox + k, 745 + 65 * k, 67, 40, 12);
    childBoxes_[k]->setText("An");
    connect(childBoxes_[k], &QCheckBox::clicked, this, [this, k](bool on) {
      set_child_present(type_, k, on);
      refresh_parts();
    });
  }
  for (int n = 0; n < kTypePartRows * kTypePartsPerRow; ++n) {
    const int row = n / kTypePartsPerRow, part = n % kTypePartsPerRow;
    partButtons_[n] = control<QPushButton>(this, kCtlPartButton + n, 675 + 65 * part, 90 + 40 * row, 60, 30);
    partButtons_[n]->setCheckable(true);
    connect(partButtons_[n], &QPushButton::clicked, this, [this, n] { command(kCtlPartButton + n); });
  }

  text_label(this, "Aktuelles Objekt:", 605, 330 - 20, 100);
  currentPart_ = control<QLabel>(this, kCtlCurrentPart, 710, 310, 150, 20);
  offsetX_ = control<QLabel>(this, kCtlOffsetX, 20, 515, 120, 20);
  offsetY_ = control<QLabel>(this, kCtlOffsetY, 150, 515, 120, 20);
  struct Button {
    int id;
    const char* text;
    int x, y, w;
  };
  const Button buttons[] = {{kCtlUp, "U", 60, 540, 30},
                            {kCtlRight, "R", 95, 555, 30},
                            {kCtlDown, "D", 60, 570, 30},
                            {kCtlLeft, "L", 25, 555, 30},
                            {kCtlSetPart, "Setzen", 150, 545, 80},
                            {kCtlEmptyPart, "Empty", 240, 545, 80},
                            {kCtlExtraParam, "0", 870, 310, 40},
                            {kCtlExtraParam + 1, "0", 920, 310, 40},
                            {kCtlAlignPlaced, "gesetzte Objekte anpassen", 340, 545, 200}};
  for (const Button& b : buttons) {
    auto* button = control<QPushButton>(this, b.id, b.x, b.y, b.w, 26);
    button->setText(b.text);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
    // trigger one of these commands.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, id = b.id] { command(id); });
  }
  // The order matters: the index here is the index into extraParams.
  extraButtons_ = {findChild<QPushButton*>("ctl_1155"), findChild<QPushButton*>("ctl_1156")};
}

// Common entry of the part buttons and command buttons. A part id only moves the selection; the
// other ids act on the selected part, the extra parameters or the placed objects. An unknown id
// returns before the refresh at the end.
void ObjectTypeEditor::command(int id) {
  if (id >= kCtlPartButton && id < kCtlPartButton + kTypePartRows * kTypePartsPerRow) {
    editRow_ = (id - kCtlPartButton) / kTypePartsPerRow;
    editPart_ = (id - kCtlPartButton) % kTypePartsPerRow;
    refresh_parts();
  } else {
    switch (id) {
      case kCtlUp: move_part(type_, editRow_, editPart_, 0, -1); break;
      case kCtlDown: move_part(type_, editRow_, editPart_, 0, 1); break;
      case kCtlRight: move_part(type_, editRow_, editPart_, 1, 0); break;
      case kCtlLeft: move_part(type_, editRow_, editPart_, -1, 0); break;
      case kCtlSetPart: {
        // Takes the palette's present choice, unlike paletteObject_, which keeps the one from when
        // the dialog opened.
        const int32_t lib = lib_number_of_graphic(palette_item(PaletteKind::objects));
        if (lib >= 0) set_part_object(type_, editRow_, editPart_, static_cast<int16_t>(lib));
        refresh_parts();
        break;
      }
      case kCtlEmptyPart:
        set_part_object(type_, editRow_, editPart_, -1);
        refresh_parts();
        break;
      case kCtlExtraParam:
      case kCtlExtraParam + 1:
        step_extra_param(type_, id - kCtlExtraParam);
        refresh_parts();
        break;
      case kCtlAlignPlaced:
        // The offsets passed on are those of the main part in row 0, so the command does nothing
        // while another part is selected.
        if (editRow_ != 0 || editPart_ != 0) break;
        align_placed_objects(paletteObject_, type_.partDx[0][0], type_.partDy[0][0]);
        editorHooks.repaintMapView();
        break;
      default: return;
    }
  }
  refresh_offsets();
  update();
}

void ObjectTypeEditor::refresh_parts() {
  for (int n = 0; n < kTypePartRows * kTypePartsPerRow; ++n) {
    const int row = n / kTypePartsPerRow, part = n % kTypePartsPerRow;
    QPushButton* button = partButtons_[n];
    const bool enabled = part_enabled(type_, row, part);
    button->setText(enabled ? qt_text(part_type_name(type_, row, part)) : "leer");
    button->setEnabled(enabled);
    // A checkable button toggles itself when clicked; setting the state here leaves exactly the
    // edited part pressed, even after a click on the part already selected.
    button->setChecked(row == editRow_ && part == editPart_);
  }
  const int32_t parts = type_.partCount;
  // partCount includes the parent: with 3 parts, boxes 0 and 1 are ticked and box 2 is not.
  for (int k = 0; k < kTypePartsPerRow - 1; ++k) childBoxes_[k]->setChecked(k + 1 < parts);
  for (int i = 0; i < kTypeFootprintPhases; ++i) phaseBoxes_[i]->setChecked((type_.phaseMask >> i) & 1);
  currentPart_->setText(qt_text(part_type_name(type_, editRow_, editPart_)));
  for (int which = 0; which < 2; ++which) extraButtons_[which]->setText(QString::number(type_.extraParams[which]));
  update();
}

// Shows the offsets of the main part in row 0, whichever part is selected.
void ObjectTypeEditor::refresh_offsets() {
  offsetX_->setText(QString("Offset X: %1").arg(static_cast<int16_t>(type_.partDx[0][0])));
  offsetY_->setText(QString("Offset Y: %1").arg(static_cast<int16_t>(type_.partDy[0][0])));
}

void ObjectTypeEditor::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  render_object_type_preview(footprintUnits_.data(), editRow_, editPart_, showChildren_, showParent_);
  if (!dialogPreview) return;
  QPainter painter(this);
  // The image borrows the preview buffer without copying it. Rows are packed at two bytes per
  // pixel, so the stride is given; QImage would otherwise assume rows aligned to four bytes, which
  // fails for an odd width.
  const QImage picture(reinterpret_cast<const uchar*>(dialogPreview.get()), dialogPreviewWidth, dialogPreviewHeight,
                       dialogPreviewWidth * 2, QImage::Format_RGB555);
  painter.drawImage(kPreviewX, kPreviewY, picture);
  // The extra row is excluded before editRow_ is used as an index into the footprint.
  if (placement_->currentIndex() != kFootprintPlaced || editRow_ >= kTypeExtraRow) return;
  painter.setPen(Qt::red);
  const QFontMetrics metrics = painter.fontMetrics();
  for (int fy = 0; fy < kTypeFootprintSide; ++fy) {
    for (int fx = 0; fx < kTypeFootprintSide; ++fx) {
      const int16_t terrain = type_.footprint[editRow_][fy][fx];
      if (terrain < 0 || terrain >= kTerrainTypeSlots) continue;
      const QString text = qt_text(terrainShortNames[terrain]);
      // Cells are 42 wide and odd rows shift right by half a cell. 41 is the preview's left edge,
      // 20, plus half a cell, 21: cell (2, 1) is centred at 84 + 41 + 21 = 146.
      const int centre = 42 * fx + 41 + (fy % 2 == 1 ? 21 : 0);
      // drawText expects the baseline, so the ascent is added to the top of the text.
      painter.drawText(centre - metrics.horizontalAdvance(text) / 2, 34 * fy + 70 + metrics.ascent(), text);
    }
  }
}

void ObjectTypeEditor::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
  const QPoint point = event->position().toPoint();
  dragging_ = true;
  lastPoint_ = point;
  int fx = 0, fy = 0;
  if (!mousePositioning_->isChecked() && footprint_cell_at(point.x(), point.y(), editRow_, fx, fy)) {
    set_footprint_cell(type_, editRow_, fx, fy, footprintPaint_);
    update();
  }
}

void ObjectTypeEditor::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (dragging_ && mousePositioning_->isChecked()) {
    // Moves by the step since the last event, not since the press: from (100, 80) to (103, 78)
    // adds 3 and -2. This relies on lastPoint_ being updated after every move.
    move_part(type_, editRow_, editPart_, point.x() - lastPoint_.x(), point.y() - lastPoint_.y());
    refresh_offsets();
    update();
  }
  lastPoint_ = point;
}

void ObjectTypeEditor::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QDialog::mouseReleaseEvent(event);
}

QMenu* ObjectTypeEditor::make_context_menu() {
  auto* menu = new QMenu(this);
  // Each right click builds a new menu; without this they would pile up as children until the
  // dialog is destroyed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu->addAction("Einheit"), &QAction::triggered, this, [this] { apply_cell_choice(kChoiceUnit); });
  connect(menu->addAction("Leer"), &QAction::triggered, this, [this] { apply_cell_choice(kChoiceEmpty); });
  for (int t = 0; t < std::clamp(terrainTypeCount, 0, kTerrainTypeSlots); ++t)
    connect(menu->addAction(qt_text(terrainTypeNames[t])), &QAction::triggered, this,
            [this, t] { apply_cell_choice(t); });
  return menu;
}

void ObjectTypeEditor::contextMenuEvent(QContextMenuEvent* event) { make_context_menu()->popup(event->globalPos()); }

// Acts on the cell under lastPoint_, the last point seen by the press and move handlers, and does
// nothing outside the grid. Units are kept only in footprintUnits_ for the preview; terrain goes
// into the record.
void ObjectTypeEditor::apply_cell_choice(int choice) {
  int fx = 0, fy = 0;
  if (!footprint_cell_at(lastPoint_.x(), lastPoint_.y(), editRow_, fx, fy)) return;
  if (choice == kChoiceUnit) {
    int32_t& unit = footprintUnits_[static_cast<size_t>(fx + kTypeFootprintSide * fy)];
    // Toggles: an empty cell takes the palette's unit, an occupied one is emptied.
    unit = unit == -1 ? palette_item(PaletteKind::units) : -1;
  } else {
    // The choice also becomes the brush for later left clicks.
    footprintPaint_ = static_cast<int16_t>(choice);
    set_footprint_cell(type_, editRow_, fx, fy, footprintPaint_);
  }
  update();
}

// Called only from accept(), so cancelling leaves these fields untouched.
void ObjectTypeEditor::take_record_controls() {
  if (placement_->currentIndex() >= 0) type_.placementKind = static_cast<uint8_t>(placement_->currentIndex());
  if (class_->currentIndex() >= 0) type_.objectClass = static_cast<uint8_t>(class_->currentIndex());
  type_.defaultHitPoints = parse_signed_number(editor_text(hitPoints_->text()));
  set_object_type_name(type_, editor_text(name_->text()));
  // Only the six low bits have boxes; higher bits survive. Stored 0x45 with boxes 0 and 1 ticked
  // gives 0x40 | 0x03 = 0x43.
  int32_t flags = type_.damageFlags & ~0x3F;
  for (int b = 0; b < 6; ++b)
    if (damage_[b]->isChecked()) flags |= 1 << b;
  type_.damageFlags = flags;
  type_.isGate = static_cast<uint16_t>((type_.isGate & ~1u) | (gate_->isChecked() ? 1u : 0u));
}

void ObjectTypeEditor::end_editing() {
  editedObjectType = nullptr;
  footprintUnits_.assign(footprintUnits_.size(), -1);
  dragging_ = false;
}

void ObjectTypeEditor::accept() {
  // Only a notice: saving goes on after it.
  if (main_offsets_too_large(type_)) editor_message("Offsets zu gro\337!", plat::MB_OK);
  // Must come before write_object_info, or the file would miss the values still held in the
  // controls.
  take_record_controls();
  if (!write_object_info())
    editor_message("Die Datei objinfo.dat konnte nicht gespeichert werden.", plat::MB_OK | plat::MB_ICONERROR);
  repaint_palette(PaletteKind::objects);
  end_editing();
  QDialog::accept();
}

void ObjectTypeEditor::reject() {
  end_editing();
  QDialog::reject();
}

int run_object_type_editor() {
  if (editedObjectType == nullptr || objectTypes.empty()) return 0;
  // std::less orders even pointers into different arrays, where the built-in < gives no dependable
  // result. The two tests accept only addresses from the first element up to, but not including,
  // the end.
  const std::less<const ObjectType*> before;
  if (before(editedObjectType, objectTypes.data()) ||
      !before(editedObjectType, objectTypes.data() + objectTypes.size()))
    return 0;
  ObjectType& type = objectTypes[static_cast<size_t>(editedObjectType - objectTypes.data())];
  // The dialog keeps a reference into objectTypes, so the vector must not reallocate while it
  // runs.
  ObjectTypeEditor dialog(type, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
