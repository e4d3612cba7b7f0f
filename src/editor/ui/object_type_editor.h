// The dialog "Objekttyp ändern": edits one `ObjectType` record in memory (placement, class, hit
// points, damage flags, name, gate flag, the part table of every phase with its offsets, the
// phases, the children, the extra parameters and the terrain footprints) over a preview of the
// object with its 13 x 13 footprint grid, and saves all object types to "objinfo.dat" with
// "Speichern". Part, offset, phase, footprint and extra changes stay in memory when the dialog is
// cancelled. While it is open, editedObjectType points at the record; it is null once it ends.
#pragma once

#include <QDialog>
#include <QPoint>
#include <array>
#include <vector>

#include "editor/object_type_edit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class ObjectTypeEditor : public QDialog {
 public:
  ObjectTypeEditor(ObjectType& type, QWidget* parent);
  ~ObjectTypeEditor() override;

  int edit_row() const { return editRow_; }
  int edit_part() const { return editPart_; }
  int16_t footprint_paint() const { return footprintPaint_; }
  const std::vector<int32_t>& footprint_units() const { return footprintUnits_; }
  // The context menu for the grid cell under the last mouse point: "Einheit", "Leer" and the
  // terrain type names; its actions apply their choice when triggered.
  QMenu* make_context_menu();

  // "Speichern": reports offsets too large for a map, takes the controls, writes "objinfo.dat"
  // (reporting a failure) and ends with 1.
  void accept() override;
  // Button 2 and Escape: ends with 0 without saving.
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void make_record_controls();
  void make_part_controls();
  void command(int id);
  void refresh_parts();
  void refresh_offsets();
  void take_record_controls();
  void end_editing();
  // The context menu's choice for the cell under the last point: -2 "Einheit", -1 "Leer", else a
  // terrain type.
  void apply_cell_choice(int choice);

  ObjectType& type_;
  int editRow_ = 0, editPart_ = 0;
  int16_t footprintPaint_ = 0;
  std::vector<int32_t> footprintUnits_;
  bool showParent_ = false, showChildren_ = true;
  int32_t paletteObject_;
  QPoint lastPoint_{-1, -1};
  bool dragging_ = false;

  QComboBox* placement_;
  QComboBox* class_;
  QLineEdit* hitPoints_;
  QLineEdit* name_;
  std::array<QCheckBox*, 6> damage_{};
  QCheckBox* gate_;
  QCheckBox* mousePositioning_;
  std::array<QCheckBox*, kTypeFootprintPhases> phaseBoxes_{};
  std::array<QCheckBox*, kTypePartsPerRow - 1> childBoxes_{};
  std::array<QPushButton*, kTypePartRows * kTypePartsPerRow> partButtons_{};
  QLabel* currentPart_;
  QLabel* offsetX_;
  QLabel* offsetY_;
  std::array<QPushButton*, 2> extraButtons_{};
};

// Template 119 over the active window (the magnet point editor's frame) for the record that
// editedObjectType names; 0 without one. 1 after "Speichern".
int run_object_type_editor();
