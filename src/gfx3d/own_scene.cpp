/*
 * Brackets a drawer's own scene: begin_own_scene releases the back buffer before the scene starts,
 * and end_own_scene takes it back after the scene has ended. Pass matching flags to both.
 */
#include "gfx3d/own_scene.h"

#include "base/shared_flags.h"
#include "display/cdisplay.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "platform/sys/thread.h"
#include "render/primitives/render_target.h"

bool direct3d_path() { return d3dMode == 4 && (renderOptions.load() & (RO_FRAME_BUFFER | RO_NO_3D)) == 0; }

plat::d3d::Device* driver_device() { return dxDispDev ? dxDispDev->getD3DDevice() : nullptr; }

bool shared_pass_open() { return plat::flags_test(runFlags, RF_3D_PASS); }

void begin_own_scene(plat::d3d::Device* device, bool unlockBack) {
  if (unlockBack && dxDispDev) dxDispDev->unlockBack();
  device->BeginScene();
}

void end_own_scene(plat::d3d::Device* device, bool relockBack) {
  device->EndScene();
  if (!relockBack || !dxDispDev) return;
  plat::dd::LockInfo lock;
  if (dxDispDev->lockBack(&lock) != 0) return;
  // A new lock may return another address or pitch, so both are taken again; if locking fails,
  // renderTarget keeps its old values.
  renderTarget.renderPixels = lock.pixels;
  renderTarget.pitch = lock.pitch;
}
