/*
 * Runs a modal duel between two hero troops: a yes/no question first, then a fight that goes on
 * step by step until a figure falls or is gone. All progress sits in the one static duel record,
 * so a single duel runs at a time. Opening picks both heroes; later events feed the answer while
 * the question stands, redraw the box and let blows be traded once the state is DUEL_FIGHTING.
 * Clearing UF_MODAL_DIALOG closes the dialog, while dialogResult keeps the hero pair, or -1 when a
 * hero was not found.
 */
#include <cstdint>
#include <utility>

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/control/mission_opcodes.h"
#include "battle/control/realm_hostility.h"
#include "battle/troops/battle_dice.h"
#include "battle/troops/figure_damage.h"
#include "battle/troops/melee_blow.h"
#include "battle/troops/troop_kinds.h"
#include "battle/troops/troop_records.h"
#include "battle/troops/troop_tables.h"
#include "core/battle_loop.h"
#include "core/event_sound.h"
#include "core/game_clock.h"
#include "core/sound_system.h"
#include "display/display_fonts.h"
#include "display/dxdriver.h"
#include "gfx3d/model_list.h"
#include "platform/sys/crt_rand.h"
#include "render/blit/sprite_draw_table.h"
#include "render/primitives/render_target.h"
#include "ui/battle/choice_dialogs.h"
#include "ui/battle/unit_card.h"
#include "ui/screen/dialog_canvas.h"
#include "ui/screen/frame_box.h"
#include "ui/screen/modal_dialog.h"
#include "view/figure_sprite.h"

