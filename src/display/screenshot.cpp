/*
 * Turns a finished frame into a numbered TGA file. A request flag in uiFlags starts a capture,
 * either from pixels the caller holds or from the locked front surface. capture_frame then picks
 * the file name by the movie flag, and write_tga16 converts and stores the rows. A single
 * screenshot clears its request, while a running movie leaves it set so that the following frames
 * are captured too.
 */
#include "display/screenshot.h"

#include <cstdio>
#include <cstring>

#include "base/screen_mode.h"
#include "base/shared_flags.h"
#include "display/dxdriver.h"
#include "platform/sys/paths.h"
#include "platform/sys/thread.h"
#include "render/primitives/pixel_format.h"

int32_t movieNumber = 0;
int32_t movieFrame = 0;

namespace {

constexpr int kNameSize = 64;

void ensure_dir(const char* path) {
  if (!plat::dir_exists(path)) plat::create_dirs(path);
}

// 5-6-5 to 5-5-5: red and the five high bits of green move down one bit, blue stays, bit 15 is 0.
inline uint16_t to_555(uint16_t p) { return static_cast<uint16_t>((((p & 0xFFE0u) >> 1) & 0x7FE0u) | (p & 0x001Fu)); }

// Stores the low byte first, as TGA expects, whatever the byte order of the machine.
void put16(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v & 0xFF);
  at[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

void choose_movie_number() {
  char name[kNameSize];
  // Preset for the case that the loop finds every folder present and never assigns a number.
  movieNumber = kMaxScreenshots - 1;
  for (int32_t n = 0; n < kMaxScreenshots; ++n) {
    std::snprintf(name, sizeof name, "c:\\movie%d", n);
    if (!plat::dir_exists(name)) {
      movieNumber = n;
      break;
    }
  }
  movieFrame = 0;
}

bool write_tga16(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  // The width limit protects the fixed row buffer below: 4095 pixels take 8190 of its 8192 bytes.
  if (width >= kTgaMaxWidth || width <= 0 || height <= 0 || !pixels) return false;
  std::FILE* f = std::fopen(plat::host_path(path).c_str(), "wb");
  if (!f) return false;

  uint8_t header[kTgaHeaderBytes] = {};
  header[2] = 2;  // uncompressed true colour
  put16(header + 12, static_cast<uint32_t>(width));
  put16(header + 14, static_cast<uint32_t>(height));
  header[16] = 16;
  header[17] = 1;  // one attribute bit, origin at the bottom left
  bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;

  // One row buffer of at most 8 KB, hence the width limit.
  uint8_t row[kTgaMaxWidth * 2];
  const size_t rowBytes = static_cast<size_t>(width) * 2;
  const bool convert = pixelFormat565 != 0;
  // The header puts the origin at the bottom left, so the last row of the frame is written first.
  // A failed write ends the loop.
  for (int32_t y = height - 1; ok && y >= 0; --y) {
    const uint8_t* src = pixels + static_cast<intptr_t>(y) * pitch;
    if (convert) {
      for (int32_t x = 0; x < width; ++x) {
        uint16_t p;
        std::memcpy(&p, src + 2 * x, 2);
        // Pure green 0x07E0 becomes 0x03E0 and white 0xFFFF becomes 0x7FFF; the lowest green bit
        // is lost.
        put16(row + 2 * x, to_555(p));
      }
    } else {
      for (int32_t x = 0; x < width; ++x) {
        uint16_t p;
        std::memcpy(&p, src + 2 * x, 2);
        put16(row + 2 * x, p);
      }
    }
    ok = std::fwrite(row, 1, rowBytes, f) == rowBytes;
  }
  // fclose stands first so that the file is closed even after a failed row. Its result counts
  // because buffered data may reach the disk only here.
  return std::fclose(f) == 0 && ok;
}

void capture_frame(const uint8_t* pixels, int32_t pitch) {
  char name[kNameSize];
  if (plat::flags_test(runFlags, RF_MOVIE_CAPTURE)) {
    char folder[kNameSize];
    std::snprintf(folder, sizeof folder, "c:\\movie%d", movieNumber);
    ensure_dir(folder);
    // Movie 3 at frame 12 gives "c:\movie3\testani0012.tga"; the zero padding keeps the files in
    // order when sorted by name.
    std::snprintf(name, sizeof name, "c:\\movie%d\\testani%4.4d.tga", movieNumber, movieFrame);
    ++movieFrame;
  } else {
    for (int32_t n = 0; n < kMaxScreenshots; ++n) {
      ensure_dir("c:\\movie");
      std::snprintf(name, sizeof name, "c:\\movie\\test%4.4d.tga", n);
      // When no number is free the loop runs out with the name of number 99 still in the buffer,
      // and that file is overwritten.
      if (!plat::file_exists(name)) break;
    }
  }
  write_tga16(name, pixels, screenWidth, screenHeight, pitch);
}

void reset_screenshot() {
  movieNumber = 0;
  movieFrame = 0;
}

void capture_requested_frame(const uint8_t* pixels, int32_t pitch) {
  if (!plat::flags_test(uiFlags, UF_SCREENSHOT)) return;
  capture_frame(pixels, pitch);
  if (!plat::flags_test(runFlags, RF_MOVIE_CAPTURE)) plat::flags_clear(uiFlags, UF_SCREENSHOT);
}

void capture_requested_front() {
  if (!plat::flags_test(uiFlags, UF_SCREENSHOT) || !dxDispDev) return;
  plat::dd::LockInfo lock;
  if (dxDispDev->lockFront(&lock) == 0) {
    capture_frame(lock.pixels, lock.pitch);
    dxDispDev->unlockFront();
  }
  // Stands outside the lock's success branch, so a single request also ends when the front surface
  // could not be locked.
  if (!plat::flags_test(runFlags, RF_MOVIE_CAPTURE)) plat::flags_clear(uiFlags, UF_SCREENSHOT);
}
