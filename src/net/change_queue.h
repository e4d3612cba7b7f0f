// The peers' messages that wait for the battle's next pass (gamecom_receive.h applies them): one
// queue in the order they came, guarded by its own lock, which is never held while a message is
// applied. A message counts as waiting from its queueing until the pass has applied it, so one that
// must follow it (the end of a peer's changes, say) still finds it waiting while the pass works.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct WaitingChange {
  uint16_t type;  // kLostConnectionChange: the loss of `connection`
  int32_t connection;
  uint8_t ownState;  // this machine's PlayerState when it came
  std::vector<uint8_t> payload;
};
constexpr uint16_t kLostConnectionChange = 0xffff;
// Far beyond what a battle sends between two passes, even while the level loads: only a flooding
// peer reaches it.
constexpr size_t kMostWaitingChanges = 65536;

enum class Queued { kNo, kYes, kFull };
// Queues the change; with `behindOthers`, only while others wait (kNo when none does).
Queued queue_change(WaitingChange change, bool behindOthers);
// Messages waiting (those a pass has taken out and not yet applied included).
int waiting_changes();
// Drops every waiting message (the session's end); waits for a pass that applies its batch.
void drop_waiting_changes();
// A lost connection with messages still waiting: its loss waits behind them (true); false when
// nothing waits and the caller takes it now.
bool hold_loss_for_pass(int32_t connection);

// One pass's messages taken out of the queue: all that wait, or none while another pass holds its
// own batch.
class WaitingBatch {
 public:
  WaitingBatch();
  const std::deque<WaitingChange>& changes() const { return changes_; }
  void applied_one();  // one of them is applied (or refused)

 private:
  std::unique_lock<std::mutex> drain_;
  std::deque<WaitingChange> changes_;
};
