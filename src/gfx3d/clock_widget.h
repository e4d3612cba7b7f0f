// The facing arrow of a move drag and the clock-and-compass widget, drawn near the end of the
// battle frame by the effect drawing protocol with alpha blending.
//
// draw_facing_arrow: while the left button is held in the battle window with a move (1) or run (6)
// order pending and the cell under the mouse lies at least two columns or two rows from the cell
// where the press began, it sets orderParameter to −1 and draws a triangle of texture slot 40,
// 64 pixels a unit, on the press cell's screen centre, pointing in the hex direction from the press
// cell toward the hover cell. Then, always, draw_clock_and_compass.
//
// draw_clock_and_compass: the clock disc (slot 76) in (880, 30)–(980, 80) with its texture turned
// about its centre once a day by the world clock's time, clamped at the texture's edges; its frame
// (slot 75) in (870, 20)–(997, 147); the compass (slot 73) in (10, 20)–(110, 120) and over it the
// wind arrow (slot 74), the compass texture turned by the wind direction. These positions belong
// to a 1024-pixel screen: the clock and its frame move left by (1024 − screen width) so that they
// stay on narrower screens; the compass stays at its place.
#pragma once

void draw_facing_arrow();
void draw_clock_and_compass();

// The arrow's triangle back to unbuilt (tests).
void reset_clock_widget();
