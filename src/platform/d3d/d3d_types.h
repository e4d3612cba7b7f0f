// Constants and records of the software 3D device: result codes, device identifiers, render,
// light, transform and texture-stage states, the vertex records the drawers fill, and the material,
// light, viewport and device-description records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ddraw/ddraw.h"

namespace plat::d3d {

using HRESULT = plat::dd::HRESULT;
using D3DCOLOR = uint32_t;  // ARGB, 8 bits a channel
using D3DVALUE = float;

// Success is 0. The failure codes have the top bit set, and the cast keeps that bit pattern in the
// HRESULT.
constexpr HRESULT D3D_OK = 0;
// The upper half, 0x8876, is the facility shared by DirectDraw and Direct3D, and the low half is
// the error's number: 0x02C1 is 705.
constexpr HRESULT D3DERR_INVALID_DEVICE = static_cast<HRESULT>(0x887602C1u);
constexpr HRESULT D3DERR_TEXTURE_NO_SUPPORT = static_cast<HRESULT>(0x887602D0u);
constexpr HRESULT D3DERR_TEXTURE_LOCKED = static_cast<HRESULT>(0x887602D7u);
constexpr HRESULT D3DERR_TEXTURE_NOT_LOCKED = static_cast<HRESULT>(0x887602D8u);
constexpr HRESULT D3DERR_INVALIDPRIMITIVETYPE = static_cast<HRESULT>(0x887602E0u);
constexpr HRESULT D3DERR_INVALIDVERTEXTYPE = static_cast<HRESULT>(0x887602E1u);
constexpr HRESULT D3DERR_TEXTURE_BADSIZE = static_cast<HRESULT>(0x887602E2u);
constexpr HRESULT D3DERR_LIGHTHASVIEWPORT = static_cast<HRESULT>(0x887602EFu);
constexpr HRESULT D3DERR_LIGHTNOTINTHISVIEWPORT = static_cast<HRESULT>(0x887602F0u);
constexpr HRESULT D3DERR_SCENE_IN_SCENE = static_cast<HRESULT>(0x887602F8u);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = static_cast<HRESULT>(0x887602F9u);
constexpr HRESULT D3DERR_VIEWPORTDATANOTSET = static_cast<HRESULT>(0x88760305u);
constexpr HRESULT D3DERR_VIEWPORTHASNODEVICE = static_cast<HRESULT>(0x88760306u);
constexpr HRESULT D3DERR_NOCURRENTVIEWPORT = static_cast<HRESULT>(0x88760307u);
constexpr HRESULT DDERR_INVALIDPARAMS = plat::dd::DDERR_INVALIDPARAMS;
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = plat::dd::DDERR_INVALIDPIXELFORMAT;
constexpr HRESULT DDERR_NOTFOUND = plat::dd::DDERR_NOTFOUND;
constexpr HRESULT DDERR_INVALIDOBJECT = plat::dd::DDERR_INVALIDOBJECT;

// ---- Device identifiers ----
struct GUID {
  uint32_t data1 = 0;
  uint16_t data2 = 0, data3 = 0;
  uint8_t data4[8] = {};
  friend bool operator==(const GUID& a, const GUID& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.data4[i] != b.data4[i]) return false;
    return true;
  }
};
// 4 + 2 + 2 + 8 bytes with no padding, the layout of a COM identifier.
static_assert(sizeof(GUID) == 16);
// Hardware, MMX and plain software rasteriser; only the last is present.
extern const GUID IID_IDirect3DHALDevice;
extern const GUID IID_IDirect3DMMXDevice;
extern const GUID IID_IDirect3DRGBDevice;

// ---- Pixel formats of textures and z-buffers (the 32-byte record) ----
enum : uint32_t {
  DDPF_ALPHAPIXELS = 0x1,
  DDPF_ALPHA = 0x2,
  DDPF_PALETTEINDEXED4 = 0x8,
  DDPF_PALETTEINDEXED8 = 0x20,
  DDPF_RGB = 0x40,
  DDPF_ZBUFFER = 0x400,
  DDPF_STENCILBUFFER = 0x4000,
};
// The mask fields change their meaning with `flags`. As DDPF_RGB, a 16-bit 5-6-5 format has
// bitCount 16 and the masks 0xF800, 0x07E0 and 0x001F.
struct PixelFormat {
  uint32_t size = 32;
  uint32_t flags = 0;
  uint32_t fourCC = 0;
  uint32_t bitCount = 0;  // the z-buffer bit depth for z formats
  uint32_t rMask = 0;     // z formats: the stencil bit depth
  uint32_t gMask = 0;     // z formats: the z bit mask
  uint32_t bMask = 0;     // z formats: the stencil bit mask
  uint32_t aMask = 0;
};
static_assert(sizeof(PixelFormat) == 32);
static_assert(offsetof(PixelFormat, bitCount) == 12 && offsetof(PixelFormat, aMask) == 28);

