/*
 * Logs device calls in order and passes them on to an inner device when there is one. Calls that
 * draw, clear or change state go through record(), which stores name, arguments, copied data and
 * result; without an inner device they report D3D_OK, so a test can run with no renderer. Getters
 * are forwarded without being logged and fail with DDERR_INVALIDOBJECT when nothing stands behind
 * them. The query methods search the log, not the device. Viewports added here are attached to the
 * recorder, so that their clears are logged too, and are handed back on destruction.
 */
#include "platform/testing/recording_device.h"

#include <algorithm>
#include <cstring>

namespace plat::d3d {
namespace {

// Keeps the exact bit pattern, so a float fits among integer arguments: 1.0f becomes 0x3F800000.
uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Copies at call time, as the caller may reuse its buffer afterwards. A null pointer or a zero
// count gives an empty vector.
template <typename T>
std::vector<uint8_t> bytes_of(const T* p, size_t count) {
  std::vector<uint8_t> out;
  if (!p || count == 0) return out;
  out.resize(sizeof(T) * count);
  std::memcpy(out.data(), p, out.size());
  return out;
}

// Bytes of the vertices a draw passes (stride from the vertex format).
size_t vertex_stride(uint32_t fvf) {
  // Adds up the parts the format names, with 8 bytes for each texture coordinate set and at most 8
  // sets. D3DFVF_XYZRHW with diffuse, specular and one set gives 16 + 4 + 4 + 8 = 32.
  size_t s = (fvf & 0x00E) == D3DFVF_XYZRHW ? 16 : 12;
  if (fvf & D3DFVF_NORMAL) s += 12;
  if (fvf & 0x020) s += 4;
  if (fvf & D3DFVF_DIFFUSE) s += 4;
  if (fvf & D3DFVF_SPECULAR) s += 4;
  s += 8 * std::min<uint32_t>((fvf >> 8) & 0xF, 8);
  return s;
}

}  // namespace

RecordingDevice::~RecordingDevice() {
  // Listed viewports must still exist here. One that has since been attached to another device is
  // left alone; the others go back to the inner device, or to none when that device is about to be
  // released below.
  for (Viewport* vp : viewports_)
    if (vp->device() == this) vp->attach_device(owns_ ? nullptr : inner_);
  if (owns_ && inner_) inner_->Release();
}

// The result is an argument, so the inner device has already run when the entry is added. Failed
// calls are logged as well.
HRESULT RecordingDevice::record(RecordedCall call, HRESULT result) {
  call.result = result;
  calls_.push_back(std::move(call));
  return result;
}

std::vector<RecordedCall> RecordingDevice::calls_named(const std::string& name) const {
  std::vector<RecordedCall> out;
  for (const auto& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

// Searches from the newest entry back, so the latest setting wins, whether or not the device
// accepted it. The result is wider than the 32-bit values so that -1 can mean "never set" without
// clashing with 0xFFFFFFFF.
int64_t RecordingDevice::last_render_state(D3DRENDERSTATETYPE s) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->name == "SetRenderState" && it->args[0] == s) return it->args[1];
  return -1;
}

int64_t RecordingDevice::last_light_state(D3DLIGHTSTATETYPE s) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->name == "SetLightState" && it->args[0] == s) return it->args[1];
  return -1;
}

int64_t RecordingDevice::last_stage_state(uint32_t stage, D3DTEXTURESTAGESTATETYPE s) const {
  // Stage and state must both match, as each stage has its own set of states.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->name == "SetTextureStageState" && it->args[0] == stage && it->args[1] == s) return it->args[2];
  return -1;
}

HRESULT RecordingDevice::BeginScene() { return record({"BeginScene"}, inner_ ? inner_->BeginScene() : D3D_OK); }
HRESULT RecordingDevice::EndScene() { return record({"EndScene"}, inner_ ? inner_->EndScene() : D3D_OK); }

HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  return record({"SetRenderState", {state, value}}, inner_ ? inner_->SetRenderState(state, value) : D3D_OK);
}
HRESULT RecordingDevice::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) {
  return inner_ ? inner_->GetRenderState(state, value) : DDERR_INVALIDOBJECT;
}
HRESULT RecordingDevice::SetLightState(D3DLIGHTSTATETYPE state, uint32_t value) {
  return record({"SetLightState", {state, value}}, inner_ ? inner_->SetLightState(state, value) : D3D_OK);
}
HRESULT RecordingDevice::GetLightState(D3DLIGHTSTATETYPE state, uint32_t* value) {
  return inner_ ? inner_->GetLightState(state, value) : DDERR_INVALIDOBJECT;
}
HRESULT RecordingDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value) {
  return record({"SetTextureStageState", {stage, state, value}},
                inner_ ? inner_->SetTextureStageState(stage, state, value) : D3D_OK);
}
HRESULT RecordingDevice::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t* value) {
  return inner_ ? inner_->GetTextureStageState(stage, state, value) : DDERR_INVALIDOBJECT;
}
HRESULT RecordingDevice::SetTexture(uint32_t stage, Texture* texture) {
  // The argument tells only set from cleared. The data is pointer-sized even for a null texture,
  // because the address of the parameter is what gets passed.
  RecordedCall c{"SetTexture", {stage, texture ? 1u : 0u}};
  c.data = bytes_of(&texture, 1);  // the pointer itself, to tell textures apart
  return record(std::move(c), inner_ ? inner_->SetTexture(stage, texture) : D3D_OK);
}
HRESULT RecordingDevice::GetTexture(uint32_t stage, Texture** texture) {
  return inner_ ? inner_->GetTexture(stage, texture) : DDERR_INVALIDOBJECT;
}
HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  RecordedCall c{"SetTransform", {state}};
  c.data = bytes_of(matrix, 1);
  return record(std::move(c), inner_ ? inner_->SetTransform(state, matrix) : D3D_OK);
}
HRESULT RecordingDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  return inner_ ? inner_->GetTransform(state, matrix) : DDERR_INVALIDOBJECT;
}

HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                                       uint32_t flags) {
  RecordedCall c{"DrawPrimitive", {type, fvf, vertexCount, flags}};
  // A larger draw is still logged with its count, but with empty data. Three vertices of 32 bytes
  // store 96 bytes.
  if (vertices && vertexCount <= 65536)
    c.data = bytes_of(static_cast<const uint8_t*>(vertices), vertex_stride(fvf) * vertexCount);
  return record(std::move(c), inner_ ? inner_->DrawPrimitive(type, fvf, vertices, vertexCount, flags) : D3D_OK);
}

HRESULT RecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices,
                                              uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                              uint32_t flags) {
  RecordedCall c{"DrawIndexedPrimitive", {type, fvf, vertexCount, indexCount, flags}};
  // The data holds the indices, not the vertices: six indices make 12 bytes.
  c.data = bytes_of(indices, indexCount);
  return record(
      std::move(c),
      inner_ ? inner_->DrawIndexedPrimitive(type, fvf, vertices, vertexCount, indices, indexCount, flags) : D3D_OK);
}

HRESULT RecordingDevice::AddViewport(Viewport* viewport) {
  // The inner device goes first, so a viewport it refuses is neither attached nor listed, and the
  // recorder's own attachment is the last one made. Adding the same viewport again keeps a single
  // list entry.
  HRESULT r = inner_ ? inner_->AddViewport(viewport) : D3D_OK;
  if (viewport && r == D3D_OK) {
    viewport->attach_device(this);  // clears come through the recorder
    if (std::find(viewports_.begin(), viewports_.end(), viewport) == viewports_.end()) viewports_.push_back(viewport);
  }
  return record({"AddViewport", {viewport ? 1u : 0u}}, r);
}
HRESULT RecordingDevice::DeleteViewport(Viewport* viewport) {
  // Dropped from the list whatever the inner device answers, so the destructor no longer touches
  // this viewport.
  viewports_.erase(std::remove(viewports_.begin(), viewports_.end(), viewport), viewports_.end());
  return record({"DeleteViewport", {viewport ? 1u : 0u}}, inner_ ? inner_->DeleteViewport(viewport) : D3D_OK);
}
HRESULT RecordingDevice::SetCurrentViewport(Viewport* viewport) {
  return record({"SetCurrentViewport", {viewport ? 1u : 0u}}, inner_ ? inner_->SetCurrentViewport(viewport) : D3D_OK);
}
HRESULT RecordingDevice::GetCurrentViewport(Viewport** viewport) {
  return inner_ ? inner_->GetCurrentViewport(viewport) : DDERR_INVALIDOBJECT;
}
HRESULT RecordingDevice::SetRenderTarget(plat::dd::Surface* target) {
  return record({"SetRenderTarget", {target ? 1u : 0u}}, inner_ ? inner_->SetRenderTarget(target) : D3D_OK);
}
HRESULT RecordingDevice::GetRenderTarget(plat::dd::Surface** target) {
  return inner_ ? inner_->GetRenderTarget(target) : DDERR_INVALIDOBJECT;
}
HRESULT RecordingDevice::GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software) {
  return inner_ ? inner_->GetCaps(hardware, software) : DDERR_INVALIDOBJECT;
}
HRESULT RecordingDevice::EnumTextureFormats(TextureFormatCallback callback, void* context) {
  return inner_ ? inner_->EnumTextureFormats(callback, context) : DDERR_INVALIDOBJECT;
}
HRESULT RecordingDevice::ClearViewport(const Viewport& viewport, uint32_t count, const D3DRECT* rects, uint32_t flags,
                                       D3DCOLOR colour, float z) {
  // Logged as "Clear", the name to give calls_named(). The depth is stored as its bit pattern, so
  // compare it with the bits of a float and not with a number. Without rectangles the data is
  // empty.
  RecordedCall c{"Clear", {count, flags, colour, bits(z)}};
  c.data = bytes_of(rects, count);
  return record(std::move(c), inner_ ? inner_->ClearViewport(viewport, count, rects, flags, colour, z) : D3D_OK);
}

}  // namespace plat::d3d
