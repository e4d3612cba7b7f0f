/*
 * Creates the Direct3D objects and keeps the links between them, while the drawing itself is left
 * to the device from create_soft_device. A caller gets a Direct3D object, enumerates or finds the
 * single RGB device, and creates the device, viewports, lights, materials and z-buffers through
 * it. Two tables under one mutex hold what is looked up across objects: materials by handle and
 * z-buffers by render surface. The tables, and a viewport's list of lights, hold plain pointers
 * without owning them, so each Release unlinks its object before deleting it.
 */
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/d3d/device.h"
#include "platform/d3d/reset.h"

namespace plat::d3d {

// Only the RGB identifier is served below. The other two get D3DERR_INVALID_DEVICE from
// CreateDevice, and DDERR_NOTFOUND from EnumZBufferFormats and from a FindDevice that searches by
// GUID.
const GUID IID_IDirect3DHALDevice = {0x47A1C001u, 0x3D01, 0x11D2, {0x8A, 0x61, 0x00, 0x47, 0x48, 0x32, 0x00, 0x01}};
const GUID IID_IDirect3DMMXDevice = {0x47A1C002u, 0x3D01, 0x11D2, {0x8A, 0x61, 0x00, 0x47, 0x48, 0x32, 0x00, 0x02}};
const GUID IID_IDirect3DRGBDevice = {0x47A1C003u, 0x3D01, 0x11D2, {0x8A, 0x61, 0x00, 0x47, 0x48, 0x32, 0x00, 0x03}};

namespace {

// Guards both tables below, not the contents of the objects they point to.
std::recursive_mutex g_mutex;
// A released material leaves a null entry instead of being erased, so the handles after it keep
// their meaning: with handles 1 and 2 given out, releasing the first leaves 2 at entry 1, and the
// next material gets 3.
std::vector<Material*> g_materials;                       // handle h is entry h − 1
std::map<const plat::dd::Surface*, ZBuffer*> g_attached;  // render surface → z-buffer

PixelFormat zbuffer_format16() {
  PixelFormat pf;
  pf.flags = DDPF_ZBUFFER;
  pf.bitCount = 16;
  pf.gMask = 0xFFFF;  // the z bit mask
  return pf;
}

}  // namespace

// Either pointer may be null, and that half is then skipped.
void rgb_device_desc(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software) {
  if (hardware) *hardware = D3DDEVICEDESC{};  // no hardware: every word 0
  if (!software) return;
  D3DDEVICEDESC d;
  d.flags = D3DDD_COLORMODEL | D3DDD_DEVCAPS | D3DDD_TRICAPS | D3DDD_LINECAPS | D3DDD_DEVICERENDERBITDEPTH |
            D3DDD_DEVICEZBUFFERBITDEPTH;
  d.colorModel = D3DCOLOR_RGB;
  d.devCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
              D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX;
  // Lines and triangles report the same abilities, so one record is filled and copied to both.
  D3DPRIMCAPS c;
  c.zCmpCaps = D3DPCMPCAPS_LESS | D3DPCMPCAPS_ALWAYS;
  c.srcBlendCaps = D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCALPHA;
  c.destBlendCaps = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_INVSRCALPHA;
  c.shadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB;
  c.textureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_TRANSPARENCY;
  c.textureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR;
  c.textureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP;
  d.lineCaps = c;
  d.triCaps = c;
  d.deviceRenderBitDepth = DDBD_16;
  d.deviceZBufferBitDepth = DDBD_16;
  d.minTextureWidth = d.minTextureHeight = 1;
  d.maxTextureWidth = d.maxTextureHeight = 256;
  d.maxVertexCount = 65535;
  *software = d;
}

const Material* material_from_handle(uint32_t handle) {
  std::lock_guard lock(g_mutex);
  // Handle 0 is never given out, so it can stand for no material; testing it first also keeps
  // handle - 1 from wrapping round.
  if (handle == 0 || handle > g_materials.size()) return nullptr;
  return g_materials[handle - 1];
}

// The lock covers the lookup only; the pointer returned is good until that z-buffer is released.
ZBuffer* zbuffer_attached_to(const plat::dd::Surface* target) {
  std::lock_guard lock(g_mutex);
  auto it = g_attached.find(target);
  return it == g_attached.end() ? nullptr : it->second;
}

// ---- Viewport, light, material, z-buffer ----
Viewport::~Viewport() {
  // A device still set here must be alive, since it is called to drop this viewport.
  if (device_) device_->DeleteViewport(this);
  // The lights outlive the viewport; clearing their back pointers keeps a later Light::Release
  // from calling into a deleted object.
  for (Light* l : lights_) l->viewport = nullptr;
}

// Refused data leaves the earlier viewport in force, so stored data always has a non-zero clip
// width and height.
HRESULT Viewport::SetViewport2(const D3DVIEWPORT2* data) {
  if (!data || data->clipWidth == 0 || data->clipHeight == 0) return DDERR_INVALIDPARAMS;
  data_ = *data;
  hasData_ = true;
  return D3D_OK;
}

HRESULT Viewport::GetViewport2(D3DVIEWPORT2* out) const {
  if (!out) return DDERR_INVALIDPARAMS;
  if (!hasData_) return D3DERR_VIEWPORTDATANOTSET;
  *out = data_;
  return D3D_OK;
}

HRESULT Viewport::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags) {
  return Clear2(count, rects, flags, 0, 1.0f, 0);
}

