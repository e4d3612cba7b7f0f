#include "platform/d3d/tile_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/d3d/queued_reads.h"
#include "platform/d3d/render_pool.h"
#include "platform/d3d/render_stats.h"

namespace plat::d3d {
namespace {

enum Kind : uint8_t { kTriangle, kQuad, kLine, kClear };

// One recorded primitive: its pass, its first vertex in the batch's pool (a clear's index among
// the clears) and, for a primitive on several tiles, the slot its set-up is kept in once made.
struct Command {
  uint8_t kind;
  int8_t cull;
  uint32_t pass;
  uint32_t first;
  int32_t slot;
};

struct Clear {
  TileRect rect;
  bool pixels, depths;
  uint16_t pixel, depth;
};

// What drawing one command in a tile costs besides its pixels, in pixels.
constexpr uint32_t kCommandCost = 64;

// A set-up shared by the tiles of one primitive: made by the first tile that draws it; a tile that
// finds it being made makes its own copy rather than wait.
enum SlotState : uint8_t { kUnset, kMaking, kDraws, kDrawsNothing };

template <class Setup>
struct Slots {
  // The state beside its set-up: slots that different threads make stay on lines of their own.
  struct Slot {
    std::atomic<uint8_t> state{kUnset};
    Setup setup;
  };
  std::unique_ptr<Slot[]> slots;
  size_t capacity = 0;

  void reset(size_t n) {
    if (n > capacity) {
      slots = std::make_unique<Slot[]>(n);
      capacity = n;
    }
    for (size_t i = 0; i < n; ++i) slots[i].state.store(kUnset, std::memory_order_relaxed);
  }
  // The set-up of slot i (or of no slot, i < 0), made with make(setup) → draws; null when the
  // primitive draws nothing.
  template <class Make>
  const Setup* get(int32_t i, Setup& local, Make make) {
    if (i < 0) return make(local) ? &local : nullptr;
    Slot& slot = slots[static_cast<size_t>(i)];
    uint8_t s = slot.state.load(std::memory_order_acquire);
    if (s == kUnset && slot.state.compare_exchange_strong(s, kMaking, std::memory_order_acquire)) {
      const bool draws = make(slot.setup);
      slot.state.store(draws ? kDraws : kDrawsNothing, std::memory_order_release);
      return draws ? &slot.setup : nullptr;
    }
    if (s == kDraws) return &slot.setup;
    if (s == kDrawsNothing) return nullptr;
    return make(local) ? &local : nullptr;
  }
};

// Figures: the batch whose tiles this thread is drawing, and its CPU time when it began. A thread's
// CPU time is read once as it joins a batch and once as it leaves: reading it costs a system call,
// as much as a small tile.
thread_local const void* t_drawing = nullptr;
thread_local double t_joined = 0;

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::mutex g_queuesMutex;
std::vector<TileQueue*> g_queues;  // every live queue, for finish_draws_reading

}  // namespace

// What one batch records, and its drawing: the tiles with commands, each drawn by one thread. Each
// hand first takes the tiles of its own (a band of tile rows, so that a tile's pixels stay in one
// thread's cache from batch to batch), the dearest first; then any left unclaimed, the dearest
// first.
struct TileQueue::Batch final : TileJob {
  std::vector<RasterPass> passes;
  std::vector<const Texture*> reads;  // of the passes
  std::vector<RVertex> vertices;
  std::vector<Command> commands;
  std::vector<Clear> clears;
  std::vector<std::vector<uint32_t>> bins;  // a tile's commands, in order
  std::vector<uint32_t> cost;               // a tile's pixels and commands
  uint64_t totalCost = 0;                   // over the tiles
  int32_t triangleSlots = 0, quadSlots = 0;

