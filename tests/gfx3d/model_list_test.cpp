// The 3D resources of a display mode, loaded from generated model and texture files in a temporary
// data folder, with the program's light bitmaps registered as built-in resources; and the check of
// the battle's data before a level starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/shared_flags.h"
#include "data/data_location.h"
#include "effect_fixture.h"
#include "gfx3d/battle_data.h"
#include "gfx3d/light_map.h"
#include "gfx3d/light_overlay.h"
#include "gfx3d/mesh.h"
#include "gfx3d/mesh_draw.h"
#include "gfx3d/model_list.h"
#include "gfx3d/model_table.h"
#include "gfx3d/models.h"
#include "gfx3d/texture_font.h"
#include "lightgen/light_bitmaps.h"
#include "platform/sys/paths.h"
#include "platform/sys/resources.h"
#include "platform/testing/dialog_recorder.h"
#include "testdata/mesh_files.h"
#include "testdata/texture_files.h"

namespace {

// The light bitmaps as built-in resources, registered once; an entry can be hidden for a test (a
// resource of no bytes does not load, as if it were missing).
struct LightResources {
  // The entries point into these buffers and strings, so both vectors must be complete before
  // show_all takes the addresses; a later push_back could move them.
  std::vector<std::vector<uint8_t>> files;
  std::vector<std::string> names;
  plat::ResourceEntry entries[lightgen::kLightBitmapCount];
  LightResources() {
    for (const lightgen::LightBitmapShape& s : lightgen::lightBitmapShapes) {
      files.push_back(lightgen::light_bitmap_file(s.resource));
      names.push_back(std::to_string(s.resource));
    }
    show_all();
    // The registered array stays in use: tests change entries afterwards and expect the next load
    // to see it. It must therefore keep its address.
    plat::register_resources(entries, lightgen::kLightBitmapCount);
  }
  // Rewriting all entries from the stored files also undoes hide, which sets a size to 0 and
  // leaves the data in place.
  void show_all() {
    for (int i = 0; i < lightgen::kLightBitmapCount; ++i)
      entries[i] = {"BITMAP", names[i].c_str(), files[i].data(), files[i].size()};
  }
  void hide(int resource) {
    for (int i = 0; i < lightgen::kLightBitmapCount; ++i)
      if (names[i] == std::to_string(resource)) entries[i].size = 0;
  }
  static LightResources& get() {
    // A function-local static is built on first use and then kept, so registration happens once
    // and the entry array lives on from test to test.
    static LightResources r;
    return r;
  }
};

class ModelListTest : public gh2test::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The resources are shared by all tests of the program, so each test starts with the full set
    // even if an earlier one hid a bitmap.
    LightResources::get().show_all();
    std::strcpy(saveDir, "c:\\game");
    ASSERT_TRUE(plat::create_dirs("c:\\game\\modelle"));
    // The files are written after saveDir and the folder exist and before a test calls
    // load_models. Boxes raised during the set-up are cleared last, so reports holds just what the
    // test itself caused.
    write_data_folder();
    open_display();
    plat::dialog_clear();
  }
  void TearDown() override {
    // Models are freed while the display of the base fixture still exists; its TearDown comes
    // last.
    free_models();
    // Loading sets this bit in the global flags, and without clearing it would carry over into the
    // next test.
    uiFlags.fetch_and(~kLightTexels16);
    LightResources::get().show_all();
    saveDir[0] = 0;
    EffectTest::TearDown();
  }
  static void write(const std::string& file, const std::string& text) {
    ASSERT_TRUE(testdata::write_text_file("c:\\game\\modelle\\" + file, text));
  }
  // Every model and texture file the tables name: one-triangle meshes and 4 x 4 pictures.
  static void write_data_folder() {
    const testdata::TestMesh mesh = testdata::one_triangle();
    testdata::TestTga tga;
    tga.width = tga.height = 4;
    tga.pixels.assign(16, 0xFF808080u);
    auto picture = [&](const std::string& file) {
      ASSERT_TRUE(testdata::write_tga("c:\\game\\modelle\\" + file, tga));
    };
    for (const ModelRow& row : modelRows) {
      for (int n = row.first; n <= row.last; ++n) {
        const std::string name = model_file_name(row.model, n);
        // The ending decides the format: ".asc" in small or capital letters gets ASC text, any
        // other name OBJ text.
        const bool asc =
            name.size() > 4 && (name.substr(name.size() - 4) == ".asc" || name.substr(name.size() - 4) == ".ASC");
        write(name, asc ? testdata::asc_text(mesh) : testdata::obj_text(mesh));
      }
      // A row can name a series of model files, from first to last, but its texture name is formed
      // with the first number alone. The extra pictures are optional, so null entries are skipped.
      picture(model_file_name(row.texture, row.first));
      for (const char* extra : row.extras)
        if (extra) picture(extra);
    }
    for (const TextureFileRow& row : textureFileRows) picture(row.file);
  }
  static std::vector<std::string> reports() {
    std::vector<std::string> texts;
    for (const plat::MessageBoxCall& box : plat::dialog_message_boxes()) texts.push_back(box.caption + "|" + box.text);
    return texts;
  }
  static bool loaded(int slot) { return textureSlots[slot].GetTexture() != nullptr; }
};

