// The Direct3D steps of a mode set: the Direct3D object with the device search, the z-buffer, the
// device and the viewport.
#include <cassert>

#include "display/dxdriver.h"

using plat::dd::DD_OK;
namespace d3d = plat::d3d;

namespace {

// Hardware first, then software with MMX, then plain software.
const d3d::GUID* const kDeviceOrder[] = {&d3d::IID_IDirect3DHALDevice, &d3d::IID_IDirect3DMMXDevice,
                                         &d3d::IID_IDirect3DRGBDevice};

}  // namespace

// Takes the first device type in kDeviceOrder that the search finds and keeps its description. On
// failure pD3D may stay set; setDirectDrawMode_id then calls dropDirect3D, which releases it.
dx3DDriver::HRESULT dx3DDriver::createD3D() {
  dxsys::DxSystem& sys = dxsys::dx_system();
  HRESULT r = sys.CreateDirect3D(lpDD, &pD3D);
  if (r != DD_OK) return r;
  d3d::D3DFINDDEVICESEARCH search;
  search.flags = d3d::D3DFDS_GUID;
  d3d::D3DFINDDEVICERESULT result;
  for (const d3d::GUID* type : kDeviceOrder) {
    search.guid = *type;
    // Cleared for each try, so nothing from a failed search reaches the capability test below.
    result = d3d::D3DFINDDEVICERESULT{};
    r = sys.FindDevice(pD3D, &search, &result);
    if (r == DD_OK) break;
  }
  if (r != DD_OK) return r;
  // A device without hardware capabilities is a software device working in system memory.
  if (result.hardware.devCaps == 0) {
    // createZBuffer reads this word again to choose the device type for its format search.
    deviceMemCaps = plat::dd::DDSCAPS_SYSTEMMEMORY;
    d3dDeviceDesc = result.software;
  } else {
    deviceMemCaps = plat::dd::DDSCAPS_VIDEOMEMORY;
    d3dDeviceDesc = result.hardware;
  }
  return DD_OK;
}

// Takes the first 16-bit format whose flags are exactly the wanted ones, else the last such format.
dx3DDriver::HRESULT dx3DDriver::zBufferFormatCallback(d3d::PixelFormat* format, void* wanted) {
  if (!format || !wanted) return d3d::D3DENUMRET_CANCEL;
  auto* want = static_cast<d3d::PixelFormat*>(wanted);
  // The flags must be equal, so a format that adds a stencil flag to the z-buffer flag is passed
  // over. With depths offered as 24, 16, 32, the 24 is copied first, then the 16 replaces it and
  // ends the search.
  if (format->flags == want->flags) {
    *want = *format;
    if (format->bitCount == 16) return d3d::D3DENUMRET_CANCEL;
  }
  return d3d::D3DENUMRET_OK;
}

dx3DDriver::HRESULT dx3DDriver::createZBuffer() {
  assert(lpDD != nullptr);
  assert(front != nullptr);
  assert(pD3D != nullptr);
  assert(zbuff == nullptr);
  if (!pD3D || !front) return -1;
  dxsys::DxSystem& sys = dxsys::dx_system();
  d3d::PixelFormat wanted;
  wanted.size = 0;  // stays 0 until a format is taken
  wanted.flags = d3d::DDPF_ZBUFFER;
  const d3d::GUID& type =
      deviceMemCaps == plat::dd::DDSCAPS_SYSTEMMEMORY ? d3d::IID_IDirect3DRGBDevice : d3d::IID_IDirect3DHALDevice;
  sys.EnumZBufferFormats(pD3D, type, zBufferFormatCallback, &wanted);
  // The callback was never satisfied; setUpDirect3DObjects then goes on without a z-buffer.
  if (wanted.size == 0) return -1;

  d3d::ZBuffer* z = nullptr;
  HRESULT r = sys.CreateZBuffer(pD3D, width, height, wanted, &z);
  if (r != DD_OK) return r;
  if (!z) return -1;
  // The z-buffer belongs to the surface that is drawn into, which is the back buffer when there is
  // one.
  r = sys.AttachZBuffer(z, back ? back : front);
  if (r != DD_OK) {
    // The member is not set yet, so nobody else would release this object.
    z->Release();
    return r;
  }
  zbuff = z;
  hasZBuffer = 1;
  hasStencil = (wanted.flags & d3d::DDPF_STENCILBUFFER) ? 1 : 0;
  return DD_OK;
}

dx3DDriver::HRESULT dx3DDriver::createDevice() {
  dxsys::DxSystem& sys = dxsys::dx_system();
  plat::dd::DisplayMode mode;
  HRESULT r = sys.GetDisplayMode(lpDD, &mode);
  if (r != DD_OK) return r;
  // Refuses palette modes: 8 bits fail, 16 go on. The depth is that of the current display mode,
  // which in a window is the desktop's and not the requested one.
  if (mode.bitCount < 9) return -1;
  // The device draws into the back buffer, so Direct3D without DXMODE_BACKBUFFER ends here and the
  // mode goes on in software.
  if (!back) return plat::dd::DDERR_INVALIDPARAMS;

  d3d::Device* device = nullptr;
  const d3d::GUID* created = nullptr;
  // Creation is tried in the search order again, so the device made can be of a later type than
  // the one createD3D found.
  for (const d3d::GUID* type : kDeviceOrder) {
    r = sys.CreateDevice(pD3D, *type, back, &device);
    if (r == DD_OK && device) {
      created = type;
      break;
    }
  }
  // A call that reported success but gave no device must still return an error.
  if (!created) return r != DD_OK ? r : plat::dd::DDERR_GENERIC;
  d3dDevice = device;
  d3dDeviceGuid = *created;

  d3d::D3DDEVICEDESC hardware, software;
  r = sys.GetDeviceCaps(d3dDevice, &hardware, &software);
  if (r != DD_OK) return r;
  textureCaps = hardware.flags != 0 ? hardware.triCaps.textureCaps : software.triCaps.textureCaps;
  return sys.SetRenderTarget(d3dDevice, back);
}

// The clip volume runs from -1 to 1 across, from 1 down to -1 and from 0 to 1 in depth, so (-1, 1)
// falls on the top left pixel of the mode. The viewport must be added to the device before its
// data can be set and before it can become current.
dx3DDriver::HRESULT dx3DDriver::createViewport() {
  dxsys::DxSystem& sys = dxsys::dx_system();
  d3d::D3DVIEWPORT2 data;
  data.x = 0;
  data.y = 0;
  data.width = static_cast<uint32_t>(width);
  data.height = static_cast<uint32_t>(height);
  data.clipX = -1.0f;
  data.clipY = 1.0f;
  data.clipWidth = 2.0f;
  data.clipHeight = 2.0f;
  data.minZ = 0.0f;
  data.maxZ = 1.0f;
  HRESULT r = sys.CreateViewport(pD3D, &viewport);
  if (r != DD_OK) return r;
  r = sys.AddViewport(d3dDevice, viewport);
  if (r != DD_OK) return r;
  r = sys.SetViewportData(viewport, &data);
  if (r != DD_OK) return r;
  return sys.SetCurrentViewport(d3dDevice, viewport);
}