  // Drawing.
  bool running = false;
  RasterTarget memory;
  int32_t tileW = 0, tileH = 0, tilesX = 0;
  int hands = 1;
  std::vector<int> order;             // the tiles with commands, the dearest first
  std::vector<std::vector<int>> own;  // of each hand, in that order
  std::unique_ptr<std::atomic<size_t>[]> ownCursor;
  std::unique_ptr<std::atomic<int>[]> tileState;  // 0 unclaimed, 1 being drawn, 2 drawn
  size_t tileCapacity = 0;
  std::atomic<size_t> cursor{0};
  std::atomic<size_t> tilesDrawn{0};
  Slots<TriangleSetup> triangles;
  Slots<QuadSetup> quads;
  // Figures, gathered only while render_stats_enabled(): each tile's wall time and the hand that
  // drew it, and the CPU time of all threads in the batch's tiles.
  bool stats = false;
  std::atomic<uint64_t> cpuNanos{0};
  std::vector<float> tileSeconds;
  std::vector<uint8_t> tileHand;
  double startSeconds = 0, waitSeconds = 0;

  ~Batch() override { pool_retire(this); }

  bool has_commands() const { return !commands.empty(); }
  bool reads_texels(const Texture* t) const { return std::find(reads.begin(), reads.end(), t) != reads.end(); }
  // Whether every tile with commands is drawn (no thread will draw in it again).
  bool all_drawn() const { return tilesDrawn.load(std::memory_order_acquire) == order.size(); }

  void clear_records() {
    passes.clear();
    reads.clear();
    vertices.clear();
    commands.clear();
    clears.clear();
    for (auto& b : bins) b.clear();
    std::fill(cost.begin(), cost.end(), 0u);
    totalCost = 0;
    triangleSlots = quadSlots = 0;
  }

  TileRect rect_of(int t) const {
    const int32_t x = t % tilesX * tileW, y = t / tilesX * tileH;
    return TileRect{x, y, x + tileW, y + tileH};
  }

  bool draw_next(int hand) override {
    if (stats && t_drawing != this) {
      t_drawing = this;
      t_joined = thread_cpu_seconds();
    }
    if (hand < hands) {
      const std::vector<int>& mine = own[static_cast<size_t>(hand)];
      for (size_t i; (i = ownCursor[hand].fetch_add(1, std::memory_order_relaxed)) < mine.size();)
        if (claim(mine[i], hand)) return true;
    }
    for (;;) {
      const size_t i = cursor.fetch_add(1, std::memory_order_relaxed);
      if (i < order.size() && claim(order[i], hand)) return true;
      if (i < order.size()) continue;
      if (stats && t_drawing == this) {
        add_cpu(thread_cpu_seconds() - t_joined);
        t_drawing = nullptr;
      }
      return false;
    }
  }

  void add_cpu(double seconds) {
    note_tile_seconds(seconds);
    cpuNanos.fetch_add(static_cast<uint64_t>(std::max(seconds, 0.0) * 1e9), std::memory_order_relaxed);
  }

  // Draws tile t unless another thread has claimed it; false then.
  bool claim(int t, int hand) {
    int expected = 0;
    if (!tileState[t].compare_exchange_strong(expected, 1, std::memory_order_acquire)) return false;
    if (stats) {
      const double t0 = wall_seconds();
      draw_tile(t);
      tileSeconds[static_cast<size_t>(t)] = static_cast<float>(wall_seconds() - t0);
      tileHand[static_cast<size_t>(t)] = static_cast<uint8_t>(hand);
    } else {
      draw_tile(t);
    }
    tileState[t].store(2, std::memory_order_release);
    tileState[t].notify_all();
    tilesDrawn.fetch_add(1, std::memory_order_release);
    return true;
  }

  void wait_drawn(int t) {
    for (int s; (s = tileState[t].load(std::memory_order_acquire)) != 2;) tileState[t].wait(s);
  }

