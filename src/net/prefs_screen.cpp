// The settings screen's actions and click callbacks. A click callback acts only on a click: the
// menus also call a button's callback with a refresh when the screen is entered.
#include "net/prefs_screen.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "net/game_session.h"
#include "net/game_settings.h"
#include "net/hooks.h"
#include "net/setup_calls.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/menu/battle_players.h"

// Index of the player whose gold, unit limit and classes the left frame shows. Read it through
// shown_player(), which turns a value out of range into 0.
int32_t settingsPlayer = 0;

namespace {

// Elements of "I_PREFS", counted by kind in script order.
enum : int { kTitleEdit = 0, kGoldEdit = 2, kUnitsEdit = 3, kTimeEdit = 5 };
// The values are button numbers, so the entries without one count on from 10 to 20, and a name put
// in between would shift those after it. A "First" entry starts a run: classes 3 to 9, realms 21
// to 23, allies 24 to 26, groups 27 to 29.
enum : int {
  kSecondOk = 1,
  kPlayerButton = 2,
  kFirstClassButton = 3,
  kWeatherButton = 10,
  kWeatherStabilityButton,
  kFogButton,
  kFogStabilityButton,
  kWindButton,
  kWindStabilityButton,
  kWindStrengthButton,
  kFogOfWarButton,
  kDeploymentButton,
  kSpeedButton,
  kPauseButton,
  kFirstRealmButton = 21,
  kFirstAlliesButton = 24,
  kFirstGroupButton = 27,
};
constexpr int kThirdPlayer = 2;
constexpr int kMaxGold = 10000, kMaxUnits = 100;
// Clicks step through codes 0 to 6; code 7, which the battle setup also knows, can be shown but
// goes to 0 at the next click.
constexpr int kOfferedWeathers = 7;
const char* const kSpeedTexts[] = {"x1", "x2", "x3", "x.5"};

GameSettings& settings() { return gameSession.settings; }
int expected_players() { return gameSession.playersExpected.load(); }
int shown_player() { return settingsPlayer >= 0 && settingsPlayer < kSeats ? settingsPlayer : 0; }

// The table's length is taken from its type, and an index outside it gives an empty text, so an
// odd byte in the settings cannot read past the end.
template <size_t N, size_t W>
const char* table_text(const char (&table)[N][W], int index) {
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : "";
}

const char* weather_text(int v) { return table_text(weatherTexts, v); }
const char* stability_text(int v) { return table_text(stabilityTexts, v); }
const char* fog_text(int v) { return table_text(fogTexts, v); }
const char* wind_text(int v) { return table_text(windDirectionTexts, v); }
const char* speed_text(int v) { return v >= 0 && v < static_cast<int>(std::size(kSpeedTexts)) ? kSpeedTexts[v] : ""; }
// The text lives in one static buffer that the next call overwrites, so it has to be used at once
// and not kept.
const char* strength_text(int v) {
  static char text[32];
  std::snprintf(text, sizeof text, "Windst\xE4rke: %i", v);
  return text;
}

void set_check_box(int button, bool ticked) {
  netHooks.setButtonText(button, ticked ? "radio_button1" : "radio_button0");
}

void set_number_edit(int edit, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%i", value);
  netHooks.setEditText(edit, text);
}

// The left frame for settingsPlayer: gold, unit limit, the "Spieler n" button, the class boxes.
void fill_player_frame() {
  // Overwrites both edit fields from the settings, so typed numbers have to be stored first, as
  // next_player does.
  const int p = shown_player();
  set_number_edit(kGoldEdit, settings().gold[p]);
  set_number_edit(kUnitsEdit, settings().unitLimit[p]);
  char label[32];
  std::snprintf(label, sizeof label, "Spieler %i", p + 1);
  netHooks.setButtonText(kPlayerButton, label);
  for (int bit = 0; bit < kUnitClassBits; ++bit)
    set_check_box(kFirstClassButton + bit, (settings().unitClasses[p] >> bit) & 1);
}

void show_realm(int player) {
  netHooks.setButtonText(kFirstRealmButton + player, table_text(realmIdNames, settings().realm[player]));
}

void show_weather_texts() {
  const GameSettings& g = settings();
  netHooks.setButtonText(kWeatherButton, table_text(weatherTexts, g.weather));
  netHooks.setButtonText(kWeatherStabilityButton, table_text(stabilityTexts, g.weatherStability));
  netHooks.setButtonText(kFogButton, table_text(fogTexts, g.fog));
  netHooks.setButtonText(kFogStabilityButton, table_text(stabilityTexts, g.fogStability));
  netHooks.setButtonText(kWindButton, table_text(windDirectionTexts, g.windDirection));
  netHooks.setButtonText(kWindStabilityButton, table_text(stabilityTexts, g.windStability));
  netHooks.setButtonText(kWindStrengthButton, strength_text(g.windStrength));
}

// A whole decimal number in the field; false for anything else (empty, signs, letters, too long).
bool read_number(int edit, int* out) {
  char text[32];
  netHooks.getEditText(edit, text, sizeof text);
  const size_t length = std::strlen(text);
  // Nine digits at most keep the value at 999999999 or less, within an int.
  if (length == 0 || length > 9) return false;
  int value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
  }
  *out = value;
  return true;
}

