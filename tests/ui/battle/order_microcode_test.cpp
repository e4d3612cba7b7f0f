// The orders the interface writes into a troop's event code, and their drawing and trimming on the
// deployment map, checked by the bytes in the buffer and by pixel probes.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/control/microcode_edit.h"
#include "battle/control/troop_orders.h"
#include "battle/troops/troop_tables.h"
#include "platform/testing/dialog_recorder.h"
#include "render/primitives/pixel_format.h"
#include "render/primitives/render_target.h"
#include "support/testsupport.h"
#include "ui/battle/bar_fixture.h"
#include "ui/battle/order_drawing.h"
#include "ui/battle/order_microcode.h"

namespace {

// Orders are appended to a troop's event code as an opcode byte followed by its operands, and the
// same bytes are then walked to draw the orders or to cut off the last one. The first fixture
// supplies a troop on an empty map and serves the tests that check bytes, sizes and buffer growth.
// The second adds a 5-6-5 frame as render target, so that drawing can be checked by the colour of
// single pixels. Some tests overwrite the packed size word or the code itself to reach states that
// appending alone would not give.
constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0;

// A copy taken at one moment; after a further append, copy or trim it has to be fetched again with
// code_of().
struct Code {
  std::vector<uint8_t> bytes;  // the whole capacity
  int used = 0, capacity = 0;
};

Code code_of(int troop) {
  Code c;
  const uint8_t* p = troop_event_code(troop, &c.capacity, &c.used);
  // All of the capacity is copied and not just the used part, so tests can look at the bytes
  // behind the code. A troop without a buffer gives an empty vector, which must not be indexed.
  if (p) c.bytes.assign(p, p + c.capacity);
  return c;
}

// Operands are stored low byte first. The cast brings back the sign: the bytes FC FF make 0xFFFC,
// which reads as -4.
int16_t word_at(const Code& c, int at) { return static_cast<int16_t>(c.bytes[at] | c.bytes[at + 1] << 8); }

class OrderMicrocodeTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    draw_map(std::vector<std::string>(12, std::string(12, '.')));
    troop = add({.slot = 4, .col = 2, .row = 2});
  }
  int troop = -1;
};

// A deployment map over a 1024 x 768 frame in 5-6-5 pixels.
class OrderDrawingTest : public OrderMicrocodeTest {
 protected:
  void SetUp() override {
    OrderMicrocodeTest::SetUp();
    set_colour_format_words(0xF800, 0x07E0, 0x001F);
    // The pitch is in bytes: 1024 pixels of two bytes make 2048. The frame must not be resized
    // while it is the target, as the renderer holds its address.
    set_render_target(reinterpret_cast<uint8_t*>(frame.data()), 2048, 1024, 768);
    deployMapRect = {480, 47, 1011, 407};
  }
  void TearDown() override {
    // The target is taken away here because the frame it points to dies with the fixture.
    set_render_target(nullptr, 0, 0, 0);
    reset_colour_format_words();
    OrderMicrocodeTest::TearDown();
  }
  // The screen point of a cell on the deployment map.
  static int x_of(int col, int row) { return 483 + 8 * col - ((row & 1) ? 4 : 0); }
  // Rows are 7 pixels apart, columns 8, and odd rows are shifted 4 to the left. Cell (3, 7) is
  // thus at x = 483 + 24 - 4 = 503 and y = 40 + 49 = 89.
  static int y_of(int row) { return 40 + 7 * row; }
  uint16_t pixel(int x, int y) const { return frame[static_cast<size_t>(y) * 1024 + x]; }
  int count(uint16_t colour) const { return static_cast<int>(std::count(frame.begin(), frame.end(), colour)); }

  // The frame starts at 0, so a red or green pixel can only come from drawing.
  std::vector<uint16_t> frame = std::vector<uint16_t>(1024 * 768, 0);
  gh2test::DialogRecorder dialogs;
};

TEST_F(OrderMicrocodeTest, FirstAppendMakesRoomForAHundredBytesMoreAndEndsWithAZero) {
  append_troop_microcode(troop, MC_GO_TO, 5, {3, 7});
  const Code c = code_of(troop);
  // One opcode byte and two 16-bit words make 5 bytes; the capacity is those 5 plus 100.
  EXPECT_EQ(c.used, 5);
  EXPECT_EQ(c.capacity, 105);
  EXPECT_EQ(c.bytes[0], MC_GO_TO);
  EXPECT_EQ(word_at(c, 1), 3);
  EXPECT_EQ(word_at(c, 3), 7);
  EXPECT_EQ(c.bytes[5], 0);
  EXPECT_EQ(troops[troop]->hasEventCode, 1);
}

