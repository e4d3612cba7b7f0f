// The whole map at full size (42 x 34 pixels a cell) with its ground, objects and troops, for the
// image export and for printing. The picture is ((mapWidth x 42 + 25) with its two low bits
// cleared) x (mapHeight x 34 + 17) pixels: 4224 x 3417 for a 100 x 100 map. Ground anchors are
// (HX0 + 42 x c + (21 on even rows), HY0 + 34 x row) with the base sprite's hot spot (HX0, HY0);
// cells are drawn right to left within a row, rows top down; the objects layer by layer over the
// whole ground, the troops over all objects.
//
// Progress goes into part 0 of the status bar: "Exportieren...", then "Zeichne Kacheln: n%",
// "Zeichne Objekte: n%" (starting again near 0 with every draw layer) and "Zeichne Einheiten: n%"
// after each row, and "Bereit" at the end.
#pragma once

#include "editor/editor_picture.h"

// The image, owned by the caller. When its memory cannot be had: the message "Zu wenig Speicher!"
// and null.
EditorPicturePtr render_whole_map();
