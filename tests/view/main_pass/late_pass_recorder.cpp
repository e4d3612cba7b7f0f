/*
 * Replaces the drawing calls of the late passes: each call_ function appends a LateCall to the
 * shared recorder `late` and draws nothing, so the list keeps the order in which the passes made
 * their calls. Tests empty the list, run the passes and then pick calls by name with of() or
 * texts(). Fields that a call does not fill keep the defaults of LateCall.
 */
#include "late_pass_recorder.h"

#include "gfx3d/texture_font.h"
#include "view/late_pass_calls.h"

namespace mainpasstest {

LateRecorder late;

// Also turns sparkDevice back to true.
void reset_late_recorder() { late = LateRecorder{}; }

std::vector<LateCall> LateRecorder::of(const std::string& what) const {
  std::vector<LateCall> out;
  for (const LateCall& c : calls)
    if (c.what == what) out.push_back(c);
  return out;
}

std::vector<std::string> LateRecorder::texts() const {
  std::vector<std::string> out;
  for (const LateCall& c : calls)
    if (c.what == "text") out.push_back(c.text);
  return out;
}

}  // namespace mainpasstest

using mainpasstest::late;
using mainpasstest::LateCall;

namespace {

void record(const char* what) {
  LateCall c;
  c.what = what;
  late.calls.push_back(c);
}

}  // namespace

void call_open_3d_pass() { record("open pass"); }
void call_close_3d_pass() { record("close pass"); }

void call_draw_text(int32_t x, int32_t y, const char* text) {
  // The font state is copied at once, because later code may change the font before a test looks.
  const CTextureFont& font = textFonts[0];
  LateCall c;
  c.what = "text", c.x = x, c.y = y, c.text = text;
  c.colour = font.colour, c.back = font.backColour, c.blend = font.blendMode;
  c.scaleX = font.scaleX, c.scaleY = font.scaleY;
  late.calls.push_back(c);
}

void call_model_unrotated(int x, int y, float z, float scale, int model, int variant) {
  LateCall c;
  c.what = "model", c.x = x, c.y = y, c.z = z, c.scale = scale, c.model = model, c.variant = variant;
  late.calls.push_back(c);
}

void call_animated_particles(const Particle* particles, int count, int scrollX, int scrollY) {
  LateCall c;
  c.what = "particles", c.data = particles, c.count = count, c.x = scrollX, c.y = scrollY;
  late.calls.push_back(c);
}

// Recorded even when the answer is false, so a test can see that the pass asked.
bool call_begin_sparks() {
  record("begin sparks");
  return late.sparkDevice;
}

void call_draw_spark(const plat::d3d::D3DTLVERTEX (&corners)[4]) {
  LateCall c;
  c.what = "spark";
  for (int i = 0; i < 4; ++i) c.corners[i][0] = corners[i].sx, c.corners[i][1] = corners[i].sy;
  // Depth is kept for the first corner only.
  c.cornerZ = corners[0].sz;
  late.calls.push_back(c);
}

void call_remove_map_object(int col, int row, int index) {
  LateCall c;
  c.what = "remove", c.col = col, c.row = row, c.index = index;
  late.calls.push_back(c);
}
