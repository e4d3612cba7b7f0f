/*
 * Reads the campaign script line by line and hands the text after a known keyword to that
 * keyword's handler, which changes the campaign directly. Group and position handlers read on from
 * the same stream until their block ends, so the main loop continues behind it. Order in the
 * script matters: an army must be built before units, items or gold can reach it. Once the stream
 * is at its end, the entry position is looked up among the compiled positions.
 */
#include "campaign/script_loader.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/error_report.h"
#include "campaign/campaign.h"
#include "campaign/position_compiler.h"
#include "campaign/script_fields.h"
#include "data/script_stream.h"

namespace {

// Holds the campaign and stream by reference for one pass. Handlers receive a pointer into line,
// so they must take what they need from it before reading the next line.
class HeaderReader {
 public:
  HeaderReader(CCampaign& c, CScriptStream& s) : campaign(c), stream(s) {}
  void Run();

 private:
  using Handler = void (HeaderReader::*)(const char* argument);
  // Pairs a keyword with the method that takes its argument; a new header line needs an entry in
  // the table and a handler.
  struct Keyword {
    const char* word;
    Handler handler;
  };
  static const Keyword kKeywords[];

  // The army of a field; null (the line does nothing) for an unknown name or an empty slot.
  CArmy* Army(const std::string& field) const { return campaign.GetArmy(army_slot_of(campaign, field)); }
  void SkipTo(const char* endKeyword);

  void Map(const char* a) { load_campaign_map(campaign, a); }
  void ScreenMenu(const char* a) { copy_text(campaign.screenMenu, sizeof campaign.screenMenu, a); }
  void BuildArmy(const char* a);
  void UnitsToArmy(const char* a);
  void ItemsToArmy(const char* a);
  void EntryPoint(const char* a) { campaign.SetEntryPoint(field_number(a)); }
  void ActiveArmy(const char* a) { campaign.SetActiveArmy(field_number(a)); }
  void ShopGroup(const char* a);
  void Position(const char* a);
  void Gold(const char* a);

