// Where the pixels of the battle-frame benchmark's Direct3D frame come from: the software device is
// wrapped in a counter that notes, for every draw call, the code that made it, the blend and
// texture state, the time the device took and the pixels the primitive covers on the screen
// (screen-space vertices clipped to the target; lines by their longer axis). Prints one row per
// call site and blend kind, largest time first ("clear": lines whose ends both have alpha 0), then
// the checksums of a steady frame on both paths and of the Direct3D frame without a light-map
// overlay that has no texture (it would cover the view), so that a change to the view can be shown
// to leave the picture as it was. The scene loads the mode's 3D resources as the game does.
//
//   battle_frame_census [frames] [picture.tga]
//
// frames: steady frames counted after one warm-up frame (default 20); picture.tga: the Direct3D
// frame without a blank overlay is written there, the software frame beside it (picture-soft.tga).
//
// Call sites are code addresses relative to the program's load address; the last column names the
// function where dladdr knows it; otherwise feed the offset to addr2line -f -C -e battle_frame_census.
#include <dlfcn.h>

#include "support/battle_frame_scene.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "display/dxdriver_platform.h"
#include "display/screenshot.h"
#include "platform/d3d/device.h"

namespace {

using namespace plat::d3d;

struct Tally {
  uint64_t calls = 0, primitives = 0;
  uint64_t clearLines = 0;  // lines whose both ends have alpha 0
  double pixels = 0, seconds = 0;
};

// Area of the polygon after clipping it to [0, w) x [0, h).
double clipped_area(std::vector<std::pair<double, double>> poly, double w, double h) {
  auto clip = [&](auto inside, auto cross) {
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const auto a = poly[i], b = poly[(i + 1) % poly.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
    poly = std::move(out);
  };
  auto at_x = [](double x) {
    return [x](std::pair<double, double> a, std::pair<double, double> b) {
      const double t = (x - a.first) / (b.first - a.first);
      return std::pair<double, double>{x, a.second + t * (b.second - a.second)};
    };
  };
  auto at_y = [](double y) {
    return [y](std::pair<double, double> a, std::pair<double, double> b) {
      const double t = (y - a.second) / (b.second - a.second);
      return std::pair<double, double>{a.first + t * (b.first - a.first), y};
    };
  };
  clip([](auto p) { return p.first >= 0; }, at_x(0));
  clip([w](auto p) { return p.first <= w; }, at_x(w));
  clip([](auto p) { return p.second >= 0; }, at_y(0));
  clip([h](auto p) { return p.second <= h; }, at_y(h));
  double a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const auto p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.first * q.second - q.first * p.second;
  }
  return std::fabs(a) / 2;
}

class CountingDevice final : public Device {
 public:
  explicit CountingDevice(Device* inner) : inner_(inner) {}
  ~CountingDevice() override { inner_->Release(); }

  bool counting = false;
  // Leaves out the light-map overlay when it has no texture (the generated battle loads none): an
  // untextured alpha quad over the whole view, which would hide everything drawn before it.
  bool dropBlankOverlay = false;
  // (call site, blend kind) → tally
  std::map<std::pair<uintptr_t, std::string>, Tally> tallies;

