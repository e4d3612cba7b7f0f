/*
 * Shows the whole map as one picture in a tool window, of which one at most is current. Opening or
 * refreshing renders the shared overviewPicture first, and painting merely copies it, or leaves
 * black without one. Closing drops the picture and schedules the window's deletion.
 */
#include "editor/ui/overview_window.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include "editor/editor_document.h"
#include "editor/overview.h"
#include "editor/ui/main_frame.h"
#include "editor/ui/qt_text.h"

namespace {

QPointer<OverviewWindow> theOverview;

constexpr int kOverviewX = 100;
constexpr int kOverviewY = 100;

}  // namespace

OverviewWindow::OverviewWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName("GrimEdMiniMapShowAll");
  setWindowTitle(qt_text("\334bersicht"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The picture belongs to the open overview: a closed window deleted later leaves a newer one's alone.
OverviewWindow::~OverviewWindow() {
  if (theOverview == this) overviewPicture.reset();
}

void OverviewWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (theOverview != this) return;
  // Cleared before the deferred deletion, so open_overview can create a new window at once and
  // this one's destructor leaves the new picture alone.
  theOverview = nullptr;
  overviewPicture.reset();
  deleteLater();
}

void OverviewWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const EditorPicture* picture = overviewPicture.get();
  if (!picture) return;
  const QImage image(reinterpret_cast<const uchar*>(picture->pixels.get()), picture->width, picture->height,
                     picture->width * 2, QImage::Format_RGB555);
  painter.drawImage(0, 0, image);
}

void open_overview(int32_t scale) {
  if (theOverview) return;
  overviewScale = scale;
  update_overview_image();
  theOverview = new OverviewWindow(dynamic_cast<MainFrame*>(&frameView()));
  theOverview->move(kOverviewX, kOverviewY);
  theOverview->resize(editorDoc.mapWidth * scale, editorDoc.mapHeight * scale);
  theOverview->show();
}

void refresh_overview() {
  if (!theOverview) return;
  update_overview_image();
  theOverview->update();
}

OverviewWindow* overview_window() { return theOverview; }

// Deleting null is harmless. The destructor still finds itself in theOverview and frees the
// picture; the QPointer then becomes null by itself.
void close_overview() { delete theOverview.data(); }