TEST_F(OrderMicrocodeTest, BufferGrowsBeforeAnAppendWhenFreeRoomIsBelowUsedPlusTheOrder) {
  append_troop_microcode(troop, MC_GO_TO, 5, {1, 1});
  // The word packs the used size in its low half and the capacity in its high half. The block
  // really has 105 bytes, so claiming 100 stays inside it.
  troops[troop]->eventCodeSize = 60 | 100 << 16;  // 60 used of 100: 40 free < 60 + 5 + 5
  append_troop_microcode(troop, MC_GO_TO, 5, {4, 5});
  const Code c = code_of(troop);
  // The new capacity is the old one plus the order plus 500: 100 + 5 + 500 = 605.
  EXPECT_EQ(c.capacity, 605);
  EXPECT_EQ(c.used, 65);
  EXPECT_EQ(c.bytes[60], MC_GO_TO);
  EXPECT_EQ(word_at(c, 61), 4);
  EXPECT_EQ(c.bytes[0], MC_GO_TO);  // the code before the used end is kept
}

TEST_F(OrderMicrocodeTest, EveryInstructionIsLaidOutByItsOpcode) {
  const int32_t patrol[] = {1, 2, 3, 4};
  append_troop_microcode(troop, MC_PATROL, 11, patrol, 4);
  append_troop_microcode(troop, MC_DEFEND, 8, {1, 9, 10, -1});
  append_troop_microcode(troop, MC_BUILD_SITE, 13, {7, 3, 4, 5, 6, 4});
  append_troop_microcode(troop, 99, 5, {1, 2});  // unknown: nothing written
  const Code c = code_of(troop);
  // The sizes follow from the operands: patrol 1 + 2 for the count + 4 words = 11, defence 1 + a
  // flag byte + 3 words = 8, building site 1 + 6 words = 13. The second order therefore starts at
  // byte 11, the third at 19, and the closing zero is at 32.
  ASSERT_EQ(c.used, 11 + 8 + 13);
  EXPECT_EQ(word_at(c, 1), 2);  // the point count
  EXPECT_EQ(word_at(c, 3), 1);
  EXPECT_EQ(word_at(c, 9), 4);
  EXPECT_EQ(c.bytes[11], MC_DEFEND);
  EXPECT_EQ(c.bytes[12], 1);  // the defence flag is a byte
  EXPECT_EQ(word_at(c, 13), 9);
  EXPECT_EQ(word_at(c, 17), -1);
  EXPECT_EQ(c.bytes[19], MC_BUILD_SITE);
  EXPECT_EQ(word_at(c, 20), 7);
  EXPECT_EQ(word_at(c, 30), 4);
  EXPECT_EQ(c.bytes[32], 0);
}

TEST_F(OrderMicrocodeTest, PatrolNeverTakesMorePointsThanItWasGiven) {
  const int32_t one[] = {5, 6};
  // The size claims ten points, but the last argument says that two values, one point, are there.
  // The order is cut to 3 + 4 = 7 bytes and its count to 1, so nothing is read behind the array.
  append_troop_microcode(troop, MC_PATROL, 3 + 4 * 10, one, 2);
  const Code c = code_of(troop);
  EXPECT_EQ(c.used, 7);
  EXPECT_EQ(word_at(c, 1), 1);
}

TEST_F(OrderMicrocodeTest, BufferThatWouldOutgrowItsSixteenBitCapacityKeepsItsCode) {
  append_troop_microcode(troop, MC_GO_TO, 5, {1, 1});
  // The free 2500 bytes are fewer than 30000 + 5 + 5, so the append asks for growth to 32500 + 5 +
  // 500 = 33005, above the 32767 of a signed 16-bit number. The order is dropped.
  troops[troop]->eventCodeSize = 30000 | 32500 << 16;  // would grow to 33005
  append_troop_microcode(troop, MC_GO_TO, 5, {2, 2});
  int capacity = 0, used = 0;
  // Only the sizes are asked for here: code_of() would copy the pretended 32500 bytes from a block
  // of 105.
  troop_event_code(troop, &capacity, &used);
  EXPECT_EQ(used, 30000);
  EXPECT_EQ(capacity, 32500);
  EXPECT_EQ(troops[troop]->hasEventCode, 1);
}

