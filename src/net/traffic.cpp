/*
 * Keeps byte totals, a ring of traffic samples and the latest message types for each direction.
 * Sending and receiving feed the counters, the overlay reads them, and drawing the graph is what
 * moves the ring on to its next sample. The exported functions take trafficLock, which is not
 * recursive, so they must not call one another; the helpers in the unnamed namespace expect it to
 * be held.
 */
#include "net/traffic.h"

#include <cstring>
#include <mutex>

#include "core/game_clock.h"
#include "display/frame_present.h"
#include "net/game_session.h"
#include "render/primitives/lines.h"
#include "view/debug_overlay_inputs.h"

namespace {

constexpr uint16_t kGraphColour = 31;
constexpr int kSampleTicks = 20;
constexpr int kReceivedRight = 598, kSentRight = 798;

// Messages are sent from the main thread and, as replies, from the receive thread, while the frame
// drawing reads the counters: every access to the counters and the message records holds this lock.
std::mutex trafficLock;

void count(int32_t& total, int32_t* history, int n) {
  TrafficCounters& t = gameSession.traffic;
  if (t.startSecond >= 0) total += n;
  if (renderOptions.load() & RO_DEBUG_OVERLAY) {
    // Adding one less than the size steps back without going negative: index 0 gives the last
    // sample.
    const int previous = (t.sampleIndex + kTrafficSamples - 1) % kTrafficSamples;
    // Rounded down for each call: 7 bytes add 1, 3 bytes add nothing.
    history[previous] += n / 4;
  }
}

int sample_index() {
  const int i = gameSession.traffic.sampleIndex;
  return i >= 0 && i < kTrafficSamples ? i : 0;
}

void copy_record(const MessageRecord& from, MessageTypeRing& to) {
  static_assert(kRecentTypes == kTrafficRing);
  for (int i = 0; i < kRecentTypes; ++i) {
    to.type[i] = from.types[i];
    to.repeats[i] = from.repeats[i];
  }
}

}  // namespace

void fill_traffic_stats(TrafficStats* out) {
  std::lock_guard hold(trafficLock);
  const TrafficCounters& t = gameSession.traffic;
  out->bytesReceived = t.bytesReceived;
  out->bytesSent = t.bytesSent;
  out->startSecond = t.startSecond;
  copy_record(gameSession.received, out->received);
  copy_record(gameSession.sent, out->sent);
}

void count_bytes_sent(int n) {
  std::lock_guard hold(trafficLock);
  TrafficCounters& t = gameSession.traffic;
  // count indexes with the stored value, so it is brought into range first.
  t.sampleIndex = sample_index();
  count(t.bytesSent, t.sentHistory, n);
}

void count_bytes_received(int n) {
  std::lock_guard hold(trafficLock);
  TrafficCounters& t = gameSession.traffic;
  t.sampleIndex = sample_index();
  count(t.bytesReceived, t.receivedHistory, n);
}

void record_message_type(bool sent, int type) {
  std::lock_guard hold(trafficLock);
  MessageRecord& r = sent ? gameSession.sent : gameSession.received;
  constexpr int kNewest = kRecentTypes - 1;
  if (r.types[kNewest] == type) {
    ++r.repeats[kNewest];
    return;
  }
  // Both arrays move together to keep a type and its repeats at the same index; the ranges
  // overlap, hence memmove.
  std::memmove(r.types, r.types + 1, kNewest * sizeof r.types[0]);
  std::memmove(r.repeats, r.repeats + 1, kNewest * sizeof r.repeats[0]);
  r.types[kNewest] = type;
  r.repeats[kNewest] = 1;
}

void set_traffic_start(int32_t second) {
  std::lock_guard hold(trafficLock);
  gameSession.traffic.startSecond = second;
}

void reset_message_record() {
  std::lock_guard hold(trafficLock);
  std::memset(&gameSession.sent, 0xFF, sizeof gameSession.sent);
  std::memset(&gameSession.received, 0xFF, sizeof gameSession.received);
}

void reset_traffic_histories() {
  std::lock_guard hold(trafficLock);
  TrafficCounters& t = gameSession.traffic;
  std::memset(t.sentHistory, 0, sizeof t.sentHistory);
  std::memset(t.receivedHistory, 0, sizeof t.receivedHistory);
  t.sampleIndex = 0;
}

void draw_traffic_graph() {
  std::lock_guard hold(trafficLock);
  TrafficCounters& t = gameSession.traffic;
  const int index = sample_index();
  for (int i = 0; i < kTrafficSamples; ++i) {
    // Row 0 shows the current sample and the last row the one before it, which count is adding to.
    const int k = (index + i) % kTrafficSamples;
    draw_line16(kReceivedRight - t.receivedHistory[k], i, kReceivedRight, i, kGraphColour);
    draw_line16(kSentRight - t.sentHistory[k], i, kSentRight, i, kGraphColour);
  }
  const int step = gameClock.GetTicks() / kSampleTicks;
  // Step 3 starts at tick 60. However many steps have passed since the last drawing, the ring
  // moves by one sample.
  if (step > t.lastSampleStep) {
    t.lastSampleStep = step;
    t.sampleIndex = (index + 1) % kTrafficSamples;
    t.sentHistory[t.sampleIndex] = t.receivedHistory[t.sampleIndex] = 0;
  }
}