// On a number out of range *out has already been written, so use it only when the result is true.
bool read_in_range(int edit, int low, int high, int* out) {
  return read_number(edit, out) && *out >= low && *out <= high;
}

// "h:m" with one or two digits each: the time as hours * 100 + minutes; false when malformed or
// outside 0..23 and 0..59.
bool read_start_time(int* out) {
  char text[32];
  netHooks.getEditText(kTimeEdit, text, sizeof text);
  int parts[2] = {0, 0};
  int part = 0, digits = 0;
  for (const char* c = text; *c; ++c) {
    // Counts as the separator only once and after at least one digit; a second colon or a third
    // digit in a row ends in false. "7:05" gives parts 7 and 5, hence 705, while "12:" fails below
    // because the colon set digits back to 0.
    if (*c == ':' && part == 0 && digits > 0) {
      part = 1;
      digits = 0;
    } else if (std::isdigit(static_cast<unsigned char>(*c)) && digits < 2) {
      parts[part] = parts[part] * 10 + (*c - '0');
      ++digits;
    } else {
      return false;
    }
  }
  if (part != 1 || digits == 0 || parts[0] > 23 || parts[1] > 59) return false;
  *out = parts[0] * 100 + parts[1];
  return true;
}

// The sum is computed as int, so 255 does not wrap; a value at or beyond the last step goes to 0.
// With count 4 the order is 0, 1, 2, 3, 0.
uint8_t next_in_cycle(uint8_t value, int count) { return value + 1 < count ? static_cast<uint8_t>(value + 1) : 0; }

// A click callback: acts on a click only, since the menus also call a button's callback with a
// refresh when the screen is entered.
template <void (*Action)()>
void on_click(int32_t type, MenuElement*, intptr_t, int32_t) {
  if (type == CALLBACK_CLICK) Action();
}

// Flips one bit and leaves the others: 0b0000111 with bit 1 becomes 0b0000101. A cleared bit makes
// setup_network_alliances forbid that class.
void toggle_class(int bit) {
  uint8_t& classes = settings().unitClasses[shown_player()];
  classes = static_cast<uint8_t>(classes ^ (1u << bit));
  set_check_box(kFirstClassButton + bit, (classes >> bit) & 1);
}

// Stores the typed numbers for the player shown before the frame is refilled for the next one. A
// wrong entry brings a message and keeps the stored value, but the frame still moves on. With two
// players, player 1 is followed by 0.
void next_player() {
  const int p = shown_player();
  int value = 0;
  if (read_in_range(kGoldEdit, 1, kMaxGold, &value)) {
    settings().gold[p] = static_cast<int16_t>(value);
  } else {
    show_setup_message("Flasche Eingabe bei den RK-Punkten!");
  }
  if (read_in_range(kUnitsEdit, 1, kMaxUnits, &value)) {
    settings().unitLimit[p] = static_cast<int16_t>(value);
  } else {
    show_setup_message("Flasche Eingabe bei der Einheitenanzahl!");
  }
  const int next = p + 1;
  settingsPlayer = next >= expected_players() || next >= kSeats ? 0 : next;
  fill_player_frame();
}

// A setting that steps through `count` values and shows the text of its new value.
void cycle(uint8_t& field, int count, int button, const char* (*text)(int)) {
  field = next_in_cycle(field, count);
  netHooks.setButtonText(button, text(field));
}

void flip(uint8_t& field, int button) {
  field = field ? 0 : 1;
  set_check_box(button, field != 0);
}

// Steps through 1, 3, 4 and back to 1; other values stay unchanged.
void next_realm(int player) {
  uint8_t& realm = settings().realm[player];
  if (realm == 1) {
    realm = 3;
  } else if (realm == 3) {
    realm = 4;
  } else if (realm == 4) {
    realm = 1;
  }
  show_realm(player);
}

