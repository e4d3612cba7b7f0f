// The particle, weather and queue drawers' set-up on top of EffectTest: textures of one colour
// planted in texture slots and in texture-cache entries (taken back before the holders are
// released), the recorded primitives as vertices, and the colour that a planted texture leaves on
// a black back buffer, so that a test can tell which texture a drawer bound.
#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "effect_fixture.h"
#include "gfx3d/texture.h"
#include "gfx3d/texture_cache.h"

namespace gh2test {

// Opaque ARGB4444 texels and the 5-6-5 pixels they draw as.
constexpr uint16_t kRedTexel = 0xFF00, kGreenTexel = 0xF0F0, kBlueTexel = 0xF00F;
constexpr uint16_t kRed565 = 0xF800, kGreen565 = 0x07E0, kBlue565 = 0x001F;

class DrawerTest : public EffectTest {
 protected:
  void TearDown() override {
    for (int s : plantedSlots) textureSlots[s].texture = textureSlots[s].surface = nullptr;
    for (int e : plantedEntries) textureCache.entries[e].texture = textureCache.entries[e].surface = nullptr;
    EffectTest::TearDown();
  }
  void open() {
    open_display();
    fill_back(0);
  }
  // A texture of one texel in the slot.
  plat::d3d::Texture* plant_slot(int slot, uint16_t texel) {
    plat::d3d::Texture* t = texture_of(texel);
    textureSlots[slot].texture = textureSlots[slot].surface = t;
    plantedSlots.push_back(slot);
    return t;
  }
  // A texture of one texel as the cache's graphic, in an entry of size class k (edge 1 << k).
  plat::d3d::Texture* plant_graphic(int graphic, int sizeClass, uint16_t texel, TextureSizes sizes = {}) {
    plat::d3d::Texture* t = texture_of(texel);
    const int e = sizeClass * kCacheClassSize + nextEntry[sizeClass]++;
    textureCache.entries[e].texture = textureCache.entries[e].surface = t;
    textureCache.id[e] = graphic;
    textureCache.sizes[e] = sizes;
    plantedEntries.push_back(e);
    return t;
  }

  // Every DrawPrimitive's vertices, in order.
  std::vector<std::vector<plat::d3d::D3DTLVERTEX>> primitives() const {
    std::vector<std::vector<plat::d3d::D3DTLVERTEX>> out;
    for (const plat::d3d::RecordedCall& c : draws()) {
      std::vector<plat::d3d::D3DTLVERTEX> v(c.data.size() / sizeof(plat::d3d::D3DTLVERTEX));
      std::memcpy(v.data(), c.data.data(), v.size() * sizeof(plat::d3d::D3DTLVERTEX));
      out.push_back(std::move(v));
    }
    return out;
  }
  size_t bindings() const { return system.recorder->calls_named("SetTexture").size(); }

 private:
  std::vector<int> plantedSlots, plantedEntries;
  int nextEntry[kCacheClasses] = {};
};

}  // namespace gh2test
