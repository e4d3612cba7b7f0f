/*
 * Passes requests between threads in first-in, first-out order through a ring of fixed size, which
 * refuses a request when full instead of growing.
 */
#include "battle/troops/path_queue.h"

#include <mutex>

plat::CriticalSection pathRequestLock;
CPathRequestQueue pathRequests(CPathRequestQueue::kDefaultCapacity);

// ring_ is sized from the corrected capacity_, so capacity_ must stay declared before it: members
// are initialised in declaration order.
CPathRequestQueue::CPathRequestQueue(int capacity)
    : capacity_(capacity < 10 || capacity > 1000 ? kDefaultCapacity : capacity),
      ring_(new PathRequest[static_cast<size_t>(capacity_)]{}) {}

CPathRequestQueue::~CPathRequestQueue() { delete[] ring_; }

bool CPathRequestQueue::Push(int fromCol, int fromRow, int toCol, int toRow, int troop, int member) {
  return Add(PathRequest{1, troop, member, fromCol, fromRow, toCol, toRow});
}

bool CPathRequestQueue::Add(const PathRequest& request) {
  std::lock_guard<plat::CriticalSection> lock(pathRequestLock);
  const int tail = tail_.load();
  const int next = (tail + 1) % capacity_;
  // One place stays empty because head == tail already means an empty ring: with capacity 100 and
  // head 0, tail 99 is full.
  if (next == head_.load()) return false;
  ring_[tail] = request;
  tail_.store(next);
  return true;
}

bool CPathRequestQueue::Pop(PathRequest* out) {
  std::lock_guard<plat::CriticalSection> lock(pathRequestLock);
  const int head = head_.load();
  if (head == tail_.load()) return false;
  *out = ring_[head];
  head_.store((head + 1) % capacity_);
  return true;
}

// A request already popped no longer counts, even while it is being worked on.
bool CPathRequestQueue::IsPending(int troop) {
  std::lock_guard<plat::CriticalSection> lock(pathRequestLock);
  for (int i = head_.load(), tail = tail_.load(); i != tail; i = (i + 1) % capacity_)
    if (ring_[i].troop == troop) return true;
  return false;
}

int CPathRequestQueue::Count() const {
  const int head = head_.load(), tail = tail_.load();
  // After a wrap the tail lies below the head: head 98 and tail 3 of 100 give 5.
  return tail >= head ? tail - head : capacity_ + tail - head;
}

void CPathRequestQueue::Clear() {
  std::lock_guard<plat::CriticalSection> lock(pathRequestLock);
  head_.store(0);
  tail_.store(0);
}
