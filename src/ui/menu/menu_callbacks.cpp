#include "ui/menu/menu_callbacks.h"

#include <strings.h>

#include <cstring>
#include <iterator>

#include "ui/menu/army_purchase.h"
#include "ui/menu/campaign_screens.h"
#include "ui/menu/level_choice.h"
#include "ui/menu/level_icons.h"
#include "ui/menu/lobby_lists.h"
#include "ui/menu/mission_screens.h"
#include "ui/menu/options_screens.h"

MenuCallbackRow menuCallbacks[kMenuCallbackRows];

namespace {

// The screens behind the rows land later; until then a row answers its name and does nothing.
void callback_stand_in(int32_t, MenuElement*, intptr_t, int32_t) {}

// The position in this list is the row number, and records keep row + 1, so inserting or moving a
// name changes the reference of the names behind it. A name longer than 35 characters would be cut
// when it is copied into its row.
const char* const kRowNames[] = {
    "lobbylist",
    "test1",
    "AlleEinheiten",
    "MeineEinheiten",
    "add_unit",
    "del_unit",
    "clear_unit",
    "InitArmeeKauf",
    "KaufeArmee",
    "AuswahlSchlacht",
    "DrawWappen",
    "DrawPortrait",
    "DrawSpieleList",
    "Kampaback",
    "Kampaturn",
    "Mission",
    "MissionAus",
    "mailslist",
    "Statistic",
    "KAMPAVOR",
    "KAMPAZUR",
    "SetSieg",
    "SetMiss",
    "VideoListe",
    "MUSIK",
    "SFX",
    "SPRACHE",
    "Raster",
    "Aufber",
    "SortEinzel",
    "HPOO",
    "HPOOKB",
    "REICHOO",
    "KONOO",
    "TIMOO",
    "AUTOO",
    "STUFE",
    "VideoListe1",
    "downloadlist",
    "chatedit",
    "chatedit2",
    "KampabackScreen",
    "Missioninfo",
    "historyedit",
    "statusedit",
    "PrefsDrawAufstellen",
    "PrefsDrawWetter",
    "PrefsDrawSpezial",
    "PrefsDrawReich",
    "MySave",
    "MyLoad",
    "MyDel",
    "OnPrefsReiter",
    "OnPrefsFussvolk",
    "OnPrefsHelden",
    "OnPrefsMagier",
    "OnPrefsArbeiter",
    "OnPrefsArtillerie",
    "OnPrefsGrossgerate",
    "PrefsDrawBundniss",
    "OnPrefsCurPl",
    "OnPrefsKriegsnebel",
    "OnPrefsAufGeb",
    "OnPrefsSpielgeschw",
    "OnPrefsPause",
    "OnPrefsWetter",
    "OnPrefsWetterSt",
    "OnPrefsNebel",
    "OnPrefsNebelSt",
    "OnPrefsWind",
    "OnPrefsWindSt",
    "OnPrefsWindFo",
    "OnPrefsReich0",
    "OnPrefsReich1",
    "OnPrefsReich2",
    "OnPrefsBundPl0",
    "OnPrefsBundPl1",
    "OnPrefsBundPl2",
    "ExitGame",
    "KAMPABEENDEN",
    "DrawInfo",
    "Spielstufe",
    "DrawRangliste",
};

// reset_menu_callbacks indexes the names up to kMenuCallbackNamed, so the list and the constant
// must change together.
static_assert(std::size(kRowNames) == kMenuCallbackNamed);

// The rows whose screens have landed.
const struct {
  // Must match an entry of kRowNames exactly, including case, or the function reaches no row. The
  // order here does not matter.
  const char* name;
  MenuCallback function;
} kLanded[] = {
    {"AlleEinheiten", AlleEinheiten},
    {"MeineEinheiten", MeineEinheiten},
    {"add_unit", add_unit},
    {"del_unit", del_unit},
    {"clear_unit", clear_unit},
    {"InitArmeeKauf", InitArmeeKauf},
    {"KaufeArmee", KaufeArmee},
    {"AuswahlSchlacht", AuswahlSchlacht},
    {"SortEinzel", SortEinzel},
    {"DrawWappen", DrawWappen},
    {"Missioninfo", Missioninfo},
    {"Mission", Mission},
    {"MissionAus", MissionAus},
    {"Statistic", Statistic},
    {"SetSieg", SetSieg},
    {"SetMiss", SetMiss},
    {"MUSIK", MUSIK},
    {"SFX", SFX},
    {"SPRACHE", SPRACHE},
    {"Raster", Raster},
    {"Aufber", Aufber},
    {"HPOO", HPOO},
    {"HPOOKB", HPOOKB},
    {"REICHOO", REICHOO},
    {"KONOO", KONOO},
    {"TIMOO", TIMOO},
    {"AUTOO", AUTOO},
    {"STUFE", STUFE},
    {"MySave", MySave},
    {"MyLoad", MyLoad},
    {"MyDel", MyDel},
    {"ExitGame", ExitGame},
    {"KAMPABEENDEN", KAMPABEENDEN},
    {"DrawInfo", DrawInfo},
    {"Spielstufe", Spielstufe},
    {"Kampaback", Kampaback},
    {"KampabackScreen", KampabackScreen},
    {"Kampaturn", Kampaturn},
    {"KAMPAVOR", KAMPAVOR},
    {"KAMPAZUR", callback_without_effect},
    {"VideoListe", VideoListe},
    {"VideoListe1", callback_without_effect},
    {"test1", callback_without_effect},
    {"lobbylist", lobbylist},
    {"mailslist", mailslist},
    {"downloadlist", downloadlist},
    {"DrawSpieleList", DrawSpieleList},
    {"chatedit", chatedit},
    {"chatedit2", chatedit2},
    {"historyedit", historyedit},
    {"statusedit", statusedit},
    {"DrawRangliste", DrawRangliste},
    {"DrawPortrait", DrawPortrait},
};

// The row of the name (equal without regard to case, same length) that has a function; -1 none.
int callback_row(const char* name) {
  if (!name) return -1;
  // The function is tested before the name, so the rows without one are passed over and an empty
  // name does not match their empty text. The first match wins: "MISSION" finds row 15, "Mission".
  for (int i = 0; i < kMenuCallbackRows; ++i)
    if (menuCallbacks[i].function && strcasecmp(menuCallbacks[i].name, name) == 0) return i;
  return -1;
}

}  // namespace