  CCampaign& campaign;
  CScriptStream& stream;
  char line[kScriptLineLength + 1] = {};
};

const HeaderReader::Keyword HeaderReader::kKeywords[] = {
    {"SetKarte:", &HeaderReader::Map},
    {"SetKampaScreen:", &HeaderReader::ScreenMenu},
    {"Bilde_Armee:", &HeaderReader::BuildArmy},
    {"Einheit_zu_Armee:", &HeaderReader::UnitsToArmy},
    {"Gegenstand_zu_Armee:", &HeaderReader::ItemsToArmy},
    {"Entrypoint:", &HeaderReader::EntryPoint},
    {"AktiveArmee:", &HeaderReader::ActiveArmy},
    {"Gruppe:", &HeaderReader::ShopGroup},
    {"Position:", &HeaderReader::Position},
    {"Gold_zu_Armee:", &HeaderReader::Gold},
};

void HeaderReader::Run() {
  while (stream.ReadLine(line, kScriptLineLength)) {
    // The search must stop after the first match: a block handler has overwritten line by then,
    // and testing it against further keywords would run its last line as a header line.
    for (const Keyword& k : kKeywords) {
      if (const char* argument = keyword_argument(line, k.word)) {
        (this->*k.handler)(argument);
        break;
      }
    }
  }
  // The last definition of the entry position wins.
  for (int32_t i = 0; i < campaign.positionCount; ++i) {
    const CampaignPosition& p = campaign.positions[i];
    // No break here, so that later definitions replace earlier ones. Without a match currentIndex
    // keeps its value.
    if (p.IsDefined() && p.id == campaign.entryPosition) campaign.currentIndex = i;
  }
}

void HeaderReader::SkipTo(const char* endKeyword) {
  // The end of the script also ends the skip, so a block without its end line swallows the rest.
  while (stream.ReadLine(line, kScriptLineLength))
    if (keyword_argument(line, endKeyword)) return;
}

void HeaderReader::BuildArmy(const char* a) {
  // Splits at the first comma, so the army's name may hold commas itself: "2,Garde, alt" builds
  // army 2 named "Garde, alt".
  const char* comma = std::strchr(a, ',');
  if (!comma) return;
  const int32_t slot = field_number(std::string(a, static_cast<size_t>(comma - a)));
  if (slot < 0 || slot >= kArmySlots) return;
  // A second line for the same slot replaces the army, and the old one is freed with its units and
  // items.
  campaign.armies[slot] = std::make_unique<CArmy>(slot, comma + 1);
}

void HeaderReader::UnitsToArmy(const char* a) {
  const std::vector<std::string> f = split_fields(a);
  if (f.size() < 3) return;
  CArmy* army = Army(f[2]);
  if (!army) return;
  const int32_t count = field_number(f[0]);
  const std::string name = f.size() > 3 ? f[3] : std::string();
  // The fields are count, type, army and an optional unit name; the type may be a number or a
  // name.
  if (is_number_field(f[1]))
    army->AddUnits(field_number(f[1]), count, -1, name.c_str());
  else
    army->AddUnitsByName(f[1].c_str(), count, name.c_str());
}

void HeaderReader::ItemsToArmy(const char* a) {
  const std::vector<std::string> f = split_fields(a);
  if (f.size() < 3) return;
  CArmy* army = Army(f[2]);
  if (!army) return;
  const int32_t count = field_number(f[0]);
  if (is_number_field(f[1]))
    army->AddItems(field_number(f[1]), count);
  else
    army->AddItemsByName(f[1].c_str(), count);
}

void HeaderReader::ShopGroup(const char* a) {
  const int32_t g = campaign.groupCount;
  // A group beyond the table is read past as a whole, so its lines do not reach the header's
  // keywords.
  if (g < 0 || g >= kShopGroups) return SkipTo("EndeGruppe");
  copy_text(campaign.groupNames[g], kShopGroupNameSize, a);
  // The slot may still hold offers from earlier use; they would otherwise mix with the new ones.
  campaign.groups[g].clear();
  while (stream.ReadLine(line, kScriptLineLength)) {
    if (keyword_argument(line, "EndeGruppe")) break;
    ShopEntry entry;
    const char* offer = keyword_argument(line, "E:");
    if (offer && parse_shop_offer(offer, &entry)) campaign.groups[g].push_back(entry);
  }
  // Counted last, and also when the group stayed empty or the script ended before "EndeGruppe".
  ++campaign.groupCount;
}

void HeaderReader::Position(const char* a) {
  if (campaign.positionCount < 0 || campaign.positionCount >= kMaxPositions) {
    report_error(0, ERROR_KIND_OWN, "Kampagnenscript: mehr als 100 Positionen.", line);
    // The block has to be skipped because commands inside a position share keywords with the
    // header, such as "Einheit_zu_Armee:"; they would otherwise change the starting armies.
    return SkipTo("Positionsende");
  }
  const char* comma = std::strrchr(a, ',');
  // The title is what follows the last comma, or the whole argument without one: "12,Der Pass"
  // gives id 12 and "Der Pass". It is copied because compiling reads further lines.
  const std::string title = comma ? comma + 1 : a;
  CampaignPosition& p = campaign.positions[campaign.positionCount];
  p.Init(field_number(a), title.c_str());
  compile_campaign_position(p, stream, campaign);
  ++campaign.positionCount;
}

void HeaderReader::Gold(const char* a) {
  const char* comma = std::strrchr(a, ',');
  // Without a comma the gold goes to army 1. "500,2" adds 500 to army 2, since reading the amount
  // stops at the comma.
  const int32_t slot = comma ? field_number(comma + 1) : 1;
  if (CArmy* army = campaign.GetArmy(slot)) army->SetGold(army->GetGold() + field_number(a));
}

}  // namespace

bool load_campaign_script(CCampaign& campaign, const char* fileName) {
  // Set before the script is opened, so a failed load leaves no positions counted. groupCount is
  // not touched; new groups are added behind existing ones.
  campaign.positionCount = 0;
  CScriptStream stream;
  if (!stream.Open(fileName)) return false;
  HeaderReader(campaign, stream).Run();
  stream.Close();
  return true;
}