// ---- Device description ----
enum : uint32_t {
  // Each bit vouches for a part of D3DDEVICEDESC; test it in `flags` before relying on that part.
  D3DDD_COLORMODEL = 0x1,
  D3DDD_DEVCAPS = 0x2,
  D3DDD_TRICAPS = 0x10,
  D3DDD_LINECAPS = 0x20,
  D3DDD_DEVICERENDERBITDEPTH = 0x80,
  D3DDD_DEVICEZBUFFERBITDEPTH = 0x100,
};
enum : uint32_t {
  D3DDEVCAPS_FLOATTLVERTEX = 0x1,
  D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x10,
  D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x40,
  D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x100,
  D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400,
};
enum : uint32_t {
  D3DPTEXTURECAPS_PERSPECTIVE = 0x1,
  D3DPTEXTURECAPS_ALPHA = 0x4,
  D3DPTEXTURECAPS_TRANSPARENCY = 0x8,
  D3DPTEXTURECAPS_SQUAREONLY = 0x20,
};
enum : uint32_t { D3DPTFILTERCAPS_NEAREST = 0x1, D3DPTFILTERCAPS_LINEAR = 0x2 };
enum : uint32_t {
  // A capability bit is 1 shifted by the state value less one: D3DBLEND_SRCALPHA is 5, so its bit
  // is 1 << 4 = 0x10. The two sets of numbers must not be mixed.
  D3DPBLENDCAPS_ZERO = 0x1,
  D3DPBLENDCAPS_ONE = 0x2,
  D3DPBLENDCAPS_SRCALPHA = 0x10,
  D3DPBLENDCAPS_INVSRCALPHA = 0x20,
};
// The same rule holds here: D3DCMP_ALWAYS is 8, giving 1 << 7 = 0x80.
enum : uint32_t { D3DPCMPCAPS_LESS = 0x2, D3DPCMPCAPS_ALWAYS = 0x80 };
enum : uint32_t { D3DPTADDRESSCAPS_WRAP = 0x1, D3DPTADDRESSCAPS_CLAMP = 0x4 };
enum : uint32_t { D3DPSHADECAPS_COLORFLATRGB = 0x8, D3DPSHADECAPS_COLORGOURAUDRGB = 0x200 };
enum : uint32_t { D3DCOLOR_MONO = 1, D3DCOLOR_RGB = 2 };
enum : uint32_t { DDBD_16 = 0x400 };

struct D3DPRIMCAPS {
  // sizeof works inside the struct because default member initialisers are compiled as if the type
  // were complete. Fourteen 32-bit fields make 56 bytes.
  uint32_t size = sizeof(D3DPRIMCAPS);
  uint32_t miscCaps = 0, rasterCaps = 0, zCmpCaps = 0, srcBlendCaps = 0, destBlendCaps = 0;
  uint32_t alphaCmpCaps = 0, shadeCaps = 0, textureCaps = 0, textureFilterCaps = 0;
  uint32_t textureBlendCaps = 0, textureAddressCaps = 0, stippleWidth = 0, stippleHeight = 0;
};
struct D3DDEVICEDESC {
  uint32_t size = sizeof(D3DDEVICEDESC);
  uint32_t flags = 0;  // which fields are valid (D3DDD_*); 0 for an absent hardware part
  uint32_t colorModel = 0;
  uint32_t devCaps = 0;
  // Each part sets its own `size` to 56, while the outer `size` covers the whole record of 156
  // bytes.
  D3DPRIMCAPS lineCaps;
  D3DPRIMCAPS triCaps;
  uint32_t deviceRenderBitDepth = 0;
  uint32_t deviceZBufferBitDepth = 0;
  uint32_t minTextureWidth = 0, minTextureHeight = 0, maxTextureWidth = 0, maxTextureHeight = 0;
  uint32_t maxVertexCount = 0;
};

