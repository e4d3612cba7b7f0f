#include "walk.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

namespace play {

namespace fs = std::filesystem;

namespace {

// The screen of the display each walk gets: larger than the game's window, so that a picture drawn
// at the window's place on the screen instead of inside the window shows.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// A channel may differ this much before a pixel counts as different (the scaled full-screen picture
// and font edges); screens themselves are drawn the same on every run.
constexpr int kChannelTolerance = 16;
// How long the game may take to end after its window went (the sanitizers' checks at exit).
constexpr std::chrono::milliseconds kExitAfterWindow{30000};

struct KnownFault {
  std::string step, why;
  bool reached = false;
};
std::optional<KnownFault> g_fault;

// A marked step failed as expected: the walk ends there.
struct ExpectedFault {
  std::string message;
};

std::string seconds_text(std::chrono::milliseconds ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ms.count()) / 1000.0);
  return text;
}

std::string percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", share * 100.0);
  return text;
}

std::string rect_text(Rect r) {
  return std::to_string(r.w) + " x " + std::to_string(r.h) + " at (" + std::to_string(r.x) + ", " +
         std::to_string(r.y) + ")";
}

// The last lines of a log, for a failure message.
std::string log_tail(const fs::path& log, size_t lines = 15) {
  std::ifstream in(log);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("ALSA lib", 0) != 0) all.push_back(line);
  std::string out;
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += "\n  | " + all[i];
  return out;
}

// The X keysym of a character that a walk types, with whether Shift goes with it.
std::pair<std::string, bool> keysym_of(char c) {
  if (c >= 'a' && c <= 'z') return {std::string(1, c), false};
  if (c >= 'A' && c <= 'Z') return {std::string(1, static_cast<char>(c - 'A' + 'a')), true};
  if (c >= '0' && c <= '9') return {std::string(1, c), false};
  switch (c) {
    case ' ': return {"space", false};
    case '.': return {"period", false};
    case ',': return {"comma", false};
    case '-': return {"minus", false};
    case '_': return {"minus", true};
    case '!': return {"1", true};
    case '?': return {"slash", true};
    case ':': return {"semicolon", true};
    default: return {"", false};
  }
}

fs::path golden_file(const Screen& screen) {
  return config().golden / ((screen.golden.empty() ? screen.name : screen.golden) + ".png");
}

bool ensure_set(std::string& error) {
  const fs::path version = config().set / "drive_c" / "gh2" / "demodata.version";
  if (fs::exists(version)) return true;
  std::error_code ec;
  fs::remove_all(config().set, ec);
  const std::string command = "'" + config().demodata.string() + "' --home '" + config().set.string() + "' >/dev/null";
  if (std::system(command.c_str()) != 0 || !fs::exists(version)) {
    error = "the demo data set could not be written with " + config().demodata.string();
    return false;
  }
  return true;
}

}  // namespace

Config& config() {
  static Config c;
  return c;
}

void fail_step(const std::string& step, const std::string& message) {
  if (g_fault && g_fault->step == step) {
    g_fault->reached = true;
    throw ExpectedFault{"\"" + step + "\" fails as expected (" + g_fault->why + "): " + message};
  }
  throw WalkFailure{step, message};
}

void step_passed(const std::string& step) {
  if (g_fault && g_fault->step == step)
    throw WalkFailure{step, "passes, but is marked as failing for a known fault (" + g_fault->why +
                                "): the fault is mended, so remove the mark"};
}

// ---- Seat ----

Seat::Seat(std::string label, fs::path folder) : label_(std::move(label)), out_(std::move(folder)) {
  home_ = out_ / ("home-" + label_);
  std::error_code ec;
  fs::remove_all(home_, ec);
  fs::create_directories(out_, ec);
  std::string error;
  if (!ensure_set(error)) fail_step("data set", error);
  fs::copy(config().set, home_, fs::copy_options::recursive, ec);
  if (ec) fail_step("data set", "cannot copy the demo data set: " + ec.message());
  std::string display = config().display;
  if (display.empty()) {
    xvfb_ = Xvfb::start(kScreenWidth, kScreenHeight, error);
    if (!xvfb_) fail_step("display", error);
    display = xvfb_->display();
  }
  x_ = XClient::open(display, error);
  if (!x_) fail_step("display", error);
}

