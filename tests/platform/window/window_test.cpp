#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sys/thread.h"
#include "platform/testing/scripted_input.h"
#include "platform/window/input.h"
#include "platform/window/present.h"
#include "platform/window/reset.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_internal.h"
#include "support/testsupport.h"

#include <SDL.h>

using namespace plat;

namespace {

std::vector<MSG> g_seen;

LRESULT recording_proc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = w;
  m.lParam = l;
  g_seen.push_back(m);
  if (msg == WM_USER + 99) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, w, l);
}

LRESULT other_proc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (msg == WM_USER + 99) PostQuitMessage(7);
  return DefWindowProc(hwnd, msg, w, l);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_window_backend(headless_window_backend());
    g_seen.clear();
  }
  gh2test::ResetState state{reset_window_state};
  HWND open(bool popup = true, int w = 0, int h = 0) {
    WindowDesc d;
    d.title = "GH2_MAIN";
    d.proc = recording_proc;
    d.popup = popup;
    d.width = w;
    d.height = h;
    return create_main_window(d);
  }
  // The game's message loop: dispatches until the quit message; returns its exit code.
  int run_loop(std::atomic<uint32_t>* request = nullptr) {
    MSG m;
    for (;;) {
      if (request && request->load() != 0) {
        set_window_proc(main_window(), other_proc);
        request->store(0);
      }
      if (!GetMessage(&m, nullptr, 0, 0)) return static_cast<int>(m.wParam);
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  std::vector<uint32_t> seen_of(uint32_t lo, uint32_t hi) const {
    std::vector<uint32_t> out;
    for (const auto& m : g_seen)
      if (m.message >= lo && m.message <= hi) out.push_back(m.message);
    return out;
  }
};

TEST_F(WindowTest, MessagesPostedFromAnotherThreadArriveInOrder) {
  HWND w = open();
  ASSERT_NE(w, nullptr);
  std::thread poster([w] {
    for (uint32_t i = 0; i < 200; ++i) PostMessage(w, WM_USER + 100 + i, i, 0);
    PostMessage(w, WM_USER + 99, 0, 0);
  });
  EXPECT_EQ(run_loop(), 0);
  poster.join();
  auto got = seen_of(WM_USER + 100, WM_USER + 299);
  ASSERT_EQ(got.size(), 200u);
  for (uint32_t i = 0; i < 200; ++i) EXPECT_EQ(got[i], WM_USER + 100 + i);
}

TEST_F(WindowTest, ProcedureRequestFromAnotherThreadIsInstalledByTheLoop) {
  HWND w = open();
  std::atomic<uint32_t> request{0};
  std::atomic<int> nudges{0};
  std::thread requester([&] {
    request = 1;
    while (request.load() != 0) {  // nudge until the loop has served the request
      PostMessage(w, 1026, 0, 0);
      nudges.fetch_add(1);
      std::this_thread::yield();
    }
    PostMessage(w, WM_USER + 99, 0, 0);
  });
  EXPECT_EQ(run_loop(&request), 7);  // the new procedure ends the loop
  requester.join();
  EXPECT_EQ(get_window_proc(w), other_proc);
  EXPECT_GE(nudges.load(), 1);
}

// A request made while the main thread's pump is busy with an earlier one is served before the
// main thread sleeps: WaitMessage and GetMessage come back with the message it posts.
TEST_F(WindowTest, RequestMadeDuringThePumpIsNotSleptOn) {
  HWND w = open();
  static HWND s_window;
  s_window = w;
  auto post_done = [](void*) { PostMessage(s_window, WM_USER + 5, 0, 0); };
  auto ask_again = [](void* again) {
    // On the main thread, inside the pump: another thread asks for the next request now.
    std::thread([again] { run_on_main_thread(reinterpret_cast<void (*)(void*)>(again), nullptr); }).join();
  };
  // On failure the wait would never end; a watchdog then posts another message instead.
  std::mutex m;
  std::condition_variable cv;
  bool finished = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return finished; })) PostMessage(w, WM_USER + 6, 0, 0);
  });
  for (int round = 0; round < 2; ++round) {
    std::thread([&] { run_on_main_thread(ask_again, reinterpret_cast<void*>(+post_done)); }).join();
    MSG msg;
    if (round == 0) {
      WaitMessage();
      ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    } else {
      ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    }
    EXPECT_EQ(msg.message, WM_USER + 5);
  }
  {
    std::lock_guard<std::mutex> lock(m);
    finished = true;
  }
  cv.notify_all();
  watchdog.join();
}

