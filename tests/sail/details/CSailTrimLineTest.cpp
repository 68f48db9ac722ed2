// Trim lines: their record, their position and length in either form, their edges on
// the surface, their drawing, marks and drag.
#include "sail/details/CSailTrimLine.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

namespace {

using referencedesigns::SailKind;
using Kind = platform::RecordingCanvas::Kind;

// Hands every test the same sail, built once at the first call. The boat is a static of its own,
// declared before the sail made from it, so it is also destroyed after the sail. The surface is
// asked for before the sail is first handed out. Changes made to this sail, such as the stripe
// colour set in the drawing test, stay in place for tests that run later in the same process.
CBasicSail& Main()
{
    static referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    static std::unique_ptr<CBasicSail> main = [] {
        std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
        sail->GetSurface(0.0);
        return sail;
    }();
    return *main;
}

// Takes ownership of the array that the line returns and copies its n points into a vector. A null
// result becomes an empty vector, so callers check the size before they use front() or back().
std::vector<Point3i> Edge(const CSailTrimLine& line, bool top)
{
    int n = 0;
    std::unique_ptr<Point3i[]> p(top ? line.GetPointsTop(Main(), n) : line.GetPointsBot(Main(), n));
    return p ? std::vector<Point3i>(p.get(), p.get() + n) : std::vector<Point3i>();
}

TEST(CSailTrimLineTest, DefaultRecordMatchesItsGoldenBytesAndTheFirstSchemaReadsAllSevenFields)
{
    CSailTrimLine line;
    EXPECT_EQ(testsupport::Store(line), testsupport::Golden("sail/CSailTrimLine_default.bin"));
    testsupport::Load(line, testsupport::StoreWith([](CArchive& ar) {
                          testsupport::WriteClassRecord(ar, "CSailTrimLine", 1);
                          // The two flags say which form counts. The first is true, so the
                          // position is the absolute 300000 and the relative 0.25 is passed over;
                          // the second is false, so the length is the relative 0.4 and not the
                          // absolute 50000.
                          ar << 0.25 << 300000.0 << true << 0.4 << 50000.0 << false << 0.1;
                      }));
    EXPECT_EQ(line.GetSortParam(), 300000.0);
    EXPECT_EQ(line.GetAngle(), 0.1);
    EXPECT_EQ(line.GetLength(Main(), false), 0.4);
    EXPECT_EQ(line.GetLuffPosition(Main(), true), 300000.0);
    // The relative position is worked out from the absolute one that counts, so the stored 0.25
    // must not come back here.
    EXPECT_DOUBLE_EQ(line.GetLuffPosition(Main(), false), 300000.0 / Main().GetLuffLength());
}

TEST(CSailTrimLineTest, LengthsConvertThroughTheWidthAtTheLuffPosition)
{
    CSailTrimLine line;
    line.SetLuffPositionSettingAbs(true);
    line.SetLuffPositionAbs(Main().GetLuffLength() * 0.5);
    line.SetLuffPositionRelative(0.9); // not the one that counts
    line.SetLengthSettingAbs(true);
    line.SetLengthAbs(60000.0);
    int n = 0;
    // Half the luff length is 50 percent, so the cut at 50.0 is the one whose length the line has
    // to take as its local width.
    std::unique_ptr<Point3i[]> cut(Main().GetCrossCutPoints(50.0, 50.0, n));
    const double width = GeomUtil::SumLength(cut.get(), n);
    EXPECT_DOUBLE_EQ(line.GetLocalSailWidth(Main()), width);
    EXPECT_DOUBLE_EQ(line.GetLength(Main(), false), 60000.0 / width);
    line.SetLengthSettingAbs(false);
    line.SetLengthRelative(0.25);
    EXPECT_DOUBLE_EQ(line.GetLength(Main(), true), 0.25 * width);

    // Where the sail has no width a fraction of it cannot be had: the stored one stays.
    CBasicSail empty;
    testsails::MakeSail(empty, CBasicSail::Main, 0, 0);
    // Makes the absolute length count again, so that asking for the relative one needs a division
    // by the width. At width 0 the result is the 0.25 set above.
    line.SetLengthSettingAbs(true);
    ASSERT_EQ(line.GetLocalSailWidth(empty), 0.0);
    EXPECT_EQ(line.GetLength(empty, false), 0.25);
}

TEST(CSailTrimLineTest, EdgesLeaveTheLuffPointAndSpreadByTheAngle)
{
    CSailTrimLine line;
    line.SetLuffPositionRelative(0.5);
    line.SetLengthSettingAbs(true);
    line.SetLengthAbs(80000.0);
    const std::vector<Point3i> top = Edge(line, true), bottom = Edge(line, false);
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top, bottom); // angle 0
    // The points hold whole units, so the summed length may miss 80000 slightly; hence the
    // tolerance of 2.
    EXPECT_NEAR(GeomUtil::SumLength(const_cast<Point3i*>(top.data()), static_cast<int>(top.size())), 80000.0, 2.0);
    EXPECT_GT(top.back().x, top.front().x); // aft of the luff
    line.SetAngle(0.2);
    const std::vector<Point3i> up = Edge(line, true), down = Edge(line, false);
    ASSERT_GE(up.size(), 2u);
    ASSERT_GE(down.size(), 2u);
    // The angle turns the edges about a common luff point: the first points stay equal while the
    // aft ends part, the top one ending higher.
    EXPECT_EQ(up.front(), down.front());
    EXPECT_GT(up.back().z, down.back().z);

