/*
 * Checks how messages are packed into frames and datagrams and taken apart again. A frame is a
 * plain length, then the magic, the type and the payload, all three transformed; the magic tells
 * whether the payload is plain (VLHD) or packed by zlib (VLHZ). Good frames come from
 * BuildTCPFrame, while raw_frame assembles broken ones by hand. Both kinds go through take_frame,
 * which judges one buffer, or through FrameReader, which collects a stream and must be drained
 * with next() after each feed(). Datagrams carry only a transformed type and payload.
 */
#include "net/frames/netframe.h"

#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using netframe::FrameResult;

// The seed fixes the bytes, so the packed size, and with it the choice between plain and packed,
// is the same on every run.
Bytes random_bytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes b(n);
  for (uint8_t& v : b) v = static_cast<uint8_t>(random());
  return b;
}

Bytes compressible_bytes(size_t n) {
  Bytes b(n);
  // The text is 26 characters long and repeats without a gap, which zlib packs very well.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>("Ritter und Bogenschuetzen "[i % 26]);
  return b;
}

Bytes build_frame(const Bytes& payload, uint16_t type) {
  Bytes frame(netframe::MAX_TCP_SIZE);
  // The length goes in as the payload's size and comes back as the size of the whole frame, to
  // which the buffer is then cut.
  uint32_t length = static_cast<uint32_t>(payload.size());
  EXPECT_EQ(netframe::BuildTCPFrame(payload.data(), frame.data(), &length, type), 1);
  frame.resize(length);
  return frame;
}

// A frame with a head of our choosing: the length as given, then magic, type and wire bytes
// transformed as a sender would.
Bytes raw_frame(uint32_t length, const char magic[4], uint16_t type, const Bytes& wire) {
  Bytes body(magic, magic + 4);
  body.push_back(static_cast<uint8_t>(type));
  body.push_back(static_cast<uint8_t>(type >> 8));
  body.insert(body.end(), wire.begin(), wire.end());
  // The transform runs over magic, type and payload together, before the length is put in front,
  // so the length stays readable. A correct length is 6 plus the wire bytes; callers pass another
  // one to build a broken frame.
  netframe::Scramble(body.data(), body.size());
  Bytes frame = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16),
                 static_cast<uint8_t>(length >> 24)};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

std::string magic_of(const Bytes& frame) {
  // The magic follows the four bytes of the length. It is the start of the transformed part, so it
  // can be turned back on its own.
  Bytes head(frame.begin() + 4, frame.begin() + 8);
  netframe::Unscramble(head.data(), head.size());
  return std::string(head.begin(), head.end());
}

