/*
 * Checks how shape factors turn a batch's sails and rig into scaled copies, and how a shape file
 * becomes one meshed analysis per configuration. Most tests make a fresh boat, hand its raw sail
 * pointers to a batch and compare the copies with the originals; the boat is declared first, so it
 * outlives the batch. MakeShapedSails takes an array of three record pointers, one per sail slot,
 * where null means no change. The file tests go through LoadBatchShapeConfig with a mesher
 * instead. Lengths are integers, so expected values are truncated in the same way as the copies.
 */
#include "analysis/aero/CBatchAero.h"

#include "BatchAeroFixture.h"
#include "ReferenceDesigns.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using batchfixture::WorkingFolder;
using referencedesigns::SailKind;

// Members are initialised in the order they are declared, so boat has to stay first: both sails
// are made from it. Destruction runs backwards, which lets the sails go before the rig they refer
// to.
struct ShapedBoat {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    std::unique_ptr<CBasicSail> genoa = boat.Sail(SailKind::Genoa);
};

TEST(CBatchAeroShapedTest, CopiesAreScaledAndFactorsOfSailsOnOneMastMultiply)
{
    ShapedBoat b;
    batchfixture::OwnedBatch batch(std::vector<CBasicSail*>{b.main.get(), b.genoa.get()});
    CBatchAero::ShapeConfig_t main;
    main.luffLength = 1.1;
    main.footLength = 0.9;
    main.mastHeight = 1.1;
    main.camber = std::numeric_limits<double>::quiet_NaN(); // changes nothing
    CBatchAero::ShapeConfig_t genoa;
    genoa.mastHeight = 1.2;
    genoa.luffPerp = 1.05;
    genoa.forestayHeight = 0.95;
    genoa.forestayBase = 1.1;
    CBatchAero::ShapeConfig_t* shapes[] = {&main, &genoa, nullptr};
    // The setting is global. It is switched off here so that the last check of this test can tell
    // that shaping turned it on, and did not just find it on.
    if (GlobalSettings* settings = GetGlobalSettings())
        settings->SetCamberLinked(false);
    const CBatchAero::ShapedSails shaped = batch.MakeShapedSails(shapes);
    ASSERT_EQ(shaped.sails.size(), 2u);
    const CBasicSail& m = *shaped.sails[0];
    CBasicSail& g = *shaped.sails[1];
    EXPECT_EQ(m.GetLuffLength(), static_cast<int>(1.1 * b.main->GetLuffLength()));
    EXPECT_EQ(shaped.sails[0]->GetFootLength(), static_cast<int>(0.9 * b.main->GetFootLength()));
    EXPECT_EQ(g.GetLuffPerp(), static_cast<int>(1.05 * b.genoa->GetLuffPerp()));
    // The genoa's luff factor was left at its default, which has to act as 1 even though other
    // factors of the same record change.
    EXPECT_EQ(g.GetLuffLength(), b.genoa->GetLuffLength());
    // Both sails sit on the main mast: 1.1, then 1.2, each length truncated.
    const int mast = b.boat.rig->GetMastHeight(0);
    // The inner cast matters. A mast of 1009 becomes 1109 after 1.1 and 1330 after 1.2, while a
    // single product of 1.32 would give 1331.
    EXPECT_EQ(shaped.rig->GetMastHeight(0), static_cast<int>(1.2 * static_cast<int>(1.1 * mast)));
    EXPECT_EQ(shaped.rig->GetForestayHeight(0), static_cast<int>(0.95 * b.boat.rig->GetForestayHeight(0)));
    EXPECT_EQ(shaped.rig->GetForestayBase(0), static_cast<int>(1.1 * b.boat.rig->GetForestayBase(0)));
    // The copied sail has to point at the copied rig. If it still held the original, the scaled
    // mast and forestay would not reach it.
    EXPECT_EQ(&g.GetRigData(), shaped.rig.get());
    // The originals are untouched.
    EXPECT_EQ(b.boat.rig->GetMastHeight(0), mast);
    EXPECT_EQ(&b.main->GetRigData(), b.boat.rig.get());
    ASSERT_NE(GetGlobalSettings(), nullptr);
    EXPECT_TRUE(GetGlobalSettings()->GetCamberLinked()); // turned on and left on
}