  void draw_tile(int t) {
    const TileRect r = rect_of(t);
    uint32_t passIndex = UINT32_MAX;
    RasterPass tile;
    TriangleSetup localTriangle;
    QuadSetup localQuad;
    for (const uint32_t ci : bins[static_cast<size_t>(t)]) {
      const Command& c = commands[ci];
      if (c.kind == kClear) {
        draw_clear(clears[c.first], r);
        continue;
      }
      if (c.pass != passIndex) {
        passIndex = c.pass;
        tile = tile_pass(passes[c.pass], r);
      }
      const RasterPass& pass = passes[c.pass];
      const RVertex* v = &vertices[c.first];
      switch (c.kind) {
        case kTriangle: {
          const TriangleSetup* s = triangles.get(c.slot, localTriangle, [&](TriangleSetup& out) {
            return setup_triangle(pass, v[0], v[1], v[2], c.cull, out);
          });
          if (s) draw_triangle_tile(pass, tile, *s);
          break;
        }
        case kQuad: {
          const QuadSetup* s = quads.get(c.slot, localQuad, [&](QuadSetup& out) {
            setup_quad(pass, v[0], v[1], v[2], v[3], c.cull, out);
            return true;
          });
          draw_quad_tile(pass, tile, *s);
          break;
        }
        default: draw_line_tile(tile, v[0], v[1]); break;
      }
    }
  }

  // Draws every command in the order it came, each primitive as one tile the size of the target:
  // the same pixels as the tiles together, with one walk of its rows.
  void draw_whole(int32_t width, int32_t height) const {
    const TileRect all{0, 0, width, height};
    uint32_t passIndex = UINT32_MAX;
    RasterPass tile;
    TriangleSetup triangle;
    QuadSetup quad;
    for (const Command& c : commands) {
      if (c.kind == kClear) {
        draw_clear(clears[c.first], all);
        continue;
      }
      if (c.pass != passIndex) {
        passIndex = c.pass;
        tile = tile_pass(passes[c.pass], all);
      }
      const RasterPass& pass = passes[c.pass];
      const RVertex* v = &vertices[c.first];
      switch (c.kind) {
        case kTriangle:
          if (setup_triangle(pass, v[0], v[1], v[2], c.cull, triangle)) draw_triangle_tile(pass, tile, triangle);
          break;
        case kQuad:
          setup_quad(pass, v[0], v[1], v[2], v[3], c.cull, quad);
          draw_quad_tile(pass, tile, quad);
          break;
        default: draw_line_tile(tile, v[0], v[1]); break;
      }
    }
  }

  void draw_clear(const Clear& c, const TileRect& r) const {
    const int32_t x1 = std::max(c.rect.left, r.left), x2 = std::min(c.rect.right, r.right);
    const int32_t y1 = std::max(c.rect.top, r.top), y2 = std::min(c.rect.bottom, r.bottom);
    if (x1 >= x2) return;
    for (int32_t y = y1; y < y2; ++y) {
      if (c.pixels) {
        auto* row = reinterpret_cast<uint16_t*>(memory.pixels + static_cast<size_t>(y) * memory.pitch);
        std::fill(row + x1, row + x2, c.pixel);
      }
      if (c.depths && memory.z) {
        uint16_t* zrow = memory.z + static_cast<size_t>(y) * memory.zPitch;
        std::fill(zrow + x1, zrow + x2, c.depth);
      }
    }
  }
};

bool HelperGauge::note_wait(double seconds) {
  if (seconds > kStallSeconds) {
    helpers_ /= 2;
    calm_ = 0;
    calmNeeded_ = std::min(calmNeeded_ * 2, kMostCalm);
    held_ = false;
    return true;
  }
  if (helpers_ < most_ && ++calm_ >= calmNeeded_) {
    ++helpers_;
    calm_ = 0;
    if (held_) calmNeeded_ = std::max(calmNeeded_ / 2, kLeastCalm);
    held_ = true;
  }
  return false;
}

TileQueue::TileQueue(int threads, int tileWidth, int tileHeight, uint64_t shareFrom, uint64_t submitFrom)
    : threads_(std::max(threads, 1)), tileW_(std::max(tileWidth, 1)), tileH_(std::max(tileHeight, 1)),
      shareFrom_(shareFrom), submitFrom_(submitFrom), helpers_(threads_ - 1) {
  batches_[0] = std::make_unique<Batch>();
  batches_[1] = std::make_unique<Batch>();
  rec_ = batches_[0].get();
  run_ = batches_[1].get();
  std::lock_guard lock(g_queuesMutex);
  g_queues.push_back(this);
}

TileQueue::~TileQueue() {
  finish();
  std::lock_guard lock(g_queuesMutex);
  g_queues.erase(std::find(g_queues.begin(), g_queues.end(), this));
}

void TileQueue::bind(const RasterTarget& t, int32_t width, int32_t height) {
  const bool same = t.pixels == memory_.pixels && t.pitch == memory_.pitch && t.z == memory_.z &&
                    t.zPitch == memory_.zPitch && t.rgb565 == memory_.rgb565 && width == width_ && height == height_;
  if (same) return;
  // Both batches draw into the target they were recorded for: the one being drawn is finished.
  finish();
  memory_ = RasterTarget{};
  memory_.pixels = t.pixels;
  memory_.pitch = t.pitch;
  memory_.rgb565 = t.rgb565;
  memory_.z = t.z;
  memory_.zPitch = t.zPitch;
  width_ = width;
  height_ = height;
  tilesX_ = (std::max(width, 0) + tileW_ - 1) / tileW_;
  tilesY_ = (std::max(height, 0) + tileH_ - 1) / tileH_;
  const auto tiles = static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_);
  for (auto& b : batches_) {
    b->bins.resize(tiles);
    b->cost.assign(tiles, 0u);
  }
}