// ---- States ----
enum D3DRENDERSTATETYPE : uint32_t {
  D3DRENDERSTATE_TEXTUREHANDLE = 1,
  D3DRENDERSTATE_TEXTUREADDRESS = 3,
  D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
  D3DRENDERSTATE_ZENABLE = 7,
  D3DRENDERSTATE_SHADEMODE = 9,
  D3DRENDERSTATE_ZWRITEENABLE = 14,
  D3DRENDERSTATE_TEXTUREMAG = 17,
  D3DRENDERSTATE_TEXTUREMIN = 18,
  D3DRENDERSTATE_SRCBLEND = 19,
  D3DRENDERSTATE_DESTBLEND = 20,
  D3DRENDERSTATE_CULLMODE = 22,
  D3DRENDERSTATE_ZFUNC = 23,
  D3DRENDERSTATE_DITHERENABLE = 26,
  D3DRENDERSTATE_ALPHABLENDENABLE = 27,
  D3DRENDERSTATE_FOGENABLE = 28,
  D3DRENDERSTATE_SPECULARENABLE = 29,
  D3DRENDERSTATE_COLORKEYENABLE = 41,
  D3DRENDERSTATE_TEXTUREFACTOR = 60,
  // Not a state but the table's length: valid indices are 0 to 63, and the highest state named
  // here is 60.
  D3DRENDERSTATE_COUNT = 64,  // states are kept in a table of this size
};
// These modes count from 1, so a zeroed table entry matches none of them and needs a default of
// its own.
enum : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
enum : uint32_t { D3DFILTER_NEAREST = 1, D3DFILTER_LINEAR = 2 };
enum : uint32_t {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
};
enum : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum : uint32_t {
  // Less one, the value is a set of bits: 1 for less, 2 for equal, 4 for greater. LESSEQUAL is 4,
  // so 3 means less or equal; ALWAYS is 8, so 7 means all three.
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};
// A coordinate of 1.25 is read at 0.25 when wrapped, 0.75 when mirrored and 1.0 when clamped.
enum : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3 };

enum D3DLIGHTSTATETYPE : uint32_t {
  D3DLIGHTSTATE_MATERIAL = 1,
  D3DLIGHTSTATE_AMBIENT = 2,
  D3DLIGHTSTATE_COLORMODEL = 3,
  D3DLIGHTSTATE_COUNT = 9,
};

enum D3DTRANSFORMSTATETYPE : uint32_t {
  D3DTRANSFORMSTATE_WORLD = 1,
  D3DTRANSFORMSTATE_VIEW = 2,
  D3DTRANSFORMSTATE_PROJECTION = 3,
};

enum D3DTEXTURESTAGESTATETYPE : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  // In Direct3D this sets both axes at once; ADDRESSU and ADDRESSV set one each.
  D3DTSS_ADDRESS = 12,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
  D3DTSS_COUNT = 24,
};
enum : uint32_t { D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4 };
// CURRENT is the result of the stage before, or the diffuse colour in the first stage; TFACTOR is
// the colour from D3DRENDERSTATE_TEXTUREFACTOR.
enum : uint32_t { D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2, D3DTA_TFACTOR = 3 };
enum : uint32_t { D3DTFG_POINT = 1, D3DTFG_LINEAR = 2 };
enum : uint32_t { D3DTFN_POINT = 1, D3DTFN_LINEAR = 2 };

// ---- Primitives and vertices ----
enum D3DPRIMITIVETYPE : uint32_t {
  // Six vertices make 3 lines as a line list and 5 as a strip, 2 triangles as a triangle list and
  // 4 as a strip or a fan.
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  // Every second triangle of a strip has its winding reversed, which culling has to allow for.
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};
enum : uint32_t {
  D3DDP_WAIT = 0x1,
  D3DDP_DONOTCLIP = 0x4,
  D3DDP_DONOTUPDATEEXTENTS = 0x8,
  D3DDP_DONOTLIGHT = 0x10,
};
// Flexible vertex format bits.
enum : uint32_t {
  // A vertex has one kind of position: XYZ still to be transformed, or XYZRHW already in screen
  // space.
  D3DFVF_XYZ = 0x002,
  D3DFVF_XYZRHW = 0x004,
  D3DFVF_NORMAL = 0x010,
  D3DFVF_DIFFUSE = 0x040,
  D3DFVF_SPECULAR = 0x080,
  D3DFVF_TEX1 = 0x100,
  D3DFVF_VERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,                          // 0x112
  D3DFVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1,  // 0x1C4
};

