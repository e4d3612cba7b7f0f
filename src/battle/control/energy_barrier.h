// The energy barrier that the event code raises around a cell: a ring of wall segments (map objects
// of type 12 with graphic id 300, which no effect slot has) about 100 pixels apart, and terrain 17
// under the whole ring. Nothing removes it again.
//
// A segment's parameters are 0, its x (0..41) and y (0..33) within its cell; its extra word is the
// vector back to the previous point of the ring, ((previous x - x) mod 256) + 256 ((previous y - y)
// mod 256).
//
// The ring's spacing comes from the angle step a = asin(100 / (2 R)) with R = 42 radius pixels. A
// ring narrower than 100 pixels (radius 1) takes a = 90 degrees: two segments on opposite sides. A
// radius of 0 or below makes no ring at all; a radius above 1000 cells, wider than any map, is taken
// as 1000.
#pragma once

constexpr int kBarrierTerrain = 17;
constexpr int kBarrierGraphic = 300;

// The number of segments created plus the number of terrain changes (a cell hit by several of the
// 1000 ring points counts each time).
int raise_energy_barrier(int col, int row, int radius);
