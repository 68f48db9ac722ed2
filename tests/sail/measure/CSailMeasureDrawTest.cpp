// The measure's lines drawn in OpenGL (the same strips as the 3D scene's line lists),
// the leech geodesic marked on the panels, the custom measurements' values and lines,
// and the batten end distances.
#include "sail/measure/CSailMeasure.h"

#include "ReferenceDesigns.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/Point3d.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/LineLists.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Colour = GlTest::Rgb;

// The drawing tests run a draw call inside DrawnLineSegments, which yields the number of line
// segments per colour, and compare those counts with the segments in the LineList3D objects the
// measure fills for the same sail. The remaining tests read the panel marking, the custom values
// and the batten distances directly. They lean on the measure keeping what it has computed until
// SetDirty, so the order of reads, changes and SetDirty calls is part of what they check.
// LibraryMeasurement lends a measurement to the global library for one scope, where the measure
// finds it by its name.
constexpr Colour kBlack{0.0f, 0.0f, 0.0f};
constexpr Colour kRed{1.0f, 0.0f, 0.0f};
constexpr Colour kGreen{0.0f, 1.0f, 0.0f};
constexpr Colour kBlue{0.0f, 0.0f, 1.0f};

// A colour that was not drawn counts as zero, so a missing colour fails the comparison instead of
// reading past the map.
int Count(const std::map<Colour, int>& segments, Colour c)
{
    const auto it = segments.find(c);
    return it == segments.end() ? 0 : it->second;
}

// A measurement put into the library for the sail's type, taken out again.
struct LibraryMeasurement {
    // A reference to the live global list, not a copy: the measurement must be visible to code
    // that looks in the settings.
    CUserMeasurementLib::MeasureList& list;
    CUserMeasurement* m;
    LibraryMeasurement(CBasicSail::SailType_t type, CUserMeasurement* added)
        : list(GetGlobalSettings()->GetUserMeasurementLib().GetMeasureList(type)), m(added)
    {
        list.push_back(m);
    }
    // Ends the loan: the entry leaves the global list before it is deleted, so the list never
    // holds a dangling pointer. The pointer must still be in the list, because erase needs a valid
    // position.
    ~LibraryMeasurement()
    {
        list.erase(std::find(list.begin(), list.end(), m));
        delete m;
    }
};

struct MeasureOnSail {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

class MeasureGl : public GlTest {
protected:
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(MeasureGl, GirthsAreDrawnAsTheSceneListsHoldThem)
{
    for (SailKind kind : {SailKind::Main, SailKind::Spinnaker}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailMeasure& measure = sail->GetMeasure();
        LibraryMeasurement chord(sail->GetSailType(),
                                 new CUserMeasurement("Chord", "HalfLuffPoint", "HalfLeechPoint", false));
        measure.AddCustomMeas("Chord", 0.0);
        for (bool extra : {false, true}) {
            // Declared inside the loop, so the counts for one value of extra cannot run into those
            // for the other.
            LineList3D girths, others, custom;
            measure.GetGirths3D(extra, girths, others, custom);
            // With empty lists the comparisons below could pass on nothing drawn, so both must
            // hold segments first.
            ASSERT_GT(testsupport::SegmentCount(girths), 0);
            ASSERT_GT(testsupport::SegmentCount(custom), 0);
            const auto drawn = DrawnLineSegments([&] { measure.DrawGirthsGL(extra); });
            EXPECT_EQ(Count(drawn, kBlack), testsupport::SegmentCount(girths)) << referencedesigns::Name(kind);
            // The custom measurements draw themselves in red too.
            EXPECT_EQ(Count(drawn, kRed), testsupport::SegmentCount(others) + testsupport::SegmentCount(custom))
                << referencedesigns::Name(kind);
            // One map entry per colour: black and red are present, so a size of two rules out a
            // segment in a third colour.
            EXPECT_EQ(drawn.size(), 2u);
        }
    }
}

TEST_F(MeasureGl, EdgeGeodesicsFullInGreenAndTheUpperHalfInBlue)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailMeasure& measure = sail->GetMeasure();
    LineList3D full, half, unused;
    // On this sail the third list stays empty, which is checked below after the two colours are
    // matched.
    measure.GetLeechGeodesic3D(full, half, unused);
    auto drawn = DrawnLineSegments([&] { measure.DrawLeechGeodesicGL(); });
    EXPECT_EQ(Count(drawn, kGreen), testsupport::SegmentCount(full));
    EXPECT_EQ(Count(drawn, kBlue), testsupport::SegmentCount(half));
    EXPECT_GT(testsupport::SegmentCount(half), 0);
    EXPECT_EQ(testsupport::SegmentCount(unused), 0);

