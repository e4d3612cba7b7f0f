// The software device: state tables, vertex processing (transform, lighting, near-plane clip),
// primitive assembly and clears; the pixels are the rasteriser's, drawn in the caller or, on
// several threads, recorded into the device's tile queue and drawn when the pixels are wanted.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d/device.h"
#include "platform/d3d/raster.h"
#include "platform/d3d/render_pool.h"
#include "platform/d3d/render_stats.h"
#include "platform/d3d/snap.h"
#include "platform/d3d/tile_queue.h"

namespace plat::d3d {
namespace {

constexpr uint32_t kStages = 8;
constexpr uint32_t kWhite = 0xFFFFFFFF;  // the colour of a vertex without one

// Where the parts of a flexible-format vertex lie.
struct VertexLayout {
  bool transformed = false;  // XYZRHW
  int normal = -1, diffuse = -1, tex = -1;
  uint32_t stride = 0;
};

bool parse_fvf(uint32_t fvf, VertexLayout* out) {
  VertexLayout l;
  uint32_t pos = fvf & 0x00E;
  if (pos == D3DFVF_XYZRHW) {
    l.transformed = true;
    l.stride = 16;
  } else if (pos == D3DFVF_XYZ) {
    l.stride = 12;
  } else {
    return false;
  }
  if (fvf & D3DFVF_NORMAL) {
    if (l.transformed) return false;
    l.normal = static_cast<int>(l.stride);
    l.stride += 12;
  }
  if (fvf & 0x020) l.stride += 4;  // reserved word
  if (fvf & D3DFVF_DIFFUSE) {
    l.diffuse = static_cast<int>(l.stride);
    l.stride += 4;
  }
  if (fvf & D3DFVF_SPECULAR) l.stride += 4;
  uint32_t texCount = (fvf >> 8) & 0xF;
  if (texCount > 8) return false;
  if (texCount > 0) l.tex = static_cast<int>(l.stride);
  l.stride += 8 * texCount;
  *out = l;
  return true;
}

float read_f(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}
uint32_t read_u(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

D3DMATRIX multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  const float* pa = &a._11;
  const float* pb = &b._11;
  D3DMATRIX r;
  float* pr = &r._11;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += pa[i * 4 + k] * pb[k * 4 + j];
      pr[i * 4 + j] = s;
    }
  return r;
}

// A vertex in clip space with its lit colour.
struct ClipVertex {
  float x = 0, y = 0, z = 0, w = 1;
  float a = 255, r = 255, g = 255, b = 255;
  float u = 0, v = 0;
};

// The signed distance in front of the near plane (z ≥ 0) the clip keeps; a vertex at or behind
// the eye (w ≤ 0) counts as behind it.
inline float near_distance(const ClipVertex& p) { return p.w <= 1e-6f ? std::min(p.z, -1e-6f) : p.z; }

// A screen position snapped to 1/16 pixel the way the rasteriser snaps it, for positions well
// inside its guard band; `ok` false for any other.
struct SnappedPoint {
  int64_t x = 0, y = 0;
  bool ok = false;
};
constexpr float kSnapBound = 4096.0f;

inline SnappedPoint snap_point(const RVertex& v) {
  SnappedPoint p;
  p.ok = std::fabs(v.x) <= kSnapBound && std::fabs(v.y) <= kSnapBound;  // false for NaN
  if (p.ok) {
    p.x = snap16(v.x);
    p.y = snap16(v.y);
  }
  return p;
}

// Whether the rasteriser would drop the triangle of these snapped corners for its winding or for
// having no area.
inline bool culled(const SnappedPoint& a, const SnappedPoint& b, const SnappedPoint& c, int cull) {
  return a.ok && b.ok && c.ok && area_culled(snapped_area(a.x, a.y, b.x, b.y, c.x, c.y), cull);
}

ClipVertex lerp_clip(const ClipVertex& p, const ClipVertex& q, float t) {
  ClipVertex o;
  const float* a = &p.x;
  const float* b = &q.x;
  float* c = &o.x;
  for (int i = 0; i < 10; ++i) c[i] = a[i] + (b[i] - a[i]) * t;
  return o;
}

class SoftDevice final : public Device, public plat::dd::PendingDraws {
 public:
  // threads 0: as many as render_threads() gives when a scene begins.
  SoftDevice(plat::dd::Surface* target, int threads) : followSetting_(threads == 0) {
    use_threads(followSetting_ ? render_threads() : threads);
    rs_.fill(0);
    rs_[D3DRENDERSTATE_TEXTUREADDRESS] = D3DTADDRESS_WRAP;
    rs_[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = 1;
    rs_[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    rs_[D3DRENDERSTATE_ZWRITEENABLE] = 1;
    rs_[D3DRENDERSTATE_TEXTUREMAG] = D3DFILTER_NEAREST;
    rs_[D3DRENDERSTATE_TEXTUREMIN] = D3DFILTER_NEAREST;
    rs_[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    rs_[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    rs_[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    rs_[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    rs_[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFF;
    ls_.fill(0);
    ls_[D3DLIGHTSTATE_COLORMODEL] = D3DCOLOR_RGB;
    for (auto& st : tss_) {
      st.fill(0);
      st[D3DTSS_COLOROP] = D3DTOP_DISABLE;
      st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
      st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
      st[D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
      st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
      st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
      st[D3DTSS_ADDRESSU] = st[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
      st[D3DTSS_MAGFILTER] = D3DTFG_POINT;
      st[D3DTSS_MINFILTER] = D3DTFN_POINT;
    }
    tss_[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
    tss_[0][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    SetRenderTarget(target);
    rs_[D3DRENDERSTATE_ZENABLE] = zbuffer_ ? 1 : 0;
  }
  ~SoftDevice() override {
    if (queue_) queue_->finish();
    watch_target(false);
    queue_.reset();
    for (Viewport* vp : viewports_)
      if (vp->device() == this) vp->attach_device(nullptr);
  }

  // The target's pixels are wanted: what the queue holds for the area is drawn first.
  void finish_pending(const plat::dd::Rect* area) override {
    if (!area) return queue_->finish();
    const TileRect r{area->left, area->top, area->right, area->bottom};
    queue_->finish(&r);
  }
  void surface_released(const plat::dd::Surface* s) override {
    if (s == target_) targetGone_ = true;
  }

  HRESULT BeginScene() override {
    if (inScene_) return D3DERR_SCENE_IN_SCENE;
    if (followSetting_) use_threads(render_threads());
    inScene_ = true;
    if (queue_ && render_stats_enabled()) sceneStart_ = thread_work_seconds();
    return D3D_OK;
  }
  HRESULT EndScene() override {
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    if (queue_ && render_stats_enabled()) add_scene_stats(thread_work_seconds() - sceneStart_);
    if (queue_) queue_->finish();
    // The primary shows what was drawn once an unlock reaches it.
    if (target_ && (target_->caps() & plat::dd::DDSCAPS_PRIMARYSURFACE)) {
      plat::dd::LockInfo li;
      if (target_->Lock(&li) == plat::dd::DD_OK) target_->Unlock();
    }
    return D3D_OK;
  }

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override {
    if (state >= D3DRENDERSTATE_COUNT) return DDERR_INVALIDPARAMS;
    // The legacy filter and address states drive stage 0. Only a state that takes a new value
    // has the pass decoded again: drawers set their states before each draw, mostly unchanged.
    change(rs_[state], value);
    if (state == D3DRENDERSTATE_TEXTUREMAG)
      change(tss_[0][D3DTSS_MAGFILTER], value == D3DFILTER_NEAREST ? D3DTFG_POINT : D3DTFG_LINEAR);
    if (state == D3DRENDERSTATE_TEXTUREMIN)
      change(tss_[0][D3DTSS_MINFILTER], value == D3DFILTER_NEAREST ? D3DTFN_POINT : D3DTFN_LINEAR);
    if (state == D3DRENDERSTATE_TEXTUREADDRESS) {
      change(tss_[0][D3DTSS_ADDRESSU], value);
      change(tss_[0][D3DTSS_ADDRESSV], value);
    }
    return D3D_OK;
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) override {
    if (state >= D3DRENDERSTATE_COUNT || !value) return DDERR_INVALIDPARAMS;
    *value = rs_[state];
    return D3D_OK;
  }
  HRESULT SetLightState(D3DLIGHTSTATETYPE state, uint32_t value) override {
    if (state >= D3DLIGHTSTATE_COUNT) return DDERR_INVALIDPARAMS;
    ls_[state] = value;
    return D3D_OK;
  }
  HRESULT GetLightState(D3DLIGHTSTATETYPE state, uint32_t* value) override {
    if (state >= D3DLIGHTSTATE_COUNT || !value) return DDERR_INVALIDPARAMS;
    *value = ls_[state];
    return D3D_OK;
  }
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t value) override {
    if (stage >= kStages || state >= D3DTSS_COUNT) return DDERR_INVALIDPARAMS;
    change(tss_[stage][state], value);
    if (state == D3DTSS_ADDRESS) {
      change(tss_[stage][D3DTSS_ADDRESSU], value);
      change(tss_[stage][D3DTSS_ADDRESSV], value);
    }
    return D3D_OK;
  }
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE state, uint32_t* value) override {
    if (stage >= kStages || state >= D3DTSS_COUNT || !value) return DDERR_INVALIDPARAMS;
    *value = tss_[stage][state];
    return D3D_OK;
  }
  HRESULT SetTexture(uint32_t stage, Texture* texture) override {
    if (stage >= kStages) return DDERR_INVALIDPARAMS;
    if (textures_[stage] != texture) statesChanged_ = true;
    textures_[stage] = texture;
    return D3D_OK;
  }
  HRESULT GetTexture(uint32_t stage, Texture** texture) override {
    if (stage >= kStages || !texture) return DDERR_INVALIDPARAMS;
    *texture = textures_[stage];
    return D3D_OK;
  }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
    if (!matrix || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION) return DDERR_INVALIDPARAMS;
    transforms_[state - 1] = *matrix;
    return D3D_OK;
  }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override {
    if (!matrix || state < D3DTRANSFORMSTATE_WORLD || state > D3DTRANSFORMSTATE_PROJECTION) return DDERR_INVALIDPARAMS;
    *matrix = transforms_[state - 1];
    return D3D_OK;
  }

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                        uint32_t flags) override {
    return draw(type, fvf, vertices, vertexCount, nullptr, vertexCount, flags);
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices, uint32_t vertexCount,
                               const uint16_t* indices, uint32_t indexCount, uint32_t flags) override {
    if (indexCount > 0 && !indices) return DDERR_INVALIDPARAMS;
    uint16_t highest = 0;  // one pass, no branch per index
    for (uint32_t i = 0; i < indexCount; ++i) highest = std::max(highest, indices[i]);
    if (indexCount > 0 && highest >= vertexCount) return DDERR_INVALIDPARAMS;
    return draw(type, fvf, vertices, vertexCount, indices, indexCount, flags);
  }

  HRESULT AddViewport(Viewport* viewport) override {
    if (!viewport) return DDERR_INVALIDPARAMS;
    if (std::find(viewports_.begin(), viewports_.end(), viewport) == viewports_.end()) viewports_.push_back(viewport);
    viewport->attach_device(this);
    return D3D_OK;
  }
  HRESULT DeleteViewport(Viewport* viewport) override {
    auto it = std::find(viewports_.begin(), viewports_.end(), viewport);
    if (it == viewports_.end()) return DDERR_INVALIDPARAMS;
    viewports_.erase(it);
    if (current_ == viewport) current_ = nullptr;
    statesChanged_ = true;
    viewport->attach_device(nullptr);
    return D3D_OK;
  }
  HRESULT SetCurrentViewport(Viewport* viewport) override {
    if (!viewport || std::find(viewports_.begin(), viewports_.end(), viewport) == viewports_.end())
      return DDERR_INVALIDPARAMS;
    if (!viewport->has_data()) return D3DERR_VIEWPORTDATANOTSET;
    current_ = viewport;
    statesChanged_ = true;
    return D3D_OK;
  }
  HRESULT GetCurrentViewport(Viewport** viewport) override {
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = current_;
    return current_ ? D3D_OK : D3DERR_NOCURRENTVIEWPORT;
  }
  HRESULT SetRenderTarget(plat::dd::Surface* target) override {
    if (!target) return DDERR_INVALIDPARAMS;
    if (target->format() != plat::dd::Format::Rgb565 && target->format() != plat::dd::Format::Rgb555)
      return DDERR_INVALIDPIXELFORMAT;
    if (target != target_) {
      if (queue_) queue_->finish();
      watch_target(false);
      target_ = target;
      targetGone_ = false;
      watch_target(true);
    }
    zbuffer_ = zbuffer_attached_to(target);
    statesChanged_ = true;
    return D3D_OK;
  }
  HRESULT GetRenderTarget(plat::dd::Surface** target) override {
    if (!target) return DDERR_INVALIDPARAMS;
    *target = target_;
    return D3D_OK;
  }
  HRESULT GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software) override {
    if (!hardware && !software) return DDERR_INVALIDPARAMS;
    rgb_device_desc(hardware, software);
    return D3D_OK;
  }
  HRESULT EnumTextureFormats(TextureFormatCallback callback, void* context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    for (const PixelFormat& f : texture_formats()) {
      PixelFormat copy = f;
      if (callback(&copy, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
  }

  HRESULT ClearViewport(const Viewport& viewport, uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR colour,
                        float z) override {
    if (!target_) return DDERR_INVALIDOBJECT;
    if (target_->IsLost() != plat::dd::DD_OK) return plat::dd::DDERR_SURFACELOST;
    RasterTarget t = raster_target(&viewport);
    const uint16_t pixel = pack_colour(colour, t.rgb565);
    const uint16_t depth = static_cast<uint16_t>(std::lround(std::clamp(z, 0.0f, 1.0f) * 65535.0f));
    // Inside a scene a clear is queued with the draws; outside one, what the queue holds is drawn
    // first and the clear done at once, as everything a device does outside a scene.
    const bool queued = queue_ && inScene_;
    std::unique_lock<std::recursive_mutex> lock;
    if (queue_) {
      lock = std::unique_lock(queue_->mutex());
      if (!queued) queue_->finish();
    }
    for (uint32_t i = 0; i < count; ++i) {
      int32_t x1 = std::max(rects[i].x1, t.clipLeft), y1 = std::max(rects[i].y1, t.clipTop);
      int32_t x2 = std::min(rects[i].x2, t.clipRight), y2 = std::min(rects[i].y2, t.clipBottom);
      if (queued) {
        queue_->clear(t, target_->width(), target_->height(), TileRect{x1, y1, x2, y2},
                      (flags & D3DCLEAR_TARGET) ? &pixel : nullptr,
                      (flags & D3DCLEAR_ZBUFFER) && t.z ? &depth : nullptr);
        continue;
      }
      for (int32_t y = y1; y < y2; ++y) {
        if (flags & D3DCLEAR_TARGET) {
          auto* row = reinterpret_cast<uint16_t*>(t.pixels + static_cast<size_t>(y) * t.pitch);
          std::fill(row + x1, row + std::max(x1, x2), pixel);
        }
        if ((flags & D3DCLEAR_ZBUFFER) && t.z) {
          uint16_t* zrow = t.z + static_cast<size_t>(y) * t.zPitch;
          std::fill(zrow + x1, zrow + std::max(x1, x2), depth);
        }
      }
    }
    return D3D_OK;
  }

 private:
  RasterTarget raster_target(const Viewport* vp) const {
    RasterTarget t;
    t.pixels = target_->pixels();
    t.pitch = target_->pitch();
    t.rgb565 = target_->format() == plat::dd::Format::Rgb565;
    t.clipRight = target_->width();
    t.clipBottom = target_->height();
    if (vp && vp->has_data()) {
      const D3DVIEWPORT2& d = vp->data();
      int64_t l = d.x, tp = d.y, r = static_cast<int64_t>(d.x) + d.width, b = static_cast<int64_t>(d.y) + d.height;
      t.clipLeft = static_cast<int32_t>(std::min<int64_t>(l, t.clipRight));
      t.clipTop = static_cast<int32_t>(std::min<int64_t>(tp, t.clipBottom));
      t.clipRight = static_cast<int32_t>(std::min<int64_t>(r, t.clipRight));
      t.clipBottom = static_cast<int32_t>(std::min<int64_t>(b, t.clipBottom));
    }
    if (zbuffer_ && zbuffer_->width() >= target_->width() && zbuffer_->height() >= target_->height()) {
      t.z = zbuffer_->data();
      t.zPitch = zbuffer_->width();
    }
    return t;
  }

  static Source argument(uint32_t arg, bool textured) {
    return (arg & 0xF) == D3DTA_TEXTURE && textured ? Source::Texture : Source::Diffuse;
  }
  static Source stage_source(uint32_t op, uint32_t arg1, uint32_t arg2, bool textured) {
    switch (op) {
      case D3DTOP_SELECTARG1: return argument(arg1, textured);
      case D3DTOP_SELECTARG2: return argument(arg2, textured);
      case D3DTOP_MODULATE: {
        Source a = argument(arg1, textured), b = argument(arg2, textured);
        return a == b ? a : Source::Modulate;
      }
      default: return Source::Diffuse;
    }
  }

  RasterState raster_state(const VertexLayout& layout) {
    RasterState s;
    const auto& st = tss_[0];
    Texture* tex = layout.tex >= 0 ? textures_[0] : nullptr;
    const bool keyOn = rs_[D3DRENDERSTATE_COLORKEYENABLE] != 0;
    if (tex) s.tex = tex->view(keyOn);
    const bool textured = s.tex.texels != nullptr;
    s.colour = stage_source(st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2], textured);
    s.alpha = stage_source(st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2], textured);
    if (!textured) s.tex = TexelView{};
    s.colorKey = keyOn && s.tex.keyed != nullptr;
    s.bilinear = st[D3DTSS_MAGFILTER] == D3DTFG_LINEAR || st[D3DTSS_MINFILTER] == D3DTFN_LINEAR;
    s.wrapU = st[D3DTSS_ADDRESSU] != D3DTADDRESS_CLAMP;
    s.wrapV = st[D3DTSS_ADDRESSV] != D3DTADDRESS_CLAMP;
    s.flat = rs_[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
    s.zTest = rs_[D3DRENDERSTATE_ZENABLE] != 0;
    s.zWrite = rs_[D3DRENDERSTATE_ZWRITEENABLE] != 0;
    s.zFunc = rs_[D3DRENDERSTATE_ZFUNC];
    if (rs_[D3DRENDERSTATE_ALPHABLENDENABLE]) {
      uint32_t src = rs_[D3DRENDERSTATE_SRCBLEND], dst = rs_[D3DRENDERSTATE_DESTBLEND];
      if (src == D3DBLEND_ONE && dst == D3DBLEND_ONE)
        s.blend = BlendMode::Add;
      else if (src == D3DBLEND_SRCALPHA && dst == D3DBLEND_INVSRCALPHA)
        s.blend = BlendMode::Alpha;
    }
    return s;
  }

  // Sets a state; a new value has the pass decoded again before the next draw.
  void change(uint32_t& slot, uint32_t value) {
    if (slot != value) statesChanged_ = true;
    slot = value;
  }

  // The rectangle of the current viewport that the target is cut to (raster_target).
  struct ViewRect {
    bool set = false;  // false: no viewport, or one without data; the whole target
    uint32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewRect&) const = default;
  };
  ViewRect view_rect() const {
    if (!current_ || !current_->has_data()) return ViewRect{};
    const D3DVIEWPORT2& d = current_->data();
    return ViewRect{true, d.x, d.y, d.width, d.height};
  }

  // The prepared pass of the current target and state. The states are decoded again only after
  // a setter changed one of them (the states, the target or the current viewport), when the
  // viewport's rectangle or the texture's view (its texels or key, rebuilt after an unlock; none
  // for a format without texture co-ordinates) is no longer the one the pass was made for.
  const RasterPass& raster_pass(const VertexLayout& layout) {
    Texture* tex = layout.tex >= 0 ? textures_[0] : nullptr;
    const TexelView view = tex ? tex->view(rs_[D3DRENDERSTATE_COLORKEYENABLE] != 0) : TexelView{};
    const ViewRect rect = view_rect();
    if (statesChanged_ || !(view == passView_) || !(rect == passRect_)) {
      pass_ = prepare_raster(raster_target(current_), raster_state(layout));
      passView_ = view;
      passRect_ = rect;
      passTexture_ = tex;
      ++passSerial_;
      statesChanged_ = false;
    }
    return pass_;
  }

  // The layout of a vertex format, parsed again only for a format other than the last one.
  bool vertex_layout(uint32_t fvf, VertexLayout* out) {
    if (fvf != layoutFvf_) {
      if (!parse_fvf(fvf, &layout_)) {
        layoutFvf_ = kNoFormat;
        return false;
      }
      layoutFvf_ = fvf;
    }
    *out = layout_;
    return true;
  }

  // What the lighting of one draw call reads: the material, its emissive and ambient sum, and the
  // lights with their directions, decoded once a call instead of once a vertex.
  struct LitLight {
    const D3DLIGHT* light;
    float dir[3];  // a directional light's unit direction towards it
  };
  struct Lighting {
    const D3DMATERIAL* mat = nullptr;  // null: no material, vertices stay unlit white
    float base[3] = {};
    bool needsPosition = false;  // a point or spot light: the vertex's world position is read
  };

  Lighting prepare_lighting() {
    Lighting lg;
    litLights_.clear();
    const Material* m = material_from_handle(ls_[D3DLIGHTSTATE_MATERIAL]);
    if (!m) return lg;
    const D3DMATERIAL& mat = m->data();
    lg.mat = &mat;
    uint32_t amb = ls_[D3DLIGHTSTATE_AMBIENT];
    float ambient[3] = {((amb >> 16) & 255) / 255.0f, ((amb >> 8) & 255) / 255.0f, (amb & 255) / 255.0f};
    lg.base[0] = mat.emissive.r + ambient[0] * mat.ambient.r;
    lg.base[1] = mat.emissive.g + ambient[1] * mat.ambient.g;
    lg.base[2] = mat.emissive.b + ambient[2] * mat.ambient.b;
    if (!current_) return lg;
    for (const Light* light : current_->lights()) {
      if (!light->has_data()) continue;
      const D3DLIGHT& L = light->data();
      LitLight l{&L, {}};
      if (L.type == D3DLIGHT_DIRECTIONAL) {
        l.dir[0] = -L.direction.x;
        l.dir[1] = -L.direction.y;
        l.dir[2] = -L.direction.z;
        float len = std::sqrt(l.dir[0] * l.dir[0] + l.dir[1] * l.dir[1] + l.dir[2] * l.dir[2]);
        if (len <= 0) continue;
        for (float& d : l.dir) d /= len;
      } else if (L.type != D3DLIGHT_POINT && L.type != D3DLIGHT_SPOT) {
        continue;
      } else {
        lg.needsPosition = true;
      }
      litLights_.push_back(l);
    }
    return lg;
  }

  // Lit colour of a model-space vertex (world-space lighting with the current material).
  void light_vertex(const Lighting& lg, const float* p, const float* n, ClipVertex* out) const {
    if (!lg.mat) return;  // no material: unlit white
    const D3DMATERIAL& mat = *lg.mat;
    const D3DMATRIX& w = transforms_[0];
    float wp[3] = {};
    if (lg.needsPosition) {
      wp[0] = p[0] * w._11 + p[1] * w._21 + p[2] * w._31 + w._41;
      wp[1] = p[0] * w._12 + p[1] * w._22 + p[2] * w._32 + w._42;
      wp[2] = p[0] * w._13 + p[1] * w._23 + p[2] * w._33 + w._43;
    }
    float wn[3] = {n[0] * w._11 + n[1] * w._21 + n[2] * w._31, n[0] * w._12 + n[1] * w._22 + n[2] * w._32,
                   n[0] * w._13 + n[1] * w._23 + n[2] * w._33};
    float nl = std::sqrt(wn[0] * wn[0] + wn[1] * wn[1] + wn[2] * wn[2]);
    if (nl > 0) {
      wn[0] /= nl;
      wn[1] /= nl;
      wn[2] /= nl;
    }
    float c[3] = {lg.base[0], lg.base[1], lg.base[2]};
    for (const LitLight& l : litLights_) {
      const D3DLIGHT& L = *l.light;
      float dir[3] = {l.dir[0], l.dir[1], l.dir[2]}, atten = 1.0f;
      if (L.type != D3DLIGHT_DIRECTIONAL) {
        dir[0] = L.position.x - wp[0];
        dir[1] = L.position.y - wp[1];
        dir[2] = L.position.z - wp[2];
        float d = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        if (L.range > 0 && d > L.range) continue;
        if (d > 0)
          for (float& x : dir) x /= d;
        float den = L.attenuation0 + L.attenuation1 * d + L.attenuation2 * d * d;
        atten = den > 0 ? 1.0f / den : 1.0f;
      }
      float ndotl = wn[0] * dir[0] + wn[1] * dir[1] + wn[2] * dir[2];
      if (ndotl <= 0) continue;
      float k = ndotl * atten;
      c[0] += L.color.r * mat.diffuse.r * k;
      c[1] += L.color.g * mat.diffuse.g * k;
      c[2] += L.color.b * mat.diffuse.b * k;
    }
    store_lit(c, mat, out);
  }

  static void store_lit(const float* c, const D3DMATERIAL& mat, ClipVertex* out) {
    out->r = std::clamp(c[0], 0.0f, 1.0f) * 255.0f;
    out->g = std::clamp(c[1], 0.0f, 1.0f) * 255.0f;
    out->b = std::clamp(c[2], 0.0f, 1.0f) * 255.0f;
    out->a = std::clamp(mat.diffuse.a, 0.0f, 1.0f) * 255.0f;
  }

  static void set_colour(uint32_t argb, float* a) {
    a[0] = static_cast<float>(argb >> 24);
    a[1] = static_cast<float>((argb >> 16) & 255);
    a[2] = static_cast<float>((argb >> 8) & 255);
    a[3] = static_cast<float>(argb & 255);
  }

  RVertex to_screen(const ClipVertex& c, const D3DVIEWPORT2& vp) const {
    RVertex r;
    float rw = 1.0f / c.w;
    r.x = static_cast<float>(vp.x) + (c.x * rw - vp.clipX) / vp.clipWidth * static_cast<float>(vp.width);
    r.y = static_cast<float>(vp.y) + (vp.clipY - c.y * rw) / vp.clipHeight * static_cast<float>(vp.height);
    r.z = vp.minZ + c.z * rw * (vp.maxZ - vp.minZ);
    r.rhw = rw;
    r.a = c.a;
    r.r = c.r;
    r.g = c.g;
    r.b = c.b;
    r.u = c.u;
    r.v = c.v;
    return r;
  }

  HRESULT draw(D3DPRIMITIVETYPE type, uint32_t fvf, const void* vertices, uint32_t vertexCount, const uint16_t* indices,
               uint32_t count, uint32_t flags) {
    VertexLayout layout;
    if (!vertex_layout(fvf, &layout)) return D3DERR_INVALIDVERTEXTYPE;
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN &&
        type != D3DPT_LINELIST && type != D3DPT_LINESTRIP)
      return D3DERR_INVALIDPRIMITIVETYPE;
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    if (vertexCount > 0 && !vertices) return DDERR_INVALIDPARAMS;
    if (!target_) return DDERR_INVALIDOBJECT;
    if (target_->IsLost() != plat::dd::DD_OK) return plat::dd::DDERR_SURFACELOST;
    if (!layout.transformed && !current_) return D3DERR_NOCURRENTVIEWPORT;

    const auto* base = static_cast<const uint8_t*>(vertices);
    const RasterPass& pass = raster_pass(layout);
    std::unique_lock<std::recursive_mutex> lock;
    if (queue_) {
      lock = std::unique_lock(queue_->mutex());
      queue_->set_pass(pass, passSerial_, target_->width(), target_->height(), passTexture_);
    }
    queued_ = queue_ && !queue_->alone();
    const uint32_t cullMode = rs_[D3DRENDERSTATE_CULLMODE];
    const int cull = cullMode == D3DCULL_CW ? 1 : cullMode == D3DCULL_CCW ? -1 : 0;

    // Vertex processing, once per vertex.
    std::vector<ClipVertex>& cv = clipScratch_;
    std::vector<RVertex>& sv = screenScratch_;
    if (layout.transformed) {
      sv.resize(vertexCount);
      for (uint32_t i = 0; i < vertexCount; ++i) {
        const uint8_t* p = base + static_cast<size_t>(i) * layout.stride;
        RVertex& r = sv[i];
        r.x = read_f(p);
        r.y = read_f(p + 4);
        r.z = read_f(p + 8);
        r.rhw = read_f(p + 12);
        // Every field is set: the scratch vertices still hold those of the previous call.
        set_colour(layout.diffuse >= 0 ? read_u(p + layout.diffuse) : kWhite, &r.a);
        r.u = layout.tex >= 0 ? read_f(p + layout.tex) : 0.0f;
        r.v = layout.tex >= 0 ? read_f(p + layout.tex + 4) : 0.0f;
      }
    } else {
      cv.resize(vertexCount);
      const D3DMATRIX m = multiply(multiply(transforms_[0], transforms_[1]), transforms_[2]);
      bool lit = layout.normal >= 0 && !(flags & D3DDP_DONOTLIGHT);
      const Lighting lighting = lit ? prepare_lighting() : Lighting{};
      // Without a light every vertex takes the material's emissive and ambient colour: lit once.
      ClipVertex unlit;
      const bool sameColour = lit && lighting.mat && litLights_.empty();
      if (sameColour) {
        store_lit(lighting.base, *lighting.mat, &unlit);
        lit = false;
      }
      for (uint32_t i = 0; i < vertexCount; ++i) {
        const uint8_t* p = base + static_cast<size_t>(i) * layout.stride;
        float pos[3] = {read_f(p), read_f(p + 4), read_f(p + 8)};
        ClipVertex& c = cv[i];
        c.x = pos[0] * m._11 + pos[1] * m._21 + pos[2] * m._31 + m._41;
        c.y = pos[0] * m._12 + pos[1] * m._22 + pos[2] * m._32 + m._42;
        c.z = pos[0] * m._13 + pos[1] * m._23 + pos[2] * m._33 + m._43;
        c.w = pos[0] * m._14 + pos[1] * m._24 + pos[2] * m._34 + m._44;
        set_colour(layout.diffuse >= 0 ? read_u(p + layout.diffuse) : kWhite, &c.a);
        if (sameColour) {
          c.a = unlit.a;
          c.r = unlit.r;
          c.g = unlit.g;
          c.b = unlit.b;
        }
        if (lit) {
          float n[3] = {read_f(p + layout.normal), read_f(p + layout.normal + 4), read_f(p + layout.normal + 8)};
          light_vertex(lighting, pos, n, &c);
        }
        c.u = layout.tex >= 0 ? read_f(p + layout.tex) : 0.0f;
        c.v = layout.tex >= 0 ? read_f(p + layout.tex + 4) : 0.0f;
      }
      // The screen position of each vertex in front of the near plane, for the triangles that
      // need no clipping.
      if (type != D3DPT_LINELIST && type != D3DPT_LINESTRIP) {
        sv.resize(vertexCount);
        inFront_.resize(vertexCount);
        const D3DVIEWPORT2& vp = current_->data();
        for (uint32_t i = 0; i < vertexCount; ++i) {
          inFront_[i] = near_distance(cv[i]) >= 0;
          if (inFront_[i]) sv[i] = to_screen(cv[i], vp);
        }
      }
    }
    auto index = [&](uint32_t i) -> uint32_t { return indices ? indices[i] : i; };

    // With culling on, each vertex is snapped once and a triangle facing away is dropped before
    // any per-triangle work: the rasteriser would drop it on these very positions.
    const bool preCull = cull != 0 && type != D3DPT_LINELIST && type != D3DPT_LINESTRIP;
    if (preCull) {
      snapped_.resize(vertexCount);
      for (uint32_t i = 0; i < vertexCount; ++i)
        snapped_[i] = layout.transformed || inFront_[i] ? snap_point(sv[i]) : SnappedPoint{};
    }

    if (type == D3DPT_LINELIST || type == D3DPT_LINESTRIP) {
      uint32_t step = type == D3DPT_LINELIST ? 2 : 1;
      for (uint32_t i = 0; i + 1 < count; i += step) emit_line(pass, layout, index(i), index(i + 1));
      return D3D_OK;
    }
    for (uint32_t i = 0; i + 2 < count;) {
      // A strip's screen-space triangles two at a time: a quad (the font's glyphs, screen quads)
      // may be drawn as whole rows.
      if (type == D3DPT_TRIANGLESTRIP && layout.transformed && i % 2 == 0 && i + 3 < count) {
        const std::vector<RVertex>& s = screenScratch_;
        put_quad(pass, s[index(i)], s[index(i + 1)], s[index(i + 2)], s[index(i + 3)], cull);
        i += 2;
        continue;
      }
      uint32_t a, b, c;
      if (type == D3DPT_TRIANGLELIST) {
        a = index(i), b = index(i + 1), c = index(i + 2);
        i += 3;
      } else if (type == D3DPT_TRIANGLESTRIP) {
        // Every second triangle of a strip is turned round to keep the winding.
        if (i % 2 == 0)
          a = index(i), b = index(i + 1), c = index(i + 2);
        else
          a = index(i + 1), b = index(i), c = index(i + 2);
        i += 1;
      } else {
        a = index(0), b = index(i + 1), c = index(i + 2);
        i += 1;
      }
      if (preCull && culled(snapped_[a], snapped_[b], snapped_[c], cull)) continue;
      emit_triangle(pass, layout, a, b, c, cull);
    }
    return D3D_OK;
  }

  // Draws on `threads` threads from now on: with a queue of its own on more than one.
  void use_threads(int threads) {
    threads = std::max(threads, 1);
    if (threads == threads_) return;
    if (queue_) queue_->finish();
    watch_target(false);
    queue_ = threads > 1 ? std::make_unique<TileQueue>(threads) : nullptr;
    threads_ = threads;
    watch_target(true);
  }
  // The target has the queue's drawing finished before its pixels are touched (on), or no more.
  void watch_target(bool on) {
    if (!queue_ || !target_ || targetGone_) return;
    if (on)
      target_->add_pending(this);
    else
      target_->remove_pending(this);
  }

  // A primitive drawn now, or recorded for the workers.
  void put_triangle(const RasterPass& pass, const RVertex& a, const RVertex& b, const RVertex& c, int cull) {
    if (queued_)
      queue_->triangle(a, b, c, cull);
    else
      draw_triangle(pass, a, b, c, cull);
  }
  void put_quad(const RasterPass& pass, const RVertex& a, const RVertex& b, const RVertex& c, const RVertex& d,
                int cull) {
    if (queued_)
      queue_->quad(a, b, c, d, cull);
    else
      draw_quad(pass, a, b, c, d, cull);
  }
  void put_line(const RasterPass& pass, const RVertex& a, const RVertex& b) {
    if (queued_)
      queue_->line(a, b);
    else
      draw_line(pass, a, b);
  }

  void emit_triangle(const RasterPass& pass, const VertexLayout& layout, uint32_t a, uint32_t b, uint32_t c, int cull) {
    if (layout.transformed) {
      put_triangle(pass, screenScratch_[a], screenScratch_[b], screenScratch_[c], cull);
      return;
    }
    // A triangle wholly in front keeps its vertices: their screen positions were found once each.
    if (inFront_[a] && inFront_[b] && inFront_[c]) {
      put_triangle(pass, screenScratch_[a], screenScratch_[b], screenScratch_[c], cull);
      return;
    }
    // Clip at the near plane (z ≥ 0) and behind the eye, then draw the polygon as a fan.
    ClipVertex in[3] = {clipScratch_[a], clipScratch_[b], clipScratch_[c]};
    ClipVertex out[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      const ClipVertex& p = in[i];
      const ClipVertex& q = in[(i + 1) % 3];
      const float dp = near_distance(p), dq = near_distance(q);
      if (dp >= 0) out[n++] = p;
      if ((dp >= 0) != (dq >= 0)) out[n++] = lerp_clip(p, q, dp / (dp - dq));
    }
    if (n < 3) return;
    const D3DVIEWPORT2& vp = current_->data();
    RVertex sv[4];
    for (int i = 0; i < n; ++i) {
      if (out[i].w <= 1e-6f) return;
      sv[i] = to_screen(out[i], vp);
    }
    for (int i = 1; i + 1 < n; ++i) put_triangle(pass, sv[0], sv[i], sv[i + 1], cull);
  }

  void emit_line(const RasterPass& pass, const VertexLayout& layout, uint32_t a, uint32_t b) {
    if (layout.transformed) {
      put_line(pass, screenScratch_[a], screenScratch_[b]);
      return;
    }
    ClipVertex p = clipScratch_[a], q = clipScratch_[b];
    if (p.z < 0 && q.z < 0) return;
    if (p.z < 0) p = lerp_clip(p, q, p.z / (p.z - q.z));
    if (q.z < 0) q = lerp_clip(q, p, q.z / (q.z - p.z));
    if (p.w <= 1e-6f || q.w <= 1e-6f) return;
    const D3DVIEWPORT2& vp = current_->data();
    put_line(pass, to_screen(p, vp), to_screen(q, vp));
  }

  plat::dd::Surface* target_ = nullptr;
  ZBuffer* zbuffer_ = nullptr;
  bool inScene_ = false;
  double sceneStart_ = 0;  // the caller's work when the scene began (render_stats.h)
  std::array<uint32_t, D3DRENDERSTATE_COUNT> rs_{};
  std::array<uint32_t, D3DLIGHTSTATE_COUNT> ls_{};
  std::array<std::array<uint32_t, D3DTSS_COUNT>, kStages> tss_{};
  Texture* textures_[kStages] = {};
  D3DMATRIX transforms_[3];
  std::vector<Viewport*> viewports_;
  Viewport* current_ = nullptr;
  std::vector<ClipVertex> clipScratch_;
  std::vector<RVertex> screenScratch_;
  std::vector<uint8_t> inFront_;       // of untransformed vertices: in front of the near plane
  std::vector<SnappedPoint> snapped_;  // of the vertices on the screen, when culling
  std::vector<LitLight> litLights_;    // the lights of the current call (prepare_lighting)
  RasterPass pass_;
  TexelView passView_;
  ViewRect passRect_;
  const Texture* passTexture_ = nullptr;  // whose texels the pass reads
  uint64_t passSerial_ = 0;               // counts the passes prepared, naming each for the queue
  bool statesChanged_ = true;             // a setter gave a state a new value: the pass is decoded again
  // The last vertex format drawn with and its layout; no valid format has every bit set.
  static constexpr uint32_t kNoFormat = 0xFFFFFFFF;
  uint32_t layoutFvf_ = kNoFormat;
  VertexLayout layout_;
  // Several threads: the draws recorded and drawn a tile at a time; null draws in the caller.
  std::unique_ptr<TileQueue> queue_;
  bool queued_ = false;  // the draw call's primitives go to the queue (else drawn at once)
  int threads_ = 1;
  const bool followSetting_;  // the thread count follows render_threads() at each BeginScene
  bool targetGone_ = false;   // the target surface was released
};

}  // namespace

Device* create_soft_device(plat::dd::Surface* target) { return new SoftDevice(target, 0); }
Device* create_soft_device(plat::dd::Surface* target, int threads) {
  return new SoftDevice(target, std::max(threads, 1));
}

}  // namespace plat::d3d
