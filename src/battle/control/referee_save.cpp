// The referee's save block "SCHIRI": the tag, the goal block, the info texts with the ticker line,
// the message duration and the reserved bytes, the figure marks and the nine flags, 30632 bytes.
#include <cstring>
#include <memory>

#include "battle/control/block_io.h"
#include "battle/control/gh2_schiri.h"
#include "core/game_clock.h"

namespace {

constexpr char kTag[] = "SCHIRI";
// The length leaves out the terminating zero, so the block begins with the six letters and nothing
// after them.
constexpr size_t kTagLength = 6;
constexpr size_t kTextsBytes = sizeof(CReferee::infoText) + 4 + 4 + 64;
static_assert(kTextsBytes == 24648);

// The order here is the order of the flag bytes in the file. Save and Load both walk this table
// with a literal 9, so moving an entry changes what existing saves mean, and adding one means
// changing both loops and both buffers.
uint8_t* const kFlags[] = {&lossEventsOn, &itemGoalsOn,   &areaGoalsOn,   &carryGoalsOn, &timeGoalsOn,
                           &killAllOff,   &objectGoalsOn, &tutorialGoals, &infoTextOn};

// The texts part in file order.
void pack_texts(const CReferee& r, uint8_t* out) {
  std::memcpy(out, r.infoText, sizeof r.infoText);
  uint8_t* p = out + sizeof r.infoText;
  store_le<int32_t>(p, r.currentInfoLine);
  store_le<int32_t>(p + 4, r.infoTextDuration);
  std::memcpy(p + 8, r.reserved, sizeof r.reserved);
}

void unpack_texts(CReferee& r, const uint8_t* in) {
  std::memcpy(r.infoText, in, sizeof r.infoText);
  const uint8_t* p = in + sizeof r.infoText;
  r.currentInfoLine = load_le<int32_t>(p);
  r.infoTextDuration = load_le<int32_t>(p + 4);
  std::memcpy(r.reserved, p + 8, sizeof r.reserved);
}

}  // namespace

bool CReferee::Save(std::FILE* file) const {
  auto texts = std::make_unique<uint8_t[]>(kTextsBytes);
  pack_texts(*this, texts.get());
  uint8_t flags[9];
  for (size_t i = 0; i < 9; ++i) flags[i] = *kFlags[i];
  // The first write that fails ends the chain, leaving a partial block in the file. The goal block
  // goes out as raw memory, so its layout is part of the file format.
  return write_bytes(file, kTag, kTagLength) && write_bytes(file, &data, sizeof data) &&
         write_bytes(file, texts.get(), kTextsBytes) && write_bytes(file, figureCounted, sizeof figureCounted) &&
         write_bytes(file, flags, sizeof flags);
}

// A tag that does not match gives false with refused false; a block cut short after the tag gives
// false with refused true.
bool CReferee::Load(std::FILE* file, bool* refused, bool apply) {
  if (refused) *refused = false;
  const long start = std::ftell(file);
  if (!read_block_tag(file, kTag, kTagLength)) return false;
  // Read the whole block first so a short file leaves the referee as it was.
  auto block = std::make_unique<RefereeData>();
  auto texts = std::make_unique<uint8_t[]>(kTextsBytes);
  auto marks = std::make_unique<uint8_t[]>(sizeof figureCounted);
  uint8_t flags[9];
  if (!read_bytes(file, block.get(), sizeof data) || !read_bytes(file, texts.get(), kTextsBytes) ||
      !read_bytes(file, marks.get(), sizeof figureCounted) || !read_bytes(file, flags, sizeof flags)) {
    // Back to the position before the tag, so the caller finds the file where it was.
    rewind_to(file, start);
    if (refused) *refused = true;
    return false;
  }
  // With apply false the block is read past and nothing in the referee changes.
  if (!apply) return true;
  std::memcpy(&data, block.get(), sizeof data);
  unpack_texts(*this, texts.get());
  std::memcpy(figureCounted, marks.get(), sizeof figureCounted);
  for (size_t i = 0; i < 9; ++i) *kFlags[i] = flags[i];
  const int now = gameClock.GetSeconds();
  // Times in the block belong to the clock of the saved session, so the battle start is set to the
  // present. An area goal is rebased by its held time: with now 500 and param4 30, param3 becomes
  // 470, and now minus param3 is 30 again. The cast keeps the low 16 bits.
  data.startSeconds = now;
  for (auto& goals : data.P_Ziele) {
    for (RefereeGoal& g : goals) {
      if (g.kind == G_ENTER_AREA && g.param2 != 0) g.param3 = static_cast<uint16_t>(now - g.param4);
    }
  }
  return true;
}