void TileQueue::set_pass(const RasterPass& pass, uint64_t serial, int32_t width, int32_t height, const Texture* reads) {
  bind(pass.target, width, height);
  // A draw call's start: what is recorded goes to the workers once it is worth sharing and the
  // batch before it is drawn, so that they draw it while the caller goes on with the scene.
  if (rec_->totalCost >= submitFrom_ && (!run_->running || run_->all_drawn())) {
    if (render_stats_enabled()) count_submit();
    submit();
  }
  if (passSet_ && serial == serial_) return;
  rec_->passes.push_back(pass);
  if (reads && std::find(rec_->reads.begin(), rec_->reads.end(), reads) == rec_->reads.end())
    rec_->reads.push_back(reads);
  serial_ = serial;
  passSet_ = true;
}

void TileQueue::add(uint8_t kind, int8_t cull, uint32_t first, const TileRect& box) {
  const int32_t tx0 = box.left / tileW_, tx1 = (box.right - 1) / tileW_;
  const int32_t ty0 = box.top / tileH_, ty1 = (box.bottom - 1) / tileH_;
  Batch& b = *rec_;
  int32_t slot = -1;
  if ((tx0 != tx1 || ty0 != ty1) && (kind == kTriangle || kind == kQuad))
    slot = kind == kTriangle ? b.triangleSlots++ : b.quadSlots++;
  const auto index = static_cast<uint32_t>(b.commands.size());
  b.commands.push_back(Command{kind, cull, static_cast<uint32_t>(b.passes.size() - 1), first, slot});
  for (int32_t ty = ty0; ty <= ty1; ++ty)
    for (int32_t tx = tx0; tx <= tx1; ++tx) {
      const auto t = static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx);
      b.bins[t].push_back(index);
      const int32_t w = std::min(box.right, (tx + 1) * tileW_) - std::max(box.left, tx * tileW_);
      const int32_t h = std::min(box.bottom, (ty + 1) * tileH_) - std::max(box.top, ty * tileH_);
      b.cost[t] += static_cast<uint32_t>(w * h) + kCommandCost;
      b.totalCost += static_cast<uint32_t>(w * h) + kCommandCost;
    }
}

