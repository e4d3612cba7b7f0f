// The troop, figure, path and motion records of a battle. Their byte layouts are those of level
// files, save games and network messages: every field sits at a fixed offset, integers are
// little-endian, and unnamed bytes are carried unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sys/addrwin.h"

constexpr int kMaxTroopFigures = 20;  // length of a troop's figure list
constexpr int kTroopPathDirs = 28;    // directions a TroopPath holds
constexpr int kFigurePathDirs = 40;   // directions a FigureMotion holds
constexpr uint8_t kPathNone = 255;
constexpr uint8_t kPathRequested = 254;
constexpr uint8_t kPathSearching = 253;
constexpr uint8_t kPathEnd = 12;  // a direction of 12 or more ends a path
constexpr uint8_t kHeroClassLetter = 'q';

// The troop's `state`.
enum TroopState : uint8_t {
  B_NIX = 0,
  B_BEWEGEN = 1,
  B_GOON = 2,
  B_KAMPF = 3,
  B_FERNKAMP = 4,
  B_MAGIE = 5,
  B_START = 6,
  B_LANDE = 7,
  B_FORM = 8,
  B_BESCHUSS = 9,
  B_MOVEUNIT = 10,
  B_LAUFEN = 11,
  B_FLUCHT = 12,
  B_FASTUNIT = 13,
  B_ROTUNIT = 14,
  B_ATTACK = 15,
  B_SMT_MOVE = 16,
  B_SMT_FORM = 17,
  B_SMT_RUN = 18,
  B_FLUCHT_2 = 19,
  B_SMT_GO = 20,
  B_FOLLOW_U = 21,
  B_FOLLOW_A = 22,
  B_AUFTRAG = 23,
  B_BAU_AUF = 24,
  B_UNITATTACK = 25,
  B_WARTEN = 26,
  B_HALTEN = 27,
  G_BEWEGEN = 28,
  G_ANGRIFF = 29,
  G_RUECKZUG = 30,
  G_DECKUNG = 31,
  G_TARNEN = 32,
  B_WEHREN = 33,
};
constexpr uint8_t kStateAboardTransport = 100;  // riding in a transport map object (type 47)

