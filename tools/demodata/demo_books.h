// The library's six books: the unit books of the empire, the orcs, the dwarves and the neutral
// peoples, the magic book and the item book. Each page has the camp's portrait or an item picture,
// the name with its decorated initial and a text whose links lead to pages of the other books.
#pragma once

#include <string>
#include <vector>

#include "testdata/book_files.h"
#include "testdata/editor_dataset.h"

namespace demodata {

struct DemoBook {
  std::string file;  // the name the game opens it by
  testdata::TestBook book;
};

std::vector<DemoBook> demo_books();

// Adds each book to "Scripts/", where a game started in the set's folder finds it.
void add_books(testdata::DatasetFiles& files);

}  // namespace demodata