Seat::~Seat() {
  if (game_.running()) {
    game_.signal(SIGKILL);
    game_.wait_exit(5s);
  }
}

void Seat::start(std::vector<std::string> words, std::vector<std::pair<std::string, std::string>> env,
                 const fs::path& program) {
  const std::string display = xvfb_ ? xvfb_->display() : config().display;
  env.insert(env.begin(), {{"DISPLAY", display},
                           {"GH2_HOME", home_.string()},
                           {"GH2_HEADLESS", ""},
                           {"WAYLAND_DISPLAY", ""},
                           // No sound card where the walks run: SDL's silent device plays what the game plays.
                           {"SDL_AUDIODRIVER", "dummy"},
                           // SDL's own drawing of the frames into the window, without GL: the same pixels on
                           // every machine, and no GL driver unloaded at the exit (the leak checker loses the
                           // references that an unloaded library held and reports their blocks as leaks).
                           {"SDL_RENDER_DRIVER", "software"},
                           {"SDL_FRAMEBUFFER_ACCELERATION", "0"}});
  // A new start has no screen before its first.
  lastShot_ = {};
  lastScreen_.clear();
  GameProcess::Options options{program.empty() ? config().game : program, std::move(words), home_ / "drive_c" / "gh2",
                               std::move(env), out_ / (label_ + ".log")};
  std::string error;
  if (!game_.start(options, error)) fail_step("start", error);
  started_ = true;
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < end) {
    window_ = x_->window_of(game_.pid());
    if (window_ && placement().w > 0) return;
    if (!game_.running()) fail_step("start", "the game ended before it showed a window:" + log_tail(game_.log()));
    std::this_thread::sleep_for(100ms);
  }
  fail_step("start", "the game showed no window within 60 s:" + log_tail(game_.log()));
}

void Seat::look_at(const std::string& title, std::chrono::seconds limit, bool keys) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const unsigned long main = x_->window_of(game_.pid());
    if (const unsigned long w = x_->window_titled(game_.pid(), title, main)) {
      window_ = w;
      if (placement().w > 0 && (!keys || x_->has_focus(w))) {
        settle();
        return;
      }
    }
    if (!game_.running())
      fail_step(title, label_ + ": the program ended before \"" + title + "\" showed" + log_tail(game_.log()));
    std::this_thread::sleep_for(100ms);
  }
  fail_step(title, label_ + ": no window \"" + title + "\" showed within " + std::to_string(limit.count()) + " s");
}

void Seat::look_at_main() { window_ = x_->window_of(game_.pid()); }

Rect Seat::placement() {
  Rect r = x_->placement(window_);
  if (r.w == 0 && game_.pid()) {
    // A change of display mode may give the game a new window.
    window_ = x_->window_of(game_.pid());
    r = x_->placement(window_);
  }
  return r;
}

Picture Seat::picture() {
  const Rect r = placement();
  if (r.w == 0) return {};
  return x_->grab(r);
}

void Seat::settle() const {
  x_->sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(80 + config().pauseMs));
}

void Seat::hover(Point p) {
  const Rect r = placement();
  x_->move_to(r.x + p.x, r.y + p.y);
  settle();
}

void Seat::click(Point p, int button) {
  // A player's clicks come a few a second; the menus take one input event at a time.
  std::this_thread::sleep_until(lastClick_ + 400ms);
  hover(p);
  x_->button(button, true);
  x_->sync();
  std::this_thread::sleep_for(60ms);
  x_->button(button, false);
  lastClick_ = std::chrono::steady_clock::now();
  settle();
}

void Seat::drag(Point from, Point to) {
  std::this_thread::sleep_until(lastClick_ + 400ms);
  hover(from);
  x_->button(1, true);
  x_->sync();
  for (int step = 1; step <= 10; ++step)
    hover({from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10});
  x_->button(1, false);
  lastClick_ = std::chrono::steady_clock::now();
  settle();
}

