/*
 * Places a table mesh at a screen pixel by setting the projection, view and world transforms on
 * the effect device, then draws it at the game clock's ticks. It does not put the old transforms
 * back. lastFrame and timeOffset carry over between calls, so the order of the draws within a
 * frame decides the animation offset of each model.
 */
#include "gfx3d/model_draw.h"

#include "base/screen_mode.h"
#include "core/game_clock.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "gfx3d/models.h"
#include "gfx3d/projection.h"

using namespace plat::d3d;

namespace {

int32_t lastFrame = -1;
int32_t timeOffset = 0;

}  // namespace

void reset_model_draw() {
  lastFrame = -1;
  timeOffset = 0;
}

D3DVECTOR screen_to_world(int x, int y) {
  // In a 1024 x 768 mode pixel (0, 0) gives about (10, -7): x grows to the left, y downwards.
  return D3DVECTOR{(static_cast<float>(screenWidth) / 2 - static_cast<float>(x)) / 51.2f,
                   (static_cast<float>(y) - static_cast<float>(screenHeight) / 2) / 54.86f, 0};
}

void draw_model_at(int x, int y, float offsetX, float offsetY, float offsetZ, const D3DMATRIX* world, float scale,
                   int model, int variant) {
  Device* device = effect_device();
  CMesh3D* mesh = model >= 0 && model < kModelCount ? models[model] : nullptr;
  // Returning before the frame check leaves timeOffset alone, so a model that is not drawn adds no
  // stagger.
  if (!device || !mesh) return;
  const int32_t frame = gameClock.GetFrameCount();
  if (frame == lastFrame) {
    // With frame times of 100, three models in one frame get the offsets 0, 50 and 100.
    timeOffset += mesh->GetFrameTime() / 2;
  } else {
    lastFrame = frame;
    timeOffset = 0;
  }

  const bool orto = (mesh->GetFlags() & F_Orto) != 0;
  D3DMATRIX projection = projectionMatrix;
  if (orto) ortho_matrix(projection, -10, 10, -7, 7, 2, 16);
  device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
  const D3DMATRIX view = view_matrix(D3DVECTOR{0, orto ? 2.0f : 0.0f, -12}, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, -1, 0}, 0);
  device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);

  const D3DVECTOR at = screen_to_world(x, y);
  D3DMATRIX placed = scale != 1.0f ? scale_matrix(scale) : identity_matrix();
  if (world) placed = multiply_matrices(*world, placed);
  placed = multiply_matrices(translation_matrix(at.x + offsetX, at.y + offsetY, at.z + offsetZ), placed);
  device->SetTransform(D3DTRANSFORMSTATE_WORLD, &placed);
  mesh->Draw(device, gameClock.GetTicks() + timeOffset, variant);
}