namespace {

// The pixels a primitive with these vertices may draw, inside the clip (right and bottom
// exclusive); empty where none. Snapping moves a position by at most 1/32 pixel.
template <size_t N>
TileRect pixel_bounds(const RasterTarget& t, const RVertex* const (&v)[N]) {
  float x0 = v[0]->x, x1 = v[0]->x, y0 = v[0]->y, y1 = v[0]->y;
  for (size_t i = 1; i < N; ++i) {
    x0 = std::min(x0, v[i]->x);
    x1 = std::max(x1, v[i]->x);
    y0 = std::min(y0, v[i]->y);
    y1 = std::max(y1, v[i]->y);
  }
  TileRect r;
  r.left = std::max(t.clipLeft, static_cast<int32_t>(std::floor(x0)) - 1);
  r.top = std::max(t.clipTop, static_cast<int32_t>(std::floor(y0)) - 1);
  r.right = std::min(t.clipRight, static_cast<int32_t>(std::ceil(x1)) + 2);
  r.bottom = std::min(t.clipBottom, static_cast<int32_t>(std::ceil(y1)) + 2);
  return r;
}

inline bool empty(const TileRect& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

void TileQueue::add_triangle(const RVertex& v0, const RVertex& v1, const RVertex& v2, int cull) {
  const TileRect box = pixel_bounds(rec_->passes.back().target, {&v0, &v1, &v2});
  if (empty(box)) return;
  auto& verts = rec_->vertices;
  const auto first = static_cast<uint32_t>(verts.size());
  verts.push_back(v0);
  verts.push_back(v1);
  verts.push_back(v2);
  add(kTriangle, static_cast<int8_t>(cull), first, box);
}

void TileQueue::triangle(const RVertex& v0, const RVertex& v1, const RVertex& v2, int cull) {
  const RasterTarget& t = rec_->passes.back().target;
  if (!setup::drawable(t)) return;
  if (!setup::finite_vertex(v0) || !setup::finite_vertex(v1) || !setup::finite_vertex(v2)) return;
  if (setup::inside_guard(v0) && setup::inside_guard(v1) && setup::inside_guard(v2)) {
    add_triangle(v0, v1, v2, cull);
    return;
  }
  // Far outside: clipped to the guard band, keeping the winding, into a fan, as draw_triangle does.
  RVertex a[9], b[9];
  a[0] = v0;
  a[1] = v1;
  a[2] = v2;
  int n = setup::clip_side(a, 3, b, true, 1.0f, setup::kGuard);
  n = setup::clip_side(b, n, a, true, -1.0f, setup::kGuard);
  n = setup::clip_side(a, n, b, false, 1.0f, setup::kGuard);
  n = setup::clip_side(b, n, a, false, -1.0f, setup::kGuard);
  for (int i = 1; i + 1 < n; ++i) add_triangle(a[0], a[i], a[i + 1], cull);
}

void TileQueue::quad(const RVertex& v0, const RVertex& v1, const RVertex& v2, const RVertex& v3, int cull) {
  const RasterTarget& t = rec_->passes.back().target;
  if (!setup::drawable(t)) return;
  if (!setup::inside_guard(v0) || !setup::inside_guard(v1) || !setup::inside_guard(v2) || !setup::inside_guard(v3)) {
    triangle(v0, v1, v2, cull);
    triangle(v2, v1, v3, cull);
    return;
  }
  const TileRect box = pixel_bounds(t, {&v0, &v1, &v2, &v3});
  if (empty(box)) return;
  auto& verts = rec_->vertices;
  const auto first = static_cast<uint32_t>(verts.size());
  verts.insert(verts.end(), {v0, v1, v2, v3});
  add(kQuad, static_cast<int8_t>(cull), first, box);
}

void TileQueue::line(const RVertex& v0, const RVertex& v1) {
  const RasterTarget& t = rec_->passes.back().target;
  if (!t.pixels || !setup::finite_vertex(v0) || !setup::finite_vertex(v1)) return;
  if (std::fabs(v0.x) > 1e6f || std::fabs(v0.y) > 1e6f || std::fabs(v1.x) > 1e6f || std::fabs(v1.y) > 1e6f) {
    // A line this long draws nothing (walk_line); its box would not fit the grid's integers.
    return;
  }
  const TileRect box = pixel_bounds(t, {&v0, &v1});
  if (empty(box)) return;
  auto& verts = rec_->vertices;
  const auto first = static_cast<uint32_t>(verts.size());
  verts.push_back(v0);
  verts.push_back(v1);
  add(kLine, 0, first, box);
}

void TileQueue::clear(const RasterTarget& t, int32_t width, int32_t height, const TileRect& r, const uint16_t* pixel,
                      const uint16_t* depth) {
  bind(t, width, height);
  const TileRect box{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
  if (empty(box) || (!pixel && !(depth && t.z))) return;
  auto& clears = rec_->clears;
  clears.push_back(
      Clear{box, pixel != nullptr, depth != nullptr, pixel ? *pixel : uint16_t{0}, depth ? *depth : uint16_t{0}});
  if (rec_->passes.empty()) {  // a clear before any draw: a pass that names the target
    RasterPass p;
    p.target = memory_;
    rec_->passes.push_back(p);
    passSet_ = false;
  }
  add(kClear, 0, static_cast<uint32_t>(clears.size() - 1), box);
}

void TileQueue::start(Batch& b) {
  pool_retire(&b);  // a worker still inside the batch's last drawing (finding nothing) has left
  b.stats = render_stats_enabled();
  const double t0 = b.stats ? thread_cpu_seconds() : 0;
  b.memory = memory_;
  b.tileW = tileW_;
  b.tileH = tileH_;
  b.tilesX = tilesX_;
  const size_t tiles = b.bins.size();
  size_t busy = 0;
  for (size_t t = 0; t < tiles && busy < 2; ++t) busy += !b.bins[t].empty();
  const bool tiled = b.stats && render_stats_tiled();
  const int helpers = !tiled ? helpers_.helpers() : render_stats_tiled_alone() ? 0 : threads_ - 1;
  if ((helpers == 0 && !tiled) || busy < 2 || b.totalCost < shareFrom_ || (b.stats && render_stats_whole())) {
    draw_here(b, t0);
    return;
  }
  if (tiles > b.tileCapacity) {
    b.tileState = std::make_unique<std::atomic<int>[]>(tiles);
    b.tileCapacity = tiles;
  }
  b.order.clear();
  for (size_t t = 0; t < tiles; ++t) {
    const bool work = !b.bins[t].empty();
    b.tileState[t].store(work ? 0 : 2, std::memory_order_relaxed);
    if (work) b.order.push_back(static_cast<int>(t));
  }
  std::stable_sort(b.order.begin(), b.order.end(), [&](int x, int y) { return b.cost[x] > b.cost[y]; });
  const int hands = helpers + 1;
  if (b.hands != hands || !b.ownCursor) {
    b.hands = hands;
    b.own.assign(static_cast<size_t>(hands), {});
    b.ownCursor = std::make_unique<std::atomic<size_t>[]>(static_cast<size_t>(hands));
  }
  for (auto& list : b.own) list.clear();
  // Each hand owns a band of whole tile rows: tiles side by side share the cache lines at their
  // edges (rows need not start on a line), so neighbours are best drawn by one thread.
  for (const int t : b.order) b.own[static_cast<size_t>(t / tilesX_ * hands / tilesY_)].push_back(t);
  for (int h = 0; h < hands; ++h) b.ownCursor[h].store(0, std::memory_order_relaxed);
  b.triangles.reset(static_cast<size_t>(b.triangleSlots));
  b.quads.reset(static_cast<size_t>(b.quadSlots));
  b.cursor.store(0, std::memory_order_relaxed);
  b.tilesDrawn.store(0, std::memory_order_relaxed);
  b.running = true;
  if (b.stats) {
    b.cpuNanos.store(0, std::memory_order_relaxed);
    b.tileSeconds.assign(tiles, 0.0f);
    b.tileHand.assign(tiles, 0);
    b.startSeconds = thread_cpu_seconds() - t0;
    b.waitSeconds = 0;
  }
  pool_start(&b, hands - 1);
}

void TileQueue::draw_here(Batch& b, double cpu0) {
  b.draw_whole(width_, height_);
  if (b.stats) {
    // Counted as one tile of the caller's, the first with commands.
    const size_t tiles = b.bins.size();
    b.tileSeconds.assign(tiles, 0.0f);
    b.tileHand.assign(tiles, 0);
    const double spent = thread_cpu_seconds() - cpu0;
    note_tile_seconds(spent);
    for (size_t t = 0; t < tiles; ++t)
      if (!b.bins[t].empty()) {
        b.tileSeconds[t] = static_cast<float>(spent);
        break;
      }
    add_batch_stats(BatchStats{b.tileSeconds.data(), b.tileHand.data(), static_cast<int32_t>(tiles), b.tilesX,
                               b.commands.size(), spent, 0, 0, true});
  }
  b.clear_records();
}

void TileQueue::note_wait(double seconds) {
  if (helpers_.note_wait(seconds) && render_stats_enabled()) count_stall();
}

void TileQueue::complete(Batch& b) {
  while (b.draw_next(0)) {
  }
  // Nothing is left to claim: the caller waits only for the tiles workers are drawing, not for a
  // worker the system stopped outside any tile (start retires the batch before changing it).
  pool_close(&b);
  const auto t0 = std::chrono::steady_clock::now();
  for (const int t : b.order) b.wait_drawn(t);
  if (b.stats) pool_retire(&b);  // each worker adds its CPU time to the figures as it leaves
  b.running = false;
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (b.stats) {
    b.waitSeconds += waited;
    add_batch_stats(BatchStats{b.tileSeconds.data(), b.tileHand.data(), static_cast<int32_t>(b.bins.size()), b.tilesX,
                               b.commands.size(), static_cast<double>(b.cpuNanos.load()) * 1e-9, b.startSeconds,
                               b.waitSeconds, false});
  }
  b.clear_records();
  note_wait(waited);
}

void TileQueue::submit() {
  std::lock_guard lock(mutex_);
  if (!rec_->commands.empty()) {
    if (run_->running) complete(*run_);
    std::swap(rec_, run_);
    start(*run_);
    passSet_ = false;  // the next draw records its pass in the other batch
  } else if (!rec_->passes.empty()) {
    rec_->clear_records();
    passSet_ = false;
  }
}

void TileQueue::finish(const TileRect* area) {
  std::lock_guard lock(mutex_);
  if (render_stats_enabled() && (!rec_->commands.empty() || run_->running)) count_finish(area != nullptr);
  submit();
  if (!run_->running) {
    // Drawing alone, a whole finish (a scene's end, a blit, a flip) counts as a batch without a stall.
    if (!area && helpers_.helpers() == 0) note_wait(0);
    return;
  }
  if (!area) {
    complete(*run_);
    return;
  }
  Batch& b = *run_;
  const int32_t x0 = std::max(area->left, 0), x1 = std::min(area->right, width_);
  const int32_t y0 = std::max(area->top, 0), y1 = std::min(area->bottom, height_);
  if (x0 >= x1 || y0 >= y1) return;
  // The area's tiles: drawn here where no worker has taken them yet, then waited for.
  auto each_tile = [&](auto visit) {
    for (int32_t ty = y0 / tileH_; ty <= (y1 - 1) / tileH_; ++ty)
      for (int32_t tx = x0 / tileW_; tx <= (x1 - 1) / tileW_; ++tx) visit(ty * tilesX_ + tx);
  };
  const double cpu0 = b.stats ? thread_cpu_seconds() : 0;
  each_tile([&](int t) { b.claim(t, 0); });
  if (b.stats) b.add_cpu(thread_cpu_seconds() - cpu0);
  const auto t0 = std::chrono::steady_clock::now();
  each_tile([&](int t) { b.wait_drawn(t); });
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (b.stats) b.waitSeconds += waited;
  if (waited > HelperGauge::kStallSeconds) note_wait(waited);
}

bool TileQueue::alone() const {
  return helpers_.helpers() == 0 && !rec_->has_commands() && !run_->running && !render_stats_tiled();
}

void TileQueue::finish_reading(const Texture* t) {
  std::lock_guard lock(mutex_);
  if (rec_->reads_texels(t))
    finish();
  else if (run_->running && run_->reads_texels(t))
    complete(*run_);  // the batch being recorded goes on: it does not read them
}

void finish_draws_reading(const Texture* t) {
  std::lock_guard lock(g_queuesMutex);
  for (TileQueue* q : g_queues) q->finish_reading(t);
}

}  // namespace plat::d3d