void Seat::click_and_see_change(Point p, Rect region, const std::string& step, std::chrono::seconds limit) {
  // Looked at with the pointer elsewhere both times, so a button lit under it is no change.
  const Point away{region.x + region.w + 8, region.y + region.h + 8};
  hover(away);
  const Picture before = picture().crop(region);
  click(p);
  hover(away);
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const Picture now = picture().crop(region);
    if (compare(before, now, {0, 0, now.width, now.height}, {}, kChannelTolerance).differing > 0) {
      step_passed(step);
      return;
    }
    std::this_thread::sleep_for(100ms);
  }
  fail_step(step, label_ + ": a click at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                      ") changed nothing in " + rect_text(region) + " within " + std::to_string(limit.count()) + " s");
}

void Seat::see_film(const std::string& step, Rect band, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  Picture shot;
  while (std::chrono::steady_clock::now() < end) {
    shot = picture();
    if (!shot.empty()) {
      const Picture part = shot.crop(band);
      Picture flat = part;
      for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x) std::copy_n(part.at(0, 0), 3, flat.at(x, y));
      const Rect whole{0, 0, part.width, part.height};
      if (!part.empty() && black_share(part, whole) == 0 &&
          compare(part, flat, whole, {}, kChannelTolerance).differing == 0) {
        step_passed(step);
        return;
      }
    }
    if (!game_.running()) break;
    std::this_thread::sleep_for(50ms);
  }
  std::string message =
      label_ + ": no frame of one colour in " + rect_text(band) + " within " + std::to_string(limit.count()) + " s";
  if (!shot.empty()) {
    const fs::path seen = out_ / (step + "-seen.png");
    write_png(seen, shot);
    message += "\n  last seen: " + seen.string();
  }
  fail_step(step, message);
}

void Seat::press(const std::string& keysym) {
  if (!x_->key(keysym, true)) fail_step("key " + keysym, "the display has no key for \"" + keysym + "\"");
  x_->sync();
  std::this_thread::sleep_for(50ms);
  x_->key(keysym, false);
  settle();
}

void Seat::chord(const std::vector<std::string>& keysyms) {
  for (const std::string& k : keysyms) {
    if (!x_->key(k, true)) fail_step("key " + k, "the display has no key for \"" + k + "\"");
    x_->sync();
    std::this_thread::sleep_for(40ms);
  }
  for (auto k = keysyms.rbegin(); k != keysyms.rend(); ++k) {
    x_->key(*k, false);
    x_->sync();
    std::this_thread::sleep_for(40ms);
  }
  settle();
}

void Seat::type(const std::string& text) {
  // A typist starts a moment after the click that chose the field.
  std::this_thread::sleep_until(lastClick_ + 400ms);
  for (char c : text) {
    const auto [sym, shift] = keysym_of(c);
    if (sym.empty()) fail_step("typing", std::string("no key for '") + c + "'");
    if (shift) x_->key("Shift_L", true);
    press(sym);
    if (shift) x_->key("Shift_L", false);
    // The menus take one key an input event: a typist's pace, not a burst.
    std::this_thread::sleep_for(150ms);
  }
}

bool Seat::probes_match(const Picture& shot, const Picture& golden, const Screen& screen) const {
  if (shot.width != golden.width || shot.height != golden.height) return false;
  for (const Rect& probe : screen.probes)
    if (compare(golden, shot, probe, screen.masks, kChannelTolerance).share() > 0.01) return false;
  return true;
}

