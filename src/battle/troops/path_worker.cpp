#include "battle/troops/path_worker.h"

#include "base/shared_flags.h"
#include "base/world_lock.h"
#include "battle/troops/hooks.h"
#include "battle/troops/path_queue.h"
#include "battle/troops/path_search.h"
#include "battle/troops/troop_tables.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"

namespace {

constexpr int kBusyWaitMs = 5;
constexpr int kBusyWaitRounds = 300;  // 1.5 s in all
constexpr int kNormalPriority = 0;
constexpr int kBelowNormalPriority = -1;

void set_control_priority(int priority) {
  if (plat::Thread* thread = threadHandles[SLOT_CONTROL].load()) plat::thread_set_priority(thread, priority);
}

// A move order being issued on another thread sets CF_BUSY; wait for it, then take the bit down.
// Within a troop step this waits with the world held: the bit is set and cleared within one hold of the
// world lock, so it is never seen set there.
void wait_for_orders() {
  for (int i = 0; i < kBusyWaitRounds && plat::flags_test(controlFlags, CF_BUSY); ++i) plat::Sleep(kBusyWaitMs);
  plat::flags_clear(controlFlags, CF_BUSY);
}

struct RetryList {
  PathRequest requests[kWorkerRetriesPerPass];
  int count = 0;
  bool full() const { return count == kWorkerRetriesPerPass; }
  void add(const PathRequest& r) { requests[count++] = r; }
};

// Plans one request; false when it was dropped without a search.
bool serve(const PathRequest& r, RetryList& retries) {
  Troop* t = r.troop >= 0 && r.troop < kTroopSlots ? troops[r.troop] : nullptr;
  const bool alive = t && t->figureCount > 0;
  if (!alive || r.member < 0 || r.member >= troop_figure_count(*t)) {
    if (alive && r.member < 0 && t->hasEventCode) troopsHooks.runMicrocode(r.troop, troopsHooks.passTicks());
    return false;
  }
  if (r.toCol < 1 && r.toRow < 1) return false;

  if (r.member == 0 && (t->moveFlags & 1)) {
    const int result = find_troop_path(r.fromCol, r.fromRow, r.toCol, r.toRow, r.troop, PATH_IGNORE_TARGET);
    if (result < 0 && !retries.full())
      retries.add(r);
    else if (result <= 0 && troopPaths[r.troop])
      troopPaths[r.troop]->last = kPathNone;
    return true;
  }

  const int figure = troop_member(*t, r.member);
  if (figure < 1 || figure >= kCopyFigureBase || !figures[figure] || !figureMotions[figure]) return false;
  FigureMotion& m = *figureMotions[figure];
  m.pathStatus = kPathSearching;
  const int result = find_figure_path(r.fromCol, r.fromRow, r.toCol, r.toRow, r.troop, r.member, PATH_IGNORE_TARGET);
  if (result > 0) return true;
  if (result < 0 && !retries.full()) {
    const int before = t->pathRetries;
    t->pathRetries = static_cast<uint8_t>(before + 1);
    if (before < kMemberRetryLimit) {
      retries.add(r);
      return true;
    }
  }
  m.pathStatus = kPathNone;
  t->pathRetries = 0;
  return true;
}

}  // namespace

void run_path_worker() {
  PathRequest request;
  if (!pathRequests.Pop(&request)) return;
  set_control_priority(kNormalPriority);
  RetryList retries;
  int handled = 0;
  for (;;) {
    wait_for_orders();
    // A request is served with the world held; the wait for orders runs without it at the pass's
    // level (within a troop step the step holds it already).
    WorldLockGuard world(worldLock);
    if (serve(request, retries) && troopsHooks.multiplayerOn()) {
      const Troop* t = troops[request.troop];
      if (t && t->controller < 5) troopsHooks.sendForceUnitTo(request.troop);
    }
    ++handled;
    if (handled == kWorkerRequestsPerPass || retries.full() || !pathRequests.Pop(&request)) break;
  }
  for (int i = 0; i < retries.count; ++i) pathRequests.Add(retries.requests[i]);
  if (plat::processor_count() == 1) set_control_priority(kBelowNormalPriority);
}
