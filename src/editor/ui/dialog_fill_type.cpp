/*
 * Previews a fill type at a chosen density and fills the marked cells with it. The choice lives in
 * the globals currentFillType and fillDensity: the combo box and the trackbar handlers set them
 * and then call renew_preview(), which renders into the shared dialogPreview buffer and asks for a
 * repaint. paintEvent() only draws that buffer. If the fill types could not be loaded, loaded_
 * stays false and neither rendering nor drawing takes place.
 */
#include "editor/ui/dialog_fill_type.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include "editor/dialog_fill_type.h"
#include "editor/dialog_preview.h"
#include "editor/fill_types.h"
#include "editor/ui/frame_view.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/qt_text.h"

namespace {

QString ctl(int id) { return QStringLiteral("ctl_%1").arg(id); }

}  // namespace

FillTypeDialog::FillTypeDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(qt_text("F\374lltyp ausw\344hlen"));
  setFixedSize(282, 390);

  types_ = new QComboBox(this);
  types_->setObjectName(ctl(1039));
  types_->setGeometry(25, 20, 232, 24);
  auto* label = new QLabel(qt_text("Dichte"), this);
  label->setGeometry(25, 55, 232, 16);
  density_ = new QSlider(Qt::Horizontal, this);
  density_->setObjectName(ctl(1075));
  density_->setGeometry(25, 75, 232, 24);
  density_->setRange(0, kFillDensityRange);
  auto* group = new QGroupBox(qt_text("Vorschau"), this);
  group->setGeometry(15, 110, 252, 235);
  // Puts the frame beneath its sibling controls. It spans x 15 to 266 and y 110 to 344 and so
  // surrounds the preview rectangle, which begins at 25, 131 and measures 232 by 205.
  group->lower();
  auto* fillButton = new QPushButton(qt_text("F\374llen"), this);
  fillButton->setObjectName(ctl(1));
  fillButton->setGeometry(25, 355, 110, 26);
  auto* cancel = new QPushButton(qt_text("Abbrechen"), this);
  cancel->setObjectName(ctl(2));
  cancel->setGeometry(147, 355, 110, 26);

  loaded_ = load_fill_types();
  // The signals are connected only after this block, so setting the start values does not run the
  // handlers.
  if (loaded_) {
    for (int32_t i = 0; i < fillTypeCount && i < kFillTypeSlots; ++i) types_->addItem(qt_text(fillTypes[i].name));
    types_->setCurrentIndex(fillTypeCount > 0 ? 0 : -1);
    density_->setValue(kFillTrackbarStart);
    renew_preview();
  }

  connect(types_, &QComboBox::activated, this, &FillTypeDialog::choose_fill_type);
  connect(density_, &QSlider::sliderReleased, this, &FillTypeDialog::release_trackbar);
  // Keys and clicks beside the knob end at once, as a release does.
  connect(density_, &QSlider::valueChanged, this, [this] {
    // While the knob is dragged the preview waits for the release, so it is not rendered anew at
    // each step.
    if (!density_->isSliderDown()) release_trackbar();
  });
  connect(fillButton, &QPushButton::clicked, this, &FillTypeDialog::fill);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FillTypeDialog::choose_fill_type(int index) {
  if (index < 0 || index >= fillTypeCount) return;
  currentFillType = index;
  renew_preview();
}

void FillTypeDialog::release_trackbar() {
  fillDensity = fill_density_for_position(density_->value());
  renew_preview();
}

void FillTypeDialog::fill() {
  // Takes the trackbar's position itself, not the fillDensity derived from it.
  fill_marked_cells(density_->value());
  accept();
}

void FillTypeDialog::renew_preview() {
  if (!loaded_) return;
  render_fill_preview(fillDensity);
  update();
}

void FillTypeDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (!loaded_ || !dialogPreview) return;
  // QImage wraps the buffer without copying it, so the picture may not outlive this call. The line
  // length is given because QImage otherwise expects lines padded to four bytes: a width of 101
  // has 202 bytes per line here, not 204.
  const QImage picture(reinterpret_cast<const uchar*>(dialogPreview.get()), dialogPreviewWidth, dialogPreviewHeight,
                       2 * dialogPreviewWidth, QImage::Format_RGB555);
  QPainter painter(this);
  painter.drawImage(kFillPreviewRect, picture);
}

int run_fill_type_dialog() {
  FillTypeDialog dialog(dynamic_cast<MainFrame*>(&frameView()));
  return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
