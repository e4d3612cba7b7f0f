// The animation script parser: the items that each keyword and block makes, sharing, and the lines
// that make nothing.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "base/screen_mode.h"
#include "gfx3d/anim_parse_ops.h"
#include "gfx3d/mesh.h"
#include "gfx3d/models.h"
#include "gfx3d/texture.h"
#include "platform/video/video.h"
#include "test_video.h"
#include "testdata/media.h"
#include "testdata/mesh_files.h"

namespace {

using gh2test::AnimScriptTest;
using gh2test::texel;
using gh2test::write_video;

// The "GlobalBink:" line fills a video slot and makes no item, so the count of 2 comes from the
// two picture blocks. They name the same slot and frame, and the keyword matches in either case,
// so the second block reuses the first one's texture.
TEST_F(AnimScriptTest, AGlobalBinkFrameBecomesAPictureThatALaterBlockShares) {
  write_video(host("anim.bik"));
  ASSERT_EQ(load({"GlobalBink: 0, anim.bik", "Pic: bink,0,3", "Move: 10,20,30,40", "Blend: 0.5,1",
                  "PicEnd:", "Pic: BINK,0,3", "PicEnd:"}),
            2);
  CAnimItem& first = item(0);
  EXPECT_EQ(first.type, AI_PIC);
  EXPECT_EQ(first.shared, 0);
  ASSERT_NE(first.texture, nullptr);
  EXPECT_EQ(texel(first.texture, 0, 0), 0xF00F);  // frame 3 is blue, opaque
  // The last texel of the 32 by 16 picture, which shows that the frame was copied to its far
  // corner.
  EXPECT_EQ(texel(first.texture, 31, 15), 0xF00F);
  EXPECT_EQ(first.fromPos.x, 10);
  EXPECT_EQ(first.toPos.y, 40);
  // The current position starts out at the "from" place, before any frame has run.
  EXPECT_EQ(first.curPos.y, 20);
  EXPECT_FLOAT_EQ(first.blendFrom, 0.5f);

  CAnimItem& second = item(1);
  EXPECT_EQ(second.type, AI_PIC);
  EXPECT_EQ(second.shared, 1);
  EXPECT_EQ(second.texture, first.texture);
  // A sharing item must not release what it borrowed. If it did, the read of the owner's texture
  // below would use a freed one.
  second.Reset();
  EXPECT_EQ(texel(first.texture, 0, 0), 0xF00F);  // still the owner's
  EXPECT_NE(animBinks[0], nullptr);
}

TEST_F(AnimScriptTest, VideoSlotsOutsideTheFiveOrWithoutAVideoMakeNothing) {
  write_video(host("anim.bik"));
  // The slots are 0 to 4, so 5 and -1 fall just outside; the third line has no comma between slot
  // and name.
  for (const char* line : {"GlobalBink: 5, anim.bik", "GlobalBink: -1, anim.bik", "GlobalBink: 1 anim.bik"})
    EXPECT_EQ(load({line}), 0) << line;
  for (plat::HVIDEO v : animBinks) EXPECT_EQ(v, nullptr);
  // The video named here does not exist, so slot 0 stays empty. The operands cover a slot too
  // high, a negative one, an empty one, and a missing frame number.
  for (const char* operand : {"bink,5,1", "bink,-1,1", "bink,0,1", "bink,0"})
    EXPECT_EQ(load({"GlobalBink: 0, nowhere.bik", std::string("Pic: ") + operand, "PicEnd:"}), 0) << operand;
  // Unlike a missing picture file, a picture that cannot be taken from a video slot is dropped
  // without a message.
  EXPECT_FALSE(reported("Pic nicht gefunden"));
}

TEST_F(AnimScriptTest, ThreeDObjectsTakeAModelOfTheTableOrAFile) {
  models[3] = new CMesh3D(nullptr, nullptr, 0.0f);
  // The closing keyword is accepted here without its colon, and with it in the later loads.
  ASSERT_EQ(load({"3DO: 3", "Move: 1.5,-2,0.0004,3,4", "Rot: 0,1,2,3,4,5", "Scale: 2,4", "Time: 10,20", "F_Alpha",
                  "3DO_ENDE"}),
            1);
  CAnimItem& model = item(0);
  EXPECT_EQ(model.type, AI_3DO);
  EXPECT_EQ(model.mesh, models[3]);
  // Zero marks the mesh as borrowed from the table; a mesh read from files has 1 here.
  EXPECT_EQ(model.meshOwned, 0);
  // Four numbers after "Move:" are too few: the item keeps the screen centre and depth 0.
  EXPECT_EQ(model.fromPos.x, screenWidth / 2);
  EXPECT_EQ(model.toPos.z, 0);
  // Six numbers are two triples, from (0, 1, 2) to (3, 4, 5), whereas the two of "Scale:" are one
  // start and one end factor.
  EXPECT_FLOAT_EQ(model.rotTo.z, 5.0f);
  EXPECT_FLOAT_EQ(model.scaleTo.x, 4.0f);
  EXPECT_EQ(model.startMs, 10);
  EXPECT_EQ(model.durationMs, 20);

  // Now all six numbers are present. They are multiplied by 1000 and cut to whole numbers, so 1.5
  // becomes 1500 and -0.0019 becomes -1.9 and then -1.
  ASSERT_EQ(load({"3DO: 3", "Move: 1.5,-2,0.0004,-0.0019,4,5", "3DO_ENDE:"}), 1);
  EXPECT_EQ(item(0).fromPos.x, 1500);
  EXPECT_EQ(item(0).fromPos.y, -2000);
  EXPECT_EQ(item(0).fromPos.z, 0);  // 0.4 truncated
  EXPECT_EQ(item(0).toPos.x, -1);   // toward zero
  EXPECT_EQ(item(0).curPos.z, 0);

  // 600 is past the table and 4 holds no mesh: both are file names, and neither file exists.
  for (const char* name : {"600", "4"}) {
    // Cleared for each name, so that a message left by the first name cannot satisfy the checks of
    // the second.
    plat::dialog_clear();
    EXPECT_EQ(load({std::string("3DO: ") + name, "3DO_ENDE:"}), 0) << name;
    EXPECT_TRUE(reported("3D nicht gefunden")) << name;
    EXPECT_TRUE(reported(name)) << name;
  }
  EXPECT_NE(models[3], nullptr);  // a table model is never the item's to delete
}

TEST_F(AnimScriptTest, AThreeDObjectOfFilesOwnsAMeshWithAKeyframePerFile) {
  const std::string obj = testdata::obj_text(testdata::one_triangle());
  // Both files hold the same triangle, so the two keyframes have matching geometry.
  write("a.obj", obj);
  write("b.obj", obj);
  ASSERT_EQ(load({"3DO: a.obj, b.obj", "F_Alpha", "F_CCW", "F_Orto", "3DO_ENDE:"}), 1);
  ASSERT_NE(item(0).mesh, nullptr);
  EXPECT_EQ(item(0).meshOwned, 1);
  EXPECT_EQ(item(0).mesh->keyframeCount, 2);
  // The comparison is for equality, so the mesh must carry these three flags and no others.
  EXPECT_EQ(item(0).mesh->GetFlags(), F_Alpha | F_CCW | F_Orto);
}

TEST_F(AnimScriptTest, BinkItemsComeFromABlockOrALineNamingAVideoAndShareTheirVideo) {
  write_video(host("intro.bik"));
  // A line naming a video opens a block as "Bink:" does.
  ASSERT_EQ(load({"INTRO.BIK", "BinkEnd:", "Bink: intro.bik", "Time: 100,1000", "Scale: 1,2,3,4",
                  "BinkEnd:", "Bink: intro.bik", "Time: 5", "BinkEnd:"}),
            3);
  CAnimItem& owner = item(0);
  EXPECT_EQ(owner.type, AI_BINK);
  // No "Time:" was given, so the run length comes from the video: 4 frames at 10 a second are 400
  // ms.
  EXPECT_EQ(owner.runLengthMs, 400);  // 4 frames at 10 a second
  ASSERT_NE(owner.bink, nullptr);
  ASSERT_NE(owner.texture, nullptr);
  EXPECT_EQ(item(1).shared, 1);
  EXPECT_EQ(item(1).bink, owner.bink);
  EXPECT_EQ(item(1).texture, owner.texture);
  // A duration in the script takes the place of the video's own length.
  EXPECT_EQ(item(1).runLengthMs, 1000);
  // Four scale numbers are two pairs, from (1, 2) to (3, 4), so the end factor for y is the last.
  EXPECT_FLOAT_EQ(item(1).scaleTo.y, 4.0f);
  EXPECT_EQ(item(2).startMs, 5);
  // A single number after "Time:" sets just the start. The duration stays 0, and the run length
  // falls back to the video's 400 ms.
  EXPECT_EQ(item(2).durationMs, 0);
  EXPECT_EQ(item(2).runLengthMs, 400);

  EXPECT_EQ(load({"Bink: gone.bik", "BinkEnd:"}), 0);
  EXPECT_TRUE(reported("Bink nicht gefunden"));
}

TEST_F(AnimScriptTest, AviItemsLastAsLongAsTheirVideoUnlessTimed) {
  write_video(host("clip.avi"));
  ASSERT_EQ(load({"Avi: clip.avi", "Rotation: 0,3.14", "AviEnd:", "Avi: clip.avi", "Time: 50,2000", "AviEnd:"}), 2);
  EXPECT_EQ(item(0).type, AI_AVI);
  // For an AVI item the video's length, 4 frames at 10 a second, goes into the duration itself; a
  // Bink item leaves its duration at 0 and uses the run length.
  EXPECT_EQ(item(0).durationMs, 400);
  // Flat items turn about a single angle, kept in the x part of the rotation.
  EXPECT_FLOAT_EQ(item(0).rotTo.x, 3.14f);
  ASSERT_NE(item(0).texture, nullptr);
  plat::d3d::TextureLock lk;
  ASSERT_EQ(item(0).texture->surface->Lock(&lk), 0);
  EXPECT_EQ(lk.width, 32);
  EXPECT_EQ(lk.height, 16);
  // Pairs with the successful lock above, so the surface is not left locked for the reset that
  // follows later.
  item(0).texture->surface->Unlock();
  EXPECT_EQ(item(1).startMs, 50);
  EXPECT_EQ(item(1).durationMs, 2000);
  EXPECT_EQ(item(1).shared, 0);  // AVI items never share

  EXPECT_EQ(load({"Avi: gone.avi", "AviEnd:"}), 0);
  EXPECT_TRUE(reported("Avi nicht gefunden"));
}

TEST_F(AnimScriptTest, AMissingPictureIsReportedAndItsBlockLinesMakeNothing) {
  write("ok.tga", "");  // located, though no picture: the item still shows its quad
  EXPECT_EQ(load({"Pic: nothere.tga", "Move: 1,2,3,4", "Setmap: 1,2", "PicEnd:"}), 0);
  EXPECT_TRUE(reported("Pic nicht gefunden"));
  // The message gives the name in capitals, although the script wrote it in small letters.
  EXPECT_TRUE(reported("NOTHERE.TGA"));
  ASSERT_EQ(load({"Pic: ok.tga", "Move: 1,2,3,4", "PicEnd:"}), 1);
  EXPECT_EQ(item(0).type, AI_PIC);
  EXPECT_NE(item(0).texture, nullptr);
  EXPECT_EQ(item(0).shared, 0);
}

TEST_F(AnimScriptTest, OneLineItemsNeedAllTheirCommas) {
  write_wav("logo.wav", 2205);
  struct Case {
    const char* line;
    int32_t type;  // AI_NONE: no item
  } cases[] = {
      {"Sound: logo.wav,100,250", AI_SOUND},
      {"BGSound: logo.wav,100,250", AI_BGSOUND},
      {"Sound: logo.wav,100", AI_NONE},
      {"Sound: missing.wav,100,250", AI_NONE},
      {"Setmap: 300,200,40", AI_SETMAP},
      {"Setmap: 300,200", AI_NONE},
      {"Scrollmap: 300,200,40,1000", AI_SCROLLMAP},
      {"Scrollmap: 300,200,40", AI_NONE},
      {"Move: 1,2,3,4", AI_NONE},
      {"PicEnd:", AI_NONE},
      {"PicPerm: 7", AI_NONE},  // no menu archive open
  };
  for (const Case& c : cases) {
    // A line with too few commas, a missing sound file, or a keyword that belongs inside a block
    // yields a count of 0 and no item.
    EXPECT_EQ(load({c.line}), c.type == AI_NONE ? 0 : 1) << c.line;
    if (c.type != AI_NONE) {
      EXPECT_EQ(item(0).type, c.type) << c.line;
    }
  }
  // None of the refused lines raised a message box, not even the missing sound file.
  EXPECT_TRUE(plat::dialog_message_boxes().empty());

  load({"Sound: logo.wav, 100, 250"});
  // A sound has no place on the screen, so its volume is kept in the x part of the current
  // position; the player reads it from there.
  EXPECT_EQ(item(0).curPos.x, 100);
  EXPECT_EQ(item(0).startMs, 250);
  EXPECT_NE(item(0).soundStream, nullptr);
  load({"Scrollmap: 300,-200,40,1000"});
  // The first two numbers are the goal of the scroll, and may be negative at this stage; keeping
  // the view inside the map is left to the item's frames.
  EXPECT_EQ(item(0).toPos.y, -200);
  EXPECT_EQ(item(0).startMs, 40);
  EXPECT_EQ(item(0).durationMs, 1000);
}

// A segment has as many steps as its longer axis, and step numbers divisible by 20 give a dot. At
// the corner, step 40 is 10 steps into the second segment, hence (30, 10). From (10, 10) to (0,
// -30) there are 40 steps, so step 20 lies halfway at (5, -10).
TEST_F(AnimScriptTest, ADotListSamplesARouteWithADotEveryTwentySteps) {
  struct Case {
    const char* list;
    std::vector<RouteDot> dots;
  } cases[] = {
      {"0,0;100,0", {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}}},
      // The step counter runs on across the corner.
      {"0,0;30,0;30,30", {{0, 0}, {20, 0}, {30, 10}}},
      {"10,10;0,-30", {{10, 10}, {5, -10}}},
      {"5,5", {}},
  };
  for (const Case& c : cases) {
    // A lone point has no segment and so no dots, but its block still makes an item.
    ASSERT_EQ(load({"Dots:", std::string("DotList: ") + c.list, "DotsEnd:"}), 1) << c.list;
    const CAnimItem& route = item(0);
    EXPECT_EQ(route.type, AI_DOTS);
    ASSERT_EQ(route.dotCount, static_cast<int16_t>(c.dots.size())) << c.list;
    for (size_t i = 0; i < c.dots.size(); ++i) {
      EXPECT_EQ(route.dots[i].x, c.dots[i].x) << c.list << " dot " << i;
      EXPECT_EQ(route.dots[i].y, c.dots[i].y) << c.list << " dot " << i;
    }
  }
  load({"Dots:", "DotList: 0,0;100,0", "DotsEnd:"});
  // Two points give three entries, because the first point is stored twice; the given points
  // therefore start at index 1.
  ASSERT_EQ(animDots.size(), 3u);
  EXPECT_FLOAT_EQ(animDots[1].x, 0.0f);
  EXPECT_FLOAT_EQ(animDots[2].x, 100.0f);
}

