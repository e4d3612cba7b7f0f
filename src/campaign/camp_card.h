// The card of the camp screens: the selected unit in detail (portrait, bar, items, figures, values
// and their item marks, item bonus lines), or without a selection the summary of the army by class.
#pragma once

struct CampScreen;

// Draws the card panel's surface.
void draw_camp_card(CampScreen& s);
