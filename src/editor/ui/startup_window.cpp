#include "editor/ui/startup_window.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "editor/ui/qt_text.h"

StartupWindow::StartupWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(kWidth, kHeight, QImage::Format_RGB32) {
  setWindowTitle("GrimEd");
  setFixedSize(kWidth, kHeight);
  picture_.fill(palette().color(QPalette::Window));
  QImage startup;
  if (startup.load("startup.bmp")) {
    QPainter painter(&picture_);
    painter.drawImage(0, 0, startup, 0, 0, kWidth, kHeight);
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
  }
}

void StartupWindow::draw_progress(const std::string& text) {
  {
    QPainter painter(&picture_);
    painter.setClipRect(0, kStripeTop, kWidth, kStripeHeight);  // a tall font stays inside the stripe
    painter.fillRect(0, kStripeTop, kWidth, kStripeHeight, Qt::black);
    painter.setPen(Qt::white);
    const QString line = qt_text(text);
    const QFontMetrics metrics(painter.font());
    painter.drawText(kTextCentre - metrics.horizontalAdvance(line) / 2, kTextTop + metrics.ascent(), line);
  }
  repaint();
}

void StartupWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}