TEST_F(ModelListTest, WithoutDirect3DTheWeatherSlotsStayEmptyAndEverythingElseLoads) {
  // Mode 0 stands for running without Direct3D and mode 4 for running with it. The slots in the
  // first list must be filled in mode 4 only, those in the second list in both.
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    d3dMode = mode;
    load_models();
    EXPECT_TRUE(reports().empty());
    for (const ModelRow& row : modelRows) {
      ASSERT_NE(models[row.entry], nullptr) << row.entry;
      EXPECT_GT(models[row.entry]->vertexCount, 0) << row.entry;
    }
    for (int entry = 32; entry <= 496; ++entry) ASSERT_EQ(models[entry], nullptr) << entry;
    for (int slot : {26, 27, 28, 36, 37, 38, 39, 40, 41, 42, 43, 44, 47, 48, 49})
      EXPECT_EQ(loaded(slot), mode == 4) << slot;
    for (int slot : {29, 30, 31, 32, 33, 34, 35, 45, 46, 50, 66, 76, 85, 95, 99, 100, 999})
      EXPECT_TRUE(loaded(slot)) << slot;
    // Frees the first mode's set, so that the second round cannot pass on objects left over from
    // it.
    free_models();
  }
}

TEST_F(ModelListTest, MissingModelsAreNamedOnceByTheirFolderAndTheirMeshesStayEmpty) {
  // Empty archive files are enough for the check. The "..\" leads from the modelle folder up to
  // the game folder, where they belong.
  for (const char* archive : {"grf", "art_grf", "sfx_grf"})
    for (const char* ending : {".dat", ".key"}) write(std::string("..\\") + archive + ending, "");
  // The data location is looked up anew now that the archives exist; a result found before would
  // still miss them.
  reset_data_location();
  // No model has been loaded yet and still nothing is reported, so an empty model table alone does
  // not count as missing data.
  EXPECT_EQ(missing_battle_data(), "");
  for (const ModelRow& row : modelRows)
    for (int n = row.first; n <= row.last; ++n)
      std::remove(plat::host_path("c:\\game\\modelle\\" + model_file_name(row.model, n)).c_str());
  load_models();
  EXPECT_TRUE(reports().empty());  // no line for each missing file
  for (const ModelRow& row : modelRows) EXPECT_EQ(models[row.entry], nullptr) << row.entry;
  const std::string message = missing_battle_data();
  const std::string folder = plat::host_path("c:\\game\\modelle").string();
  EXPECT_NE(message.find("Die Modelle fehlen im Ordner " + folder + " (35 von 35 Modellen)."), std::string::npos)
      << message;
  EXPECT_NE(message.find("gh2_demodata"), std::string::npos) << message;
  EXPECT_EQ(message.find('\\'), std::string::npos) << message;  // one kind of slash
}

