// The shapes of a formation troop and how they turn. A shape places member m of n figures at a
// column and row offset from the leader (member 0 at the origin, facing 0: the front rank runs to
// the right and further ranks lie below) with a facing of its own in the square. Turning works in
// map pixels (cells 42 wide, rows 34 apart, odd rows half a cell left) around the leader.
#pragma once

// Formation codes (the `formation` byte holds one bit); 23..29 are aliases of 2..128.
enum FormationCode : int {
  FORM_PAIRS = 0,
  FORM_HORDE = 1,
  FORM_KARREE = 2,
  FORM_KEIL = 4,
  FORM_REIHE1 = 8,
  FORM_REIHE2 = 16,
  FORM_REIHE3 = 32,
  FORM_PLAENKEL = 64,
  FORM_KOLONNE = 128,
};
constexpr int kFormationKinds = 8;
constexpr int kSmallestKarree = 6;  // a square needs six figures
constexpr int kPairsUpTo = 3;       // troops of at most three figures stand in pairs

struct MemberPlace {
  int col;
  int row;
  int facing;
};

// The code that a troop of n figures takes for `code`: pairs for n <= 3, an alias replaced by its
// bit, pairs of more than 3 figures and any unknown code as HORDE.
int effective_formation(int code, int n);

// Place of member m (0..19) of n figures in the shape `code` (an effective code). False only for
// a square of fewer than six figures.
bool formation_member_place(int code, int n, int m, MemberPlace* place);

// The facing offset of member m (0..19) in the square of size class 0..3 (troops of 6..7, 8..10,
// 11..12, 13 and more figures); -1 for a class or member outside the tables.
int karree_member_facing(int sizeClass, int m);

// Turns the cell (col, row) around the leader cell (leaderCol, leaderRow) by `degrees` clockwise on
// the map's pixel grid and rounds the result to the nearest cell.
void rotate_around_leader(int leaderCol, int leaderRow, int degrees, int* col, int* row);

// Moves members 1.. of a troop around member 0 by `degrees` (in place; facings are not touched).
void rotate_troop(int troop, int degrees);

// Turns the cell (col, row) around (cx, cy) by `degrees` on a regular hex grid (unit 32: rows 48
// apart, columns 2 * 32 * sin 60 wide). Always 1.
int rotate_cell(int cx, int cy, int* col, int* row, int degrees);
