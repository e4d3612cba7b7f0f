// The library: every book opened and paged through to its end and back.
#include "paths.h"

namespace play {

TEST_F(Walk, every_book_of_the_library_opens_and_pages) {
  walk([&] {
    paths::to_main_menu(seat());
    click(buttons::bibliothek);
    hover(buttons::resting);
    see(screens::library);
    // Tabs count from 0 and the pictures' names from 1: book 0 gives library_book_1 and
    // library_book_1_page_2, book 5 ends with library_book_6_page_2.
    for (int book = 0; book < 6; ++book) {
      click(buttons::book_tab(book));
      hover(buttons::resting);
      see({"library_book_" + std::to_string(book + 1), screens::library.probes, screens::library.masks, true, false});
      click(buttons::page_on);
      hover(buttons::resting);
      see({"library_book_" + std::to_string(book + 1) + "_page_2", screens::library.probes, screens::library.masks,
           true, false});
      // The page paged back to is not looked at: the next look is at the next book or, after the
      // sixth, at the main menu.
      click(buttons::page_back);
    }
    click(buttons::library_zurueck);
    hover(buttons::resting);
    see(screens::main_menu);
  });
}

}  // namespace play
