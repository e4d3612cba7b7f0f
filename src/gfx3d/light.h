// Holders of device lights: a light record and the light object made for it. Each kind only fills
// the record in its constructor; nothing hands the record to the object, so a caller that uses a
// holder sets the light itself. A holder owns its light object and releases it when destroyed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx3d/d3d_records.h"
#include "platform/d3d/device.h"

// The 80-byte light record of the holders: the device's 76-byte light record and a flags word.
struct D3DLIGHT2 {
  uint32_t size;
  uint32_t type;  // D3DLIGHT_POINT, _SPOT, _DIRECTIONAL or D3DLIGHT_PARALLELPOINT
  plat::d3d::D3DCOLORVALUE color;
  D3DVECTOR position;
  D3DVECTOR direction;
  float range;
  float falloff;
  float attenuation0, attenuation1, attenuation2;
  float theta, phi;
  uint32_t flags;  // D3DLIGHT_ACTIVE
};
static_assert(sizeof(D3DLIGHT2) == 80 && offsetof(D3DLIGHT2, attenuation0) == 56 && offsetof(D3DLIGHT2, flags) == 76);

constexpr uint32_t D3DLIGHT_PARALLELPOINT = 4;
constexpr uint32_t D3DLIGHT_ACTIVE = 1;

class CLight {
 public:
  // The record cleared, size 80, attenuation 1, 0, 0, the largest range (the square root of the
  // largest float), falloff 1, active, and a new light object of `d3d` (none without one).
  explicit CLight(plat::d3d::Direct3D* d3d);
  ~CLight();
  CLight(const CLight&) = delete;
  CLight& operator=(const CLight&) = delete;

  D3DLIGHT2 light;
  plat::d3d::Light* lightObject = nullptr;
  uint32_t changed = 1;  // the record differs from what the object holds
};

// The colour's x, y and z are red, green and blue; its alpha stays 0.
class CPointLight : public CLight {
 public:
  CPointLight(plat::d3d::Direct3D* d3d, const D3DVECTOR& colour, const D3DVECTOR& position);
};

class CSpotLight : public CLight {
 public:
  CSpotLight(plat::d3d::Direct3D* d3d, const D3DVECTOR& colour, const D3DVECTOR& position, const D3DVECTOR& direction,
             float theta, float phi);
};

class CDirectionalLight : public CLight {
 public:
  CDirectionalLight(plat::d3d::Direct3D* d3d, const D3DVECTOR& colour, const D3DVECTOR& direction);
};

class CParallelPointLight : public CLight {
 public:
  CParallelPointLight(plat::d3d::Direct3D* d3d, const D3DVECTOR& colour, const D3DVECTOR& position);
};