// The angle at the tack between the luff (to the head) and the foot (to the clew).
double ShapedTackAngleDegrees(CBasicSail& sail)
{
    const Point3d T(sail.GetOrigin(MAST_MAX_BEND));
    const Point3d luff = Point3d(sail.GetHead(true, MAST_MAX_BEND)) - T;
    const Point3d foot = Point3d(sail.GetClew()) - T;
    // The dot product is negative once the clew lies beyond the perpendicular, so the angle then
    // exceeds 90 degrees. A luff or foot of zero length would give NaN, and every comparison made
    // with the result below would fail.
    return std::acos(luff.dot(foot) / (luff.norm() * foot.norm())) * modelunits::kDegreesPerRadian;
}

TEST(CBatchAeroShapedTest, ACutLuffOrFootKeepsTheSailsTackAngleAndItsLeechFollows)
{
    constexpr double kObtuseLeech = 1.15; // of the main
    // leech: the original's leech let out by this factor first, until its clew lies
    // forward of the tack's perpendicular to the luff: an angle above 90 degrees.
    const struct {
        // Slot 0 is the main and slot 1 the genoa; luff and foot are factors on the original's
        // lengths, as they are in the shape record.
        int slot;
        double luff;
        double foot;
        double leech = 1.0;
    } cuts[] = {{0, 0.7, 1.0}, {0, 1.0, 0.7}, {0, 0.7, 0.7}, {0, 1.2, 1.1},
                {1, 0.7, 1.0}, {1, 1.0, 0.7}, {1, 0.7, 0.7}, {0, 0.7, 1.0, kObtuseLeech},
                {0, 1.0, 0.7, kObtuseLeech}, {1, 0.7, 0.7, 1.3}};
    for (const auto& cut : cuts) {
        ShapedBoat b;
        batchfixture::OwnedBatch batch(std::vector<CBasicSail*>{b.main.get(), b.genoa.get()});
        CBasicSail& original = cut.slot == 0 ? *b.main : *b.genoa;
        if (cut.leech != 1.0) {
            // The original changes after the batch has received its pointer. The expectations
            // below are measured against the lengthened sail, so the copy has to be taken when
            // MakeShapedSails is called.
            original.SetLeechLength(modelunits::truncate(cut.leech * original.GetLeechLength()), true);
            // Guards the case itself: without an angle clearly above 90 degrees, the lengthened
            // leech would test nothing beyond the plain cuts.
            ASSERT_GT(ShapedTackAngleDegrees(original), 92.0) << "sail " << cut.slot;
        }
        CBatchAero::ShapeConfig_t shape;
        shape.luffLength = cut.luff;
        shape.footLength = cut.foot;
        CBatchAero::ShapeConfig_t* shapes[] = {cut.slot == 0 ? &shape : nullptr, cut.slot == 1 ? &shape : nullptr,
                                               nullptr};
        const CBatchAero::ShapedSails shaped = batch.MakeShapedSails(shapes);
        CBasicSail& s = *shaped.sails[cut.slot];
        const std::string what = "sail " + std::to_string(cut.slot) + " luff " + std::to_string(cut.luff) +
                                 " foot " + std::to_string(cut.foot) + " leech " + std::to_string(cut.leech);
        EXPECT_EQ(s.GetLuffLength(), static_cast<int>(cut.luff * original.GetLuffLength())) << what;
        EXPECT_EQ(s.GetFootLength(), static_cast<int>(cut.foot * original.GetFootLength())) << what;
        // The boom stays where it was: the clew neither swings below it nor folds onto the luff.
        EXPECT_NEAR(ShapedTackAngleDegrees(s), ShapedTackAngleDegrees(original), 0.5) << what;
        const double clewToHead = (Point3d(s.GetHead(false, MAST_MAX_BEND)) - Point3d(s.GetClew())).norm();
        // Triangle inequality: with a luff of 10 and a foot of 4, a distance of 14 would put the
        // clew straight below the tack, in line with the luff.
        EXPECT_LT(clewToHead, s.GetLuffLength() + s.GetFootLength()) << what;
        // Cutting both sides by 0.7 at an unchanged angle gives a similar, smaller triangle, so
        // the leech must shrink. Cutting one side alone need not shorten the third, so those cases
        // are left out.
        if (cut.luff < 1.0 && cut.foot < 1.0) {
            EXPECT_LT(s.GetLeechLength(), original.GetLeechLength()) << what;
        }
    }
}

