/*
 * Fills levelTrailer from the last bytes of a level, taken either from memory or from a stream.
 * Both readers copy to the end of the structure and then share finish_trailer, which checks the
 * tag, cleans the description and adapts the preview to the display. Input that is too short
 * leaves the defaults in place.
 */
#include "data/level_file.h"

#include <cstring>
#include <string>

#include "platform/sys/paths.h"
#include "render/primitives/pixel_format.h"

LevelTrailer levelTrailer;
char currentLevelFile[kLevelPathSize];

namespace {

constexpr char kInfoTag[] = "INFO";

// Each run of bytes 1..31 becomes one blank: none at the start and none after a blank. A field
// without a NUL ends at its last byte.
void clean_description(char* text, size_t size) {
  // The text is packed in place; `out` never passes `in`, so no unread byte is overwritten. "a",
  // CR, LF, "b" becomes "a b".
  size_t out = 0;
  for (size_t in = 0; in < size && text[in] != 0; ++in) {
    const auto c = static_cast<unsigned char>(text[in]);
    if (c >= 1 && c <= 31) {
      if (out > 0 && text[out - 1] != ' ') text[out++] = ' ';
    } else {
      text[out++] = static_cast<char>(c);
    }
  }
  text[out < size ? out : size - 1] = 0;
}

void finish_trailer(bool withPreview) {
  // The comparison covers the NUL of the tag as well. The defaults also clear the preview, so the
  // conversion below then works on zeros.
  if (std::memcmp(levelTrailer.info.tag, kInfoTag, sizeof kInfoTag) != 0) set_default_level_trailer();
  clean_description(levelTrailer.info.generalDescription, sizeof levelTrailer.info.generalDescription);
  if (withPreview && (renderFlags.load() & RF_565)) {
    for (le16& pixel : levelTrailer.preview) {
      const uint16_t p = pixel;
      // Red and green move up one bit and blue stays, with the new lowest green bit 0: white
      // 0x7FFF becomes 0xFFDF.
      pixel = static_cast<uint16_t>(((p & 0x7FE0) << 1) | (p & 0x1F));
    }
  }
}

}  // namespace

void set_default_level_trailer() {
  std::memset(&levelTrailer, 0, sizeof levelTrailer);
  LevelInfo& info = levelTrailer.info;
  info.partySides[0] = 1;
  info.partySides[1] = 4;
  info.partySides[2] = 3;
  info.victoryCondition = 0;
  info.partyGold[0] = 3500;
}

bool take_level_trailer(const uint8_t* bytes, size_t size, bool withPreview) {
  const size_t want = withPreview ? kLevelTrailerBytes : kLevelInfoBytes;
  if (!bytes || size < want) {
    set_default_level_trailer();
    return false;
  }
  // Without the preview the offset is 192,200, the start of `info`, so the preview already in
  // memory stays untouched.
  auto* dst = reinterpret_cast<uint8_t*>(&levelTrailer) + (kLevelTrailerBytes - want);
  std::memcpy(dst, bytes + size - want, want);
  finish_trailer(withPreview);
  return true;
}

bool read_level_info(std::FILE* file, const char* name, bool withPreview) {
  std::FILE* own = nullptr;
  if (!file) {
    const char* path = name && *name ? name : currentLevelFile;
    own = std::fopen(plat::host_path(path).string().c_str(), "rb");
    if (!own) return false;
    file = own;
  }
  const size_t want = withPreview ? kLevelTrailerBytes : kLevelInfoBytes;
  auto* dst = reinterpret_cast<uint8_t*>(&levelTrailer) + (kLevelTrailerBytes - want);
  // Seeking back from the end fails when the file is shorter than the wanted bytes.
  const bool ok = std::fseek(file, -static_cast<long>(want), SEEK_END) == 0 && std::fread(dst, 1, want, file) == want;
  if (own) std::fclose(own);
  if (!ok) {
    set_default_level_trailer();
    return false;
  }
  finish_trailer(withPreview);
  return true;
}

// Clears everything to zero, without the default sides and gold, and forgets the current file
// name.
void reset_level_trailer() {
  std::memset(&levelTrailer, 0, sizeof levelTrailer);
  currentLevelFile[0] = 0;
}
