// The particle fixture with a recording network sender and a troop maker: every message sent is
// kept with its bytes and with what a probe read of the world at the moment of sending, so tests
// can tell whether a machine told its peers before it changed anything. The troop maker stands in
// for the unit files: a troop of one figure (number 1000 + slot) in the first free slot 1..799.
#pragma once

#include <functional>
#include <vector>

#include "battle/troops/hooks.h"
#include "battle/troops/troop_tables.h"
#include "particle_fixture.h"
#include "platform/sys/byte_order.h"

struct SentMessage {
  int type;
  std::vector<uint8_t> bytes;
  int probe;  // what the fixture's probe answered when the message was sent

  int word(int i) const { return static_cast<int32_t>(read_le32(bytes.data() + 4 * i)); }
};

class SummonTest : public ParticleTest {
 protected:
  static SummonTest* self_;

  void SetUp() override {
    ParticleTest::SetUp();
    self_ = this;
    make_effect_map(32, 32, 512);
    troopsHooks.gamecomSend = [](int, const void* p, int size, int type) {
      const auto* b = static_cast<const uint8_t*>(p);
      self_->sent.push_back({type, std::vector<uint8_t>(b, b + size), self_->probe ? self_->probe(b) : 0});
      return 1;
    };
    controlHooks.createTroop = [](int unitType, int mode) { return self_->make_one_figure_troop(unitType, mode); };
  }
  void TearDown() override {
    self_ = nullptr;
    ParticleTest::TearDown();
  }

  // 0 single game, 1 host, 2 joining machine.
  void play_as(int machine) {
    log.network = machine != 0;
    log.host = machine == 1;
  }

  int make_one_figure_troop(int unitType, int mode) {
    ++troopsMade;
    int slot = mode < 0 ? -mode - 1 : -1;
    for (int s = 1; s < kRegimentSlots && slot < 0; ++s)
      if (!troops[s]) slot = s;
    if (slot < 0 || slot >= kRegimentSlots || !alloc_troop(slot) || !alloc_figure(1000 + slot, 0)) return -1;
    Troop& t = *troops[slot];
    t.unitKind = static_cast<uint8_t>(unitType);
    t.subClass = 1;
    t.figureCount = 1;
    t.fullStrength = 1;
    t.figureList[0] = static_cast<uint16_t>(1000 + slot);
    figures[1000 + slot]->troop = static_cast<int16_t>(slot);
    figures[1000 + slot]->hp = 50;
    return slot;
  }

  // Messages of one type.
  std::vector<SentMessage> sent_of(int type) const {
    std::vector<SentMessage> out;
    for (const SentMessage& m : sent)
      if (m.type == type) out.push_back(m);
    return out;
  }

  std::vector<SentMessage> sent;
  std::function<int(const uint8_t* bytes)> probe;  // reads the world as a message is sent
  int troopsMade = 0;
};

inline SummonTest* SummonTest::self_ = nullptr;
