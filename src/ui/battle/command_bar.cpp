/*
 * Holds the command bar's one shared object and looks up its label and item texts, each kept after
 * the first successful lookup. Reset and ClearGroups clear selection state and the button list
 * under worldLock. Save writes just a tag, which Load checks before an optional Reset.
 */
#include "ui/battle/command_bar.h"

#include <cstring>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/block_io.h"
#include "core/battle_loop.h"
#include "core/text_table.h"
#include "ui/battle/interface_words.h"
#include "view/level_inputs.h"
#include "view/view_inputs.h"

namespace {

constexpr int kLastLabel = 100;
constexpr int kFirstSpell = 400;
constexpr int kLastSpell = 444;
constexpr int kSpellsPerSchool = 5;
constexpr char kBlockTag[] = "BALKMENU";

}  // namespace

CCommandBar commandBar;

CCommandBar::CCommandBar() {
  for (const char*& text : texts) text = nullptr;
}

const char* CCommandBar::GetText(int index) {
  if (index < 0 || index >= kCommandTexts) return nullptr;
  if (texts[index]) return texts[index];
  char key[16];
  if (index <= kLastLabel) {
    // Padded to three digits, so index 7 asks for MT007.
    std::snprintf(key, sizeof key, "MT%3.3d", index);
  } else if (index >= kFirstSpell && index <= kLastSpell) {
    // Spells are keyed in groups of five: 407 gives n 7 and the key ZS12, 444 gives ZS84.
    const int n = index - kFirstSpell;
    std::snprintf(key, sizeof key, "ZS%d%d", n / kSpellsPerSchool, n % kSpellsPerSchool);
  } else {
    return nullptr;
  }
  texts[index] = lngTable1.GetText(key);
  return texts[index];
}

void CCommandBar::Reset() {
  WorldLockGuard lock(worldLock);
  // With Shift held the selection survives and only the buttons go.
  if (!shiftDown.load()) {
    selCount = 0;
    activeTroop = -1;
    activeFigure = -1;
    pendingOrderKind = 0;
  }
  // SetTroop takes worldLock again, so the guard must allow nesting in one thread.
  SetTroop(-1);
}

void CCommandBar::ClearGroups() {
  WorldLockGuard lock(worldLock);
  g = CommandBarGroups{};
  selCount = 0;
  chatEntry = 0;
  buttonCount = 0;
  leftButtonHeld = 0;
  dragStartX = gameMouse[0];
  dragStartY = gameMouse[1];
}

bool CCommandBar::Save(std::FILE* file) const { return write_bytes(file, kBlockTag, kSaveTagBytes8); }

bool CCommandBar::Load(std::FILE* file, bool apply) {
  const long start = std::ftell(file);
  char tag[kSaveTagBytes8];
  const bool found = read_bytes(file, tag, sizeof tag) && std::memcmp(tag, kBlockTag, sizeof tag) == 0;
  // Lets the next reader start where this block would have begun.
  if (!found) rewind_to(file, start);
  // Runs even if the tag was missing.
  if (apply) Reset();
  return found;
}

const char* CCommandBar::ItemName(int id) {
  if (id < 1 || id >= kItemTexts) return nullptr;
  if (!itemTexts[id]) {
    char key[16];
    std::snprintf(key, sizeof key, "DING%d", id);
    itemTexts[id] = lngTable1.GetText(key);
  }
  return itemTexts[id];
}