// The game's pollers wait for input or their next tick: a message the loop hands to the window
// procedure ends the wait at once, nothing ends it early, and on a fake clock it is that clock's
// sleep.
TEST_F(WindowTest, AWaitForInputEndsWhenTheLoopHandsOnAMessageAndNotBefore) {
  HWND w = open();
  using Clock = std::chrono::steady_clock;
  const auto quiet = Clock::now();
  wait_for_input(input_serial(), 30);
  EXPECT_GE(Clock::now() - quiet, std::chrono::milliseconds(30));

  std::atomic<bool> waiting{false};
  std::chrono::steady_clock::duration waited{};
  std::thread poller([&] {
    const uint64_t seen = input_serial();
    waiting = true;
    const auto start = Clock::now();
    wait_for_input(seen, 20000);
    waited = Clock::now() - start;
  });
  while (!waiting.load()) std::this_thread::yield();
  PostMessage(w, WM_USER + 1, 0, 0);
  MSG m;
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
  DispatchMessage(&m);
  poller.join();
  EXPECT_LT(waited, std::chrono::seconds(10));

  gh2test::FakeClockScope fake;
  const int64_t before = fake.clock().Counter();
  wait_for_input(input_serial(), 10);
  EXPECT_EQ(fake.clock().Counter() - before, fake.clock().Frequency() / 100);
}

TEST_F(WindowTest, ThreadMessagePostedBeforeTheThreadLooksIsKept) {
  std::atomic<uint32_t> tid{0};
  std::atomic<bool> go{false};
  MSG got;
  std::thread receiver([&] {
    tid = current_thread_id();
    while (!go.load()) std::this_thread::yield();
    GetMessage(&got, nullptr, 0, 0);
  });
  while (tid.load() == 0) std::this_thread::yield();
  EXPECT_TRUE(PostThreadMessage(tid.load(), 1124, 5, 6));
  go = true;
  receiver.join();
  EXPECT_EQ(got.message, 1124u);
  EXPECT_EQ(got.hwnd, nullptr);
  EXPECT_EQ(got.wParam, 5u);
}

TEST_F(WindowTest, PeekWithoutRemovingLeavesTheMessage) {
  HWND w = open();
  PostMessage(w, WM_USER + 1, 0, 0);
  MSG m;
  EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, CloseDestroysTheWindowAndDestroyReachesTheProcedure) {
  HWND w = open();
  input_script({{ScriptEvent::Close}});
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<uint32_t>(WM_CLOSE));
  DispatchMessage(&m);  // the default handling destroys the window
  EXPECT_EQ(seen_of(WM_DESTROY, WM_DESTROY).size(), 1u);
  EXPECT_FALSE(is_window(w));
  EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
}