// One regiment (509 bytes).
struct Troop {
  char name[80];                      // +0
  char text[80];                      // +80
  uint8_t side;                       // +160  13 = hostile to all
  uint8_t unitKind;                   // +161  17..213
  uint8_t subClass;                   // +162
  uint8_t troopClass;                 // +163  'q' hero
  uint8_t groupClass;                 // +164
  uint8_t morale;                     // +165
  uint8_t chargeThreshold;            // +166
  uint8_t meleeBonus;                 // +167
  uint8_t rangedBonus;                // +168
  uint8_t reserved169;                // +169
  uint8_t figureCount;                // +170  living figures, 0 = destroyed
  uint8_t fullStrength;               // +171  length of the figure list
  uint8_t reserved172[2];             // +172  (+173 a unit value)
  uint8_t moveFlags;                  // +174  not 0: moves as one block
  uint8_t mapFlags;                   // +175  bit 0 off the map
  uint8_t scanDirection;              // +176
  uint8_t size;                       // +177
  uint8_t buildKind;                  // +178
  uint8_t troopFlags;                 // +179
  uint8_t unitValue180;               // +180
  uint8_t hasEventCode;               // +181
  uint8_t reserved182[2];             // +182  25 and 60 at creation
  uint8_t castTime;                   // +184
  uint8_t level;                      // +185
  uint8_t unitValues186[8];           // +186
  uint8_t owner;                      // +194
  uint8_t attackFlags;                // +195
  uint8_t rangedKind;                 // +196
  uint8_t missileFlags;               // +197
  uint8_t shortRange;                 // +198
  uint8_t shortRangedValue;           // +199
  uint8_t longRange;                  // +200
  uint8_t longRangedValue;            // +201
  uint8_t missileArmour;              // +202
  uint8_t itemCooldown[5];            // +203
  uint8_t speed;                      // +208
  uint8_t speed2;                     // +209
  uint8_t staminaValue;               // +210
  uint8_t initiative;                 // +211
  uint8_t melee;                      // +212
  uint8_t reserved213[2];             // +213
  uint8_t armour;                     // +215
  uint8_t fearFactor;                 // +216
  uint8_t overrun;                    // +217
  uint8_t controller;                 // +218  1 local, 2..4 computer, above 4 remote, 255 none
  uint8_t magic;                      // +219
  uint8_t facing;                     // +220  0..5
  uint8_t allowedFormations;          // +221
  uint8_t formation;                  // +222
  uint8_t groupFormation;             // +223
  uint8_t aiValue224;                 // +224
  le16 value;                         // +225
  le16 hitPoints;                     // +227
  le16 unitValue229;                  // +229
  le16 experience;                    // +231
  le16 deployCol;                     // +233
  le16 deployRow;                     // +235
  le16 figureList[kMaxTroopFigures];  // +237  member 0 is the leader
  uint8_t state;                      // +277  TroopState
  uint8_t groupMoraleBonus;           // +278
  uint8_t unitValue279;               // +279
  uint8_t pathRetries;                // +280
  uint8_t items[5];                   // +281  item id + 1, bit 7 used up
  uint8_t orderHistory[20];           // +286  five 4-byte entries
  uint8_t orderHistoryCount;          // +306
  le16 unitTypeId;                    // +307
  les32 speedPercent;                 // +309
  les32 sightCountdown;               // +313
  les32 targetTroop;                  // +317  -1 none
  les32 fightMode;                    // +321
  Addr32 eventCode;                   // +325  level-heap buffer
  les32 groupLink;                    // +329  leader * 65536 + next, 0xffff ends
  les32 lastAttackOrder;              // +333
  les32 timeTestStart;                // +337
  les32 targetCell;                   // +341
  les32 reserved345;                  // +345
  les32 aiStance;                     // +349
  les32 eventCodeSize;                // +353  used length | capacity << 16
  les32 moveTarget;                   // +357
  les32 buildSite;                    // +361
  les32 resumeState;                  // +365
  uint8_t targetFacing;               // +369
  uint8_t targetFormation;            // +370
  uint8_t reserved371[2];             // +371
  le16 unitValues373[2];              // +373
  le16 unitValues377[8];              // +377  (+381 fearless campaign troop)
  uint8_t reserved393[8];             // +393
  les16 attackCol;                    // +401
  les16 attackRow;                    // +403
  les16 spellTarget;                  // +405  -1 none
  uint8_t reserved407[6];             // +407
  le32 effectRefs[5];                 // +413  kind << 28 | sub << 24 | index into troopEffects
  le16 occupiedComplex;               // +433  complex index + 1
  uint8_t reserved435[2];             // +435
  le16 armyUnitRef;                   // +437
  le16 eventCodeWait;                 // +439  bit 0: waits for its event code
  le16 castFails;                     // +441
  uint8_t strikeCount;                // +443
  uint8_t rangedStartMark;            // +444
  le16 spriteSize;                    // +445
  uint8_t weatherSensitive;           // +447
  int8_t fireDamage;                  // +448
  le16 noiseSound;                    // +449
  le16 reserved451;                   // +451
  le16 footstepSound1;                // +453
  le16 footstepSound2;                // +455
  le16 battleCrySound;                // +457
  le16 shotSound;                     // +459
  le16 deathSound;                    // +461
  le16 missileSound;                  // +463
  uint8_t reserved465[4];             // +465
  uint8_t soundVariants[4];           // +469  battle cry, shot, death, missile
  uint8_t reserved473;                // +473
  uint8_t soundSetSingle;             // +474
  uint8_t soundSet;                   // +475
  uint8_t reserved476;                // +476
  uint8_t timeTestPending;            // +477
  uint8_t abilityPoints;              // +478
  int8_t killingBlows;                // +479
  uint8_t aiValue480;                 // +480
  les32 soundTime;                    // +481
  le16 summoner;                      // +485
  uint8_t reserved487[10];            // +487
  les32 transportRef;                 // +497
  le16 aiValue501;                    // +501
  uint8_t reserved503[6];             // +503
};