TEST_F(OrderMicrocodeTest, CopyReplacesTheCodeAndTakesTheSourcesFlag) {
  const int other = add({.slot = 5, .col = 6, .row = 2});
  const int empty = add({.slot = 6, .col = 8, .row = 2});
  append_troop_microcode(troop, MC_GO_TO, 5, {3, 7});
  // The tower order takes 1 + 4 words = 9 bytes, which gives this buffer its capacity of 109.
  append_troop_microcode(other, MC_TOWER, 9, {10, 1, 1, other});

  // The destination comes first, the source second.
  copy_troop_microcode(other, troop);
  Code c = code_of(other);
  EXPECT_EQ(c.used, 5);
  EXPECT_EQ(c.capacity, 109);  // 5 + 50 stays below the block's capacity: it is kept
  EXPECT_EQ(c.bytes[0], MC_GO_TO);
  // The replaced order was longer than the new one, so its last bytes must be cleared along with
  // the rest.
  EXPECT_TRUE(std::all_of(c.bytes.begin() + 5, c.bytes.end(), [](uint8_t b) { return b == 0; }));

  copy_troop_microcode(empty, troop);  // no buffer yet: a new block with 500 bytes to spare
  EXPECT_EQ(code_of(empty).capacity, 505);
  EXPECT_EQ(code_of(empty).bytes[0], MC_GO_TO);
  EXPECT_EQ(troops[empty]->hasEventCode, 1);

  const int bare = add({.slot = 7, .col = 10, .row = 2});  // no code at all
  copy_troop_microcode(other, bare);
  c = code_of(other);
  EXPECT_EQ(c.used, 0);
  EXPECT_EQ(troops[other]->hasEventCode, 0);

  copy_troop_microcode(troop, troop);  // onto itself: unchanged
  EXPECT_EQ(code_of(troop).used, 5);
  EXPECT_EQ(code_of(troop).bytes[0], MC_GO_TO);
}

TEST_F(OrderDrawingTest, RunWaypointIsStoredComplementedAndDrawnAtItsCell) {
  // -1 - n is the bitwise complement of n, so columns and rows from 0 up become negative and mark
  // a run. The bytes keep -4 and -8, while the drawing decodes them to cell (3, 7).
  append_troop_microcode(troop, MC_GO_TO, 5, {-1 - 3, -1 - 7});
  const Code c = code_of(troop);
  EXPECT_EQ(word_at(c, 1), -4);
  EXPECT_EQ(word_at(c, 3), -8);
  EXPECT_EQ(draw_troop_orders(troop, kDrawOrders, -1), MC_GO_TO);
  EXPECT_EQ(pixel(x_of(3, 7), y_of(7)), kGreen);
  EXPECT_EQ(pixel(x_of(2, 2), y_of(2)), kGreen);
  EXPECT_EQ(orderPointCol, 3);
  EXPECT_EQ(orderPointRow, 7);
}

TEST_F(OrderDrawingTest, PatrolDrawsRedLinesBetweenItsPointsAndTheWalkGoesOnBehindIt) {
  const int32_t points[] = {1, 2, 9, 2, 9, 8};
  append_troop_microcode(troop, MC_PATROL, 15, points, 6);
  EXPECT_EQ(code_of(troop).used, 15);
  append_troop_microcode(troop, MC_GO_TO, 5, {10, 8});
  EXPECT_EQ(draw_troop_orders(troop, kDrawOrders, -1), MC_GO_TO);
  // The row-2 line runs from x = 491 to 555, so its middle is at 523, y = 54.
  EXPECT_EQ(pixel((x_of(1, 2) + x_of(9, 2)) / 2, y_of(2)), kRed);  // along row 2
  EXPECT_EQ(pixel(x_of(9, 2), (y_of(2) + y_of(8)) / 2), kRed);     // down column 9
  EXPECT_EQ(pixel(x_of(10, 8), y_of(8)), kGreen);                  // the go-to after the patrol
  // Four pixels right of (9, 8) is halfway to (10, 8), which shows that the go-to starts at the
  // patrol's last point and not at the troop.
  EXPECT_EQ(pixel(x_of(9, 8) + 4, y_of(8)), kGreen);

  // Setting the used size back to 15 hides the go-to without touching its bytes; the capacity half
  // must be written back unchanged.
  troops[troop]->eventCodeSize = 15 | code_of(troop).capacity << 16;  // the patrol alone
  draw_troop_orders(troop, kDrawOrders, -1);
  EXPECT_EQ(orderPointCol, 9);
  EXPECT_EQ(orderPointRow, 8);
}

TEST_F(OrderDrawingTest, AttackAndDefenceEndInACircleAndTheFlagInTwo) {
  append_troop_microcode(troop, MC_ATTACK, 7, {6, 6, -1});
  append_troop_microcode(troop, MC_DEFEND, 8, {0, 6, 10, -1});
  // The flag order has no operands: it is drawn where the walk stands, here the defence's end
  // point (6, 10).
  append_troop_microcode(troop, MC_FLAG, 1, {});
  EXPECT_EQ(draw_troop_orders(troop, kDrawOrders, -1), MC_FLAG);
  EXPECT_EQ(pixel(x_of(6, 6) + 21, y_of(6) + 1), kRed);   // the attack's circle
  EXPECT_EQ(pixel(x_of(6, 10), y_of(10) + 21), kRed);     // the defence's
  EXPECT_EQ(pixel(x_of(6, 10) + 8, y_of(10) + 1), kRed);  // the flag's outer circle
  EXPECT_EQ(pixel(x_of(6, 8), y_of(8)), kGreen);          // halfway along the defence line
}

