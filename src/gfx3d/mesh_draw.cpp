/*
 * Draws a mesh by blending two keyframes into its working vertices, then passing that one array to
 * an optional flattened shadow pass and to the main pass. Prepare comes first, since it settles
 * the flags that choose the passes and states. Both passes load their colours into one common
 * material, so each must fill it just before drawing. The shadow pass sets its own blend, z and
 * cull states, which the main pass then replaces from the flags.
 */
#include "gfx3d/mesh_draw.h"

#include <new>

#include "display/dxdriver.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"

using namespace plat::d3d;

MeshMaterial commonMaterial;
ShadowMaterial shadowMaterial;
D3DTLVERTEX meshScratchVertices[kMeshScratchVertices];

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr int32_t kDefaultFrameTime = 50;

D3DCOLORVALUE colour_value(float r, float g, float b, float a) { return D3DCOLORVALUE{r, g, b, a}; }

void build_shadow_material() {
  if (shadowMaterial.built) return;
  D3DMATERIAL& m = shadowMaterial.material;
  m = D3DMATERIAL{};
  // Black at alpha 0.5 suits the source-alpha blend of draw_shadow, which keeps half of the colour
  // behind: 200 becomes 100.
  m.diffuse = m.ambient = m.specular = m.emissive = colour_value(0, 0, 0, 0.5f);
  m.power = 50;
  m.rampSize = 16;
  m.textureHandle = 0;
  shadowMaterial.built = true;
}

// Hands the record to the common object and makes the common handle the current material.
HRESULT use_common_material(Device* device, const D3DMATERIAL& m) {
  // Copying into the global record keeps the pointer handed to the object valid after a caller's
  // local record is gone.
  commonMaterial.material = m;
  if (commonMaterial.object) commonMaterial.object->SetMaterial(&commonMaterial.material);
  return device->SetLightState(D3DLIGHTSTATE_MATERIAL, commonMaterial.handle);
}

HRESULT stage_modulate(Device* device, uint32_t alphaOp) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaOp);
  HRESULT r = device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  // Selecting argument 1 ignores argument 2, so the diffuse alpha is set only for modulation.
  if (alphaOp == D3DTOP_MODULATE) r = device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  return r;
}

}  // namespace

D3DMATRIX shadow_matrix() {
  D3DMATRIX s;
  // Input z adds nothing to output z, but moves x by -z and y by +z; the last row then adds (2,
  // -2, 2). For z = 3 the two rows together add -1 to x and 1 to y.
  s._31 = -1, s._32 = 1, s._33 = 0, s._34 = 0;
  s._41 = 2, s._42 = -2, s._43 = 2, s._44 = 1;
  return s;
}

void reset_mesh_draw() {
  commonMaterial = MeshMaterial{};
  shadowMaterial = ShadowMaterial{};
  for (D3DTLVERTEX& v : meshScratchVertices) v = D3DTLVERTEX{0, 0, 0, 0, 0, 0, 0, 0};
}

void CMesh3D::Prepare(Direct3D* d3d, Device* device, uint32_t newFlags) {
  // A null display driver counts as having no z-buffer.
  if (!dxDispDev || !dxDispDev->getHasZBuffer()) newFlags &= ~(F_Zbuff | F_Schadow);
  flags = newFlags;
  if (materialCount <= 0 || !d3d || !device) return;
  for (int i = 0; i < materialCount && i < kMeshMaterials; ++i) {
    if (!materials[i]) continue;
    // Clearing the handle and releasing the old object first lets Prepare run again on the same
    // mesh; if creation fails, the slot keeps a null object and handle 0.
    materialHandles[i] = 0;
    if (materialObjects[i]) materialObjects[i]->Release();
    materialObjects[i] = nullptr;
    d3d->CreateMaterial(&materialObjects[i]);
    materials[i]->size = sizeof(D3DMATERIAL);
    materials[i]->rampSize = 16;
    if (!materialObjects[i]) continue;
    materialObjects[i]->SetMaterial(materials[i]);
    materialObjects[i]->GetHandle(device, &materialHandles[i]);
  }
}

// Blends keyframe current toward next in the working array, by the time into the cycle.
static void blend_keyframes(CMesh3D& m, int32_t time) {
  const int32_t n = m.keyframeCount;
  if (n < 2) return;
  // A frame time of zero or less falls back to the default, which also keeps the divisions below
  // from dividing by zero.
  const int32_t frame = m.frameTime > 0 ? m.frameTime : kDefaultFrameTime;
  const float frameF = m.frameTime > 0 ? m.frameTimeF : static_cast<float>(kDefaultFrameTime);
  // The product is taken in 64 bits because a large frame time multiplied by the keyframe count
  // can overflow 32.
  const int64_t cycle = int64_t{n} * frame;
  int64_t t = time % cycle;
  // The remainder of a negative time is negative, so one cycle is added: -10 in a cycle of 150
  // becomes 140.
  if (t < 0) t += cycle;
  int32_t phase = m.framePhase % n;
  if (phase < 0) phase += n;
  // With 3 keyframes of 50, phase 1 and time 130, two whole frames have passed: current is (1 + 2)
  // % 3 = 0, next is 1 and the blend factor is 30 / 50 = 0.6.
  m.currentFrame = static_cast<int32_t>((phase + t / frame) % n);
  m.nextFrame = (m.currentFrame + 1) % n;
  const D3DVERTEX* a = m.keyVertices[m.currentFrame];
  const D3DVERTEX* b = m.keyVertices[m.nextFrame];
  // Blending into an array that is itself the source keyframe would destroy that keyframe.
  if (!a || !b || !m.vertices || a == m.vertices) return;
  const float f = static_cast<float>(t % frame) / frameF;
  // Only positions are blended; normals and texture co-ordinates stay as the working array holds
  // them.
  for (int32_t i = 0; i < m.vertexCount; ++i) {
    m.vertices[i].x = a[i].x + (b[i].x - a[i].x) * f;
    m.vertices[i].y = a[i].y + (b[i].y - a[i].y) * f;
    m.vertices[i].z = a[i].z + (b[i].z - a[i].z) * f;
  }
}

