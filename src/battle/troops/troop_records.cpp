/*
 * Stores two follow values little-endian in the tail of pathDirs, copying bytes because the fields
 * are unaligned. Setting the figure overwrites directions 34 and 35, setting the cell 36 to 39.
 */
#include "battle/troops/troop_records.h"

#include <cstring>

int16_t FigureMotion::followFigure() const {
  les16 v;
  std::memcpy(v.bytes, pathDirs + kFollowFigureAt, sizeof v.bytes);
  return v;
}

void FigureMotion::setFollowFigure(int16_t figure) {
  les16 v;
  v = figure;
  std::memcpy(pathDirs + kFollowFigureAt, v.bytes, sizeof v.bytes);
}

int32_t FigureMotion::followCell() const {
  les32 v;
  std::memcpy(v.bytes, pathDirs + kFollowCellAt, sizeof v.bytes);
  return v;
}

void FigureMotion::setFollowCell(int32_t cell) {
  les32 v;
  v = cell;
  std::memcpy(pathDirs + kFollowCellAt, v.bytes, sizeof v.bytes);
}