  HRESULT BeginScene() override { return inner_->BeginScene(); }
  HRESULT EndScene() override { return inner_->EndScene(); }
  HRESULT SetRenderState(D3DRENDERSTATETYPE s, uint32_t v) override {
    if (s < 256) states_[s] = v;
    return inner_->SetRenderState(s, v);
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE s, uint32_t* v) override { return inner_->GetRenderState(s, v); }
  HRESULT SetLightState(D3DLIGHTSTATETYPE s, uint32_t v) override { return inner_->SetLightState(s, v); }
  HRESULT GetLightState(D3DLIGHTSTATETYPE s, uint32_t* v) override { return inner_->GetLightState(s, v); }
  HRESULT SetTextureStageState(uint32_t st, D3DTEXTURESTAGESTATETYPE s, uint32_t v) override {
    return inner_->SetTextureStageState(st, s, v);
  }
  HRESULT GetTextureStageState(uint32_t st, D3DTEXTURESTAGESTATETYPE s, uint32_t* v) override {
    return inner_->GetTextureStageState(st, s, v);
  }
  HRESULT SetTexture(uint32_t stage, Texture* t) override {
    if (stage == 0) textured_ = t != nullptr;
    return inner_->SetTexture(stage, t);
  }
  HRESULT GetTexture(uint32_t stage, Texture** t) override { return inner_->GetTexture(stage, t); }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX* m) override { return inner_->SetTransform(s, m); }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE s, D3DMATRIX* m) override { return inner_->GetTransform(s, m); }
  __attribute__((noinline)) HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* v, uint32_t n,
                                                  uint32_t flags) override {
    const uintptr_t site = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    if (dropBlankOverlay && blank_overlay(type, fvf, v, n)) return D3D_OK;
    const auto t0 = std::chrono::steady_clock::now();
    const HRESULT r = inner_->DrawPrimitive(type, fvf, v, n, flags);
    note(site, type, fvf, v, n, nullptr, 0, t0);
    return r;
  }
  __attribute__((noinline)) HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* v, uint32_t n,
                                                         const uint16_t* idx, uint32_t ni, uint32_t flags) override {
    const uintptr_t site = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    const auto t0 = std::chrono::steady_clock::now();
    const HRESULT r = inner_->DrawIndexedPrimitive(type, fvf, v, n, idx, ni, flags);
    note(site, type, fvf, v, n, idx, ni, t0);
    return r;
  }
  HRESULT AddViewport(Viewport* vp) override {
    const HRESULT r = inner_->AddViewport(vp);
    vp->attach_device(this);
    return r;
  }
  HRESULT DeleteViewport(Viewport* vp) override { return inner_->DeleteViewport(vp); }
  HRESULT SetCurrentViewport(Viewport* vp) override { return inner_->SetCurrentViewport(vp); }
  HRESULT GetCurrentViewport(Viewport** vp) override { return inner_->GetCurrentViewport(vp); }
  HRESULT SetRenderTarget(plat::dd::Surface* t) override { return inner_->SetRenderTarget(t); }
  HRESULT GetRenderTarget(plat::dd::Surface** t) override { return inner_->GetRenderTarget(t); }
  HRESULT GetCaps(D3DDEVICEDESC* h, D3DDEVICEDESC* s) override { return inner_->GetCaps(h, s); }
  HRESULT EnumTextureFormats(TextureFormatCallback cb, void* c) override { return inner_->EnumTextureFormats(cb, c); }
  HRESULT ClearViewport(const Viewport& vp, uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour,
                        float z) override {
    const auto t0 = std::chrono::steady_clock::now();
    const HRESULT r = inner_->ClearViewport(vp, count, rects, flags, colour, z);
    if (counting) {
      Tally& t = tallies[{reinterpret_cast<uintptr_t>(__builtin_return_address(0)), "clear"}];
      ++t.calls;
      t.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return r;
  }

 private:
  bool blank_overlay(D3DPRIMITIVETYPE type, uint32_t fvf, const void* v, uint32_t n) const {
    if (textured_ || type != D3DPT_TRIANGLESTRIP || fvf != D3DFVF_TLVERTEX || n != 4) return false;
    if (states_[D3DRENDERSTATE_ALPHABLENDENABLE] == 0 || states_[D3DRENDERSTATE_SRCBLEND] != D3DBLEND_SRCALPHA)
      return false;
    const auto* q = static_cast<const D3DTLVERTEX*>(v);
    return q[0].sx <= 0 && q[0].sy <= 0 && q[3].sx >= 1024 && q[3].sy >= 700;
  }
  std::string blend_kind(D3DPRIMITIVETYPE type) const {
    std::string k = type == D3DPT_LINELIST || type == D3DPT_LINESTRIP ? "line " : "tri ";
    if (states_[D3DRENDERSTATE_ALPHABLENDENABLE] == 0)
      k += "opaque";
    else if (states_[D3DRENDERSTATE_SRCBLEND] == D3DBLEND_ONE && states_[D3DRENDERSTATE_DESTBLEND] == D3DBLEND_ONE)
      k += "additive";
    else
      k += "alpha";
    k += textured_ ? " tex" : " flat";
    return k;
  }
  void note(uintptr_t site, D3DPRIMITIVETYPE type, uint32_t fvf, const void* v, uint32_t n, const uint16_t* idx,
            uint32_t ni, std::chrono::steady_clock::time_point t0) {
    if (!counting) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Tally& t = tallies[{site, blend_kind(type) + (fvf == D3DFVF_TLVERTEX ? "" : " (3D)")}];
    ++t.calls;
    t.seconds += seconds;
    if (fvf != D3DFVF_TLVERTEX) return;
    const auto* tl = static_cast<const D3DTLVERTEX*>(v);
    const uint32_t count = idx != nullptr ? ni : n;
    auto vert = [&](uint32_t i) -> const D3DTLVERTEX& { return tl[idx != nullptr ? idx[i] : i]; };
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
      ++t.primitives;
      t.pixels +=
          clipped_area({{vert(a).sx, vert(a).sy}, {vert(b).sx, vert(b).sy}, {vert(c).sx, vert(c).sy}}, 1024, 768);
    };
    auto line = [&](uint32_t a, uint32_t b) {
      if ((vert(a).color >> 24) == 0 && (vert(b).color >> 24) == 0) ++t.clearLines;
      ++t.primitives;
      t.pixels += std::max(std::fabs(vert(a).sx - vert(b).sx), std::fabs(vert(a).sy - vert(b).sy));
    };
    switch (type) {
      case D3DPT_TRIANGLELIST:
        for (uint32_t i = 0; i + 2 < count; i += 3) tri(i, i + 1, i + 2);
        break;
      case D3DPT_TRIANGLESTRIP:
        for (uint32_t i = 0; i + 2 < count; ++i) tri(i, i + 1, i + 2);
        break;
      case D3DPT_TRIANGLEFAN:
        for (uint32_t i = 1; i + 1 < count; ++i) tri(0, i, i + 1);
        break;
      case D3DPT_LINELIST:
        for (uint32_t i = 0; i + 1 < count; i += 2) line(i, i + 1);
        break;
      case D3DPT_LINESTRIP:
        for (uint32_t i = 0; i + 1 < count; ++i) line(i, i + 1);
        break;
      default: break;
    }
  }

  Device* inner_;
  uint32_t states_[256] = {};
  bool textured_ = false;
};

