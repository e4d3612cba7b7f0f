#include "demodata/portrait_art.h"

#include <cmath>
#include <cstring>

#include "demodata/interface_art.h"
#include "testdata/battle_dataset.h"
#include "testdata/testdata.h"

namespace demodata {

namespace {

constexpr Rgb kSilhouette{22, 20, 26};
constexpr Rgb kRim{236, 214, 160};  // the light catching the silhouette's edge

// The silhouette: helmeted head, neck, shoulders widening to the frame's foot, and the weapon.
bool in_silhouette(float x, float y, Weapon weapon, bool mounted) {
  // A rider: his horse's head rises beside him.
  if (mounted && (near_segment(x, y, 6, 62, 9, 36, 4.5f) || near_segment(x, y, 9, 36, 3, 44, 3.2f) ||
                  in_polygon(x, y, {8, 10.5f, 12}, {33, 27, 35})))
    return true;
  const float cx = kPortraitWidth * 0.5f;
  if (in_ellipse(x, y, cx, 22, 8.5f, 10)) return true;            // head
  if (in_ellipse(x, y, cx, 14, 10, 4) && y < 16) return true;     // helmet brim
  if (x > cx - 4 && x < cx + 4 && y > 28 && y < 37) return true;  // neck
  if (in_polygon(x, y, {cx - 21, cx - 9, cx + 9, cx + 21, cx + 23, cx - 23}, {48, 35, 35, 48, 62, 62}))
    return true;  // shoulders
  switch (weapon) {
    case Weapon::sword: return near_segment(x, y, 38, 8, 38, 44, 1.4f) || near_segment(x, y, 34, 40, 42, 40, 1.2f);
    case Weapon::spear:
      return near_segment(x, y, 39, 2, 39, 62, 1.1f) ||
             in_polygon(x, y, {39, 36.5f, 39, 41.5f}, {0, 8, 11, 8});  // the head of the spear
    case Weapon::bow: {
      const float dy = (y - 30) / 26, bend = 7 * (1 - dy * dy);
      return (std::fabs(dy) <= 1 && std::fabs(x - (36 + bend)) < 1.3f) || near_segment(x, y, 36, 4, 36, 56, 0.4f);
    }
    case Weapon::staff:
      // A pointed hat over the head, the staff with its orb.
      return in_polygon(x, y, {cx - 11, cx + 2, cx + 11}, {15, -2, 15}) || near_segment(x, y, 39, 10, 39, 62, 1.2f) ||
             in_ellipse(x, y, 39, 7, 3.5f, 3.5f);
  }
  return false;
}

// A catapult seen from the side: wheels, frame, the arm cocked back with its stone.
bool in_engine(float x, float y) {
  return in_ellipse(x, y, 12, 50, 6, 6) || in_ellipse(x, y, 34, 50, 6, 6) || near_segment(x, y, 4, 44, 42, 44, 2.2f) ||
         near_segment(x, y, 28, 44, 28, 24, 1.6f) || near_segment(x, y, 24, 24, 32, 24, 1.4f) ||
         near_segment(x, y, 22, 42, 6, 30, 1.6f) || in_ellipse(x, y, 6, 27, 3.2f, 3.2f);
}

// The hero's gilded crest over his helmet.
bool in_crest(float x, float y) { return near_segment(x, y, 16, 9, 30, 7, 2.0f); }

}  // namespace

int portrait_number(int kind) { return 1 + kind; }

Canvas portrait_picture(Weapon weapon, Rgb sideColour, bool mounted) {
  Canvas c(kPortraitWidth, kPortraitHeight);
  // The backdrop: the realm's colour, bright behind the head and darker to the corners.
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float dx = (x - kPortraitWidth * 0.5f) / kPortraitWidth, dy = (y - 20) / kPortraitHeight;
    return lit(sideColour, 1.15f - 1.3f * std::sqrt(dx * dx + dy * dy));
  });
  // The figure, with a rim of light on its left edge where the backdrop is brightest.
  c.paint([&](float x, float y) -> std::optional<Rgb> {
    if (!in_silhouette(x, y, weapon, mounted)) return std::nullopt;
    return in_silhouette(x - 1.2f, y, weapon, mounted) ? kSilhouette : mixed(kSilhouette, kRim, 0.7f);
  });
  return c;
}

Canvas engine_portrait(Rgb sideColour) {
  Canvas c = portrait_picture(Weapon::sword, sideColour);
  c.paint_hard([&](float x, float y) -> std::optional<Rgb> {
    const float dx = (x - kPortraitWidth * 0.5f) / kPortraitWidth, dy = (y - 20) / kPortraitHeight;
    return lit(sideColour, 1.15f - 1.3f * std::sqrt(dx * dx + dy * dy));
  });
  c.paint([&](float x, float y) -> std::optional<Rgb> {
    if (!in_engine(x, y)) return std::nullopt;
    return in_engine(x - 1.2f, y) ? kSilhouette : mixed(kSilhouette, kRim, 0.7f);
  });
  return c;
}

Canvas hero_portrait(Rgb sideColour) {
  Canvas c = portrait_picture(Weapon::sword, sideColour);
  c.paint([&](float x, float y) -> std::optional<Rgb> {
    if (!in_crest(x, y)) return std::nullopt;
    return in_crest(x - 1.2f, y) ? Rgb{150, 120, 40} : Rgb{236, 200, 96};
  });
  return c;
}

void add_portraits(testdata::DatasetFiles& files, BankSet& banks) {
  namespace b = testdata::battle_ids;
  const Weapon weapons[kPortraitKinds] = {Weapon::sword, Weapon::spear, Weapon::bow,  Weapon::sword,
                                          Weapon::staff, Weapon::sword, Weapon::sword};
  for (int realm = 0; realm < 2; ++realm) {
    for (int kind = 0; kind < kPortraitKinds; ++kind) {
      const int entry = kFirstPortraitEntry + realm * kSecondRealmPortraits + portrait_number(kind);
      const Rgb side = realm == 0 ? kFirstSideColour : kSecondSideColour;
      const Canvas picture = kind == kEnginePortrait ? engine_portrait(side)
                             : kind == kHeroPortrait ? hero_portrait(side)
                                                     : portrait_picture(weapons[kind], side, kind == b::kCavalry);
      const std::vector<uint8_t> sprite = encode_sprite(picture, 0, 0, kFirstPortraitBank + realm, banks);
      add_art_entry(files, entry, sprite);
    }
  }
}

}  // namespace demodata