// One soldier (68 bytes; heroes have the 108-byte HeroFigure).
struct Figure {
  uint8_t classLetter;    // +0   'q' hero
  uint8_t meleeCooldown;  // +1
  uint8_t facing;         // +2   0..11
  uint8_t height;         // +3
  uint8_t animKind;       // +4
  uint8_t animFrame;      // +5
  uint8_t figureFlags;    // +6
  uint8_t altitude;       // +7
  uint8_t reload;         // +8
  uint8_t actionTimer;    // +9
  les32 cell;             // +10
  les16 troop;            // +14
  les16 col;              // +16
  les16 row;              // +18
  les16 pixelX;           // +20
  les16 pixelY;           // +22
  les16 hp;               // +24
  uint8_t figureMarks;    // +26
  uint8_t ammo;           // +27
  Addr32 anims[10];       // +28  below 10000 = none
};

struct HeroFigure {
  Figure base;        // +0
  Addr32 anims2[10];  // +68  second animation set
};

// The single path of a block-moving troop (40 bytes).
struct TroopPath {
  uint8_t last;                  // +0  last direction index; 255 none, 254 requested
  uint8_t step;                  // +1
  uint8_t waitCount;             // +2
  uint8_t turnCounter;           // +3
  uint8_t curDir;                // +4
  int8_t endOffsetX;             // +5
  int8_t endOffsetY;             // +6
  uint8_t dirs[kTroopPathDirs];  // +7
  uint8_t reserved35[5];         // +35
};

// Motion and path state of one figure (117 bytes).
struct FigureMotion {
  le32 delay;                         // +0
  les16 moveDone;                     // +4
  les16 moveTotal;                    // +6
  les16 moveDx;                       // +8
  les16 moveDy;                       // +10
  les16 moveError;                    // +12
  les16 moveSignY;                    // +14
  les16 moveSignX;                    // +16
  les16 moveCarry;                    // +18
  les16 speed;                        // +20
  les16 waitTicks;                    // +22
  les16 motionFlags;                  // +24
  les16 targetCol;                    // +26
  les16 targetRow;                    // +28
  les16 slotCol;                      // +30
  les16 slotRow;                      // +32
  uint8_t arrivals;                   // +34
  uint8_t stepFlags;                  // +35
  uint8_t isLeader;                   // +36
  uint8_t pathStatus;                 // +37  255 none, 254 requested, 253 searching, else last index
  uint8_t pathStep;                   // +38
  uint8_t blockedTicks;               // +39
  uint8_t animTicks;                  // +40
  uint8_t lastDir;                    // +41
  uint8_t pathDirs[kFigurePathDirs];  // +42  (+76 followFigure, +78 followCell share the tail)
  uint8_t trail[24];                  // +82  8 entries of 3 bytes, newest first
  uint8_t trailCount;                 // +106
  uint8_t trailFollow;                // +107  12 = not yet started
  // +108: member number (0..19) whose footsteps are followed. The stored layout gives this field
  // two bytes of which the second is the first byte of `stamina`, so only this one byte is ours.
  uint8_t trailFigure;  // +108
  les16 stamina;        // +109
  les16 staminaTime;    // +111
  le16 fireTime;        // +113
  le16 areaMask;        // +115

  // File-mode following, stored in the last six bytes of `pathDirs` (only figures without a route
  // of their own use them).
  static constexpr size_t kFollowFigureAt = 76 - 42;
  static constexpr size_t kFollowCellAt = 78 - 42;
  int16_t followFigure() const;
  void setFollowFigure(int16_t figure);
  int32_t followCell() const;
  void setFollowCell(int32_t cell);
};

#define GH2_FIELD_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field)