void Seat::fail_screen(const Screen& screen, const std::string& what, const Picture& shot, const Picture* golden) {
  std::string message = label_ + ": screen \"" + screen.name + "\" " + what;
  if (!shot.empty()) {
    const fs::path seen = out_ / (screen.name + "-seen.png");
    write_png(seen, shot);
    message += "\n  seen: " + seen.string();
    if (golden && !golden->empty()) {
      const fs::path diff = out_ / (screen.name + "-diff.png");
      write_png(diff, difference_picture(*golden, shot, screen.masks, kChannelTolerance));
      message += "\n  difference (red): " + diff.string();
    }
  } else {
    message += "\n  (the game's window is not shown)";
  }
  if (!game_.running()) message += "\n  the game has ended:" + log_tail(game_.log());
  fail_step(screen.name, message);
}

void Seat::see(const Screen& screen, std::chrono::seconds limit) {
  // Another step's picture is written by that step.
  if (config().updateGolden && screen.golden.empty()) {
    write_golden(screen, limit);
    return;
  }
  Picture golden;
  std::string error;
  if (!read_png(golden_file(screen), golden, error))
    fail_screen(screen, "has no golden picture (" + error + "); tests/play/update-golden writes it", picture(),
                nullptr);
  const auto start = std::chrono::steady_clock::now();
  Picture shot;
  while (true) {
    shot = picture();
    if (probes_match(shot, golden, screen)) break;
    if (std::chrono::steady_clock::now() - start > limit)
      fail_screen(screen, "did not show within " + std::to_string(limit.count()) + " s (its probe regions differ)",
                  shot, &golden);
    if (!game_.running()) fail_screen(screen, "did not show", shot, &golden);
    std::this_thread::sleep_for(100ms);
  }
  // The probes show the screen; the rest of it may still be drawn.
  const Rect whole{0, 0, golden.width, golden.height};
  const auto end = std::chrono::steady_clock::now() + 5s;
  Difference d = compare(golden, shot, whole, screen.masks, kChannelTolerance);
  while (d.share() > screen.tolerance && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(200ms);
    shot = picture();
    d = compare(golden, shot, whole, screen.masks, kChannelTolerance);
  }
  if (d.share() > screen.tolerance)
    fail_screen(
        screen,
        "differs from its golden picture in " + percent(d.share()) + " of its pixels, within " + rect_text(d.box), shot,
        &golden);
  check_edges(screen, shot);
  check_background(screen, shot);
  lastShot_ = shot;
  lastScreen_ = screen.name;
  step_passed(screen.name);
}

void Seat::check_edges(const Screen& screen, const Picture& shot) {
  if (!screen.fillsWindow) return;
  const int w = shot.width, h = shot.height;
  const std::pair<const char*, Rect> edges[] = {
      {"top", {0, 0, w, 3}}, {"bottom", {0, h - 3, w, 3}}, {"left", {0, 0, 3, h}}, {"right", {w - 3, 0, 3, h}}};
  for (const auto& [name, strip] : edges)
    if (black_share(shot, strip) > 0.9)
      fail_screen(screen, std::string("leaves a black band at the window's ") + name + " edge", shot, nullptr);
}

void Seat::check_background(const Screen& screen, const Picture& shot) {
  if (!screen.newBackground || lastScreen_.empty() || lastScreen_ == screen.name) return;
  if (lastShot_.width != shot.width || lastShot_.height != shot.height) return;
  const Difference d = compare(lastShot_, shot, {0, 0, shot.width, shot.height}, screen.masks, 0);
  if (d.share() < 0.3)
    fail_screen(screen,
                "keeps the pixels of the screen before it (\"" + lastScreen_ + "\"): only " + percent(d.share()) +
                    " of them changed",
                shot, nullptr);
}

