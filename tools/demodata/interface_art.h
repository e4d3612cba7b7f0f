// The interface pictures of "art_grf": the deployment's background, the rows and thumb of its two
// lists, its tool bar with the sixteen buttons (10000, lit 10001 + i) and its panels' corner
// switches; the battle's bottom panel (10099) with its icons and the target portrait's frame; the
// battle's pointers. The screens draw each at a fixed place of the 1024 x 768 screen.
#pragma once

#include <vector>

#include "demodata/canvas.h"
#include "demodata/sprite_painting.h"
#include "testdata/editor_dataset.h"

namespace demodata {

constexpr int kDeploymentBackground = 10035, kToolBarPicture = 10000, kLitToolButtons = 10001;
constexpr int kToolBarX = 450, kToolBarY = 405;
// Where the screen draws the lit form of each tool-bar button.
struct ToolButtonPlace {
  int x, y;
};
inline constexpr ToolButtonPlace kToolButtonPlaces[16] = {
    {504, 429}, {566, 429}, {632, 430}, {693, 429}, {759, 429}, {820, 428}, {883, 429}, {945, 429},
    {504, 470}, {566, 472}, {632, 471}, {695, 471}, {759, 471}, {821, 471}, {883, 471}, {945, 471}};
constexpr int kToolButtonWidth = 48, kToolButtonHeight = 36;

// The pointers of the battle: the arrow (its tip at the mouse) and the order pointers centred on
// it, 10504 over the command bar and the minimap. The other pointer numbers (10603, 10613, 10616,
// 10617, 10623, 10627, 10628) are pictures of the deployment and the bottom panel as well.
constexpr int kArrowCursor = 10619, kPanelCursor = 10504;
inline constexpr int kOrderCursors[] = {10504, 10600, 10602, 10604, 10605, 10606, 10607,
                                        10608, 10609, 10610, 10612, 10615, 10620, 10622};

// The pictures by entry number (for tests).
std::vector<std::pair<int, Canvas>> interface_pictures();

// Adds an entry of "art_grf" (data and keys) holding the sprite.
void add_art_entry(testdata::DatasetFiles& files, int entry, const std::vector<uint8_t>& sprite);
// Adds the deployment's pictures to "art_grf" in colours of `banks`.
void add_interface_art(testdata::DatasetFiles& files, BankSet& banks);

}  // namespace demodata
