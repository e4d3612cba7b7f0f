/*
 * Two dialogs, each made of a function that lays out the controls and a procedure that answers
 * messages with 1 when handled and 0 when not. The troop dialog copies values from the troop
 * record into edit fields on DLG_INIT and back on OK; nothing is kept between, and the selected
 * troop is looked up again for each message. So OK writes to the troop selected at that moment,
 * not to a remembered one. The AI dialog turns a button's id back into a mode and hands it to the
 * setAiType hook.
 */
#include "core/debug_dialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/troops/troop_tables.h"
#include "core/hooks.h"
#include "data/ghlib.h"
#include "data/unit_values.h"
#include "platform/sys/dialog.h"

namespace {

// The troop bytes the dialog edits, by byte offset of the troop record.
struct ByteField {
  int id;
  int offset;
};
// Drives both directions, show_values and write_values. The offsets are plain numbers, so they
// must follow any change to the layout of Troop; a new row also needs its edit control in
// open_troop_values_dialog.
constexpr ByteField kTroopBytes[] = {
    {TV_WEAPON1, 212},      {TV_WEAPON2, 213},     {TV_WEAPON3, 214},     {TV_MELEE_TIMER, 182},
    {TV_SHORT_RANGE, 198},  {TV_SHORT_VALUE, 199}, {TV_LONG_RANGE, 200},  {TV_LONG_VALUE, 201},
    {TV_RANGED_TIMER, 183}, {TV_MAGIC, 219},       {TV_MAGIC_TIMER, 184},
};

uint8_t* troop_byte(Troop& t, int offset) { return reinterpret_cast<uint8_t*>(&t) + offset; }

// The edit field read as an unsigned number, kept to one byte.
uint8_t field_byte(DialogBox& d, int id) {
  // Text without a leading number gives 0, and larger numbers wrap instead of being limited: "300"
  // becomes 44, "-1" becomes 255.
  return static_cast<uint8_t>(std::strtoul(d.text(id).c_str(), nullptr, 10) & 0xFF);
}

// Copies a fixed-size character array that may fill its whole size without a terminator; strnlen
// stops at the size.
std::string bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

Troop* selected() { return troop_at(coreHooks.selectedTroop()); }

void show_values(DialogBox& d, Troop& t) {
  d.set_text(TV_NAME, bounded(t.name, sizeof t.name));
  d.set_text(TV_TEXT, bounded(t.text, sizeof t.text));
  for (const ByteField& f : kTroopBytes) d.set_text(f.id, std::to_string(*troop_byte(t, f.offset)));
  // Ammo and hit points belong to the figures, not the troop: the first figure's stand for all, or
  // 0 when there is none.
  const Figure* first = list_figure(t, 0);
  d.set_text(TV_AMMO, std::to_string(first != nullptr ? first->ammo : 0));
  d.set_text(TV_HIT_POINTS, std::to_string(first != nullptr ? first->hp.get() : 0));
}

// Name and text are shown but not written back. Each figure gets the same ammo and hit points, so
// OK levels figures that differed, even when nothing was edited.
void write_values(DialogBox& d, Troop& t) {
  for (const ByteField& f : kTroopBytes) *troop_byte(t, f.offset) = field_byte(d, f.id);
  const uint8_t ammo = field_byte(d, TV_AMMO);
  const unsigned long hpText = std::strtoul(d.text(TV_HIT_POINTS).c_str(), nullptr, 10);
  // Limited to the int16_t range rather than wrapped like the byte fields: "40000" is stored as
  // 32767.
  const int16_t hp = static_cast<int16_t>(hpText > 32767 ? 32767 : hpText);
  for (int i = 0; i < troop_figure_count(t); ++i) {
    if (Figure* f = list_figure(t, i)) {
      f->ammo = ammo;
      f->hp = hp;
    }
  }
}

// The order matters: the files are closed before the box and opened again after it, so the values
// reloaded at the end come from the archive as it is then. Without a selected troop the archive is
// still reopened, but no values are reloaded.
void reload_unit_archive(Troop* t) {
  if (unitLib != nullptr) unitLib->close_files();
  plat::MessageBox("new_unit.dat ist Geschlossen.", "Reload units", plat::MB_OK);
  if (unitLib != nullptr) unitLib->open_files();
  if (t != nullptr) reload_unit_values(false);
}

struct AiButton {
  const char* text;
  int mode;
};
// The modes have gaps, so an id is built from the mode and not from the row: "Umzingelt" is the
// seventh row but has id 3000 + 13 = 3013.
constexpr AiButton kAiButtons[] = {
    {"Dumm", 0},       {"Offene Schlacht", 1},   {"Hinterhalt", 2},
    {"Flucht", 4},     {"Stadt Verteidigen", 5}, {"Stadt Angreifen", 6},
    {"Umzingelt", 13},
};
constexpr int kComputerPlayer = 2;
constexpr int kAiStatus = 2;

}  // namespace