    LineList3D luffFull, luffHalf;
    measure.GetLuffGeodesic3D(luffFull, luffHalf, unused);
    drawn = DrawnLineSegments([&] { measure.DrawLuffGeodesicGL(); });
    EXPECT_EQ(Count(drawn, kGreen), testsupport::SegmentCount(luffFull));
    EXPECT_EQ(Count(drawn, kBlue), testsupport::SegmentCount(luffHalf));
    EXPECT_EQ(drawn.size(), 2u); // no throat line but on a dhow
}

TEST_F(MeasureGl, FoldLinesAreDrawnInTheCurrentColour)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailMeasure& measure = sail->GetMeasure();
    const Colour grey{0.5f, 0.5f, 0.5f};
    const auto drawn = DrawnLineSegments([&] {
        // The colour is set before the call and is none of those named above, so finding it shows
        // that DrawFannedGL set no colour of its own.
        glColor3f(grey[0], grey[1], grey[2]);
        measure.DrawFannedGL();
    });
    ASSERT_EQ(drawn.size(), 1u);
    // At least one segment between consecutive fold stations of either strip.
    const int stations = static_cast<int>(measure.GetFannedLuffFoldStations().size() +
                                          measure.GetFannedLeechFoldStations().size());
    EXPECT_EQ(measure.GetFannedLeechFoldStations().size(), 11u);
    // A strip with k stations has k - 1 gaps, so two strips have the sum less two: 11 and 11
    // stations would need at least 20 segments.
    EXPECT_GE(Count(drawn, grey), stations - 2);
}

TEST(CSailMeasureDrawTest, TheLeechGeodesicIsMarkedOnThePanelsOnlyOnceBuilt)
{
    MeasureOnSail s;
    std::unique_ptr<CBasicSail> sail = s.boat.Sail(SailKind::Genoa);
    CSailMeasure& measure = sail->GetMeasure();
    CSailCuttingPattern pattern;
    // Nothing has asked for the geodesic yet, so there is nothing to mark and the pattern stays
    // empty.
    measure.DrawLeechGeoPanels(&pattern);
    EXPECT_TRUE(pattern.GetRootZone().GetDetails().empty());
    // A null pattern is accepted; returning at all is the whole check.
    measure.DrawLeechGeoPanels(nullptr);

    LineList3D full, half, unused;
    // Called for its side effect, which is building the geodesic that DrawLeechGeoPanels marks;
    // the list also supplies the expected point count.
    measure.GetLeechGeodesic3D(full, half, unused);
    measure.DrawLeechGeoPanels(&pattern);
    const auto& details = pattern.GetRootZone().GetDetails();
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].kind, CSailZone::Detail::Line);
    EXPECT_EQ(details[0].size, -1.0);
    EXPECT_EQ(details[0].lineType, 0);
    // A polyline of k segments has k + 1 points, so 10 segments in the scene list would mean 11
    // points here.
    EXPECT_EQ(static_cast<int>(details[0].points.size()), testsupport::SegmentCount(full) + 1);
    EXPECT_EQ(details[0].points.front(), sail->GetClewSurface());

    // Forgotten with the sail's change until built again.
    measure.SetDirty();
    measure.DrawLeechGeoPanels(&pattern);
    // The one detail is the line added earlier. A second would mean that the geodesic had outlived
    // SetDirty.
    EXPECT_EQ(pattern.GetRootZone().GetDetails().size(), 1u);
}

