// The hand-to-hand fight of a troop in state B_KAMPF, once a troop-tick pass (`melee_fight_tick`,
// declared with the other state handlers). Every figure either slides on into its cell, strikes
// at a structure (a siege troop without a target troop), or picks the best enemy figure within
// reach, turns toward it and strikes when its pause is over; a figure with nobody to strike stands
// and, once some of the troop fought in this pass, closes up. The struck troop joins the melee.
// When no figure is busy any more the melee ends: one-figure and block troops go idle, others form
// up again in their last formation (REIHE2 when they had none), and a troop whose enemy is gone or
// fleeing recovers and raises its victory cry.
//
// Exploding troops (class 134) blow up on contact; ghosts and wisps end themselves on reaching an
// enemy. After each of these the pass starts over, so the troop's other figures act in it too.
#pragma once

#include "battle/troops/state_handlers.h"

constexpr int kClassExploding = 134;
constexpr int kClassSiege = 'p';
constexpr int kStandWait = 9;  // a figure with nobody to strike stands once its pause is below this
constexpr int kItemFrostTouch = 4;
constexpr int kItemFrostTouchPause = 200;
constexpr int kExplosionSound = 52134;
constexpr int kVictoryCryEvent = 18;
constexpr int kMeleeGlow = 0x7f6f0000;
