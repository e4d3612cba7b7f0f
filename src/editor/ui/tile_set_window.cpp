#include "editor/ui/tile_set_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>

#include "editor/compose_tile_picture.h"
#include "editor/editor_frame_state.h"
#include "editor/tile_elements.h"
#include "editor/tile_types.h"
#include "editor/ui/palette_client.h"

namespace {

QPointer<TileSetWindow> openWindow;

constexpr int kWidth = 250, kHeight = 570;
constexpr int kRowPitch = 70;
constexpr int kBox = 60;
constexpr int kBoxLeft = 25, kBoxTop = 25;
constexpr int kSliderLeft = 110, kSliderTop = 40, kSliderWidth = 100, kSliderHeight = 25;
constexpr int kStatusHeight = 20;

int32_t code_of(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return kScrollLineBack;
    case QAbstractSlider::SliderSingleStepAdd: return kScrollLineOn;
    case QAbstractSlider::SliderPageStepSub: return kScrollPageBack;
    case QAbstractSlider::SliderPageStepAdd: return kScrollPageOn;
    case QAbstractSlider::SliderToMinimum: return kScrollToFirst;
    case QAbstractSlider::SliderToMaximum: return kScrollToLast;
    case QAbstractSlider::SliderMove: return kScrollThumbTrack;
    default: return kScrollEnd;
  }
}

int32_t tile_set_of(int32_t element) {
  if (element < 0 || static_cast<size_t>(element) >= tileTypes.size()) return 0;
  return tileTypes[static_cast<size_t>(element)].setNumber;
}

}  // namespace

TileSetWindow::TileSetWindow(int32_t set, QWidget* owner)
    : QWidget(owner, Qt::Tool), set_(set), scrollBar_(new QScrollBar(Qt::Vertical, this)),
      statusBar_(new QWidget(this)) {
  setObjectName("GrimEdKchSet");
  setWindowTitle("Kachelsetwahrscheinlichkeiten");
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(kWidth / 2, kHeight / 2));

  auto* status = new QHBoxLayout(statusBar_);
  status->setContentsMargins(0, 0, 0, 0);
  for (size_t part = 0; part < statusParts_.size(); ++part) {
    statusParts_[part] = new QLabel(statusBar_);
    if (part < 2) statusParts_[part]->setFixedWidth(50);  // right edges at 50 and 100
    status->addWidget(statusParts_[part], part == 2 ? 1 : 0);
  }

  sliderCount_ = std::min(member_count(), kTileSetRowsShown);
  for (int k = 0; k < sliderCount_; ++k) {
    QSlider* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName("kchsetslider");
    slider->setGeometry(kSliderLeft, kSliderTop + kRowPitch * k, kSliderWidth, kSliderHeight);
    slider->setRange(0, kTileSetMaxWeight);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTickInterval(25);
    slider->setTickPosition(QSlider::TicksBelow);
    connect(slider, &QAbstractSlider::actionTriggered, this,
            [this, k, slider](int action) { step_slider(k, code_of(action), slider->sliderPosition()); });
    sliders_[static_cast<size_t>(k)] = slider;
  }
  connect(scrollBar_, &QAbstractSlider::actionTriggered, this,
          [this](int action) { scroll_rows(code_of(action), scrollBar_->sliderPosition()); });
  follow_rows();
  openWindow = this;
}

TileSetWindow::~TileSetWindow() {
  if (openWindow == this) openWindow = nullptr;
  write_tile_info();
}

int32_t TileSetWindow::member_count() const {
  if (set_ <= 0 || set_ >= kTileSetRows) return 0;
  return std::clamp<int32_t>(tileSets[set_][kTileSetCountAt], 0, kTileSetMemberLimit);
}

int32_t TileSetWindow::member(int32_t m) const {
  if (m < 0 || m >= member_count()) return -1;
  return tileSets[set_][kTileSetMembersAt + m];
}

uint16_t* TileSetWindow::weight_of(int32_t m) const {
  const int32_t element = member(m);
  if (element < 0 || static_cast<size_t>(element) >= tileTypes.size()) return nullptr;
  return &tileTypes[static_cast<size_t>(element)].setWeight;
}

QString TileSetWindow::status_part(int part) const {
  return part >= 0 && part < 3 ? statusParts_[static_cast<size_t>(part)]->text() : QString();
}

void TileSetWindow::scroll_rows(int32_t code, int32_t thumb) {
  topRow_ = tile_set_scroll(topRow_, member_count(), code, thumb);
  scrollBar_->setSliderPosition(topRow_);
  follow_rows();
  update();
}

void TileSetWindow::step_slider(int k, int32_t code, int32_t value) {
  uint16_t* weight = weight_of(topRow_ + k);
  if (weight == nullptr) return;
  *weight = static_cast<uint16_t>(tile_set_weight_step(*weight, code, value));
  sliders_[static_cast<size_t>(k)]->setSliderPosition(*weight);
}

// The sliders show the weights of the rows shown; the scroll bar and status follow the top row.
void TileSetWindow::follow_rows() {
  for (int k = 0; k < sliderCount_; ++k) {
    const uint16_t* weight = weight_of(topRow_ + k);
    sliders_[static_cast<size_t>(k)]->setValue(weight ? *weight : 0);
  }
  const int32_t members = member_count();
  scrollBar_->setEnabled(members >= kTileSetRowsShown + 1);
  scrollBar_->setRange(0, std::max(members - kTileSetRowsShown, 0));
  scrollBar_->setValue(topRow_);
  statusParts_[0]->setText(QString::asprintf("%i/%i/%i", set_, members, topRow_));
}

void TileSetWindow::resizeEvent(QResizeEvent*) {
  const int bar = scrollBar_->sizeHint().width();
  statusBar_->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
  scrollBar_->setGeometry(width() - bar, 0, bar, height() - kStatusHeight);
}

void TileSetWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.fillRect(rect(), Qt::black);
  for (int32_t k = 0; k < kTileSetRowsShown; ++k) {
    const int32_t element = member(topRow_ + k);
    if (element < 0) continue;
    compose_tile_picture(picture_, element, true);
    draw_palette_picture(painter, picture_,
                         place_in_box(kBoxLeft, kBoxTop + kRowPitch * k, kBox, picture_.width, picture_.height));
  }
  painter.end();
  follow_rows();
}

TileSetWindow* open_tile_set_window(QWidget* owner) {
  if (openWindow) return nullptr;
  const int32_t set = tile_set_of(editorFrame.currentTileElement);
  if (set == 0) return nullptr;
  auto* window = new TileSetWindow(set, owner);
  window->show();
  return window;
}

TileSetWindow* tile_set_window() { return openWindow; }