TEST(CSailMeasureCustomTest, EntriesCarryTheMeasuredValueOfTheirMeasurement)
{
    MeasureOnSail s;
    std::unique_ptr<CBasicSail> sail = s.boat.Sail(SailKind::Main);
    auto* m = new CUserMeasurement("Chord", "HalfLuffPoint", "HalfLeechPoint", true);
    // From here the library entry owns m, which stays usable until the end of the test.
    LibraryMeasurement added(CBasicSail::Main, m);
    CSailMeasure& measure = sail->GetMeasure();
    // This read comes before the entry is added on purpose: it leaves the values fresh, so the new
    // entry has to be noticed without SetDirty.
    EXPECT_TRUE(measure.GetCustomMeasData().empty());
    // Added after the values were fresh: still measured at the next read.
    measure.AddCustomMeas("Chord", 7.0);
    ASSERT_EQ(measure.GetCustomMeasData().size(), 1u);
    const double value = m->GetValue(sail.get(), true);
    EXPECT_GT(value, 100000.0);
    EXPECT_EQ(measure.GetCustomMeasData()[0].measured, value);
    EXPECT_EQ(measure.GetCustomMeasData()[0].setValue, 7.0);

    // Replacing an entry measures the new one at once; the luff rope counts.
    measure.SetCustomMeasData("Chord", 8.0, 0);
    EXPECT_EQ(measure.GetCustomMeasList()[0].measured, value);
    sail->SetLuffRope(3000);
    measure.SetDirty();
    const double plain = m->GetValue(sail.get(), false);
    // The rope of 3000 lengthens a chord that starts at the luff, though a slanting chord gains a
    // little less than the full amount. The margin of 2000 allows for that, while a value that
    // ignored the rope would equal plain and fail.
    EXPECT_GT(measure.GetCustomMeasData()[0].measured, plain + 2000.0);
}

TEST(CSailMeasureBattenTest, EndDistancesRunFromTheHeadOrFromTheLuffRopeCrossing)
{
    MeasureOnSail s;
    std::unique_ptr<CBasicSail> sail = s.boat.Sail(SailKind::Main);
    sail->AddBattens(3, ParallelToWater, false);
    CSailMeasure& measure = sail->GetMeasure();
    const auto& battens = sail->GetBattenList();
    ASSERT_EQ(battens.size(), 3u);
    // The distances without a rope, kept to show below that the rope changes each of them.
    std::vector<double> plain;
    for (int i = 0; i < 3; ++i) {
        const Point3i H = sail->GetHead(true, MAST_MAX_BEND);
        const Point3i E = battens[i]->GetSection()->GetLeechPos();
        const double d = measure.GetBattenEndDistance(i);
        // Over the surface: no shorter than the chord, not much longer.
        EXPECT_GE(d, (Point3d(H) - Point3d(E)).norm() - 10.0) << i;
        // For a chord of 100000 the distance may lie from 99990 up to just under 110000: the
        // surface path cannot be shorter than the straight line, apart from a slack of 10.
        EXPECT_LT(d, 1.1 * (Point3d(H) - Point3d(E)).norm()) << i;
        plain.push_back(d);
    }
    // Three battens have the indices 0 to 2, so -1 and 3 are the nearest ones outside on either
    // side, and both give zero.
    EXPECT_EQ(measure.GetBattenEndDistance(-1), 0.0);
    EXPECT_EQ(measure.GetBattenEndDistance(3), 0.0);

    constexpr int kRope = 5000;
    sail->SetLuffRope(kRope);
    // The distances are read again after the rope is set, so whatever the measure kept from the
    // first loop must be dropped.
    measure.SetDirty();
    for (int i = 0; i < 3; ++i) {
        const Point3i H = sail->GetHead(true, MAST_MAX_BEND);
        // Forward is towards smaller x, so the rope length is subtracted from the head's x alone.
        const Point3i A(H.x - kRope, H.y, H.z);
        const Point3i E = battens[i]->GetSection()->GetLeechPos();
        const double d = measure.GetBattenEndDistance(i);
        // From the head moved forward, to the luff and on over the surface.
        EXPECT_GE(d, (Point3d(A) - Point3d(E)).norm() - 10.0) << i;
        EXPECT_NE(d, plain[i]) << i;
    }
}

} // namespace