CountingDevice* counter = nullptr;

class CountingSystem : public dxsys::DxSystem {
 public:
  HRESULT CreateDevice(Direct3D* d3d, const GUID& device, plat::dd::Surface* target, Device** out) override {
    const HRESULT r = DxSystem::CreateDevice(d3d, device, target, out);
    if (r == 0 && out != nullptr && *out != nullptr) *out = counter = new CountingDevice(*out);
    return r;
  }
};

// FNV-1a over the rows of the locked back buffer; the buffer written to the picture file if one is named.
uint64_t back_checksum(gh2bench::Scene& s, const char* picture) {
  plat::dd::LockInfo lock;
  if (s.display.driver->lockBack(&lock) != 0) return 0;
  if (picture != nullptr) write_tga16(picture, lock.pixels, 1024, 768, lock.pitch);
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < 768; ++y) {
    const uint8_t* row = lock.pixels + static_cast<size_t>(y) * static_cast<size_t>(lock.pitch);
    for (int x = 0; x < 1024 * 2; ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  s.display.driver->unlockBack();
  return h;
}

std::string site_name(uintptr_t site) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(site), &info) == 0) return "?";
  char buf[64];
  std::snprintf(buf, sizeof buf, "+0x%" PRIxPTR, site - reinterpret_cast<uintptr_t>(info.dli_fbase));
  return info.dli_sname != nullptr ? std::string(buf) + " " + info.dli_sname : std::string(buf);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 20;
  const char* picture = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.size() > 4 && a.substr(a.size() - 4) == ".tga")
      picture = argv[i];
    else
      frames = std::max(1, std::atoi(argv[i]));
  }
  static CountingSystem system;  // outlives the benchmark scene, whose driver releases through it
  dxsys::set_dx_system(&system);
  gh2bench::Scene& s = gh2bench::scene();
  if (!s.display.ok || counter == nullptr) {
    std::fprintf(stderr, "no software device\n");
    return 1;
  }
  auto frame = [&](bool direct3d) {
    s.fill_slots();
    plat::srand(1);
    s.draw(direct3d, gh2bench::kX, gh2bench::kY);
  };
  frame(true);
  counter->counting = true;
  const double t0 = gh2bench::thread_seconds();
  for (int i = 0; i < frames; ++i) frame(true);
  const double frameSeconds = (gh2bench::thread_seconds() - t0) / frames;
  counter->counting = false;

  using Row = std::tuple<double, std::string, std::string, Tally>;
  std::vector<Row> rows;
  double drawSeconds = 0, pixels = 0;
  for (const auto& [key, t] : counter->tallies) {
    rows.emplace_back(t.seconds, site_name(key.first), key.second, t);
    drawSeconds += t.seconds;
    pixels += t.pixels;
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return std::get<0>(a) > std::get<0>(b); });
  std::printf("Direct3D steady frame: %.1f us thread CPU, %.1f us in draw calls, %.0f pixels a frame\n",
              frameSeconds * 1e6, drawSeconds * 1e6 / frames, pixels / frames);
  std::printf("%10s %8s %10s %8s %12s  %-22s %s\n", "us/frame", "calls", "prims", "clear", "pixels", "kind",
              "call site");
  for (const auto& [sec, name, kind, t] : rows) {
    std::printf("%10.1f %8.1f %10.1f %8.1f %12.0f  %-22s %s\n", sec * 1e6 / frames, double(t.calls) / frames,
                double(t.primitives) / frames, double(t.clearLines) / frames, t.pixels / frames, kind.c_str(),
                name.c_str());
  }
  frame(true);
  const uint64_t d3d = back_checksum(s, nullptr);
  frame(false);
  const uint64_t soft = s.harness.frame_checksum();
  if (picture != nullptr) {
    const std::string path = std::string(picture, std::strlen(picture) - 4) + "-soft.tga";
    write_tga16(path.c_str(), reinterpret_cast<const uint8_t*>(s.harness.frame_pixels()), 1024, 768, 2048);
  }
  // The same frame without the textureless overlay, so that what the passes drew shows.
  counter->dropBlankOverlay = true;
  frame(true);
  const uint64_t uncovered = back_checksum(s, picture);
  counter->dropBlankOverlay = false;
  std::printf("checksums: Direct3D frame %016" PRIx64 ", without the blank overlay %016" PRIx64
              ", software frame %016" PRIx64 "\n",
              d3d, uncovered, soft);
  return 0;
}
