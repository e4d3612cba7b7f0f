// Holder of a device material: the material record, the handle the device gives it and the material
// object. Set hands a changed record to the object. The holder owns the object and releases it
// when destroyed.
#pragma once

#include <cstdint>

#include "platform/d3d/device.h"

class CMaterial {
 public:
  // The record cleared, size 80, ramp size 16, diffuse alpha 1; a material object of `d3d` takes
  // the record and is asked for its handle on `device`; then the record is handed over again (Set).
  CMaterial(plat::d3d::Direct3D* d3d, plat::d3d::Device* device);
  ~CMaterial();
  CMaterial(const CMaterial&) = delete;
  CMaterial& operator=(const CMaterial&) = delete;

  // When the record changed since it was last handed over: clears the mark and hands it to the
  // object again, returning that call's result. Otherwise 0.
  plat::d3d::HRESULT Set();

  plat::d3d::D3DMATERIAL material;
  uint32_t handle = 0;
  plat::d3d::Material* materialObject = nullptr;
  uint32_t changed = 1;
};
