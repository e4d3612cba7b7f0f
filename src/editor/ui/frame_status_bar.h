// The main frame's status bar: three parts whose right edges are at 300, 800 and the window's right
// edge. The first shows menu help, "Bereit" and "Autosave...", the second the cell under the mouse,
// the third its position.
#pragma once

#include <QStatusBar>
#include <QString>
#include <array>

class FrameStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  static constexpr std::array<int, 2> kPartRightEdges{300, 800};

  explicit FrameStatusBar(QWidget* parent);
  void set_part(int part, const QString& text);
  QString part(int part) const;
  // The part's rectangle in the bar.
  QRect part_rect(int part) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<QString, 3> parts_;
};
