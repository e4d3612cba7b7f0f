/*
 * Loads campaign scripts from text and checks what their header lines, shop groups and position
 * blocks leave in the campaign, then does the same for the map picture. Most tests hand a script
 * to the fixture's load_script and compare armies, groups and positions afterwards. Tests that use
 * unit types or items write the named archive first, because the loader looks names and prices up
 * while it reads. The picture tests build small TGA files in the fixture's home directory and load
 * them through SetKarte or load_campaign_map.
 */
#include "campaign/script_loader.h"

#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign_fixture.h"
#include "render/primitives/pixel_format.h"
#include "testdata/testdata.h"

namespace {

using camptest::CampaignTest;

// ---- Armies, gold and items of the header ----

TEST_F(CampaignTest, HeaderGoldGoesToTheArmyAfterTheLastCommaOrToSlotOne) {
  // Slot 1 gets the gold when the line has no comma. With 500,4 the slot is named but holds no
  // army, so neither of the two gains anything.
  struct Case {
    const char* line;
    int32_t gold0, gold1;
  };
  for (const Case& c : {Case{"Gold_zu_Armee:500,1", 0, 500}, Case{"Gold_zu_Armee:500", 0, 500},
                        Case{"Gold_zu_Armee:500,0", 500, 0}, Case{"Gold_zu_Armee:500,4", 0, 0}}) {
    // Each line is judged alone: without the reset, gold from the previous case could be carried
    // along.
    campaign.Reset();
    ASSERT_TRUE(load_script(std::string("Bilde_Armee:0,Erste\nBilde_Armee:1,Zweite\n") + c.line + "\n"));
    ASSERT_NE(campaign.GetArmy(0), nullptr);
    ASSERT_NE(campaign.GetArmy(1), nullptr);
    EXPECT_EQ(campaign.GetArmy(0)->GetGold(), c.gold0) << c.line;
    EXPECT_EQ(campaign.GetArmy(1)->GetGold(), c.gold1) << c.line;
  }
}

TEST_F(CampaignTest, BuildingAnArmyNeedsACommaAndASlotAndReplacesTheSlotsArmy) {
  // The first line has no comma, and 7 and -1 are not slots, so none of the three builds an army.
  ASSERT_TRUE(load_script("Bilde_Armee:2\nBilde_Armee:7,Fern\nBilde_Armee:-1,Fern\n"));
  for (int slot = 0; slot < kArmySlots; ++slot) EXPECT_EQ(campaign.GetArmy(slot), nullptr) << slot;

  // Gold goes to slot 2 before the second Bilde_Armee, so a total of 0 proves that the army was
  // replaced and not renamed.
  ASSERT_TRUE(load_script("Bilde_Armee:2,Alt\nGold_zu_Armee:50,2\nBilde_Armee:2,Neu\n"));
  ASSERT_NE(campaign.GetArmy(2), nullptr);
  EXPECT_STREQ(campaign.GetArmy(2)->GetName(), "NEU");
  EXPECT_EQ(campaign.GetArmy(2)->GetGold(), 0) << "the second army starts afresh";
}

// An army can be given by slot number or by name, and the name matches regardless of case: "haupt"
// finds Haupt. A line that finds no army is skipped and loading goes on.
TEST_F(CampaignTest, HeaderUnitsAndItemsGoToTheNamedOrNumberedArmy) {
  write_named_archive();
  ASSERT_TRUE(
      load_script("Bilde_Armee:1,Haupt\n"
                  "Einheit_zu_Armee:3,12,Haupt,Wache\n"
                  "Einheit_zu_Armee:1,ritter,1\n"
                  "Einheit_zu_Armee:2,12\n"          // no army: nothing
                  "Einheit_zu_Armee:2,12,Fremd,X\n"  // unknown army: nothing
                  "Einheit_zu_Armee:2,12,3,X\n"      // empty slot: nothing
                  "Gegenstand_zu_Armee:2,ding7,1\n"
                  "Gegenstand_zu_Armee:1,9,haupt\n"
                  "Gegenstand_zu_Armee:1,62,1\n"
                  "Gegenstand_zu_Armee:1,9\n"
                  "AktiveArmee:1\n"));
  CArmy* army = campaign.GetArmy(1);
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(campaign.activeArmy, 1);
  // Three units named Wache and one given as "ritter"; the three lines marked "nothing" add none.
  ASSERT_EQ(army->GetUnits().size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(army->GetUnit(i).unitTypeId, 12);
    EXPECT_STREQ(army->GetUnit(i).name, "WACHE");
  }
  EXPECT_EQ(army->GetUnit(3).unitTypeId, 12) << "a type given by name";
  // ding7 is stored as item number 7, twice. The line with item 62 and the one without an army
  // leave no trace.
  EXPECT_EQ(army->GetItems(), (std::vector<uint16_t>{7, 7, 9}));
}

// ---- Shop groups ----

TEST_F(CampaignTest, ShopOffersTakeTheirTypePriceAndName) {
  write_named_archive();
  ASSERT_TRUE(
      load_script("Gruppe:Reiter\n"
                  "E:12\n"
                  "E:12,0\n"
                  "E:12,300,Held\n"
                  "E:Ritter,40\n"
                  "E:Unbekannt\n"
                  "E:Unbekannt,50,Fremder\n"
                  "Schlacht:1\n"
                  "EndeGruppe\n"));
  ASSERT_EQ(campaign.groupCount, 1);
  EXPECT_STREQ(campaign.groupNames[0], "REITER");
  struct Expected {
    const char* text;
    int32_t price, id;
  };
  // Five of the eight lines survive. Type 12 without a price costs 100, but a written 0 turns into
  // -150. A type given by name keeps that name in capitals as its text. An unknown type is dropped
  // when it stands alone, but kept with id -1 when price and text are given. The Schlacht line
  // inside the group is ignored.
  const Expected expected[] = {
      {"Ritter", 100, 12}, {"Ritter", -150, 12}, {"HELD", 300, 12}, {"RITTER", 40, 12}, {"FREMDER", 50, -1}};
  ASSERT_EQ(campaign.groups[0].size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(campaign.groups[0][i].text, expected[i].text) << i;
    EXPECT_EQ(campaign.groups[0][i].price, expected[i].price) << i;
    EXPECT_EQ(campaign.groups[0][i].id, expected[i].id) << i;
  }
}

// Groups G0 to G9 fill the table. G10 must be skipped up to its EndeGruppe, since its E line means
// nothing in the header.
TEST_F(CampaignTest, AnEleventhShopGroupIsDroppedWithItsLines) {
  write_named_archive();
  std::string script;
  for (int g = 0; g < 11; ++g) script += "Gruppe:G" + std::to_string(g) + "\nE:12\nEndeGruppe\n";
  script += "Bilde_Armee:0,Danach\n";
  ASSERT_TRUE(load_script(script));
  EXPECT_EQ(campaign.groupCount, kShopGroups);
  EXPECT_STREQ(campaign.groupNames[9], "G9");
  EXPECT_NE(campaign.GetArmy(0), nullptr) << "the header goes on after the dropped group";
}

// Group name, offer text and unit name keep 79 characters and the position title 127, which leaves
// room for the closing zero in records of 80 and 128 bytes.
TEST_F(CampaignTest, LongNamesAreCutToTheirRecords) {
  write_named_archive();
  const std::string longName(150, 'N');
  ASSERT_TRUE(load_script("Bilde_Armee:0,A\nGruppe:" + longName + "\nE:12,10," + longName +
                          "\nEndeGruppe\nEinheit_zu_Armee:1,12,0," + longName + "\nPosition:1," +
                          std::string(200, 'T') + "\nTurnEnde\nPositionsende\n"));
  EXPECT_EQ(std::string(campaign.groupNames[0]), longName.substr(0, 79));
  ASSERT_EQ(campaign.groups[0].size(), 1u);
  EXPECT_EQ(std::string(campaign.groups[0][0].text), longName.substr(0, 79));
  ASSERT_EQ(campaign.GetArmy(0)->GetUnits().size(), 1u);
  EXPECT_EQ(std::string(campaign.GetArmy(0)->GetUnit(0).name), longName.substr(0, 79));
  EXPECT_EQ(std::string(campaign.positions[0].title), std::string(127, 'T'));
}

// ---- Positions ----

TEST_F(CampaignTest, TheLastPositionWithTheEntryIdBecomesCurrent) {
  // Two positions share id 5, at index 0 and 2, and the later one wins.
  ASSERT_TRUE(
      load_script("Entrypoint:5\n"
                  "Position:5,Erste\nTurnEnde\nPositionsende\n"
                  "Position:7,Andere\nTurnEnde\nPositionsende\n"
                  "Position:5,Spaetere\nTurnEnde\nPositionsende\n"));
  EXPECT_EQ(campaign.positionCount, 3);
  EXPECT_EQ(campaign.entryPosition, 5);
  EXPECT_EQ(campaign.currentIndex, 2);
  EXPECT_STREQ(campaign.positions[2].GetTitle(), "SPAETERE");
  EXPECT_EQ(campaign.positions[1].GetId(), 7);

  // Loads over the first campaign without a reset, so the count shows that old positions are not
  // kept.
  ASSERT_TRUE(load_script("Entrypoint:3\nPosition:5,Eine\nTurnEnde\nPositionsende\n"));
  EXPECT_EQ(campaign.positionCount, 1) << "the count starts again at 0";
  EXPECT_EQ(campaign.currentIndex, 3) << "no position of the entry id keeps Entrypoint's value";
}

TEST_F(CampaignTest, AHundredAndFirstPositionIsRefusedWithAReport) {
  std::string script;
  // Runs up to and including kMaxPositions, which makes 101 blocks with ids 0 to 100.
  for (int i = 0; i <= kMaxPositions; ++i) script += "Position:" + std::to_string(i) + ",P\nTurnEnde\nPositionsende\n";
  // The refused block's body is skipped, not read as header lines.
  script.insert(script.size() - std::string("Positionsende\n").size(), "Bilde_Armee:0,Falsch\n");
  // The line was slipped in just before the last Positionsende. Had it been read as a header line,
  // slot 0 would now hold an army.
  ASSERT_TRUE(load_script(script));
  EXPECT_EQ(campaign.positionCount, kMaxPositions);
  EXPECT_EQ(campaign.GetArmy(0), nullptr);
  const std::vector<std::string> shown = reports();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("100 Positionen"), std::string::npos) << shown[0];
}

