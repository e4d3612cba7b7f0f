// The army camp's shop as a player uses it: the categories, a category's offers, a purchase.
#include "paths.h"

namespace play {

TEST_F(Walk, the_camps_shop_lists_a_categorys_offers_and_a_click_on_one_buys_it) {
  walk([&] {
    paths::to_army_camp(seat());
    click(buttons::camp_shop);
    see(screens::camp_shop_categories);
    click(buttons::shop_row(0));  // "Helden"
    see(screens::camp_shop_offers);
    click(buttons::shop_row(0));
    hover(buttons::resting);
    see(screens::army_camp_after_a_purchase);
  });
}

TEST_F(Walk, every_category_of_the_camps_shop_offers_units_and_one_of_each_is_bought) {
  walk([&] {
    paths::to_army_camp(seat());
    const char* const categories[] = {"magier", "kavallerie", "einheiten", "spezial", "geraet"};
    // Row 0, "Helden", is the test above's, so row c goes with categories[c - 1]: c = 3 opens the
    // shop's fourth row and expects "einheiten".
    for (int c = 1; c <= 5; ++c) {
      // A purchase ends back in the camp, so each round opens the shop anew.
      click(buttons::camp_shop);
      click(buttons::shop_row(c));
      see(screens::camp_shop_category(categories[c - 1]));
      click(buttons::shop_row(0));
      hover(buttons::resting);
    }
    // Compared once after the loop, so the five purchases must show together.
    see(screens::army_camp_with_a_unit_of_each_category);
  });
}

}  // namespace play
