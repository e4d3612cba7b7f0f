// "Fülltyp auswählen": the fill types of "FuellTyp.txt" in combo box 1039, the density trackbar 1075
// and the preview of the chosen fill type at the chosen density; "Füllen" fills the marked cells.
#pragma once

#include <QDialog>
#include <QRect>

class QComboBox;
class QSlider;

// Where the preview picture is shown, stretched.
inline const QRect kFillPreviewRect{25, 131, 232, 205};

class FillTypeDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads "FuellTyp.txt" anew; without it the combo box stays empty and no preview is made.
  explicit FillTypeDialog(QWidget* parent = nullptr);

  // A fill type chosen in the combo box: currentFillType follows and the preview is renewed.
  void choose_fill_type(int index);
  // The trackbar let go: fillDensity from its position and a new preview.
  void release_trackbar();
  // Button 1 "Füllen".
  void fill();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void renew_preview();

  QComboBox* types_ = nullptr;
  QSlider* density_ = nullptr;
  bool loaded_ = false;
};

int run_fill_type_dialog();
