// The picture of the map view: the renderer's cells with the overlays, selection outlines and
// rulers painted over them.
#include <QFont>
#include <QPainter>
#include <cstring>
#include <string>

#include "editor/cell_marks.h"
#include "editor/editor_document.h"
#include "editor/editor_frame_state.h"
#include "editor/game_tables.h"
#include "editor/hex_grid.h"
#include "editor/map_view_render.h"
#include "editor/tile_types.h"
#include "editor/tool_selection.h"
#include "editor/ui/map_view_window.h"
#include "editor/ui/outline_painter.h"
#include "editor/ui/qt_text.h"
#include "editor/view_grid.h"

namespace {

// Layer bits that the overlays draw.
enum : int32_t {
  kOverlayHeight = 0x01,
  kOverlayTerrain = 0x02,
  kOverlayObjects = 0x04,
  kOverlayTroops = 0x08,
  kOverlayEvents = 0x40,
  kOverlayEffects = 0x80,
  kOverlaysShown = 0x4F,
};
constexpr int32_t kDirectedEffectKind = 31;
constexpr int32_t kRulerBand = 10;

const QPen& red_pen() {
  static const QPen pen(QColor(255, 0, 0), 1);
  return pen;
}
const QPen& blue_pen(int width) {
  static const QPen thin(QColor(0, 0, 255), 1);
  static const QPen thick(QColor(0, 0, 255), 2);
  return width == 2 ? thick : thin;
}
const QPen& green_pen() {
  static const QPen pen(QColor(0, 255, 0), 1);
  return pen;
}

QFont view_font(int pixels, QFont::Weight weight) {
  QFont font("Liberation Sans");
  font.setPixelSize(pixels);
  font.setWeight(weight);
  return font;
}

// Text whose top centre lies at (x, y).
void centred_text(QPainter& p, int32_t x, int32_t y, const QString& text) {
  p.drawText(QRect(x - 200, y, 400, 100), Qt::AlignHCenter | Qt::AlignTop, text);
}

int32_t first_column() { return viewScrollX - (viewColumns >> 1); }
int32_t first_row() { return viewScrollY - (viewRows >> 1); }

// The text position of visible cell (j, i) of map row `row`; its outline starts at (x - 21, y - 7).
QPoint text_position(int32_t j, int32_t i, int32_t row) {
  return {(is_even_row(row) ? 42 : 21) + kCellPixelWidth * j, 7 + kCellPixelHeight * i};
}

template <typename Visit>
void for_visible_cells(Visit visit) {
  for (int32_t i = 0; i < viewRows; ++i)
    for (int32_t j = 0; j < viewColumns; ++j) {
      const int32_t col = first_column() + j, row = first_row() + i;
      if (editorDoc.in_map(col, row)) visit(col, row, text_position(j, i, row));
    }
}

void draw_effect_overlay(QPainter& p, const EditorCell& cell, QPoint at) {
  draw_hex_outline(p, at.x() - 21, at.y() - 7, red_pen());
  if (cell.effect > sfxInfoCount) return;
  const SfxInfo& info = sfxInfos[cell.effect - 1];
  if ((info.kind & 0xFF) == kDirectedEffectKind)
    draw_effect_direction(p, at.x(), at.y() + 14, cell.effectParamHigh, cell.effectParamLow);
  else if (info.graphic == -1)
    centred_text(p, at.x(), at.y() + 15, qt_text(std::string(info.name, strnlen(info.name, sizeof info.name))));
}

void draw_overlays(QPainter& p) {
  const int32_t layers = editorFrame.viewLayers;
  if (editorFrame.shownAreas == 0 && (layers & kOverlaysShown) == 0) return;
  p.setFont(view_font(13, QFont::DemiBold));
  p.setPen(Qt::black);
  for_visible_cells([&](int32_t col, int32_t row, QPoint at) {
    const EditorCell& cell = editorDoc.cell(col, row);
    const int32_t x = at.x(), y = at.y();
    if (layers & kOverlayHeight) centred_text(p, x, y, QString::number(static_cast<int>(cell.height)));
    if ((layers & kOverlayEvents) && (cell.tileEvent != -1 || cell.troopEvent != -1))
      draw_hex_outline(p, x - 21, y - 7, red_pen());
    if ((layers & kOverlayEffects) && cell.effect != 0) draw_effect_overlay(p, cell, at);
    if (layers & kOverlayTerrain) {
      const int32_t type = cell.terrainOverride == kNoTerrainOverride ? cell.terrainType : cell.terrainOverride;
      if (type < kTerrainTypeSlots) {
        const char* name = terrainShortNames[type];
        centred_text(p, x, y + 15, qt_text(std::string(name, strnlen(name, sizeof terrainShortNames[type]))));
      }
    }
    if ((layers & kOverlayObjects) && cell.objectCount > 0) draw_hex_outline(p, x - 21, y - 7, red_pen());
    if ((layers & kOverlayTroops) && cell.troopRef != kNoTroop)
      draw_hex_outline(p, x - 21, y - 7, blue_pen(cell.troopRef >= 0 ? 2 : 1));
  });
}

// Green outlines around the regions of cells for which `inRegion` holds: a side shared with another
// cell of the region is left out.
template <typename InRegion>
void draw_region_outlines(QPainter& p, InRegion inRegion) {
  for_visible_cells([&](int32_t col, int32_t row, QPoint at) {
    if (!inRegion(col, row)) return;
    int32_t sides = 0;
    for (int k = 0; k < kHexDirections; ++k) {
      const CellPos n = neighbour_cell({col, row}, k);
      if (editorDoc.in_map(n.col, n.row) && inRegion(n.col, n.row)) sides |= 1 << k;
    }
    draw_hex_outline_open(p, at.x() - 21, at.y() - 7, sides, green_pen());
  });
}

void draw_selection_outlines(QPainter& p) {
  const int32_t mode = editorFrame.editMode;
  if (editorFrame.drawMode == 0 && (mode == kEditTiles || mode == kEditUserLibrary || mode == kEditCopyBuffer))
    draw_region_outlines(p, [](int32_t col, int32_t row) { return (cellMarks[row][col] & kMarkTile) != 0; });
  if (selectionRectangle.dragging)
    draw_region_outlines(p, [](int32_t col, int32_t row) { return cellRedraw[row][col] != 0; });
}

void draw_rulers(QPainter& p) {
  int32_t mouseCol = editorFrame.viewMouseX, mouseRow = editorFrame.viewMouseY;
  pixel_to_cell(mouseCol, mouseRow);
  const int32_t width = editorFrame.viewBufferWidth, height = editorFrame.viewBufferHeight;
  p.setPen(Qt::black);
  p.fillRect(kRulerBand, 0, width - kRulerBand, kRulerBand, Qt::white);
  p.setFont(view_font(12, QFont::Light));
  for (int32_t k = 0; k < viewColumns; ++k) {
    const int32_t col = first_column() + k;
    if (col < 0 || col >= editorDoc.mapWidth) continue;
    p.setPen(Qt::black);
    p.drawLine(42 * k, 1, 42 * k, 9);
    p.setPen(col == mouseCol ? Qt::red : Qt::black);
    centred_text(p, 42 * k + 21, 0, QString::number(col));
  }
  p.fillRect(0, kRulerBand, kRulerBand, height - kRulerBand, Qt::white);
  p.setFont(view_font(11, QFont::Light));
  for (int32_t k = 0; k < viewRows; ++k) {
    const int32_t row = first_row() + k;
    if (row < 0 || row >= editorDoc.mapHeight) continue;
    p.setPen(Qt::black);
    p.drawLine(1, 34 * k + 2, 9, 34 * k + 2);
    p.setPen(row == mouseRow ? Qt::red : Qt::black);
    // Turned by 90 degrees: the text reads upwards, its top towards the left edge.
    p.save();
    p.translate(0, 34 * k + 19);
    p.rotate(-90);
    centred_text(p, 0, 0, QString::number(row));
    p.restore();
  }
  p.fillRect(0, 0, kRulerBand, kRulerBand, Qt::white);
}

}  // namespace

QImage map_view_image() {
  auto* bits = reinterpret_cast<uchar*>(editorFrame.viewBuffer.data());
  return {bits, editorFrame.viewBufferWidth, editorFrame.viewBufferHeight, editorFrame.viewBufferWidth * 2,
          QImage::Format_RGB555};
}

void paint_map_view() {
  draw_map_view();
  QImage picture = map_view_image();
  QPainter p(&picture);
  draw_overlays(p);
  draw_selection_outlines(p);
  draw_rulers(p);
}
