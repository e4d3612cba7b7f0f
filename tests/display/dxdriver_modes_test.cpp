/*
 * Checks how the driver lists the display drivers and modes, picks one of them, sets the mode and
 * backs out when a step fails. A test scripts the driver list, then make() enumerates it into the
 * static ddDevList and chooseDevice works from that list. Failures are injected after make(),
 * because the enumeration runs through some of the same steps. Three outcomes are kept apart: a
 * failed DirectDraw step leaves the driver idle, a failed Direct3D step leaves a software display,
 * and a failed z-buffer step merely costs the depth buffer.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "base/dx_errors.h"
#include "base/error_report.h"
#include "dxdriver_fixture.h"

using namespace dxtest;

namespace {

// German for "2 graphics systems were found. Do you want to use the 1st?" The first number is the
// count of listed drivers, the second the position of the one on offer.
const char* const kQuestion = "Es wurden 2 Graphiksystheme gefunden.\nWollen sie das 1. benutzen?";

class DeviceListTest : public DriverTest {};

TEST_F(DeviceListTest, ListsDriversAndModesInPlatformOrder) {
  // Without enumeration flags even a driver with no 3D caps is listed, here behind the primary
  // one. Its empty name has to arrive as an empty string, and its guid as a pointer where the
  // primary has null.
  fake.drivers.push_back(FakeDriver{driver_guid(1), "Second", "", 0, 0, {mode(640, 480), mode(800, 600)}});
  make();
  ASSERT_EQ(dx3DDriver::ddDevListNum, 2);
  const DDDevice& primary = dx3DDriver::ddDevList[0];
  EXPECT_EQ(primary.guid, nullptr);
  EXPECT_EQ(primary.description, "Primary Display Driver");
  EXPECT_EQ(primary.modeanz, 2);
  EXPECT_EQ(primary.modes[1].width, 1024);
  const DDDevice& second = dx3DDriver::ddDevList[1];
  ASSERT_NE(second.guid, nullptr);
  EXPECT_EQ(*second.guid, driver_guid(1));
  EXPECT_TRUE(second.driverName.empty());
  EXPECT_EQ(second.modes[0].width, 640);
  EXPECT_EQ(second.modes[0].bpp, 16);
}

struct FilterCase {
  const char* name;
  uint32_t enumFlags;
  int drivers;     // listed drivers
  int firstModes;  // modes of the first listed driver
};

// Runs one list of three drivers under different enumeration flags.
class EnumFlagsTest : public DriverTest, public ::testing::WithParamInterface<FilterCase> {};

// Driver 0: 3D in hardware, modes 320x200x8, 640x480x16, 800x600x16.
// Driver 1: 3D in emulation only, 800x600x16. Driver 2: no 3D at all, 800x600x16.
TEST_P(EnumFlagsTest, FiltersDriversAndModes) {
  fake.drivers = {
      FakeDriver{std::nullopt, "hw", "a", plat::dd::DDCAPS_3D, 0, {mode(320, 200, 8), mode(640, 480), mode(800, 600)}},
      FakeDriver{driver_guid(1), "hel", "b", 0, plat::dd::DDCAPS_3D, {mode(800, 600)}},
      FakeDriver{driver_guid(2), "none", "c", 0, 0, {mode(800, 600)}},
  };
  make(GetParam().enumFlags);
  EXPECT_EQ(dx3DDriver::ddDevListNum, GetParam().drivers);
  EXPECT_EQ(dx3DDriver::ddDevList[0].modeanz, GetParam().firstModes);
}

// Flag 0x1 keeps the one driver with hardware 3D, 0x8 also the emulated one. 0x2 drops the 320 x
// 200 mode, so the first driver keeps 2 of its 3. 0x4 keeps 8-bit modes: the first driver has one,
// the other two are left without modes and drop out of the list.
INSTANTIATE_TEST_SUITE_P(Flags, EnumFlagsTest,
                         ::testing::Values(FilterCase{"Everything", 0, 3, 3}, FilterCase{"HardwareOnly", 0x1, 1, 3},
                                           FilterCase{"AnyThreeD", 0x8, 2, 3}, FilterCase{"NoNarrowModes", 0x2, 3, 2},
                                           FilterCase{"PaletteOnly", 0x4, 1, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DeviceListTest, SkipsDriversWithoutModesOrThatCannotBeCreatedAndStopsAtLimits) {
  std::vector<plat::dd::DisplayMode> many;
  // More modes than the list takes: 200 are kept, so the last one is 640 + 199 = 839 wide.
  for (int i = 0; i < 250; ++i) many.push_back(mode(640 + i, 480));
  fake.drivers = {FakeDriver{std::nullopt, "empty", "", 0, 0, {}},
                  FakeDriver{driver_guid(1), "broken", "", 0, 0, game_modes(), false},
                  FakeDriver{driver_guid(2), "many", "", 0, 0, many}};
  // Eight drivers, 2 to 9, are usable, but the list ends at five. The empty and the broken one
  // take no place, so the entries are drivers 2 to 6 and the last has guid 6.
  for (uint32_t i = 3; i < 10; ++i) fake.drivers.push_back(FakeDriver{driver_guid(i), "more", "", 0, 0, game_modes()});
  make();
  ASSERT_EQ(dx3DDriver::ddDevListNum, 5);
  EXPECT_EQ(*dx3DDriver::ddDevList[0].guid, driver_guid(2));
  EXPECT_EQ(dx3DDriver::ddDevList[0].modeanz, 200);
  EXPECT_EQ(dx3DDriver::ddDevList[0].modes[199].width, 839);
  EXPECT_EQ(*dx3DDriver::ddDevList[4].guid, driver_guid(6));
}

TEST_F(DeviceListTest, TheListIsSharedAndDestroyingADriverEmptiesIt) {
  make();
  const size_t created = fake.ddCreated.size();
  dx3DDriver second(0);  // the list exists: no new enumeration
  EXPECT_EQ(fake.ddCreated.size(), created);
  // The list belongs to the class, so destroying one driver empties it even while `second` is
  // alive. The next constructor finds it empty and enumerates again.
  driver.reset();
  EXPECT_EQ(dx3DDriver::ddDevListNum, 0);
  make();
  EXPECT_EQ(dx3DDriver::ddDevListNum, 1);
}

// ---- Choice ----

class ChoiceTest : public DriverTest {
 protected:
  // Adds a driver without 3D caps behind the primary one. With false it offers just 1024 x 768, so
  // a request for 800 x 600 can be met by the first driver alone. Has to run before make().
  void two_drivers(bool secondHasMode) {
    fake.drivers.push_back(FakeDriver{driver_guid(7), "Second", "second", 0, 0,
                                      secondHasMode ? game_modes() : std::vector{mode(1024, 768)}});
  }
};

TEST_F(ChoiceTest, FullScreenAsksAndNoNeverUsesTheFirstDriver) {
  two_drivers(false);  // only the first driver has 800 x 600
  dx3DDriver& d = make();
  // make() has created DirectDraw objects while listing; clearing the log leaves those of the
  // choice.
  fake.ddCreated.clear();
  plat::dialog_script_answers({plat::IDNO});
  // The first driver is declined and the second lacks the mode, so nothing is left to use. The
  // single box is the question itself: declining is not reported as an error.
  EXPECT_EQ(d.chooseDevice(kGameModeFlags, 800, 600, 16, 1, hwnd), 0);
  auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Treiberwahl");
  EXPECT_EQ(boxes[0].text, kQuestion);
  // The low four bits of the flags hold the kind of buttons.
  EXPECT_EQ(boxes[0].flags & 0xF, plat::MB_YESNO);
  EXPECT_TRUE(fake.ddCreated.empty());
  EXPECT_TRUE(idle(d));
}

TEST_F(ChoiceTest, AnswersPickTheDriver) {
  two_drivers(true);
  dx3DDriver& d = make();
  fake.ddCreated.clear();
  // The script starts with a No, so the first choice passes over the primary driver and ends at
  // driver 7. The second choice ends at the primary one, which is logged without a guid.
  plat::dialog_script_answers({plat::IDNO, plat::IDYES});
  ASSERT_EQ(d.chooseDevice(kGameModeFlags, 800, 600, 16, 1, hwnd), 1);
  ASSERT_EQ(fake.ddCreated.size(), 1u);
  EXPECT_EQ(fake.ddCreated[0], driver_guid(7));
  EXPECT_EQ(d.getDDGuid(), driver_guid(7));
  ASSERT_EQ(d.chooseDevice(kGameModeFlags, 800, 600, 16, 1, hwnd), 1);
  ASSERT_EQ(fake.ddCreated.size(), 2u);  // another driver: another DirectDraw object
  EXPECT_FALSE(fake.ddCreated[1].has_value());
}

TEST_F(ChoiceTest, WindowedAsksNothingAndTakesTheFirstDriverWithTheMode) {
  two_drivers(true);
  dx3DDriver& d = make();
  fake.ddCreated.clear();
  // Both drivers have the mode, so it is the list order that decides, without a question.
  ASSERT_EQ(d.chooseDevice(kGameModeFlags, 800, 600, 16, 0, hwnd), 1);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
  ASSERT_EQ(fake.ddCreated.size(), 1u);
  EXPECT_FALSE(fake.ddCreated[0].has_value());
}

TEST_F(ChoiceTest, AMissingModeReturnsZeroAndReleasesNothing) {
  dx3DDriver& d = open(1);
  plat::dd::Surface* front = d.getFront();
  const int released = fake.surfacesReleased;
  // Neither the size nor, in the next call, the depth is in the list. The search fails before
  // anything is released, so the mode set earlier stays usable and no box appears.
  EXPECT_EQ(d.chooseDevice(kGameModeFlags, 640, 480, 16, 1, hwnd), 0);
  EXPECT_EQ(d.chooseDevice(kGameModeFlags, 800, 600, 32, 1, hwnd), 0);
  EXPECT_EQ(d.getFront(), front);
  EXPECT_NE(d.getD3DDevice(), nullptr);
  EXPECT_EQ(fake.surfacesReleased, released);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
}

TEST_F(ChoiceTest, ASecondModeSetReleasesTheSurfacesAndKeepsTheDirectDrawObject) {
  dx3DDriver& d = open(1);
  dxsys::DirectDraw* dd = d.GetDirectDraw();
  fake.ddCreated.clear();
  // The driver stays the same, so the new mode is set on the existing DirectDraw object. No
  // CreateDirectDraw call may show up in the log.
  ASSERT_EQ(d.chooseDevice(kGameModeFlags, 1024, 768, 16, 1, hwnd), 1);
  EXPECT_EQ(fake.surfacesReleased, 2);  // primary (with its back buffer) and the off-screen surface
  EXPECT_TRUE(fake.ddCreated.empty());
  EXPECT_EQ(d.GetDirectDraw(), dd);
  EXPECT_EQ(d.getBackBuffer()->width(), 1024);
}

// ---- Mode set ----

TEST_F(DriverTest, FullScreenModeSetCreatesTheChainAndTheSoftwareDevice) {
  // Set before open(), because the surfaces take their format from the mode. With 555 both
  // getIs565() and the shared RF_565 flag must be clear; the windowed test checks the opposite
  // case.
  plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb555);
  dx3DDriver& d = open(1);
  ASSERT_NE(d.getFront(), nullptr);
  // In full screen the back buffer is the surface attached to the primary, not one created on its
  // own.
  EXPECT_EQ(d.getBackBuffer(), d.getFront()->GetAttachedSurface());
  ASSERT_NE(d.getOffscreen(), nullptr);
  EXPECT_EQ(d.getOffscreen()->width(), 800);
  EXPECT_EQ(d.getOffscreen()->format(), plat::dd::Format::Rgb555);
  EXPECT_EQ(d.getD3DDeviceGuid(), plat::d3d::IID_IDirect3DRGBDevice);
  EXPECT_EQ(d.getDeviceMemCaps(), uint32_t{plat::dd::DDSCAPS_SYSTEMMEMORY});
  EXPECT_NE(d.getTextureCaps(), 0u);
  EXPECT_TRUE(d.getHasZBuffer());
  EXPECT_FALSE(d.getHasStencil());
  EXPECT_EQ(plat::d3d::zbuffer_attached_to(d.getBackBuffer()), d.getZBuffer());
  plat::d3d::D3DVIEWPORT2 vp;
  ASSERT_EQ(d.getViewport()->GetViewport2(&vp), 0);
  EXPECT_EQ(vp.width, 800u);
  // The clip volume starts at y = 1 and is 2 high, so it reaches down to -1, the full vertical
  // range of Direct3D's clip space.
  EXPECT_EQ(vp.clipY, 1.0f);
  EXPECT_EQ(vp.clipHeight, 2.0f);
  EXPECT_EQ(d.isFullScreen(), 1u);
  // No back buffer address is recorded in full screen; the windowed mode does record one.
  EXPECT_EQ(d.getScreen().vScreen, nullptr);
  EXPECT_EQ(d.getIs565(), 0u);
  EXPECT_EQ(renderFlags.load() & RF_565, 0u);
  EXPECT_TRUE(plat::window_is_popup(hwnd));
  EXPECT_EQ(plat::dd::current_display_mode().width, 800);
  // While the driver holds its DirectDraw object, an error box first shows the desktop.
  const int flips = fake.gdiFlips;
  show_desktop_for_error_box();
  EXPECT_EQ(fake.gdiFlips, flips + 1);
}

TEST_F(DriverTest, WindowedModeSetRecordsTheBackBufferAndFramesTheWindow) {
  plat::dd::set_mode_pixel_format(plat::dd::Format::Rgb565);
  dx3DDriver& d = open(0);
  plat::dd::Surface* back = d.getBackBuffer();
  ASSERT_NE(back, nullptr);
  // In a window the back buffer is a surface of its own. Its address and pitch are recorded while
  // the mode is set, and the lock taken for that has to be given back, so the count is 0.
  EXPECT_NE(back, d.getFront()->GetAttachedSurface());
  EXPECT_EQ(d.getScreen().vScreen, back->pixels());
  EXPECT_EQ(d.getScreen().pitch, back->pitch());
  EXPECT_EQ(back->lock_count(), 0);
  EXPECT_FALSE(plat::window_is_popup(hwnd));
  // The client area and not the outer window has to be 800 wide, so the frame is added around it.
  plat::RECT client;
  plat::GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(d.getIs565(), 1u);
  EXPECT_NE(renderFlags.load() & RF_565, 0u);
}

TEST_F(DriverTest, ReleaseAllKeepsTheDirectDrawObjectUnlessAsked) {
  dx3DDriver& d = open(0);
  // Without the flag the surfaces and the Direct3D objects go and the device guid is cleared, but
  // the DirectDraw object remains for the next mode set.
  d.releaseAll(false);
  EXPECT_NE(d.GetDirectDraw(), nullptr);
  EXPECT_EQ(d.getFront(), nullptr);
  EXPECT_EQ(d.getD3DDevice(), nullptr);
  EXPECT_EQ(d.getD3DDeviceGuid(), plat::d3d::GUID{});
  d.releaseAll(true);
  EXPECT_TRUE(idle(d));
  // With the DirectDraw object gone, an error box no longer tries to switch to the desktop
  // surface.
  const int flips = fake.gdiFlips;
  show_desktop_for_error_box();
  EXPECT_EQ(fake.gdiFlips, flips);
}

// A DirectDraw step that fails: one report, everything released, result 0.
struct StepCase {
  // Has to be a name that FakeSystem passes to inject(); a surface step carries its kind after the
  // colon.
  const char* step;
  int32_t fullScreen;
};

class ModeSetFailureTest : public DriverTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ModeSetFailureTest, ReportsOnceAndLeavesTheDriverIdle) {
  dx3DDriver& d = make();
  const HRESULT code = plat::dd::DDERR_OUTOFMEMORY;
  // Set after make(): listing the drivers needs CreateDirectDraw too, and an earlier failure would
  // leave an empty list and no mode set to test.
  fake.fail[GetParam().step] = code;
  EXPECT_EQ(d.chooseDevice(kGameModeFlags, 800, 600, 16, GetParam().fullScreen, hwnd), 0);
  auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The caption shows the code as a signed decimal number; the text is the entry of the error
  // table followed by the name of the failing function.
  EXPECT_EQ(boxes[0].caption, "DX Error:" + std::to_string(code));
  EXPECT_EQ(boxes[0].text,
            std::string(find_dx_error(static_cast<uint32_t>(code))->text) + "\ndx3DDriver::setDirectDrawMode_id");
  EXPECT_EQ(boxes[0].flags, 0x50000u);
  // The box is shown before the release, on the desktop surface once a DirectDraw object exists.
  EXPECT_EQ(fake.gdiFlips, std::string(GetParam().step) == "CreateDirectDraw" ? 0 : 1);
  EXPECT_TRUE(idle(d));
  // The failed driver must not stay registered for error boxes, so a later one causes no further
  // flip.
  const int flips = fake.gdiFlips;
  show_desktop_for_error_box();
  EXPECT_EQ(fake.gdiFlips, flips);
}

// The two paths differ: SetDisplayMode and GetAttachedSurface belong to full screen, while
// GetPixelFormat, the separate back buffer and the clipper belong to the window. Steps that both
// use are listed twice.
INSTANTIATE_TEST_SUITE_P(Steps, ModeSetFailureTest,
                         ::testing::Values(StepCase{"CreateDirectDraw", 1}, StepCase{"SetCooperativeLevel", 1},
                                           StepCase{"SetDisplayMode", 1}, StepCase{"CreateSurface:primary", 1},
                                           StepCase{"GetAttachedSurface", 1}, StepCase{"CreateSurface:offscreen", 1},
                                           StepCase{"CreateDirectDraw", 0}, StepCase{"SetCooperativeLevel", 0},
                                           StepCase{"CreateSurface:primary", 0}, StepCase{"GetPixelFormat", 0},
                                           StepCase{"CreateSurface:back", 0}, StepCase{"CreateClipper", 0},
                                           StepCase{"CreateSurface:offscreen", 0}),
                         [](const auto& info) {
                           // Test names may not contain a colon, so it is removed. The suffix
                           // keeps apart the steps that occur in both modes.
                           std::string n = info.param.step;
                           n.erase(std::remove(n.begin(), n.end(), ':'), n.end());
                           return n + (info.param.fullScreen ? "FullScreen" : "Windowed");
                         });

TEST_F(DriverTest, AModeThePlatformRefusesIsReportedAsInvalidMode) {
  // Added before make() so that the driver lists the mode and chooseDevice accepts it; the
  // platform itself knows 800 x 600 and 1024 x 768 and refuses it at SetDisplayMode. Unlike a mode
  // missing from the list, this is reported and everything is released.
  fake.drivers[0].modes.push_back(mode(640, 480));
  dx3DDriver& d = make();
  EXPECT_EQ(d.chooseDevice(kGameModeFlags, 640, 480, 16, 1, hwnd), 0);
  auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // 0x88760078, the code of DDERR_INVALIDMODE, read as a signed 32-bit number.
  EXPECT_EQ(boxes[0].caption, "DX Error:-2005532552");
  EXPECT_EQ(boxes[0].text,
            "DDERR_INVALIDMODE\t\t\t\t\t\nDirectDraw does not support the requested mode. "
            "\ndx3DDriver::setDirectDrawMode_id");
  EXPECT_TRUE(idle(d));
}

// A Direct3D step that fails: one report, and the mode works on without Direct3D.
class Direct3DFailureTest : public DriverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Direct3DFailureTest, ReportsOnceAndKeepsASoftwareDisplay) {
  dx3DDriver& d = make();
  fake.fail[GetParam()] = plat::d3d::D3DERR_INVALID_DEVICE;
  // The mode set still succeeds, since the game can draw without Direct3D. Objects made before the
  // failing step are released as well, so all the Direct3D getters return null whichever step
  // failed.
  EXPECT_EQ(d.chooseDevice(kGameModeFlags, 800, 600, 16, 1, hwnd), 1);
  auto boxes = plat::dialog_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "DX Error:" + std::to_string(plat::d3d::D3DERR_INVALID_DEVICE));
  EXPECT_NE(d.getFront(), nullptr);
  EXPECT_NE(d.getBackBuffer(), nullptr);
  EXPECT_NE(d.getOffscreen(), nullptr);
  EXPECT_EQ(d.getD3D(), nullptr);
  EXPECT_EQ(d.getD3DDevice(), nullptr);
  EXPECT_EQ(d.getViewport(), nullptr);
  EXPECT_EQ(d.getZBuffer(), nullptr);
  EXPECT_EQ(d.getD3DDeviceGuid(), plat::d3d::GUID{});
  plat::dd::LockInfo li;
  // The back buffer can still be locked, and clearing a depth buffer that does not exist returns
  // 0.
  EXPECT_EQ(d.lockBack(&li), 0);
  d.unlockBack();
  EXPECT_EQ(d.clearZBuffer(), 0);
}

// The steps stand in the order in which the device is brought up, from the Direct3D object to the
// current viewport.
INSTANTIATE_TEST_SUITE_P(Steps, Direct3DFailureTest,
                         ::testing::Values("CreateDirect3D", "FindDevice", "CreateDevice", "GetDeviceCaps",
                                           "SetRenderTarget", "CreateViewport", "AddViewport", "SetViewportData",
                                           "SetCurrentViewport"));

class ZBufferFailureTest : public DriverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ZBufferFailureTest, TheModeGoesOnWithoutDepthAndWithoutAReport) {
  dx3DDriver& d = make();
  fake.fail[GetParam()] = plat::dd::DDERR_OUTOFMEMORY;
  EXPECT_EQ(d.chooseDevice(kGameModeFlags, 800, 600, 16, 1, hwnd), 1);
  EXPECT_TRUE(plat::dialog_message_boxes().empty());
  // For AttachZBuffer the buffer already exists when the step fails, so it has to be dropped again
  // for this to hold. The device is kept in both cases.
  EXPECT_EQ(d.getZBuffer(), nullptr);
  EXPECT_FALSE(d.getHasZBuffer());
  EXPECT_NE(d.getD3DDevice(), nullptr);
  EXPECT_EQ(d.clearZBuffer(), 0);
}

// Neither step is part of the Direct3D list above, because these failures cause no box.
INSTANTIATE_TEST_SUITE_P(Steps, ZBufferFailureTest, ::testing::Values("CreateZBuffer", "AttachZBuffer"));

// One list of formats on offer and the entry that has to be taken from it.
struct ZCase {
  const char* name;
  std::vector<plat::d3d::PixelFormat> offered;
  int chosen;  // index into offered, −1: none
};

class ZFormatTest : public DriverTest, public ::testing::WithParamInterface<ZCase> {};

TEST_P(ZFormatTest, ChoosesTheFirst16BitElseTheLastPlainFormat) {
  fake.zFormats = GetParam().offered;
  dx3DDriver& d = open(1);
  // With no usable format the driver does not even ask for a z-buffer, and the mode set still
  // succeeds.
  if (GetParam().chosen < 0) {
    EXPECT_TRUE(fake.zCreated.empty());
    EXPECT_FALSE(d.getHasZBuffer());
    return;
  }
  ASSERT_EQ(fake.zCreated.size(), 1u);
  // The log holds the format the driver asked for; FakeSystem then creates a 16-bit buffer
  // whatever that was, so the buffer itself would not show the choice.
  const plat::d3d::PixelFormat& want = GetParam().offered[static_cast<size_t>(GetParam().chosen)];
  EXPECT_EQ(fake.zCreated[0].bitCount, want.bitCount);
  EXPECT_EQ(fake.zCreated[0].flags, want.flags);
  // The structure's own size in bytes, which DirectDraw expects in this field.
  EXPECT_EQ(fake.zCreated[0].size, 32u);
  EXPECT_TRUE(d.getHasZBuffer());
  EXPECT_FALSE(d.getHasStencil());
}

const uint32_t kStencil = plat::d3d::DDPF_ZBUFFER | plat::d3d::DDPF_STENCILBUFFER;
// In 24, 16, 32 the 16-bit entry wins although it is not first. In 24, 32 there is none, so the
// last one is taken. Stencil formats are passed over even at 16 bits, which leaves the 24-bit one
// in the third list and nothing in the fourth.
INSTANTIATE_TEST_SUITE_P(
    Lists, ZFormatTest,
    ::testing::Values(ZCase{"SixteenAfterTwentyFour", {z_format(24), z_format(16), z_format(32)}, 1},
                      ZCase{"LastWithoutSixteen", {z_format(24), z_format(32)}, 1},
                      ZCase{"StencilNeverChosen", {z_format(16, kStencil), z_format(24), z_format(32, kStencil)}, 1},
                      ZCase{"OnlyStencil", {z_format(16, kStencil)}, -1}, ZCase{"None", {}, -1}),
    [](const auto& info) { return info.param.name; });

}  // namespace
