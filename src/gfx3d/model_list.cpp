/*
 * Walks constant row tables and fills the shared arrays that drawers index by number: models,
 * textureSlots, bitmapSurfaces, lightSprites and textFonts. load_models takes the driver's objects
 * once and hands them to one helper per kind of resource; a helper that fails leaves its entry
 * empty and the next one still runs. Later steps build on earlier ones: lightSprites needs the
 * loaded surfaces, and the text fonts need their glyph textures. free_models undoes the load and
 * ends in reset_model_list, which empties what is owned here.
 */
#include "gfx3d/model_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/error_report.h"
#include "base/globals.h"
#include "base/shared_flags.h"
#include "data/join_path.h"
#include "display/cdisplay.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "display/work_surface.h"
#include "gfx3d/battle_data.h"
#include "gfx3d/light_map.h"
#include "gfx3d/light_overlay.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "gfx3d/mesh_draw.h"
#include "gfx3d/model_table.h"
#include "gfx3d/models.h"
#include "gfx3d/projection.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_cache.h"
#include "gfx3d/texture_font.h"
#include "gfx3d/texture_load.h"

using namespace plat::d3d;

plat::d3d::Texture* bitmapSurfaces[kBitmapSurfaces];
plat::dd::Surface* panelSurface = nullptr;