static HRESULT draw_shadow(CMesh3D& m, Device* device) {
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetLightState(D3DLIGHTSTATE_AMBIENT, kWhite);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  D3DMATRIX world;
  device->GetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  // The shadow matrix is the second argument, so the mesh is flattened in its own space before the
  // world transform places it.
  const D3DMATRIX flattened = multiply_matrices(world, shadow_matrix());
  device->SetTransform(D3DTRANSFORMSTATE_WORLD, &flattened);
  device->SetTexture(0, nullptr);
  build_shadow_material();
  HRESULT r = use_common_material(device, shadowMaterial.material);
  if (m.vertices && m.indices)
    r = device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, m.vertices,
                                     static_cast<uint32_t>(m.vertexCount), m.indices,
                                     static_cast<uint32_t>(m.indexCount), D3DDP_WAIT);
  // The unflattened world transform must be back before the main pass draws the mesh.
  device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  stage_modulate(device, D3DTOP_SELECTARG1);
  return r;
}

// Blending, z test and culling from the flag word (shared with the older draws).
void mesh_blend_states(Device* device, uint32_t flags) {
  if (flags & F_Alpha) {
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  } else if (flags == F_Light) {
    // This is a test for the whole flag word, not one bit: F_Light alone adds the mesh to the
    // picture, while F_Light with F_Zbuff is drawn without blending.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  } else {
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
  }
}

void mesh_z_cull_states(Device* device, uint32_t flags) {
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, (flags & F_Zbuff) ? 1 : 0);
  // F_CW wins when both culling flags are set.
  const uint32_t cull = (flags & F_CW) ? D3DCULL_CW : (flags & F_CCW) ? D3DCULL_CCW : D3DCULL_NONE;
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, cull);
}

Texture* mesh_slot_texture(const CMesh3D& m, int slot) {
  // A slot out of range gives no texture, so the mesh is drawn untextured.
  return slot >= 0 && slot < kMeshTextures ? m.textures[slot].GetTexture() : nullptr;
}

HRESULT CMesh3D::Draw(Device* device, int32_t time, int slot) {
  if (!device) return DDERR_INVALIDPARAMS;
  blend_keyframes(*this, time);
  HRESULT r = D3D_OK;
  // The shadow goes first so that the mesh is drawn over it.
  if (flags & F_Schadow) r = draw_shadow(*this, device);
  device->SetLightState(D3DLIGHTSTATE_AMBIENT, kWhite);
  mesh_blend_states(device, flags);

  const bool tinted = colour != kWhite;
  D3DMATERIAL m;
  if (tinted) {
    // A colour of 0x80FF0000 gives alpha 128 / 255, about 0.5, with red 1 and green and blue 0.
    const float a = static_cast<float>((colour >> 24) & 0xFF) / 255.0f;
    const float red = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(colour & 0xFF) / 255.0f;
    m.diffuse = m.ambient = m.specular = m.emissive = colour_value(red, g, b, a);
  } else {
    m.diffuse = colour_value(0.98f, 0.98f, 0.98f, 1);
    m.ambient = colour_value(0.9f, 0.9f, 0.9f, 1);
    m.specular = colour_value(0.5f, 0.5f, 0.5f, 1);
    m.emissive = colour_value(0, 0, 0, 1);
  }
  r = use_common_material(device, m);
  // Modulation brings the tint's alpha into the result, where selecting argument 1 would take the
  // texture's alpha alone.
  if (tinted) r = stage_modulate(device, D3DTOP_MODULATE);
  mesh_z_cull_states(device, flags);

  if (vertices && indices) {
    device->SetTexture(0, mesh_slot_texture(*this, slot));
    r = device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, vertices, static_cast<uint32_t>(vertexCount),
                                     indices, static_cast<uint32_t>(indexCount),
                                     materialCount == 0 ? uint32_t{D3DDP_WAIT} : 0u);
  }
  // Undoes the tint, so the stage, the material and the colour do not carry over to the next draw.
  if (tinted) {
    stage_modulate(device, D3DTOP_SELECTARG1);
    device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
    colour = kWhite;
  }
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  // The result returned is that of this call, not of the primitive.
  r = device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  SetFrameTime(kDefaultFrameTime);
  return r;
}

CMesh3D* CMesh3D::DeletingDestructor(uint32_t deleteFlags) {
  CMesh3D* self = this;
  this->~CMesh3D();
  // The destructor has already run, so only the memory is freed. After that the returned pointer
  // must not be dereferenced.
  if (deleteFlags & 1) ::operator delete(self);
  return self;
}
