// The 3D resources of a display mode: load_models builds, once per mode, everything the battle
// view, the effect drawers, the menus and the animation scripts later pick by number; free_models
// gives it all back before a mode change and at shutdown. The display object calls both through
// displayHooks (loadModels, freeModels); sceneLight is read through displayHooks.sceneLight.
//
// load_models, in this order: the sprite texture cache; the 35 meshes of the model table (entries
// 0..31 and 497..499, every file in "modelle\" below saveDir; a mesh whose file is missing stays
// empty, unreported: battle_data.h says so once when a level starts); the projection on the device; the
// scene light on the viewport; the file textures (the smoke, rain, splash, wind and snow slots only
// when d3dMode is 4); the bitmap textures of slots 29..32; the light-map overlay texture (slot 999,
// with lightMap on its cleared pixels and uiFlags' kLightTexels16); the 15 light bitmap surfaces
// and the 310 x 700 panel surface with their pixel pointers in lightSprites; the bitmap textures
// of slots 33, 100, 34, 35, 45, 46; the five glyph textures (slots 95..99) and textFonts; the
// common material. A bitmap texture that cannot be loaded, or whose built-in bitmap is missing, is
// reported as a DirectX error naming its slot ("offsur[30].Load"), and loading goes on.
#pragma once

#include <cstdint>

#include "platform/d3d/device.h"
#include "platform/d3d/texture.h"
#include "platform/ddraw/ddraw.h"

// The bitmap surfaces: entries 0..14 the light bitmaps, 15..22 empty; entry 23 is panelSurface.
constexpr int kBitmapSurfaces = 24;
constexpr int kPanelSurfaceEntry = 23;
extern plat::d3d::Texture* bitmapSurfaces[kBitmapSurfaces];
extern plat::dd::Surface* panelSurface;

void load_models();
// Deletes the models, releases the common material, the 1000 texture slots, the bitmap and panel
// surfaces and the scene light, empties the texture fonts and clears the light-map pointers.
void free_models();
// The scene light of the mode; null while there is none.
plat::d3d::Light* scene_light();

// Everything free_models releases back to empty (tests).
void reset_model_list();