void Seat::write_golden(const Screen& screen, std::chrono::seconds limit) {
  // No golden picture to wait for: the screen shows once the picture stands still (but for a few
  // pixels, a quarter of what a check lets differ) and is not black (the videos before the menus
  // are). Its author looks at every picture written.
  std::this_thread::sleep_for(1500ms);
  const auto end = std::chrono::steady_clock::now() + limit;
  Picture before = picture();
  Picture shot;
  while (true) {
    std::this_thread::sleep_for(700ms);
    shot = picture();
    const Rect whole{0, 0, shot.width, shot.height};
    // A screen of its own is not the one before it still standing (a slow load).
    const bool changed = !screen.newBackground || lastShot_.width != shot.width || lastShot_.height != shot.height ||
                         lastScreen_ == screen.name || compare(lastShot_, shot, whole, screen.masks, 0).share() >= 0.3;
    if (!shot.empty() && black_share(shot, whole) < 0.95 && changed &&
        compare(before, shot, whole, screen.masks, 0).share() <= screen.tolerance / 4)
      break;
    if (std::chrono::steady_clock::now() > end) fail_screen(screen, "never stood still", shot, nullptr);
    before = shot;
  }
  check_edges(screen, shot);
  check_background(screen, shot);
  const fs::path file = golden_file(screen);
  write_png(file, shot);
  std::printf("golden picture written: %s\n", file.c_str());
  lastShot_ = shot;
  lastScreen_ = screen.name;
}

void Seat::end_checked(const std::string& step, std::chrono::milliseconds limit) {
  // The player sees the game close when its window goes: that must happen within the limit. The
  // process may take a little longer to end, as the test build's leak check runs at its exit.
  const auto start = std::chrono::steady_clock::now();
  const auto since_start = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  };
  std::optional<int> status = game_.wait_exit(0ms);
  while (!status && x_->window_of(game_.pid()) != 0 && since_start() < limit) status = game_.wait_exit(50ms);
  if (!status && x_->window_of(game_.pid()) != 0) {
    // How long it takes after all, for the message.
    const std::optional<int> late = game_.wait_exit(60s);
    fail_step(step, label_ + ": the game's window still showed " + seconds_text(limit) +
                        (late ? " later (the game ended after " + seconds_text(since_start()) + ")"
                              : " later, and a minute later"));
  }
  if (!status) status = game_.wait_exit(kExitAfterWindow);
  if (!status)
    fail_step(step,
              label_ + ": the game's window went, but the game still ran " + seconds_text(since_start()) + " later");
  if (*status != 0)
    fail_step(step, label_ + ": the game ended with status " + std::to_string(*status) + log_tail(game_.log()));
  const std::string report = game_.sanitizer_report();
  if (!report.empty())
    fail_step(step, label_ + ": the sanitizer reported: " + report + " (" + game_.log().string() + ")");
  step_passed(step);
}

void Seat::close_by_signal(int number, const std::string& step, std::chrono::milliseconds limit) {
  game_.signal(number);
  end_checked(step, limit);
}

void Seat::expect_closed(const std::string& step, std::chrono::milliseconds limit) { end_checked(step, limit); }

// ---- Walk ----

void Walk::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = config().out / info->name();
  std::error_code ec;
  fs::remove_all(folder_, ec);
  try {
    seats_.push_back(std::make_unique<Seat>("game", folder_));
  } catch (const WalkFailure& f) {
    GTEST_FAIL() << f.step << ": " << f.message;
  }
}

void Walk::TearDown() {
  for (auto& s : seats_) {
    // A game the walk did not close must still not have reported anything until now.
    const std::string report = s->process().sanitizer_report();
    if (!report.empty()) ADD_FAILURE() << s->label() << ": the sanitizer reported: " << report;
  }
  seats_.clear();
  g_fault.reset();
}

void Walk::known_fault(const std::string& step, const std::string& why) { g_fault = KnownFault{step, why}; }

Seat& Walk::another_seat(const std::string& label) {
  seats_.push_back(std::make_unique<Seat>(label, folder_));
  return *seats_.back();
}

void Walk::walk(const std::function<void()>& steps) {
  if (seats_.empty()) return;  // SetUp failed and said why
  try {
    steps();
  } catch (const ExpectedFault& f) {
    GTEST_SKIP() << "expected failure: " << f.message;
  } catch (const WalkFailure& f) {
    GTEST_FAIL() << "step \"" << f.step << "\": " << f.message;
  }
  if (g_fault && !g_fault->reached)
    ADD_FAILURE() << "the step \"" << g_fault->step << "\" marked as failing (" << g_fault->why
                  << ") was never reached";
}

}  // namespace play
