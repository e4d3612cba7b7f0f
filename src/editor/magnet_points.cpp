/*
 * Keeps the state of the magnet point editor and applies its edits straight to the object type
 * record, looked up through recordLib. A paint calls place_magnet_picture, which stores the
 * picture's size and the points' screen positions; picking tests the mouse against those positions
 * and toggling takes the centre from that size, so both follow the last paint. A drag runs from
 * begin_magnet_drag through drag_magnet_point to end_magnet_drag, and close_magnet_points brings
 * the record's flag up to date before writing the file.
 */
#include "editor/magnet_points.h"

#include <cmath>
#include <cstdint>

#include "editor/dialog_preview.h"
#include "editor/editor_message.h"
#include "editor/object_types.h"
#include "platform/sys/dialog.h"

double magnetZoom = 1.0;
int32_t magnetSelected = 0;
bool magnetDragging = false;
int32_t magnetScreenX[kMagnetPointCount];
int32_t magnetScreenY[kMagnetPointCount];
int32_t magnetPictureWidth = 0;
int32_t magnetPictureHeight = 0;
uint32_t magnetBackdrop = 0;

namespace {

// The record is held by its library number, so that it is found again in the table (or found gone)
// at every use.
int32_t recordLib = -1;
int32_t dragStartX = 0, dragStartY = 0;  // the point at the start of the drag
int32_t dragMouseX = 0, dragMouseY = 0;  // the mouse at that time

constexpr int32_t kHitMargin = 3;  // the hit square starts this far left of and above the point

// Where a new point k goes, in steps of kMagnetNewPointDistance from the centre.
constexpr int8_t kNewPointStep[kMagnetPointCount][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                                        {1, 0},  {1, 1},   {0, 1},  {-1, 1}};

bool valid_point(int k) { return k >= 0 && k < kMagnetPointCount; }

int16_t to16(int32_t v) { return static_cast<int16_t>(v); }

// trunc(v), held inside int32_t: a zoom stepped far enough out or in makes the products and
// quotients leave that range.
int32_t truncated(double v) {
  // Written as a negation so that NaN, which fails each comparison, ends here too; casting a value
  // outside int32_t would be undefined.
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

bool open_magnet_points(int32_t lib) {
  recordLib = lib >= 0 && static_cast<size_t>(lib) < objectTypes.size() ? lib : -1;
  magnetZoom = 1.0;
  magnetDragging = false;
  // Also clears editedObjectType when no record was taken, because magnet_record is null then.
  lend_magnet_record();
  return recordLib >= 0;
}

ObjectType* magnet_record() {
  if (recordLib < 0 || static_cast<size_t>(recordLib) >= objectTypes.size()) return nullptr;
  // The pointer leads into the vector's storage, so fetch it anew instead of keeping it across a
  // change of the table.
  return &objectTypes[static_cast<size_t>(recordLib)];
}

void lend_magnet_record() { editedObjectType = magnet_record(); }

void zoom_magnet_in() { magnetZoom *= 2.0; }
void zoom_magnet_out() { magnetZoom /= 2.0; }
void zoom_magnet_one() { magnetZoom = 1.0; }

bool magnet_point_exists(int k) {
  const ObjectType* type = magnet_record();
  return type && valid_point(k) && type->magnetX[k] != kNoMagnetPoint;
}

void toggle_magnet_point(int k) {
  ObjectType* type = magnet_record();
  if (!type || !valid_point(k)) return;
  if (type->magnetX[k] != kNoMagnetPoint) {
    // Only magnetX marks a point as missing; magnetY stays as it was until the point is created
    // again.
    type->magnetX[k] = kNoMagnetPoint;
    return;
  }
  // For a 200 x 150 picture the centre is (100, 75), so point 0 starts at (0, 75) and point 3 at
  // (200, -25), outside the picture.
  const int32_t cx = magnetPictureWidth >> 1, cy = magnetPictureHeight >> 1;
  type->magnetX[k] = to16(cx + kNewPointStep[k][0] * kMagnetNewPointDistance);
  type->magnetY[k] = to16(cy + kNewPointStep[k][1] * kMagnetNewPointDistance);
}

MagnetPlacement place_magnet_picture(int32_t cw, int32_t ch, int32_t w, int32_t h) {
  magnetPictureWidth = w;
  magnetPictureHeight = h;
  MagnetPlacement p{};
  p.width = truncated(w * magnetZoom);
  p.height = truncated(h * magnetZoom);
  // With a client 400 wide, a picture 100 wide and zoom 2, the width is 200 and x0 is 100; a point
  // at 30 is then drawn at 160. A picture wider than the client gets a negative x0.
  p.x0 = (cw - p.width) >> 1;
  p.y0 = (ch - p.height) >> 1;
  const ObjectType* type = magnet_record();
  for (int k = 0; k < kMagnetPointCount; ++k) {
    // A missing point keeps its old screen position, so readers of these arrays must test
    // magnet_point_exists first, as pick_magnet_point does.
    if (!type || type->magnetX[k] == kNoMagnetPoint) continue;
    magnetScreenX[k] = truncated(p.x0 + type->magnetX[k] * magnetZoom);
    magnetScreenY[k] = truncated(p.y0 + type->magnetY[k] * magnetZoom);
  }
  return p;
}

int32_t magnet_marker_side() { return truncated(std::ceil(magnetZoom) + 1.0); }

int32_t pick_magnet_point(int32_t mx, int32_t my) {
  // 64 bits wide, because truncated can return the ends of int32_t and the margins would overflow
  // there. At zoom 1 the side is 2 + 6 = 8, so a point at 50 is hit from 47 to 54.
  const int64_t side = int64_t{magnet_marker_side()} + 2 * kHitMargin;
  int32_t picked = -1;
  for (int k = 0; k < kMagnetPointCount; ++k) {
    if (!magnet_point_exists(k)) continue;
    const int64_t left = int64_t{magnetScreenX[k]} - kHitMargin, top = int64_t{magnetScreenY[k]} - kHitMargin;
    if (mx >= left && mx < left + side && my >= top && my < top + side) picked = k;
  }
  return picked;
}

bool begin_magnet_drag(int32_t mx, int32_t my) {
  const int32_t k = pick_magnet_point(mx, my);
  if (k < 0) return false;
  const ObjectType* type = magnet_record();
  magnetSelected = k;
  dragStartX = type->magnetX[k];
  dragStartY = type->magnetY[k];
  dragMouseX = mx;
  dragMouseY = my;
  magnetDragging = true;
  return true;
}

void drag_magnet_point(int32_t mx, int32_t my) {
  if (!magnetDragging || !magnet_point_exists(magnetSelected)) return;
  ObjectType* type = magnet_record();
  // Computed from the start of the drag and not from the last move, so that rounding does not add
  // up: at zoom 4 a way of 7 pixels moves the point by 1, and 8 pixels by 2. The subtraction is
  // done in double so that it cannot overflow.
  type->magnetX[magnetSelected] =
      to16(truncated(dragStartX + std::trunc((static_cast<double>(mx) - dragMouseX) / magnetZoom)));
  type->magnetY[magnetSelected] =
      to16(truncated(dragStartY + std::trunc((static_cast<double>(my) - dragMouseY) / magnetZoom)));
}

void end_magnet_drag() { magnetDragging = false; }

void nudge_magnet_point(int32_t dx, int32_t dy) {
  if (!magnet_point_exists(magnetSelected)) return;
  ObjectType* type = magnet_record();
  type->magnetX[magnetSelected] = to16(type->magnetX[magnetSelected] + dx);
  type->magnetY[magnetSelected] = to16(type->magnetY[magnetSelected] + dy);
}

bool close_magnet_points() {
  // Fetched before recordLib is cleared, since magnet_record returns null afterwards.
  ObjectType* type = magnet_record();
  recordLib = -1;
  magnetDragging = false;
  editedObjectType = nullptr;
  if (!type) return true;
  bool any = false;
  for (int k = 0; k < kMagnetPointCount; ++k) any = any || type->magnetX[k] != kNoMagnetPoint;
  type->hasMagnetPoints = any ? 1 : 0;
  if (write_object_info()) return true;
  editor_message("Die Objektinfo objinfo.dat konnte nicht gespeichert werden.", plat::MB_OK | plat::MB_ICONERROR);
  return false;
}

void reset_magnet_points() {
  recordLib = -1;
  magnetZoom = 1.0;
  magnetSelected = 0;
  magnetDragging = false;
  for (int k = 0; k < kMagnetPointCount; ++k) magnetScreenX[k] = magnetScreenY[k] = 0;
  magnetPictureWidth = magnetPictureHeight = 0;
  magnetBackdrop = 0;
}
