/*
 * Builds one of three lists of key and text pairs, chosen by number and made afresh at each call.
 * Each list mixes pairs written out in place with runs of numbered keys, where a loop makes the
 * key from a format and picks the text by the same counter. Entries stand in the order they are
 * appended, and nothing looks for a key that is already there, so a new key has to differ from
 * those its table has. Letters beyond ASCII are octal escapes of one byte each, so the texts do
 * not depend on the encoding of the source.
 */
#include "demodata/texts_deu.h"

#include <cstdio>

namespace demodata {

namespace {

// Makes a key from a printf format that must hold exactly one conversion for an int. The format
// arrives as a variable, so a wrong conversion may well go unnoticed when compiling.
std::string numbered(const char* format, int n) {
  char key[24];
  // The size covers the longest key made here with room to spare; a longer one would be cut to 23
  // characters and still be terminated, and two cut keys could then become equal.
  std::snprintf(key, sizeof key, format, n);
  return key;
}

// The first table: what the core names at start-up and the menu script's labels.
TextTable first_table() {
  // An octal escape ends after three digits, so the letter behind it stays a letter. In
  // "Br\374cke" a hexadecimal escape would take the following c as one more digit.
  TextTable t = {
      {"OFFEN", "Offenes Gel\344nde"},
      {"STRASSE", "Stra\337e"},
      {"FELDER", "Felder"},
      {"FELDER_ZU", "Felder (zertreten)"},
      {"MORAST", "Morast"},
      {"UNTERHOLZ", "Unterholz"},
      {"WALD", "Wald"},
      {"WALD_NOGO", "Dichter Wald"},
      {"FELSBODEN", "Felsboden"},
      {"WASSER_FURT", "Furt"},
      {"WASSER_T1", "Seichtes Wasser"},
      {"WASSER_T2", "Wasser"},
      {"WASSER_T3", "Tiefes Wasser"},
      {"WASSER_TX", "Unergr\374ndliches Wasser"},
      {"SCHNEE", "Schnee"},
      {"SCHWIRIG", "Schwieriges Gel\344nde"},
      {"VERBRANNT", "Verbrannte Erde"},
      {"NO_GO", "Unpassierbar"},
      {"HOELE_SCHWER", "H\366hlenboden"},
      {"MAUER", "Mauer"},
      {"HOELE", "H\366hle"},
      {"TOR", "Tor"},
      {"AUFAB", "Treppe"},
      {"INNEN", "Innenraum"},
      {"WAND", "Wand"},
      {"HOELE_NOGO", "Fels"},
      {"BRUECKE", "Br\374cke"},
      {"STEG", "Steg"},
  };
  // The position is the realm's number and becomes part of its key: "Niemand" is REICH0,
  // "Sonstige" REICH11. Inserting a name in the middle would shift the keys of all realms after
  // it.
  const char* const realms[] = {"Niemand",   "Menschen", "Untote",  "Zwerge", "Orks",   "D\344monen",
                                "R\344uber", "Amazonen", "Monster", "Elfen",  "Trolle", "Sonstige"};
  // The bound repeats the length of the array by hand; both have to change together, or the loop
  // reads past the end or drops a realm.
  for (int r = 0; r < 12; ++r) t.push_back({numbered("REICH%d", r), realms[r]});
  const TextTable menu = {
      {"M_KAMPAGNE", "Kampagne"},
      {"M_EINZEL", "Einzelspiel"},
      {"M_MULTI", "Mehrspieler"},
      {"M_OPTIONEN", "Optionen"},
      {"M_BUECHER", "Bibliothek"},
      {"M_ENDE", "Spiel beenden"},
      {"M_ZURUECK", "Zur\374ck"},
      {"M_WEITER", "Weiter"},
      {"M_START", "Schlacht beginnen"},
      {"M_NEU", "Neue Kampagne"},
      {"M_LADEN", "Laden"},
      {"M_SPEICHERN", "Speichern"},
      {"M_LOESCHEN", "L\366schen"},
      {"M_ANZEIGE", "Anzeige"},
      {"M_TYP", "Typ"},
      {"M_STATISTIK", "Statistik"},
      {"M_GESCHICHTE", "Geschichte"},
      {"M_KAUFEN", "Armee kaufen"},
      {"M_UEBUNG", "\334bung"},
      {"M_TITEL", "Die Chroniken von Grauwacht"},
      {"M_BALD", "Dieser Bildschirm folgt mit dem Netzspiel."},
  };
  // The menu's pairs are copied behind the terrain and realm names, so they come last in the
  // table.
  t.insert(t.end(), menu.begin(), menu.end());
  return t;
}

// The command bar's texts by number: the orders, formations and options the bar shows.
std::string command_text(int n) {
  struct Named {
    int number;
    const char* text;
  };
  // The numbers need not be sorted or without gaps, since the lookup goes through the whole list:
  // 69 stands after 71 without harm. Two numbers may share a text, as 23 and 81 do with "Karree",
  // but of two entries with the same number only the first would ever be found.
  static constexpr Named kNamed[] = {
      {0, "Bewegen"},
      {1, "Angreifen"},
      {2, "Halten"},
      {3, "Fernkampf"},
      {4, "R\374ckzug"},
      {5, "Formation"},
      {6, "Starten"},
      {7, "Flucht"},
      {8, "Gruppe bilden"},
      {9, "Landen"},
      {10, "Lagern"},
      {11, "Sturm"},
      {14, "Ausl\366sen"},
      {18, "Feuermunition"},
      {19, "Steinmunition"},
      {20, "Feuerpfeil"},
      {21, "Pfeil"},
      {22, "Horde"},
      {23, "Karree"},
      {24, "Keil"},
      {25, "Reihe 1"},
      {26, "Reihe 2"},
      {27, "Reihe 3"},
      {28, "Pl\344nkel"},
      {29, "Kolonne"},
      {34, "Formationen"},
      {42, "Kampfgruppe"},
      {43, "Alle aufl\366sen"},
      {44, "Doppelreihe"},
      {45, "Kolonne"},
      {52, "Spiel beenden"},
      {53, "Optionen"},
      {54, "Speichern"},
      {55, "Laden"},
      {56, "Chatten"},
      {57, "Beenden"},
      {58, "Weiterspielen"},
      {59, "Musik: aus"},
      {60, "Musik: an"},
      {61, "Effekte: aus"},
      {62, "Effekte: an"},
      {63, "Sprache: aus"},
      {64, "Sprache: an"},
      {67, "Raster: an"},
      {68, "Raster: aus"},
      {70, "Aufstellungsfelder: an"},
      {71, "Aufstellungsfelder: aus"},
      {69, "Halt"},
      {72, "Einheit auffrischen"},
      {74, "Nahkampf aufwerten"},
      {75, "Fernkampf aufwerten"},
      {76, "Initiative aufwerten"},
      {77, "Normaler Kampf"},
      {78, "Meuchelattacke"},
      {79, "Singen"},
      {80, "Schlachtreihe"},
      {81, "Karree"},
      {82, "Eigene Formation 1"},
      {83, "Eigene Formation 2"},
      {84, "Eigene Formation 3"},
      {85, "Eigene Formation 4"},
      {177, "Stufe: leicht"},
      {178, "Stufe: normal"},
      {179, "Stufe: schwer"},
      {180, "Stufe: meisterlich"},
      {181, "Lebensbalken: an"},
      {182, "Lebensbalken: aus"},
      {183, "Tote Figuren: aus"},
      {184, "Tote Figuren: an"},
      {185, "Reichsmarken: an"},
      {186, "Reichsmarken: aus"},
      {187, "Zustand: an"},
      {188, "Zustand: aus"},
      {189, "Tempo: langsam"},
      {190, "Tempo: normal"},
      {191, "Autospeichern: an"},
      {192, "Autospeichern: aus"},
      {193, "Tempo: schnell"},
      {194, "Tempo: sehr schnell"},
      {195, "Tempo: h\366chstes"},
  };
  for (const Named& named : kNamed)
    if (named.number == n) return named.text;
  // A number without an entry still gets a visible text, so the caller can run over a range with
  // gaps: 12 gives "Befehl 12".
  return "Befehl " + std::to_string(n);
}

// The second table: the command bar, spells, items, value labels and the option buttons.
TextTable second_table() {
  TextTable t;
  // The format pads to three digits with zeros, so 7 becomes MT007 and 86 becomes MT086. This
  // range has unnamed numbers, such as 12 or 30, which receive the substitute text of
  // command_text.
  for (int n = 0; n <= 86; ++n) t.push_back({numbered("MT%3.3d", n), command_text(n)});
  // The numbers 87 to 176 get no key at all. In this second range each number has a name of its
  // own in the list.
  for (int n = 177; n <= 195; ++n) t.push_back({numbered("MT%3.3d", n), command_text(n)});
  // A spell's name is a school joined directly to a grade, which is why the grades are in lower
  // case: school 2 with grade 3 gives the key ZS23 and the text "Sturmwall".
  const char* const schools[] = {"Feuer", "Eis", "Sturm", "Erde", "Heil", "Schatten", "Licht", "Geist", "Tod"};
  const char* const grades[] = {"funke", "sto\337", "welle", "wall", "zorn"};
  // Nine schools of five grades give 45 entries, from ZS00 to ZS84. Both indexes have one digit,
  // which keeps the two parts of the key apart.
  for (int school = 0; school < 9; ++school)
    for (int grade = 0; grade < 5; ++grade)
      t.push_back(
          {"ZS" + std::to_string(school) + std::to_string(grade), std::string(schools[school]) + grades[grade]});
  // Sixteen nouns serve all 61 items; the loop below relies on this length both in its remainder
  // and in the limits 16, 32 and 48.
  const char* const items[] = {"Schwert", "Schild", "Helm", "Ring",   "Amulett", "Trank", "Stab",  "Bogen",
                               "Stiefel", "Umhang", "Horn", "Banner", "Krone",   "Rune",  "Kelch", "Buch"};
  // Items count from 1, so the noun is taken at n - 1, and each round of sixteen gets another
  // ending, which keeps the names distinct. Item 17 starts over as "Schwert der Ahnen"; item 61
  // has index 60 % 16 = 12 and becomes "Krone der Sterne".
  for (int n = 1; n <= 61; ++n)
    t.push_back({numbered("DING%d", n), std::string(items[(n - 1) % 16]) + " der " +
                                            (n <= 16   ? "Wacht"
                                             : n <= 32 ? "Ahnen"
                                             : n <= 48 ? "Tiefe"
                                                       : "Sterne")});
  // Keys ending in _K carry the abbreviation and those ending in _L the full word. Not every value
  // has both: GROSS_L and SPEED_L, for instance, have no short form.
  const TextTable labels = {
      {"NAH_K", "NK"},
      {"FERN_K", "FK"},
      {"RUEST_K", "R\334"},
      {"UEBER_K", "\334R"},
      {"WERT_K", "W"},
      {"INI_K", "IN"},
      {"FUFA_K", "FF"},
      {"MO_K", "MO"},
      {"MAGIE_K", "MA"},
      {"HP_K", "LP"},
      {"NAH_L", "Nahkampf"},
      {"FERN_L", "Fernkampf"},
      {"RUEST_L", "R\374stung"},
      {"INI_L", "Initiative"},
      {"MO_L", "Moral"},
      {"MAGIE_L", "Magie"},
      {"GROSS_L", "Gr\366\337e"},
      {"HP_L", "Lebenspunkte"},
      {"UEBER_L", "\334berrennen"},
      {"WERT_L", "Wert"},
      {"FUFA_L", "Furcht"},
      {"SPEED_L", "Geschwindigkeit"},
      {"ERF_L", "Erfahrung"},
      {"ST_L", "Stufe"},
      {"NST_L", "N\344chste Stufe"},
  };
  t.insert(t.end(), labels.begin(), labels.end());
  t.push_back({"ST_K", "ST"});  // the troop card's level
  return t;
}

// The third table: help lines, questions and messages.
TextTable third_table() {
  TextTable t;
  // The deployment's tool-bar buttons in their order: the orders, info, formation and facing, the
  // two modes, the three maps and the start.
  const char* const tools[] = {"Gehen",
                               "Aktive Verteidigung",
                               "Patrouille",
                               "Info",
                               "Formation wechseln",
                               "Einheit drehen",
                               "Befehle geben",
                               "Aufstellen",
                               "Laufen",
                               "Passive Verteidigung",
                               "Angreifen",
                               "Befehl zur\374cknehmen",
                               "Schlachtkarte",
                               "Aufstellungskarte",
                               "Bildkarte",
                               "Schlacht beginnen"};
  // These keys count from 0 and are not padded, so AUF_9 is followed by AUF_10. The last index,
  // 15, must stay in step with the sixteen texts above.
  for (int n = 0; n <= 15; ++n) t.push_back({numbered("AUF_%d", n), tools[n]});
  // The camp's exit button and its context help, by the screen's areas.
  const char* const help[] = {"Fertig",
                              "Gold / Einheiten kaufen",
                              "Kontexthilfe",
                              "Dinge",
                              "Aufwerten",
                              "Aufl\366sen",
                              "Orden verleihen",
                              "Einheiten",
                              "Einheiten scrollen",
                              "Anzeige",
                              "Dinge scrollen",
                              "Truppenverwaltung verlassen",
                              "Armeekauf verlassen"};
  // Here the keys count from 1 with two digits, HTR01 to HTR13, hence the n - 1: HTR01 is
  // "Fertig", the first text.
  for (int n = 1; n <= 13; ++n) t.push_back({numbered("HTR%02d", n), help[n - 1]});
  // The %s and %d in these texts are stored as they stand; nothing is filled in here. Where both
  // occur, the name comes before the price, and a changed wording should keep that order and those
  // types.
  const TextTable rest = {
      {"SORTFERN", "Sortieren nach Fernk\344mpfern"},
      {"SORTGERA", "Sortieren nach Ger\344t"},
      {"SORTREIT", "Sortieren nach Reitern"},
      {"SORTINFR", "Sortieren nach Infanterie"},
      {"SORTMAGI", "Sortieren nach Magiern"},
      {"SORTHELD", "Sortieren nach Befehlshabern"},
      {"EINVERK", "%s f\374r %d Gold verkaufen?"},
      {"DINGVERK", "%s f\374r %d Gold verkaufen?"},
      {"AUFFRISCH", "%s f\374r %d Gold auffrischen?"},
      {"ORDENV", "%s einen Orden verleihen?"},
      {"ISSPEIC", "Die Kampagne ist gespeichert."},
      {"ISLADEN", "Die Kampagne ist geladen."},
      {"SpielEnde", "Wollen Sie das Spiel wirklich beenden?"},
      {"KampaEnde", "Wollen Sie die Kampagne wirklich beenden?"},
      {"SpWahl", "W\344hlen Sie die Spielstufe"},
      {"SpSt1", "Leicht"},
      {"SpSt2", "Normal"},
      {"SpSt3", "Schwer"},
      {"YOULOSE", "Ihr Held ist im Zweikampf gefallen."},
      {"YOUWIN", "Ihr Held hat den Zweikampf gewonnen."},
      {"NIXDUELL", "Der Gegner lehnt den Zweikampf ab."},
      {"GEGNER", "Gegner"},
      {"KGROES", "Kartengr\366\337e"},
      {"MISSTY", "Missionstyp"},
      {"SIGBED", "Siegbedingung"},
      {"ARBEIT", "Arbeiter"},
      {"UHRZEI", "Uhrzeit"},
      {"WETTER", "Wetter"},
      {"GEWONNEN", "Sie haben gewonnen."},
      {"VERLOREN", "Sie haben verloren."},
      {"TGEWONNEN", "Sie haben diese Pr\374fung bestanden."},
      {"TVERLOREN", "Sie haben versagt."},
      {"PAUSE", "Pause"},
  };
  t.insert(t.end(), rest.begin(), rest.end());
  // The level's weather as the mission's weather instruction counts it: rain below 3, snow above.
  const char* const weather[] = {"Starker Regen",   "Regen",  "Leichter Regen", "Klar",
                                 "Leichter Schnee", "Schnee", "Starker Schnee"};
  // The digit keeps these keys apart from the plain WETTER above, which is the caption. WETTER3 is
  // "Klar", the middle of the seven.
  for (int n = 0; n <= 6; ++n) t.push_back({numbered("WETTER%d", n), weather[n]});
  return t;
}

}  // namespace

// The table is returned by value and belongs to the caller, who may change it without affecting a
// later call.
TextTable german_texts(int table) {
  switch (table) {
    case 0: return first_table();
    case 1: return second_table();
    // Not only 2 ends here: a negative number or one above 2 also yields the third table, not an
    // empty one or an error.
    default: return third_table();
  }
}

}  // namespace demodata