MenuCallback find_menu_callback(const char* name) {
  const int row = callback_row(name);
  return row < 0 ? nullptr : menuCallbacks[row].function;
}

// The shift by one turns "not found" (-1) into 0, the value a cleared record already holds:
// "Mission" in row 15 gives 16.
int32_t menu_callback_ref(const char* name) { return callback_row(name) + 1; }

MenuCallback menu_callback_at(int32_t ref) {
  // 16 leads back to row 15. A value of 84 to 90 is inside the table but reaches a row whose
  // function is null after a reset.
  return ref >= 1 && ref <= kMenuCallbackRows ? menuCallbacks[ref - 1].function : nullptr;
}

// Rebuilds the rows in their fixed order, so references already stored in records stay valid.
void reset_menu_callbacks() {
  for (int i = 0; i < kMenuCallbackRows; ++i) {
    menuCallbacks[i] = {};
    if (i < kMenuCallbackNamed) {
      menuCallbacks[i].function = callback_stand_in;
      // The row was zeroed just above and the copy stops one byte short, so the name always ends
      // in a NUL.
      std::strncpy(menuCallbacks[i].name, kRowNames[i], kMenuCallbackNameSize - 1);
      for (const auto& landed : kLanded)
        if (std::strcmp(landed.name, kRowNames[i]) == 0) menuCallbacks[i].function = landed.function;
    }
  }
}

namespace {
// The table holds its rows from the program's start.
[[maybe_unused]] const bool rowsFilled = (reset_menu_callbacks(), true);
}  // namespace
