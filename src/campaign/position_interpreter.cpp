/*
 * Runs a position's byte code command by command and carries the campaign from one position to the
 * next. NextTurn starts a turn, RunPositions follows the jumps, and run_campaign_position reads
 * each command and passes it to a Runner, whose Flow answer tells the loop whether to advance,
 * stay or return. The position itself holds codeOffset, commandCount and the last decision, so a
 * later turn resumes where the previous one stopped. Handlers check their operands before using
 * them, and a failed check ends the turn with the open-end report.
 */
#include "campaign/position_interpreter.h"

#include <algorithm>
#include <cstring>

#include "base/error_report.h"
#include "base/globals.h"
#include "base/shared_flags.h"
#include "base/text_search.h"
#include "campaign/campaign.h"
#include "campaign/decision_box.h"
#include "campaign/hooks.h"
#include "campaign/position_code.h"
#include "core/video_playback.h"
#include "display/dxdriver.h"
#include "gfx3d/anim_item.h"
#include "ui/screen/modal_dialog.h"

namespace {

int32_t decide_with_box(uint8_t* record) {
  // In full screen the GDI surface must be the visible one, or the dialog would open behind the
  // picture DirectDraw is showing.
  if (fullScreen && dxDispDev && dxDispDev->GetDirectDraw()) dxDispDev->GetDirectDraw()->FlipToGDISurface();
  // Cleared first, so a box that closes without setting a result counts as 0, which Decision
  // treats like "no".
  dialogResult = 0;
  run_modal_dialog(decision_box_proc, record);
  return dialogResult;
}

bool has(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }
// The ending may stand anywhere in the name, but only all lower or all upper case is recognised.
bool is_anim_script(const char* file) { return has(file, ".txt") || has(file, ".TXT"); }
bool is_video(const char* file) { return has(file, ".bik") || has(file, ".BIK"); }

// A file with neither ending is passed over without a message.
void play_sequence_file(const char* file) {
  if (is_anim_script(file))
    campaignPlayAnimScript(file);
  else if (is_video(file))
    campaignPlayVideo(file);
}

// The level file of a battle: kind 1 the test level, else the name in the data folder, ".gh2"
// added when it has no dot.
void set_level_path(int32_t kind, const char* name) {
  // Replaces the empty name that Battle passes for this kind.
  if (kind == CK_NUMBER) name = "test1.gh2";
  join_path_into(selectedLevelPath, sizeof selectedLevelPath, saveDir, name);
  // The dot is looked for in the name alone, because a dot in the folder path would wrongly
  // suppress the ending. "01_WALD" becomes "01_WALD.gh2".
  if (kind != CK_NUMBER && !std::strchr(name, '.')) {
    const size_t used = std::strlen(selectedLevelPath);
    std::snprintf(selectedLevelPath + used, sizeof selectedLevelPath - used, ".gh2");
  }
}

// What a command asks of the loop.
enum class Flow {
  Advance,           // go on with the next command
  Moved,             // the command set codeOffset itself
  AdvanceAndReturn,  // advance, then return `result`
  Return,            // return `result` where the command stands
  Broken,            // an operand lies outside the code: open end
};

// Executes single commands for one run. `result` has a meaning only when the returned Flow is
// Return or AdvanceAndReturn.
class Runner {
 public:
  Runner(CampaignPosition& p, CCampaign& c, bool f) : position(p), campaign(c), fast(f) {}
  Flow Run(const CodeCommand& command);
  // The end of a turn returns this starting value unchanged; handlers that set another result also
  // leave the run.
  int32_t result = RUN_STOP;

 private:
  Flow Battle();
  Flow Sequence();
  Flow GotoPosition();
  Flow GotoLabel();
  Flow Decision();
  Flow UnitsToArmy();
  Flow ItemsToArmy();
  Flow Gold();
  Flow ShopGroup();
  // Each existing army of the campaign.
  template <typename F>
  void ForEachArmy(F f) {
    for (int slot = 0; slot < kArmySlots; ++slot)
      if (CArmy* army = campaign.GetArmy(slot)) f(*army);
  }

