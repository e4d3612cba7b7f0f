// The palette windows "Kacheln", "Objekte" and "Einheiten": a tool window owned by the main window
// with a toolbar (the palette's buttons and the view button, which shows the current view's name and
// pops up the view menu), the strip client and a status bar of two parts (90 pixels, the rest).
//
// Commands: 2000 + v shows view v; 1111 toggles single view; 1112 opens the palette's selection-type
// dialog; 1113 the tile-set window (tiles), the magnet point editor (objects) or "Formation
// festlegen" (units); 1131 the view menu; 1145 and 1146 the tile and object number searches. Besides
// the buttons the palettes have always had (1111 everywhere, 1113 for tiles and units), the toolbar
// offers 1112, the search of its palette and, for objects, 1113, which no other control sends.
//
// Activating the window switches the tool mode to the palette's kind (tiles not while transition
// pieces are drawn) and repaints the map view; the wheel moves the position by whole notches. Each
// paint ends with the status texts, the scroll bar, the adjacent window (tiles and objects: shown
// while showAdjacentTiles is on and the current item has an adjacency entry, reset to its first
// item when it appears) and, for units, the troop template.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>

#include "editor/palette_state.h"
#include "editor/ui/palette_client.h"

class AdjacentWindow;
class QLabel;
class QPushButton;
class QToolBar;
class QAction;

enum PaletteCommand : int32_t {
  kCmdSingleView = 1111,
  kCmdSelectionType = 1112,
  kCmdPaletteExtra = 1113,
  kCmdViewMenu = 1131,
  kCmdFindTile = 1145,
  kCmdFindObject = 1146,
};

class PaletteFrame : public QWidget, public StripSource {
  Q_OBJECT

 public:
  PaletteFrame(PaletteKind kind, QWidget* owner);
  ~PaletteFrame() override;

  PaletteKind kind() const { return kind_; }
  PaletteClient* client() const { return client_; }
  QPushButton* view_button() const { return viewButton_; }
  QToolBar* tool_bar() const { return toolBar_; }
  QAction* command_action(int32_t id) const;
  QString status_part(int part) const;

  // The adjacent window that this palette's paint shows and hides (tiles and objects).
  void set_adjacent_window(AdjacentWindow* window);
  void run_command(int32_t id);
  // The view button follows the current view.
  void show_view_name();

  // StripSource
  int32_t strip_count() const override { return palette_count(kind_); }
  int32_t strip_position() const override { return palette_position(kind_); }
  void set_strip_position(int32_t position) override { set_palette_position(kind_, position); }
  bool strip_single_view() const override { return palette_state(kind_).singleView; }
  void compose_item(int32_t k, PalettePicture& picture) override;
  void strip_paint_begins() override;
  void strip_painted() override;
  bool strip_animating() const override;

 protected:
  bool event(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void pop_view_menu();
  void follow_adjacent_window();

  PaletteKind kind_;
  QToolBar* toolBar_ = nullptr;
  QPushButton* viewButton_ = nullptr;
  PaletteClient* client_ = nullptr;
  QWidget* statusBar_ = nullptr;
  QLabel* statusParts_[2] = {};
  std::map<int32_t, QAction*> actions_;
  QPointer<AdjacentWindow> adjacent_;
};
