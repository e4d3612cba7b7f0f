// The adjacency lists of tiles ("KchBorder.txt") and objects ("ObjBorder.txt") in the start
// folder. A data line is "<library number> <name> <entries> // comment": a bare number is an
// explicit neighbour, a number followed by "r" or "l" an edge label. Consecutive lines whose names
// share their first two characters form a group; within a group, a label "n r" on one line and
// "n l" on another make each line's number a neighbour of the other. A list is a count followed by
// that many library numbers (labels first, then the explicit neighbours in order).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kAdjacencySlots = 10000;  // int32 cells of one list table
constexpr int kBorderLineEntries = 9;   // explicit neighbours, and edge labels, per line
constexpr int kBorderGroupLines = 1000;

struct BorderLine {
  int32_t libNumber = 0;
  std::string name;
  std::vector<int32_t> neighbours;
  std::vector<std::pair<int32_t, char>> labels;  // number, 'r' or 'l'
};

extern std::vector<int32_t> tileAdjacency, objectAdjacency;
extern std::vector<int32_t> tileAdjacencyStart;    // per tile library number, -1 none
extern std::vector<int32_t> objectAdjacencyStart;  // per object library number

// 1 for a data line (3 characters or more, not a comment), with its number and name.
int parse_border_header(const std::string& line, int32_t& libNumber, std::string& name);
// The entries of a data line; false (after the message "Zuviele Einträge in einer Zeile in
// KchBorder.txt") when it holds ten explicit neighbours or ten edge labels.
bool parse_border_line(const std::string& line, BorderLine& record);
// Appends the lists of one group at `position`; false when the table is full (the rest dropped).
bool build_adjacency_lists(const std::vector<BorderLine>& group, int32_t& position, std::vector<int32_t>& list,
                           std::vector<int32_t>& start);
// Both files; 0 when one is missing or holds a line with too many entries.
int load_border_tables();
void free_border_tables();