static_assert(sizeof(Troop) == 509 && alignof(Troop) == 1);
GH2_FIELD_AT(Troop, text, 80);
GH2_FIELD_AT(Troop, side, 160);
GH2_FIELD_AT(Troop, unitKind, 161);
GH2_FIELD_AT(Troop, subClass, 162);
GH2_FIELD_AT(Troop, troopClass, 163);
GH2_FIELD_AT(Troop, groupClass, 164);
GH2_FIELD_AT(Troop, morale, 165);
GH2_FIELD_AT(Troop, chargeThreshold, 166);
GH2_FIELD_AT(Troop, meleeBonus, 167);
GH2_FIELD_AT(Troop, rangedBonus, 168);
GH2_FIELD_AT(Troop, figureCount, 170);
GH2_FIELD_AT(Troop, fullStrength, 171);
GH2_FIELD_AT(Troop, moveFlags, 174);
GH2_FIELD_AT(Troop, mapFlags, 175);
GH2_FIELD_AT(Troop, scanDirection, 176);
GH2_FIELD_AT(Troop, size, 177);
GH2_FIELD_AT(Troop, buildKind, 178);
GH2_FIELD_AT(Troop, troopFlags, 179);
GH2_FIELD_AT(Troop, hasEventCode, 181);
GH2_FIELD_AT(Troop, castTime, 184);
GH2_FIELD_AT(Troop, level, 185);
GH2_FIELD_AT(Troop, owner, 194);
GH2_FIELD_AT(Troop, attackFlags, 195);
GH2_FIELD_AT(Troop, rangedKind, 196);
GH2_FIELD_AT(Troop, missileFlags, 197);
GH2_FIELD_AT(Troop, shortRange, 198);
GH2_FIELD_AT(Troop, shortRangedValue, 199);
GH2_FIELD_AT(Troop, longRange, 200);
GH2_FIELD_AT(Troop, longRangedValue, 201);
GH2_FIELD_AT(Troop, missileArmour, 202);
GH2_FIELD_AT(Troop, itemCooldown, 203);
GH2_FIELD_AT(Troop, speed, 208);
GH2_FIELD_AT(Troop, speed2, 209);
GH2_FIELD_AT(Troop, staminaValue, 210);
GH2_FIELD_AT(Troop, initiative, 211);
GH2_FIELD_AT(Troop, melee, 212);
GH2_FIELD_AT(Troop, armour, 215);
GH2_FIELD_AT(Troop, fearFactor, 216);
GH2_FIELD_AT(Troop, overrun, 217);
GH2_FIELD_AT(Troop, controller, 218);
GH2_FIELD_AT(Troop, magic, 219);
GH2_FIELD_AT(Troop, facing, 220);
GH2_FIELD_AT(Troop, allowedFormations, 221);
GH2_FIELD_AT(Troop, formation, 222);
GH2_FIELD_AT(Troop, groupFormation, 223);
GH2_FIELD_AT(Troop, value, 225);
GH2_FIELD_AT(Troop, hitPoints, 227);
GH2_FIELD_AT(Troop, experience, 231);
GH2_FIELD_AT(Troop, deployCol, 233);
GH2_FIELD_AT(Troop, deployRow, 235);
GH2_FIELD_AT(Troop, figureList, 237);
GH2_FIELD_AT(Troop, state, 277);
GH2_FIELD_AT(Troop, groupMoraleBonus, 278);
GH2_FIELD_AT(Troop, pathRetries, 280);
GH2_FIELD_AT(Troop, items, 281);
GH2_FIELD_AT(Troop, orderHistory, 286);
GH2_FIELD_AT(Troop, orderHistoryCount, 306);
GH2_FIELD_AT(Troop, unitTypeId, 307);
GH2_FIELD_AT(Troop, speedPercent, 309);
GH2_FIELD_AT(Troop, sightCountdown, 313);
GH2_FIELD_AT(Troop, targetTroop, 317);
GH2_FIELD_AT(Troop, fightMode, 321);
GH2_FIELD_AT(Troop, eventCode, 325);
GH2_FIELD_AT(Troop, groupLink, 329);
GH2_FIELD_AT(Troop, lastAttackOrder, 333);
GH2_FIELD_AT(Troop, timeTestStart, 337);
GH2_FIELD_AT(Troop, targetCell, 341);
GH2_FIELD_AT(Troop, aiStance, 349);
GH2_FIELD_AT(Troop, eventCodeSize, 353);
GH2_FIELD_AT(Troop, moveTarget, 357);
GH2_FIELD_AT(Troop, buildSite, 361);
GH2_FIELD_AT(Troop, resumeState, 365);
GH2_FIELD_AT(Troop, targetFacing, 369);
GH2_FIELD_AT(Troop, targetFormation, 370);
GH2_FIELD_AT(Troop, unitValues373, 373);
GH2_FIELD_AT(Troop, unitValues377, 377);
GH2_FIELD_AT(Troop, reserved393, 393);
GH2_FIELD_AT(Troop, attackCol, 401);
GH2_FIELD_AT(Troop, attackRow, 403);
GH2_FIELD_AT(Troop, spellTarget, 405);
GH2_FIELD_AT(Troop, effectRefs, 413);
GH2_FIELD_AT(Troop, occupiedComplex, 433);
GH2_FIELD_AT(Troop, armyUnitRef, 437);
GH2_FIELD_AT(Troop, eventCodeWait, 439);
GH2_FIELD_AT(Troop, castFails, 441);
GH2_FIELD_AT(Troop, strikeCount, 443);
GH2_FIELD_AT(Troop, rangedStartMark, 444);
GH2_FIELD_AT(Troop, spriteSize, 445);
GH2_FIELD_AT(Troop, weatherSensitive, 447);
GH2_FIELD_AT(Troop, fireDamage, 448);
GH2_FIELD_AT(Troop, noiseSound, 449);
GH2_FIELD_AT(Troop, footstepSound1, 453);
GH2_FIELD_AT(Troop, footstepSound2, 455);
GH2_FIELD_AT(Troop, battleCrySound, 457);
GH2_FIELD_AT(Troop, shotSound, 459);
GH2_FIELD_AT(Troop, deathSound, 461);
GH2_FIELD_AT(Troop, missileSound, 463);
GH2_FIELD_AT(Troop, soundVariants, 469);
GH2_FIELD_AT(Troop, soundSetSingle, 474);
GH2_FIELD_AT(Troop, soundSet, 475);
GH2_FIELD_AT(Troop, timeTestPending, 477);
GH2_FIELD_AT(Troop, abilityPoints, 478);
GH2_FIELD_AT(Troop, killingBlows, 479);
GH2_FIELD_AT(Troop, aiValue480, 480);
GH2_FIELD_AT(Troop, soundTime, 481);
GH2_FIELD_AT(Troop, summoner, 485);
GH2_FIELD_AT(Troop, reserved487, 487);
GH2_FIELD_AT(Troop, transportRef, 497);
GH2_FIELD_AT(Troop, aiValue501, 501);
GH2_FIELD_AT(Troop, reserved503, 503);

