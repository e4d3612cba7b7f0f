// The network game's traffic counters with their graph for the debug overlay, and the record of
// the last message types each way (its entries are printed as "%i %s": count, type name).
#pragma once

#include <cstdint>

struct TrafficStats;

// The counters and the last message types as the debug overlay prints them.
void fill_traffic_stats(TrafficStats* out);
// Counts n bytes: the total grows while the start second is not negative; while the debug overlay
// is on, n / 4 goes into the history sample before the current one.
void count_bytes_sent(int n);
void count_bytes_received(int n);
// A run of one type raises the newest entry's count; another type pushes the oldest out.
void record_message_type(bool sent, int type);
// Every entry of both directions back to -1.
void reset_message_record();
// The game second the traffic counts from (-1: not counting), set under the counters' lock.
void set_traffic_start(int32_t second);
// Both histories to 0 and the sample index to its start.
void reset_traffic_histories();
// The received history at x 448..598 and the sent one at 648..798, one line per sample (colour
// 31); then, once the game clock passed the next step of 20 ticks, the next sample starts.
void draw_traffic_graph();
