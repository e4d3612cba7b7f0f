// The progress icons of player 0's time goals: for each active goal in order, art member
// 10054 + its step (0..7) through row A at y 20, from first_goal_icon_x leftwards 80 pixels apart.
// A missing icon takes no room.
#include "base/screen_mode.h"
#include "render/blit/sprite_draw_table.h"
#include "view/frame_end.h"
#include "view/frame_end_calls.h"
#include "view/main_pass_kinds.h"
#include "view/pass_sprites.h"

namespace {

constexpr int32_t kFirstGoalIcon = 10054;
constexpr int32_t kIconTop = 20, kIconSpacing = 80;

}  // namespace

void draw_goal_icons() {
  GoalProgressItem items[kGoalSlots] = {};
  if (!call_goal_progress(items)) return;
  int32_t x = first_goal_icon_x(screenWidth);
  for (const GoalProgressItem& item : items) {
    if (item.active == 0 || item.step < 0 || item.step > 7) continue;
    const RleSprite* icon = art_sprite(kFirstGoalIcon + item.step);
    if (icon == nullptr) continue;
    pass_sprite_now(SDT_ROW_DEFAULT, icon, x, kIconTop, spriteParam);
    x -= kIconSpacing;
  }
}