TEST_F(AnimScriptTest, ARouteLineBeyondFiftyPointsIsRefusedAndAnUnfinishedRouteLeavesNoMarks) {
  // Points 9 pixels apart, back and forth, so that fifty of them fit a line.
  std::string fifty = "0,0", fiftyOne;
  // Builds the longest list that is still accepted; one more point below makes it 51.
  for (int i = 1; i < 50; ++i) fifty += i % 2 ? ";9,0" : ";0,0";
  fiftyOne = fifty + ";9,0";
  // The line that is too long is refused as a whole, and the points of the line before it stay in
  // use.
  ASSERT_EQ(load({"Dots:", "DotList: " + fifty, "DotList: " + fiftyOne, "DotsEnd:"}), 1);
  EXPECT_EQ(animDots.size(), 51u);  // the first line's fifty points, the first one twice
  // 49 × 9 = 441 steps, numbered 0 to 440, and the multiples of 20 from 0 to 440 are 23.
  EXPECT_EQ(item(0).dotCount, 23);  // 49 segments of 9 steps, a dot every 20

  // Without "DotsEnd:" no item is made, and the points collected so far are dropped.
  EXPECT_EQ(load({"Dots:", "DotList: 0,0;100,0"}), 0);
  EXPECT_TRUE(animDots.empty());
  marks.clear();  // the slot's earlier route left its marks when the load reused it
  item(0).Reset();
  EXPECT_TRUE(marks.empty());
}

