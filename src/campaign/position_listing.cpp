// The listing of a position's code for the campaign screen's debug text.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "campaign/campaign.h"
#include "campaign/position_code.h"
#include "campaign/position_compiler.h"
#include "campaign/script_fields.h"
#include "core/init_globals.h"

namespace {

// The one buffer behind the returned text. print_campaign_position hands out a pointer to it, so a
// listing holds until the next call starts it afresh.
char listing[kListingSize];

// Appends to the listing; what does not fit is cut.
class Listing {
 public:
  // Clearing the first byte is enough: the buffer then reads as an empty string, and used starts
  // at 0, so the next Add writes over it.
  Listing() { listing[0] = 0; }
  void Add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (used >= kListingSize - 1) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(listing + used, static_cast<size_t>(kListingSize - used), format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, not what it stored, so the sum
    // is held to the terminator's place. With 10 bytes left and a text of 25, 9 characters are
    // stored, used becomes kListingSize - 1 and later calls return at once.
    if (n > 0) used = std::min(used + n, kListingSize - 1);
  }

 private:
  int used = 0;
};

// A null pointer for "%s" is undefined in printf, so texts that may be missing pass through here.
const char* text_or_empty(const char* text) { return text ? text : ""; }

std::string army_name(const CCampaign& c, int32_t slot) {
  const CArmy* army = c.GetArmy(slot);
  return army ? army->GetName() : "";
}

// The result of unit_type_name can be ignored because it leaves the name alone on failure; an
// unknown type therefore lists as an empty name.
std::string type_name(int32_t type) {
  std::string name;
  unit_type_name(type, &name);
  return name;
}

const char* realm_name(int32_t code) {
  return code >= 0 && code < kRealmNames && realmNames[code] ? realmNames[code] : "";
}

// A jump's line: by number, decision, result or name.
void add_jump(Listing& out, const CodeCommand& cmd, const char* keyword) {
  int32_t kind = 0, n = 0;
  cmd.Byte(2, &kind);
  // The kind sits in byte 2 and its operand starts at 3. A number that cannot be read falls
  // through to the last branch and is listed as a text.
  if (kind == CK_NUMBER && cmd.Int16(3, &n))
    out.Add("%s%d\n", keyword, n);
  else if (kind == CK_DECISION)
    out.Add("%sENTSCHEIDUNG\n", keyword);
  else if (kind == CK_RESULT)
    out.Add("%sERGEBNIS\n", keyword);
  else
    out.Add("%s%s\n", keyword, text_or_empty(cmd.Text(3)));
}

// A command with a number (kind 1) or a text at 3.
void add_number_or_text(Listing& out, const CodeCommand& cmd, const char* keyword) {
  // Same layout as in add_jump, but a decision or result kind has no word of its own here and is
  // listed by its text.
  int32_t kind = 0, n = 0;
  cmd.Byte(2, &kind);
  if (kind == CK_NUMBER && cmd.Int16(3, &n))
    out.Add("%s%d\n", keyword, n);
  else
    out.Add("%s%s\n", keyword, text_or_empty(cmd.Text(3)));
}

void add_command(Listing& out, const CodeCommand& cmd, const CCampaign& c) {
  // The results of the operand reads below are not checked; these zeros are what is listed if a
  // read leaves its variable untouched.
  int32_t a = 0, b = 0, n = 0;
  switch (cmd.opcode()) {
    case OP_BATTLE: return add_number_or_text(out, cmd, "Schlacht:");
    case OP_SEQUENCE: return add_number_or_text(out, cmd, "Spiele_Sequenz:");
    case OP_GOTO_POSITION: return add_jump(out, cmd, "Gehezu:P:");
    case OP_GOTO_LABEL: return add_jump(out, cmd, "Gehezu:M:");
    case OP_DECISION: return out.Add("Spielentscheidung:\n");
    case OP_POSITION_LABEL: cmd.Int16(2, &n); return out.Add("Marke:%d\n", n);
    case OP_UNITS_TO_ARMY:
      cmd.Byte(3, &a);
      cmd.Byte(4, &b);
      cmd.Int16(5, &n);
      // The strings from type_name and army_name are temporaries that live until the end of this
      // full expression, so their c_str() pointers hold during Add but must not be kept.
      return out.Add("Einheit_zu_Armee:%d,%s,%s,%s\n", a, type_name(n).c_str(), army_name(c, b).c_str(),
                     text_or_empty(cmd.Text(7)));
    case OP_ITEMS_TO_ARMY:
      cmd.Byte(3, &a);
      cmd.Byte(4, &b);
      cmd.Int16(5, &n);
      return out.Add("Gegenstand_zu_Armee:%d,%d,%s\n", a, n, army_name(c, b).c_str());
    case OP_INFO: return out.Add("Info:%s\n", text_or_empty(cmd.Text(2)));
    case OP_END_TURN: return out.Add("Turn Ende\n");
    case OP_ACTIVE_ARMY: cmd.Byte(2, &a); return out.Add("Set Aktiev Armee:%d\n", a);
    case OP_ORDER_OF_DAY: return add_number_or_text(out, cmd, "Tagesbefehl:");
    case OP_GOLD:
      cmd.Int16(2, &n);
      // The army's place depends on the command's length: offset 6 in a command of 8 bytes or
      // more, otherwise 4.
      cmd.Int16(cmd.length >= 8 ? 6 : 4, &a);
      // The amount's sign picks the keyword and stays in the number: -50 for army 2 gives
      // "Gold_von_Armee:-50,2". An amount of 0 takes that form too.
      return out.Add(n >= 1 ? "Gold_zu_Armee:%d,%d\n" : "Gold_von_Armee:%d,%d\n", n, a);
    case OP_UNIT_FROM_REALM:
      cmd.Byte(2, &a);
      cmd.Int16(3, &n);
      return out.Add("Einheit_von_Reich:%s,%s\n", type_name(n).c_str(), army_name(c, a).c_str());
    case OP_REALM_TO_REALM:
      cmd.Byte(2, &a);
      cmd.Byte(3, &b);
      return out.Add("Reich_zu_Reich:%s,%s\n", realm_name(a), realm_name(b));
    case OP_REMOVE_REALM: cmd.Byte(2, &a); return out.Add("Reich_von_Reich:%s\n", realm_name(a));
    case OP_REST_TO_ARMY:
      cmd.Byte(2, &a);
      // The literal is split after \xdc because the letters "be" are hex digits too and would be
      // read as part of the escape.
      return out.Add(
          "\xdc"
          "bernehmenRest_zu_Armee:%s\n",
          army_name(c, a).c_str());
    case OP_GAME_OVER: return out.Add("GameOver\n");
    case OP_SHOP_GROUP: return out.Add("Neue Einheiten zu Kaufen\n");
    case OP_DELETE_GROUP: return out.Add("Gruppe %s l\xf6schen\n", text_or_empty(cmd.Text(2)));
    case OP_ALL_ITEMS_GONE: return out.Add("Alle Dinge Weg\n");
    // Leaves no line in the listing, yet the caller still counts it as a command.
    case OP_DELETE_GROUP_UNITS: return;
    default: return out.Add("Unbekannter Befehl?????????????????????\n");
  }
}

}  // namespace

const char* print_campaign_position(const CampaignPosition& position, const CCampaign& campaign) {
  Listing out;
  // The precision bounds the read of the title, so it ends within its field even without a
  // terminator.
  out.Add("%d  %.*s\n\n", position.id, kPositionTitleSize - 1, position.title);
  int32_t count = 0;
  CodeCommand cmd;
  bool broken = false;
  // The walk moves on by the length Read has just filled in, so the offsets follow the commands'
  // own sizes.
  for (int32_t at = 0; CodeCommand::Read(position.code, position.codeSize, at, &cmd, &broken); at += cmd.length) {
    // The arrow goes in front of the command whose index equals commandCount: with 2, the third
    // command's line starts with "->".
    if (count == position.commandCount) out.Add("->");
    add_command(out, cmd, campaign);
    ++count;
  }
  // When commandCount is at or past the number of commands, no line got the arrow, so it stands
  // alone after the last one.
  if (position.commandCount >= count) out.Add("\n->");
  return listing;
}
