// Selection editing over the editing tools' fixture, with the frame's hooks recorded: how often the
// map view was repainted and select or paste mode entered, the library windows repainted and the
// titles the main window was given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "editing_tools_fixture.h"

struct UserLibrary;

inline void PrintTo(const CellPos& c, std::ostream* os) { *os << "(" << c.col << ", " << c.row << ")"; }

struct FrameCalls {
  int repaints = 0;
  int selectMode = 0;
  int pasteMode = 0;
  std::vector<const UserLibrary*> libraryRepaints;
  std::vector<std::string> titles;
};

class SelectionTest : public EditingToolTest {
 protected:
  SelectionTest();
  static FrameCalls& calls();

  // Sets the tile selection on these cells.
  static void select(const std::vector<CellPos>& cells);
  // The cells with a mark bit, row by row.
  std::vector<CellPos> marked(uint8_t bit) const;
  // Gives cells one multi-cell tile's group id.
  void group(int32_t id, const std::vector<CellPos>& cells);
};
