// The magnet point editor's state and edits, apart from its window: the eight magnet points of one
// object type shown enlarged, switched on and off, picked and dragged with the mouse, moved with the
// arrow keys, and stored with every object type in "objinfo.dat" when the editor closes.
//
// The editor works on the record of the library number it took at opening and keeps that record
// for as long as it is open, whatever happens to editedObjectType meanwhile (the object type
// editor forgets it when it ends). With the object table gone or no record taken, every edit does
// nothing.
//
// Zoom and dragging start anew at every opening; the selected point and the backdrop colour last
// for the run of the program.
#pragma once

#include <cstdint>

struct ObjectType;

constexpr int kMagnetPointCount = 8;
constexpr int32_t kMagnetNewPointDistance = 100;  // a new point lies this far from the picture's centre
constexpr uint32_t kMagnetBackdropMask = 0xF8F8F8;

extern double magnetZoom;       // 1.0 at every opening
extern int32_t magnetSelected;  // 0..7
extern bool magnetDragging;
extern int32_t magnetScreenX[kMagnetPointCount];  // where the last paint drew each point
extern int32_t magnetScreenY[kMagnetPointCount];
extern int32_t magnetPictureWidth;  // the object picture of the last paint
extern int32_t magnetPictureHeight;
extern uint32_t magnetBackdrop;  // colour value, red in the low byte; black at start

// Takes the record of object library number `lib` (none when it is not loaded) and makes it
// editedObjectType; zoom 1.0, not dragging. false when no record was taken.
bool open_magnet_points(int32_t lib);
// The editor's record; null when the editor is closed or the record is gone.
ObjectType* magnet_record();
// Makes the editor's record editedObjectType again (before the object type editor opens on it).
void lend_magnet_record();

void zoom_magnet_in();
void zoom_magnet_out();
void zoom_magnet_one();

bool magnet_point_exists(int k);
// Removes point k when it exists; else creates it at its place around the centre of the last
// painted picture (point 1 left, then clockwise, 100 pixels out).
void toggle_magnet_point(int k);

// The picture of w x h drawn stretched by the zoom, centred in a client of cw x ch.
struct MagnetPlacement {
  int32_t x0, y0, width, height;
};
// Lays out a paint: keeps the picture's size and each existing point's screen position.
MagnetPlacement place_magnet_picture(int32_t cw, int32_t ch, int32_t w, int32_t h);
// The side of a drawn point's square: ceil(zoom) + 1.
int32_t magnet_marker_side();
// The point whose hit square (from 3 pixels left of and above its screen position, 6 pixels wider
// than its drawn square) holds the mouse; the highest such point, or -1.
int32_t pick_magnet_point(int32_t mx, int32_t my);

// A left button press: selects the point under the mouse and starts dragging it; false when none.
bool begin_magnet_drag(int32_t mx, int32_t my);
// A mouse move while dragging: the point follows by the mouse's way divided by the zoom.
void drag_magnet_point(int32_t mx, int32_t my);
void end_magnet_drag();
// The arrow keys: moves the selected point by (dx, dy); nothing when it does not exist.
void nudge_magnet_point(int32_t dx, int32_t dy);

// The colour the colour dialog chose, exact in 5-5-5 pixels.
inline uint32_t masked_backdrop(uint32_t colour) { return colour & kMagnetBackdropMask; }

// Closing: hasMagnetPoints follows the points, "objinfo.dat" is written with every object type (a
// failed write is reported in a message box), and the record and editedObjectType are forgotten.
// false when the write failed; true as well when there was no record to store.
bool close_magnet_points();

// Program start: selected point 0, black backdrop, no record.
void reset_magnet_points();
