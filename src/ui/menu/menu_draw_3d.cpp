// The Direct3D parts of the menu drawing: the glass quads and the mesh background.
#include "base/shared_flags.h"
#include "core/game_clock.h"
#include "display/dxdriver.h"
#include "display/frame_present.h"
#include "gfx3d/effect_draw.h"
#include "gfx3d/matrix_math.h"
#include "gfx3d/mesh.h"
#include "platform/sys/thread.h"
#include "ui/menu/menu_draw.h"
#include "ui/menu/menu_state.h"
#include "view/level_inputs.h"

using namespace plat::d3d;

namespace {

// Draws the model behind a menu and the textured glass quads over it through the display's
// Direct3D device. The two entry points do not call each other. draw_menu_mesh builds a light and
// the camera and world matrices, draws the model and takes the light away again, while
// draw_glass_quad works in screen coordinates and opens no 3D pass itself. The cursor position and
// menuMeshRotation steer both the model's turn and the light, so the two have to be read together
// when either changes.
constexpr int kGlassTextureSlot = 72;
constexpr float kUpright = 1.57f;
constexpr float kMeshScale = 5.0f;

// Mode 1 turns with the game clock by 1/120 radian a step, so a full turn takes about 754 steps.
// Mode 2 follows the cursor: at y = 157 the tilt 1.57 - 157 / 100 is zero, and x = 150 turns by
// one radian about z. Any other value keeps the model upright and still.
D3DMATRIX mesh_world() {
  const float x = static_cast<float>(menuCursorX.load()), y = static_cast<float>(menuCursorY.load());
  D3DMATRIX turn;
  switch (menuMeshRotation) {
    case 1: turn = rotation_x_matrix(kUpright - static_cast<float>(gameClock.GetStepCount()) / 10.0f / 12.0f); break;
    case 2: turn = multiply_matrices(rotation_x_matrix(kUpright - y / 100.0f), rotation_z_matrix(x / 150.0f)); break;
    default: turn = rotation_x_matrix(kUpright); break;
  }
  return multiply_matrices(turn, scale_matrix(kMeshScale));
}

// The mesh's point light for one draw: white, attenuation 1, 0.7, 0.3; it follows the mouse while
// the model turns, else it stands above left of the camera. Null without a viewport.
Light* add_mesh_light() {
  Direct3D* d3d = dxDispDev->getD3D();
  Viewport* viewport = dxDispDev->getViewport();
  Light* light = nullptr;
  if (!d3d || !viewport || d3d->CreateLight(&light) != 0 || !light) return nullptr;
  D3DLIGHT data;
  data.type = D3DLIGHT_POINT;
  data.color = {1, 1, 1, 1};
  // Mode 2 keeps the fixed light although the model follows the mouse. In mode 1 a cursor at (500,
  // 350) puts the light at x = 0, y = 0.
  if (menuMeshRotation == 1)
    data.position = {static_cast<float>(menuCursorX.load()) / 50 - 10, static_cast<float>(menuCursorY.load()) / 50 - 7,
                     -10};
  else
    data.position = {-3, 3, -12};
  data.attenuation0 = 1;
  data.attenuation1 = 0.7f;
  data.attenuation2 = 0.3f;
  light->SetLight(&data);
  viewport->AddLight(light);
  return light;
}

// Accepts the null that add_mesh_light may return. The light is detached from the viewport before
// the reference from CreateLight is given up.
void remove_mesh_light(Light* light) {
  if (!light) return;
  if (Viewport* viewport = dxDispDev->getViewport()) viewport->DeleteLight(light);
  light->Release();
}

}  // namespace

void draw_glass_quad(Device* device, const MenuGlass* g) {
  const float l = static_cast<float>(g->left), t = static_cast<float>(g->top);
  const float r = static_cast<float>(g->right), b = static_cast<float>(g->bottom);
  const float* uv = g->texCoords;
  D3DTLVERTEX v[4];
  // Top left, top right, bottom left, bottom right: the zigzag order a triangle strip needs to
  // cover the rectangle with four vertices. texCoords holds left u, top v, right u, bottom v.
  const float xs[4] = {l, r, l, r}, ys[4] = {t, t, b, b};
  const float us[4] = {uv[0], uv[2], uv[0], uv[2]}, vs[4] = {uv[1], uv[1], uv[3], uv[3]};
  for (int i = 0; i < 4; ++i) {
    v[i].sx = xs[i];
    v[i].sy = ys[i];
    v[i].rhw = 1;
    v[i].color = 0xFFFFFFFF;
    v[i].specular = 0;
    v[i].tu = us[i];
    v[i].tv = vs[i];
  }
  // These states are not put back afterwards, so the next drawing on the device inherits them.
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
  device->SetTexture(0, slot_texture(kGlassTextureSlot));
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0);
}

void draw_menu_mesh() {
  Device* device = dxDispDev ? dxDispDev->getD3DDevice() : nullptr;
  if (!device || !menuMesh) return;
  Light* light = add_mesh_light();
  device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0xFF3C3C3C);  // (60, 60, 60)
  dxDispDev->clearZBuffer();
  // Ends the pass below only if it was begun here; a pass that the caller already has open must
  // stay open.
  const bool opened = !plat::flags_test(runFlags, RF_3D_PASS) && begin_3d_pass();
  const D3DMATRIX view = view_matrix({0, 0, -12}, {0, 0, 0}, {0, 1, 0}, 0);
  const D3DMATRIX world = mesh_world();
  device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
  device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  menuMesh->Draw(device, gameClock.GetStepCount(), 0);
  if (opened) end_3d_pass();
  remove_mesh_light(light);
}
