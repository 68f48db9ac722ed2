// Fibre density and distance measures: their records, where new ones lie, the value
// per inch, the ends of defined measures, labels, drawing, picking and dragging.
#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "geometry/fiberSelectPoint.h"
#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"
#include "support/LittleEndianBytes.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

namespace fibremeasures_test {

using testsupport::LittleEndianBytes;
using testsupport::TestMold;

constexpr double kFoot = 1000000.0;
constexpr double kLuff = 2000000.0;
constexpr double kHeadAft = 200000.0;

LittleEndianBytes Ends(int x1, int y1, int z1, int x2, int y2, int z2)
{
    LittleEndianBytes e;
    e.I32(x1).I32(y1).I32(z1).I32(x2).I32(y2).I32(z2);
    return e;
}

TEST(FiberMeasuresTest, DefaultRecordsMatchTheGoldenBytes)
{
    CFiberDensityMeasure density;
    LittleEndianBytes d;
    d.NewClass("CFiberDensityMeasure", 1).Append(Ends(1, 0, 1, 1, 0, 1));
    EXPECT_EQ(testsupport::Store(density), d.b);
    EXPECT_EQ(testsupport::Store(density), testsupport::Golden("fibres/CFiberDensityMeasure_default.bin"));

    CFiberDensityMeasureDefined defined;
    LittleEndianBytes f;
    f.NewClass("CFiberDensityMeasure", 1).Append(Ends(1, 0, 1, 1, 0, 1)).NewClass("CFiberDensityMeasureDefined", 2);
    f.I32(0).F64(0.0).I32(0).I32(0).U8(0).U8(0).F64(0.0).F64(0.0);
    EXPECT_EQ(testsupport::Store(defined), f.b);
    EXPECT_EQ(testsupport::Store(defined), testsupport::Golden("fibres/CFiberDensityMeasureDefined_default.bin"));

    CFiberDistMeasure distance;
    LittleEndianBytes g;
    g.NewClass("CFiberDistMeasure", 1).Append(Ends(1, 0, 1, 1, 0, 1));
    EXPECT_EQ(testsupport::Store(distance), g.b);
    EXPECT_EQ(testsupport::Store(distance), testsupport::Golden("fibres/CFiberDistMeasure_default.bin"));
}

TEST(FiberMeasuresTest, RecordsReadBackTheirEndsAndDefinitions)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    CFiberDensityMeasureDefined defined(&mold, EdgeEnum::Leech, 0.25, true, 0.1, false, 42000.5);
    defined.SetP1(Point3i(5, 6, 7));
    CFiberDensityMeasureDefined read;
    testsupport::Load(read, testsupport::Store(defined));
    EXPECT_EQ(read.GetP1(), Point3i(5, 6, 7));
    EXPECT_EQ(read.GetEdgeType(), EdgeEnum::Leech);
    EXPECT_EQ(read.GetMeasDist(), 42000);
    EXPECT_DOUBLE_EQ(read.GetDistanceFrac(), 42000.5);
    EXPECT_TRUE(read.GetUseStartFrac());

    // Schema 1 ends after the distances: the flags and values stay as they were.
    LittleEndianBytes old;
    old.NewClass("CFiberDensityMeasure", 1).Append(Ends(1, 2, 3, 4, 5, 6)).NewClass("CFiberDensityMeasureDefined", 1);
    old.I32(1).F64(0.5).I32(100).I32(200);
    CFiberDensityMeasureDefined older(&mold, EdgeEnum::Foot, 0.0, true, 0.3, true, 0.7);
    testsupport::Load(older, old.b);
    EXPECT_EQ(older.GetEdgeType(), EdgeEnum::Luff);
    EXPECT_EQ(older.GetStartDist(), 100);
    EXPECT_TRUE(older.GetUseStartFrac());
    EXPECT_DOUBLE_EQ(older.GetDistanceFrac(), 0.7);
    EXPECT_EQ(older.GetP2(), Point3i(4, 5, 6));
    EXPECT_THROW(testsupport::Load(older, std::vector<BYTE>(old.b.begin(), old.b.end() - 3)), CArchiveException);
}

