// The story list of the campaign ("Kampa_video"): six chapter frames, the titles of the story
// sequences seen so far in their chapter's column, the line under the pointer in red, and a click
// that plays that line's sequence again.
#include <cstring>
#include <string>

#include "base/shared_flags.h"
#include "campaign/campaign.h"
#include "platform/gdi/gdi.h"
#include "ui/menu/callback_draw.h"
#include "ui/menu/callback_types.h"
#include "ui/menu/campaign_screens.h"
#include "ui/menu/menu_runtime.h"

int32_t videoListChoice = -1;
uint8_t videoChapterFlags[kStoryChapters] = {};

namespace {

constexpr int32_t kChapterFrame = 404, kEmptyChapter = 405;
struct Corner {
  int32_t x, y;
};
constexpr Corner kFrames[kStoryChapters] = {{30, 100}, {345, 100}, {661, 100}, {30, 365}, {345, 365}, {661, 365}};
constexpr Corner kEmptyCovers[kStoryChapters] = {{35, 110}, {350, 110}, {666, 110}, {35, 375}, {350, 375}, {666, 375}};
constexpr Corner kHeadings[kStoryChapters] = {{50, 120}, {365, 120}, {681, 120}, {50, 385}, {363, 385}, {681, 385}};
constexpr int kHeadingFont = 12, kLineFont = 11;
constexpr int32_t kLineStep = 26, kLineWidth = 280, kLineHeight = 23;
constexpr plat::gdi::COLORREF kPointedColour = 0x0000E0;

// Calls visit(entry index, title, chapter) for each entry of the campaign's sequence list that
// shows as a line: consecutive entries of one position show once, as their first. The index counts
// every entry. Entries of a chapter outside 1..6 are not shown.
template <class Visit>
void for_each_line(Visit visit) {
  int chapter = 1;
  campaign.NextSequence(true, &chapter);
  std::string previous;
  bool first = true;
  int32_t index = 0;
  for (const char* title = campaign.NextSequence(false, &chapter); title;
       title = campaign.NextSequence(false, &chapter), ++index) {
    const bool repeated = !first && previous == title;
    first = false;
    previous = title;
    if (!repeated && chapter >= 1 && chapter <= kStoryChapters) visit(index, title, chapter);
  }
}

void draw_frames() {
  for (int c = 0; c < kStoryChapters; ++c) {
    draw_menu_icon(kChapterFrame, kFrames[c].x, kFrames[c].y);
    if (!videoChapterFlags[c]) draw_menu_icon(kEmptyChapter, kEmptyCovers[c].x, kEmptyCovers[c].y);
  }
}

void draw_text_at(plat::gdi::HDC dc, const char* text, int32_t x, int32_t y) {
  plat::gdi::TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// The headings and the lines; the line under the pointer becomes the choice.
void draw_lines(plat::gdi::HDC dc) {
  plat::gdi::SetBkMode(dc, plat::gdi::TRANSPARENT);
  select_font(dc, kHeadingFont);
  plat::gdi::SetTextColor(dc, kCallbackBlack);
  for (int c = 0; c < kStoryChapters; ++c) {
    const std::string heading = "Kampagne " + std::to_string(c + 1);
    draw_text_at(dc, heading.c_str(), kHeadings[c].x, kHeadings[c].y);
  }
  select_font(dc, kLineFont);
  videoListChoice = -1;
  const int32_t cursorX = mouseX.load(), cursorY = mouseY.load();
  int previousChapter = 1;
  int32_t y = 125;
  for_each_line([&](int32_t index, const char* title, int chapter) {
    const int32_t x = 60 + 313 * ((chapter - 1) % 3);
    if (chapter == previousChapter) {
      y += kLineStep;
    } else {
      y = chapter <= 3 ? 151 : 417;
      previousChapter = chapter;
    }
    const bool pointed = cursorX >= x && cursorX <= x + kLineWidth && cursorY >= y && cursorY <= y + kLineHeight;
    if (pointed) videoListChoice = index;
    plat::gdi::SetTextColor(dc, pointed ? kPointedColour : kCallbackBlack);
    draw_text_at(dc, title, x, y);
  });
}

}  // namespace

void VideoListe(int32_t type, MenuElement*, intptr_t a, int32_t) {
  switch (type) {
    case CALLBACK_REFRESH:
      std::memset(videoChapterFlags, 0, sizeof videoChapterFlags);
      for_each_line([](int32_t, const char*, int chapter) { videoChapterFlags[chapter - 1] = 1; });
      break;
    case CALLBACK_DRAW:
      if (a == 0) {
        draw_frames();
      } else {
        draw_lines(reinterpret_cast<plat::gdi::HDC>(a));
      }
      break;
    case CALLBACK_CLICK:
      if (videoListChoice < 0) break;
      {
        const int32_t choice = videoListChoice;
        replace_top_menu(campaign.GetScreenMenu());
        campaign.PlaySequence(choice);
      }
      break;
    default: break;
  }
}

void reset_campaign_screens() {
  videoListChoice = -1;
  std::memset(videoChapterFlags, 0, sizeof videoChapterFlags);
}
