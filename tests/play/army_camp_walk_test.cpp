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

}  // namespace play