// A measure record of the class named with the ends given.
template <class Measure>
void MeasureReadWithEnds(Measure& measure, const char* kind, const int (&ends)[6])
{
    LittleEndianBytes b;
    b.NewClass(kind, 1).Append(Ends(ends[0], ends[1], ends[2], ends[3], ends[4], ends[5]));
    testsupport::Load(measure, b.b);
}

// The ends are model units, measured between: one beyond a stored length's reach
// (1 km) is refused before the measure takes anything; ends at it read.
template <class Measure>
void MeasureEndsWithinReach(const char* kind)
{
    SCOPED_TRACE(kind);
    for (int far : {INT_MAX, INT_MIN, 100000001, -100000001}) {
        SCOPED_TRACE(far);
        for (int coordinate = 0; coordinate < 6; ++coordinate) {
            int ends[6] = {5, 6, 7, 8, 9, 10};
            ends[coordinate] = far;
            Measure kept;
            EXPECT_THROW(MeasureReadWithEnds(kept, kind, ends), CArchiveException) << coordinate;
            EXPECT_EQ(kept.GetP1(), Point3i(1, 0, 1));
            EXPECT_EQ(kept.GetP2(), Point3i(1, 0, 1));
        }
    }
    Measure read;
    MeasureReadWithEnds(read, kind, {-100000000, 0, 100000000, 100000000, 0, -100000000});
    EXPECT_EQ(read.GetP2(), Point3i(100000000, 0, -100000000));
}

TEST(FiberMeasuresTest, AnEndBeyondAStoredLengthsReachIsRefused)
{
    MeasureEndsWithinReach<CFiberDensityMeasure>("CFiberDensityMeasure");
    MeasureEndsWithinReach<CFiberDistMeasure>("CFiberDistMeasure");
}

TEST(FiberMeasuresTest, NewMeasuresLieWhereTheirMoldPutsThem)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    CFiberDensityMeasure onMold(&mold);
    EXPECT_EQ(onMold.GetP1(), Point3i(0, 0, 1000000));
    EXPECT_EQ(onMold.GetP2(), Point3i(600000, 0, 1000000));
    CFiberDensityMeasure none(nullptr);
    EXPECT_EQ(none.GetP1(), Point3i(1, 0, 1));

    CFiberDistMeasure distance(&mold);
    EXPECT_EQ(distance.GetP2(), Point3i(1000000, 0, 0));
    EXPECT_FALSE(distance.IsDistanceValid());
    EXPECT_DOUBLE_EQ(distance.GetDistance(), kFoot);
    EXPECT_TRUE(distance.IsDistanceValid());
    distance.SetP2(Point3i(0, 0, 300000));
    EXPECT_DOUBLE_EQ(distance.GetDistance(), 300000.0);
    // Loading measures again on the next query.
    testsupport::Load(distance, testsupport::Store(distance));
    EXPECT_FALSE(distance.IsDistanceValid());

    // Without a mold the stored distance stands and stays unmeasured.
    CFiberDistMeasure loose;
    EXPECT_DOUBLE_EQ(loose.GetDistance(), 0.0);
    EXPECT_FALSE(loose.IsDistanceValid());
}

