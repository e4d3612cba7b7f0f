/*
 * Checks a JPEG header reader and a decoder to BGR rows against pictures encoded in memory with
 * libjpeg, so no image files are needed. Tests build a two-colour picture, in some cases cut it
 * short or rewrite its stated size, then compare return codes, reported sizes and pixels. Colours
 * are compared within a tolerance because JPEG is lossy. Failure cases preset the destination or
 * the info, so that a refused call which still wrote something shows up.
 */
#include "platform/jpeg/jpeg.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Encodes a picture whose upper half is `top` and lower half `bottom` (grey when channels is 1).
std::vector<uint8_t> make_jpeg(int width, int height, Rgb top, Rgb bottom, int channels = 3) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it. The standard one exits the process on a fatal error, so a failed encode ends the
  // whole test run.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  // With a null buffer and size 0 libjpeg allocates the output itself and grows it as needed. mem
  // and memSize hold their final values only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = channels;
  cinfo.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality comes after, since
  // the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * static_cast<size_t>(channels));
  while (cinfo.next_scanline < cinfo.image_height) {
    // With height 32, rows 0 to 15 take the top colour and rows 16 to 31 the bottom one.
    const Rgb c = static_cast<int>(cinfo.next_scanline) < height / 2 ? top : bottom;
    for (int x = 0; x < width; ++x) {
      if (channels == 1) {
        row[static_cast<size_t>(x)] = c.r;
      } else {
        row[static_cast<size_t>(x) * 3 + 0] = c.r;
        row[static_cast<size_t>(x) * 3 + 1] = c.g;
        row[static_cast<size_t>(x) * 3 + 2] = c.b;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // jpeg_destroy_compress does not release the output buffer, so it is copied here and freed
  // separately.
  std::vector<uint8_t> out(mem, mem + memSize);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

// Rewrites the size in the picture's start-of-frame segment.
void patch_size(std::vector<uint8_t>& jpeg, int width, int height) {
  // Starts after the two-byte start-of-image marker. The bound keeps i + 8, the last byte written
  // below, inside the data.
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2)) {
      // Two length bytes and one precision byte follow the marker, then height before width, high
      // byte first: 60000 is stored as 0xEA, 0x60.
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return;
    }
  }
  FAIL() << "no start-of-frame segment";
}

// px points at one pixel, blue first. The allowance of 6 per channel absorbs the loss from
// encoding.
void expect_bgr_near(const uint8_t* px, Rgb want) {
  EXPECT_NEAR(px[0], want.b, 6);
  EXPECT_NEAR(px[1], want.g, 6);
  EXPECT_NEAR(px[2], want.r, 6);
}

constexpr Rgb kTop{200, 60, 20};
constexpr Rgb kBottom{30, 90, 220};

TEST(Jpeg, OutputWidthIsRoundedDownToFourAndRowsRunTopDown) {
  struct Case {
    int width;
    int outWidth;
  };
  for (const Case c : {Case{102, 100}, Case{100, 100}, Case{103, 100}, Case{5, 4}}) {
    SCOPED_TRACE(c.width);
    const auto jpeg = make_jpeg(c.width, 32, kTop, kBottom);
    plat::JpegInfo info;
    ASSERT_EQ(plat::jpeg_read_info(jpeg.data(), jpeg.size(), &info), 1);
    // The info reports the picture's own width, such as 102, while the decoded rows hold only 100
    // pixels.
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, 32);
    std::vector<uint8_t> px;
    ASSERT_EQ(plat::jpeg_decode_bgr(jpeg.data(), jpeg.size(), px, &info), 1);
    const size_t stride = static_cast<size_t>(c.outWidth) * 3;
    ASSERT_EQ(px.size(), stride * 32);
    expect_bgr_near(&px[0], kTop);
    // Last pixel of the first row: for width 102 the stride is 300 bytes, so this is offset 297.
    // Together with the checks on row 31 it would expose a wrong stride or rows stored bottom-up.
    expect_bgr_near(&px[stride - 3], kTop);
    expect_bgr_near(&px[stride * 31], kBottom);
    expect_bgr_near(&px[stride * 32 - 3], kBottom);
  }
}

