// The 3D device interface and its companion objects (viewports, materials, lights, z-buffers),
// and the Direct3D object that enumerates devices and formats and creates them. The one device
// present is the software rasteriser ("RGB"); it draws into the 16-bit surfaces of the ddraw layer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/d3d_types.h"
#include "platform/d3d/texture.h"
#include "platform/ddraw/ddraw.h"

namespace plat::d3d {

class Device;
class Light;

enum : HRESULT { D3DENUMRET_CANCEL = 0, D3DENUMRET_OK = 1 };
using TextureFormatCallback = HRESULT (*)(PixelFormat* format, void* context);
using ZBufferFormatCallback = HRESULT (*)(PixelFormat* format, void* context);
using DeviceCallback = HRESULT (*)(GUID* guid, const char* description, const char* name, const D3DDEVICEDESC* hardware,
                                   const D3DDEVICEDESC* software, void* context);

// A viewport: a rectangle of the render target with its clip volume and depth range, and the
// lights that shine in it. It works once added to a device.
class Viewport {
 public:
  HRESULT SetViewport2(const D3DVIEWPORT2* data);
  HRESULT GetViewport2(D3DVIEWPORT2* out) const;
  // Clears rectangles (screen co-ordinates, cut to the viewport): the target to black, z to far.
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags);
  HRESULT Clear2(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z, uint32_t stencil);
  HRESULT AddLight(Light* light);
  HRESULT DeleteLight(Light* light);
  void Release();

  bool has_data() const { return hasData_; }
  const D3DVIEWPORT2& data() const { return data_; }
  const std::vector<Light*>& lights() const { return lights_; }
  Device* device() const { return device_; }
  // The device that clears go through (set by AddViewport; a decorator puts itself in).
  void attach_device(Device* d) { device_ = d; }
  ~Viewport();

 private:
  D3DVIEWPORT2 data_;
  bool hasData_ = false;
  std::vector<Light*> lights_;
  Device* device_ = nullptr;
};

class Light {
 public:
  HRESULT SetLight(const D3DLIGHT* data);
  HRESULT GetLight(D3DLIGHT* out) const;
  void Release();
  const D3DLIGHT& data() const { return data_; }
  bool has_data() const { return hasData_; }
  Viewport* viewport = nullptr;  // the viewport it is added to

 private:
  D3DLIGHT data_;
  bool hasData_ = false;
};

// A material; the device selects it by handle (light state MATERIAL).
class Material {
 public:
  HRESULT SetMaterial(const D3DMATERIAL* data);
  HRESULT GetMaterial(D3DMATERIAL* out) const;
  HRESULT GetHandle(Device* device, uint32_t* handle);
  void Release();
  const D3DMATERIAL& data() const { return data_; }
  uint32_t handle() const { return handle_; }

 private:
  friend class Direct3D;
  D3DMATERIAL data_;
  uint32_t handle_ = 0;
};
// The material behind a handle, or null.
const Material* material_from_handle(uint32_t handle);

// A 16-bit depth buffer; attached to a render surface, the device created on (or later pointed
// at) that surface uses it.
class ZBuffer {
 public:
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint16_t* data() { return z_.data(); }
  HRESULT AttachTo(plat::dd::Surface* target);
  void Release();

 private:
  friend class Direct3D;
  int32_t width_ = 0, height_ = 0;
  std::vector<uint16_t> z_;
};
ZBuffer* zbuffer_attached_to(const plat::dd::Surface* target);

// The device interface. Draw calls do nothing outside BeginScene/EndScene.
class Device {
 public:
  virtual ~Device() = default;
  virtual void Release() { delete this; }

  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetLightState(D3DLIGHTSTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetLightState(D3DLIGHTSTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value) = 0;
  virtual HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t* value) = 0;
  virtual HRESULT SetTexture(uint32_t stage, Texture* texture) = 0;
  virtual HRESULT GetTexture(uint32_t stage, Texture** texture) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                                uint32_t flags) = 0;
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                                       const uint16_t* indices, uint32_t indexCount, uint32_t flags) = 0;
  virtual HRESULT AddViewport(Viewport* viewport) = 0;
  virtual HRESULT DeleteViewport(Viewport* viewport) = 0;
  virtual HRESULT SetCurrentViewport(Viewport* viewport) = 0;
  virtual HRESULT GetCurrentViewport(Viewport** viewport) = 0;
  virtual HRESULT SetRenderTarget(plat::dd::Surface* target) = 0;
  virtual HRESULT GetRenderTarget(plat::dd::Surface** target) = 0;
  virtual HRESULT GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software) = 0;
  virtual HRESULT EnumTextureFormats(TextureFormatCallback callback, void* context) = 0;
  // Clears rectangles of a viewport (Viewport::Clear and Clear2 come here).
  virtual HRESULT ClearViewport(const Viewport& viewport, uint32_t count, const D3DRECT* rects, uint32_t flags,
                                D3DCOLOR colour, float z) = 0;
};

// ---- The Direct3D object ----
enum : uint32_t { D3DFDS_GUID = 0x1 };
struct D3DFINDDEVICESEARCH {
  uint32_t size = sizeof(D3DFINDDEVICESEARCH);
  uint32_t flags = 0;
  GUID guid;
};
struct D3DFINDDEVICERESULT {
  uint32_t size = sizeof(D3DFINDDEVICERESULT);
  GUID guid;
  D3DDEVICEDESC hardware;
  D3DDEVICEDESC software;
};

class Direct3D {
 public:
  HRESULT EnumDevices(DeviceCallback callback, void* context);
  HRESULT FindDevice(const D3DFINDDEVICESEARCH* search, D3DFINDDEVICERESULT* result);
  HRESULT EnumZBufferFormats(const GUID& device, ZBufferFormatCallback callback, void* context);
  // The device draws into target (a 16-bit surface) with the z-buffer attached to it, if any.
  HRESULT CreateDevice(const GUID& device, plat::dd::Surface* target, Device** out);
  HRESULT CreateViewport(Viewport** out);
  HRESULT CreateMaterial(Material** out);
  HRESULT CreateLight(Light** out);
  HRESULT CreateZBuffer(int32_t width, int32_t height, const PixelFormat& format, ZBuffer** out);
  void Release();
};

// The Direct3D object of the ddraw layer.
HRESULT create_direct3d(Direct3D** out);
// The software device on a surface (what CreateDevice with the RGB identifier makes): drawing on
// as many threads as render_threads() (render_pool.h) gives when a scene begins, or on the given
// number.
Device* create_soft_device(plat::dd::Surface* target);
Device* create_soft_device(plat::dd::Surface* target, int threads);
// The two descriptions of the RGB device (hardware part empty).
void rgb_device_desc(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software);

}  // namespace plat::d3d