HRESULT Viewport::Clear2(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour, float z,
                         uint32_t /*stencil*/) {
  if (!device_) return D3DERR_VIEWPORTHASNODEVICE;
  if (!hasData_) return D3DERR_VIEWPORTDATANOTSET;
  // A count of 0 may come with null rects; what that clears is up to the device.
  if (count > 0 && !rects) return DDERR_INVALIDPARAMS;
  return device_->ClearViewport(*this, count, rects, flags, colour, z);
}

HRESULT Viewport::AddLight(Light* light) {
  if (!light) return DDERR_INVALIDPARAMS;
  // A light belongs to one viewport at a time. Adding it again, even to the same viewport, fails
  // until DeleteLight, which keeps duplicates out of the list.
  if (light->viewport) return D3DERR_LIGHTHASVIEWPORT;
  light->viewport = this;
  lights_.push_back(light);
  return D3D_OK;
}

HRESULT Viewport::DeleteLight(Light* light) {
  // The search compares pointers only, so a null or foreign light is turned away before anything
  // reads through it.
  auto it = std::find(lights_.begin(), lights_.end(), light);
  if (it == lights_.end()) return D3DERR_LIGHTNOTINTHISVIEWPORT;
  lights_.erase(it);
  light->viewport = nullptr;
  return D3D_OK;
}

void Viewport::Release() { delete this; }

HRESULT Light::SetLight(const D3DLIGHT* data) {
  if (!data) return DDERR_INVALIDPARAMS;
  data_ = *data;
  hasData_ = true;
  return D3D_OK;
}

HRESULT Light::GetLight(D3DLIGHT* out) const {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = data_;
  return D3D_OK;
}

void Light::Release() {
  // Must come before the delete, or the viewport's list would keep a dangling pointer.
  if (viewport) viewport->DeleteLight(this);
  delete this;
}

HRESULT Material::SetMaterial(const D3DMATERIAL* data) {
  if (!data) return DDERR_INVALIDPARAMS;
  data_ = *data;
  return D3D_OK;
}

HRESULT Material::GetMaterial(D3DMATERIAL* out) const {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = data_;
  return D3D_OK;
}

// The handle was fixed by CreateMaterial and is the same for every device; the device is only
// checked for null.
HRESULT Material::GetHandle(Device* device, uint32_t* handle) {
  if (!device || !handle) return DDERR_INVALIDPARAMS;
  *handle = handle_;
  return D3D_OK;
}

void Material::Release() {
  {
    std::lock_guard lock(g_mutex);
    // After reset_d3d_state the table may be shorter, or this entry may belong to a newer
    // material, so the entry is cleared only if it still points here. The inner block lets go of
    // the lock before the delete.
    if (handle_ > 0 && handle_ <= g_materials.size() && g_materials[handle_ - 1] == this)
      g_materials[handle_ - 1] = nullptr;
  }
  delete this;
}

HRESULT ZBuffer::AttachTo(plat::dd::Surface* target) {
  if (!target) return DDERR_INVALIDPARAMS;
  // The buffer may be larger than the target but not smaller in either direction: a 640×480
  // surface accepts a 1024×768 buffer and refuses a 640×400 one.
  if (target->width() > width_ || target->height() > height_) return DDERR_INVALIDPARAMS;
  std::lock_guard lock(g_mutex);
  // Replaces any z-buffer the surface had. One z-buffer may serve several surfaces.
  g_attached[target] = this;
  return D3D_OK;
}

