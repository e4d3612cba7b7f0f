/*
 * Builds a campaign as lines of script text, a story sequence and a painted map, then files all
 * three in the data set. header() and positions() append to one list, so the order of their calls
 * is the order in the script. kRoute is shared: near_route paints it as a road and
 * campaign_story_lines turns the same points into the drawn march, so a moved point changes both.
 * Nothing is encoded before add_campaign, which turns the lines and the picture into file bytes.
 */
#include "demodata/campaign_data.h"

#include <cmath>

#include "demodata/canvas.h"
#include "demodata/elite_units.h"
#include "testdata/battle_dataset.h"
#include "testdata/testdata.h"

namespace demodata {

namespace {

namespace b = testdata::battle_ids;

// kRoute and river_x are in pixels of this picture, with y counted from its top; the river's
// middle swings between x = 780 and 860. Another size needs other points there.
constexpr int kMapWidth = 1200, kMapHeight = 760;
// This name and the next are written into the script and also used as file names in add_campaign,
// so the reference and the file cannot drift apart.
constexpr const char* kMapFile = "karte1.tga";
constexpr const char* kStoryFile = "aufbruch.txt";
constexpr const char* kArmy = "1";  // the army's slot, as the script's army fields name it

// The march: from the castle in the west along the road to the river.
constexpr int kRoute[][2] = {{180, 520}, {300, 470}, {430, 440}, {560, 420}, {690, 380}};

std::string number(int n) { return std::to_string(n); }

// The river's middle at row y, and its half width.
float river_x(float y) { return 820 + 40 * std::sin(y / 90.0f); }
// Measured along the row: the water is about 36 pixels wide, and map_colour adds 4 pixels of bank
// on each side.
constexpr float kRiverHalf = 18;

// Tests the stretch between each point and the next, four for five points. The half width of 4
// makes a road about 8 pixels wide, with round joints because near_segment counts the ends in.
bool near_route(float x, float y) {
  for (size_t i = 0; i + 1 < std::size(kRoute); ++i)
    if (near_segment(x, y, static_cast<float>(kRoute[i][0]), static_cast<float>(kRoute[i][1]),
                     static_cast<float>(kRoute[i + 1][0]), static_cast<float>(kRoute[i + 1][1]), 4))
      return true;
  return false;
}

// The first match wins, so water and banks would hide a road that crossed them. The present route
// stops short: it ends at (690, 380), while the river's middle in that row is near x = 785.
Rgb map_colour(float x, float y) {
  const float d = std::abs(x - river_x(y));
  // Dark in the middle, lighter towards the bank: at d = 9 the blend is half and half, {55, 100,
  // 170}.
  if (d < kRiverHalf) return mixed({40, 80, 150}, {70, 120, 190}, d / kRiverHalf);
  if (d < kRiverHalf + 4) return {150, 140, 100};  // the banks
  if (near_route(x, y)) return {140, 110, 70};
  // Each noise call has a seed of its own, so woods, heights and the grain below do not follow one
  // another's pattern.
  const float wood = noise(11, x, y, 60), height = noise(12, x, y, 90);
  // Only heights above 0.78 get here, so the light lies between about 1.11 and 1.2 and the rock is
  // always brightened.
  if (height > 0.78f) return lit({130, 120, 110}, 0.8f + 0.4f * height);
  const Rgb land = wood > 0.66f ? Rgb{40, 90, 40} : Rgb{90, 140, 60};
  return lit(land, 0.85f + 0.3f * noise(13, x, y, 12));
}

// The name goes between the quotes unescaped, so it must not hold a quote itself. The army is
// fixed to kArmy, the slot that header() forms.
std::string unit_line(int count, int type, const std::string& name) {
  return "Einheit_zu_Armee:" + number(count) + "," + number(type) + "," + kArmy + ",\"" + name + "\"";
}

// Sets up what holds before the first position. The line that forms the army stands ahead of those
// that give it units, an item and gold, and the entry point 1 must be the number of a position
// that positions() writes.
void header(std::vector<std::string>& s) {
  const int hero = elite_type(EliteKind::hero, 0);
  s.insert(s.end(), {
                        "// Der Feldzug von Grauwacht",
                        std::string("SetKarte:") + kMapFile,
                        std::string("SetKampaScreen:") + kCampaignScreen,
                        std::string("Bilde_Armee:") + kArmy + ",\"Grauwacht\"",
                        std::string("AktiveArmee:") + kArmy,
                        unit_line(1, hero, "Ritter Arnulf"),
                        unit_line(2, b::kSwordsmen, "Garde von Grauwacht"),
                        unit_line(1, b::kArchers, "J\344ger vom Hochwald"),
                        unit_line(1, b::kCavalry, "Grenzreiter"),
                        std::string("Gegenstand_zu_Armee:1,DING05,") + kArmy,
                        std::string("Gold_zu_Armee:500,") + kArmy,
                        "Gruppe:\"Kaserne\"",
                        "E:" + number(b::kSwordsmen) + ",0",
                        "E:" + number(b::kSpearmen) + ",250,\"Lanzen der Wacht\"",
                        "E:" + number(b::kCavalry) + ",400",
                        "EndeGruppe",
                        "Entrypoint:1",
                    });
}

// Position 1 leads to 2, whose decision leads to mark 1 (100 gold) or mark 2 (a unit of spearmen);
// both go on to 3. After the battle there, mark 1 leads to 4, the victory, and mark 0 to 5, the
// defeat. Marks are numbered anew in each position, so both 2 and 3 have a mark 1, while position
// numbers must stay unique.
void positions(std::vector<std::string>& s) {
  const std::string q = "\"";
  s.insert(s.end(), {
                        std::string("Position:1,\"") + kDepartureTitle + "\"",
                        "Kampagne:1",
                        "InfoAnfang:",
                        "Die Grenzwacht ruft: Orks sind \374ber den Fluss gekommen.",
                        "InfoEnde:",
                        "TurnEnde",
                        "Gehezu:P:2",
                        "Positionsende",

                        std::string("Position:2,\"") + kCrossroadsTitle + "\"",
                        "Kampagne:1",
                        std::string("Spiele_Sequenz:") + kStoryFile,
                        "TurnEnde",
                        "Spielentscheidung:",
                        q + kDecisionQuestion + q,
                        "J:" + q + kDecisionFord + q,
                        "N:" + q + kDecisionBridge + q,
                        "JaNein:1,2",
                        "EntscheidungEnde:",
                        "Gehezu:M:ENT",
                        "Marke:1",
                        std::string("Gold_zu_Armee:100,") + kArmy,
                        "Gehezu:P:3",
                        "Marke:2",
                        unit_line(1, b::kSpearmen, "Br\374ckenwache"),
                        "Gehezu:P:3",
                        "Positionsende",

                        std::string("Position:3,\"") + kBattleTitle + "\"",
                        "Schlacht:1_1",
                        "Gehezu:M:ERG",
                        "Marke:1",
                        "Gehezu:P:4",
                        "Marke:0",
                        "Gehezu:P:5",
                        "Positionsende",

                        std::string("Position:4,\"") + kVictoryTitle + "\"",
                        std::string("Gold_zu_Armee:300,") + kArmy,
                        std::string("Gegenstand_zu_Armee:1,DING12,") + kArmy,
                        "TurnEnde",
                        "GameOver",
                        "Positionsende",

                        std::string("Position:5,\"") + kDefeatTitle + "\"",
                        "TurnEnde",
                        "GameOver",
                        "Positionsende",
                    });
}

}  // namespace

std::vector<std::string> campaign_script_lines() {
  std::vector<std::string> s;
  header(s);
  positions(s);
  return s;
}

// The dot list comes out as "180,520;300,470;430,440;560,420;690,380". The map offsets are derived
// from the ends of the route, so they move with it: the last point gives
// "Scrollmap:190,80,1000,3000".
std::vector<std::string> campaign_story_lines() {
  std::string dots;
  for (const auto& point : kRoute) {
    // The separator goes in front of every point but the first, so the list neither starts nor
    // ends with one.
    if (!dots.empty()) dots += ';';
    dots += number(point[0]) + "," + number(point[1]);
  }
  const auto& first = kRoute[0];
  const auto& last = kRoute[std::size(kRoute) - 1];
  return {
      "// Der Marsch zum Grenzfluss",
      "Setmap:" + number(first[0] - 300) + "," + number(first[1] - 300) + ",0",
      "Dots:",
      "Time:0,4000",
      "DotList:" + dots,
      "DotsEnd:",
      "Scrollmap:" + number(last[0] - 500) + "," + number(last[1] - 300) + ",1000,3000",
  };
}

testdata::TestTga campaign_map() {
  testdata::TestTga map;
  map.width = kMapWidth;
  map.height = kMapHeight;
  map.pixels.reserve(static_cast<size_t>(kMapWidth) * kMapHeight);
  // The picture stores its bottom row first, so the rows run from 759 down to 0 while map_colour
  // still gets y from the top. Counting upwards would turn the map upside down.
  for (int row = kMapHeight - 1; row >= 0; --row)
    for (int x = 0; x < kMapWidth; ++x) {
      const Rgb c = map_colour(static_cast<float>(x), static_cast<float>(row));
      // Packed as alpha, red, green, blue from the top byte down, with full alpha: the road's
      // {140, 110, 70} becomes 0xff8c6e46.
      map.pixels.push_back(0xff000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
    }
  return map;
}

// Stores under the final folder names, with no later renaming; an entry already at one of these
// paths is replaced.
void add_campaign(testdata::DatasetFiles& files) {
  const std::string script = testdata::script_text(campaign_script_lines());
  files[std::string("Scripts/") + kCampaignScript] = {script.begin(), script.end()};
  const std::string story = testdata::script_text(campaign_story_lines());
  files[std::string("Scripts/") + kStoryFile] = {story.begin(), story.end()};
  files[std::string("gh2level/") + kMapFile] = testdata::tga_bytes(campaign_map());
}

}  // namespace demodata
