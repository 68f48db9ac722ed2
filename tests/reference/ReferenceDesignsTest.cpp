// The reference boat: its rig and hull as specified, and each reference sail of the
// right kind on them, storable and loadable through the archive.
#include "ReferenceDesigns.h"

#include "geometry/curves/CubicBezierSurface.h"
#include "geometry/curves/SailSurface.h"
#include "hull/CHullData.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

using referencedesigns::SailKind;

TEST(ReferenceDesignsTest, TheRigIsAMastheadSloopWithBoomAndTwoSpreaders)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CRigData& rig = *boat.rig;
    EXPECT_EQ(rig.GetMastHeight(0), 1500000);
    EXPECT_EQ(rig.GetForestayHeight(0), rig.GetMastHeight(0));
    EXPECT_EQ(rig.GetBoomLength(0), 500000);
    EXPECT_EQ(rig.GetForestayBase(0), 450000);
    EXPECT_EQ(rig.GetSpreaders().size(), 2u);
    EXPECT_TRUE(rig.GetHasBackstay());
    EXPECT_EQ(boat.hull->GetBoat().numHulls, 1);
}

TEST(ReferenceDesignsTest, EachSailIsOfItsKindOnTheBoat)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    struct Case {
        SailKind kind;
        CBasicSail::SailType_t type;
        const char* name;
    };
    const Case cases[] = {
        {SailKind::Main, CBasicSail::Main, "main"},
        {SailKind::Genoa, CBasicSail::Genoa, "genoa"},
        {SailKind::Spinnaker, CBasicSail::Spinnaker, "spinnaker"},
        {SailKind::Asym, CBasicSail::Asym, "asym"},
        {SailKind::GaffMain, CBasicSail::Gaff, "gaff-main"},
    };
    ASSERT_EQ(std::size(referencedesigns::kAllSails), std::size(cases));
    for (const Case& c : cases) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        ASSERT_NE(sail, nullptr) << c.name;
        EXPECT_STREQ(referencedesigns::Name(c.kind), c.name);
        EXPECT_EQ(sail->GetSailType(), c.type) << c.name;
        EXPECT_EQ(&sail->GetRigData(), boat.rig.get()) << c.name;
        EXPECT_EQ(sail->GetHullData(), boat.hull.get()) << c.name;
        EXPECT_GT(sail->GetLuffLength(), 0) << c.name;
        EXPECT_GT(sail->GetFootLength(), 0) << c.name;
    }
    // The main takes its luff and foot from the mast and boom.
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    EXPECT_LT(main->GetLuffLength(), 1500000 - 150000);
    EXPECT_LT(main->GetFootLength(), 500000);
    // The spinnakers' quick designs are laid out on their sails.
    EXPECT_TRUE(boat.Sail(SailKind::Asym)->GetAsymQuickData().GetCurvesInitialised());
    EXPECT_TRUE(boat.Sail(SailKind::Spinnaker)->GetSpinQuickData().GetKeepHandles());
}

TEST(ReferenceDesignsTest, TheGaffFamilySailsAreOfTheirTypesAndBuildASurface)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    struct Case {
        SailKind kind;
        CBasicSail::SailType_t type;
        const char* name;
    };
    const Case cases[] = {
        {SailKind::GaffTopsail, CBasicSail::GaffTopsail, "gaff-topsail"},
        {SailKind::GaffLow, CBasicSail::GaffLow, "gaff-low"},
        {SailKind::Dhow, CBasicSail::Dhow, "dhow"},
    };
    ASSERT_EQ(std::size(referencedesigns::kGaffFamilySails), std::size(cases));
    for (const Case& c : cases) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        ASSERT_NE(sail, nullptr) << c.name;
        EXPECT_STREQ(referencedesigns::Name(c.kind), c.name);
        EXPECT_EQ(sail->GetSailType(), c.type) << c.name;
        sail->rebuild_surface();
        // A sail of some square metres whose corners stand apart.
        EXPECT_GT(sail->GetSurface(0.0).GetArea(sail.get()), 1e10) << c.name;
        const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
        EXPECT_NE(sail->GetClew(), tack) << c.name;
        EXPECT_NE(sail->GetHead(true, MAST_MAX_BEND), tack) << c.name;
        EXPECT_GT(sail->GetSurfaceLuff(), 0) << c.name;
        EXPECT_GT(sail->GetSurfaceFoot(), 0) << c.name;
    }
    // The gaff topsail stands above the main's tack.
    EXPECT_GT(boat.Sail(SailKind::GaffTopsail)->GetOrigin(MAST_MAX_BEND).z,
              boat.Sail(SailKind::Main)->GetOrigin(MAST_MAX_BEND).z);
}

