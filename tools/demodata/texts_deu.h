// The German language tables "deu.lng", "deu1.lng" and "deu2.lng" (code page 1252): names of
// terrain and realms and the menu script's texts in the first, the command bar, spells, items,
// value labels and option buttons in the second, questions, help lines and messages in the third.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace demodata {

using TextTable = std::vector<std::pair<std::string, std::string>>;

// Table 0, 1 or 2 (the game's lngTable, lngTable1, lngTable2), each key once.
TextTable german_texts(int table);

}  // namespace demodata