TEST_F(CampaignTest, AMissingScriptLeavesNoPositions) {
  // A count left over from before, so that the 0 below must come from the failed load.
  campaign.positionCount = 4;
  EXPECT_FALSE(load_campaign_script(campaign, "nirgends.kmp"));
  EXPECT_EQ(campaign.positionCount, 0);
}

// ---- The map picture ----

// An 18-byte TGA header and the rows that follow it (blue, green, red).
std::vector<uint8_t> tga(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                         const std::vector<uint8_t>& pixels) {
  // Bytes not set below stay 0, including the descriptor in byte 17, which means that the first
  // row in the file is the bottom one. Width and height are stored low byte first.
  std::vector<uint8_t> b(18, 0);
  b[2] = type;
  b[12] = static_cast<uint8_t>(width);
  b[13] = static_cast<uint8_t>(width >> 8);
  b[14] = static_cast<uint8_t>(height);
  b[15] = static_cast<uint8_t>(height >> 8);
  b[16] = depth;
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST_F(CampaignTest, TheMapPictureIsReadBottomRowFirstInTheDisplaysFormat) {
  // File row 0 (the bottom): red, green; file row 1 (the top): blue, white.
  const std::vector<uint8_t> rows = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
  ASSERT_TRUE(testdata::write_bytes((home.path() / "karte.tga").string(), tga(2, 2, 2, 24, rows)));
  // The flags are shared by the whole program, so the old value is put back at the end.
  const uint32_t saved = renderFlags.load();
  struct Case {
    bool is565;
    uint16_t red, green, blue, white;
  };
  // The same file gives different words per format: green has 6 bits in 565 (0x07E0) and 5 in 555
  // (0x03E0), and red moves down by one bit from 0xF800 to 0x7C00. Blue is 0x001F in both.
  for (const Case& c : {Case{true, 0xF800, 0x07E0, 0x001F, 0xFFFF}, Case{false, 0x7C00, 0x03E0, 0x001F, 0x7FFF}}) {
    renderFlags = c.is565 ? (saved | RF_565) : (saved & ~RF_565);
    campaign.Reset();
    ASSERT_TRUE(load_script("SetKarte:\"" + (home.path() / "karte.tga").string() + "\"\n"));
    int32_t w = 0, h = 0;
    const uint16_t* picture = campaign.GetMapPicture(&w, &h);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(w, 2);
    ASSERT_EQ(h, 2);
    EXPECT_EQ(picture[0], c.blue) << "the top row is the file's second row";
    EXPECT_EQ(picture[1], c.white);
    EXPECT_EQ(picture[2], c.red);
    EXPECT_EQ(picture[3], c.green);
  }
  renderFlags = saved;
}

TEST_F(CampaignTest, ARefusedMapPictureLeavesNoneButItsSize) {
  // Enough for 2 by 2 pixels of 3 bytes. "rows missing" claims 2 by 3, which would take 18 bytes.
  const std::vector<uint8_t> fourPixels(12, 0x80);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int32_t width, height;
  };
  const Case cases[] = {
      {"run-length type", tga(10, 2, 2, 24, fourPixels), 2, 2}, {"32 bits", tga(2, 2, 2, 32, fourPixels), 2, 2},
      {"width 0", tga(2, 0, 2, 24, fourPixels), 0, 2},          {"too wide", tga(2, 8193, 1, 24, fourPixels), 8193, 1},
      {"rows missing", tga(2, 2, 3, 24, fourPixels), 2, 3},     {"short header", std::vector<uint8_t>(10, 2), 0, 0},
  };
  const std::string path = (home.path() / "karte.tga").string();
  for (const Case& c : cases) {
    campaign.Reset();
    // A good picture is loaded first, so that each refusal has something to remove; the same path
    // is then overwritten with the bad file.
    ASSERT_TRUE(testdata::write_bytes(path, tga(2, 2, 2, 24, fourPixels)));
    ASSERT_TRUE(load_script("SetKarte:\"" + path + "\"\n"));
    ASSERT_NE(campaign.mapPicture, nullptr);
    ASSERT_TRUE(testdata::write_bytes(path, c.file));
    load_campaign_map(campaign, path.c_str());
    // A complete header leaves its width and height in the campaign even though the picture is
    // gone. The 10-byte file has no full header and is left out of these checks.
    if (c.file.size() >= 18) {
      EXPECT_EQ(campaign.mapPicture, nullptr) << c.what;
      EXPECT_EQ(campaign.mapWidth, c.width) << c.what;
      EXPECT_EQ(campaign.mapHeight, c.height) << c.what;
    }
    // Starting from -1 shows that GetMapPicture writes the size itself: it reports width 0 without
    // a picture, even where mapWidth still holds 2.
    int32_t w = -1, h = -1;
    const uint16_t* picture = campaign.GetMapPicture(&w, &h);
    if (!picture) {
      EXPECT_EQ(w, 0) << c.what;
    }
  }
  // A missing picture file does not fail the script: loading still succeeds and there is simply no
  // map.
  campaign.Reset();
  ASSERT_TRUE(load_script("SetKarte:fehlt.tga\n"));
  EXPECT_EQ(campaign.mapPicture, nullptr);
}

}  // namespace