void ZBuffer::Release() {
  {
    std::lock_guard lock(g_mutex);
    // Every entry is visited because several surfaces may share this buffer. erase returns the
    // following iterator, as the erased one can no longer be advanced.
    for (auto it = g_attached.begin(); it != g_attached.end();)
      it = it->second == this ? g_attached.erase(it) : std::next(it);
  }
  delete this;
}

// ---- Direct3D ----
HRESULT create_direct3d(Direct3D** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = new Direct3D;
  return D3D_OK;
}

void Direct3D::Release() { delete this; }

HRESULT Direct3D::EnumDevices(DeviceCallback callback, void* context) {
  if (!callback) return DDERR_INVALIDPARAMS;
  D3DDEVICEDESC hw, sw;
  rgb_device_desc(&hw, &sw);
  GUID guid = IID_IDirect3DRGBDevice;
  // The descriptions and the GUID are locals, so the callback must copy what it wants to keep. Its
  // result is not needed: there is no second device to stop before.
  callback(&guid, "RGB Emulation", "RGB Emulation", &hw, &sw, context);
  return D3D_OK;
}

HRESULT Direct3D::FindDevice(const D3DFINDDEVICESEARCH* search, D3DFINDDEVICERESULT* result) {
  if (!search || !result) return DDERR_INVALIDPARAMS;
  // Without D3DFDS_GUID the search's guid is ignored and the RGB device matches.
  if ((search->flags & D3DFDS_GUID) && !(search->guid == IID_IDirect3DRGBDevice)) return DDERR_NOTFOUND;
  result->guid = IID_IDirect3DRGBDevice;
  rgb_device_desc(&result->hardware, &result->software);
  return D3D_OK;
}

HRESULT Direct3D::EnumZBufferFormats(const GUID& device, ZBufferFormatCallback callback, void* context) {
  if (!callback) return DDERR_INVALIDPARAMS;
  if (!(device == IID_IDirect3DRGBDevice)) return DDERR_NOTFOUND;
  PixelFormat pf = zbuffer_format16();
  callback(&pf, context);
  return D3D_OK;
}

HRESULT Direct3D::CreateDevice(const GUID& device, plat::dd::Surface* target, Device** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (!(device == IID_IDirect3DRGBDevice)) return D3DERR_INVALID_DEVICE;
  if (!target) return DDERR_INVALIDPARAMS;
  // The target must be 5-6-5 or 5-5-5. On this and the other failures past the null check, the
  // caller's pointer has already been set to null.
  if (target->format() != plat::dd::Format::Rgb565 && target->format() != plat::dd::Format::Rgb555)
    return DDERR_INVALIDPIXELFORMAT;
  *out = create_soft_device(target);
  return D3D_OK;
}

HRESULT Direct3D::CreateViewport(Viewport** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = new Viewport;
  return D3D_OK;
}

HRESULT Direct3D::CreateMaterial(Material** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  auto* m = new Material;
  std::lock_guard lock(g_mutex);
  g_materials.push_back(m);
  // Taken after the push, so the size is the entry's index plus one: the first material gets
  // handle 1. Both steps share the lock, so two threads cannot get the same handle.
  m->handle_ = static_cast<uint32_t>(g_materials.size());
  *out = m;
  return D3D_OK;
}

HRESULT Direct3D::CreateLight(Light** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = new Light;
  return D3D_OK;
}

HRESULT Direct3D::CreateZBuffer(int32_t width, int32_t height, const PixelFormat& format, ZBuffer** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return DDERR_INVALIDPARAMS;
  // The flags must be exactly DDPF_ZBUFFER, with no other bit set; the z mask is not compared.
  if (format.flags != DDPF_ZBUFFER || format.bitCount != 16) return DDERR_INVALIDPIXELFORMAT;
  auto* z = new ZBuffer;
  z->width_ = width;
  z->height_ = height;
  // Every depth starts at the farthest value, as after a clear to z = 1.0.
  z->z_.assign(static_cast<size_t>(width) * height, 0xFFFF);
  *out = z;
  return D3D_OK;
}

}  // namespace plat::d3d

namespace plat {

// Forgets the objects without deleting them; they still need their own Release. Handles start from
// 1 again.
void reset_d3d_state() {
  std::lock_guard lock(d3d::g_mutex);
  d3d::g_materials.clear();
  d3d::g_attached.clear();
}

}  // namespace plat