    CSailCuttingPattern pattern;
    line.DrawToPanels(&pattern, &Main());
    const auto& d = pattern.GetRootZone().GetDetails();
    // One detail for each edge, the top one first, with the same points that the edge getters
    // return.
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].points, up);
    EXPECT_EQ(d[1].points, down);
    EXPECT_EQ(d[0].size, -1.0);
    EXPECT_EQ(d[0].lineType, 0);
}

TEST(CSailTrimLineTest, SideViewDrawsBothEdgesAndTheHandleAtTheLuffEnd)
{
    CSailTrimLine line;
    line.SetLuffPositionRelative(0.4);
    line.SetLengthRelative(0.3);
    line.SetAngle(0.1);
    Main().SetTrimStripeCol(colourRef(static_cast<unsigned char>(9), static_cast<unsigned char>(8), static_cast<unsigned char>(7)));
    const Point2i origin(400, 900);
    const double scale = 0.0005;
    // Mirroring changes the sign of x only; heights on the screen are the same in both passes.
    for (const bool mirror : {false, true}) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> handles;
        line.Draw(g, ViewAxisType_t{2}, origin, scale, &Main(), 3, &handles, mirror);
        const auto polylines = canvas.OfKind(Kind::Polyline);
        ASSERT_FALSE(polylines.empty());
        EXPECT_EQ(polylines[0].pen.colour, (platform::Rgba{9, 8, 7, 255}));
        ASSERT_EQ(handles.size(), 1u);
        const Point3i luffEnd = Edge(line, true).front();
        const double sx = mirror ? -scale : scale;
        // Screen y grows downward, so z is subtracted. Adding 0.5 and taking the floor rounds
        // halves up for negative values too: -2.5 gives -2, while a plain cast of -2.5 + 0.5 would
        // agree only because it is whole; -2.7 gives -3, where the cast would give -2.
        EXPECT_EQ(handles.front()->screenPoint, Point2i(static_cast<int>(std::floor(origin.x + luffEnd.x * sx + 0.5)),
                                                        static_cast<int>(std::floor(origin.y - luffEnd.z * scale + 0.5))));
        EXPECT_EQ(handles.front()->index, 3);
        EXPECT_EQ(handles.front()->objectType, object_type{14});
        EXPECT_EQ(canvas.OfKind(Kind::FillEllipse).size(), 1u);
        // The list holds plain pointers and does not free them, so the handle that Draw added is
        // deleted here in each pass.
        delete handles.front();
    }
}

TEST(CSailTrimLineTest, DragSetsBothLuffPositionsUnclampedAndKeepsThemWithoutAHeight)
{
    const Point2i origin(400, 900);
    const double scale = 0.0005;
    // Gives the screen row of a sail point in the side view, with the model z as its height.
    auto y = [&](const Point3i& p) { return UiUtils::AppToScreen(Point2d(p.x, p.z), origin, scale, false, 0.0).y; };
    const int yt = y(Main().GetOrigin(MAST_MAX_BEND)), hy = y(Main().GetHead(false, MAST_MAX_BEND));
    struct Case {
        int screenY;
        double rel;
    };
    // The first case puts the handle on the tack row. The second puts it as far above the head as
    // the head is above the tack: with the tack on row 900 and the head on row 400 that is row
    // -100, and (900 + 100) / 500 = 2.0. A position limited to the luff would stop at 1.0.
    for (const Case c : {Case{yt, 0.0}, Case{hy - (yt - hy), 2.0}}) {
        CSailTrimLine line;
        selectPoint handle(Point2i(0, c.screenY), Point2d(0, 0), 5, 0, axis_type{0}, object_type{14}, 0);
        line.UpdateUI(&handle, origin, scale, &Main(), false, 0.0);
        EXPECT_DOUBLE_EQ(line.GetLuffPosition(Main(), false), c.rel);
        // Switching the form that counts reads the stored absolute position, which shows that the
        // drag wrote both forms.
        line.SetLuffPositionSettingAbs(true);
        EXPECT_DOUBLE_EQ(line.GetLuffPosition(Main(), true), Main().GetLuffLength() * c.rel);
    }
    // A view scaled to nothing puts head and tack on one row: nothing changes.
    CSailTrimLine line;
    // The two values do not match each other, so a drag that rewrote either one from the other
    // would be noticed.
    line.SetLuffPositionRelative(0.3);
    line.SetLuffPositionAbs(1234.0);
    selectPoint handle(Point2i(0, 10), Point2d(0, 0), 5, 0, axis_type{0}, object_type{14}, 0);
    line.UpdateUI(&handle, origin, 0.0, &Main(), false, 0.0);
    EXPECT_EQ(line.GetLuffPosition(Main(), false), 0.3);
    line.SetLuffPositionSettingAbs(true);
    EXPECT_EQ(line.GetLuffPosition(Main(), true), 1234.0);
}

} // namespace