static_assert(sizeof(Figure) == 68 && alignof(Figure) == 1);
GH2_FIELD_AT(Figure, meleeCooldown, 1);
GH2_FIELD_AT(Figure, facing, 2);
GH2_FIELD_AT(Figure, height, 3);
GH2_FIELD_AT(Figure, animKind, 4);
GH2_FIELD_AT(Figure, animFrame, 5);
GH2_FIELD_AT(Figure, figureFlags, 6);
GH2_FIELD_AT(Figure, altitude, 7);
GH2_FIELD_AT(Figure, reload, 8);
GH2_FIELD_AT(Figure, actionTimer, 9);
GH2_FIELD_AT(Figure, cell, 10);
GH2_FIELD_AT(Figure, troop, 14);
GH2_FIELD_AT(Figure, col, 16);
GH2_FIELD_AT(Figure, row, 18);
GH2_FIELD_AT(Figure, pixelX, 20);
GH2_FIELD_AT(Figure, pixelY, 22);
GH2_FIELD_AT(Figure, hp, 24);
GH2_FIELD_AT(Figure, figureMarks, 26);
GH2_FIELD_AT(Figure, ammo, 27);
GH2_FIELD_AT(Figure, anims, 28);
static_assert(sizeof(HeroFigure) == 108 && alignof(HeroFigure) == 1);
GH2_FIELD_AT(HeroFigure, anims2, 68);

static_assert(sizeof(TroopPath) == 40 && alignof(TroopPath) == 1);
GH2_FIELD_AT(TroopPath, step, 1);
GH2_FIELD_AT(TroopPath, waitCount, 2);
GH2_FIELD_AT(TroopPath, turnCounter, 3);
GH2_FIELD_AT(TroopPath, curDir, 4);
GH2_FIELD_AT(TroopPath, endOffsetX, 5);
GH2_FIELD_AT(TroopPath, endOffsetY, 6);
GH2_FIELD_AT(TroopPath, dirs, 7);
GH2_FIELD_AT(TroopPath, reserved35, 35);