DialogBox* open_troop_values_dialog() {
  DialogBox* d = open_dialog(DLG_TROOP_VALUES, "Einheiten Werte",
                             {{TV_NAME, ControlKind::Edit, ""},
                              {TV_TEXT, ControlKind::Edit, ""},
                              {TV_WEAPON1, ControlKind::Edit, ""},
                              {TV_WEAPON2, ControlKind::Edit, ""},
                              {TV_WEAPON3, ControlKind::Edit, ""},
                              {TV_MELEE_TIMER, ControlKind::Edit, ""},
                              {TV_SHORT_RANGE, ControlKind::Edit, ""},
                              {TV_SHORT_VALUE, ControlKind::Edit, ""},
                              {TV_LONG_RANGE, ControlKind::Edit, ""},
                              {TV_LONG_VALUE, ControlKind::Edit, ""},
                              {TV_RANGED_TIMER, ControlKind::Edit, ""},
                              {TV_AMMO, ControlKind::Edit, ""},
                              {TV_HIT_POINTS, ControlKind::Edit, ""},
                              {TV_MAGIC, ControlKind::Edit, ""},
                              {TV_MAGIC_TIMER, ControlKind::Edit, ""},
                              {TV_OK, ControlKind::Button, "OK"},
                              {TV_CANCEL, ControlKind::Button, "Abbrechen"},
                              {TV_RELOAD, ControlKind::Button, "Reload Unitlib"}},
                             troop_values_dialog_proc);
  // With no troop selected the procedure has already ended the dialog during DLG_INIT, and the
  // caller gets null instead of an ended dialog.
  return d->ended ? nullptr : d;
}

int troop_values_dialog_proc(DialogBox& d, int message, int id) {
  Troop* t = selected();
  if (message == DLG_INIT) {
    if (t == nullptr) {
      end_dialog(d, 1);
      return 1;
    }
    show_values(d, *t);
    d.centre();
    return 1;
  }
  if (message != DLG_COMMAND) return 0;
  switch (id) {
    case TV_OK:
      // The selection may have gone since the dialog opened; OK then just closes it.
      if (t != nullptr) write_values(d, *t);
      end_dialog(d, 1);
      return 1;
    case TV_CANCEL: end_dialog(d, 0); return 1;
    case TV_RELOAD:
      reload_unit_archive(t);
      // Ends as Cancel does: numbers typed into the fields are dropped, not written over the
      // reloaded values.
      end_dialog(d, 0);
      return 1;
    default: return 0;
  }
}

DialogBox* open_ai_type_dialog() {
  std::vector<ControlLayout> buttons;
  for (const AiButton& b : kAiButtons) buttons.push_back({AI_MODE_BUTTON + b.mode, ControlKind::Button, b.text});
  // Ids 3100 to 3107, clear of the highest mode id, 3013, so ai_type_proc finds no mode for them.
  for (int i = 0; i < 8; ++i) buttons.push_back({AI_MODE_BUTTON + 100 + i, ControlKind::Button, "Button1"});
  return open_dialog(DLG_AI_TYPE, "KI Type einstellen", buttons, ai_type_proc);
}

int ai_type_proc(DialogBox& d, int message, int id) {
  if (message != DLG_COMMAND) return message == DLG_INIT ? 1 : 0;
  for (const AiButton& b : kAiButtons) {
    if (id != AI_MODE_BUTTON + b.mode) continue;
    // A result of 0 from the hook leaves the dialog open for another choice.
    if (coreHooks.setAiType(kComputerPlayer, b.mode, kAiStatus) != 0) end_dialog(d, 1);
    return 1;
  }
  return 0;  // the "Button1" buttons
}
