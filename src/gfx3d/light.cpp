/*
 * Fills light records in two steps. The base constructor clears the record, sets the shared
 * defaults and requests a light object; the derived constructor then writes its type, its colour
 * and the geometry it needs. Fields a kind does not set keep the base values.
 */
#include "gfx3d/light.h"

#include <cfloat>
#include <cmath>

namespace {

plat::d3d::D3DCOLORVALUE light_colour(const D3DVECTOR& c) { return {c.x, c.y, c.z, 0.0f}; }

}  // namespace

CLight::CLight(plat::d3d::Direct3D* d3d) {
  light = D3DLIGHT2{};
  light.size = sizeof light;
  if (d3d) d3d->CreateLight(&lightObject);
  light.attenuation0 = 1.0f;
  light.attenuation1 = 0.0f;
  light.attenuation2 = 0.0f;
  // About 1.8e19, whose square still fits in a float.
  light.range = static_cast<float>(std::sqrt(static_cast<double>(FLT_MAX)));
  light.falloff = 1.0f;
  light.flags = D3DLIGHT_ACTIVE;
  changed = 1;
}

// Copying is deleted, so no second holder can release the same object.
CLight::~CLight() {
  if (lightObject) lightObject->Release();
  lightObject = nullptr;
}

CPointLight::CPointLight(plat::d3d::Direct3D* d3d, const D3DVECTOR& colour, const D3DVECTOR& position) : CLight(d3d) {
  light.type = plat::d3d::D3DLIGHT_POINT;
  light.color = light_colour(colour);
  light.position = position;
  changed = 1;
}

// The angles are stored unchecked: theta is the inner cone, phi the outer, both in radians.
CSpotLight::CSpotLight(plat::d3d::Direct3D* d3d, const D3DVECTOR& colour, const D3DVECTOR& position,
                       const D3DVECTOR& direction, float theta, float phi)
    : CLight(d3d) {
  light.type = plat::d3d::D3DLIGHT_SPOT;
  light.color = light_colour(colour);
  light.position = position;
  light.direction = direction;
  light.theta = theta;
  light.phi = phi;
  changed = 1;
}

// Position stays zero, since a directional light has none.
CDirectionalLight::CDirectionalLight(plat::d3d::Direct3D* d3d, const D3DVECTOR& colour, const D3DVECTOR& direction)
    : CLight(d3d) {
  light.type = plat::d3d::D3DLIGHT_DIRECTIONAL;
  light.color = light_colour(colour);
  light.direction = direction;
  changed = 1;
}

// Direction stays zero; this type takes its parallel rays' direction from the position.
CParallelPointLight::CParallelPointLight(plat::d3d::Direct3D* d3d, const D3DVECTOR& colour, const D3DVECTOR& position)
    : CLight(d3d) {
  light.type = D3DLIGHT_PARALLELPOINT;
  light.color = light_colour(colour);
  light.position = position;
  changed = 1;
}
