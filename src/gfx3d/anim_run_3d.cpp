// CAnimItem::Run for 3D objects: the mesh moved, scaled, turned about three axes and faded in the
// open 3D pass, under the effect camera.
#include "base/shared_flags.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_quad.h"
#include "gfx3d/anim_run.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "gfx3d/projection.h"
#include "platform/sys/thread.h"

using namespace plat::d3d;

namespace {

// Opens a missing pass with a cleared z-buffer and turns z-buffering on.
Device* model_device() {
  if (!plat::flags_test(runFlags, RF_3D_PASS)) {
    begin_3d_pass();
    if (dxDispDev) dxDispDev->clearZBuffer();
  }
  Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  if (device) device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
  return device;
}

// Orthographic meshes are seen from slightly above; both cameras look at the origin from −12 with
// the effect camera's up vector and roll.
void set_camera(Device* device, bool orto) {
  D3DMATRIX projection = projectionMatrix;
  if (orto) ortho_matrix(projection, -10, 10, -7, 7, 2, 16);
  device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
  const D3DMATRIX view = view_matrix(D3DVECTOR{0, orto ? 2.0f : 0.0f, -12}, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, -1, 0}, 0);
  device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
}

}  // namespace

int CAnimItem::run_3do(int32_t t) {
  if (t >= durationMs) return 2;
  Device* device = model_device();
  curPos.x = anim_lerp(fromPos.x, toPos.x, t, durationMs);
  curPos.y = anim_lerp(fromPos.y, toPos.y, t, durationMs);
  curPos.z = anim_lerp(fromPos.z, toPos.z, t, durationMs);
  scaleCur.x = anim_lerp(scaleFrom.x, scaleTo.x, t, durationMs);
  rotCur.x = anim_lerp(rotFrom.x, rotTo.x, t, durationMs);
  rotCur.y = anim_lerp(rotFrom.y, rotTo.y, t, durationMs);
  rotCur.z = anim_lerp(rotFrom.z, rotTo.z, t, durationMs);
  blendCur = anim_lerp(blendFrom, blendTo, t, durationMs);
  if (!device || !mesh) return 1;

  set_camera(device, (mesh->GetFlags() & F_Orto) != 0);
  // Scaled first, then turned about z, y and x, then moved.
  const D3DMATRIX turn = multiply_matrices(multiply_matrices(rotation_x_matrix(rotCur.x), rotation_y_matrix(rotCur.y)),
                                           rotation_z_matrix(rotCur.z));
  D3DMATRIX world = multiply_matrices(
      translation_matrix(static_cast<float>(curPos.x) / 1000.0f, static_cast<float>(curPos.y) / 1000.0f,
                         static_cast<float>(curPos.z) / 1000.0f),
      turn);
  if (scaleCur.x != 1.0f) world = multiply_matrices(world, scale_matrix(scaleCur.x, scaleCur.x, scaleCur.x));
  device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);

  // At full opacity the mesh keeps the colour it was last given.
  const uint32_t colour = anim_colour(blendCur);
  if (colour != kAnimQuadPlain) mesh->SetColour(colour);
  mesh->Draw(device, t / 10, 0);
  return 1;
}
