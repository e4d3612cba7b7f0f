// The ring of re-planning requests. Movers that find their way blocked or their path used up post a
// request from any thread; the control thread's path worker takes them. A request with a negative
// member asks for the troop's event code to be run on the control thread instead.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sys/thread.h"

// One request (7 ints, 28 bytes).
struct PathRequest {
  int32_t kind;  // always 1
  int32_t troop;
  int32_t member;  // -1: run the troop's event code
  int32_t fromCol;
  int32_t fromRow;
  int32_t toCol;
  int32_t toRow;
};
static_assert(sizeof(PathRequest) == 28);

// Guards head, tail and buffer of the ring in Push, Add, Pop and IsPending; used for nothing else.
extern plat::CriticalSection pathRequestLock;

// A ring of `capacity` places holding at most capacity - 1 requests (empty when head == tail, full
// when the tail is one place behind the head). It allocates once, when it is made.
class CPathRequestQueue {
 public:
  static constexpr int kDefaultCapacity = 100;
  explicit CPathRequestQueue(int capacity);  // outside 10..1000: kDefaultCapacity
  ~CPathRequestQueue();
  CPathRequestQueue(const CPathRequestQueue&) = delete;
  CPathRequestQueue& operator=(const CPathRequestQueue&) = delete;

  // Adds a request of kind 1; false when the ring is full (the request is dropped).
  bool Push(int fromCol, int fromRow, int toCol, int toRow, int troop, int member);
  bool Add(const PathRequest& request);
  // Takes the oldest request; false when the ring is empty.
  bool Pop(PathRequest* out);
  // Is any request for this troop queued?
  bool IsPending(int troop);
  // Requests queued; read without the lock.
  int Count() const;
  // Drops every request.
  void Clear();

 private:
  std::atomic<int> head_{0};
  std::atomic<int> tail_{0};
  int capacity_;
  PathRequest* ring_;
};

// The one ring of the game, capacity 100.
extern CPathRequestQueue pathRequests;