  CampaignPosition& position;
  CCampaign& campaign;
  bool fast;
  CodeCommand cmd;
};

Flow Runner::Run(const CodeCommand& command) {
  cmd = command;
  int32_t n = 0;
  const char* text = nullptr;
  // Offsets count from the start of the command: byte 0 is the opcode and byte 1 the length, so
  // operands begin at 2.
  switch (cmd.opcode()) {
    case OP_BATTLE: return Battle();
    case OP_SEQUENCE: return Sequence();
    case OP_GOTO_POSITION: return GotoPosition();
    case OP_GOTO_LABEL: return GotoLabel();
    case OP_DECISION: return Decision();
    case OP_UNITS_TO_ARMY: return UnitsToArmy();
    case OP_ITEMS_TO_ARMY: return ItemsToArmy();
    // The offset moves past the command before the run returns, otherwise the next turn would stop
    // at the same place again.
    case OP_END_TURN: return fast ? Flow::Advance : Flow::AdvanceAndReturn;
    case OP_ACTIVE_ARMY:
      if (!cmd.Byte(2, &n)) return Flow::Broken;
      campaign.SetActiveArmy(n);
      return Flow::Advance;
    case OP_GOLD: return Gold();
    case OP_REMOVE_REALM:
      if (!cmd.Byte(2, &n)) return Flow::Broken;
      ForEachArmy([n](CArmy& a) { a.RemoveUnitsOfSide(n); });
      return Flow::Advance;
    // The offset stays on this command, so running the position again gives the same result.
    case OP_GAME_OVER: result = RUN_GAME_OVER; return Flow::Return;
    case OP_SHOP_GROUP: return ShopGroup();
    case OP_DELETE_GROUP:
      if (!(text = cmd.Text(2))) return Flow::Broken;
      campaign.DeleteShopGroup(text);
      return Flow::Advance;
    case OP_ALL_ITEMS_GONE: ForEachArmy([](CArmy& a) { a.StripItems(); }); return Flow::Advance;
    case OP_DELETE_GROUP_UNITS:
      if (!(text = cmd.Text(2))) return Flow::Broken;
      campaign.DeleteArmyGroup(text);
      return Flow::Advance;
    case OP_DELETE_ARMY_UNIT:
      if (!cmd.Int16(2, &n)) return Flow::Broken;
      campaign.DeleteArmyUnit(n);
      return Flow::Advance;
    case OP_DELETE_UNIT:
      if (!cmd.Int16(2, &n)) return Flow::Broken;
      campaign.DeleteUnit(n);
      return Flow::Advance;
    default: return Flow::Advance;  // labels, infos, the order of the day, 14, 15, 17, unknown ones
  }
}

Flow Runner::Battle() {
  int32_t kind = 0;
  if (!cmd.Byte(2, &kind)) return Flow::Broken;
  const char* name = kind == CK_NUMBER ? "" : cmd.Text(3);
  if (!name) return Flow::Broken;
  set_level_path(kind, name);
  campaignHooks.setNextMenu("MissionBriefing");
  inputEvent.store(-10);
  result = RUN_STOP;
  // Advancing lets the next run begin behind the battle, where a jump can use the battle result.
  return Flow::AdvanceAndReturn;
}

Flow Runner::Sequence() {
  int32_t kind = 0;
  if (!cmd.Byte(2, &kind)) return Flow::Broken;
  if (kind == CK_NUMBER) return Flow::Advance;
  const char* file = cmd.Text(3);
  if (!file) return Flow::Broken;
  // Recorded in fast mode too. codeOffset still points at this command because the loop advances
  // only after the handler, and PlaySequence needs exactly that start offset.
  if (is_anim_script(file) || is_video(file))
    campaign.RecordSequence(campaign.currentIndex, position.codeOffset, position.chapter);
  if (!fast) play_sequence_file(file);
  return Flow::Advance;
}

Flow Runner::GotoPosition() {
  int32_t kind = 0;
  if (!cmd.Byte(2, &kind)) return Flow::Broken;
  // The count starts again for the position that follows; a jump by name, which goes on here,
  // counts as the first command.
  position.commandCount = 0;
  switch (kind) {
    case CK_NUMBER:
      if (!cmd.Int16(3, &result)) return Flow::Broken;
      return Flow::Return;
    case CK_DECISION: result = position.decision; return Flow::Return;
    case CK_RESULT: result = position.battleResult; return Flow::Return;
    default: return Flow::Advance;
  }
}

// Searches the code from its start for the label, counting the commands passed; goes on after it.
Flow Runner::GotoLabel() {
  int32_t kind = 0, label = 0;
  if (!cmd.Byte(2, &kind)) return Flow::Broken;
  if (kind == CK_NUMBER && !cmd.Int16(3, &label)) return Flow::Broken;
  // Decision and battle result are read at this moment, so the same command can lead to different
  // labels on different visits.
  if (kind == CK_DECISION) label = position.decision;
  if (kind == CK_RESULT) label = position.battleResult;
  CodeCommand c;
  bool broken = false;
  int32_t count = 0;
  // Walks from command to command instead of scanning bytes, so an operand that happens to equal
  // the label opcode is not mistaken for a label.
  for (int32_t at = 0; CodeCommand::Read(position.code, position.codeSize, at, &c, &broken); at += c.length) {
    ++count;
    int32_t n = 0;
    if (c.opcode() == OP_POSITION_LABEL && c.Int16(2, &n) && n == label) {
      // Execution goes on behind the label. The count includes the label itself: if it is the
      // third command, commandCount becomes 3, just as if the commands had been run in sequence.
      // Moved keeps the loop from adding the length of the jump.
      position.codeOffset = at + c.length;
      position.commandCount = count;
      return Flow::Moved;
    }
  }
  // No such label: the turn ends and the offset stays on the jump.
  result = report_open_end(position);
  return Flow::Return;
}

// The record is checked whole before the box reads it: its texts lie inside it, terminated.
Flow Runner::Decision() {
  if (cmd.length < static_cast<int32_t>(sizeof(DecisionHead))) return Flow::Broken;
  DecisionHead head;
  // Copied out because the record can start at any byte offset and need not be aligned for the
  // struct.
  std::memcpy(&head, cmd.code + cmd.at, sizeof head);
  // An offset must point behind the head and before the end of the command, with a zero byte
  // somewhere in the rest. For the answers, 0 means that the text is absent.
  const auto inside = [&](int32_t offset, bool optional) {
    if (optional && offset == 0) return true;
    if (offset < static_cast<int32_t>(sizeof head) || offset >= cmd.length) return false;
    return std::memchr(cmd.code + cmd.at + offset, 0, static_cast<size_t>(cmd.length - offset)) != nullptr;
  };
  if (!inside(head.questionOffset, false) || !inside(head.yesOffset, true) || !inside(head.noOffset, true))
    return Flow::Broken;
  const int32_t answer = campaignDecide(position.code + cmd.at);
  // Without a "no" answer there was nothing to choose, and the earlier decision stays. With the
  // targets 3 and 7, an answer of 1 stores 3 and any other stores 7; a later jump picks up the
  // value.
  if (head.noOffset != 0) position.decision = answer == 1 ? head.yesTarget : head.noTarget;
  return Flow::Advance;
}

Flow Runner::UnitsToArmy() {
  int32_t kind = 0, count = 0, slot = 0, type = 0;
  if (!cmd.Byte(2, &kind) || !cmd.Byte(3, &count) || !cmd.Byte(4, &slot)) return Flow::Broken;
  // May be null. The operands are still checked in full, but no units are added.
  CArmy* army = campaign.GetArmy(slot);
  if (kind == CK_NUMBER) {
    const char* name = cmd.Text(7);
    if (!cmd.Int16(5, &type) || !name) return Flow::Broken;
    if (army) army->AddUnits(type, count, -1, name);
    return Flow::Advance;
  }
  const char* typeName = cmd.Text(5);
  // The two names follow each other: with "Ork" at offset 5, the second begins at 5 + 3 + 1 = 9.
  const char* name = typeName ? cmd.Text(5 + static_cast<int32_t>(std::strlen(typeName)) + 1) : nullptr;
  if (!name) return Flow::Broken;
  if (army) army->AddUnitsByName(typeName, count, name);
  return Flow::Advance;
}

Flow Runner::ItemsToArmy() {
  int32_t kind = 0, count = 0, id = 0;
  if (!cmd.Byte(2, &kind) || !cmd.Byte(3, &count)) return Flow::Broken;
  if (kind != CK_NUMBER) return Flow::Advance;  // items by name are not run
  if (!cmd.Int16(5, &id)) return Flow::Broken;
  // The army byte at offset 4 is not read; each existing army receives the items.
  ForEachArmy([&](CArmy& a) { a.AddItems(id, count); });
  return Flow::Advance;
}

Flow Runner::Gold() {
  int32_t amount = 0;
  if (!cmd.Int16(2, &amount)) return Flow::Broken;
  // Gold never falls below zero: an army with 100 that loses 500 is left with 0. The amount
  // applies to each existing army.
  ForEachArmy([amount](CArmy& a) { a.SetGold(std::max(0, a.GetGold() + amount)); });
  return Flow::Advance;
}

Flow Runner::ShopGroup() {
  const char* name = cmd.Text(4);
  if (!name) return Flow::Broken;
  // The offers begin right behind the name's zero. The loop stops when less than a whole ShopEntry
  // is left, so an incomplete last one is ignored.
  const int32_t first = 4 + static_cast<int32_t>(std::strlen(name)) + 1;
  for (int32_t at = first; at + static_cast<int32_t>(sizeof(ShopEntry)) <= cmd.length; at += sizeof(ShopEntry)) {
    ShopEntry entry;
    std::memcpy(&entry, cmd.code + cmd.at + at, sizeof entry);
    // The bytes may come from a save game, so the text is terminated here before it is handed on.
    // A group without offers never reaches AddShopGroup.
    entry.text[sizeof entry.text - 1] = 0;
    campaign.AddShopGroup(name, entry);
  }
  return Flow::Advance;
}

// Offset and count have to move together, since GotoLabel recomputes the count on the same basis.
void advance(CampaignPosition& p, const CodeCommand& cmd) {
  p.codeOffset += cmd.length;
  ++p.commandCount;
}

}  // namespace