namespace {

// Owned here. load_models creates it only while it is null, so a repeated load keeps the one light
// already on the viewport; scene_light lends the pointer without adding a reference.
Light* sceneLightObject = nullptr;

constexpr int kOverlaySlot = 999;
constexpr int32_t kPanelWidth = 310, kPanelHeight = 700;
constexpr uint32_t kSystemMemoryCaps = 0x800;

// Bitmap textures: slot, resource, key mode.
struct BitmapTextureRow {
  int16_t slot, resource, key;
};
constexpr BitmapTextureRow kFirstBitmapTextures[] = {{29, 138, -2}, {30, 221, -2}, {31, 222, -2}, {32, 154, -2}};
constexpr BitmapTextureRow kLaterBitmapTextures[] = {{33, 122, -2}, {100, 241, -2}, {34, 121, -1},
                                                     {35, 124, -1}, {45, 218, -1},  {46, 121, -1}};
// The light bitmap surfaces in load order: entry, resource.
constexpr int16_t kLightBitmapRows[15][2] = {{12, 138}, {13, 204}, {14, 151}, {0, 139},  {1, 140},
                                             {2, 143},  {3, 144},  {4, 145},  {5, 146},  {6, 147},
                                             {7, 148},  {8, 149},  {9, 141},  {10, 150}, {11, 142}};
// Texture font i: glyph slot 95 + i and this GDI font of the mode.
constexpr int kGlyphFirstSlot = 95;
// Text font 0 is built from fonts[3] into slot 95, text font 4 from fonts[1] into slot 99.
constexpr int kFontOfTextFont[kTextFonts] = {3, 8, 13, 0, 1};

// saveDir\modelle\<file>, in a buffer that Load may rewrite.
struct ModelPath {
  char text[kMeshPathSize] = {};
  explicit ModelPath(const std::string& file) {
    const std::string name = "modelle\\" + file;
    // A path longer than the buffer is cut but still ends in a zero.
    std::snprintf(text, sizeof text, "%s", join_path(saveDir, name.c_str()));
  }
};

// Builds one mesh from its row. The constructor reads the file numbered first, and the loop adds
// the files first + 1 to last as further keyframes: for bird%d.obj with 1 to 8 it starts with
// bird1.obj and then loads bird2.obj to bird8.obj. The texture name is filled with first as well.
// The presence check covers the first file only.
void load_mesh(const ModelRow& row, Direct3D* d3d, Device* device) {
  // A missing mesh stays empty without a word: the battle start names the missing model folder once.
  if (!model_file_present(model_file_name(row.model, row.first))) return;
  ModelPath model(model_file_name(row.model, row.first));
  ModelPath texture(model_file_name(row.texture, row.first));
  CMesh3D* mesh = new (std::nothrow) CMesh3D(model.text, texture.text, row.scale);
  if (!mesh) return;
  // The table owns the mesh from here on. The old pointer is overwritten without a delete, so the
  // entry must be empty before, which reset_models in load_models ensures.
  models[row.entry] = mesh;
  mesh->Prepare(d3d, device, row.flags);
  // extras[0] goes to texture slot 1 of the mesh, and null extras are passed over: entry 5 gets
  // SpiderUV_02.tga in slot 1 and SpiderUV_03.tga in slot 2.
  auto setExtras = [&] {
    for (int slot = 1; slot <= 4; ++slot)
      if (const char* extra = row.extras[static_cast<size_t>(slot - 1)])
        mesh->SetTextureSlot(ModelPath(extra).text, slot);
  };
  const bool keyframed = row.last > row.first;
  if (!keyframed) setExtras();
  for (int n = row.first + 1; n <= row.last; ++n) {
    ModelPath frame(model_file_name(row.model, n));
    mesh->Load(frame.text, nullptr, row.scale);
  }
  if (keyframed) setExtras();
  // Centring comes last, when all keyframes of the row have been loaded.
  if (row.centred) mesh->Centre();
}

void report_slot(HRESULT code, int slot) {
  char text[32];
  std::snprintf(text, sizeof text, "offsur[%d].Load", slot);
  report_error(static_cast<uint32_t>(code), ERROR_KIND_DIRECTX, text);
}

// A missing built-in bitmap is reported like one that cannot be loaded: the slot would stay empty.
void load_bitmap_texture(const BitmapTextureRow& row, dxsys::DirectDraw* dd, Device* device) {
  // Eight characters hold any int16_t in decimal: the longest, -32768, takes seven with its final
  // zero.
  char name[8];
  std::snprintf(name, sizeof name, "%d", row.resource);
  CTexture& holder = textureSlots[row.slot];
  HRESULT hr = holder.LoadBitmap(dd, device, name, row.key, 0);
  if (hr == D3D_OK && !holder.GetTexture()) hr = DDERR_NOTFOUND;
  if (hr != D3D_OK) report_slot(hr, row.slot);
}

void create_light_overlay(dxsys::DirectDraw* dd, Device* device) {
  CTexture& overlay = textureSlots[kOverlaySlot];
  const HRESULT hr = overlay.Create(dd, device, kLightMapSide, kLightMapSide, kTextureRequest4444, -1, 0);
  if (hr != D3D_OK) {
    report_slot(hr, kOverlaySlot);
    return;
  }
  // lightSurface is borrowed from the texture slot, which goes on owning it.
  lightSurface = overlay.surface;
  TextureLock lock;
  if (!lightSurface || lightSurface->Lock(&lock) != D3D_OK) return;
  lightMap = lock.pixels;
  const size_t bytes = static_cast<size_t>(lock.pitch) * static_cast<size_t>(std::max(lock.height, 0));
  // The smaller of the two sizes bounds the clearing, so neither a short surface nor a padded
  // pitch takes it too far. The max above keeps a negative height from turning into a huge size_t.
  std::memset(lock.pixels, 0, std::min(bytes, static_cast<size_t>(kLightMapBytes)));
  const bool palette = lock.format.bitCount <= 8 && (lock.format.flags & (DDPF_PALETTEINDEXED4 | DDPF_PALETTEINDEXED8));
  // Only a palette format whose rows are narrower than two bytes per texel clears the flag: a
  // width of 256 with a pitch of 256 clears it, a pitch of 512 sets it. If the lock failed above,
  // the flag keeps its earlier value.
  if (!palette || lock.pitch >= 2 * lock.width)
    uiFlags.fetch_or(kLightTexels16);
  else
    uiFlags.fetch_and(~kLightTexels16);
  lightSurface->Unlock();
}

void load_light_bitmaps(dxsys::DirectDraw* dd) {
  for (const auto& [entry, resource] : kLightBitmapRows) {
    char name[8];
    std::snprintf(name, sizeof name, "%d", resource);
    load_bitmap_surface(dd, &bitmapSurfaces[entry], name, -1, 0);
  }
  create_surface(kPanelWidth, kPanelHeight, kSystemMemoryCaps, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, &panelSurface,
                 nullptr);
  // An entry without a surface, or one that cannot be locked, keeps its old lightSprites value.
  // The panel entry takes its pixels from panelSurface instead, because that is a DirectDraw
  // surface with its own lock type.
  for (int i = 0; i < kBitmapSurfaces; ++i) {
    if (i == kPanelSurfaceEntry) {
      plat::dd::LockInfo lock;
      if (panelSurface && panelSurface->Lock(&lock) == 0) {
        lightSprites[i] = lock.pixels;
        panelSurface->Unlock();
      }
      continue;
    }
    TextureLock lock;
    if (bitmapSurfaces[i] && bitmapSurfaces[i]->Lock(&lock) == D3D_OK) {
      lightSprites[i] = lock.pixels;
      bitmapSurfaces[i]->Unlock();
    }
  }
  // A second name for one of the sprites, so it must be set after the loop has filled them.
  lightBitmap = lightSprites[kRoundLightSprite];
}

void build_text_fonts(dxsys::DirectDraw* dd, Device* device) {
  // All glyph textures are created, from slot 99 down to 95, before the first font is built.
  for (int slot = kGlyphFirstSlot + kTextFonts - 1; slot >= kGlyphFirstSlot; --slot)
    textureSlots[slot].Create(dd, device, 256, 256, kTextureRequest4444, -1, 0);
  plat::dd::Surface* work = dxDispDev ? dxDispDev->getOffscreen() : nullptr;
  for (int i = 0; i < kTextFonts; ++i)
    textFonts[i].Build(&textureSlots[kGlyphFirstSlot + i], fonts[kFontOfTextFont[i]], work, device);
}

void create_common_material(Direct3D* d3d, Device* device) {
  D3DMATERIAL& m = commonMaterial.material;
  m = D3DMATERIAL{};
  m.rampSize = 16;
  m.diffuse = {1, 1, 1, 1};
  m.ambient = m.specular = m.emissive = {0.1f, 0.1f, 0.1f, 1};
  m.power = 50;
  // Without a Direct3D object, or when the creation fails, the colours above stay filled in but
  // there is no material object and no new handle.
  if (!d3d || d3d->CreateMaterial(&commonMaterial.object) != D3D_OK || !commonMaterial.object) return;
  commonMaterial.object->SetMaterial(&m);
  commonMaterial.object->GetHandle(device, &commonMaterial.handle);
}

}  // namespace

