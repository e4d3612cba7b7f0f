// A device decorator that records every call (name and arguments) and then hands it on to the
// device it wraps, so that tests can assert the states and draw calls a drawer makes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d/device.h"

namespace plat::d3d {

struct RecordedCall {
  RecordedCall(std::string n, std::vector<uint32_t> a = {}) : name(std::move(n)), args(std::move(a)) {}
  std::string name;            // the method's name, e.g. "SetRenderState"
  std::vector<uint32_t> args;  // integer arguments; floats as their bit patterns; pointers as 0/1
  std::vector<uint8_t> data;   // vertices, indices, matrices or rectangles the call passed
  HRESULT result = 0;
};

class RecordingDevice final : public Device {
 public:
  // Wraps inner (may be null: every call then succeeds and does nothing); owns it when asked.
  explicit RecordingDevice(Device* inner, bool owns = false) : inner_(inner), owns_(owns) {}
  ~RecordingDevice() override;

  const std::vector<RecordedCall>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  // The calls of one name, in order.
  std::vector<RecordedCall> calls_named(const std::string& name) const;
  // The value the last SetRenderState / SetLightState / SetTextureStageState (stage 0) call gave
  // the state, or −1 when none did.
  int64_t last_render_state(D3DRENDERSTATETYPE s) const;
  int64_t last_light_state(D3DLIGHTSTATETYPE s) const;
  int64_t last_stage_state(uint32_t stage, D3DTEXTURESTAGESTATETYPE s) const;
  Device* inner() const { return inner_; }

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override;
  HRESULT SetLightState(D3DLIGHTSTATETYPE state, uint32_t value) override;
  HRESULT GetLightState(D3DLIGHTSTATETYPE state, uint32_t* value) override;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value) override;
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t* value) override;
  HRESULT SetTexture(uint32_t stage, Texture* texture) override;
  HRESULT GetTexture(uint32_t stage, Texture** texture) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                        uint32_t flags) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t indexCount, uint32_t flags) override;
  HRESULT AddViewport(Viewport* viewport) override;
  HRESULT DeleteViewport(Viewport* viewport) override;
  HRESULT SetCurrentViewport(Viewport* viewport) override;
  HRESULT GetCurrentViewport(Viewport** viewport) override;
  HRESULT SetRenderTarget(plat::dd::Surface* target) override;
  HRESULT GetRenderTarget(plat::dd::Surface** target) override;
  HRESULT GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software) override;
  HRESULT EnumTextureFormats(TextureFormatCallback callback, void* context) override;
  HRESULT ClearViewport(const Viewport& viewport, uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour,
                        float z) override;

 private:
  HRESULT record(RecordedCall call, HRESULT result);
  Device* inner_;
  bool owns_;
  std::vector<RecordedCall> calls_;
  std::vector<Viewport*> viewports_;
};

}  // namespace plat::d3d