// The player's alliance group moves on, never into the group both others share.
void next_group(int player) {
  // With two players the groups stay as EnterIPrefs set them, one each.
  if (expected_players() < 3) return;
  uint8_t* group = settings().allianceGroup;
  const int a = (player + 1) % kSeats, b = (player + 2) % kSeats;
  // At most one of the three groups is barred, the one both others share, so the loop ends. With
  // groups {0, 1, 1}, player 0 skips 1 and lands on 2.
  do {
    group[player] = static_cast<uint8_t>((group[player] + 1) % kSeats);
  } while (group[player] == group[a] && group[player] == group[b]);
  netHooks.setButtonText(kFirstGroupButton + player, "");
}

int choose_allies(int player) {
  const GameSettings& g = settings();
  uint32_t others = 0;
  for (int p = 0; p < kSeats; ++p)
    if (p != player && (expected_players() >= 3 || p < kThirdPlayer)) others |= g.allyMask[p];
  // Packs the dialog's input into one word: the own mask in the low byte, the player from bit 8,
  // the others' joined masks from bit 16. Own mask 0x05, player 1 and others 0x02 give 0x00020105.
  // With two players the third one's mask is left out.
  int32_t argument = static_cast<int32_t>(g.allyMask[player] | static_cast<uint32_t>(player) << 8 | others << 16);
  setupCalls.runDialog(realm_allies_proc, &argument);
  // A negative result leaves the mask as it was.
  if (dialogResult >= 0) settings().allyMask[player] = static_cast<uint8_t>(dialogResult);
  return 1;
}

// Turns each ally mask into a list packed from the front, the rest being -1. A mask with bits 0
// and 2 gives allyRealmByBit[0], allyRealmByBit[2], then -1, the form that fill_mp_ally_buttons
// reads.
void rebuild_ally_realms() {
  GameSettings& g = settings();
  for (int p = 0; p < kSeats; ++p) {
    for (les32& entry : g.allyRealms[p]) entry = -1;
    int next = 0;
    for (int bit = 0; bit < kAllyBits; ++bit)
      if (g.allyMask[p] & (1u << bit)) g.allyRealms[p][next++] = allyRealmByBit[bit];
  }
}

// Each action is a template argument of on_click, so every entry is a plain function that fits the
// menu's function pointer. Names must match the menu's rows exactly.
const PrefsCallback kClickCallbacks[] = {
    {"OnPrefsReiter", on_click<[] { toggle_class(0); }>},
    {"OnPrefsFussvolk", on_click<[] { toggle_class(1); }>},
    {"OnPrefsHelden", on_click<[] { toggle_class(2); }>},
    {"OnPrefsMagier", on_click<[] { toggle_class(3); }>},
    {"OnPrefsArbeiter", on_click<[] { toggle_class(4); }>},
    {"OnPrefsArtillerie", on_click<[] { toggle_class(5); }>},
    {"OnPrefsGrossgerate", on_click<[] { toggle_class(6); }>},
    {"OnPrefsCurPl", on_click<next_player>},
    {"OnPrefsKriegsnebel", on_click<[] { flip(settings().fogOfWarOn, kFogOfWarButton); }>},
    {"OnPrefsAufGeb", on_click<[] { flip(settings().deploymentArea, kDeploymentButton); }>},
    {"OnPrefsSpielgeschw", on_click<[] { cycle(settings().gameSpeed, 4, kSpeedButton, speed_text); }>},
    {"OnPrefsPause", on_click<[] { flip(settings().pause, kPauseButton); }>},
    {"OnPrefsWetter", on_click<[] { cycle(settings().weather, kOfferedWeathers, kWeatherButton, weather_text); }>},
    {"OnPrefsWetterSt",
     on_click<[] { cycle(settings().weatherStability, kStabilityTexts, kWeatherStabilityButton, stability_text); }>},
    {"OnPrefsNebel", on_click<[] { cycle(settings().fog, kFogTexts, kFogButton, fog_text); }>},
    {"OnPrefsNebelSt",
     on_click<[] { cycle(settings().fogStability, kStabilityTexts, kFogStabilityButton, stability_text); }>},
    {"OnPrefsWind", on_click<[] { cycle(settings().windDirection, kWindDirections, kWindButton, wind_text); }>},
    {"OnPrefsWindSt",
     on_click<[] { cycle(settings().windStability, kStabilityTexts, kWindStabilityButton, stability_text); }>},
    {"OnPrefsWindFo", on_click<[] { cycle(settings().windStrength, 4, kWindStrengthButton, strength_text); }>},
    {"OnPrefsReich0", on_click<[] { next_realm(0); }>},
    {"OnPrefsReich1", on_click<[] { next_realm(1); }>},
    {"OnPrefsReich2", on_click<[] { next_realm(2); }>},
    {"OnPrefsBundPl0", on_click<[] { next_group(0); }>},
    {"OnPrefsBundPl1", on_click<[] { next_group(1); }>},
    {"OnPrefsBundPl2", on_click<[] { next_group(2); }>},
};

