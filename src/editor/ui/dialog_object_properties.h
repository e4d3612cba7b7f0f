// "Objekteigenschaften" on a cell: its objects in order, the selected object's hit points, the phase
// of the cell's first object and its lock. "Hochschieben", "Runterschieben" and "Löschen" act at
// once; button 1 stores the hit points, the phase and the lock.
#pragma once

#include <QDialog>
#include <cstdint>

class QListWidget;

class ObjectPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  ObjectPropertiesDialog(int32_t col, int32_t row, QWidget* owner);
  void accept() override;

 private:
  void fill_list(int32_t selected);
  void show_hit_points();
  void move_selected(int32_t direction);
  void delete_selected();

  int32_t col_, row_;
  QListWidget* list_;
};

// Runs the dialog on the cell under the mouse over the main window; 1 after button 1.
int run_object_properties_dialog();
