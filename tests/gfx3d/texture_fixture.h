// A device for the texture tests that offers a chosen list of texture formats.
#pragma once

#include <vector>

#include "platform/d3d/device.h"
#include "platform/d3d/reset.h"
#include "platform/ddraw/ddraw.h"

namespace gh2test {

// Offers `formats` in order; every other call succeeds and does nothing.
class FormatListDevice final : public plat::d3d::Device {
 public:
  using HRESULT = plat::d3d::HRESULT;
  // The list is taken by value and moved in, so a test can pass a braced list or a copy of its own
  // vector.
  explicit FormatListDevice(std::vector<plat::d3d::PixelFormat> f) : formats(std::move(f)) {}
  // The order matters: a chooser that takes the first match answers differently for 5-5-5 before
  // 5-6-5 than for the reverse.
  std::vector<plat::d3d::PixelFormat> formats;

  // Calls back once per format, in list order, until the callback returns something other than
  // D3DENUMRET_OK. An empty list makes no callback.
  HRESULT EnumTextureFormats(plat::d3d::TextureFormatCallback callback, void* context) override {
    // The loop variable is a copy, so the callback gets a pointer that is valid only during that
    // call, and a write through it can't change the list.
    for (plat::d3d::PixelFormat f : formats)
      if (callback(&f, context) != plat::d3d::D3DENUMRET_OK) break;
    // The result is 0 after an early stop too, so a caller has to learn through context what the
    // callback chose.
    return 0;
  }
  HRESULT BeginScene() override { return 0; }
  HRESULT EndScene() override { return 0; }
  HRESULT SetRenderState(plat::d3d::D3DRENDERSTATETYPE, uint32_t) override { return 0; }
  // The getters return 0 without writing through their pointers, so a caller must set its variable
  // beforehand and finds the same value in it afterwards.
  HRESULT GetRenderState(plat::d3d::D3DRENDERSTATETYPE, uint32_t*) override { return 0; }
  HRESULT SetLightState(plat::d3d::D3DLIGHTSTATETYPE, uint32_t) override { return 0; }
  HRESULT GetLightState(plat::d3d::D3DLIGHTSTATETYPE, uint32_t*) override { return 0; }
  HRESULT SetTextureStageState(uint32_t, plat::d3d::D3DTEXTURESTAGESTATETYPE, uint32_t) override { return 0; }
  HRESULT GetTextureStageState(uint32_t, plat::d3d::D3DTEXTURESTAGESTATETYPE, uint32_t*) override { return 0; }
  HRESULT SetTexture(uint32_t, plat::d3d::Texture*) override { return 0; }
  HRESULT GetTexture(uint32_t, plat::d3d::Texture**) override { return 0; }
  HRESULT SetTransform(plat::d3d::D3DTRANSFORMSTATETYPE, const plat::d3d::D3DMATRIX*) override { return 0; }
  HRESULT GetTransform(plat::d3d::D3DTRANSFORMSTATETYPE, plat::d3d::D3DMATRIX*) override { return 0; }
  HRESULT DrawPrimitive(plat::d3d::D3DPRIMITIVETYPE, uint32_t, const void*, uint32_t, uint32_t) override { return 0; }
  HRESULT DrawIndexedPrimitive(plat::d3d::D3DPRIMITIVETYPE, uint32_t, const void*, uint32_t, const uint16_t*, uint32_t,
                               uint32_t) override {
    return 0;
  }
  HRESULT AddViewport(plat::d3d::Viewport*) override { return 0; }
  HRESULT DeleteViewport(plat::d3d::Viewport*) override { return 0; }
  HRESULT SetCurrentViewport(plat::d3d::Viewport*) override { return 0; }
  HRESULT GetCurrentViewport(plat::d3d::Viewport**) override { return 0; }
  HRESULT SetRenderTarget(plat::dd::Surface*) override { return 0; }
  HRESULT GetRenderTarget(plat::dd::Surface**) override { return 0; }
  HRESULT GetCaps(plat::d3d::D3DDEVICEDESC*, plat::d3d::D3DDEVICEDESC*) override { return 0; }
  HRESULT ClearViewport(const plat::d3d::Viewport&, uint32_t, const plat::d3d::D3DRECT*, uint32_t, plat::d3d::D3DCOLOR,
                        float) override {
    return 0;
  }
};

}  // namespace gh2test