// These starting values must stay the same as those in reset_interpreter_steps.
void (*campaignPlayAnimScript)(const char*) = load_anim_script;
int (*campaignPlayVideo)(const char*) = play_video;
int32_t (*campaignDecide)(uint8_t*) = decide_with_box;

void reset_interpreter_steps() {
  campaignPlayAnimScript = load_anim_script;
  campaignPlayVideo = play_video;
  campaignDecide = decide_with_box;
}

int32_t report_open_end(const CampaignPosition& position) {
  char title[kPositionTitleSize];
  // The precision limits how far the title is read, so it does not depend on a terminator within
  // that range.
  std::snprintf(title, sizeof title, "%.*s", kPositionTitleSize - 1, position.title);
  report_error(0, ERROR_KIND_OWN, "Kampagne", "Offenens Ende", title);
  return RUN_STOP;
}

int32_t run_campaign_position(CampaignPosition& p, CCampaign& campaign, bool fast) {
  // An offset outside the code starts the position from the beginning. An offset equal to codeSize
  // is kept: it means that the code has already run to its end.
  if (p.codeOffset < 0 || p.codeOffset > p.codeSize) p.codeOffset = 0;
  if (!p.code || p.codeOffset >= p.codeSize || p.code[p.codeOffset] == OP_END) return report_open_end(p);
  Runner runner(p, campaign, fast);
  for (int32_t steps = 0; p.codeOffset < p.codeSize && p.code[p.codeOffset] != OP_END; ++steps) {
    // Ends scripts that circle between labels without ever reaching a stop.
    if (steps == kMaxCommandsPerRun) return report_open_end(p);
    // Noted before the command runs, so these two still describe it after the offset has moved on.
    p.lastCommandOffset = p.codeOffset;
    p.lastCommandCount = p.commandCount;
    CodeCommand cmd;
    bool broken = false;
    if (!CodeCommand::Read(p.code, p.codeSize, p.codeOffset, &cmd, &broken)) return report_open_end(p);
    switch (runner.Run(cmd)) {
      case Flow::Advance: advance(p, cmd); break;
      case Flow::Moved: break;
      case Flow::AdvanceAndReturn: advance(p, cmd); return runner.result;
      case Flow::Return: return runner.result;
      // The offset is not moved, so the next turn meets the same broken command and reports it
      // again.
      case Flow::Broken: return report_open_end(p);
    }
  }
  // Reached only after at least one command has run; a position that already stood at its end was
  // reported above.
  return RUN_END_OF_CODE;
}

