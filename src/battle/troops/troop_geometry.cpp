#include "battle/troops/troop_geometry.h"

#include <algorithm>
#include <cstring>

#include "battle/troops/hex_geometry.h"
#include "battle/troops/troop_tables.h"

namespace {

const Figure* accessible_figure(int figure) {
  return figure >= 0 && figure <= kLastAccessibleFigure ? figures[figure] : nullptr;
}

}  // namespace

void figure_cell(int troop, int figure, int* col, int* row) {
  const Figure* f = accessible_figure(figure);
  if (!troop_at(troop) || !f) return;
  *col = f->col;
  *row = f->row;
}

void troop_centre(int troop, int* col, int* row) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  const int count = troop_figure_count(*t);
  if (count <= 2) {
    figure_cell(troop, troop_member(*t, 0), col, row);
    return;
  }
  // The box starts at the first member found, so any column and row (also past 255 and below 0)
  // is measured right.
  bool any = false;
  int minCol = 0, maxCol = 0, minRow = 0, maxRow = 0;
  for (int i = 0; i < count; ++i) {
    const Figure* f = accessible_figure(troop_member(*t, i));
    if (!f) continue;
    const int c = f->col, r = f->row;
    if (!any) {
      minCol = maxCol = c;
      minRow = maxRow = r;
      any = true;
      continue;
    }
    minCol = std::min(minCol, c);
    maxCol = std::max(maxCol, c);
    minRow = std::min(minRow, r);
    maxRow = std::max(maxRow, r);
  }
  if (!any) return;
  *col = minCol + (maxCol - minCol) / 2;
  *row = minRow + (maxRow - minRow) / 2;
}

int copy_troop(int source, int dest, int first) {
  const Troop* src = troop_at(source);
  if (!src || dest < 0 || dest >= kTroopSlots || dest == source) return 0;
  if (!troops[dest] && !alloc_troop(dest)) return 0;
  Troop* dst = troops[dest];
  std::memcpy(static_cast<void*>(dst), src, sizeof(Troop));

  const int count = troop_figure_count(*src);
  for (int i = 0; i < count; ++i) {
    const int to = first + i;
    if (to < 1 || to >= kFigureSlots) {
      // No room for this member: the copy ends with the members that fit.
      dst->figureCount = static_cast<uint8_t>(i);
      break;
    }
    dst->figureList[i] = static_cast<uint16_t>(to);
    const int from = troop_member(*src, i);
    const Figure* f = from >= 1 && from < kFigureSlots ? figures[from] : nullptr;
    // Hero records are copied whole; a copy slot that is still a plain record is renewed.
    const bool hero = f && f->classLetter == kHeroClassLetter;
    const int wanted = hero ? kHeroFigureBytes : kFigureBytes;
    // The source is copied aside first: when the copy slot is the member's own slot, renewing it
    // replaces the very record being copied.
    const int bytes = f ? std::min(wanted, figure_record_size(from)) : 0;
    uint8_t record[kHeroFigureBytes];
    if (f) std::memcpy(record, f, static_cast<size_t>(bytes));
    if (figure_record_size(to) < kHeroFigureBytes && (!figures[to] || hero) && !alloc_figure(to, 1)) return 0;
    if (!f) continue;
    if (figures[to] != f) std::memcpy(static_cast<void*>(figures[to]), record, static_cast<size_t>(bytes));
    figures[to]->troop = static_cast<int16_t>(dest);
  }
  return 1;
}

int figure_distance(int a, int b) {
  const Figure* fa = accessible_figure(a);
  const Figure* fb = accessible_figure(b);
  // Each figure is found through its troop: a figure whose troop slot is empty has no place.
  if (!fa || !fb || !troop_at(fa->troop) || !troop_at(fb->troop)) return 0;
  int colA = 0, rowA = 0, colB = 0, rowB = 0;
  figure_cell(fa->troop, a, &colA, &rowA);
  figure_cell(fb->troop, b, &colB, &rowB);
  return cell_distance(colA, rowA, colB, rowB);
}

namespace {

// The leaders' cells of two troops; false when either is missing (their distance counts as 0).
bool leader_cells(int a, int b, int* colA, int* rowA, int* colB, int* rowB) {
  const Troop* ta = troop_at(a);
  const Troop* tb = troop_at(b);
  if (!ta || !tb) return false;
  const Figure* fa = accessible_figure(troop_member(*ta, 0));
  const Figure* fb = accessible_figure(troop_member(*tb, 0));
  if (!fa || !fb) return false;
  *colA = fa->col;
  *rowA = fa->row;
  *colB = fb->col;
  *rowB = fb->row;
  return true;
}

}  // namespace

int troop_distance(int a, int b) {
  int colA = 0, rowA = 0, colB = 0, rowB = 0;
  if (!leader_cells(a, b, &colA, &rowA, &colB, &rowB)) return 0;
  return cell_distance(colA, rowA, colB, rowB);
}

bool troops_within(int a, int b, int reach) {
  int colA = 0, rowA = 0, colB = 0, rowB = 0;
  if (!leader_cells(a, b, &colA, &rowA, &colB, &rowB)) return reach >= 0;
  if (reach < 0) return false;
  // The rounded root r of sq stays at or below reach exactly when sq <= reach^2 + reach.
  const int64_t dx = colB - colA, dy = rowB - rowA, r = reach;
  return dx * dx + dy * dy <= r * r + r;
}
