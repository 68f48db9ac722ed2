// The zone seam generator's settings: the style test, copies and the record in its
// own field order.
#include "cutting/development/ZoneSeamGenConfig.h"

#include "platform/Archive.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Builds settings objects with known values and checks how they match a zone style, how they copy
// and how they are archived. Fields turns an object into a tuple, so one EXPECT_EQ covers fourteen
// values, and Filled supplies the values that make a dropped or swapped field show. Copies and
// loaded objects are compared through the tuple, stored ones as bytes against a golden file or a
// hand-built record. A field missing from Fields would go unnoticed by the copy and load tests.
auto Fields(const ZoneSeamGenConfig& c)
{
    return std::make_tuple(static_cast<int>(c.zoneType), c.zoneTypeValid, c.intSetting1, c.realSetting1,
                           c.realSetting2, c.realSetting3, c.realSetting4, c.flagSetting1, c.flagSetting2,
                           c.intSetting2, c.intSetting3, c.intSetting4, c.realSetting5, c.realSetting6);
}

// Every field set apart from its default and from the others.
ZoneSeamGenConfig Filled()
{
    ZoneSeamGenConfig c;
    c.zoneType = PanelEnums::ZONE_RADIAL_AFT;
    c.zoneTypeValid = true;
    c.intSetting1 = 11;
    c.realSetting1 = 1.5;
    c.realSetting2 = 2.5;
    c.realSetting3 = 3.5;
    c.realSetting4 = 4.5;
    c.flagSetting1 = true;
    c.flagSetting2 = false;
    c.intSetting2 = 22;
    c.intSetting3 = 33;
    c.intSetting4 = 44;
    c.realSetting5 = 5.5;
    c.realSetting6 = 6.5;
    return c;
}

} // namespace

TEST(ZoneSeamGenConfigTest, AppliesOnlyToItsStyleWhenInForce)
{
    const ZoneSeamGenConfig fresh;
    ZoneSeamGenConfig radial;
    radial.zoneType = PanelEnums::ZONE_RADIAL_AFT;
    radial.zoneTypeValid = true;
    for (int type = 0; type <= 4; ++type) {
        const auto style = static_cast<PanelEnums::EnumZoneStyle_t>(type);
        EXPECT_FALSE(fresh.IsValidZoneType(style)) << type;
        // Style 2 is ZONE_RADIAL_AFT, the same number that opens the hand-built record below. The
        // fresh object must refuse all five styles, whatever style it starts with.
        EXPECT_EQ(radial.IsValidZoneType(style), type == 2) << type;
    }
}

TEST(ZoneSeamGenConfigTest, EveryCopyTakesAllFields)
{
    const ZoneSeamGenConfig source = Filled();
    const ZoneSeamGenConfig constructed(source);
    EXPECT_EQ(Fields(constructed), Fields(source));
    ZoneSeamGenConfig assigned;
    assigned = source;
    EXPECT_EQ(Fields(assigned), Fields(source));
    ZoneSeamGenConfig copied;
    copied.Copy(source);
    EXPECT_EQ(Fields(copied), Fields(source));
    // Assigning through a reference makes source and target one object, so the fields must survive
    // a self-assignment.
    ZoneSeamGenConfig& self = assigned;
    assigned = self;
    EXPECT_EQ(Fields(assigned), Fields(source));
}

TEST(ZoneSeamGenConfigRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    ZoneSeamGenConfig c;
    EXPECT_EQ(testsupport::Store(c), testsupport::Golden("cutting/ZoneSeamGenConfig_default.bin"));
}

// The record's order is not the fields': a hand-built record in stored order is what
// a filled record stores and reads back into the same fields.
TEST(ZoneSeamGenConfigRecordTest, StoresItsFieldsInTheRecordsOwnOrder)
{
    const std::vector<BYTE> record = testsupport::StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "ZoneSeamGenConfig", 1);
        // Matched to Filled, the order is zoneType, intSetting2 to 4, realSetting1, 3 and 4, both
        // flags, intSetting1, realSetting2, 6 and 5, then zoneTypeValid. The literals' types
        // matter too, as they pick the archive operator: 2.5 goes out as a double, 22 as an int.
        ar << 2 << 22 << 33 << 44 << 1.5 << 3.5 << 4.5 << true << false << 11 << 2.5 << 6.5 << 5.5 << true;
    });
    ZoneSeamGenConfig filled = Filled();
    EXPECT_EQ(testsupport::Store(filled), record);

    ZoneSeamGenConfig loaded;
    testsupport::Load(loaded, record);
    EXPECT_EQ(Fields(loaded), Fields(Filled()));

    ZoneSeamGenConfig cutShort = Filled();
    // Without its final byte the record ends inside zoneTypeValid, the last value stored, so the
    // load has to throw.
    EXPECT_THROW(testsupport::Load(cutShort, std::vector<BYTE>(record.begin(), record.end() - 1)), CArchiveException);
    EXPECT_EQ(Fields(cutShort), Fields(Filled()));
}
