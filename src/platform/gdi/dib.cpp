/*
 * Decodes uncompressed and bit-field pictures and draws them into a context's surface. load_bitmap
 * and LoadBitmap pass resource or file bytes to parse_bitmap, which checks header, masks, colour
 * table and size before it copies the rows. BitBlt and StretchDIBits both end in stretch, which
 * walks the destination pixels, finds the source pixel for each and has DibReader turn it into
 * 8-bit channels for put_pixel. StretchDIBits works on the caller's own header and bits without
 * parse_bitmap's size checks, so its caller must supply every row the header promises.
 */
#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/sys/paths.h"
#include "platform/sys/resources.h"

namespace plat::gdi {
namespace {

// Copied bytewise because fields in a file need not be aligned. The value takes the machine's byte
// order, which must be little-endian to match BMP data.
uint32_t rd32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Position of the lowest set bit, 11 for 0xF800. The test of m ends the loop for an empty mask.
int mask_shift(uint32_t m) {
  int s = 0;
  while (m && !(m & 1)) {
    m >>= 1;
    ++s;
  }
  return s;
}

// Scales the field to 0..255 by its own maximum: 16 under mask 0x7C00 gives 16 * 255 / 31 = 131.
// An empty mask returns early, as its maximum of zero would be a divisor.
uint8_t mask_value(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  uint32_t v = (pixel & mask) >> mask_shift(mask);
  uint32_t max = mask >> mask_shift(mask);
  return static_cast<uint8_t>(v * 255 / max);
}

// Reads pixel (x, memory row) of a picture's bits.
struct DibReader {
  const BITMAPINFO& info;
  const uint8_t* bits;
  int stride;
  // Does not check x or row, so callers must keep both inside the picture; row counts in stored
  // order.
  bool read(int x, int row, uint8_t& r, uint8_t& g, uint8_t& b) const {
    const uint8_t* line = bits + static_cast<size_t>(row) * stride;
    int bpp = info.bmiHeader.biBitCount;
    uint32_t index = 0;
    switch (bpp) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted down by 5.
      case 1: index = (line[x >> 3] >> (7 - (x & 7))) & 1; break;
      case 4: index = (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF; break;
      case 8: index = line[x]; break;
      case 16: {
        uint16_t p;
        std::memcpy(&p, line + x * 2, 2);
        // Without bit fields, 16-bit pixels are 5-5-5.
        uint32_t rm = 0x7C00, gm = 0x03E0, bm = 0x001F;
        if (info.bmiHeader.biCompression == BI_BITFIELDS) {
          rm = info.masks[0];
          gm = info.masks[1];
          bm = info.masks[2];
        }
        r = mask_value(p, rm);
        g = mask_value(p, gm);
        b = mask_value(p, bm);
        return true;
      }
      case 24:
        b = line[x * 3];
        g = line[x * 3 + 1];
        r = line[x * 3 + 2];
        return true;
      case 32: {
        uint32_t p = rd32(line + x * 4);
        if (info.bmiHeader.biCompression == BI_BITFIELDS) {
          r = mask_value(p, info.masks[0]);
          g = mask_value(p, info.masks[1]);
          b = mask_value(p, info.masks[2]);
        } else {
          b = p & 0xFF;
          g = (p >> 8) & 0xFF;
          r = (p >> 16) & 0xFF;
        }
        return true;
      }
      default: return false;
    }
    // A colour table may be shorter than the depth allows. An index past its end fails, and
    // stretch then leaves the destination pixel as it was.
    if (index >= info.colours.size()) return false;
    r = info.colours[index].rgbRed;
    g = info.colours[index].rgbGreen;
    b = info.colours[index].rgbBlue;
    return true;
  }
};

bool supported(const BITMAPINFOHEADER& h) {
  switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24: return h.biCompression == BI_RGB;
    case 16:
    case 32: return h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS;
    default: return false;
  }
}

// Rows are padded to 4 bytes: 5 pixels at 24 bits need 15 bytes and take 16.
int dib_stride(const BITMAPINFOHEADER& h) { return ((h.biWidth * h.biBitCount + 31) / 32) * 4; }

// Copies a source rectangle (top-down coordinates) stretched to a destination rectangle.
int stretch(detail::DcState& dc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrcTop, int wSrc, int hSrc,
            const uint8_t* bits, const BITMAPINFO& info) {
  const BITMAPINFOHEADER& h = info.bmiHeader;
  const int W = h.biWidth, H = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (wDst <= 0 || hDst <= 0 || wSrc <= 0 || hSrc <= 0) return 0;
  // The source must lie wholly inside the picture, which keeps the unchecked reader within its
  // rows. The destination may overhang the surface; those pixels are skipped below without
  // shifting the rest.
  if (xSrc < 0 || ySrcTop < 0 || xSrc + wSrc > W || ySrcTop + hSrc > H) return 0;
  DibReader reader{info, bits, dib_stride(h)};
  const bool topDown = h.biHeight < 0;
  for (int dy = 0; dy < hDst; ++dy) {
    int py = yDst + dy;
    if (py < 0 || py >= dc.surface->height()) continue;
    // Nearest-pixel mapping, rounded down: 2 source rows over 4 destination rows give 0, 0, 1, 1.
    // The 64-bit product cannot overflow, and the result stays below hSrc.
    int vy = ySrcTop + static_cast<int>(static_cast<int64_t>(dy) * hSrc / hDst);
    int row = topDown ? vy : H - 1 - vy;
    for (int dx = 0; dx < wDst; ++dx) {
      int px = xDst + dx;
      if (px < 0 || px >= dc.surface->width()) continue;
      int vx = xSrc + static_cast<int>(static_cast<int64_t>(dx) * wSrc / wDst);
      uint8_t r = 0, g = 0, b = 0;
      if (reader.read(vx, row, r, g, b)) detail::put_pixel(dc, px, py, RGB(r, g, b));
    }
  }
  return hSrc;
}

}  // namespace

