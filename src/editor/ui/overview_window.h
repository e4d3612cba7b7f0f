// The overview window "Übersicht": the overview picture (overview.h) of the whole map at 1 to 5
// pixels a cell, one window at a time, owned by the main window. It is a snapshot: F5 remakes it
// while the window is open. Closing the window frees the picture.
#pragma once

#include <QWidget>
#include <cstdint>

class OverviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit OverviewWindow(QWidget* owner);
  ~OverviewWindow() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// Opens the overview at (100, 100) with a client area of mapWidth x scale by mapHeight x scale
// pixels; while one is open nothing happens (its scale stays).
void open_overview(int32_t scale);
// F5: while the overview is open its picture is made anew and repainted; otherwise nothing.
void refresh_overview();
// The open overview; null while none is open.
OverviewWindow* overview_window();
// Closes the overview, if one is open.
void close_overview();