TEST_F(AnimScriptTest, OverlongFileOperandsAreRefused) {
  const std::string longName = std::string(191, 'A') + ".TGA";  // 195 characters
  // This name has 194 characters, one fewer than the refused one. The file really exists, so the
  // last check fails on the length of the full path and not on a missing file.
  write(longName.substr(0, 190) + ".TGA", "");
  write_wav("logo.wav", 2205);
  EXPECT_EQ(load({"Pic: " + longName, "PicEnd:"}), 0);
  // The operand is 198 characters long before the comma, yet it passes because the length is
  // judged without the blanks.
  EXPECT_EQ(load({"Sound: " + std::string(190, ' ') + "logo.wav,1,2"}), 1);     // blanks are not part of a name
  EXPECT_EQ(load({"Pic: " + longName.substr(0, 190) + ".TGA", "PicEnd:"}), 0);  // located path too long
}

// The whole-number reader stops at the point or the exponent, so "1e99" gives it 1, while the
// fraction reader follows the exponent to infinity. Infinity and values past 32 bits end at the
// limits when turned into thousandths, and "nan" counts as 0 throughout.
TEST(AnimOperands, NumbersStopAtTheFirstStrangeCharacterAndNeverOverflow) {
  struct Case {
    const char* text;
    int32_t integer;
    float fraction;
    int32_t thousandths;
  } cases[] = {
      {"  -12x", -12, -12.0f, -12000},
      {"3.5e", 3, 3.5f, 3500},
      {"abc", 0, 0.0f, 0},
      {"", 0, 0.0f, 0},
      {"-0.0019", 0, -0.0019f, -1},
      {"99999999999", INT32_MAX, 1e11f, INT32_MAX},
      {"-99999999999", INT32_MIN, -1e11f, INT32_MIN},
      {"1e99", 1, INFINITY, INT32_MAX},
      {"nan", 0, 0.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(anim_int(c.text), c.integer) << c.text;
    EXPECT_FLOAT_EQ(anim_float(c.text), c.fraction) << c.text;
    // Chains the two functions as "Move:" does for 3D objects, so -0.0019 gives -1.9 and is cut
    // toward zero to -1.
    EXPECT_EQ(anim_thousandths(anim_float(c.text)), c.thousandths) << c.text;
  }
}

}  // namespace