// A low gaff's peak is placed by its gaff, diagonal and leech: a sound design closes
// that triangle, with the gaff rising aft of the throat. Lengths that cannot close it
// fold the gaff back along the diagonal, forward of the mast.
TEST(ReferenceDesignsTest, TheGaffLowsGaffDiagonalAndLeechCloseTheirTriangle)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::GaffLow);
    const Point3d throat(sail->GetThroat()), peak(sail->GetHeadAft()), clew(sail->GetClew());
    EXPECT_NEAR((peak - throat).norm(), sail->GetGaffLength(), 2.0);
    EXPECT_NEAR((clew - throat).norm(), sail->GetGaffDiagonal(), 2.0);
    EXPECT_NEAR((clew - peak).norm(), sail->GetLeechLength(), 2.0);
    EXPECT_GT(peak.x, throat.x);
    EXPECT_GT(peak.z, throat.z);
    EXPECT_LT(peak.z - throat.z, peak.x - throat.x) << "a low peak: the gaff less than 45 degrees above level";
}

// The dhow's luff, foot and diagonal close their triangle, its foot falling aft of the
// tack. Lengths that cannot close it fold the clew straight down under the tack, with
// the foot lying along the luff line: the lower patches then stand on their side and
// the depth search answers nothing over the lower sail, or depths 90 cm apart between
// neighbouring points. Every patch's inner points (a 4 x 4 grid) are asked for by x
// and z and must come back with the patch's own depth there.
TEST(ReferenceDesignsTest, TheDhowsSurfaceAnswersItsDepthOverTheWholeSail)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Dhow);
    const Point3d tack(sail->GetOrigin(MAST_MAX_BEND)), throat(sail->GetThroat()), clew(sail->GetClew());
    const Point3d peak(sail->GetHeadAft());
    EXPECT_NEAR((clew - throat).norm(), sail->GetGaffDiagonal(), 2.0);
    EXPECT_NEAR((clew - tack).norm(), sail->GetFootLength(), 2.0);
    EXPECT_GT(clew.x - tack.x, 0.9 * sail->GetFootLength()) << "the foot runs aft, not down";
    EXPECT_GT(peak.z, throat.z);

    SailSurface& surface = sail->GetSurface(0.0);
    const int patches = static_cast<int>(std::distance(surface.rbegin(), surface.rend()));
    ASSERT_GE(patches, 4);
    const double params[] = {0.2, 0.4, 0.6, 0.8};
    for (int k = 0; k < patches; ++k)
        for (double u : params)
            for (double v : params) {
                const Point3d on = surface.EvaluatePoint(k, u, v);
                Point3i p(static_cast<int>(on.x), 0, static_cast<int>(on.z));
                ASSERT_TRUE(surface.GetOffset(p)) << "patch " << k << " u " << u << " v " << v;
                EXPECT_NEAR(p.y, on.y, 50.0) << "patch " << k << " u " << u << " v " << v;
            }
}

TEST(ReferenceDesignsTest, EachSailKeepsItsCornersThroughItsRecord)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::vector<SailKind> kinds(std::begin(referencedesigns::kAllSails), std::end(referencedesigns::kAllSails));
    kinds.insert(kinds.end(), std::begin(referencedesigns::kGaffFamilySails),
                 std::end(referencedesigns::kGaffFamilySails));
    for (SailKind kind : kinds) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.WriteObject(sail.get());
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        std::unique_ptr<CBasicSail> back(static_cast<CBasicSail*>(ar.ReadObject(RUNTIME_CLASS(CBasicSail))));
        ASSERT_NE(back, nullptr);
        back->SetRigData(boat.rig.get());
        back->SetHullData(boat.hull.get());
        const char* name = referencedesigns::Name(kind);
        EXPECT_EQ(back->GetClew(), sail->GetClew()) << name;
        EXPECT_EQ(back->GetHead(true, MAST_MAX_BEND), sail->GetHead(true, MAST_MAX_BEND)) << name;
        EXPECT_EQ(back->GetHeadAft(), sail->GetHeadAft()) << name;
        EXPECT_EQ(back->GetThroat(), sail->GetThroat()) << name;
    }
}