// Screen-space vertex: pixel centres lie on integer coordinates; z 0 (near) to 1 (far).
struct D3DTLVERTEX {
  // rhw is 1/w, used for perspective-correct texturing; with the same value at all corners, as
  // with the default 1, the texture is mapped without perspective.
  float sx = 0, sy = 0, sz = 0, rhw = 1;
  // Opaque white, so modulating a texture by it leaves the texture's colours unchanged.
  D3DCOLOR color = 0xFFFFFFFF;
  D3DCOLOR specular = 0;
  float tu = 0, tv = 0;
};
static_assert(sizeof(D3DTLVERTEX) == 32 && offsetof(D3DTLVERTEX, color) == 16 && offsetof(D3DTLVERTEX, tu) == 24);

// Model-space vertex, transformed and lit by the device.
struct D3DVERTEX {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  float tu = 0, tv = 0;
};
static_assert(sizeof(D3DVERTEX) == 32 && offsetof(D3DVERTEX, nx) == 12 && offsetof(D3DVERTEX, tu) == 24);

// Row-vector matrix: a point p becomes p × M; _41.._43 hold the translation.
struct D3DMATRIX {
  // Starts as the identity. With 10 in _41, the point (1, 2, 3, 1) becomes (11, 2, 3, 1).
  float _11 = 1, _12 = 0, _13 = 0, _14 = 0;
  float _21 = 0, _22 = 1, _23 = 0, _24 = 0;
  float _31 = 0, _32 = 0, _33 = 1, _34 = 0;
  float _41 = 0, _42 = 0, _43 = 0, _44 = 1;
};
static_assert(sizeof(D3DMATRIX) == 64);

struct D3DCOLORVALUE {
  float r = 0, g = 0, b = 0, a = 0;
};
struct D3DVECTOR {
  float x = 0, y = 0, z = 0;
};

// The 80-byte material record.
struct D3DMATERIAL {
  uint32_t size = sizeof(D3DMATERIAL);
  D3DCOLORVALUE diffuse, ambient, specular, emissive;
  float power = 0;
  uint32_t textureHandle = 0;
  uint32_t rampSize = 0;
};
// 4 bytes of size and four colours of 16 put `power` at 68; three fields of 4 bytes from there end
// at 80.
static_assert(sizeof(D3DMATERIAL) == 80 && offsetof(D3DMATERIAL, power) == 68);

enum : uint32_t { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };
// The 76-byte light record.
struct D3DLIGHT {
  uint32_t size = sizeof(D3DLIGHT);
  uint32_t type = 0;
  D3DCOLORVALUE color;
  D3DVECTOR position;
  D3DVECTOR direction;
  float range = 0;  // 0 or less: no limit
  float falloff = 0;
  float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  float theta = 0, phi = 0;
};
// Two words, a colour of 16 bytes and two vectors of 12 make 48; range and falloff follow, so
// attenuation0 is at 56.
static_assert(sizeof(D3DLIGHT) == 76 && offsetof(D3DLIGHT, attenuation0) == 56);

// The 44-byte viewport record.
struct D3DVIEWPORT2 {
  uint32_t size = sizeof(D3DVIEWPORT2);
  uint32_t x = 0, y = 0, width = 0, height = 0;
  // clipY is the top edge and the height runs downwards, so the defaults cover -1 to 1 both ways.
  // In a viewport 640 wide, clip x 0 falls at (0 + 1) / 2 × 640 = 320.
  float clipX = -1, clipY = 1, clipWidth = 2, clipHeight = 2;
  float minZ = 0, maxZ = 1;
};
static_assert(sizeof(D3DVIEWPORT2) == 44);

struct D3DRECT {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Bits to be joined: 0x3 clears colour and depth in one call.
enum : uint32_t { D3DCLEAR_TARGET = 0x1, D3DCLEAR_ZBUFFER = 0x2, D3DCLEAR_STENCIL = 0x4 };

}  // namespace plat::d3d
