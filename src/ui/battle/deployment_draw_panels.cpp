// The deployment screen's lower panels and tool bar: the current troop's values with its portrait,
// items and battle-group members; the local player's deployment rules or the level's description;
// the tool bar with its lit buttons and tool-tip line.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/screen_mode.h"
#include "battle/control/gh2_schiri.h"
#include "battle/troops/battle_group.h"
#include "battle/troops/troop_tables.h"
#include "core/text_table.h"
#include "data/level_file.h"
#include "render/blit/sprite_draw_table.h"
#include "ui/battle/deployment_draw.h"
#include "ui/battle/deployment_paint.h"
#include "ui/battle/deployment_screen.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/text_row.h"

using namespace deploy_paint;

namespace {

constexpr int kValuesPanel = 3, kRulesPanel = 4;
constexpr int kLocalPlayer = 0;
constexpr int kFrameStyle = 5, kFrameFill = 3;
constexpr int kNameFont = 11, kSecondNameFont = 10, kRulesFont = 12, kRulesTableFont = 11, kToolTipFont = 12;
constexpr uint8_t kMountedGroup = 162;
constexpr int kFigureSetOff = 10613, kFigureSetOn = 10623, kMarkPicture = 10616;
constexpr int kDescriptionOn = 10627, kDescriptionOff = 10628;
constexpr int kFirstPortrait = 8100, kLastPortrait = 8999;
constexpr int kItemPicture = 11988, kItemStep = 12;
// The top bit of an item byte is not part of its number.
constexpr uint8_t kItemIdBits = 0x7f;
constexpr int kMemberLines = 6;
constexpr int32_t kMemberLineHeight = 11;
constexpr int kShortDescription = 321;  // fewer characters: the larger font
// A maximum of 800 or more stands for no limit.
constexpr uint16_t kNoLimit = 800;
constexpr int kToolBar = 10000, kLitButton = 10001;

struct Panel {
  int32_t left, top, right, bottom;
};
Panel panel(const CDeploymentScreen& s, int p) {
  return {s.panelLeft[p], s.panelTop[p], s.panelLeft[p] + s.panelWidth[p], s.panelTop[p] + s.panelHeight[p]};
}

// The panel's background in its clip and its framed inside.
void panel_background(BackTarget& back, const Panel& p) {
  back.clip(p.left, p.top, p.right, p.bottom);
  // The background is drawn from the screen's corner, and the clip lets through just the piece
  // behind the panel, so it joins up with its surroundings.
  draw_art(kBackground, 0, 0);
  draw_frame_box(p.left + 10, p.top + 10, p.right - 10, p.bottom - 10, kFrameStyle, kFrameFill);
}

// A picture whose right and bottom edges lie 25 pixels inside the panel's.
void corner_picture(const Panel& p, int entry) {
  const RleSprite* s = art(entry);
  if (s != nullptr) draw_art_at(entry, p.right - 25 - sprite_width(*s), p.bottom - 25 - sprite_height(*s));
}

std::string lng(CTextTable& table, const char* key) { return table.LookupText(key); }

std::string number(int value) { return std::to_string(value); }

// --- Unit values ---

const Troop* current_troop(const CDeploymentScreen& s) {
  return s.currentTroop >= 0 && s.currentTroop < kRegimentSlots ? troop_at(s.currentTroop) : nullptr;
}

void draw_portrait(const Troop& t, const Panel& p) {
  // Takes the first picture from the troop's number upward that is 100 wide or 135 high. If the
  // value is 12 and 8112 is missing, a fitting 8113 is shown instead; with no match up to 8999
  // there is no portrait.
  for (int e = kFirstPortrait + t.unitValue229.get(); e <= kLastPortrait; ++e) {
    const RleSprite* s = art(e);
    if (s != nullptr && (sprite_width(*s) == 100 || sprite_height(*s) == 135)) {
      draw_art_at(e, p.left + 12, p.top + 25);
      return;
    }
  }
}

void draw_value_pictures(const Troop& t, const Panel& p) {
  corner_picture(p, t.groupClass == kMountedGroup ? kFigureSetOn : kFigureSetOff);
  draw_portrait(t, p);
  for (int j = 0; j < 5; ++j) {
    // Item byte 0x83 is item 3 and has picture 3 * 12 + 11988 = 12024; 0x80 has the bit but no
    // number and is skipped. The first item stands furthest right, at 100 pixels from the panel's
    // edge, and each further one 50 to its left.
    const int item = t.items[j] & kItemIdBits;
    if (t.items[j] != 0 && item != 0) draw_art(kItemStep * item + kItemPicture, p.right - 50 * j - 100, p.top + 175);
  }
  // The mark is set against left + 112, top + 160, the lower right corner of a portrait of 100 by
  // 135 drawn at left + 12, top + 25. It has to come after the portrait to lie on top of it.
  const RleSprite* mark = art(kMarkPicture);
  if (mark != nullptr && (t.unitValues377[3].get() & 1))
    draw_art(kMarkPicture, p.left + 112 - sprite_width(*mark), p.top + 160 - sprite_height(*mark));
}

void value_row(const BackText& text, const Panel& p, int32_t y, const char* key1, const std::string& v1,
               const char* key2, const std::string& v2) {
  // The strings are held in locals because the row is given bare c_str() pointers, which must stay
  // valid until draw_text_row returns.
  const std::string l1 = lng(lngTable1, key1), l2 = lng(lngTable1, key2);
  draw_text_row(text.dc(), y,
                {{'T', p.left + 130, l1.c_str()},
                 {'T', p.left + 220, ":"},
                 {'T', p.left + 225, v1.c_str()},
                 {'T', p.left + 240, l2.c_str()},
                 {'T', p.left + 330, ":"},
                 {'T', p.left + 335, v2.c_str()}});
}

void draw_value_texts(const CDeploymentScreen& s, const Troop& t, const Panel& p) {
  const BackText text;
  if (text.dc() == nullptr) return;
  text.use(kNameFont, kBlack);
  // A troop with a text of its own has that as the title, and its name moves to a smaller line
  // right of the portrait; otherwise the name is the title.
  if (shows_text(t)) {
    text.centred(troop_text(t), p.left, p.top + 8, p.right, p.top + 35);
    text.use(kSecondNameFont, kBlack);
    text.centred(troop_name(t), p.left + 112, p.top + 40, p.right - 10, p.top + 55);
  } else {
    text.centred(troop_name(t), p.left, p.top + 8, p.right, p.top + 35);
  }
  text.use(kTextFont, kBlack);
  // The bonus is added for troops with a ranged attack; the others show a dash, even if a value is
  // stored.
  const std::string ranged = t.rangedKind != 0 ? number(t.shortRangedValue + t.rangedBonus) : " - ";
  value_row(text, p, p.top + 60, "NAH_L", number(t.melee + t.meleeBonus), "MAGIE_L", number(t.magic));
  value_row(text, p, p.top + 75, "FERN_L", ranged, "GROSS_L", number(t.size));
  value_row(text, p, p.top + 90, "RUEST_L", number(t.armour), "SPEED_L", number(t.speed));
  value_row(text, p, p.top + 105, "UEBER_L", number(t.overrun), "FUFA_L", number(t.fearFactor));
  value_row(text, p, p.top + 120, "INI_L", number(t.initiative), "ERF_L", number(t.experience.get()));
  value_row(text, p, p.top + 135, "MO_L", number(t.morale), "HP_L", number(t.hitPoints.get()));

  const int leader = group_leader_of(s.currentTroop);
  // A negative leader means the troop is in no battle group, and the panel ends with the values.
  if (leader < 0) return;
  int members[kGroupChainLimit];
  const int count = battle_group_chain(leader, members);
  // A chain can hold up to kGroupChainLimit members, but six lines at most are shown. They are 11
  // pixels apart, the sixth from top + 206 to top + 218, and a line that would cross the panel's
  // lower edge ends the list early.
  for (int k = 0; k < count && k < kMemberLines; ++k) {
    const int32_t top = p.top + 151 + kMemberLineHeight * k, bottom = p.top + 163 + kMemberLineHeight * k;
    if (bottom > p.bottom) break;
    const Troop& m = *troops[members[k]];
    // The current troop stands out in red among its group.
    text.use(kTextFont, members[k] == s.currentTroop ? kRed : kBlack);
    text.centred(shows_text(m) ? troop_text(m) + " / " + troop_name(m) : troop_name(m), p.left, top, p.right, bottom);
  }
}

// --- Rules ---

std::string field(const char* f, size_t size) { return std::string(f, strnlen(f, size)); }

// An empty result tells rules_row to print the numbers. A maximum of 0 becomes a word just where
// noneWord is set; without it the row shows the 0.
std::string limit_text(uint16_t maximum, bool noneWord) {
  if (maximum >= kNoLimit) return "alle";
  if (maximum == 0 && noneWord) return "keine";
  return {};
}

// A maximum of 3 with 1 deployed prints "3 - 1", whereas 800 prints the word alone and leaves out
// the deployed count. The columns are fixed screen positions, not offsets in the panel.
void rules_row(const BackText& text, int32_t y, const char* label, uint16_t maximum, uint16_t deployed, bool noneWord) {
  const std::string word = limit_text(maximum, noneWord);
  if (!word.empty()) {
    draw_text_row(text.dc(), y, {{'T', 665, label}, {'T', 792, ":"}, {'T', 797, word.c_str()}});
  } else {
    draw_text_row(text.dc(), y,
                  {{'T', 665, label},
                   {'T', 792, ":"},
                   {'Z', 797, nullptr, maximum},
                   {'T', 824, " - "},
                   {'Z', 838, nullptr, deployed}});
  }
}

// A single maximum below 800 is enough to need the table of limits.
bool no_limits(const DeploymentRules& r) {
  for (uint16_t m : {r.maxUnits.get(), r.maxHeroes.get(), r.maxMages.get(), r.maxCavalry.get(), r.maxFoot.get(),
                     r.maxArtillery.get(), r.maxLargeEngines.get(), r.maxWorkers.get()})
    if (m < kNoLimit) return false;
  return true;
}

void draw_rules_texts(const Panel& p) {
  const BackText text;
  if (text.dc() == nullptr) return;
  // The same bit picks the corner picture in draw_rules_panel, so picture and text change
  // together.
  if (deployShowFlags & 1) {
    const LevelInfo& info = levelTrailer.info;
    const std::string description = field(info.generalDescription, sizeof info.generalDescription);
    // Up to 320 characters get the larger font; a longer description needs the smaller one to find
    // room in the frame.
    text.use(static_cast<int>(description.size()) < kShortDescription ? kRulesFont : kNameFont, kBlack);
    text.wrapped(description, p.left + 14, p.top + 14, p.right - 14, p.bottom - 14);
    return;
  }
  const DeploymentRules& r = referee.GetData()->rules[kLocalPlayer];
  text.use(kRulesFont, kBlack);
  // The order of these tests matters: the duty to deploy everything goes before the limits, and a
  // total of 0 must be caught before the table, which would otherwise print it as a row of
  // numbers.
  if (r.deployMax != 0) {
    // The umlauts are written as single-byte codes. A hex escape takes in all hex digits that
    // follow it, so a text with a letter from a to f right after one has to be split into two
    // literals.
    text.wrapped("Sie m\xFCssen Ihre gesamte Armee aufstellen.", 660, 540, 980, 760);
  } else if (r.maxUnits.get() == 0) {
    text.wrapped("Sie d\xFCrfen keine weiteren Einheiten aufstellen.", 665, 545, 980, 760);
  } else if (no_limits(r)) {
    text.wrapped("Sie d\xFCrfen Ihre gesamte Armee aufstellen.", 665, 545, 980, 760);
  } else {
    text.use(kRulesTableFont, kBlack);
    text.wrapped("Sie d\xFCrfen nur folgende Einheiten aufstellen.", 665, 545, 980, 760);
    rules_row(text, 580, "Einheiten gesamt", r.maxUnits.get(), r.deployedUnits.get(), false);
    rules_row(text, 600, "Helden maximal", r.maxHeroes.get(), r.deployedHeroes.get(), true);
    rules_row(text, 620, "Magiekundige maximal", r.maxMages.get(), r.deployedMages.get(), true);
    rules_row(text, 640, "Infanterie maximal", r.maxFoot.get(), r.deployedFoot.get(), true);
    rules_row(text, 660, "Kavallerie maximal", r.maxCavalry.get(), r.deployedCavalry.get(), true);
    rules_row(text, 680, "Ger\xE4t maximal", r.maxLargeEngines.get(), r.deployedLargeEngines.get(), true);
  }
}

// --- Tool bar ---

struct ButtonPlace {
  int32_t x, y;
};
// Two rows of eight, the upper one first. The index is also the bit in toolButtonHover, the offset
// from kLitButton and the number in the tool-tip key, so the order must not change here alone.
constexpr ButtonPlace kButtonPlaces[kDeployToolButtons] = {
    {504, 429}, {566, 429}, {632, 430}, {693, 429}, {759, 429}, {820, 428}, {883, 429}, {945, 429},
    {504, 470}, {566, 472}, {632, 471}, {695, 471}, {759, 471}, {821, 471}, {883, 471}, {945, 471}};

// Hovering lights a button whatever the mode. With deployOrderMode 0 the order buttons 0 to 2 and
// 8 to 10 are lit together, otherwise just the one whose order is pending: with order 5 that is
// button 1.
bool button_lit(int i) {
  if (toolButtonHover & (1 << i)) return true;
  const bool deploying = deployOrderMode == 0, ordering = deployOrderMode != 0;
  const int armed = deployPendingOrder;
  switch (i) {
    case 0: return armed == 1 || deploying;
    case 1: return armed == 5 || deploying;
    case 2: return armed == 3 || deploying;
    case 6: return ordering;
    case 8: return armed == 2 || deploying;
    case 9: return armed == 6 || deploying;
    case 10: return armed == 4 || deploying;
    case 4:
    case 5:
    case 7:
    case 11: return deploying;
    // The three map buttons work the other way round: in order mode all of them are lit, while in
    // deployment just the one of the map kind on show is.
    case 12: return deployMapKind == DEPLOY_MAP_BATTLE_VIEW || ordering;
    case 13: return deployMapKind == DEPLOY_MAP_OVERVIEW || ordering;
    case 14: return deployMapKind == DEPLOY_MAP_PICTURE || ordering;
    // Buttons 3 and 15 end up here and light by hovering alone.
    default: return false;
  }
}

// If several bits are set, the lowest button gives the tool-tip; -1 means none is hovered.
int hovered_button() {
  for (int i = 0; i < kDeployToolButtons; ++i)
    if (toolButtonHover & (1 << i)) return i;
  return -1;
}

}  // namespace