// ---- The turns of the campaign ----

int CCampaign::RunPositions(bool fast) {
  // Returns 1 when the turn is over and 0 only for the end of the game, which NextTurn handles.
  if (!running) return 1;
  for (int jumps = 0;;) {
    CampaignPosition* p = CurrentPosition();
    if (!p) {
      running = 0;
      return 1;
    }
    const int32_t r = run_campaign_position(*p, *this, fast);
    // The same position is run once more. It now stands at its end, reports that and returns
    // RUN_STOP, so the loop does not repeat endlessly.
    if (r == RUN_END_OF_CODE) continue;  // standing at its end it reports the open end
    if (r == RUN_GAME_OVER) return 0;
    if (r < 0) {
      running = 0;
      return 1;
    }
    // The first 1000 jumps are followed; the next one ends the turn.
    if (++jumps > kMaxJumpsPerTurn) {
      report_open_end(*p);
      running = 0;
      return 1;
    }
    // Keeps the search inside the array whatever count is stored.
    const int32_t count = std::clamp(positionCount, 0, kMaxPositions);
    int32_t target = 0;
    while (target < count && positions[target].id != r) ++target;
    // For an unknown id the campaign moves to the next position in the list, from the last back to
    // the first, and the turn ends there.
    if (target == count) {
      currentIndex = currentIndex + 1 < count ? currentIndex + 1 : 0;
      running = 0;
      return 1;
    }
    currentIndex = target;
    // Done for each jump that finds its target, also when a position jumps to itself.
    positions[target].Rewind();
  }
}

