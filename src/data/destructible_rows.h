// The rows of the built-in destructible object table, by obj.dat id: the hit points a map object of
// that id starts with and the obj.dat id of the remains it leaves when destroyed (0: nothing).
// The ids are those of the game's own object set; the demo data set's generator makes its objects
// (and places walls and a tower in its levels) from these same rows, so the two agree.
#pragma once

#include <cstdint>

struct DestructibleRowSpec {
  int16_t objId;
  int16_t remainsId;
  int16_t hitPoints;
};

namespace objset {
constexpr int16_t kBush = 501;
constexpr int16_t kTower = 510;  // with its annex 511 and its wall 512
constexpr int16_t kTowerAnnex = 511;
constexpr int16_t kTowerWall = 512;
constexpr int16_t kTowerRuin = 513;  // what a tower leaves
constexpr int16_t kRubble = 514;     // what an annex or a wall leaves
constexpr int16_t kWallPiece = 530;
}  // namespace objset

inline constexpr DestructibleRowSpec kDestructibleRows[] = {
    {objset::kBush, 0, 5},  // burns or is smashed away
    {objset::kTower, objset::kTowerRuin, 100},
    {objset::kTowerAnnex, objset::kRubble, 60},
    {objset::kTowerWall, objset::kRubble, 40},
    {objset::kWallPiece, objset::kRubble, 50},
};