// The symmetric spinnaker is symmetric about the middle of its chords: its luff and
// leech measure alike along its surface. Both are longer than the design's straight
// 14.5 m from corner to corner, as its girths bow the edges out.
TEST(ReferenceDesignsTest, TheSpinnakersLuffAndLeechMeasureAlike)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    for (CSailSection* section : spin->GetSections())
        EXPECT_EQ(section->GetDraft(), 50.0);
    const int luff = spin->GetSurfaceLuff();
    EXPECT_NEAR(spin->GetSurfaceLeech(), luff, 5);
    EXPECT_GT(luff, spin->GetLuffLength());
    EXPECT_GT(luff, (spin->GetHead(true, MAST_MAX_BEND) - spin->GetOrigin(MAST_MAX_BEND)).norm());
}

// A gaff topsail's sections run parallel to its head. The reference topsail's head
// falls a little aft from the top of the luff to the peak, so every section runs aft
// across the sail from its luff point, and the surface answers its depth everywhere
// with a camber a sail can have. (Left to the defaults, the peak stood on the luff line
// above the head: the sections ran up the mast and the surface folded.)
TEST(ReferenceDesignsTest, TheGaffTopsailsHeadRunsAftSoItsSectionsCrossTheSail)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::GaffTopsail);
    ASSERT_TRUE(sail->GetHeadParallelSection());
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i head = sail->GetHead(true, MAST_MAX_BEND);
    const Point3i peak = sail->GetHeadAft();
    // The peak closes the triangle of luff, head and leech (the leech from the tack).
    EXPECT_NEAR((Point3d(peak) - Point3d(head)).norm(), sail->GetHeadBoardWidth(), 2.0);
    EXPECT_NEAR((Point3d(peak) - Point3d(tack)).norm(), sail->GetLeechLength(), 2.0);
    EXPECT_GT(peak.x - head.x, sail->GetHeadBoardWidth() * 9 / 10);
    EXPECT_LT(peak.z, head.z);

    sail->rebuild_surface();
    for (CSailSection* section : sail->GetSections()) {
        const Point3i luff = section->GetPoint(0);
        const Point3i deepest = section->GetPoint(1);
        const Point3i leech = section->GetPoint(2);
        const double chord = (Point3d(leech) - Point3d(luff)).norm();
        ASSERT_GT(chord, 0.0) << section->GetPosition();
        // Aft across the sail, not up the mast or out of its plane.
        EXPECT_GT(leech.x - luff.x, 0.9 * chord) << section->GetPosition();
        EXPECT_GE(leech.z, tack.z) << section->GetPosition();
        EXPECT_LE(leech.z, head.z) << section->GetPosition();
        EXPECT_LT(std::abs(deepest.y - luff.y), 0.25 * chord) << section->GetPosition();
    }

    CubicBezierSurface& surface = sail->GetSurface(0.0);
    constexpr int kRows = 19;
    constexpr int kAcross = 9;
    for (int row = 1; row <= kRows; ++row) {
        const int z = tack.z + (head.z - tack.z) * row / (kRows + 1);
        const Point3i left = surface.FindLeftAtZ(z);
        const Point3i right = surface.FindRightAtZ(z);
        const int width = right.x - left.x;
        ASSERT_GT(width, 0) << z;
        for (int i = 1; i <= kAcross; ++i) {
            const int x = left.x + width * i / (kAcross + 1);
            Point3i p(x, 0, z);
            bool onEdge = false;
            Point3d unused;
            ASSERT_TRUE(surface.Offset_New(p, onEdge, unused)) << x << ", " << z;
            EXPECT_EQ(p.x, x) << z;
            // The depth off the straight line from luff to leech at this height.
            const double chordY = left.y + (right.y - left.y) * static_cast<double>(x - left.x) / width;
            EXPECT_LT(std::abs(p.y - chordY), 0.15 * width) << x << ", " << z;
        }
    }
}
