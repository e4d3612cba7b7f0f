// The input side of the camp screens: the input step that the army camp and the troop management
// screen share, the naming dialog, and the words kept between events.
#pragma once

#include <cstdint>
#include <span>

#include "campaign/camp_screen.h"

// The naming dialog, a modal dialog procedure (ui/screen/modal_dialog.h) whose text argument
// points at the troop slot (int32_t) of the unit to name. Enter writes the name into the troop's
// individual name and sets dialogResult 1; Esc leaves it unchanged. At most 79 characters.
void naming_dialog_proc(int type, int reserved, int32_t event, void* troopSlot);

// A help area of the camp screens (inclusive bounds; right -1 reaches the screen's right edge) and
// the key of its text in lngTable2.
struct CampHelpArea {
  int32_t left, top, right, bottom;
  const char* key;
};

// One input step of a camp screen on its shown units and item pool: glides of the roster panel and
// the item column, the help line, carrying and dropping items, scrolling, sorting, the card's name
// line and item, selection, "Fertig" and the shop button. Each screen adds its own controls of the
// upper area, the way a carried item is given or sold, and its help for them. Every screen object
// keeps its own glide directions, last selection and scroll clock.
class CampInputScreen : public CampScreen {
 public:
  CampInputScreen() = default;
  virtual ~CampInputScreen() = default;
  CampInputScreen(const CampInputScreen&) = delete;
  CampInputScreen& operator=(const CampInputScreen&) = delete;

  // One step for an input event (the event code is not examined); game mode 0 when the player
  // leaves through "Fertig".
  void HandleEvent(int32_t event);
  // Sorts the shown units by kind 0..5 (ranged, war machines, cavalry, infantry, mages, heroes
  // first); the selected unit stays selected. Another kind is only recorded.
  void Sort(int kind);
  // Starts carrying pool item `poolIndex`.
  void PickPoolItem(int poolIndex);
  // 4 x the hundredths of a second since the previous call; 0 on a restart, the first call or
  // after a pause of more than a second.
  int32_t ScrollStep(bool restart);
  // The selected unit when it has a troop, or null.
  ArmyUnit* SelectedUnit() const;
  // The selected unit's first item back to the pool, the slots moved down, and picked up at once.
  bool TakeFirstItem();
  // The selected unit's new name, into its troop and its unit (the level loader's and the army's source).
  void RenameSelected(const char* name);
  // The glide directions, the last selection and the scroll clock back to their start.
  void ResetInputWords();

  void DrawLists(uint32_t flags) { draw_camp_lists(*this, flags); }
  void Draw(uint32_t flags) { draw_camp_screen(*this, flags); }
  void DrawRosterPanel() { draw_roster_panel(*this); }

  // Gives the carried item to unit `index`; true when given.
  virtual bool GiveCarried(int index) = 0;
  // Sells the carried item, dropped on the shop button.
  virtual void SellCarried() = 0;

 protected:
  // The help key of "Fertig".
  virtual const char* ExitHelp() const = 0;
  // The help of the screen's own controls, tested after the item column.
  virtual std::span<const CampHelpArea> ControlHelp() const = 0;
  // A click on one of the screen's own controls; false when (x, y) lies on none.
  virtual bool ClickControl(int32_t x, int32_t y, uint32_t& redraw) = 0;
  // The top of the shop button's drop area.
  virtual int32_t ShopDropTop() const = 0;
  // Brings what the screen shows from its owner up to date, before the step and before drawing.
  virtual void Refresh() {}

  uint32_t Redrawn(uint32_t flags);
  // What both screens do on opening: no panels or carried picture yet, the level heap (false, with
  // the level unloaded, when it cannot be had), empty troop tables, the graphics archive, sorting,
  // dragging and the command bar's buttons back to their start.
  bool StartScreen();

 private:
  int32_t RosterScroll() const;
  void SetRosterScroll(int32_t scroll);
  void ThumbTo(int32_t thumb);
  int32_t PoolSize() const;
  // The unit index under a screen point, or -1.
  int UnitAt(int32_t x, int32_t y) const;
  // The pool row under screen row y of the item column, or -1.
  int PoolRowAt(int32_t y) const;
  bool OnUpArrow(int32_t x, int32_t y) const;
  bool OnDownArrow(int32_t x, int32_t y) const;
  bool InItemWindow(int32_t x, int32_t y) const;
  bool InCard(int32_t x, int32_t y, int32_t inset) const;
  // The parts of the step; each returns the redraw flags it asks for.
  uint32_t Glide(bool left, bool right);
  uint32_t Help(int32_t x, int32_t y);
  uint32_t Carry(int32_t x, int32_t y, bool left);
  int32_t Click(int32_t x, int32_t y);  // -1 when the player leaves
  uint32_t RightDrag(int32_t x, int32_t y);
  uint32_t SelectAt(int32_t x, int32_t y);
  void NameSelected();
  void Present(uint32_t redraw);

  int32_t rosterMomentum = 0;  // last horizontal step of the roster panel; below 1 glides forward
  int32_t itemMomentum = 0;    // last vertical step of the item column
  int32_t lastSelected = -1;
  // The scroll clock: counter of the previous step and ticks per hundredth of a second.
  int64_t previousCounter = 0;
  int64_t ticksPerHundredth = 0;
};
