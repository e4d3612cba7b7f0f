// "Übergänge bearbeiten": the overlays of one cell as list 1049 ("Übergang 0", ...) over a working
// copy, with its 42 x 42 preview on a black band. "Löschen", "Reihenfolge" and "Wiederherstellen"
// edit the copy; OK writes it back into the cell.
#pragma once

#include <QDialog>
#include <QRect>

#include "editor/dialog_overlays.h"

class QListWidget;

inline const QRect kOverlayBandRect{22, 150, 216, 90};
inline const QRect kOverlayPreviewRect{110, 170, 42, 42};

class OverlaysDialog : public QDialog {
  Q_OBJECT

 public:
  OverlaysDialog(int32_t col, int32_t row, QWidget* parent = nullptr);

  const OverlayList& working_copy() const { return list_; }
  void delete_selected();  // 3 "Löschen"
  void rotate();           // 4 "Reihenfolge"
  void restore();          // 5 "Wiederherstellen"
  void store();            // 1 OK

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Refills the list (the first line selected) and renews the preview.
  void show_list();

  int32_t col_, row_;
  OverlayList list_;
  QListWidget* lines_ = nullptr;
};

// On the cell under the mouse; 0 when the mouse is off the map.
int run_overlays_dialog();