void draw_unit_values_panel(CDeploymentScreen& s) {
  const Panel p = panel(s, kValuesPanel);
  const Troop* t = current_troop(s);
  {
    BackTarget back;
    if (!back.ok()) return;
    panel_background(back, p);
    if (t != nullptr) draw_value_pictures(*t, p);
  }
  // Without a current troop the panel still gets its empty frame, which wipes the values of the
  // troop shown before.
  if (t != nullptr) draw_value_texts(s, *t, p);
  keep(p.left, p.top, p.right, p.bottom);
}

void draw_rules_panel(CDeploymentScreen& s) {
  const Panel p = panel(s, kRulesPanel);
  {
    BackTarget back;
    if (!back.ok()) return;
    panel_background(back, p);
    corner_picture(p, (deployShowFlags & 1) ? kDescriptionOn : kDescriptionOff);
  }
  draw_rules_texts(p);
  keep(p.left, p.top, p.right, p.bottom);
}

void draw_tool_bar(CDeploymentScreen&) {
  {
    BackTarget back;
    if (!back.ok()) return;
    back.clip(480, 2, 1010, 45);
    draw_art(kBackground, 0, 0);
    // Drawn while the clip of the top strip still holds, so this puts back what the strip's
    // background covered of the map area's frame and leaves the rest as it is.
    draw_frame_box(kDeployMapArea.left, kDeployMapArea.top, kDeployMapArea.right, kDeployMapArea.bottom, kFrameStyle,
                   -1);
    back.clip(465, 391, screenWidth, 523);
    draw_art(kBackground, 0, 0);
    back.full_clip();
    // The bar has to come before the lit buttons, which are laid over it one by one; those not lit
    // keep the look they have in the bar picture.
    draw_art_at(kToolBar, 450, 405, SDT_ROW_SHADOWLESS);
    for (int i = 0; i < kDeployToolButtons; ++i)
      if (button_lit(i)) draw_art_at(kLitButton + i, kButtonPlaces[i].x, kButtonPlaces[i].y);
    // The tool-tip box reaches to x 1011, one past the strip's clip, and so is drawn after the
    // full clip has been set.
    draw_frame_box(480, 11, 1011, 32, kFrameStyle, kFrameFill);
  }
  {
    const BackText text;
    text.use(kToolTipFont, kBlack);
    const int hovered = hovered_button();
    std::string tip;
    if (hovered >= 0) {
      char key[16];
      std::snprintf(key, sizeof key, "AUF_%d", hovered);
      tip = lng(lngTable2, key);
    } else {
      // With no button hovered the line shows the level's name, read with a length limit because
      // the array may be filled to its end without a closing zero.
      tip = field(levelTrailer.info.name, sizeof levelTrailer.info.name);
    }
    text.centred(tip, 490, 5, 1000, 37);
  }
  // Two separate keeps, for the bar and for the tool-tip strip; the map area between them is
  // stored by its own drawing.
  keep(465, 391, screenWidth, 523);
  keep(465, 1, screenWidth, 45);
}
