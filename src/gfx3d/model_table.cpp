/*
 * Supplies load_models with its work as constant data, so a mesh or picture is added by adding a
 * row. load_mesh takes one modelRows row at a time and turns its patterns into file names through
 * model_file_name, once for the first file and once for each further keyframe. The rows of
 * textureFileRows hold plain names and go straight to the texture slots.
 */
#include "gfx3d/model_table.h"

#include <cstdio>

#include "gfx3d/mesh.h"

namespace {

// These sets differ by single flags: kEffect is kShadowEffect without F_Schadow, kCreature is
// kShadowEffect without F_Zbuff, and kRing is kEffect without F_Zbuff. The type has eight bits, as
// has the flags field of a row.
constexpr uint8_t kRock = F_Schadow | F_Orto | F_Zbuff | F_CW;                    // 0xB4
constexpr uint8_t kCreature = F_Schadow | F_Orto | F_CW | F_Alpha;                // 0xA6
constexpr uint8_t kEffect = F_Orto | F_Zbuff | F_CW | F_Alpha;                    // 0x36
constexpr uint8_t kShadowEffect = F_Schadow | F_Orto | F_Zbuff | F_CW | F_Alpha;  // 0xB6
// F_Persp stands in place of F_Orto, so draw_model_at draws these meshes with the shared
// perspective projection.
constexpr uint8_t kFlyer = F_Schadow | F_Persp | F_Zbuff | F_CW | F_Alpha;        // 0xD6
constexpr uint8_t kRing = F_Orto | F_CW | F_Alpha;                                // 0x26
// Shared by entries 10 to 31. load_mesh passes a row's scale unchanged to the constructor and to
// each further Load, so all keyframes of a mesh get the same one.
constexpr float kFit = -21.67f;

}  // namespace

// The first number is the index in models, not the position of the row: the row after entry 31 is
// entry 497. It must lie in 0 to 499 and occur once, since load_mesh stores without checking.
// Equal numbers in first and last pick a single file, so entry 16 loads just stein2.obj. Keep
// kModelRows equal to the number of rows: too many do not compile, and too few leave zeroed rows
// whose null pattern would reach model_file_name.
const ModelRow modelRows[kModelRows] = {
    {0, "fist.obj", 0, 0, "stone.tga", 1.7f, F_Schadow | F_Persp | F_Zbuff | F_CW, {}, false},
    {1,
     "ku.asc",
     0,
     0,
     "Ef02_1.tga",
     0,
     kEffect,
     {"W01_009.tga", "fire_01.tga", "Ef02_text01.tga", "Ef33_001.tga"},
     false},
    {2, "Ef09_01.ASC", 0, 0, "PortaleUV04.tga", 0, kShadowEffect, {}, false},
    {3, "Fly%02d.obj", 1, 5, "DrTextmed01.tga", 15, kFlyer, {}, false},
    {4, "Ef03.obj", 0, 0, "UVSaule01.tga", 7, kShadowEffect, {}, false},
    {5, "Spider01.asc", 0, 0, "SpiderUV_01.tga", 14, kShadowEffect, {"SpiderUV_02.tga", "SpiderUV_03.tga"}, false},
    {6, "Spider02.asc", 0, 0, "SpiderUV01.tga", 14, kFlyer, {}, false},
    {7, "ef38_k%02d.obj", 1, 6, "ef38_t.tga", 0, kRing, {"ef39_t.tga", "ef42_t.tga"}, true},
    {8, "star.obj", 0, 0, "star.tga", 15, F_Orto | F_Alpha, {}, false},
    {9, "ef38_w%02d.obj", 1, 6, "ef38_t.tga", 0, kRing, {"ef39_t.tga", "ef42_t.tga"}, true},
    {10, "bird%d.obj", 1, 8, "butrufk1.tga", kFit, kCreature, {}, false},
    {11, "geier%d.obj", 1, 8, "vulture.tga", kFit, kCreature, {}, false},
    {12, "bat%d.obj", 1, 8, "bat.tga", kFit, kCreature, {}, false},
    {13, "duck.obj", 0, 0, "duck.tga", kFit, F_Orto | F_CW, {}, false},
    {14, "fwaechter%02d.obj", 1, 8, "tfire.tga", kFit, kEffect, {}, false},
    {15, "stein%d.obj", 1, 1, "stoned.tga", kFit, kRock, {}, false},
    {16, "stein%d.obj", 2, 2, "stoned.tga", kFit, kRock, {}, false},
    {17, "stein%d.obj", 3, 3, "stoned.tga", kFit, kRock, {}, false},
    {18, "stein%d.obj", 4, 4, "stoned.tga", kFit, kRock, {}, false},
    {19, "stein%d.obj", 5, 5, "stoned.tga", kFit, kRock, {}, false},
    {20, "aus.obj", 0, 0, "gold.tga", kFit, kRock, {}, false},
    {21, "faeustschen.obj", 0, 0, "stone.tga", kFit, kRock, {}, false},
    {22, "%d.obj", 0, 0, "%d.tga", kFit, kRock, {}, false},
    {23, "%d.obj", 1, 1, "%d.tga", kFit, kRock, {}, false},
    {24, "%d.obj", 2, 2, "%d.tga", kFit, kRock, {}, false},
    {25, "%d.obj", 3, 3, "%d.tga", kFit, kRock, {}, false},
    {26, "%d.obj", 4, 4, "%d.tga", kFit, kRock, {}, false},
    {27, "%d.obj", 5, 5, "%d.tga", kFit, kRock, {}, false},
    {28, "%d.obj", 6, 6, "%d.tga", kFit, kRock, {}, false},
    {29, "%d.obj", 7, 7, "%d.tga", kFit, kRock, {}, false},
    {30, "%d.obj", 8, 8, "%d.tga", kFit, kRock, {}, false},
    {31, "%d.obj", 9, 9, "%d.tga", kFit, kRock, {}, false},
    {497, "empire.asc", 0, 0, "empire.tga", 0, kEffect, {}, true},
    {498, "dwarf.asc", 0, 0, "dwarf.tga", 0, kEffect, {}, true},
    {499, "orc.asc", 0, 0, "orc.tga", 0, kEffect, {}, true},
};

