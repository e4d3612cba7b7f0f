// The control thread's path worker: one pass serves queued re-planning requests with the path
// searches and writes the results into the troop's TroopPath or the member's FigureMotion. A pass
// serves at most 10 requests and puts back at most 5 whose trace-back failed (a member's are
// retried up to 12 times across passes). Requests for troops or members that are gone are dropped;
// a request with a negative member runs the troop's event code instead.
#pragma once

constexpr int kWorkerRequestsPerPass = 10;
constexpr int kWorkerRetriesPerPass = 5;
constexpr int kMemberRetryLimit = 12;

// One pass; returns at once when the ring is empty. Control thread only, while a battle runs.
void run_path_worker();
