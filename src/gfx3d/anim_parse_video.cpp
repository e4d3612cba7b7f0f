// CAnimItem::Parse: the video blocks ("Avi:", "Bink:").
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "base/error_report.h"
#include "gfx3d/anim_item.h"
#include "gfx3d/anim_parse.h"
#include "gfx3d/anim_parse_ops.h"
#include "gfx3d/texture.h"
#include "platform/sys/byte_order.h"
#include "platform/sys/paths.h"

namespace {

// frames × 1000 × divisor / rate in milliseconds, saturated; the caller makes sure rate is not 0.
int32_t video_length_ms(uint64_t frames, uint64_t divisor, uint64_t rate) {
  // Multiplying before dividing keeps the fraction of a second: 50 frames with divisor 1 and rate
  // 15 give 50000 / 15 = 3333 ms, not 3000.
  const uint64_t ms = frames * 1000u * divisor / rate;
  return static_cast<int32_t>(std::min<uint64_t>(ms, INT32_MAX));
}

}  // namespace

// "Time:" start, and the duration when a comma follows.
void CAnimItem::parse_video_time(const char* line) {
  const char* ops = anim_keyword(line, "Time:");
  if (!ops) return;
  startMs = anim_int(ops);
  // Without a comma the duration keeps its old value, which is the 0 set before the block unless
  // an earlier "Time:" line changed it.
  if (const char* duration = anim_after_comma(ops, 1)) durationMs = anim_int(duration);
}

bool CAnimItem::parse_avi(char* operands, char* line, CScriptStream& stream) {
  char file[kAnimPathSize];
  if (!anim_file_operand(operands, file)) return false;
  if (!anim_locate(file)) {
    report_error(0, ERROR_KIND_OWN, "Avi nicht gefunden", plat::host_path(file).string().c_str());
    return false;
  }
  // 0 stands for "no duration given". It has to be set before the block is read, since a "Time:"
  // line there may replace it; open_avi turns a remaining 0 into the video's own length.
  durationMs = 0;
  const bool ended = read_anim_block(line, stream, "AviEnd:", [&](const char* l) {
    parse_quad_line(l);
    parse_video_time(l);
  });
  return ended && open_avi(file);
}

// Opens the stream, its decoder and its description; a video that fails here, has no frame rate or
// no first frame is closed again at once.
bool CAnimItem::open_avi(const char* file) {
  plat::AVIFileInit();
  plat::PAVISTREAM stream = nullptr;
  plat::PGETFRAME frames = nullptr;
  plat::AviStreamInfo info;
  const uint8_t* first = nullptr;
  if (plat::AVIStreamOpenFromFileA(&stream, file)) frames = plat::AVIStreamGetFrameOpen(stream, 0);
  // The rate is checked before anything uses it, as video_length_ms divides by it.
  if (frames && plat::AVIStreamInfoA(stream, &info) && info.rate != 0 && info.scale != 0)
    first = plat::AVIStreamGetFrame(frames, 0);
  // Each failure above ends here with first still null. Only what was really opened is closed, the
  // frame decoder before the stream it reads from, and AVIFileExit balances the AVIFileInit at the
  // top.
  if (!first) {
    if (frames) plat::AVIStreamGetFrameClose(frames);
    if (stream) plat::AVIStreamRelease(stream);
    plat::AVIFileExit();
    return false;
  }
  // The members are written only once nothing can fail any more, so a refused video leaves the
  // item's type and handles as they were.
  aviStream = stream;
  aviFrames = frames;
  aviInfo = info;
  type = AI_AVI;
  if (durationMs == 0) durationMs = video_length_ms(info.length, info.scale, info.rate);
  // The frame begins with its bitmap header: width at byte 4, height at byte 8, bits per pixel at
  // byte 14, all little-endian.
  const int32_t width = read_le32s(first + 4);
  const int32_t height = read_le32s(first + 8);
  const int32_t bits = read_le16(first + 14);
  texture = new CTexture();
  texture->Create(anim_direct_draw(), anim_device(), width, height,
                  bits == 24 || bits == 32 ? kTextureRequest4444 : bits, -1, 0);
  // Fetches each frame once and drops the result, so the time this takes grows with the length of
  // the video.
  for (uint32_t f = 0; f < info.length; ++f) plat::AVIStreamGetFrame(frames, f);
  return true;
}

bool CAnimItem::parse_bink(char* operands, char* line, CScriptStream& stream) {
  char file[kAnimPathSize];
  if (!anim_file_operand(operands, file)) return false;
  if (!anim_locate(file)) {
    report_error(0, ERROR_KIND_OWN, "Bink nicht gefunden", plat::host_path(file).string().c_str());
    return false;
  }
  durationMs = 0;
  const bool ended = read_anim_block(line, stream, "BinkEnd:", [&](const char* l) {
    parse_quad_line(l);
    parse_video_time(l);
  });
  if (!ended) return false;
  // The name is stored before the search because the loop compares against it, and later items
  // find this one by it.
  std::strcpy(fileName, file);
  for (int i = 0; i < animItemCount; ++i) {
    const CAnimItem* earlier = animItems[i];
    // An item gets AI_BINK only together with an open video, so a match on type and name, ignoring
    // case, has a handle to share.
    if (earlier && earlier != this && earlier->type == AI_BINK && strcasecmp(earlier->fileName, fileName) == 0) {
      type = AI_BINK;
      bink = earlier->bink;
      binkSummary = earlier->binkSummary;
      texture = earlier->texture;
      // The script's duration wins over the video's length. durationMs itself stays 0 when none
      // was given; only runLengthMs takes the computed value.
      runLengthMs = durationMs
                        ? durationMs
                        : video_length_ms(binkSummary.frameCount, binkSummary.frameRateDiv, binkSummary.frameRate);
      // Marks the handle and texture as borrowed from the earlier item rather than created for
      // this one.
      shared = 1;
      return true;
    }
  }
  return open_bink(file);
}

// A video without a frame rate has no length and is closed again at once.
bool CAnimItem::open_bink(const char* file) {
  plat::HVIDEO video = plat::BinkOpen(file, plat::kVideoPreload | plat::kVideoAlpha);
  if (!video) return false;
  plat::VideoSummary summary;
  if (!plat::BinkGetSummary(video, &summary) || summary.frameRate == 0) {
    // The handle is still only in a local variable here, so returning without closing it would
    // lose it.
    plat::BinkClose(video);
    return false;
  }
  bink = video;
  binkSummary = summary;
  type = AI_BINK;
  runLengthMs = durationMs ? durationMs : video_length_ms(summary.frameCount, summary.frameRateDiv, summary.frameRate);
  texture = new CTexture();
  texture->Create(anim_direct_draw(), anim_device(), static_cast<int32_t>(summary.width),
                  static_cast<int32_t>(summary.height), kTextureRequest4444, -1, 0);
  return true;
}
