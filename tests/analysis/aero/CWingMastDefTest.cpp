/*
 * Checks a wing mast definition: the chord interpolated from its sections, its defaults, copying
 * and the stored byte form. SetSectionData and loading both replace the whole section list, and
 * GetMastSectionAt reads it for a height given as a fraction. A load that throws leaves the list
 * at its earlier size. The storage test builds one valid record and damages copies of it, so its
 * byte offsets depend on the order in which the fields are written.
 */
#include "analysis/aero/CWingMastDef.h"

#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct WingMastDef_Case {
    const char* what;
    std::vector<mastSection> sections;
    double t;
    double expected;
};

TEST(CWingMastDefTest, SectionChordIsInterpolatedWithTheLastBracketingPairWinning)
{
    // In memory a section is longitudinal, transverse, fraction; in the archive the fraction comes
    // first. The chord is taken from the longitudinal value.
    const std::vector<mastSection> tapered{{20000, 10000, 0.0}, {10000, 10000, 1.0}};
    // Out of height order, so that two pairs bracket t = 0.3.
    const std::vector<mastSection> unordered{{100, 0, 0.0}, {200, 0, 0.5}, {300, 0, 0.2}, {400, 0, 0.6}};
    // For the unordered list at 0.3, the first pair would give 100 + 0.6 * 100 = 160 and the last
    // one 300 + 0.25 * 100 = 325, which wins. A pair whose fractions fall, such as 0.5 to 0.2,
    // brackets nothing, and the result is then 0.1, as for an empty list.
    const WingMastDef_Case cases[] = {
        {"half way", tapered, 0.5, 15000},
        {"at the foot", tapered, 0.0, 20000},
        {"at the top", tapered, 1.0, 10000},
        {"below the foot", tapered, -0.5, 20000},
        {"above the top", tapered, 1.5, 10000},
        {"empty list", {}, 0.5, 0.1},
        {"last pair wins", unordered, 0.3, 325},
        {"no pair brackets", {{100, 0, 0.5}, {200, 0, 0.2}}, 0.3, 0.1},
        // The difference of the two is beyond an int.
        {"far apart", {{2000000000, 0, 0.0}, {-2000000000, 0, 1.0}}, 0.5, 0.0},
    };
    for (const WingMastDef_Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWingMastDef wing;
        wing.SetSectionData(c.sections);
        EXPECT_DOUBLE_EQ(wing.GetMastSectionAt(c.t), c.expected);
    }
}

TEST(CWingMastDefTest, ADefaultMastIsExcludedWithATwentyCentimetreSectionAndCopiesWhole)
{
    CWingMastDef wing;
    EXPECT_FALSE(wing.GetIncludeWingMast());
    EXPECT_EQ(wing.GetWingAngle(), 10.0);
    EXPECT_EQ(wing.GetPivotOffset(), 0.0);
    ASSERT_EQ(wing.GetSectionData().size(), 2u);
    // With 1e8 model units to a kilometre, 20000 is 0.2 m.
    EXPECT_EQ(wing.GetMastSectionAt(0.3), 20000);

    // Each value set here differs from its default, so a member left out of copying or assignment
    // would show.
    wing.SetIncludeWingMast(true);
    wing.SetWingAngle(-5);
    wing.SetWingPivot(0.07);
    wing.SetSectionData({{1, 2, 0.0}});
    CWingMastDef copy(wing);
    CWingMastDef assigned;
    assigned = wing;
    for (const CWingMastDef* w : {&copy, &assigned}) {
        EXPECT_TRUE(w->GetIncludeWingMast());
        EXPECT_EQ(w->GetWingAngle(), -5);
        EXPECT_EQ(w->GetPivotOffset(), 0.07);
        ASSERT_EQ(w->GetSectionData().size(), 1u);
        EXPECT_EQ(w->GetSectionData()[0].transverse, 2);
    }
}

TEST(CWingMastDefTest, StoredSectionsAreAFractionAndTwoIntegersAndReplaceTheListOnLoading)
{
    testsupport::LittleEndianBytes r;
    // After the class header come the include flag, the count, 16 bytes per section, and then the
    // wing angle and the pivot offset.
    r.NewClass("CWingMastDef", 1).U8(1).I32(3);
    r.F64(0.0).I32(300).I32(150).F64(0.5).I32(250).I32(120).F64(1.0).I32(100).I32(80);
    r.F64(-7.5).F64(0.04);
    CWingMastDef read; // its own two default sections go
    testsupport::Load(read, r.b);
    EXPECT_TRUE(read.GetIncludeWingMast());
    ASSERT_EQ(read.GetSectionData().size(), 3u);
    EXPECT_EQ(read.GetSectionData()[1].fraction, 0.5);
    EXPECT_EQ(read.GetSectionData()[1].longitudinal, 250);
    EXPECT_EQ(read.GetSectionData()[2].transverse, 80);
    EXPECT_EQ(read.GetWingAngle(), -7.5);
    EXPECT_EQ(read.GetPivotOffset(), 0.04);
    EXPECT_EQ(testsupport::Store(read), r.b);

    std::vector<BYTE> tooMany = r.b;
    const int huge = 1 << 27;
    // The count sits at byte 19: 6 bytes of header, 12 for the class name and 1 for the flag. At
    // 16 bytes each, that many sections would need 2 GiB, far more than the record holds.
    std::memcpy(tooMany.data() + 6 + 12 + 1, &huge, sizeof huge);
    EXPECT_THROW(testsupport::Load(read, tooMany), CArchiveException);
    EXPECT_EQ(read.GetSectionData().size(), 3u);

    // A section no mast has: negative, or longer than a kilometre (1e8 model units).
    const size_t firstLongitudinal = 6 + 12 + 1 + 4 + 8;
    // The first longitudinal value is at byte 31, past the count and the fraction; the transverse
    // one follows 4 bytes later.
    for (const int dimension : {-1, 100000001}) {
        std::vector<BYTE> damaged = r.b;
        std::memcpy(damaged.data() + firstLongitudinal, &dimension, sizeof dimension);
        EXPECT_THROW(testsupport::Load(read, damaged), CArchiveException) << dimension;
        std::memcpy(damaged.data() + firstLongitudinal + 4, &dimension, sizeof dimension);
        // Puts the valid longitudinal value back, so that the second load can fail only on the
        // transverse one.
        std::memcpy(damaged.data() + firstLongitudinal, &r.b[firstLongitudinal], sizeof dimension);
        EXPECT_THROW(testsupport::Load(read, damaged), CArchiveException) << "transverse " << dimension;
    }
    EXPECT_EQ(read.GetSectionData().size(), 3u);
}

} // namespace
