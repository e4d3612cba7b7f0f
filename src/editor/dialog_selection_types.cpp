/*
 * Edits the named views of a palette and keeps the stored positions in step with them. The
 * selection-type functions change only PaletteViews; the palette functions call them first and
 * adjust viewPos in PaletteState only when the edit succeeded. Members, names and positions share
 * the view number as index, so inserting or removing a view has to shift them together.
 */
#include "editor/dialog_selection_types.h"

#include <algorithm>

namespace {

bool is_named(const PaletteViews& views, int32_t v) { return v >= 1 && v <= views.count && v < views.total(); }

std::vector<int32_t>& members_of(PaletteViews& views, int32_t v) { return views.members[static_cast<size_t>(v)]; }

void keep_position_inside(const PaletteViews& views, PaletteState& state, int32_t v) {
  if (v < 0 || v >= views.total() || v >= kPaletteViewSlots) return;
  const auto count = static_cast<int32_t>(views.members[static_cast<size_t>(v)].size());
  int32_t& pos = state.viewPos[static_cast<size_t>(v)];
  // An emptied view gets position 0, since clamp needs an upper bound that is not below the lower
  // one.
  pos = count > 0 ? std::clamp(pos, 0, count - 1) : 0;
}

}  // namespace

std::string selection_type_name(std::string_view typed) {
  return std::string(typed.substr(0, std::min<size_t>(typed.size(), kViewNameLength)));
}

AssignResult assign_to_selection_type(PaletteViews& views, int32_t shown, int32_t entry, int32_t target) {
  if (target == shown || !is_named(views, target)) return AssignResult::SameView;
  std::vector<int32_t>& to = members_of(views, target);
  if (std::find(to.begin(), to.end(), entry) != to.end()) return AssignResult::AlreadyPresent;
  to.push_back(entry);
  // Comes after the duplicate check, so an entry that the target already holds also stays in the
  // shown view.
  if (is_named(views, shown)) remove_from_selection_type(views, shown, entry);
  return AssignResult::Assigned;
}

bool remove_from_selection_type(PaletteViews& views, int32_t shown, int32_t entry) {
  if (!is_named(views, shown)) return false;
  std::vector<int32_t>& from = members_of(views, shown);
  const auto at = std::find(from.begin(), from.end(), entry);
  if (at == from.end()) return false;
  from.erase(at);
  return true;
}

bool remove_selection_type(PaletteViews& views, int32_t shown) {
  if (!is_named(views, shown)) return false;
  views.members.erase(views.members.begin() + shown);
  if (static_cast<size_t>(shown) < views.names.size()) views.names.erase(views.names.begin() + shown);
  --views.count;
  return true;
}

int32_t insert_selection_type(PaletteViews& views, std::string_view typed) {
  // A view without a name would not survive the view file's write and read-back.
  if (views.count >= kMaxNewSelectionTypes || views.members.empty() || typed.empty()) return -1;
  const int32_t v = views.count + 1;
  views.members.insert(views.members.begin() + v, std::vector<int32_t>{});
  // The names may be fewer than the members, so they are padded to the length that members had
  // before its insertion; the insert below then keeps both aligned.
  if (views.names.size() < views.members.size() - 1) views.names.resize(views.members.size() - 1);
  views.names.insert(views.names.begin() + v, selection_type_name(typed));
  ++views.count;
  return v;
}

AssignResult assign_palette_item(PaletteViews& views, PaletteState& state, int32_t entry, int32_t target) {
  if (entry < 0) return AssignResult::SameView;
  const AssignResult result = assign_to_selection_type(views, state.currentView, entry, target);
  if (result != AssignResult::Assigned) return result;
  if (target < kPaletteViewSlots)
    state.viewPos[static_cast<size_t>(target)] = static_cast<int32_t>(members_of(views, target).size()) - 1;
  // If the shown view held five entries and stood at position 4, losing one moves it to 3.
  keep_position_inside(views, state, state.currentView);
  return result;
}

bool remove_palette_item(PaletteViews& views, PaletteState& state, int32_t entry) {
  if (!remove_from_selection_type(views, state.currentView, entry)) return false;
  keep_position_inside(views, state, state.currentView);
  return true;
}

bool remove_palette_type(PaletteViews& views, PaletteState& state) {
  const int32_t shown = state.currentView;
  if (!remove_selection_type(views, shown)) return false;
  auto& pos = state.viewPos;
  // Removing view 2 moves the position of view 3 to slot 2, and so on. currentView keeps its
  // number, which now stands for the view that followed.
  std::copy(pos.begin() + shown + 1, pos.end(), pos.begin() + shown);
  pos.back() = 0;
  return true;
}

int32_t insert_palette_type(PaletteViews& views, PaletteState& state, std::string_view typed) {
  const int32_t v = insert_selection_type(views, typed);
  if (v < 0 || v >= kPaletteViewSlots) return v;
  auto& pos = state.viewPos;
  // Shifting up within one array has to run from the end, or values would be overwritten before
  // they are copied; the last slot's value drops out.
  std::copy_backward(pos.begin() + v, pos.end() - 1, pos.end());
  pos[static_cast<size_t>(v)] = 0;
  return v;
}