TEST(FiberMeasuresTest, DensityIsCrossingsPerInchOfLine)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    CSailFiberBundle bundle(CSailFiberBundle::free_end, CSailFiberBundle::free_end, 0, 0, &mold, false);
    BezierCurveD a, b;
    const Point3d pa[4] = {{0.1, 0, 0.4}, {0.2, 0, 0.4}, {0.3, 0, 0.4}, {0.5, 0, 0.4}};
    const Point3d pb[4] = {{0.1, 0, 0.41}, {0.2, 0, 0.41}, {0.3, 0, 0.41}, {0.5, 0, 0.41}};
    a.SetControlPoints(pa);
    b.SetControlPoints(pb);
    bundle.SetEdgeCurve(0, a);
    bundle.SetEdgeCurve(1, b);
    bundle.SetNumPaths(18);

    // Ten inches across all twenty paths.
    CFiberDensityMeasure m;
    m.SetP1(Point3i(300000, 0, 795000));
    m.SetP2(Point3i(300000, 0, 820400));
    m.AddDensity(99.0);
    m.ResetMeasure(0);
    m.AddBundle(&bundle);
    m.FinaliseMeasure();
    EXPECT_NEAR(m.GetDensity(), 2.0, 1e-8);

    // Ends less than a unit apart have no length to spread over.
    CFiberDensityMeasure dot;
    dot.SetP1(Point3i(300000, 0, 810000));
    dot.SetP2(Point3i(300000, 0, 810000));
    dot.ResetMeasure(0);
    dot.AddDensity(3.0);
    dot.FinaliseMeasure();
    EXPECT_EQ(dot.GetDensity(), 0.0);
}

TEST(FiberMeasuresTest, DefinedMeasuresPlaceTheirEndsFromTheirEdge)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    // At mid height the leech is at x = 600000 and the luff at 0. The line of a luff
    // definition runs square to the luff, level; that of a leech definition square to
    // the leech, down to the luff at z = 760000.
    struct Case {
        EdgeEnum::EdgeType edge;
        bool fractions;
        double start, end;
        Point3i p1, p2;
    };
    for (const Case& c : {Case{EdgeEnum::Leech, true, 0.1, 0.9, {540000, 0, 976000}, {60000, 0, 784000}},
                          Case{EdgeEnum::Luff, true, 0.1, 0.9, {60000, 0, 1000000}, {540000, 0, 1000000}},
                          Case{EdgeEnum::Luff, false, 10000, 50000, {10000, 0, 1000000}, {50000, 0, 1000000}}}) {
        CFiberDensityMeasureDefined m(&mold, c.edge, 0.5, c.fractions, c.start, c.fractions, c.end);
        m.ResetMeasure(3);
        EXPECT_NEAR(m.GetP1().x, c.p1.x, 1) << c.edge << c.fractions;
        EXPECT_NEAR(m.GetP1().z, c.p1.z, 1) << c.edge << c.fractions;
        EXPECT_NEAR(m.GetP2().x, c.p2.x, 1) << c.edge << c.fractions;
        EXPECT_NEAR(m.GetP2().z, c.p2.z, 1) << c.edge << c.fractions;
        EXPECT_EQ(m.GetMachineId(), 3);
    }
    // Foot, head and midline definitions leave the ends where they were.
    for (const EdgeEnum::EdgeType e : {EdgeEnum::Foot, EdgeEnum::Head, EdgeEnum::Midline}) {
        CFiberDensityMeasureDefined m(&mold, e, 0.5, true, 0.1, true, 0.9);
        const Point3i before = m.GetP1();
        m.ResetMeasure(0);
        EXPECT_EQ(m.GetP1(), before) << e;
    }
}

TEST(FiberMeasuresTest, LabelsOfPlainAndDefinedMeasures)
{
    CFiberDensityMeasure plain;
    EXPECT_STREQ(plain.GetName(4), "4");
    CFiberDensityMeasureDefined defined(nullptr, EdgeEnum::Luff, 0.5, true, 0.1, true, 0.9);
    EXPECT_STREQ(defined.GetName(0), "Luff 50.0%(10.0%;90.0%)");
    // The copy a layout stamps from the library carries the definition.
    CFiberDensityMeasureDefined stamped(nullptr, &defined);
    EXPECT_STREQ(stamped.GetName(0), "Luff 50.0%(10.0%;90.0%)");
}

