// The windows "angrenzende Kacheln" and "angrenzende Objekte": the strip of the library numbers that
// may border the palette's current tile or object (its adjacency entry), tiles shown through their
// first element at frame 0, objects through their first frame alone. Hidden at start; only the
// palette's paint shows and hides them. A click makes the clicked item the palette's current item
// (select_tile_in_palette / select_object_in_palette), then `picked` repaints the palette and this
// window repaints. No single view, no status bar, no timer. Keys go to the editor's key handler.
#pragma once

#include <QWidget>
#include <functional>

#include "editor/palette_state.h"
#include "editor/ui/palette_client.h"

class AdjacentWindow : public QWidget, public StripSource {
  Q_OBJECT

 public:
  AdjacentWindow(PaletteKind kind, QWidget* owner, std::function<void()> picked);

  PaletteClient* client() const { return client_; }
  // The window's position in the entry (adjacentTilePos / adjacentObjectPos).
  int32_t& stored_position() const;

  // StripSource
  int32_t strip_count() const override;
  int32_t strip_position() const override;
  void set_strip_position(int32_t position) override;
  void compose_item(int32_t k, PalettePicture& picture) override;
  void strip_painted() override;
  void strip_clicked() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int32_t library_number(int32_t k) const;

  PaletteKind kind_;
  PaletteClient* client_;
  std::function<void()> picked_;
};
