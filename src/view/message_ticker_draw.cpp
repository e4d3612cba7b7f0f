/*
 * Collects the boxes first, either a single one for the pause text or one for each ticker line
 * that is not empty, then paints all the frames, and only after that opens the 3D pass, if it is
 * closed, for the texts. The render target is saved on entry and put back at the end. With no box
 * to show, the pass is left as it was.
 */
#include "view/message_ticker_draw.h"

#include <cstring>

#include "base/shared_flags.h"
#include "core/message_ticker.h"
#include "core/text_table.h"
#include "display/frame_present.h"
#include "gfx3d/texture_font.h"
#include "render/primitives/render_target.h"
#include "view/hooks.h"

namespace {

constexpr int kLeft = 10, kRight = 330;
constexpr int kFirstBottom = 760;
constexpr int kRowHeight = 13;
constexpr int kCharsPerRow = 43;  // longer texts wrap between kLeft and kRight
constexpr int kBoxStyle = 3, kBoxBlend = 3;

struct TickerBox {
  int top, bottom;
  const char* text;
};

}  // namespace

void draw_message_ticker() {
  static char lines[CMessageTicker::MAX_LINES][CMessageTicker::LINE_SIZE];
  TickerBox boxes[CMessageTicker::MAX_LINES];
  int count = 0;
  const RenderTarget saved = renderTarget;
  if (plat::flags_test(controlFlags, CF_PLAYER_PAUSE)) {
    boxes[count++] = {745, kFirstBottom, lngTable2.LookupText("PAUSE")};
  } else {
    messageTicker.CopyLines(lines);
    int bottom = kFirstBottom;
    for (int i = CMessageTicker::MAX_LINES - 1; i >= 0; --i) {
      if (!lines[i][0]) continue;
      // Counts the rows beyond the first, by the same limit that selects wrapped drawing below. A
      // text of 50 characters at bottom 760 has one, so its top is 760 - 15 - 13 = 732 and the
      // next box ends at 722.
      const int rows = static_cast<int>(std::strlen(lines[i])) / kCharsPerRow;
      const int top = bottom - 15 - kRowHeight * rows;
      boxes[count++] = {top, bottom, lines[i]};
      bottom = top - 10;
    }
  }
  for (int i = 0; i < count; ++i)
    viewHooks.drawFrameBox(kLeft, boxes[i].top, kRight, boxes[i].bottom, kBoxStyle, kBoxBlend);
  if (count > 0) {
    if (!plat::flags_test(runFlags, RF_3D_PASS)) begin_3d_pass();
    CTextureFont& font = textFonts[0];
    font.SetBlendMode(1);
    font.SetColour(0xff000000);
    font.SetScale(100, 100);
    for (int i = 0; i < count; ++i) {
      if (static_cast<int>(std::strlen(boxes[i].text)) >= kCharsPerRow)
        font.DrawWrapped(kLeft, kRight, boxes[i].top, kRowHeight, boxes[i].text);
      else
        font.DrawText(kLeft, boxes[i].top, boxes[i].text);
    }
  }
  renderTarget = saved;
}