TEST(Jpeg, NarrowerThanFourDecodesToNothing) {
  const auto jpeg = make_jpeg(3, 8, kTop, kTop);
  // Starts non-empty, so the final check proves that a successful decode to zero width clears old
  // contents.
  std::vector<uint8_t> px(7, 1);
  plat::JpegInfo info;
  ASSERT_EQ(plat::jpeg_decode_bgr(jpeg.data(), jpeg.size(), px, &info), 1);
  EXPECT_EQ(info.width, 3);
  EXPECT_TRUE(px.empty());
}

TEST(Jpeg, GreyPicturesComeOutAsBgr) {
  const auto jpeg = make_jpeg(16, 16, Rgb{128, 0, 0}, Rgb{128, 0, 0}, 1);
  std::vector<uint8_t> px;
  ASSERT_EQ(plat::jpeg_decode_bgr(jpeg.data(), jpeg.size(), px, nullptr), 1);
  ASSERT_EQ(px.size(), 16u * 16u * 3u);
  expect_bgr_near(&px[0], Rgb{128, 128, 128});
}

TEST(Jpeg, DamagedBytesFailAndLeaveTheDestination) {
  const auto good = make_jpeg(64, 64, kTop, kBottom);
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> garbage(300);
  // The values begin 11, 48, 85, so the 0xFF, 0xD8 that opens a JPEG is absent.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  // Twenty bytes cover just the start marker and the JFIF segment, so no picture size is present.
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
  for (const auto* bytes : {&truncated, &garbage, &headerOnly}) {
    // Large enough for the whole 64 by 64 picture, so the refusal can't be due to the size of the
    // destination.
    std::vector<uint8_t> dst(64 * 64 * 3, 0xAB);
    EXPECT_EQ(plat::jpeg_decode_bgr(bytes->data(), bytes->size(), dst.data(), dst.size(), nullptr), 0);
    for (uint8_t b : dst) ASSERT_EQ(b, 0xAB);
    std::vector<uint8_t> vec(5, 0xCD);
    EXPECT_EQ(plat::jpeg_decode_bgr(bytes->data(), bytes->size(), vec, nullptr), 0);
    EXPECT_EQ(vec, std::vector<uint8_t>(5, 0xCD));
  }
}

TEST(Jpeg, DestinationTooSmallIsRefusedUntouched) {
  const auto jpeg = make_jpeg(40, 10, kTop, kBottom);
  // Width 40 is already a multiple of four, so the picture needs 1200 bytes and this buffer is one
  // short. The exact size must then succeed.
  std::vector<uint8_t> dst(40 * 10 * 3 - 1, 0x11);
  EXPECT_EQ(plat::jpeg_decode_bgr(jpeg.data(), jpeg.size(), dst.data(), dst.size(), nullptr), 0);
  for (uint8_t b : dst) ASSERT_EQ(b, 0x11);
  dst.resize(40 * 10 * 3);
  EXPECT_EQ(plat::jpeg_decode_bgr(jpeg.data(), jpeg.size(), dst.data(), dst.size(), nullptr), 1);
}

TEST(Jpeg, OversizedHeaderIsRefusedBeforeDecoding) {
  auto jpeg = make_jpeg(16, 16, kTop, kBottom);
  patch_size(jpeg, 60000, 60000);
  plat::JpegInfo info;
  // A marker value: the refused read must leave the caller's info as it was.
  info.width = 7;
  EXPECT_EQ(plat::jpeg_read_info(jpeg.data(), jpeg.size(), &info), 0);
  EXPECT_EQ(info.width, 7);
  // A 60000 × 60000 picture would need over 10 GB; the sanitizer's allocator aborts on such a
  // request, so passing here also shows that nothing was allocated for it.
  std::vector<uint8_t> out;
  EXPECT_EQ(plat::jpeg_decode_bgr(jpeg.data(), jpeg.size(), out, &info), 0);
  EXPECT_EQ(out.capacity(), 0u);
  // Just inside the cap the header is accepted.
  patch_size(jpeg, plat::kJpegMaxSide, 16);
  // Only the header is read here, because the compressed data still describes 16 by 16 pixels.
  EXPECT_EQ(plat::jpeg_read_info(jpeg.data(), jpeg.size(), &info), 1);
  EXPECT_EQ(info.width, plat::kJpegMaxSide);
}

}  // namespace
