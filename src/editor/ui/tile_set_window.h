// The window "Kachelsetwahrscheinlichkeiten": the members of one tile set (the set of the palette's
// current tile when it opened), seven rows at a time, each a picture fitted into a 60 x 60 box with a
// slider 0..100 for the member's weight in random placement. The vertical scroll bar moves the top
// row (enabled from 8 members on); the sliders step by 1 and 20 (Home and End by 20 as well) and
// write the weight at once. Closing the window destroys it and writes "kchinfo.dat", so the weights
// persist. At most one exists; opening does nothing while one is open or when the current tile
// belongs to no set.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "editor/palette_strip.h"

class QLabel;
class QScrollBar;
class QSlider;

class TileSetWindow : public QWidget {
  Q_OBJECT

 public:
  TileSetWindow(int32_t set, QWidget* owner);
  ~TileSetWindow() override;

  int32_t set_number() const { return set_; }
  int32_t member_count() const;
  // The tile element of member m; -1 outside the set.
  int32_t member(int32_t m) const;
  int32_t top_row() const { return topRow_; }
  int32_t slider_count() const { return sliderCount_; }
  QSlider* slider(int k) const { return sliders_[static_cast<size_t>(k)]; }
  QScrollBar* scroll_bar() const { return scrollBar_; }
  QString status_part(int part) const;

  // A scroll code (palette_strip.h) of the rows, or of slider k.
  void scroll_rows(int32_t code, int32_t thumb);
  void step_slider(int k, int32_t code, int32_t value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  uint16_t* weight_of(int32_t m) const;
  void follow_rows();

  int32_t set_;
  int32_t topRow_ = 0;
  int32_t sliderCount_ = 0;
  std::array<QSlider*, kTileSetRowsShown> sliders_{};
  QScrollBar* scrollBar_;
  QWidget* statusBar_;
  std::array<QLabel*, 3> statusParts_{};
  PalettePicture picture_;
};

// Opens the window for the tile palette's current tile; null when one is open already or the tile
// belongs to no set (nothing happens then).
TileSetWindow* open_tile_set_window(QWidget* owner);
TileSetWindow* tile_set_window();