// Sets the function in every row of that name; a name without a row is passed over silently.
void bind_row(const PrefsCallback& c) {
  for (MenuCallbackRow& row : menuCallbacks)
    if (std::strcmp(row.name, c.name) == 0) row.function = c.function;
}

}  // namespace

int EnterIPrefs() {
  const GameSettings& g = settings();
  netHooks.setButtonValue(kSecondOk, 1);
  netHooks.setEditText(kTitleEdit, "Einstellungen");
  fill_player_frame();
  set_check_box(kFogOfWarButton, g.fogOfWarOn);
  set_check_box(kDeploymentButton, g.deploymentArea);
  set_check_box(kPauseButton, g.pause);
  netHooks.setButtonText(kSpeedButton, speed_text(g.gameSpeed));
  show_weather_texts();
  char time[16];
  // A start time of 705 shows as "07:05", which read_start_time turns back into 705.
  std::snprintf(time, sizeof time, "%.2i:%.2i", g.startTime / 100 % 100, g.startTime % 100);
  netHooks.setEditText(kTimeEdit, time);
  for (int p = 0; p < kSeats; ++p) show_realm(p);
  // Value 1 hides a button. The third player's realm, ally and group buttons are switched both
  // ways, since the number of players can differ between visits.
  const int hidden = expected_players() < 3 ? 1 : 0;
  for (int button : {kFirstRealmButton, kFirstAlliesButton, kFirstGroupButton})
    netHooks.setButtonValue(button + kThirdPlayer, hidden);
  if (expected_players() == 2) {
    // Two players are put in different groups, whatever an earlier three-player setup left here.
    settings().allianceGroup[0] = 0;
    settings().allianceGroup[1] = 1;
  }
  return 1;
}

// Returns 0 with a message at the first wrong entry and 1 when all is accepted. Each number is
// stored as soon as it passes, so gold stays changed even if the time is refused. Only the shown
// player's fields are read here; those of the others were stored by next_player.
int OnPrefsOK() {
  GameSettings& g = settings();
  const int p = shown_player();
  int value = 0;
  if (!read_in_range(kGoldEdit, 1, kMaxGold, &value)) {
    show_setup_message("Flasche Eingabe bei Gold!");
    return 0;
  }
  g.gold[p] = static_cast<int16_t>(value);
  if (!read_in_range(kUnitsEdit, 1, kMaxUnits, &value)) {
    show_setup_message("Flasche Eingabe bei der Einheitenanzahl!");
    return 0;
  }
  g.unitLimit[p] = static_cast<int16_t>(value);
  if (!read_start_time(&value)) {
    show_setup_message("Flasche Eingabe bei der Uhrzeit!");
    return 0;
  }
  g.startTime = static_cast<uint16_t>(value);
  // Only realms of players who take part must differ, so the third one is ignored in a two-player
  // game.
  if (expected_players() < 3) {
    if (g.realm[0] == g.realm[1]) {
      show_setup_message("Es m\xFCssen zwei verschiedene Reiche eingestellt werden!");
      return 0;
    }
  } else if (g.realm[0] == g.realm[1] || g.realm[0] == g.realm[2] || g.realm[1] == g.realm[2]) {
    show_setup_message("Es m\xFCssen drei verschiedene Reiche eingestellt werden!");
    return 0;
  }
  // Runs last, so the ally lists follow the masks only once every check has passed.
  rebuild_ally_realms();
  return 1;
}

int OnPrefsVerbundeteP1() { return choose_allies(0); }
int OnPrefsVerbundeteP2() { return choose_allies(1); }
int OnPrefsVerbundeteP3() { return choose_allies(2); }

void bind_prefs_callbacks() {
  for (const PrefsCallback& c : kClickCallbacks) bind_row(c);
  for (const PrefsCallback& c : prefsPainters) bind_row(c);
}

void reset_prefs_screen() { settingsPlayer = 0; }
