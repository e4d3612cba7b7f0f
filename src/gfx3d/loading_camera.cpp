/*
 * Gives the display's 3D device a fixed projection and view, or returns early when there is no
 * device.
 */
#include "gfx3d/loading_camera.h"

#include "display/dxdriver.h"
#include "gfx3d/matrix_math.h"

using namespace plat::d3d;

void set_loading_camera() {
  Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  if (!device) return;
  D3DMATRIX projection;
  ortho_matrix(projection, -10, 10, -7, 7, 2, 16);
  device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
  // From z = -12, depths 2 to 16 cover world z from -10 to 4.
  const D3DMATRIX view = view_matrix(D3DVECTOR{0, 0, -12}, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, -1, 0}, 0);
  device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
}
