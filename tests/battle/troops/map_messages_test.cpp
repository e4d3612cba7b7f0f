/*
 * Pins down the bytes and the send parameters of the four map messages. The writers are compared
 * with literal payloads, and the senders are run against a hook that records mode, size and type.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/troops/map_messages.h"
#include "map_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Taking the array by reference deduces its size, so the whole payload is compared.
template <size_t N>
Bytes bytes_of(const uint8_t (&b)[N]) {
  return Bytes(b, b + N);
}

TEST(MapMessages, PayloadsAreLittleEndianWithZeroSpareBytes) {
  uint8_t fire[kMakeFireBytes], add[kAddHaschBytes], del[kDelHaschBytes], krater[kMakeKraterBytes];
  // The filler would show up in any byte the writer leaves untouched.
  std::memset(fire, 0xee, sizeof fire);
  std::memset(add, 0xee, sizeof add);
  write_make_fire(fire, 12, 0x0102, 0x0304, 4, 2, 7);
  write_add_hasch(add, 19, 1, -1, 3, 0x46f8, 2, 40, 0x0150, 0x7ffe);
  write_del_hasch(del, 5, 6, 0x0203, 1);
  write_make_krater(krater, -1, 7, 8);
  // The last two arguments change places in the payload: 2 and 7 are written as 7, then 2.
  EXPECT_EQ(bytes_of(fire), (Bytes{12, 0, 0, 0, 2, 1, 0, 0, 4, 3, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(bytes_of(add), (Bytes{19, 0, 0, 0, 1, 0, 0,  0, 0xff, 0xff, 0xff, 0xff, 3, 0, 0,    0,    0xf8, 0x46,
                                  0,  0, 2, 0, 0, 0, 40, 0, 0,    0,    0x50, 1,    0, 0, 0xfe, 0x7f, 0,    0}));
  EXPECT_EQ(bytes_of(del), (Bytes{5, 0, 0, 0, 6, 0, 0, 0, 3, 2, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(bytes_of(krater), (Bytes{0xff, 0xff, 0xff, 0xff, 7, 0, 0, 0, 8, 0, 0, 0}));
}

TEST(MapMessages, SendersQueueTheirTypeToEveryPeer) {
  gh2test::ResetState state{reset_troops_state};
  struct Sent {
    int mode, size, type;
  };
  // Static so that the lambda can use it without a capture; it also outlives the test, hence the
  // clear.
  static std::vector<Sent> sent;
  sent.clear();
  troopsHooks.gamecomSend = [](int mode, const void*, int size, int type) {
    sent.push_back({mode, size, type});
    return 1;
  };
  send_make_fire(1, 2, 3, 4, 5, 6);
  send_add_hasch(1, 2, 3, 4, 5, 6, 7, 8, 9);
  send_del_hasch(1, 2, 3, 0);
  send_make_krater(1, 2, 3);
  // Stops here on a wrong count, since the loop below indexes four entries.
  ASSERT_EQ(sent.size(), 4u);
  // Sizes follow from four bytes a field: six fields make 24, nine make 36, four make 16 and three
  // make 12.
  const Sent want[] = {{2, 24, 11}, {2, 36, 17}, {2, 16, 18}, {2, 12, 25}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sent[i].mode, want[i].mode);
    EXPECT_EQ(sent[i].size, want[i].size);
    EXPECT_EQ(sent[i].type, want[i].type);
  }
}

}  // namespace