int StretchDIBits(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, uint32_t, uint32_t) {
  auto* s = detail::state(hdc);
  if (!s || !bits || !info || !supported(info->bmiHeader) || info->bmiHeader.biWidth <= 0) return 0;
  // For a bottom-up picture of height 10, ySrc 2 and hSrc 3 select the rows from 5 counted from
  // the top.
  const int H = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  // A bottom-up picture's source origin is its lower-left corner.
  int top = info->bmiHeader.biHeight < 0 ? ySrc : H - ySrc - hSrc;
  return stretch(*s, xDst, yDst, wDst, hDst, xSrc, top, wSrc, hSrc, static_cast<const uint8_t*>(bits), *info);
}

bool Bitmap::pixel_rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
  DibReader reader{info, bits.data(), stride()};
  return reader.read(x, top_down() ? y : height() - 1 - y, r, g, b);
}

bool parse_bitmap(const uint8_t* data, size_t size, Bitmap& out) {
  if (!data) return false;
  size_t base = 0;
  size_t bitsOffset = 0;
  // Without the "BM" mark the data is taken to begin at the info header, as bitmap resources do.
  if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
    bitsOffset = rd32(data + 10);
    base = 14;
  }
  if (size < base + 40) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, data + base, 40);
  // The size limits keep the stride arithmetic within int and make negating the height harmless.
  if (h.biSize < 40 || h.biSize > size - base || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 32768 ||
      h.biHeight > 32768 || h.biHeight < -32768 || h.biPlanes != 1 || !supported(h))
    return false;
  size_t pos = base + h.biSize;
  BITMAPINFO info;
  info.bmiHeader = h;
  if (h.biCompression == BI_BITFIELDS) {
    // Either way the masks sit right after the first 40 bytes, but only here do they lie outside
    // biSize, so pos has to move past them.
    if (h.biSize < 52) {  // the masks follow a plain header
      if (pos + 12 > size) return false;
      for (int i = 0; i < 3; ++i) info.masks[i] = rd32(data + pos + 4 * i);
      pos += 12;
    } else {
      for (int i = 0; i < 3; ++i) info.masks[i] = rd32(data + base + 40 + 4 * i);
    }
  }
  if (h.biBitCount <= 8) {
    // Zero means a full table, 256 entries at 8 bits; more entries than the depth can index are
    // refused.
    size_t count = h.biClrUsed ? h.biClrUsed : (size_t{1} << h.biBitCount);
    if (count > (size_t{1} << h.biBitCount) || pos + count * 4 > size) return false;
    info.colours.resize(count);
    std::memcpy(info.colours.data(), data + pos, count * 4);
    pos += count * 4;
  }
  if (bitsOffset) pos = bitsOffset;
  const size_t stride = static_cast<size_t>(dib_stride(h));
  const size_t rows = static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  // pos is tested first because size - pos would wrap around if it were larger.
  if (pos > size || stride * rows > size - pos) return false;
  // Written only after every check, so a failed parse leaves out untouched.
  out.info = std::move(info);
  out.bits.assign(data + pos, data + pos + stride * rows);
  return true;
}

Bitmap* load_bitmap(std::string_view name) {
  Resource res;
  auto bmp = std::make_unique<Bitmap>();
  if (find_resource("BITMAP", name, res)) {
    if (parse_bitmap(res.data, res.size, *bmp)) return bmp.release();
    // A resource that exists but does not parse ends the search; the file is tried only when no
    // resource has the name.
    return nullptr;
  }
  std::vector<uint8_t> file;
  if (read_file(name, file) && parse_bitmap(file.data(), file.size(), *bmp)) return bmp.release();
  return nullptr;
}

Bitmap* LoadBitmap(int number) {
  Resource res;
  std::string name = std::to_string(number);
  auto bmp = std::make_unique<Bitmap>();
  if (!find_resource("BITMAP", name, res) || !parse_bitmap(res.data, res.size, *bmp)) return nullptr;
  return bmp.release();
}

void delete_bitmap(Bitmap* bitmap) { delete bitmap; }

bool BitBlt(HDC hdc, int x, int y, int w, int h, const Bitmap* bitmap, int sx, int sy) {
  auto* s = detail::state(hdc);
  if (!s || !bitmap) return false;
  if (sx < 0 || sy < 0) return false;
  // Width and height shrink to what lies right of and below (sx, sy), whereas a negative source
  // origin is refused outright.
  w = std::min(w, bitmap->width() - sx);
  h = std::min(h, bitmap->height() - sy);
  if (w <= 0 || h <= 0) return false;
  return stretch(*s, x, y, w, h, sx, sy, w, h, bitmap->bits.data(), bitmap->info) > 0;
}

}  // namespace plat::gdi
