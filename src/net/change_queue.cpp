/*
 * Changes collect in one queue until a WaitingBatch swaps them all out, while the unapplied count
 * falls only through applied_one or a drop. Where both locks are needed, drainLock is taken before
 * queueLock; the reverse order could deadlock.
 */
#include "net/change_queue.h"

#include <utility>

namespace {

std::mutex queueLock;  // guards the two below
std::deque<WaitingChange> waiting;
size_t unapplied = 0;  // queued and not yet applied
std::mutex drainLock;  // one batch at a time

}  // namespace

Queued queue_change(WaitingChange change, bool behindOthers) {
  std::lock_guard lock(queueLock);
  if (behindOthers && unapplied == 0) return Queued::kNo;
  if (waiting.size() >= kMostWaitingChanges) return Queued::kFull;
  waiting.push_back(std::move(change));
  ++unapplied;
  return Queued::kYes;
}

int waiting_changes() {
  std::lock_guard lock(queueLock);
  return static_cast<int>(unapplied);
}

void drop_waiting_changes() {
  std::lock_guard drain(drainLock);
  std::lock_guard lock(queueLock);
  waiting.clear();
  unapplied = 0;
}

bool hold_loss_for_pass(int32_t connection) {
  return queue_change({kLostConnectionChange, connection, 0, {}}, true) == Queued::kYes;
}

WaitingBatch::WaitingBatch() : drain_(drainLock, std::try_to_lock) {
  // Another batch is still being applied, so this one stays empty.
  if (!drain_.owns_lock()) return;
  std::lock_guard lock(queueLock);
  changes_.swap(waiting);
}

void WaitingBatch::applied_one() {
  std::lock_guard lock(queueLock);
  // The count is unsigned and would wrap below zero.
  if (unapplied > 0) --unapplied;
}