TEST(FiberMeasuresTest, DraggingAnEndOnStoredMatricesPutsItOnTheMold)
{
    TestMold mold(kFoot, kLuff, kHeadAft, 40000.0);
    // A front view looking along -y: window x = model x / 10000, window y = z / 5000.
    double modelview[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    double projection[16] = {1e-6, 0, 0, 0, 0, 1e-6, 0, 0, 0, 0, -1e-7, 0, -1, -1, 0, 1};
    int viewport[4] = {0, 0, 200, 400};
    CFiberDensityMeasure m(&mold);
    m.SetGLMatrices(modelview, projection, viewport);
    fiberSelectPoint pick(Point2i(0, 200), m.GetP1(), 5, 0, 0, static_cast<fiberSelType_t>(1));
    m.UpdateUI(&pick, Point2i(25, 200));
    EXPECT_EQ(m.GetP1().x, 250000);
    EXPECT_EQ(m.GetP1().z, 1000000);
    EXPECT_NEAR(m.GetP1().y, mold.Depth(250000, 1000000), 1.0);
    const Point3i p2 = m.GetP2();
    pick.index = 2;
    m.UpdateUI(&pick, Point2i(50, 50));
    EXPECT_EQ(m.GetP2(), p2);

    TestMold flat(kFoot, kLuff, kHeadAft);
    CFiberDistMeasure d(&flat);
    d.SetGLMatrices(modelview, projection, viewport);
    fiberSelectPoint end(Point2i(100, 0), d.GetP2(), 5, 1, 0, static_cast<fiberSelType_t>(2));
    d.UpdateUI(&end, Point2i(50, 0));
    EXPECT_EQ(d.GetP2(), Point3i(500000, 0, 0));
    EXPECT_DOUBLE_EQ(d.GetDistance(), 500000.0);

    // A defined measure's ends are never dragged.
    CFiberDensityMeasureDefined defined(&mold, EdgeEnum::Luff, 0.5, true, 0.1, true, 0.9);
    defined.SetGLMatrices(modelview, projection, viewport);
    const Point3i before = defined.GetP1();
    pick.index = 0;
    defined.UpdateUI(&pick, Point2i(25, 200));
    EXPECT_EQ(defined.GetP1(), before);
}

class FiberMeasuresGlTest : public GlTest {};

TEST_F(FiberMeasuresGlTest, SelectedMeasuresDrawHandlesAndGivePickRecords)
{
    TestMold mold(kFoot, kLuff, kHeadAft);
    CFiberDensityMeasure m(&mold);
    CFiberDistMeasure d(&mold);
    std::list<fiberSelectPoint*> picks;
    // Unselected: one line in the settings' colour and no records.
    const colourRef c = GetGlobalSettings()->GetFiberDPIColor();
    const auto plain = DrawnLineSegments([&] { m.DrawGL(&picks, 3); });
    EXPECT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.count(Rgb{c.r, c.g, c.b}), 1u);
    EXPECT_TRUE(picks.empty());

    // Selected: the handles are drawn too, and each end gives a record.
    m.SetSelected(true);
    d.SetSelected(true);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1e7, 1e7, -1e7, 1e7, -1e7, 1e7);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m.DrawGL(&picks, 3);
    d.DrawGL(&picks, 1);
    ASSERT_EQ(picks.size(), 4u);
    const fiberSelectPoint* first = picks.front();
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(first->ownerId, 3);
    EXPECT_EQ(first->pickRadius, 5);
    EXPECT_EQ(static_cast<int>(first->selType), 1);
    EXPECT_EQ(first->modelPoint, m.GetP1());
    // The end's window position in the 64-pixel view of +-1e7 seen along z.
    EXPECT_EQ(first->screenPoint, Point2i(32, 32));
    EXPECT_EQ(static_cast<int>(picks.back()->selType), 2);
    EXPECT_EQ(picks.back()->index, 1);
    EXPECT_EQ(picks.back()->ownerId, 1);
    for (fiberSelectPoint* p : picks)
        delete p;

    // A hidden measure draws nothing.
    m.SetShow(false);
    EXPECT_TRUE(DrawnLineSegments([&] { m.DrawGL(nullptr, 0); }).empty());
}

} // namespace fibremeasures_test
