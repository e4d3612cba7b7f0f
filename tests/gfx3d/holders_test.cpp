/*
 * Checks the objects that hold Direct3D lights and materials, and the random number helper. The
 * fixture builds a small surface, a Direct3D object and a software device on that surface, and the
 * tests construct holders from them and compare the records they fill in. A material passes its
 * record on when constructed and later through Set, which acts only when the changed mark is set.
 * Holders are locals of each test, so they are gone before the fixture releases the objects they
 * were made from.
 */
#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "gfx3d/light.h"
#include "gfx3d/material.h"
#include "gfx3d/random_unit.h"
#include "platform/d3d/reset.h"
#include "platform/ddraw/ddraw.h"
#include "platform/sys/crt_rand.h"
#include "support/testsupport.h"

namespace {

class Holders : public ::testing::Test {
 protected:
  Holders() {
    plat::dd::SurfaceDesc d;
    d.width = 8;
    d.height = 8;
    EXPECT_EQ(plat::dd::create_surface(d, &surface), plat::dd::DD_OK);
    EXPECT_EQ(plat::d3d::create_direct3d(&d3d), plat::d3d::D3D_OK);
    device = plat::d3d::create_soft_device(surface);
  }
  ~Holders() override {
    // The device is released first because it was created on the surface, which goes last.
    device->Release();
    d3d->Release();
    plat::dd::release_surface(surface);
  }
  // As the first member it is constructed before the constructor body creates anything and
  // destroyed after the destructor body has released everything.
  gh2test::ResetState state{plat::reset_d3d_state};
  plat::dd::Surface* surface = nullptr;
  plat::d3d::Direct3D* d3d = nullptr;
  plat::d3d::Device* device = nullptr;
};

TEST_F(Holders, EveryLightStartsActiveWithoutAttenuationOrRangeLimit) {
  const CPointLight light(d3d, {1, 0.5f, 0.25f}, {1, 2, 3});
  EXPECT_NE(light.lightObject, nullptr);
  EXPECT_EQ(light.light.size, 80u);
  EXPECT_EQ(light.light.attenuation0, 1.0f);
  EXPECT_EQ(light.light.attenuation1, 0.0f);
  EXPECT_EQ(light.light.attenuation2, 0.0f);
  // About 1.8e19, the largest distance whose square still fits in a float.
  EXPECT_EQ(light.light.range, static_cast<float>(std::sqrt(static_cast<double>(FLT_MAX))));
  EXPECT_EQ(light.light.falloff, 1.0f);
  EXPECT_EQ(light.light.flags, D3DLIGHT_ACTIVE);
  // A new light is marked as changed, whereas a new material is not, having already handed its
  // record over.
  EXPECT_EQ(light.changed, 1u);
}

TEST_F(Holders, EachLightKindFillsItsOwnFields) {
  const D3DVECTOR colour{0.2f, 0.4f, 0.6f}, pos{1, 2, 3}, dir{0, -1, 0};
  const CPointLight point(d3d, colour, pos);
  const CSpotLight spot(d3d, colour, pos, dir, 0.3f, 0.6f);
  const CDirectionalLight directional(d3d, colour, dir);
  const CParallelPointLight parallel(d3d, colour, pos);

  EXPECT_EQ(point.light.type, plat::d3d::D3DLIGHT_POINT);
  EXPECT_EQ(spot.light.type, plat::d3d::D3DLIGHT_SPOT);
  EXPECT_EQ(directional.light.type, plat::d3d::D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(parallel.light.type, D3DLIGHT_PARALLELPOINT);
  for (const CLight* l : {static_cast<const CLight*>(&point), static_cast<const CLight*>(&spot),
                          static_cast<const CLight*>(&directional), static_cast<const CLight*>(&parallel)}) {
    EXPECT_EQ(l->light.color.r, 0.2f);
    EXPECT_EQ(l->light.color.g, 0.4f);
    EXPECT_EQ(l->light.color.b, 0.6f);
    EXPECT_EQ(l->light.color.a, 0.0f);
  }
  EXPECT_EQ(point.light.position.z, 3.0f);
  // A field that a light's kind does not use stays 0, here the direction of a point light and
  // below the position of a directional one.
  EXPECT_EQ(point.light.direction.y, 0.0f);
  EXPECT_EQ(spot.light.direction.y, -1.0f);
  EXPECT_EQ(spot.light.theta, 0.3f);
  EXPECT_EQ(spot.light.phi, 0.6f);
  EXPECT_EQ(directional.light.direction.y, -1.0f);
  EXPECT_EQ(directional.light.position.x, 0.0f);
  EXPECT_EQ(parallel.light.position.y, 2.0f);
}

TEST_F(Holders, MaterialHandsItsRecordOverAndGetsAHandle) {
  CMaterial m(d3d, device);
  ASSERT_NE(m.materialObject, nullptr);
  EXPECT_EQ(m.handle, m.materialObject->handle());
  EXPECT_NE(m.handle, 0u);
  EXPECT_EQ(m.changed, 0u);
  EXPECT_EQ(m.material.size, 80u);
  EXPECT_EQ(m.material.rampSize, 16u);
  EXPECT_EQ(m.material.diffuse.a, 1.0f);
  EXPECT_EQ(m.materialObject->data().rampSize, 16u);

  // Set hands over only a changed record.
  m.material.diffuse.r = 0.5f;
  // The record was edited without setting the mark, so Set succeeds but the material object keeps
  // its old red of 0.
  EXPECT_EQ(m.Set(), 0);
  EXPECT_EQ(m.materialObject->data().diffuse.r, 0.0f);
  m.changed = 1;
  EXPECT_EQ(m.Set(), plat::d3d::D3D_OK);
  EXPECT_EQ(m.materialObject->data().diffuse.r, 0.5f);
  EXPECT_EQ(m.changed, 0u);
  EXPECT_EQ(plat::d3d::material_from_handle(m.handle), m.materialObject);
}

TEST(RandomUnit, SpansZeroToOneInclusive) {
  // The seed whose first value is the generator's largest, 32767.
  plat::srand(1106900357u);
  // This has to be the first draw after seeding. The result 1.0 means the divisor is 32767 itself,
  // not 32768.
  EXPECT_EQ(random_unit(), 1.0f);
  for (int i = 0; i < 1000; ++i) {
    const float r = random_unit();
    EXPECT_GE(r, 0.0f);
    EXPECT_LE(r, 1.0f);
  }
}

}  // namespace
