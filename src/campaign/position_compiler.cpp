/*
 * Translates the German keyword lines of one campaign position into byte code and hands the
 * finished code to the position in one piece. Run reads a line, finds its keyword in the table and
 * calls the handler, which parses the argument and appends commands through Emit. The handlers for
 * decisions, shop groups and infos read on from the same stream up to their own end line. Commands
 * from short_command hold their length in byte 1, while decisions and shop groups carry a 16-bit
 * length. Operand positions are a contract with the interpreter, which reads them by fixed
 * offsets, so a layout can only change on both sides together.
 */
#include "campaign/position_compiler.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/error_report.h"
#include "campaign/campaign.h"
#include "campaign/position_code.h"
#include "campaign/script_fields.h"
#include "data/script_stream.h"

namespace {

// A decision's or an info block's raw lines at most.
constexpr int kRawLineLength = kQuestionLength;

using Bytes = std::vector<uint8_t>;

// The zero is written even for an empty text, so a reader finds a terminated string at the
// expected offset.
void put_text(Bytes& b, const std::string& text) {
  b.insert(b.end(), text.begin(), text.end());
  b.push_back(0);
}

// A short command: the opcode, its length, the operands and an optional text, cut so that the
// whole command stays within the signed length byte.
Bytes short_command(uint8_t opcode, std::initializer_list<uint8_t> operands, const std::string* text = nullptr) {
  // A jump to position 300 becomes five bytes: the opcode, the length 5, the kind CK_NUMBER, then
  // 44 and 1, since 300 = 1 * 256 + 44.
  Bytes b;
  b.reserve(kMaxShortCommand);
  b.push_back(opcode);
  b.push_back(0);  // the length, set below
  for (uint8_t operand : operands) b.push_back(operand);
  if (text) {
    // One byte is held back for the terminator that put_text adds, so a long text loses its tail
    // but never its zero.
    const size_t room = kMaxShortCommand - b.size() - 1;
    put_text(b, text->substr(0, std::min(room, text->size())));
  }
  b[1] = static_cast<uint8_t>(b.size());
  return b;
}

// Numbers are stored low byte first. Negative ones keep their two's complement form: -50 gives 206
// and 255.
uint8_t lo(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }
uint8_t hi(int32_t v) { return static_cast<uint8_t>((v >> 8) & 0xFF); }

std::string upper(std::string s) {
  // toupper is undefined for negative values, which umlauts would be where char is signed, hence
  // the detour through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Upper and lower case count as equal, so script authors may write "ent" as well as "ENT".
bool word_is(const std::string& word, const char* full, const char* shortForm) {
  return strcasecmp(word.c_str(), full) == 0 || strcasecmp(word.c_str(), shortForm) == 0;
}

// A raw line of a block: leading blanks (and, for decisions, double quotes) and the trailing control
// characters (and then double quotes) removed.
std::string clean_raw_line(const char* raw, bool quotes) {
  // With quotes set, a line of two blanks, "Ja" in double quotes and a line end comes out as the
  // bare Ja. The control characters have to go first, or the closing quote would not be the last
  // character. Blanks at the end stay. The comparison with 32 is unsigned so that a final umlaut
  // is not taken for a control character.
  std::string s(raw);
  size_t a = 0;
  while (a < s.size() && (s[a] == ' ' || s[a] == '\t' || (quotes && s[a] == '"'))) ++a;
  s.erase(0, a);
  while (!s.empty() && static_cast<unsigned char>(s.back()) < 32) s.pop_back();
  while (quotes && !s.empty() && s.back() == '"') s.pop_back();
  return s;
}

// Holds the state of one compilation: the growing code, the current line and its number. The
// handlers share `line` with Run, and Report quotes whatever it holds at that moment.
class Compiler {
 public:
  Compiler(CampaignPosition& p, CScriptStream& s, CCampaign& c) : position(p), stream(s), campaign(c) {}
  void Run();

 private:
  using Handler = void (Compiler::*)(const char* argument);
  struct Keyword {
    const char* word;
    Handler handler;
  };
  // A keyword that begins with another one would have to stand before it. The colons avoid this
  // for pairs such as "DelGruppe:" and "DelGruppeArmee:", because the shorter one does not match
  // the longer.
  static const Keyword kKeywords[];

  void Report() const;
  void Emit(const Bytes& command);
  // An army field as a slot byte; false (the line is skipped) for an unknown name.
  bool Army(const std::string& field, uint8_t* slot) const;
  // A unit type field as a number; false (reported) for an unknown name.
  bool UnitType(const std::string& field, int32_t* type) const;

  void Battle(const char* a);
  void Sequence(const char* a);
  void GotoPosition(const char* a);
  void GotoLabel(const char* a);
  void Decision(const char* a);
  void Chapter(const char* a);
  void AllItemsGone(const char*) { Emit(short_command(OP_ALL_ITEMS_GONE, {})); }
  void DeleteGroup(const char* a) { NameCommand(OP_DELETE_GROUP, a); }
  void DeleteGroupUnits(const char* a) { NameCommand(OP_DELETE_GROUP_UNITS, a); }
  void DeleteUnit(const char* a) { TypeCommand(OP_DELETE_UNIT, a); }
  void DeleteArmyUnit(const char* a) { TypeCommand(OP_DELETE_ARMY_UNIT, a); }
  void ShopGroup(const char* a);
  void Label(const char* a);
  void ActiveArmy(const char* a);
  void UnitsToArmy(const char* a);
  void ItemsToArmy(const char* a);
  void Info(const char* a);
  void EndTurn(const char*) { Emit(short_command(OP_END_TURN, {})); }
  void OrderOfDay(const char* a);
  void GameOver(const char*) { Emit(short_command(OP_GAME_OVER, {})); }
  void GoldTo(const char* a) { Gold(a, false); }
  void GoldFrom(const char* a) { Gold(a, true); }
  void Gold(const char* a, bool from);
  void RealmToRealm(const char* a);
  void RemoveRealm(const char* a);
  void UnitFromRealm(const char* a);
  void RestToArmy(const char* a);
  void NameCommand(uint8_t opcode, const char* a);
  void TypeCommand(uint8_t opcode, const char* a);

  CampaignPosition& position;
  CScriptStream& stream;
  CCampaign& campaign;
  // Never grows beyond kPositionCodeLimit, as Emit is the one place that appends to it.
  Bytes code;
  // One byte longer than the length passed to ReadLine, which leaves room for the terminator.
  char line[kScriptLineLength + 1] = {};
  int lineNumber = 0;
};

// Tested in this order; the first keyword the line begins with decides.
const Compiler::Keyword Compiler::kKeywords[] = {
    {"Schlacht:", &Compiler::Battle},
    {"Spiele_Sequenz:", &Compiler::Sequence},
    {"Gehezu:P:", &Compiler::GotoPosition},
    {"Gehezu:M:", &Compiler::GotoLabel},
    {"Spielentscheidung:", &Compiler::Decision},
    {"Kampagne:", &Compiler::Chapter},
    {"AlleDingeWeg", &Compiler::AllItemsGone},
    {"DelGruppe:", &Compiler::DeleteGroup},
    {"DelGruppeArmee:", &Compiler::DeleteGroupUnits},
    {"DelEinheit:", &Compiler::DeleteUnit},
    {"DelEinheitArmee:", &Compiler::DeleteArmyUnit},
    {"Gruppe:", &Compiler::ShopGroup},
    {"Marke:", &Compiler::Label},
    {"AktiveArmee:", &Compiler::ActiveArmy},
    {"Einheit_zu_Armee:", &Compiler::UnitsToArmy},
    {"Einheit_zu_Reich:", &Compiler::UnitsToArmy},
    {"Gegenstand_zu_Armee:", &Compiler::ItemsToArmy},
    {"InfoAnfang:", &Compiler::Info},
    {"TurnEnde", &Compiler::EndTurn},
    {"Tagesbefehl:", &Compiler::OrderOfDay},
    {"GameOver", &Compiler::GameOver},
    {"Gold_zu_Armee:", &Compiler::GoldTo},
    {"Gold_von_Armee:", &Compiler::GoldFrom},
    {"Reich_zu_Reich:", &Compiler::RealmToRealm},
    {"Reich_von_Reich:", &Compiler::RemoveRealm},
    {"Einheit_von_Reich:", &Compiler::UnitFromRealm},
    {"\xdc"
     "bernehmenRest_zu_Armee:",
     &Compiler::RestToArmy},
};

void Compiler::Run() {
  while (stream.ReadLine(line, kScriptLineLength)) {
    ++lineNumber;
    if (keyword_argument(line, "Positionsende")) {
      // This is the only place where code reaches the position. If the script ends earlier, the
      // collected bytes are dropped with the Compiler.
      position.SetCode(static_cast<int32_t>(code.size()), code.data());
      return;
    }
    const Keyword* match = nullptr;
    const char* argument = nullptr;
    for (const Keyword& k : kKeywords) {
      // The pointer is tested, not the text behind it, so a keyword with nothing after it still
      // matches and its handler gets an empty argument.
      if ((argument = keyword_argument(line, k.word))) {
        match = &k;
        break;
      }
    }
    // A line without a keyword is reported only if it has content; empty lines pass silently.
    if (match)
      (this->*match->handler)(argument);
    else if (line[0])
      Report();
  }
}

void Compiler::Report() const {
  // The fixed text and the longest int together stay below 64 characters, so the message is not
  // cut.
  char text[64];
  std::snprintf(text, sizeof text, "Kampagnenscript Zeile %d falsch.", lineNumber);
  report_error(0, ERROR_KIND_OWN, text, line);
}

void Compiler::Emit(const Bytes& command) {
  // A command goes in whole or not at all, so the code never ends in half a command. With 4090
  // bytes stored, a command of 6 still fits and one of 7 is reported. Compilation goes on
  // afterwards, and a later, shorter command may still be added.
  if (code.size() + command.size() > kPositionCodeLimit) return Report();
  code.insert(code.end(), command.begin(), command.end());
}

bool Compiler::Army(const std::string& field, uint8_t* slot) const {
  const int s = army_slot_of(campaign, field);
  // A numeric field is accepted even when no slot was found for it; a result of -1 is then stored
  // as 255. For an unknown name `slot` is left untouched.
  if (s < 0 && !is_number_field(field)) return false;
  *slot = static_cast<uint8_t>(s);
  return true;
}

bool Compiler::UnitType(const std::string& field, int32_t* type) const {
  *type = is_number_field(field) ? field_number(field) : find_unit_type_by_prefix(field.c_str());
  // A negative number written in the script is accepted as it is; only a failed name lookup counts
  // as an error. `type` has been overwritten in either case.
  if (*type >= 0 || is_number_field(field)) return true;
  Report();
  return false;
}

void Compiler::Battle(const char* a) {
  const std::string level = upper(a);
  // The test for a file name comes before the test for a number, so a level name is stored as text
  // even if is_number_field would accept it.
  if (level.find(".GH2") != std::string::npos || level.find('_') != std::string::npos) {
    // The level name supplies the chapter only while it is still 0, so a non-zero "Kampagne:" line
    // further up keeps its value.
    if (position.chapter == 0) position.chapter = static_cast<int8_t>(field_number(level));
    Emit(short_command(OP_BATTLE, {CK_DECISION}, &level));
  } else if (is_number_field(level)) {
    const int32_t n = field_number(level);
    Emit(short_command(OP_BATTLE, {CK_NUMBER, lo(n), hi(n)}));
  } else {
    // The interpreter treats this form like the one for file names: for any kind but CK_NUMBER it
    // takes the text at offset 3 as the level.
    Emit(short_command(OP_BATTLE, {CK_RESULT}, &level));
  }
}

void Compiler::Sequence(const char* a) {
  const std::string file(a);
  // A text script whose name could pass for a number must still be kept as a file name. The
  // interpreter plays only the named form and passes over a numbered sequence.
  const bool text = file.find("txt") != std::string::npos || file.find("TXT") != std::string::npos;
  if (!is_number_field(file) || text) return Emit(short_command(OP_SEQUENCE, {CK_DECISION}, &file));
  const int32_t n = field_number(file);
  Emit(short_command(OP_SEQUENCE, {CK_NUMBER, lo(n), hi(n)}));
}

void Compiler::GotoPosition(const char* a) {
  const std::string target(a);
  if (is_number_field(target)) {
    const int32_t n = field_number(target);
    Emit(short_command(OP_GOTO_POSITION, {CK_NUMBER, lo(n), hi(n)}));
  } else if (word_is(target, "ENTSCHEIDUNG", "ENT")) {
    // Only the kind is stored here. The value is looked up at run time, when the player's decision
    // or the battle result is known.
    Emit(short_command(OP_GOTO_POSITION, {CK_DECISION}));
  } else if (word_is(target, "ERGEBNIS", "ERG")) {
    Emit(short_command(OP_GOTO_POSITION, {CK_RESULT}));
  } else {
    // The name is kept in the code, but the interpreter makes no jump for this kind and goes on
    // with the next command.
    Emit(short_command(OP_GOTO_POSITION, {CK_NAME}, &target));
  }
}

void Compiler::GotoLabel(const char* a) {
  const std::string target(a);
  // Labels have no names: a target that is neither a number nor one of the two words emits
  // nothing.
  if (is_number_field(target)) {
    const int32_t n = field_number(target);
    Emit(short_command(OP_GOTO_LABEL, {CK_NUMBER, lo(n), hi(n)}));
  } else if (word_is(target, "ENTSCHEIDUNG", "ENT")) {
    Emit(short_command(OP_GOTO_LABEL, {CK_DECISION}));
  } else if (word_is(target, "ERGEBNIS", "ERG")) {
    Emit(short_command(OP_GOTO_LABEL, {CK_RESULT}));
  }
}

void Compiler::Decision(const char*) {
  int32_t yes = 0, no = 0;
  std::string question, yesText, noText;
  // Points at the two local strings, which are only reassigned, so the pointers stay valid. A
  // repeated "J:" or "N:" line replaces the text but keeps its first place in the order.
  std::vector<const std::string*> order;  // the answers in the order of their lines
  char raw[kRawLineLength + 1];
  // The lines go into a separate buffer, so `line` still holds the line that opened the block if
  // Report has to quote it.
  while (stream.ReadRawLine(raw, kRawLineLength) > 0) {
    const std::string s = clean_raw_line(raw, true);
    if (const char* v = keyword_argument(s.c_str(), "JaNein:")) {
      const std::vector<std::string> f = split_fields(v);
      if (!f.empty()) yes = field_number(f[0]);
      if (f.size() > 1) no = field_number(f[1]);
    } else if (const char* v = keyword_argument(s.c_str(), "J:")) {
      yesText = clean_raw_line(v, true);
      if (std::find(order.begin(), order.end(), &yesText) == order.end()) order.push_back(&yesText);
    } else if (const char* v = keyword_argument(s.c_str(), "N:")) {
      noText = clean_raw_line(v, true);
      if (std::find(order.begin(), order.end(), &noText) == order.end()) order.push_back(&noText);
    } else if (keyword_argument(s.c_str(), "EntscheidungEnde:")) {
      break;
    } else if (!s.empty()) {
      // Lines without a keyword of their own form the question, joined by line feeds; blank lines
      // between them disappear.
      if (!question.empty()) question += '\n';
      question += s;
    }
  }
  if (question.size() > kQuestionLength) question.resize(kQuestionLength);

  // The space for the head is reserved first, so record.size() is at once the offset of the next
  // text from the start of the record. If "Ja" comes first, its offset is sizeof(DecisionHead) and
  // the next text lies 3 bytes further on.
  Bytes record(sizeof(DecisionHead), 0);
  DecisionHead head{};
  head.opcode = OP_DECISION;
  head.yesTarget = static_cast<int16_t>(yes);
  head.noTarget = static_cast<int16_t>(no);
  // An answer that had no line is not in `order`, so its offset stays 0. The interpreter reads 0
  // as "no such answer".
  for (const std::string* text : order) {
    (text == &yesText ? head.yesOffset : head.noOffset) = static_cast<int32_t>(record.size());
    put_text(record, *text);
  }
  head.questionOffset = static_cast<int32_t>(record.size());
  put_text(record, question);
  // Checked before the size is narrowed to 16 bits.
  if (record.size() > kPositionCodeLimit) return Report();
  head.length = static_cast<uint16_t>(record.size());
  // The head is copied in last, because its offsets and length are known only after the texts are
  // in place.
  std::memcpy(record.data(), &head, sizeof head);
  Emit(record);
}

// Produces no code; the chapter is a property of the position and is narrowed to a signed byte.
void Compiler::Chapter(const char* a) { position.chapter = static_cast<int8_t>(field_number(a)); }

void Compiler::ShopGroup(const char* a) {
  // The name has to be copied before the loop, which reads the block's lines into `line`, where
  // the argument came from.
  std::string name(a);
  name.resize(std::min<size_t>(name.size(), kShopGroupNameSize - 1));
  // The layout is the opcode, a zero, the 16-bit length, the name with its zero, then the offers
  // as raw ShopEntry bytes. With a name of three letters the first offer begins at offset 8.
  Bytes record{OP_SHOP_GROUP, 0, 0, 0};
  put_text(record, name);
  while (stream.ReadLine(line, kScriptLineLength)) {
    if (keyword_argument(line, "EndeGruppe")) break;
    const char* offer = keyword_argument(line, "E:");
    ShopEntry entry;
    // Lines that are not valid offers are skipped without a report.
    if (!offer || !parse_shop_offer(offer, &entry)) continue;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
    record.insert(record.end(), bytes, bytes + sizeof entry);
  }
  if (record.size() > kPositionCodeLimit) return Report();
  // The length is known only now. A record of 300 bytes gets 44 and 1 here.
  record[2] = lo(static_cast<int32_t>(record.size()));
  record[3] = hi(static_cast<int32_t>(record.size()));
  Emit(record);
}

void Compiler::Label(const char* a) {
  const int32_t n = field_number(a);
  Emit(short_command(OP_POSITION_LABEL, {lo(n), hi(n)}));
}

void Compiler::ActiveArmy(const char* a) { Emit(short_command(OP_ACTIVE_ARMY, {lo(field_number(a))})); }

void Compiler::UnitsToArmy(const char* a) {
  const std::vector<std::string> f = split_fields(a);
  // The fields are count, unit type, army and an optional unit name. A line with fewer than three
  // is dropped silently.
  if (f.size() < 3) return;
  uint8_t slot = 0;
  int32_t type = 0;
  // The army is resolved first, so a line for an unknown army is skipped without a complaint about
  // its unit type.
  if (!Army(f[2], &slot) || !UnitType(f[1], &type)) return;
  const std::string name = f.size() > 3 ? f[3].substr(0, kArmyUnitNameSize - 1) : std::string();
  // The count is a single byte, so it must lie between 0 and 255. The name begins at offset 7, and
  // a missing one is written as an empty text because the interpreter requires a string there.
  Emit(short_command(OP_UNITS_TO_ARMY, {CK_NUMBER, lo(field_number(f[0])), slot, lo(type), hi(type)}, &name));
}

void Compiler::ItemsToArmy(const char* a) {
  const std::vector<std::string> f = split_fields(a);
  if (f.size() < 3) return;
  uint8_t slot = 0;
  if (!Army(f[2], &slot)) return;
  const uint8_t count = lo(field_number(f[0]));
  std::string item = f[1];
  // Removes the prefix so that "DING12" becomes item number 12. The first four characters go
  // wherever the word was found.
  if (item.find("DING") != std::string::npos || item.find("ding") != std::string::npos) item.erase(0, 4);
  if (is_number_field(item)) {
    const int32_t id = field_number(item);
    return Emit(short_command(OP_ITEMS_TO_ARMY, {CK_NUMBER, count, slot, lo(id), hi(id)}));
  }
  // The named form stores the field as written, prefix included.
  Emit(short_command(OP_ITEMS_TO_ARMY, {CK_DECISION, count, slot}, &f[1]));
}

void Compiler::Info(const char*) {
  char raw[kRawLineLength + 1];
  while (stream.ReadRawLine(raw, kRawLineLength) > 0) {
    const std::string s = clean_raw_line(raw, false);
    if (keyword_argument(s.c_str(), "InfoEnde:")) break;
    // Each line becomes a command of its own, so the length limit of short commands applies per
    // line and not to the whole block.
    if (!s.empty()) Emit(short_command(OP_INFO, {}, &s));
  }
}

void Compiler::OrderOfDay(const char* a) {
  const std::string text(a);
  if (!is_number_field(text)) return Emit(short_command(OP_ORDER_OF_DAY, {CK_DECISION}, &text));
  const int32_t n = field_number(text);
  Emit(short_command(OP_ORDER_OF_DAY, {CK_NUMBER, lo(n), hi(n)}));
}

void Compiler::Gold(const char* a, bool from) {
  const std::vector<std::string> f = split_fields(a);
  const int32_t amount = f.empty() ? 0 : field_number(f[0]);
  // A line without an army field is meant for slot 1.
  uint8_t slot = 1;
  if (f.size() > 1 && !Army(f[1], &slot)) return;
  // Both forms put the signed amount at offset 2, which is all the interpreter reads. Taking 500
  // away stores -500 as 12 and 254; giving 500 stores 244 and 1. The amount must therefore fit
  // into 16 signed bits.
  if (from)
    Emit(short_command(OP_GOLD, {lo(-amount), hi(-amount), 0, 0, slot, 0}));
  else
    Emit(short_command(OP_GOLD, {lo(amount), hi(amount), slot, 0}));
}

void Compiler::RealmToRealm(const char* a) {
  const std::vector<std::string> f = split_fields(a);
  if (f.size() < 2) return Report();
  Emit(short_command(OP_REALM_TO_REALM, {lo(realm_code(f[0])), lo(realm_code(f[1]))}));
}

void Compiler::RemoveRealm(const char* a) { Emit(short_command(OP_REMOVE_REALM, {lo(realm_code(a)), 0})); }

void Compiler::UnitFromRealm(const char* a) {
  const std::vector<std::string> f = split_fields(a);
  if (f.size() < 2) return Report();
  uint8_t slot = 0;
  int32_t type = 0;
  // Here the unit type comes before the army, and a command without a count or a name is written.
  if (!Army(f[1], &slot) || !UnitType(f[0], &type)) return;
  Emit(short_command(OP_UNIT_FROM_REALM, {slot, lo(type), hi(type)}));
}

void Compiler::RestToArmy(const char* a) {
  const std::vector<std::string> f = split_fields(a);
  uint8_t slot = 0;
  if (!f.empty() && Army(f[0], &slot)) Emit(short_command(OP_REST_TO_ARMY, {slot, 0}));
}

void Compiler::NameCommand(uint8_t opcode, const char* a) {
  // Cut to the same length as in ShopGroup, so a name too long for the limit still matches the
  // group it was stored under.
  const std::string name = std::string(a).substr(0, kShopGroupNameSize - 1);
  Emit(short_command(opcode, {}, &name));
}

void Compiler::TypeCommand(uint8_t opcode, const char* a) {
  // Only numbers work here; unlike UnitType, this does not look up unit names.
  const int32_t type = field_number(a);
  Emit(short_command(opcode, {lo(type), hi(type)}));
}

}  // namespace

// A new Compiler for each block, so the code and the line count start from zero.
void compile_campaign_position(CampaignPosition& position, CScriptStream& stream, CCampaign& campaign) {
  Compiler(position, stream, campaign).Run();
}