TEST_F(WindowTest, ScriptedInputBecomesMessagesAndSnapshot) {
  set_screen_size(1280, 1024);
  HWND w = open(false, 1024, 768);  // framed, centred: client origin (128, 128)
  input_script({{ScriptEvent::MouseTo, 10, 20},
                {ScriptEvent::Key, VK_SHIFT, 1},
                {ScriptEvent::Button, 0, 1},
                {ScriptEvent::Key, VK_ESCAPE, 1},
                {ScriptEvent::Char, 0xC4, 0},
                {ScriptEvent::Key, VK_SHIFT, 0}});
  MSG m;
  std::vector<MSG> got;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) got.push_back(m);
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0].message, static_cast<uint32_t>(WM_MOUSEMOVE));
  EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 20);
  EXPECT_EQ(got[1].message, static_cast<uint32_t>(WM_KEYDOWN));
  EXPECT_EQ(got[2].message, static_cast<uint32_t>(WM_LBUTTONDOWN));
  EXPECT_EQ(got[2].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(got[3].wParam, static_cast<WPARAM>(VK_ESCAPE));
  EXPECT_EQ(got[4].message, static_cast<uint32_t>(WM_CHAR));  // Esc also gives its character
  EXPECT_EQ(got[4].wParam, 27u);
  EXPECT_EQ(got[5].wParam, 0xC4u);
  EXPECT_EQ(got[6].message, static_cast<uint32_t>(WM_KEYUP));
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 138);
  EXPECT_EQ(p.y, 148);
  EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);
  EXPECT_NE(GetAsyncKeyState(VK_ESCAPE), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
  ScreenToClient(w, &p);
  EXPECT_EQ(p.x, 10);
  // Losing the focus lets go of everything held, as its releases go elsewhere.
  input_script({{ScriptEvent::Activate, 0, 0}});
  pump_events();
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
  EXPECT_EQ(mouse_button_flags(), 0u);
}

TEST_F(WindowTest, VirtualCursorReadsRelativeMotionAfterRecentring) {
  open();
  SetCursorPos(512, 384);
  input_script({{ScriptEvent::MouseBy, 10, -4}});
  pump_events();
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 522);
  EXPECT_EQ(p.y, 380);
  input_script({{ScriptEvent::MouseBy, -5000, 0}});  // stays on the screen
  pump_events();
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 0);
}

TEST_F(WindowTest, AClickLetGoBeforeAnyoneLookedStillReadsAsOnePress) {
  open();
  input_script({{ScriptEvent::Button, 0, 1}, {ScriptEvent::Button, 0, 0}});
  pump_events();
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), static_cast<int16_t>(0x8000)) << "the press is read once";
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0) << "then the release";
  // A button held and read stays down, and reads up once let go.
  input_script({{ScriptEvent::Button, 1, 1}});
  pump_events();
  EXPECT_NE(GetAsyncKeyState(VK_RBUTTON), 0);
  EXPECT_NE(GetAsyncKeyState(VK_RBUTTON), 0);
  input_script({{ScriptEvent::Button, 1, 0}});
  pump_events();
  EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);
  EXPECT_EQ(mouse_button_flags(), 0u) << "the messages' flags say what is down now";
}

TEST_F(WindowTest, OnlyTheCapturedFullScreenReadsRelativeMotion) {
  // A framed window follows the system pointer's absolute position even while it hides the cursor
  // and captures the mouse (a tablet or a remote desktop has no relative motion to give).
  HWND framed = open(false, 1024, 768);
  SetCapture(framed);
  ShowCursor(false);
  EXPECT_FALSE(detail::input_relative_mode());
  set_window_style(framed, true, 0, 0);
  EXPECT_TRUE(detail::input_relative_mode());
  ShowCursor(true);
  EXPECT_FALSE(detail::input_relative_mode());
}

TEST_F(WindowTest, AltTurnsKeysIntoSystemKeysUnlessCtrlIsHeldToo) {
  open();
  auto messages = [] {
    MSG m;
    std::vector<uint32_t> msgs;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
      if (m.message != WM_CHAR) msgs.push_back(m.message);
    return msgs;
  };
  input_script({{ScriptEvent::Key, VK_MENU, 1}, {ScriptEvent::Key, VK_F1 + 3, 1}});
  EXPECT_EQ(messages(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN}));
  input_script({{ScriptEvent::Key, VK_F1 + 3, 0}, {ScriptEvent::Key, VK_MENU, 0}});
  EXPECT_EQ(messages(), (std::vector<uint32_t>{WM_SYSKEYUP, WM_SYSKEYUP}));

  // Shift+Ctrl+Alt with a letter: the developer keys arrive as plain key messages.
  input_script({{ScriptEvent::Key, VK_SHIFT, 1},
                {ScriptEvent::Key, VK_CONTROL, 1},
                {ScriptEvent::Key, VK_MENU, 1},
                {ScriptEvent::Key, 'K', 1}});
  EXPECT_EQ(messages(), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN}));
  // Each release matches its press: Alt went down as a plain key, so it comes up as one even after Ctrl is gone.
  input_script({{ScriptEvent::Key, 'K', 0},
                {ScriptEvent::Key, VK_CONTROL, 0},
                {ScriptEvent::Key, 'L', 1},
                {ScriptEvent::Key, 'L', 0},
                {ScriptEvent::Key, VK_MENU, 0}});
  EXPECT_EQ(messages(), (std::vector<uint32_t>{WM_KEYUP, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_KEYUP}));
}

