// A reinforcement patch's record with its plies: stored and read back whole, the
// plies of schemas 4 and 5 without their class record, the stack settings reaching the
// plies read, and a damaged record keeping the plies read before the damage.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::LittleEndianBytes;

// The oldest ply record: no class record, the older outline (no points), a stack ply.
void PutOldestStackPly(LittleEndianBytes& b, double width)
{
    b.F64(width).F64(13).U8(1).NewClass("CPatchOutline", 3).I32(0).F64(0).F64(0).F64(0).I32(0);
    b.I32(2).I32(1);
}

class CSailPatchArchiveTest : public ::testing::Test {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CSailPatchArchiveTest, PatchWithPliesIsReadBackWholeAndItsGoresDevelop)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::Clew, 0, index);
    patch->GetLayerList().push_back(new CPatchLayer(sail.get(), patch, 15.0, 15.0, CPatchLayer::Stack, false, false));
    auto* gorePly = new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::NarrowGores, false, false);
    gorePly->SetNumGores(4);
    patch->GetLayerList().push_back(gorePly);
    patch->SetLimit(1200);
    // As the patch's reader leaves them.
    patch->UpdateStackAlignmentLayers();
    const std::vector<BYTE> stored = testsupport::Store(*patch);

    CSailPatch read(sail.get(), PatchLocation::Head);
    read.GetLayerList().push_back(new CPatchLayer); // replaced by the record's
    testsupport::Load(read, stored);
    ASSERT_EQ(read.GetNumLayers(), 2);
    EXPECT_EQ(read.GetLocation(), PatchLocation::Clew);
    EXPECT_EQ(read.GetLimit(), 1200);
    EXPECT_EQ(read.GetLayer(0)->GetLayerType(), CPatchLayer::Stack);
    CPatchLayer* ply = read.GetLayer(1);
    EXPECT_EQ(ply->GetParent(), &read);
    EXPECT_EQ(ply->GetSail(), sail.get());
    EXPECT_EQ(testsupport::Store(read), stored);

    ply->DevelopPatches(true);
    EXPECT_EQ(ply->GetRadialPatchGores()->GetDevelopedGores().size(), 4u);
    EXPECT_EQ(ply->CheckGoodDevelopment(), "");
}

TEST(CSailPatchArchiveRecordsTest, PliesOfSchemasFourAndFiveHaveNoClassRecord)
{
    for (int schema : {4, 5, 6}) {
        SCOPED_TRACE(schema);
        LittleEndianBytes b;
        b.NewClass("CSailPatch", schema).I32(2).U8(1).I32(0);
        if (schema == 4)
            b.F64(99); // a value of schemas 3 and 4 that has no place now
        b.I32(2);
        for (double width : {11.0, 12.0}) {
            const bool first = width == 11.0;
            if (schema <= 5) {
                PutOldestStackPly(b, width);
                continue;
            }
            // Index 1 is the patch's class; later plies refer back to the first's records.
            first ? b.NewClass("CPatchLayer", 6) : b.ClassRef(2);
            b.F64(width).F64(13).U8(1);
            first ? b.NewClass("CPatchOutlineNew", 3) : b.ClassRef(3);
            b.I32(0).I32(1).I32(0);
            b.I32(2).I32(1).I32(0).F64(-1).I32(0).I32(-1);
        }
        CSailPatch patch;
        testsupport::Load(patch, b.b);
        ASSERT_EQ(patch.GetNumLayers(), 2);
        EXPECT_EQ(patch.GetLayer(1)->GetWidth(), 12.0);
        EXPECT_EQ(patch.GetLayer(1)->GetMaterial(), 2);
        EXPECT_EQ(patch.GetLayer(0)->GetConvertOldLengthWidth(), schema <= 5);
    }
}

TEST(CSailPatchArchiveRecordsTest, HeadPliesLoseAnAlignmentToCornerEdgesAndTakeThePatchSettings)
{
    struct Case {
        PatchLocation::Type location;
        int alignment;
    };
    for (const Case c : {Case{PatchLocation::Head, 0}, Case{PatchLocation::Clew, 3}}) {
        SCOPED_TRACE(c.location);
        CSailPatch source(nullptr, c.location);
        source.GetLayerList().push_back(new CPatchLayer(nullptr, &source, 10, 10, CPatchLayer::Stack, true, false));
        source.SetStackAlignment(3);
        source.SetStackSeamWidth(1500.7);
        source.SetStackAlignmentEnabled(true);
        CSailPatch read;
        testsupport::Load(read, testsupport::Store(source));
        EXPECT_EQ(read.GetStackAlignment(), c.alignment);
        const CPatchStackSeams& seams = read.GetLayer(0)->GetStackSeams();
        EXPECT_EQ(seams.GetAlignment(), c.alignment);
        EXPECT_EQ(seams.GetSeamWidth(), 1500);
        EXPECT_TRUE(seams.GetAlignmentEnabled());
    }
    // Plies that keep their own settings are left as stored.
    CSailPatch own(nullptr, PatchLocation::Clew);
    own.GetLayerList().push_back(new CPatchLayer(nullptr, &own, 10, 10, CPatchLayer::Stack, true, false));
    own.GetLayer(0)->GetStackSeams().SetSeamWidth(777);
    own.SetStackSetByLayer(true);
    CSailPatch read;
    testsupport::Load(read, testsupport::Store(own));
    EXPECT_EQ(read.GetLayer(0)->GetStackSeams().GetSeamWidth(), 777);
}

TEST(CSailPatchArchiveRecordsTest, StoredWidthsPastTheSeamsRangeSaturate)
{
    CSailPatch source(nullptr, PatchLocation::Clew);
    source.GetLayerList().push_back(new CPatchLayer(nullptr, &source, 10, 10, CPatchLayer::Stack, true, false));
    source.SetStackClothWidth(-1e272);
    source.SetStackSeamWidth(std::numeric_limits<double>::quiet_NaN());
    CSailPatch read;
    testsupport::Load(read, testsupport::Store(source));
    EXPECT_EQ(read.GetLayer(0)->GetStackSeams().GetClothWidth(), std::numeric_limits<int>::min());
    EXPECT_EQ(read.GetLayer(0)->GetStackSeams().GetSeamWidth(), 0);
}

TEST(CSailPatchArchiveRecordsTest, DamagedRecordKeepsThePliesReadBeforeTheDamage)
{
    LittleEndianBytes b;
    b.NewClass("CSailPatch", 5).I32(1).U8(1).I32(0).I32(2);
    PutOldestStackPly(b, 11.0);
    b.F64(12.0); // the second ply ends here
    CSailPatch patch;
    EXPECT_THROW(testsupport::Load(patch, b.b), CArchiveException);
    ASSERT_EQ(patch.GetNumLayers(), 1);
    EXPECT_EQ(patch.GetLayer(0)->GetWidth(), 11.0);

    // A ply count the record cannot hold is refused before any ply is made.
    LittleEndianBytes many;
    many.NewClass("CSailPatch", 15).I32(1).U8(1).I32(0).I32(1 << 28);
    CSailPatch other;
    EXPECT_THROW(testsupport::Load(other, many.b), CArchiveException);
    EXPECT_EQ(other.GetNumLayers(), 0);
}

} // namespace
