#include "campaign/camp_figures.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/error_report.h"
#include "battle/troops/troop_tables.h"
#include "campaign/camp_draw.h"
#include "data/ghlib.h"
#include "data/system_command.h"
#include "display/dxdriver_platform.h"
#include "display/work_surface.h"
#include "render/blit/sprite_draw_table.h"
#include "render/blit/tinted_sprite_drawer.h"
#include "render/primitives/palette_banks.h"
#include "render/primitives/pixel_format.h"
#include "view/figure_sprite.h"

namespace {

constexpr int kFacing = 3, kLargeFacing = 2;
constexpr int kLargeMark = 100, kTallSprite = 160, kWideSprite = 300;
constexpr int kScratchWidth = 310, kScratchHeight = 700;
constexpr int kFitWidth = 300, kFitHeight = 180;
constexpr uint32_t kShadowLevel = 7, kFullLevel = 16;

// The unit colours in paletteBanks for a scope; the menu colours come back at its end, whether
// the unit colours could be read or not.
class UnitColours {
 public:
  UnitColours() {
    const uint64_t offset = (renderFlags.load() & RF_565) ? kColourBlockOffset565 : kColourBlockOffset555;
    ok_ = grfmap && grfmap->read_data(offset, paletteBanks, kUnitColourBytes) == kUnitColourBytes;
  }
  ~UnitColours() { use_menu_colours(); }
  UnitColours(const UnitColours&) = delete;
  UnitColours& operator=(const UnitColours&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

void draw_sprite(const RleSprite* s, int32_t x, int32_t y) {
  if (s) sprite_drawer(SDT_ROW_DEFAULT, *s)(x, y, s, spriteParam);
}

// A fallen figure: its silhouette darkened, edged in red.
void draw_shadow(const RleSprite* s, int32_t x, int32_t y) {
  if (!s) return;
  const uint32_t red = red_colour() | kFullLevel << 16;
  for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) draw_sprite_tinted(x + dx, y + dy, s, red);
  draw_sprite_tinted(x, y, s, kShadowLevel << 16);
}

const RleSprite* sprite_facing(Figure& f, int figure, int facing, int anim) {
  f.facing = static_cast<uint8_t>(facing);
  f.animKind = static_cast<uint8_t>(anim);
  f.animFrame = 0;
  if (const RleSprite* s = get_figure_sprite(figure)) return s;
  // A hero's lookup wants the graphics window of a battle troop; a roster picture has none, its
  // standing sets lie on the heap, so the first frame of the facing is taken from the set itself.
  if (f.classLetter != kHeroClassLetter) return nullptr;
  const int frames = figure_animation_frames(figure);
  return frames > 0 ? animation_set_sprite(figure, anim, facing * frames) : nullptr;
}

void draw_regiment(const Troop& t) {
  const int count = std::min<int>(t.fullStrength, kMaxTroopFigures);
  const int perRow = (count + 1) / 2;
  for (int i = 0; i < count; ++i) {
    const int figure = troop_member(t, i);
    Figure* f = figure_at(figure);
    if (!f) continue;
    const RleSprite* s = sprite_facing(*f, figure, kFacing, 0);
    const int32_t x = i % perRow * 50 + 80 + (i / perRow == 0 ? 25 : 0), y = i / perRow * 60 + 240;
    if (i < t.figureCount) {
      draw_sprite(s, x, y);
    } else {
      draw_shadow(s, x, y);
    }
  }
}

// A very large figure: drawn into a scratch picture and scaled into 300 x 180 around (200, 270).
void draw_scaled(const RleSprite* s, plat::dd::Surface* card) {
  plat::dd::Surface* scratch = nullptr;
  create_surface(kScratchWidth, kScratchHeight, plat::dd::DDSCAPS_OFFSCREENPLAIN | plat::dd::DDSCAPS_SYSTEMMEMORY,
                 DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, &scratch, nullptr);
  if (!scratch) return;
  const int32_t w = std::min<int32_t>(sprite_width(*s), kScratchWidth);
  const int32_t h = std::min<int32_t>(sprite_height(*s), kScratchHeight);
  {
    SurfaceTarget target(scratch);
    if (target.ok()) draw_sprite(s, sprite_hot_x(*s), sprite_hot_y(*s));
  }
  const int32_t fitW = w * kFitHeight > h * kFitWidth ? kFitWidth : w * kFitHeight / h;
  const int32_t fitH = w * kFitHeight > h * kFitWidth ? h * kFitWidth / w : kFitHeight;
  plat::dd::Rect src{0, 0, w, h};
  plat::dd::Rect dst{200 - fitW / 2, 270 - fitH / 2, 200 - fitW / 2 + fitW, 270 - fitH / 2 + fitH};
  const int32_t r = card ? card->Blt(&dst, scratch, &src, plat::dd::DDBLT_KEYSRC) : plat::dd::DDERR_INVALIDOBJECT;
  if (r != 0) report_error(static_cast<uint32_t>(r), ERROR_KIND_DIRECTX, "Einheit");
  dxsys::dx_system().ReleaseSurface(scratch);
}

void draw_single(const Troop& t, plat::dd::Surface* card) {
  const int figure = troop_member(t, 0);
  Figure* f = figure_at(figure);
  if (!f) return;
  const RleSprite* s = sprite_facing(*f, figure, kFacing, 0);
  if (s && (sprite_width(*s) == kLargeMark || sprite_height(*s) == kLargeMark))
    s = sprite_facing(*f, figure, kLargeFacing, 1);
  if (!s) return;
  const int32_t w = sprite_width(*s), h = sprite_height(*s);
  if (h >= kTallSprite || w >= kWideSprite) {
    draw_scaled(s, card);
    return;
  }
  const int32_t cx = w < kLargeMark && h < kLargeMark ? 160 : 200;
  draw_sprite(s, cx - w / 2 + sprite_hot_x(*s), 280 - h / 2 + sprite_hot_y(*s));
}

}  // namespace

void draw_card_figures(int troop, plat::dd::Surface* card) {
  const Troop* t = troop_at(troop);
  if (!t) return;
  const UnitColours colours;
  if (!colours.ok()) return;
  if (t->fullStrength > 1) {
    draw_regiment(*t);
  } else {
    draw_single(*t, card);
  }
}