void load_models() {
  Direct3D* d3d = dxDispDev ? dxDispDev->getD3D() : nullptr;
  Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  dxsys::DirectDraw* dd = dxDispDev ? dxDispDev->GetDirectDraw() : nullptr;
  textureCache.Init();
  reset_models();  // a second load without free_models must not leak the first set
  for (const ModelRow& row : modelRows) load_mesh(row, d3d, device);

  // Kept in the shared projectionMatrix as well as on the device, since draw_model_at starts from
  // it for each model.
  projectionMatrix = projection_matrix(2.0f, 50.0f, 1.042f);
  if (device) device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projectionMatrix);
  // d3d comes from dxDispDev, so a non-null d3d means that dxDispDev can be used here without
  // another check.
  if (d3d && !sceneLightObject && d3d->CreateLight(&sceneLightObject) == D3D_OK && sceneLightObject)
    if (Viewport* viewport = dxDispDev->getViewport()) viewport->AddLight(sceneLightObject);

  for (const TextureFileRow& row : textureFileRows) {
    // A skipped row leaves its slot as it was.
    if (row.direct3dOnly && d3dMode != 4) continue;
    CTexture& holder = textureSlots[row.slot];
    load_texture(holder, ModelPath(row.file).text, kTexturePlain);
    if (row.flipped) flip_texture_rows(holder);
  }
  for (const BitmapTextureRow& row : kFirstBitmapTextures) load_bitmap_texture(row, dd, device);
  create_light_overlay(dd, device);
  load_light_bitmaps(dd);
  for (const BitmapTextureRow& row : kLaterBitmapTextures) load_bitmap_texture(row, dd, device);
  build_text_fonts(dd, device);
  create_common_material(d3d, device);
}

// The light-map pointers refer to the overlay in slot 999, so between reset_texture_slots and the
// end of reset_model_list they must not be used. The material pointer is set to null after its
// release so that a second call does not release it again.
void free_models() {
  reset_models();
  if (commonMaterial.object) commonMaterial.object->Release();
  commonMaterial.object = nullptr;
  commonMaterial.handle = 0;
  reset_texture_slots();
  reset_text_fonts();
  reset_model_list();
}

Light* scene_light() { return sceneLightObject; }

void reset_model_list() {
  // Each pointer is set to null after its release, so this may run again, or with nothing loaded.
  for (Texture*& s : bitmapSurfaces) {
    if (s) release_texture(s);
    s = nullptr;
  }
  if (panelSurface) plat::dd::release_surface(panelSurface);
  panelSurface = nullptr;
  if (sceneLightObject) sceneLightObject->Release();  // leaves its viewport too
  sceneLightObject = nullptr;
  reset_light_map();
  reset_light_overlay();
}