void CCampaign::NextTurn(bool fast) {
  // The call that follows a replayed sequence only clears the flag, so watching a sequence does
  // not use up a turn.
  if (replayingSequence) {
    replayingSequence = 0;
    return;
  }
  // Must be set first, because RunPositions returns at once without it.
  running = 1;
  if (RunPositions(fast) == 1) return;
  // Only the end of the game gets here: the campaign is reset and the menu goes back one level to
  // the entry menu.
  Reset();
  campaignHooks.setMenuDepth(campaignHooks.menuDepth() - 1);
  campaignHooks.enterMenu(-1, campaignHooks.entryMenuName());
  campaignHooks.drawMenu();
}

// Only a sequence command that starts at `offset` plays: the offset comes from the sequence list of
// a save game.
void CampaignPosition::PlaySequence(int32_t offset) {
  CodeCommand cmd;
  bool broken = false;
  int32_t at = 0;
  while (at < offset && CodeCommand::Read(code, codeSize, at, &cmd, &broken)) at += cmd.length;
  // The walk meets `offset` only if a command begins there. With commands at 0, 5 and 12, an
  // offset of 7 takes the walk to 12 and nothing plays; a negative offset fails the same
  // comparison. The position's own codeOffset is not touched.
  if (at != offset || !CodeCommand::Read(code, codeSize, at, &cmd, &broken) || cmd.opcode() != OP_SEQUENCE) return;
  int32_t kind = 0;
  if (!cmd.Byte(2, &kind) || kind == CK_NUMBER) return;
  if (const char* file = cmd.Text(3)) play_sequence_file(file);
}
