// The splash window shown while the editor loads its data: a frameless 640 x 480 window centred on
// the screen, showing "startup.bmp" of the current folder (blank in the window colour without it),
// with one progress line in a black stripe from y 400 to 419: white text centred on x 320 whose top
// is at y 402. Each line replaces the previous one whole.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>

class StartupWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kStripeTop = 400;
  static constexpr int kStripeHeight = 20;
  static constexpr int kTextCentre = 320;
  static constexpr int kTextTop = 402;

  StartupWindow();
  // Draws the line (code page 1252) and shows it at once.
  void draw_progress(const std::string& text);
  // What the window shows.
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
