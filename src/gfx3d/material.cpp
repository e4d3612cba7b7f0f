/*
 * Creates a device material and hands its record over, at construction and again on Set.
 */
#include "gfx3d/material.h"

CMaterial::CMaterial(plat::d3d::Direct3D* d3d, plat::d3d::Device* device) {
  material = plat::d3d::D3DMATERIAL{};
  material.size = sizeof material;
  material.rampSize = 16;
  material.diffuse.a = 1.0f;
  if (d3d && d3d->CreateMaterial(&materialObject) == plat::d3d::D3D_OK && materialObject) {
    materialObject->SetMaterial(&material);
    materialObject->GetHandle(device, &handle);
  }
  changed = 1;
  Set();
}

CMaterial::~CMaterial() {
  if (materialObject) materialObject->Release();
  materialObject = nullptr;
}

plat::d3d::HRESULT CMaterial::Set() {
  // Code that edits the record must set the mark itself, or Set returns 0 without handing it over.
  if (!changed) return 0;
  changed = 0;
  return materialObject ? materialObject->SetMaterial(&material) : plat::d3d::DDERR_INVALIDOBJECT;
}