TEST_F(ModelListTest, AMissingGraphicsArchiveIsNamedBeforeTheModels) {
  reset_data_location();
  const std::string message = missing_battle_data();
  // With start position 0, rfind can match at the very beginning only. The archive must be named
  // first, although the model files are all there.
  EXPECT_EQ(message.rfind("Das Archiv grf.dat fehlt", 0), 0u) << message;
}

TEST_F(ModelListTest, TheLightBitmapsAndTheOverlayAreReadyForTheLightMap) {
  load_models();
  for (int i = 0; i <= 14; ++i) EXPECT_NE(lightSprites[i], nullptr) << i;
  for (int i = 15; i <= 22; ++i) EXPECT_EQ(lightSprites[i], nullptr) << i;
  EXPECT_NE(lightSprites[kPanelSurfaceEntry], nullptr);
  // Both names refer to one bitmap, not to two copies. It has one byte per texel and 64 texels a
  // row, so 32 × 64 + 32 is column 32 of row 32.
  EXPECT_EQ(lightBitmap, lightSprites[kRoundLightSprite]);
  // The round light is brightest in its middle and dark in its corner.
  EXPECT_GT(lightBitmap[32 * 64 + 32], 200);
  EXPECT_EQ(lightBitmap[0], 0);
  ASSERT_NE(lightSurface, nullptr);
  EXPECT_EQ(lightSurface, textureSlots[999].surface);
  plat::d3d::TextureLock lock;
  ASSERT_EQ(lightSurface->Lock(&lock), 0);
  // The light map is the memory of slot 999's surface itself, so what is written there lands in
  // the texture without a copy.
  EXPECT_EQ(lightMap, lock.pixels);
  lightSurface->Unlock();
  EXPECT_NE(uiFlags.load() & kLightTexels16, 0u);
  EXPECT_NE(scene_light(), nullptr);
  EXPECT_NE(commonMaterial.object, nullptr);
  EXPECT_EQ(commonMaterial.material.power, 50);
  EXPECT_EQ(textFonts[0].glyphTexture, &textureSlots[95]);
}

TEST_F(ModelListTest, SlotsFromOneResourceHoldTheSameBitmap) {
  load_models();
  plat::d3d::TextureLock a, b;
  ASSERT_EQ(textureSlots[34].surface->Lock(&a), 0);
  ASSERT_EQ(textureSlots[46].surface->Lock(&b), 0);
  // Equal pitch and height come first, because the comparison below covers pitch × height bytes of
  // both surfaces.
  ASSERT_EQ(a.pitch, b.pitch);
  ASSERT_EQ(a.height, b.height);
  EXPECT_EQ(std::memcmp(a.pixels, b.pixels, static_cast<size_t>(a.pitch) * a.height), 0);
  textureSlots[34].surface->Unlock();
  textureSlots[46].surface->Unlock();
}

TEST_F(ModelListTest, AMissingBitmapIsReportedAndLoadingGoesOn) {
  // Resource 221 feeds slot 30, as the text of the report shows. The later slots and the models
  // must load all the same, with a single message box.
  LightResources::get().hide(221);
  load_models();
  const std::vector<std::string> boxes = reports();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("DirectX Fehler:", 0), 0u);
  EXPECT_NE(boxes[0].find("offsur[30].Load"), std::string::npos);
  EXPECT_FALSE(loaded(30));
  EXPECT_TRUE(loaded(31));
  EXPECT_TRUE(loaded(46));
  EXPECT_NE(models[499], nullptr);
}

TEST_F(ModelListTest, AModeChangeFreesEverythingAndLoadsAgain) {
  load_models();
  free_models();
  for (const ModelRow& row : modelRows) EXPECT_EQ(models[row.entry], nullptr);
  // The freed pointers must be null as well, since the light map pointed into a surface that no
  // longer exists.
  EXPECT_EQ(lightMap, nullptr);
  EXPECT_EQ(lightBitmap, nullptr);
  EXPECT_EQ(scene_light(), nullptr);
  EXPECT_FALSE(loaded(999));
  load_models();  // AddressSanitizer reports whatever the first set leaked
  EXPECT_NE(models[0], nullptr);
  EXPECT_NE(lightBitmap, nullptr);
}

}  // namespace