TEST(CBatchAeroShapedTest, SailsPastTheThreeShapeRecordsKeepTheirShape)
{
    ShapedBoat b;
    std::unique_ptr<CBasicSail> spinnaker = b.boat.Sail(SailKind::Spinnaker);
    std::unique_ptr<CBasicSail> asym = b.boat.Sail(SailKind::Asym);
    batchfixture::OwnedBatch batch(std::vector<CBasicSail*>{b.main.get(), b.genoa.get(), spinnaker.get(), asym.get()});
    CBatchAero::ShapeConfig_t longer;
    longer.luffLength = 1.5;
    CBatchAero::ShapeConfig_t* shapes[] = {&longer, &longer, &longer};
    const CBatchAero::ShapedSails shaped = batch.MakeShapedSails(shapes);
    ASSERT_EQ(shaped.sails.size(), 4u);
    EXPECT_EQ(shaped.sails[2]->GetLuffLength(), static_cast<int>(1.5 * spinnaker->GetLuffLength()));
    // Index 3 lies past the end of the three-entry array, so the fourth sail has to be copied
    // without looking up a record.
    EXPECT_EQ(shaped.sails[3]->GetLuffLength(), asym->GetLuffLength());
}

TEST(CBatchAeroShapedTest, AShapeFileBuildsOneMeshedAnalysisPerConfiguration)
{
    WorkingFolder folder;
    ShapedBoat b;
    batchfixture::OwnedBatch batch(std::vector<CBasicSail*>{b.main.get(), b.genoa.get()});
    // The first line is the number of configurations. The only shape number that is not 0 is the
    // sixth of B's main, 10 percent, which gives a luff factor of 1.1.
    const std::string path = folder.Folder().WriteBytes(
        "shapes.txt", "2\n"
                      // Every line holds three shape records, whatever the sail count.
                      "A,8,20,0,5,2,30,12,0,0,4 m:,0,0,0,0,0,0,0,0,0,0,0 g:,0,0,0,0,0,0,0,0,0,0,0 -:,0,0,0,0,0,0,0,0,0,0,0\n"
                      "B,6,18,0,0,2,40,14,0,0,4 m:,0,0,0,0,0,10,0,0,0,0,0 g:,0,0,0,0,0,0,0,0,0,0,0 -:,0,0,0,0,0,0,0,0,0,0,0\n");
    CMeshCreateUtilsBase mesher;
    batch.LoadBatchShapeConfig(path.c_str(), &mesher);
    ASSERT_NE(batch.GetBatchList(), nullptr);
    ASSERT_EQ(batch.GetBatchList()->size(), 2u);
    const AeroMultiSail& second = *batch.GetBatchList()->back();
    ASSERT_EQ(second.GetNumSails(), 2);
    EXPECT_EQ(second.GetSail(0)->GetSheetingAngle(), 6);
    EXPECT_EQ(second.GetSail(1)->GetSheetingAngle(), 18);
    // Comes from the last number before the first shape record. The file's own wake value is used,
    // not one derived from the number of sails.
    EXPECT_EQ(second.GetSail(1)->GetWakeNPoints(), 4u);
    EXPECT_EQ(second.GetHeel(), 0);
    // The longer luff of the second configuration's main reaches higher.
    int perRow = 0;
    int rows = 0;
    const AeroMultiSail& first = *batch.GetBatchList()->front();
    const Point3d* a = first.GetSail(0)->GetInputMesh(perRow, rows);
    // Points are stored row after row, so this is the first point of the top row: with 5 points
    // per row and 4 rows, index 15. The height is saved now because the next call overwrites both
    // counts.
    const double headA = a[(rows - 1) * perRow].z;
    const Point3d* c = second.GetSail(0)->GetInputMesh(perRow, rows);
    EXPECT_GT(c[(rows - 1) * perRow].z, headA + 0.5);
}

TEST(CBatchAeroShapedTest, SailsWithoutARigStopTheBuildWithTheRigText)
{
    WorkingFolder folder;
    CBasicSail bare;
    batchfixture::OwnedBatch batch(std::vector<CBasicSail*>{&bare});
    const std::string path = folder.Folder().WriteBytes("shapes.txt", "1\nA,0,0,0,0,0,30,10,0,0,3\n");
    CMeshCreateUtilsBase mesher;
    // The error is a thrown string, so a handler for std::exception would not catch it.
    try {
        batch.LoadBatchShapeConfig(path.c_str(), &mesher);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "No Rig Data CBasicSail::GetRigData()");
    }
    // The list already exists when the first configuration fails, so after the exception a caller
    // finds an empty list and not a null pointer.
    ASSERT_NE(batch.GetBatchList(), nullptr);
    EXPECT_TRUE(batch.GetBatchList()->empty());
}

} // namespace
