// The network messages of damage, deaths, ammunition, item use and hits on structures: byte-exact
// payload writers and the senders that queue them to every peer (mode 2) through
// `troopsHooks.gamecomSend` (the receiver is `damage_receive.h`). Payload integers are
// little-endian; every spare byte is zero.
#pragma once

#include <cstdint>

constexpr int MSG_SUB_HP = 9;                // actor, figure, damage
constexpr int MSG_DEL_BASE = 13;             // killer, figure, fall direction
constexpr int MSG_ADD_MUNI = 19;             // figure, delta
constexpr int MSG_OBJEKT_TREFFER_FERN = 26;  // damage, column, row, cell
constexpr int MSG_OBJ_AUFZU = 27;            // structure, state byte, 3 spare bytes
constexpr int MSG_DING_BENUTZEN = 36;        // troop, slot, item byte, 3 spare bytes
constexpr int MSG_HIT_STDOBJ = 38;           // actor, cell, damage

constexpr int kSubHpBytes = 12;
constexpr int kDelBaseBytes = 12;
constexpr int kAddMuniBytes = 8;
constexpr int kObjektTrefferFernBytes = 16;
constexpr int kObjAufzuBytes = 8;
constexpr int kDingBenutzenBytes = 12;
constexpr int kHitStdobjBytes = 12;

void write_ding_benutzen(uint8_t (&out)[kDingBenutzenBytes], int troop, int item, int slot);
void write_obj_aufzu(uint8_t (&out)[kObjAufzuBytes], int complex, int state);

void send_sub_hp(int actor, int figure, int damage);
void send_del_base(int killer, int figure, int direction);
void send_add_muni(int figure, int delta);
void send_objekt_treffer_fern(int damage, int col, int row, int cell);
void send_obj_aufzu(int complex, int state);
void send_ding_benutzen(int troop, int item, int slot);
void send_hit_stdobj(int actor, int cell, int damage);