namespace {

constexpr int kNone = -1;
constexpr int kTextFont = 13;
constexpr int kChallengeSound = 4, kAcceptSound = 5, kRefuseSound = 6, kTauntSound = 7;
constexpr int kFightAnim = 3, kFightPhases = 6;
constexpr int kCardWidth = 150, kCardHeight = 90;
constexpr uint32_t kBattleCryVolume = 70, kCentrePan = 64;

constexpr DialogButton kYes{391, 450, 491, 480};
constexpr DialogButton kNo{533, 450, 633, 480};

struct Duel {
  int direction = 0;
  // heroA is the challenger, heroB the challenged: direction 0 puts the player's hero in heroA,
  // direction 1 the enemy's.
  int heroA = kNone, heroB = kNone;
  int state = DUEL_ASKING;
  // Clock step of the last exchange, or of the opening before the first one.
  int lastStep = 0;
  int sound = kNone;
  // 0 over yes, 1 over no, kNone elsewhere.
  int hover = kNone;
};
Duel duel;

// Returns 0 for an empty slot, so callers must treat 0 as "no figure".
int first_figure(int troop) { return troops[troop] ? troop_member(*troops[troop], 0) : 0; }

// The best single-figure hero of the player (owner 0), or of an owner whose realm the player's
// realm is hostile to: the highest value, the lower slot on equal values.
int best_hero(bool own) {
  const int playerRealm = playerSide[0];
  // Starting at -1 lets a hero of value 0 still be chosen.
  int best = kNone, bestValue = -1;
  for (int t = 0; t < kRegimentSlots; ++t) {
    if (!is_hero_troop(t)) continue;
    const Troop& troop = *troops[t];
    if (own != (troop.owner == 0)) continue;
    // The range checks come first because both realms index the table. A player realm out of range
    // finds no enemy at all, and open() then gives up with -1.
    if (!own && (playerRealm < 0 || playerRealm >= kSideCodes || troop.side >= kSideCodes ||
                 realmHostility[playerRealm][troop.side] != 1))
      continue;
    if (troop.value.get() > bestValue) {
      best = t;
      bestValue = troop.value.get();
    }
  }
  return best;
}

// The heroes' speech at the view's map position, (dx, 4) cells from its corner.
void duel_speech(int event, int value, int dx) {
  // Scroll pixels become cells of 42 by 34: a scroll of 420, 340 with dx 5 gives cell 15, 14.
  play_event_sound(viewScroll[0] / 42 + dx, viewScroll[1] / 34 + 4, 0, EVENT_SOUND_SPEECH, duel.heroA, event, value);
}
// Packs both slots into one number: heroes 3 and 7 give 3 * 65536 + 7 = 196615.
int pair_ab() { return duel.heroA * 65536 + duel.heroB; }

void end_dialog() { plat::flags_clear(uiFlags, UF_MODAL_DIALOG); }

void open(int direction) {
  dialogResult = 0;
  duel.hover = kNone;
  duel.direction = direction;
  duel.heroA = best_hero(true);
  duel.heroB = best_hero(false);
  if (direction == 1) std::swap(duel.heroA, duel.heroB);
  if (duel.heroA == kNone || duel.heroB == kNone) {
    dialogResult = -1;
    return end_dialog();
  }
  duel.state = DUEL_ASKING;
  // Taking the current step here holds the first blow back until the clock has moved on.
  duel.lastStep = gameClock.GetStepCount();
  duel.sound = kNone;
  dialogResult = pair_ab();
  // The challenge carries the pair the other way round, heroB in the high half; the later speeches
  // use pair_ab().
  duel_speech(kChallengeSound, duel.heroB * 65536 + duel.heroA, 5);
}

void answer(int32_t event) {
  const int32_t x = mouseX.load(), y = mouseY.load();
  const bool click = event == IE_MOUSE && leftButton.load();
  // Refreshed on every event, since the button highlight follows the pointer even without a click.
  duel.hover = kYes.contains(x, y) ? 0 : kNo.contains(x, y) ? 1 : kNone;
  if (!click) return;
  if (duel.hover == 0) {
    // Stands unless the toss below turns it into DUEL_REFUSED. When the enemy challenged there is
    // no toss, and yes starts the fight at once.
    duel.state = DUEL_FIGHTING;
    // The player challenged: the enemy refuses on a coin toss.
    if (troops[duel.heroA]->owner == 0 && (battle_die() & 1)) {
      duel.state = DUEL_REFUSED;
      duel_speech(kRefuseSound, pair_ab(), 5);
      return end_dialog();
    }
    duel_speech(kAcceptSound, pair_ab(), 5);
  } else if (duel.hover == 1) {
    duel.state = DUEL_REFUSED;
    duel_speech(kRefuseSound, pair_ab(), 5);
    end_dialog();
  }
}

void pose(int figure, int facing) {
  Figure& f = *figures[figure];
  f.facing = static_cast<uint8_t>(facing);
  f.animKind = kFightAnim;
  // Moves one phase per exchange and wraps, so 5 is followed by 0.
  f.animFrame = static_cast<uint8_t>((f.animFrame + 1) % kFightPhases);
}

void draw_fighter(int figure, int x) {
  const RleSprite* sprite = get_figure_sprite(figure);
  if (sprite == nullptr || renderTarget.renderPixels == nullptr) return;
  // A random shift of 0 to 2 pixels on each axis makes the fighters shake.
  spriteX = x + plat::rand() % 3;
  spriteY = 409 + plat::rand() % 3;
  sprite_drawer(SDT_ROW_DEFAULT, *sprite)(spriteX, spriteY, sprite, spriteParam);
}

void rest(int figure) {
  figures[figure]->animKind = 0;
  figures[figure]->animFrame = 0;
}

void cries() {
  // A new cry starts only when the last one has ended, so cries never pile up.
  const plat::HSAMPLE playing = duel.sound >= 0 ? sample_handle(duel.sound) : nullptr;
  const bool busy = playing != nullptr && plat::AIL_sample_status(playing) == plat::kSoundPlaying;
  if (!busy)
    duel.sound = play_effect_sound(nullptr, FIRST_BATTLE_CRY + plat::rand() % BATTLE_CRY_COUNT, kBattleCryVolume,
                                   kCentrePan, -1, 1);
  // rand() % 51 reaches 48, 49 or 50 in about 1 of 17 exchanges; the taunt then comes from the
  // right or the left with even chance.
  if (plat::rand() % 51 >= 48) duel_speech(kTauntSound, pair_ab(), (plat::rand() & 1) ? 15 : -5);
}

// One exchange of blows in each new step of the game clock; the dialog ends when a figure falls.
void fight() {
  const int step = gameClock.GetStepCount();
  // Several events can arrive within one step; leaving here keeps the fight at clock speed and
  // avoids taking the world lock for nothing.
  if (step == duel.lastStep) return;
  duel.lastStep = step;
  WorldLockGuard world(worldLock);
  const int a = first_figure(duel.heroA), b = first_figure(duel.heroB);
  // A hero may have lost its figure since the last step, so both are looked up and checked anew
  // under the lock.
  if (a <= 0 || b <= 0 || !figures[a] || !figures[b]) return end_dialog();
  pose(a, 2);
  pose(b, 5);
  if (lock_dialog_canvas()) {
    draw_fighter(a, 489);
    draw_fighter(b, 533);
    unlock_dialog_canvas();
  }
  // Both blows land before either figure is checked, so striking first gives heroA no shield from
  // the answer.
  damage_figure(duel.heroA, b, melee_damage(a, b));
  damage_figure(duel.heroB, a, melee_damage(b, a));
  // heroB's figure is tested first: if both drop to 0 in the same exchange, heroA wins.
  const int fallen = figures[b]->hp.get() <= 0 ? b : figures[a]->hp.get() <= 0 ? a : 0;
  if (fallen != 0) {
    rest(a);
    rest(b);
    kill_figure(fallen == b ? duel.heroA : duel.heroB, fallen, -1);
    return end_dialog();
  }
  cries();
}

void draw_cards() {
  plat::dd::Surface* panel = panelSurface;
  plat::dd::Surface* back = dxDispDev ? dxDispDev->getBackBuffer() : nullptr;
  // The panel must hold a whole card, because the full card rectangle is copied from it.
  if (!panel || !back || panel->width() < kCardWidth || panel->height() < kCardHeight) return;
  const plat::dd::Rect card{0, 0, kCardWidth, kCardHeight};
  // Both cards share the one panel, so each is copied to the back buffer before the next is drawn.
  // At x 280 and 594, 150 wide, they leave 18 pixels to each side of the frame (262 to 762).
  for (const auto& [troop, x] : {std::pair{duel.heroA, 280}, std::pair{duel.heroB, 594}}) {
    draw_unit_card(troop, first_figure(troop), panel, kCardWidth, kCardHeight);
    back->BltFast(x, 260, panel, &card, plat::dd::DDBLTFAST_WAIT);
  }
}

void draw() {
  // Pixel drawing is finished and the canvas unlocked before the card blits and the text, as
  // DirectDraw refuses blits and device contexts on a locked surface.
  if (lock_dialog_canvas()) {
    draw_frame_box(262, 209, 762, 509, 5, 3);
    if (duel.state == DUEL_ASKING) {
      draw_dialog_button(kYes, duel.hover == 0);
      draw_dialog_button(kNo, duel.hover == 1);
    }
    unlock_dialog_canvas();
  }
  draw_cards();
  plat::gdi::HDC dc = dialog_dc();
  if (!dc) return;
  plat::gdi::SetTextColor(dc, 0);
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  plat::gdi::SelectObject(dc, fonts[kTextFont]);
  plat::RECT title{280, 205, 744, 250};
  plat::gdi::DrawText(dc, "Duellforderung", -1, &title, plat::gdi::DT_CENTER | plat::gdi::DT_WORDBREAK);
  if (duel.state == DUEL_ASKING) {
    plat::RECT question{280, 350, 744, 440};
    const char* text = duel.direction == 0 ? "Fordern Sie den gegnerischen Befehlshaber heraus?"
                                           : "Nehmen Sie die Forderung des gegnerischen Befehlhaber an?";
    plat::gdi::DrawText(dc, text, -1, &question, plat::gdi::DT_CENTER | plat::gdi::DT_WORDBREAK);
    draw_button_label(dc, "Ja", plat::RECT{391, 450, 491, 480}, plat::RECT{392, 450, 491, 481});
    draw_button_label(dc, "Nein", plat::RECT{533, 450, 633, 480}, plat::RECT{534, 450, 634, 480});
  }
  release_dialog_dc(dc);
}

}  // namespace

void duel_challenge_proc(int type, int, int32_t event, void* text) {
  if (type == DIALOG_OPEN) {
    // On opening, text points to the direction; null means 0, the player's challenge.
    open(text ? *static_cast<const int32_t*>(text) : 0);
  } else if (type == DIALOG_EVENT) {
    if (duel.state == DUEL_ASKING) answer(event);
    // answer() may just have closed the dialog, so the flag is tested again before drawing.
    // Drawing precedes fight(), which paints the fighters over the fresh frame.
    if (plat::flags_test(uiFlags, UF_MODAL_DIALOG)) {
      draw();
      if (duel.state == DUEL_FIGHTING) fight();
    }
  }
  // The fight advances only when an event calls this procedure, so it needs events even while the
  // mouse rests.
  plat::flags_set(runFlags, RF_TIMER_EVENTS);
}

int duel_state() { return duel.state; }

void reset_duel_dialog() { duel = Duel{}; }
