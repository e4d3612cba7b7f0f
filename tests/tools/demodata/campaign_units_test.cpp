// The campaign's mages and heroes and the first realm's camp types of the demo set, read by the
// game's own unit loader from the set's archives and made into troops as a campaign battle or the
// army camp makes them.
#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "base/reset.h"
#include "battle/troops/map_tables.h"
#include "battle/troops/reset.h"
#include "battle/troops/troop_tables.h"
#include "data/create_troop.h"
#include "data/ghlib.h"
#include "data/reset.h"
#include "data/unit_type.h"
#include "demodata/camp_units.h"
#include "demodata/demo_dataset.h"
#include "demodata/elite_units.h"
#include "support/testsupport.h"
#include "testdata/battle_dataset.h"
#include "testdata/testdata.h"
#include "unit_fixture.h"

namespace {

using demodata::EliteKind;

// The unit fixture's heap and tables, with the demo set's unit and figure archives opened.
class DemoCampaignUnits : public unittest::UnitFixture {
 protected:
  void SetUp() override {
    UnitFixture::SetUp();
    // Built once and shared by the tests of this fixture, which only read it; the archive files
    // are written anew for each test.
    static const testdata::DatasetFiles set = demodata::build_demo_dataset();
    // Each archive needs its .key index beside it, since open_lib is given both paths.
    for (const char* name : {"new_unit.dat", "new_unit.key", "grf.dat", "grf.key"})
      ASSERT_TRUE(testdata::write_bytes(path(name), set.at(std::string("gh2lib/") + name)));
    open_lib(&unitLib, path("new_unit.dat").c_str(), path("new_unit.key").c_str(), 0);
    open_lib(&grfmap, path("grf.dat").c_str(), path("grf.key").c_str(), 0);
    ASSERT_NE(unitLib, nullptr);
  }
};

TEST_F(DemoCampaignUnits, EachCampaignTypeBecomesAMountedModeTroopOfItsKind) {
  constexpr uint8_t kMageClass = 36;
  for (const demodata::CampaignUnitType& c : demodata::campaign_unit_types()) {
    SCOPED_TRACE(c.name);
    Troop type{};
    // Read on its own first, because create_troop also returns a valid slot for a type the archive
    // lacks; this tells a missing entry from a troop made wrongly.
    ASSERT_TRUE(read_archive_template(c.typeId, &type));
    const int slot = create_troop(c.typeId, CREATE_MOUNTED);
    // Slot 0 is a valid troop; only a negative number means that none was made.
    ASSERT_GE(slot, 0);
    const Troop& t = *troops[slot];
    EXPECT_EQ(t.unitTypeId, c.typeId);
    EXPECT_STREQ(t.name, c.name);
    EXPECT_EQ(t.side, testdata::battle_ids::kFirstRealm);
    ASSERT_EQ(t.figureCount, 1);
    // The list holds figure numbers, which index the global `figures` table.
    const int figure = t.figureList[0];
    ASSERT_NE(figures[figure], nullptr);
    EXPECT_NE(figures[figure]->anims[0].get<uint8_t>(), nullptr) << "its standing figure has frames";
    // Asked before the kinds part, so a mage's figure must have the hero's record size too.
    EXPECT_EQ(figure_record_size(figure), kHeroFigureBytes);
    // A mage is known by its troop class, a hero by the class letter of its figure together with
    // any class but the mage's.
    if (c.kind == EliteKind::mage) {
      EXPECT_EQ(t.troopClass, kMageClass) << "counted as a mage in battle";
      EXPECT_GT(t.magic, 0);
    } else {
      EXPECT_NE(t.troopClass, kMageClass) << "counted as a hero in battle";
      EXPECT_EQ(figures[figure]->classLetter, kHeroClassLetter);
    }
  }
}

// The first realm's camp types: each its model's troop under its own name, type and price.
TEST_F(DemoCampaignUnits, EachCampTypeIsItsModelsTroopUnderItsOwnNameAndPrice) {
  // Compares twice: first the two templates as stored in the archive, then the two troops made
  // from them. Name, price and side are checked against the list and the realm, class and portrait
  // against the model.
  for (const demodata::CampUnitType& c : demodata::camp_unit_types()) {
    SCOPED_TRACE(c.name);
    Troop type{}, model{};
    ASSERT_TRUE(read_archive_template(c.typeId, &type));
    ASSERT_TRUE(read_archive_template(c.model, &model));
    EXPECT_STREQ(type.name, c.name);
    EXPECT_EQ(type.value, c.price);
    EXPECT_EQ(type.side, testdata::battle_ids::kFirstRealm);
    EXPECT_EQ(type.troopClass, model.troopClass);
    // The troop card's picture is entry 8000 plus this number for the first realm, so a type and a
    // model that both hold 5 share entry 8005.
    EXPECT_EQ(type.unitValue229, model.unitValue229) << "the model's portrait";
    // Both troops exist side by side, each in a slot of its own, so their figures can be compared
    // directly.
    const int slot = create_troop(c.typeId, CREATE_MOUNTED), modelSlot = create_troop(c.model, CREATE_MOUNTED);
    ASSERT_GE(slot, 0);
    ASSERT_GE(modelSlot, 0);
    const Troop& t = *troops[slot];
    EXPECT_EQ(t.unitTypeId, c.typeId);
    // Counted on the finished troops and not on the templates, so figures added while a troop is
    // made are included.
    ASSERT_EQ(t.figureCount, troops[modelSlot]->figureCount) << "a catapult with its crew";
    ASSERT_NE(figures[t.figureList[0]], nullptr);
    EXPECT_NE(figures[t.figureList[0]]->anims[0].get<uint8_t>(), nullptr) << "its standing figure has frames";
  }
}

// For an absent type the template read fails, yet create_troop still hands out a slot. A caller
// therefore can't tell from the slot number that the type is missing; the figure count of 0 shows
// it.
TEST_F(DemoCampaignUnits, TheTypesNoListNamesAreAbsent) {
  Troop t{};
  // Sample numbers from below, between and above listed types; giving one of them a unit in the
  // demo set means taking it out here.
  for (int type : {15, 28, 75, 100, 251, 254, 258, 261, 262}) {
    EXPECT_FALSE(read_archive_template(type, &t)) << type;
    const int slot = create_troop(type, CREATE_MOUNTED);
    ASSERT_GE(slot, 0) << type;
    EXPECT_EQ(troops[slot]->figureCount, 0) << "an absent type gives an empty troop: " << type;
  }
}

}  // namespace