// The first number is the slot in textureSlots. The gaps at 29 to 35, 45 and 46 belong to the
// bitmap textures of load_models, and a row placed there would have its slot loaded twice. Some
// runs follow a rule: Ef33_n sits in slot 54 + n, so Ef33_012.tga is in 66, and the odd W01
// numbers fill 80 to 85, so W01_009.tga is in 84. kTextureFileRows must match the number of rows
// here too.
const TextureFileRow textureFileRows[kTextureFileRows] = {
    {26, "smoke1.tga", true, false},    {27, "smoke2.tga", true, false},      {28, "smoke3.tga", true, false},
    {36, "regen1.tga", true, true},     {37, "regen2.tga", true, true},       {38, "regen3.tga", true, true},
    {39, "regen4.tga", true, true},     {47, "platsch1.tga", true, false},    {48, "platsch2.tga", true, false},
    {49, "platsch3.tga", true, false},  {40, "Wind.tga", true, false},        {41, "Schnee1.tga", true, false},
    {42, "Schnee2.tga", true, false},   {43, "Schnee3.tga", true, false},     {44, "Schnee4.tga", true, false},
    {50, "Erdteile.tga", false, false}, {51, "Stars.tga", false, false},      {52, "spark.tga", false, false},
    {53, "Stone01.tga", false, false},  {54, "WirbText02.tga", false, false}, {55, "Ef33_001.tga", false, false},
    {56, "Ef33_002.tga", false, false}, {57, "Ef33_003.tga", false, false},   {58, "Ef33_004.tga", false, false},
    {59, "Ef33_005.tga", false, false}, {60, "Ef33_006.tga", false, false},   {61, "Ef33_007.tga", false, false},
    {62, "Ef33_008.tga", false, false}, {63, "Ef33_009.tga", false, false},   {64, "Ef33_010.tga", false, false},
    {65, "Ef33_011.tga", false, false}, {66, "Ef33_012.tga", false, false},   {67, "netz01.tga", false, false},
    {68, "netz02.tga", false, false},   {69, "netz03.tga", false, false},     {70, "ef04_01.tga", false, false},
    {71, "ef02_1.tga", false, false},   {72, "glaser.tga", false, false},     {73, "nswo.tga", false, false},
    {74, "pfeil.tga", false, false},    {75, "rahmen_tex.tga", false, false}, {76, "scheibe.tga", false, false},
    {80, "W01_001.tga", false, false},  {81, "W01_003.tga", false, false},    {82, "W01_005.tga", false, false},
    {83, "W01_007.tga", false, false},  {84, "W01_009.tga", false, false},    {85, "W01_011.tga", false, false},
};

// The pattern is used as a printf format, so it may hold at most one integer field and no other
// percent sign. bat%d.obj with 8 gives bat8.obj and fwaechter%02d.obj gives fwaechter08.obj;
// duck.obj comes back unchanged, because printf ignores surplus arguments. Results are cut to 63
// characters.
std::string model_file_name(const char* pattern, int number) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, number);
  return name;
}