TEST(NetFrame, PayloadsGoPlainOrCompressedAndEveryFrameFitsTheBuffer) {
  struct Case {
    const char* what;
    Bytes payload;
    const char* magic;
  };
  // Payloads up to 200 bytes go plain, and from 201 on zlib is tried. Random bytes do not shrink,
  // so 1990 of them fall back to plain because the packed form would not fit, while 1990 bytes of
  // text still go packed.
  const Case cases[] = {
      {"empty", {}, "VLHD"},
      {"200 compressible bytes", compressible_bytes(200), "VLHD"},
      {"201 compressible bytes", compressible_bytes(201), "VLHZ"},
      {"1869 random bytes: zlib's output still fits", random_bytes(1869, 7), "VLHZ"},
      {"1990 random bytes: zlib's output does not fit", random_bytes(1990, 8), "VLHD"},
      {"1990 compressible bytes", compressible_bytes(1990), "VLHZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes frame = build_frame(c.payload, 0xBEEF);
    ASSERT_GE(frame.size(), netframe::kFrameHeadSize);
    EXPECT_LE(frame.size(), netframe::MAX_TCP_SIZE);
    EXPECT_EQ(magic_of(frame), c.magic);
    // The length field counts the bytes after it.
    const uint32_t l = frame[0] | frame[1] << 8 | frame[2] << 16 | static_cast<uint32_t>(frame[3]) << 24;
    EXPECT_EQ(l + 4, frame.size());

    // Taking a frame works on a writable buffer, so it gets a copy and the built frame stays as it
    // was for the size check.
    Bytes buffer = frame;
    Bytes inflate(netframe::MAX_TCP_SIZE);
    netframe::Frame f;
    ASSERT_EQ(netframe::take_frame(buffer.data(), buffer.size(), inflate.data(), {}, &f), FrameResult::kFrame);
    EXPECT_EQ(f.type, 0xBEEF);
    EXPECT_EQ(f.size, frame.size());
    EXPECT_EQ(Bytes(f.payload, f.payload + f.payloadLength), c.payload);
  }
}

TEST(NetFrame, AFrameOfThreeBytesHasItsLengthPlainAndEverythingElseTransformed) {
  const Bytes frame = build_frame({1, 2, 3}, 0x1234);
  // The first four bytes are the length 9: four of magic, two of type and three of payload.
  const Bytes expected = {0x09, 0x00, 0x00, 0x00, 0x4E, 0x58, 0x5C, 0x60, 0x70, 0x92, 0xA3, 0xA2, 0xA1};
  EXPECT_EQ(frame, expected);
}

TEST(NetFrame, TheTransformTwiceGivesEveryByteBackForEveryKey) {
  for (int key = 0; key < 256; ++key) {
    int changed = 0;
    for (int b = 0; b < 256; ++b) {
      const uint8_t once = netframe::transform_byte(static_cast<uint8_t>(b), static_cast<uint8_t>(key));
      // Without this count a transform that changed nothing would pass as well, since it too gives
      // every byte back.
      changed += once != b;
      ASSERT_EQ(netframe::transform_byte(once, static_cast<uint8_t>(key)), b) << "key " << key << " byte " << b;
    }
    EXPECT_GT(changed, 0) << "key " << key;
  }
  Bytes bytes = random_bytes(300, 3);
  const Bytes original = bytes;
  netframe::Scramble(bytes.data(), bytes.size());
  EXPECT_NE(bytes, original);
  netframe::Unscramble(bytes.data(), bytes.size());
  EXPECT_EQ(bytes, original);
}

TEST(NetFrame, PayloadsTooLongForTheBuffersAreRefusedAndNothingIsWritten) {
  const Bytes payload = random_bytes(2100, 4);
  // The fill value shows any byte written in spite of the refusal.
  Bytes frame(netframe::MAX_TCP_SIZE, 0xEE);
  // 1991 is one more than the longest payload accepted, 1990. The source holds 2100 bytes, so each
  // length tried here lies within it.
  uint32_t length = 1991;
  EXPECT_EQ(netframe::BuildTCPFrame(payload.data(), frame.data(), &length, 1), 0);
  EXPECT_EQ(length, 1991u);
  EXPECT_EQ(frame, Bytes(netframe::MAX_TCP_SIZE, 0xEE));

  Bytes datagram(netframe::kMaxDatagramSize, 0xEE);
  length = 99;
  EXPECT_EQ(netframe::BuildUDPDatagram(payload.data(), datagram.data(), &length, 1), 0);
  EXPECT_EQ(datagram, Bytes(netframe::kMaxDatagramSize, 0xEE));
  // 98 bytes are the most a datagram takes: with the two bytes of the type it is 100 long, and it
  // has no length field.
  length = 98;
  EXPECT_EQ(netframe::BuildUDPDatagram(payload.data(), datagram.data(), &length, 0x0102), 1);
  EXPECT_EQ(length, 100u);

  uint16_t type = 0;
  const uint8_t* body = nullptr;
  uint32_t bodyLength = 0;
  ASSERT_TRUE(netframe::take_datagram(datagram.data(), length, &type, &body, &bodyLength));
  EXPECT_EQ(type, 0x0102);
  EXPECT_EQ(Bytes(body, body + bodyLength), Bytes(payload.begin(), payload.begin() + 98));
}

TEST(NetFrame, ADatagramShorterThanItsTypeIsNoMessage) {
  uint8_t one = 0x42;
  uint16_t type = 0;
  const uint8_t* body = nullptr;
  uint32_t bodyLength = 0;
  EXPECT_FALSE(netframe::take_datagram(&one, 1, &type, &body, &bodyLength));
  EXPECT_FALSE(netframe::take_datagram(&one, 0, &type, &body, &bodyLength));
  // Two bytes are the shortest datagram that counts as a message: a type and an empty payload.
  uint8_t two[2] = {0, 0};
  netframe::Scramble(two, 2);
  ASSERT_TRUE(netframe::take_datagram(two, 2, &type, &body, &bodyLength));
  EXPECT_EQ(bodyLength, 0u);
}

TEST(NetFrame, BrokenFramesAreRecognisedBeforeAnyPayloadIsHandedOn) {
  // 5000 equal bytes pack into a small frame that passes the length check, but they do not fit the
  // buffer they are unpacked into.
  Bytes zlibBomb(5000, 'a');
  Bytes packed(compressBound(zlibBomb.size()));
  uLongf packedLength = packed.size();
  ASSERT_EQ(compress(packed.data(), &packedLength, zlibBomb.data(), zlibBomb.size()), Z_OK);
  packed.resize(packedLength);
  struct Case {
    const char* what;
    Bytes bytes;
    FrameResult result;
    int zlibResult;
  };
  // A length must cover at least magic and type, so 5 is too short, and 1997 is one above the
  // largest, 6 + 1990. A huge length is refused at once and not treated as a frame still arriving.
  // A wrong letter among the first three of the magic means no header, a wrong fourth one a bad
  // magic.
  const Case cases[] = {
      {"length 5", raw_frame(5, "VLHD", 1, {}), FrameResult::kBadLength, 0},
      {"length 1997", raw_frame(1997, "VLHD", 1, Bytes(1991)), FrameResult::kBadLength, 0},
      {"length far too large, few bytes there", raw_frame(0x7FFFFFFF, "VLHD", 1, {}), FrameResult::kBadLength, 0},
      {"no header", raw_frame(7, "VLXD", 1, {9}), FrameResult::kNoHeader, 0},
      {"fourth magic byte X", raw_frame(7, "VLHX", 1, {9}), FrameResult::kBadMagic, 0},
      {"broken zlib data", raw_frame(10, "VLHZ", 1, {1, 2, 3, 4}), FrameResult::kInflateFailed, Z_DATA_ERROR},
      {"zlib data larger than the inflate buffer",
       raw_frame(static_cast<uint32_t>(6 + packed.size()), "VLHZ", 1, packed), FrameResult::kInflateFailed,
       Z_BUF_ERROR},
  };
  Bytes inflate(netframe::MAX_TCP_SIZE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes buffer = c.bytes;
    netframe::Frame f;
    EXPECT_EQ(netframe::take_frame(buffer.data(), buffer.size(), inflate.data(), {}, &f), c.result);
    if (c.result == FrameResult::kInflateFailed) {
      EXPECT_EQ(f.zlibResult, c.zlibResult);
    }
  }
}

TEST(NetFrame, TheReaderDeliversAFrameOnceWhateverPiecesItArrivesIn) {
  const Bytes first = build_frame(compressible_bytes(700), 11);
  const Bytes second = build_frame({5, 6}, 12);
  Bytes stream = first;
  stream.insert(stream.end(), second.begin(), second.end());
  // The pieces cut the stream inside the length, inside the head and across the border between the
  // frames; the last one brings both frames at once.
  for (size_t piece : {size_t{1}, size_t{3}, size_t{699}, stream.size()}) {
    SCOPED_TRACE(piece);
    netframe::FrameReader reader;
    std::vector<std::pair<uint16_t, Bytes>> got;
    for (size_t at = 0; at < stream.size();) {
      const size_t n = std::min(piece, stream.size() - at);
      size_t taken = 0;
      while (taken < n) {
        // The reader may take fewer bytes than offered. The loop offers the rest again after the
        // finished frames were taken out.
        taken += reader.feed(stream.data() + at + taken, n - taken);
        netframe::Frame f;
        FrameResult r;
        // The frame only points to its payload, so the bytes are copied before next() is called
        // again.
        while ((r = reader.next(&f)) == FrameResult::kFrame)
          got.push_back({f.type, Bytes(f.payload, f.payload + f.payloadLength)});
        ASSERT_EQ(r, FrameResult::kIncomplete);
      }
      at += n;
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(uint16_t{11}, compressible_bytes(700)));
    EXPECT_EQ(got[1], std::make_pair(uint16_t{12}, Bytes{5, 6}));
    // Nothing may be left over once both frames are out.
    EXPECT_EQ(reader.buffered(), 0u);
  }
}

TEST(NetFrame, TheReaderStopsAtABrokenFrameAndDeliversNothingAfterIt) {
  Bytes stream = build_frame({1}, 1);
  const Bytes bad = raw_frame(7, "VLHX", 2, {9});
  const Bytes later = build_frame({3}, 3);
  stream.insert(stream.end(), bad.begin(), bad.end());
  stream.insert(stream.end(), later.begin(), later.end());
  netframe::FrameReader reader;
  ASSERT_EQ(reader.feed(stream.data(), stream.size()), stream.size());
  netframe::Frame f;
  ASSERT_EQ(reader.next(&f), FrameResult::kFrame);
  EXPECT_EQ(f.type, 1);
  EXPECT_EQ(reader.next(&f), FrameResult::kBadMagic);
  // The error stays: a second call reports it again and does not skip ahead to the good frame of
  // type 3 behind it.
  EXPECT_EQ(reader.next(&f), FrameResult::kBadMagic);
}

TEST(NetFrame, ALobbySizedReaderTakesFramesLargerThanTheGamesBuffer) {
  // The lobby keeps larger buffers; the same code takes its frames.
  const netframe::FrameLimits lobby{10112, 10112};
  Bytes payload = random_bytes(5000, 9);
  Bytes frame = raw_frame(static_cast<uint32_t>(6 + payload.size()), "VLHD", 77, payload);
  Bytes buffer = frame;
  Bytes inflate(lobby.inflateSize);
  netframe::Frame f;
  EXPECT_EQ(netframe::take_frame(buffer.data(), buffer.size(), inflate.data(), {}, &f), FrameResult::kBadLength);
  // The refused attempt had the buffer in its hands, so the second one starts from a fresh copy.
  buffer = frame;
  ASSERT_EQ(netframe::take_frame(buffer.data(), buffer.size(), inflate.data(), lobby, &f), FrameResult::kFrame);
  EXPECT_EQ(Bytes(f.payload, f.payload + f.payloadLength), payload);
}

}  // namespace