static_assert(sizeof(FigureMotion) == 117 && alignof(FigureMotion) == 1);
GH2_FIELD_AT(FigureMotion, moveDone, 4);
GH2_FIELD_AT(FigureMotion, moveTotal, 6);
GH2_FIELD_AT(FigureMotion, moveDx, 8);
GH2_FIELD_AT(FigureMotion, moveDy, 10);
GH2_FIELD_AT(FigureMotion, moveError, 12);
GH2_FIELD_AT(FigureMotion, moveSignY, 14);
GH2_FIELD_AT(FigureMotion, moveSignX, 16);
GH2_FIELD_AT(FigureMotion, moveCarry, 18);
GH2_FIELD_AT(FigureMotion, speed, 20);
GH2_FIELD_AT(FigureMotion, waitTicks, 22);
GH2_FIELD_AT(FigureMotion, motionFlags, 24);
GH2_FIELD_AT(FigureMotion, targetCol, 26);
GH2_FIELD_AT(FigureMotion, targetRow, 28);
GH2_FIELD_AT(FigureMotion, slotCol, 30);
GH2_FIELD_AT(FigureMotion, slotRow, 32);
GH2_FIELD_AT(FigureMotion, arrivals, 34);
GH2_FIELD_AT(FigureMotion, stepFlags, 35);
GH2_FIELD_AT(FigureMotion, isLeader, 36);
GH2_FIELD_AT(FigureMotion, pathStatus, 37);
GH2_FIELD_AT(FigureMotion, pathStep, 38);
GH2_FIELD_AT(FigureMotion, blockedTicks, 39);
GH2_FIELD_AT(FigureMotion, animTicks, 40);
GH2_FIELD_AT(FigureMotion, lastDir, 41);
GH2_FIELD_AT(FigureMotion, pathDirs, 42);
GH2_FIELD_AT(FigureMotion, trail, 82);
GH2_FIELD_AT(FigureMotion, trailCount, 106);
GH2_FIELD_AT(FigureMotion, trailFollow, 107);
GH2_FIELD_AT(FigureMotion, trailFigure, 108);
GH2_FIELD_AT(FigureMotion, stamina, 109);
GH2_FIELD_AT(FigureMotion, staminaTime, 111);
GH2_FIELD_AT(FigureMotion, fireTime, 113);
GH2_FIELD_AT(FigureMotion, areaMask, 115);

// Bounded readers for counts and path indexes that come from save games and peers.

// Living figures, at most the length of the figure list.
inline int troop_figure_count(const Troop& t) {
  return t.figureCount < kMaxTroopFigures ? t.figureCount : kMaxTroopFigures;
}
// Length of the figure list (living and dead), at most 20.
inline int troop_full_strength(const Troop& t) {
  return t.fullStrength < kMaxTroopFigures ? t.fullStrength : kMaxTroopFigures;
}
// Figure index of member i, 0 when i lies outside the figure list.
inline int troop_member(const Troop& t, int i) { return i >= 0 && i < kMaxTroopFigures ? t.figureList[i].get() : 0; }

// Index of the last direction of a usable troop path, -1 when there is none (no path, requested,
// or an index past the 28 stored directions).
inline int troop_path_last(const TroopPath& p) { return p.last < kTroopPathDirs ? p.last : -1; }
// Direction i of a troop path; kPathEnd past the path's end or its storage.
inline int troop_path_dir(const TroopPath& p, int i) {
  const int last = troop_path_last(p);
  return i >= 0 && i <= last ? p.dirs[i] : kPathEnd;
}
// Index of the last direction of a figure's own route, -1 when there is none (no path, requested,
// being searched, or an index past the 40 stored directions).
inline int figure_path_last(const FigureMotion& m) { return m.pathStatus < kFigurePathDirs ? m.pathStatus : -1; }
inline int figure_path_dir(const FigureMotion& m, int i) {
  const int last = figure_path_last(m);
  return i >= 0 && i <= last ? m.pathDirs[i] : kPathEnd;
}
