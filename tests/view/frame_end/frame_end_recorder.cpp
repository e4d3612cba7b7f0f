/*
 * Answers the frame end's outgoing calls for the tests. Calls that draw, play a sound or touch the
 * back buffer are added to the shared recorder in the order they come, while weather, goals and
 * the lock's success are answered from values a test has put there. The fixture's run() empties
 * the calls and the lock count before each frame but keeps those answers, which last until
 * reset_end_recorder().
 */
#include "frame_end_recorder.h"

#include "base/shared_flags.h"
#include "gfx3d/texture_font.h"
#include "view/battle_frame.h"
#include "view/frame_end_calls.h"

namespace frameendtest {

EndRecorder ends;

// The old back buffer goes with the old recorder, so pixel pointers from earlier locks end here.
void reset_end_recorder() { ends = EndRecorder{}; }

// Gives copies, which stay valid when the next run() clears the calls.
std::vector<EndCall> EndRecorder::of(const std::string& what) const {
  std::vector<EndCall> out;
  for (const EndCall& c : calls)
    if (c.what == what) out.push_back(c);
  return out;
}

std::vector<std::string> EndRecorder::names() const {
  std::vector<std::string> out;
  for (const EndCall& c : calls) out.push_back(c.what);
  return out;
}

}  // namespace frameendtest

using frameendtest::EndCall;
using frameendtest::ends;

namespace {

// Callers with more to store fill it in through calls.back() straight afterwards, before another
// call is recorded.
void record(const char* what, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0, int32_t e = 0) {
  EndCall call;
  call.what = what, call.a = a, call.b = b, call.c = c, call.d = d, call.e = e;
  ends.calls.push_back(call);
}

}  // namespace

void call_cursor(int32_t mode) {
  record("cursor", mode);
  plat::flags_clear(uiFlags, UF_CURSOR_REDRAW);  // as every cursor draw does
}
void call_group_preview(int32_t troop, int32_t scrollX, int32_t scrollY, int32_t col, int32_t row) {
  record("group preview", troop, scrollX, scrollY, col, row);
}
void call_lens_flares() { record("flares"); }
void call_rain(int32_t scrollX, int32_t scrollY) { record("rain", scrollX, scrollY); }
void call_snow(int32_t scrollX, int32_t scrollY) { record("snow", scrollX, scrollY); }
void call_fullscreen_quad(int32_t scrollX, int32_t scrollY, uint32_t colour, plat::d3d::Texture* texture,
                          int32_t mode) {
  // The mode is kept in c, not in its place among the parameters.
  record("fullscreen", scrollX, scrollY, mode);
  ends.calls.back().colour = colour, ends.calls.back().data = texture;
}
void call_light_overlay(int32_t scrollX, int32_t scrollY) { record("light overlay", scrollX, scrollY); }
void call_facing_arrow() { record("facing arrow"); }
WeatherWords call_weather() { return {ends.weatherFlags, ends.shade, ends.ambient}; }
void call_effect_sound(const uint8_t* data, int32_t size, int32_t volume) {
  record("sound", size, volume);
  ends.calls.back().data = data;
}
void call_hover_text(int32_t x, int32_t y, const char* text) {
  record("hover text", x, y);
  EndCall& c = ends.calls.back();
  // The font's blend mode and scale are global, so they are noted now, as they stand at the moment
  // of drawing.
  c.text = text, c.blend = textFonts[0].blendMode, c.scaleX = textFonts[0].scaleX, c.scaleY = textFonts[0].scaleY;
}
bool call_goal_progress(GoalProgressItem (&items)[kGoalSlots]) {
  // The items are filled in even when the result is false.
  for (int i = 0; i < kGoalSlots; ++i) items[i] = ends.goals[i];
  return ends.goalsListed;
}
void call_message_ticker() { record("ticker"); }
bool call_lock_back(uint8_t** pixels, int32_t* pitch) {
  // Failed attempts are recorded too, with 0, and leave the caller's pixels and pitch untouched.
  record("lock", ends.lockFails ? 0 : 1);
  if (ends.lockFails) return false;
  // Counted before use, so the first lock gives back + 1 with pitch 2049 and the second back + 2
  // with 2050.
  ++ends.locks;
  *pixels = ends.back.data() + ends.locks;
  *pitch = 2048 + ends.locks;
  return true;
}
void call_unlock_back() { record("unlock"); }
void call_copy_frame(uint8_t* pixels, int32_t pitch, uint32_t bytes) {
  record("copy", pitch, static_cast<int32_t>(bytes));
  ends.calls.back().data = pixels;
}
void call_glow_strips(const plat::d3d::D3DTLVERTEX (*strips)[6], int32_t count) {
  record("glow strips", count);
  // Keeps the address alone; the strips themselves are not copied.
  ends.calls.back().data = strips;
}
void call_troop_tooltip() { record("tooltip"); }
void call_minimap() { record("minimap"); }
void call_order_preview(int32_t scrollX, int32_t scrollY) { record("order preview", scrollX, scrollY); }
void call_debug_overlay(int32_t pitch, int32_t width, int32_t height) { record("debug overlay", pitch, width, height); }