// A back end that keeps the headless one's windows and counts the frames it was asked to show.
class ShowCountingBackend final : public WindowBackend {
 public:
  bool Open(Window& w, const WindowDesc& desc) override { return inner().Open(w, desc); }
  void Close(Window& w) override { inner().Close(w); }
  void Place(Window& w) override { inner().Place(w); }
  void Show(Window& w, int command) override { inner().Show(w, command); }
  void SetTitle(Window& w, const std::string& title) override { inner().SetTitle(w, title); }
  void Pump(Window&) override { shownByPump = presented_serial(); }
  void ShowPresented(Window&) override { shownAtOnce = presented_serial(); }
  void ApplyInput(Window& w) override { inner().ApplyInput(w); }
  bool Polls(const Window& w) const override { return inner().Polls(w); }
  void Shutdown() override {}
  bool OnScreen() const override { return false; }

  uint64_t shownAtOnce = 0, shownByPump = 0;

 private:
  static WindowBackend& inner() { return headless_window_backend(); }
};

// The main thread does not pump while it draws a video: what it presents shows at once, while a
// frame of another thread waits for the main thread's next pump.
TEST_F(WindowTest, AFramePresentedByTheMainThreadShowsWithoutAPump) {
  ShowCountingBackend backend;
  set_window_backend(backend);
  ASSERT_NE(open(false, 64, 48), nullptr);
  std::vector<uint16_t> frame(64 * 48, 0x07E0);
  present_submit(frame.data(), 64, 48, 128, PresentFormat::Rgb565);
  EXPECT_EQ(backend.shownAtOnce, presented_serial());

  std::thread drawer([&] { present_submit(frame.data(), 64, 48, 128, PresentFormat::Rgb565); });
  drawer.join();
  EXPECT_LT(backend.shownAtOnce, presented_serial());
  pump_events();
  EXPECT_EQ(backend.shownByPump, presented_serial());
  reset_window_state();
  set_window_backend(headless_window_backend());
}

TEST(KeyMap, SdlKeysGiveWindowsCodes) {
  struct Case {
    int32_t key, scan;
    int vk;
  } cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_7, SDL_SCANCODE_7, '7'},
      {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {SDLK_COMMA, SDL_SCANCODE_COMMA, VK_OEM_COMMA},
      {0xFC /* ü on a German layout */, SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
      {SDLK_y, SDL_SCANCODE_Z, 'Y'},  // layout letters follow the keycode
  };
  for (const auto& c : cases) EXPECT_EQ(vk_from_sdl(c.key, c.scan), c.vk) << c.key;
}

TEST(RealBackEnd, OpensPresentsAndClosesWithoutADisplay) {
  // The dummy driver: SDL's offscreen driver loads EGL, whose allocations outlive SDL_Quit.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  set_window_backend(sdl_window_backend());
  reset_window_state();
  WindowDesc d;
  d.title = "GH2 \xE4";
  d.proc = DefWindowProc;
  d.popup = false;
  d.width = 800;
  d.height = 600;
  HWND w = create_main_window(d);
  ASSERT_NE(w, nullptr);
  ShowWindow(w, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(w));
  std::vector<uint16_t> frame(800 * 600, 0xF800);
  present_submit(frame.data(), 800, 600, 1600, PresentFormat::Rgb565);
  pump_events();  // uploads and shows the frame
  PostMessage(w, WM_CLOSE, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessage(&m);
  EXPECT_FALSE(is_window(w));
  reset_window_state();
  set_window_backend(headless_window_backend());
}

}  // namespace