TEST_F(OrderDrawingTest, TrimmingRemovesTheLastOrder) {
  append_troop_microcode(troop, MC_GO_TO, 5, {3, 3});
  append_troop_microcode(troop, MC_GO_TO, 5, {4, 4});
  append_troop_microcode(troop, MC_ATTACK, 7, {5, 5, 8});
  // The result is the opcode of the order removed. The used size goes from 5 + 5 + 7 = 17 to 10,
  // then to 5.
  EXPECT_EQ(draw_troop_orders(troop, kTrimOrders, -1), MC_ATTACK);
  Code c = code_of(troop);
  EXPECT_EQ(c.used, 10);
  EXPECT_EQ(c.bytes[10], 0);
  EXPECT_EQ(c.bytes[11], 0);
  EXPECT_EQ(count(kRed) + count(kGreen), 0);  // trimming draws nothing
  EXPECT_EQ(draw_troop_orders(troop, kTrimOrders, -1), MC_GO_TO);
  EXPECT_EQ(code_of(troop).used, 5);
}

TEST_F(OrderDrawingTest, UnknownOrOverlongInstructionEndsTheWalkWithOneDebuggerLine) {
  struct Case {
    const char* name;
    std::vector<uint8_t> tail;  // behind a go-to to 3, 3
    int used;                   // bytes in use, 0: the whole code
  };
  // A count of 100 points would need 3 + 400 bytes where 7 are in use, and an attack needs 7 where
  // 5 are left. Each tail is written by hand behind a valid go-to.
  const Case cases[] = {
      {"crossing", {MC_CROSSING, 1, 0, 4, 0, 4, 0, 0, 0, 4, 0}, 0},
      {"patrol count past the end", {MC_PATROL, 100, 0, 1, 0, 1, 0}, 0},
      {"operand past the end", {MC_ATTACK, 5, 0, 5, 0}, 10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    clear_troop_microcode(troop);
    append_troop_microcode(troop, MC_GO_TO, 5, {3, 3});
    int capacity = 0, used = 0;
    uint8_t* p = troop_event_code(troop, &capacity, &used);
    std::copy(k.tail.begin(), k.tail.end(), p + 5);
    const int n = k.used ? k.used : 5 + static_cast<int>(k.tail.size());
    troops[troop]->eventCodeSize = n | capacity << 16;
    plat::dialog_clear();
    // The walk stops at the bad instruction and answers with the last good one, whose target also
    // stays in orderPointCol.
    EXPECT_EQ(draw_troop_orders(troop, kDrawOrders, -1), MC_GO_TO);
    const std::vector<std::string> out = plat::dialog_debug_output();
    const auto lines = std::count_if(
        out.begin(), out.end(), [](const std::string& s) { return s.find("Microcode Fehler") != std::string::npos; });
    EXPECT_EQ(lines, 1);
    // The fixture's troop stands in slot 4, and that digit has to appear in the output.
    EXPECT_TRUE(
        std::any_of(out.begin(), out.end(), [](const std::string& s) { return s.find("4") != std::string::npos; }));
    EXPECT_EQ(orderPointCol, 3);
  }
}

TEST_F(OrderDrawingTest, PatrolBeingPlacedFollowsTheShownTroopsOrders) {
  append_troop_microcode(troop, MC_GO_TO, 5, {3, 3});
  deployPendingOrder = kDeployOrderPatrol;
  patrolPointCount = 2;
  patrolPoints[0][0] = 3, patrolPoints[0][1] = 9;
  patrolPoints[1][0] = 8, patrolPoints[1][1] = 9;
  draw_troop_orders(troop, kDrawOrders, troop + 1);  // another troop is shown: no patrol
  EXPECT_EQ(orderPointRow, 3);
  draw_troop_orders(troop, kDrawOrders, troop);
  EXPECT_EQ(orderPointCol, 8);
  EXPECT_EQ(orderPointRow, 9);
  // The patrol still being placed is drawn in green, unlike the red of a patrol already stored in
  // the code.
  EXPECT_EQ(pixel((x_of(3, 9) + x_of(8, 9)) / 2, y_of(9)), kGreen);
}

}  // namespace
