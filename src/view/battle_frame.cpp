#include "view/battle_frame.h"

#include <atomic>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "battle/control/gh2_schiri.h"
#include "battle/control/world_clock.h"
#include "battle/troops/sight.h"
#include "core/ambient_sounds.h"
#include "core/event_sound.h"
#include "core/game_clock.h"
#include "display/cdisplay.h"
#include "display/frame_present.h"
#include "platform/sys/thread.h"
#include "render/primitives/buffer_copy.h"
#include "render/primitives/render_target.h"
#include "view/cell_pass.h"
#include "view/frame_passes.h"
#include "view/frame_state.h"
#include "view/ground_redraw.h"
#include "view/hover_cell.h"
#include "view/view_inputs.h"

namespace {

// What the frame keeps between its pass boundaries.
struct Frame {
  int32_t scrollX, scrollY;
  int32_t viewWidth, viewHeight;
  int32_t dirty;         // the frame's redraw word after the decision
  uint8_t* framePixels;  // the target render_view set up
  int32_t framePitch;
  bool cached;  // the passes drew into the ground cache
};
Frame frame;

int32_t view_height() {
  return plat::flags_test(runFlags, RF_COMMAND_BAR_BAND) ? screenHeight - kCommandBarRows : screenHeight;
}

void set_view_height(int32_t rows) {
  renderTarget.height = rows;
  renderTarget.clipBottom = rows;
}

void cursor_if_moved() {
  if (plat::flags_test(uiFlags, UF_CURSOR_REDRAW)) draw_cursor(0);
}

// Steps 1 to 8: flags, visibility map, light, masks, the taken request, empty lists, sounds.
void open_frame() {
  plat::flags_clear(runFlags, RF_3D_PASS);
  hoverText = nullptr;
  viewMap = visibilityMaps[(fogOfWar.load() & FOG_OTHER_SIDES) != 0 ? 1 : 0];
  ambientColour = worldClock.GetAmbientColour();
  fill_light_texture(ambientColour);
  fill_light_buffer(ambientColour);
  deployMaskLocal = referee.GetDeployMask(0);
  deployMaskOther = referee.GetPlayerWord(0);
  // One exchange: a request written while the frame runs is served by the next frame.
  frame.dirty = std::atomic_ref<int32_t>(groundDirty).exchange(GD_NONE);

  flatSpriteQueue.count = 0;
  drawList.count = 0;
  lateList.count = 0;
  topList.count = 0;
  clear_frame_effects();
  frameStep = gameClock.GetStepCount();
  currentEntry = -1;
  for (int32_t& c : ambienceCounters) c = 0;
  darkCellCount = 0;
  play_event_sound(0, 0, 0, EVENT_SOUND_RESET, 0, 0, 0);
}

// Step 13: the redraw decision, and the ground cache as the target of the cell pass.
void aim_at_ground() {
  const bool cacheReady = offscreenBlockExists == 1 && groundCache != nullptr;
  const RedrawDecision d = decide_ground_redraw({frame.dirty, cacheReady, lastScrollX, lastScrollY, frame.scrollX,
                                                 frame.scrollY, frame.viewWidth, frame.viewHeight});
  frame.dirty = d.dirty;
  redrawBands = d.bands;

  frame.framePixels = renderTarget.renderPixels;
  frame.framePitch = renderTarget.pitch;
  renderTarget.drawFlags |= RT_SKIP_APPENDED;
  frame.cached = cacheReady;
  if (cacheReady) {
    renderTarget.renderPixels = groundCache;
    renderTarget.pitch = screenWidth * 2;
  }
  set_view_height(frame.viewHeight);
  if (d.scroll) scroll_render_buffer(d.direction, d.dx < 0 ? -d.dx : d.dx, d.dy < 0 ? -d.dy : d.dy);
}

// Pass 3: the ground into the frame, and the frame as the target again.
void copy_ground() {
  renderTarget.clipTop = 0;
  renderTarget.clipLeft = 0;
  renderTarget.clipRight = frame.viewWidth;
  renderTarget.drawFlags &= ~RT_SKIP_APPENDED;
  renderTarget.pitch = frame.framePitch;
  set_view_height(frame.viewHeight);
  lastScrollX = static_cast<int16_t>(frame.scrollX);
  lastScrollY = static_cast<int16_t>(frame.scrollY);
  if (frame.cached) {
    copy_render_buffer(frame.framePixels, frame.framePitch,
                       static_cast<uint32_t>(frame.viewHeight) * static_cast<uint32_t>(frame.framePitch));
    renderTarget.renderPixels = frame.framePixels;
  }
}

// Passes 6 and 7: the first drawList pass with its queue of screen sprites, then the cursor.
void first_pass_and_sprites() {
  flatSpriteQueue.count = 0;
  draw_first_pass();
  if (flatSpriteQueue.count > 0) draw_sprite_queue();
  end_3d_pass();
  flatSpriteQueue.count = 0;
  cursor_if_moved();
}

// Steps 13 and 14 of the frame's end: the collected sounds in battle, the frame counted.
void close_frame() {
  if (gameMode.load() == GM_BATTLE) {
    update_ambient_sounds();
    play_event_sound(0, 0, 0, EVENT_SOUND_MIX, 0, 0, 0);
  }
  plat::flags_clear(renderOptions, RO_FRAME_MARK);
  gameClock.CountFrame();
}

}  // namespace

void draw_battle_view(int32_t scrollX, int32_t scrollY, int32_t mouseX, int32_t mouseY) {
  frame.scrollX = scrollX;
  frame.scrollY = scrollY;
  frameScrollX = scrollX;
  frameScrollY = scrollY;
  frame.viewWidth = renderTarget.clipRight;
  frame.viewHeight = view_height();

  open_frame();
  update_hover_words(mouseX, mouseY);
  find_troop_under_mouse();
  aim_at_ground();

  run_cell_pass(scrollX, scrollY, frame.viewWidth, frame.viewHeight);
  if (frame.dirty != GD_NONE) bake_ground_decals();
  copy_ground();
  draw_flat_pass();
  cursor_if_moved();
  first_pass_and_sprites();
  draw_main_pass();
  if (plat::flags_test(renderOptions, RO_DEBUG_OVERLAY)) draw_debug_labels();
  cursor_if_moved();
  draw_late_passes();
  draw_effect_slots();
  draw_frame_end();
  close_frame();
}

void draw_battle_view_stub(int32_t, int32_t, int32_t, int32_t) {}
