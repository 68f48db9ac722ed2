// Stack seams across a patch ply's flat outline and the stack panels cut between them:
// a square ply laid by hand, tack and clew plies of the reference main, a spinnaker's
// tack ply mirrored onto its clew, and the stored settings.
#include "patches/CPatchStackSeams.h"

#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::Near;

constexpr double kSide = 120000.0; // 1.2 m

// Points evenly spaced from a to b, both ends included.
std::vector<Point2d> EvenRun(Point2d a, Point2d b, int n = 5)
{
    std::vector<Point2d> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(a + (b - a) * (static_cast<double>(i) / (n - 1)));
    return pts;
}

// A square ply with its corner at the origin: edge run 2 up the y axis, edge run 3
// along the x axis, the free outline round the far corner from the end of one to the
// end of the other.
struct SquarePly {
    std::vector<Point2d> e2 = EvenRun(Point2d(0, 0), Point2d(0, kSide));
    std::vector<Point2d> e3 = EvenRun(Point2d(0, 0), Point2d(kSide, 0));
    std::vector<Point2d> e1 = {Point2d(0, kSide), Point2d(kSide / 2, kSide), Point2d(kSide, kSide),
                               Point2d(kSide, kSide / 2), Point2d(kSide, 0)};

    void Lines(CPatchStackSeams& seams, CSailPatch& patch, bool upsideDown = false)
    {
        seams.BuildSeamLines(patch, e1.data(), n(e1), e2.data(), n(e2), e3.data(), n(e3), false, upsideDown);
    }
    void Panels(CPatchStackSeams& seams, CSailPatch& patch)
    {
        seams.BuildPanels(patch, e1.data(), n(e1), e2.data(), n(e2), e3.data(), n(e3), false, false);
    }
    static int n(const std::vector<Point2d>& v) { return static_cast<int>(v.size()); }
};

// The smallest and largest x of the points.
std::pair<double, double> XExtent(const std::vector<Point2d>& pts)
{
    double lo = 1e300;
    double hi = -1e300;
    for (const Point2d& p : pts) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    return {lo, hi};
}

double Area(std::vector<Point2d> polygon)
{
    polygon.pop_back();
    return std::abs(GeomUtil::GetPolygonArea(polygon.data(), static_cast<int>(polygon.size())));
}

double SeamAngle(const PatchSeamLine& s) { return std::atan2(s.farPoint.y - s.nearPoint.y, s.farPoint.x - s.nearPoint.x); }

// The two directions are parallel or opposite.
bool Parallel(const Point2d& u, const Point2d& v, double tol)
{
    return std::abs(u.x * v.y - u.y * v.x) <= tol * u.norm() * v.norm();
}

class CPatchStackSeamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = GetGlobalSettings();
        ASSERT_NE(settings, nullptr);
        fromOutline = settings->GetStackPatchSeamsFromOutline();
        settings->SetStackPatchSeamsFromOutline(false);
    }
    void TearDown() override { settings->SetStackPatchSeamsFromOutline(fromOutline); }

    CPatchLayer* AddStackPly(CBasicSail& sail, PatchLocation::Type location, double size = 20.0)
    {
        int index = 0;
        CSailPatch* patch = sail.GetPatch(location, 0, index);
        auto* ply = new CPatchLayer(&sail, patch, size, size, CPatchLayer::Stack, true, false);
        patch->GetLayerList().push_back(ply);
        return ply;
    }

    GlobalSettings* settings = nullptr;
    bool fromOutline = false;
    CSailPatch patch{nullptr, PatchLocation::Tack};
    SquarePly square;
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CPatchStackSeamsTest, SeamsLieOneClothWidthLessTheSeamApartAlongTheChosenReference)
{
    struct Case {
        int alignment;
        bool upsideDown;
        // Seams run along y (x fixed at the listed values) or along x.
        bool alongY;
    };
    // 500 mm cloth, 10 mm seams: 490 mm apart; the runs lie on their chords, so the
    // first seam is one step from the reference. Laid upside down, the two edge
    // references change places.
    for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{0, true, false}, Case{1, true, true}}) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " upside down " << c.upsideDown);
        CPatchStackSeams seams;
        seams.SetAlignment(c.alignment);
        square.Lines(seams, patch, c.upsideDown);
        ASSERT_EQ(seams.GetNumSeams(), 2);
        for (int i = 0; i < 2; ++i) {
            const PatchSeamLine& s = seams.GetSeamLines()[static_cast<size_t>(i)];
            const double at = 49000.0 * (i + 1);
            for (const Point2d& p : {s.farPoint, s.nearPoint})
                EXPECT_NEAR(c.alongY ? p.x : p.y, at, 1e-6);
            // Each seam ends on the outline at both sides.
            EXPECT_NEAR(std::abs(c.alongY ? s.farPoint.y - s.nearPoint.y : s.farPoint.x - s.nearPoint.x), kSide,
                        1e-6);
        }
    }
}

TEST_F(CPatchStackSeamsTest, BisectorSeamsStartOnTheBaseLineAndRunInSteppingOrder)
{
    CPatchStackSeams seams;
    seams.SetAlignment(CStackPatchPanel::AlignBisector);
    square.Lines(seams, patch);
    // Through the corner along the diagonal, then one step to either side: the far
    // corner is 849 mm from the diagonal, so one seam fits each way.
    ASSERT_EQ(seams.GetNumSeams(), 3);
    const double diagonalOffset[] = {-49000.0, 0.0, 49000.0};
    for (size_t i = 0; i < 3; ++i) {
        const PatchSeamLine& s = seams.GetSeamLines()[i];
        EXPECT_NEAR(std::abs(std::sin(SeamAngle(s))), std::sqrt(0.5), 1e-9) << i;
        // Signed distance from the diagonal x = y, toward +x.
        EXPECT_NEAR((s.nearPoint.x - s.nearPoint.y) / std::sqrt(2.0), diagonalOffset[i], 1e-6) << i;
    }
}

TEST_F(CPatchStackSeamsTest, NothingIsBuiltWithoutRoomBetweenTheSeamsOrAReference)
{
    CPatchStackSeams seams;
    seams.SetClothWidth(1000);
    square.Lines(seams, patch);
    EXPECT_EQ(seams.GetNumSeams(), 0);
    // Lined up with a sail edge, a patch with no sail edge to follow has no seams.
    seams.SetClothWidth(50000);
    seams.SetAlignment(CStackPatchPanel::AlignBySailEdge);
    CSailPatch head(nullptr, PatchLocation::Head);
    square.Lines(seams, head);
    EXPECT_EQ(seams.GetNumSeams(), 0);
    // An alignment the design does not know builds nothing either.
    seams.SetAlignment(7);
    square.Lines(seams, patch);
    EXPECT_EQ(seams.GetNumSeams(), 0);

    // Without seams the ply is one panel: edge run 2, the outline and edge run 3 back
    // to the corner.
    seams.SetAlignment(0);
    seams.SetClothWidth(1000);
    square.Panels(seams, patch);
    ASSERT_EQ(seams.GetNumPanels(), 1);
    const std::vector<Point2d> outline = seams.GetPanel(0)->GetOutline();
    ASSERT_FALSE(outline.empty());
    EXPECT_EQ(outline.front(), Point2d(0, 0));
    EXPECT_EQ(outline.back(), Point2d(0, 0));
    EXPECT_NEAR(Area(outline), kSide * kSide, 1e-3);
}

TEST_F(CPatchStackSeamsTest, PanelsLieBetweenTheSeamsAndReachUnderTheNextByTheSeamWidth)
{
    CPatchStackSeams seams;
    square.Panels(seams, patch);
    ASSERT_EQ(seams.GetNumSeams(), 2);
    ASSERT_EQ(seams.GetNumPanels(), 3);
    // Each panel's strip, its end seam carried 10 mm past the seam under the next panel.
    const std::pair<double, double> strip[] = {{0.0, 50000.0}, {49000.0, 99000.0}, {98000.0, kSide}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CStackPatchPanel* panel = seams.GetPanel(i);
        const std::vector<Point2d> outline = panel->GetOutline();
        ASSERT_GE(outline.size(), 4u);
        EXPECT_TRUE(Near(outline.front(), outline.back(), 1.0));
        const auto [lo, hi] = XExtent(outline);
        EXPECT_NEAR(lo, strip[i].first, 1e-6);
        EXPECT_NEAR(hi, strip[i].second, 1e-6);
        EXPECT_NEAR(Area(outline), (strip[i].second - strip[i].first) * kSide, 1.0);
    }
    // The first panel has no start seam, the last no end seam and no overlap; the end
    // seam line stays on the outline where the seam is.
    EXPECT_TRUE(seams.GetPanel(0)->GetStartSeam().empty());
    EXPECT_TRUE(seams.GetPanel(2)->GetEndSeam().empty());
    EXPECT_EQ(seams.GetPanel(2)->GetSeamAllowance(), 0.0);
    EXPECT_EQ(seams.GetPanel(1)->GetSeamAllowance(), 1000.0);
    for (const Point2d& p : seams.GetPanel(1)->GetEndSeamLine())
        EXPECT_NEAR(p.x, 98000.0, 1e-6);

    // No overlap leaves every end seam on its seam line.
    seams.SetSeamWidth(0);
    square.Panels(seams, patch);
    ASSERT_EQ(seams.GetNumPanels(), 3);
    for (int i = 0; i < 2; ++i)
        for (const Point2d& p : seams.GetPanel(i)->GetEndSeam())
            EXPECT_NEAR(p.x, 50000.0 * (i + 1), 1e-6) << i;
}

TEST_F(CPatchStackSeamsTest, ARunEnteringTheStripTwiceFillsBothOutlinePieces)
{
    // A comb crossing the strip 0 < x < 1000 three times: the first part, and the last
    // in place of the second; the 0.3 mm sliver past the end is dropped.
    const std::vector<Point2d> comb = {Point2d(-500, 0),    Point2d(1500, 0),    Point2d(1500, 1000),
                                       Point2d(-500, 1000), Point2d(-500, 2000), Point2d(1500, 2000),
                                       Point2d(1500, 3000), Point2d(970, 3000)};
    std::vector<Point2d> first;
    std::vector<Point2d> second;
    CStackPatchPanel::ClipRunToStrip(first, second, comb.data(), static_cast<int>(comb.size()), Point2d(0, 0),
                                     Point2d(0, 10), Point2d(1000, 0), Point2d(1000, 10));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(Near(first[0], Point2d(0, 0), 1e-6));
    EXPECT_TRUE(Near(first[1], Point2d(1000, 0), 1e-6));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(Near(second[0], Point2d(0, 2000), 1e-6));
    EXPECT_TRUE(Near(second[1], Point2d(1000, 2000), 1e-6));
}

TEST_F(CPatchStackSeamsTest, MirroredCopyTakesTheOtherPlysSeamsAndPanelsKeepingItsSettings)
{
    CPatchStackSeams source;
    square.Panels(source, patch);
    CPatchStackSeams mirror;
    mirror.SetClothWidth(80000);
    constexpr int x0 = 200000;
    mirror.SymmetricReplace(source, x0);
    EXPECT_TRUE(mirror.GetHasSymmetricPanels());
    EXPECT_EQ(mirror.GetClothWidth(), 80000);
    ASSERT_EQ(mirror.GetNumSeams(), source.GetNumSeams());
    for (size_t i = 0; i < source.GetSeamLines().size(); ++i) {
        const PatchSeamLine& s = source.GetSeamLines()[i];
        const PatchSeamLine& m = mirror.GetSeamLines()[i];
        EXPECT_EQ(m.farPoint, Point2d(2.0 * x0 - s.farPoint.x, s.farPoint.y));
        EXPECT_EQ(m.nearPoint, Point2d(2.0 * x0 - s.nearPoint.x, s.nearPoint.y));
    }
    ASSERT_EQ(mirror.GetNumPanels(), 3);
    for (int i = 0; i < 3; ++i) {
        const std::vector<Point2d> theirs = source.GetPanel(i)->GetOutline();
        const std::vector<Point2d> mine = mirror.GetPanel(i)->GetOutline();
        ASSERT_EQ(mine.size(), theirs.size());
        for (size_t k = 0; k < mine.size(); ++k)
            EXPECT_EQ(mine[k], Point2d(2.0 * x0 - theirs[k].x, theirs[k].y));
        EXPECT_TRUE(mirror.GetPanel(i)->GetMirrored());
        EXPECT_FALSE(source.GetPanel(i)->GetMirrored());
    }
    // Mirrored twice about one line the panel is back where it was, still marked.
    CStackPatchPanel twice(*source.GetPanel(1));
    twice.MirrorX(x0);
    twice.MirrorX(x0);
    EXPECT_EQ(twice.GetOutline(), source.GetPanel(1)->GetOutline());
    EXPECT_TRUE(twice.GetMirrored());

    // A ply mirrored onto itself keeps its panels, turned over.
    mirror.SymmetricReplace(mirror, x0);
    ASSERT_EQ(mirror.GetNumPanels(), 3);
    EXPECT_EQ(mirror.GetPanel(0)->GetOutline(), source.GetPanel(0)->GetOutline());
}

TEST_F(CPatchStackSeamsTest, SeamLinesAreDrawnDashedBlackInTheScreenFrame)
{
    CPatchStackSeams seams;
    square.Lines(seams, patch);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    const Point2i origin(20, 400);
    seams.DrawSeamLines(g, origin, 0.003, true);
    const auto lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const PatchSeamLine& s = seams.GetSeamLines()[i];
        EXPECT_EQ(lines[i].pen.colour, (platform::Rgba{0, 0, 0, 255}));
        EXPECT_EQ(lines[i].pen.width, 2.0);
        EXPECT_FALSE(lines[i].pen.dashes.empty());
        ASSERT_EQ(lines[i].points.size(), 2u);
        const Point2i a = UiUtils::AppToScreen(s.nearPoint, origin, 0.003, true, 0.0);
        const Point2i b = UiUtils::AppToScreen(s.farPoint, origin, 0.003, true, 0.0);
        EXPECT_EQ(lines[i].points[0].x, a.x);
        EXPECT_EQ(lines[i].points[0].y, a.y);
        EXPECT_EQ(lines[i].points[1].x, b.x);
        EXPECT_EQ(lines[i].points[1].y, b.y);
    }
}

TEST_F(CPatchStackSeamsTest, RecordHoldsTheSettingsByItsSchema)
{
    CPatchStackSeams seams;
    seams.SetSeamWidth(1500);
    seams.SetClothWidth(91400);
    seams.SetAlignmentEnabled(true);
    seams.SetAlignment(2);
    seams.SetAlignmentAngle(1);
    seams.SetAlignmentAngleToEdge(0.25);
    const std::vector<BYTE> expected = testsupport::StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CPatchStackSeams", 2);
        ar << 1500 << 91400 << static_cast<BYTE>(1) << 2 << 1 << 0.25;
    });
    EXPECT_EQ(testsupport::Store(seams), expected);
    CPatchStackSeams copy;
    testsupport::Load(copy, expected);
    EXPECT_EQ(testsupport::Store(copy), expected);

    // Schema 1 has no turn to the edge: the present one stays.
    CPatchStackSeams old;
    old.SetAlignmentAngleToEdge(-0.5);
    testsupport::Load(old, testsupport::StoreWith([](CArchive& ar) {
                          testsupport::WriteClassRecord(ar, "CPatchStackSeams", 1);
                          ar << 800 << 60000 << static_cast<BYTE>(0) << 1 << 0;
                      }));
    EXPECT_EQ(old.GetSeamWidth(), 800);
    EXPECT_EQ(old.GetClothWidth(), 60000);
    EXPECT_EQ(old.GetAlignment(), 1);
    EXPECT_EQ(old.GetAlignmentAngleToEdge(), -0.5);
    // A short record changes nothing.
    EXPECT_THROW(testsupport::Load(old, testsupport::StoreWith([](CArchive& ar) {
                                       testsupport::WriteClassRecord(ar, "CPatchStackSeams", 2);
                                       ar << 5;
                                   })),
                 CArchiveException);
    EXPECT_EQ(old.GetSeamWidth(), 800);

    // Copying the settings leaves the turn to the edge alone.
    old.CopySettings(seams);
    EXPECT_EQ(old.GetClothWidth(), 91400);
    EXPECT_EQ(old.GetAlignmentAngleToEdge(), -0.5);
}

TEST_F(CPatchStackSeamsTest, WrapAroundSeamsStepFromBehindTheSideRunsAndPanelsCoverThePly)
{
    // Round the corner: seams across the line between the side runs' ends (alignment
    // 0, angle 0) start behind the corner; along that line (angle 1) from one run's
    // end. Flipped, alignment 0 means the reference line: seams along it both ways.
    const std::vector<Point2d> e4 = EvenRun(Point2d(0, 0), Point2d(kSide, kSide), 2);
    struct Case {
        int angle;
        bool flip;
        Point2d origin;
        Point2d step;
        // The seam index at the origin's step (stepping order runs from one side).
        int atOrigin;
    };
    // Seams parallel to the line between the side runs' ends (the first case) cross both
    // arms of the side run in one strip: the panel holds both pieces.
    const double r = std::sqrt(0.5);
    for (const Case& c : {Case{0, false, Point2d(0, 0), Point2d(r, r), -1},
                          Case{1, false, Point2d(kSide, 0), Point2d(-r, r), -1},
                          Case{0, true, Point2d(0, 0), Point2d(r, -r), 1}}) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " flip " << c.flip);
        CPatchStackSeams seams;
        seams.SetAlignmentAngle(c.angle);
        seams.BuildPanelsWrapAround(patch, square.e1.data(), 5, square.e2.data(), 5, square.e3.data(), 5, e4.data(),
                                    2, c.flip);
        ASSERT_EQ(seams.GetNumSeams(), 3);
        double overlaps = 0.0;
        for (int i = 0; i < 3; ++i) {
            const PatchSeamLine& s = seams.GetSeamLines()[static_cast<size_t>(i)];
            const Point2d rel = s.nearPoint - c.origin;
            EXPECT_NEAR(rel.x * c.step.x + rel.y * c.step.y, 49000.0 * (i - c.atOrigin), 1e-6) << i;
            overlaps += 1000.0 * (s.farPoint - s.nearPoint).norm();
        }
        ASSERT_EQ(seams.GetNumPanels(), 4);
        double panels = 0.0;
        for (int i = 0; i < 4; ++i) {
            const std::vector<Point2d> outline = seams.GetPanel(i)->GetOutline();
            ASSERT_GE(outline.size(), 4u) << i;
            EXPECT_TRUE(Near(outline.front(), outline.back(), 1.0)) << i;
            panels += Area(outline);
        }
        // The overlaps meet the edges at 45 degrees, so they are not quite rectangles.
        EXPECT_NEAR(panels, kSide * kSide + overlaps, 1e-3 * kSide * kSide);
    }
}

TEST_F(CPatchStackSeamsTest, StackPlyOfTheReferenceMainIsSeamedAcrossItsOutline)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    struct Case {
        PatchLocation::Type location;
        int alignment;
    };
    for (const Case& c : {Case{PatchLocation::Tack, 0}, Case{PatchLocation::Clew, 1}, Case{PatchLocation::Tack, 3},
                          Case{PatchLocation::Clew, 3}}) {
        SCOPED_TRACE(testing::Message() << "location " << c.location << " alignment " << c.alignment);
        CPatchLayer* ply = AddStackPly(*sail, c.location);
        CPatchStackSeams& seams = ply->GetStackSeams();
        seams.SetAlignment(c.alignment);
        seams.SetAlignmentEnabled(true);
        ply->UpdateOutline(true);
        ASSERT_GT(seams.GetNumSeams(), 1);
        // A longer ply is laid out again on its next use, with more seams. Seams along
        // the leech across a tack ply (the ply's luff run leaning away from them) had the
        // first seam put off the ply, so the larger ply got none: it reaches no further
        // across the leech's direction than a few cloth widths, and keeps its seams.
        const int before = seams.GetNumSeams();
        ply->SetLength(40.0);
        ply->SetWidth(40.0);
        EXPECT_GE(ply->GetNumStackSeams(), c.alignment == 3 ? before : before + 1);
        ply->SetLength(20.0);
        ply->SetWidth(20.0);
        EXPECT_EQ(ply->GetNumStackSeams(), before);
        int n1 = 0, n2 = 0, nc = 0;
        Point2d* e1 = ply->GetEdge1Points(n1);
        Point2d* e2 = ply->GetEdge2Points(n2);
        Point2d* curve = ply->GetCurvePoints(nc);
        std::vector<Point2d> perimeter = ply->GetPerimeter();
        const auto& lines = seams.GetSeamLines();
        // The reference: the ply's first edge run (alignment 0), its second (1), or
        // the sail edge across from the corner: the leech for a tack ply, the luff for
        // a clew ply.
        Point2d reference;
        if (c.alignment == 0)
            reference = e1[n1 - 1] - e1[0];
        else if (c.alignment == 1)
            reference = e2[n2 - 1] - e2[0];
        else if (c.location == PatchLocation::Tack)
            reference = ply->GetParent()->GetSailHeadAft() - ply->GetParent()->GetSailClew();
        else
            reference = ply->GetParent()->GetSailHeadFwd() - ply->GetParent()->GetSailTack();
        for (size_t i = 0; i < lines.size(); ++i) {
            const PatchSeamLine& s = lines[i];
            for (const Point2d& p : {s.farPoint, s.nearPoint})
                EXPECT_LT(GeomUtil::FindDistanceToPolyLine(perimeter.data(), static_cast<int>(perimeter.size()), p),
                          1.0)
                    << i;
            EXPECT_TRUE(Parallel(s.farPoint - s.nearPoint, reference, 1e-9)) << i;
            if (i > 0) {
                const PatchSeamLine& prev = lines[i - 1];
                EXPECT_NEAR(GeomUtil::LinePointDistanceProjected(prev.nearPoint, prev.farPoint, s.nearPoint), 49000.0,
                            1e-3)
                    << i;
            }
        }

        // The panels cover the ply once, plus an overlap the seam width deep along
        // each seam.
        seams.BuildPanels(*ply->GetParent(), curve, nc, e1, n1, e2, n2, false, false);
        ASSERT_EQ(seams.GetNumPanels(), seams.GetNumSeams() + 1);
        double panels = 0.0;
        for (int i = 0; i < seams.GetNumPanels(); ++i) {
            const std::vector<Point2d> outline = seams.GetPanel(i)->GetOutline();
            ASSERT_GE(outline.size(), 4u) << i;
            EXPECT_TRUE(Near(outline.front(), outline.back(), 1.0)) << i;
            panels += Area(outline);
        }
        double overlaps = 0.0;
        for (const PatchSeamLine& s : lines)
            overlaps += 1000.0 * (s.farPoint - s.nearPoint).norm();
        EXPECT_NEAR(panels, Area(perimeter) + overlaps, 0.005 * Area(perimeter));
    }
}

TEST_F(CPatchStackSeamsTest, SpinnakerClewPlyTakesTheTackPlysPanelsMirrored)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Spinnaker);
    CPatchLayer* tack = AddStackPly(*sail, PatchLocation::Tack);
    CPatchLayer* clew = AddStackPly(*sail, PatchLocation::Clew);
    tack->GetStackSeams().SetAlignmentEnabled(true);
    int n1 = 0, n2 = 0, nc = 0;
    Point2d* curve = tack->GetCurvePoints(nc);
    Point2d* e1 = tack->GetEdge1Points(n1);
    Point2d* e2 = tack->GetEdge2Points(n2);
    tack->GetStackSeams().BuildPanels(*tack->GetParent(), curve, nc, e1, n1, e2, n2, false, false);
    ASSERT_GT(tack->GetStackSeams().GetNumPanels(), 1);
    const int x0 = (sail->GetOrigin(MAST_MAX_BEND).x + sail->GetClew().x) / 2;
    clew->SymmetricReplaceLayer(tack, x0);
    clew->GetStackSeams().SymmetricReplace(tack->GetStackSeams(), x0);
    ASSERT_EQ(clew->GetStackSeams().GetNumPanels(), tack->GetStackSeams().GetNumPanels());
    // The mirrored panels lie within the clew ply's own (mirrored) outline.
    std::vector<Point2d> perimeter = clew->GetPerimeter();
    Point2d lo, hi;
    GeomUtil::GetPolylineBoundingBox(perimeter.data(), static_cast<int>(perimeter.size()), lo, hi);
    for (int i = 0; i < clew->GetStackSeams().GetNumPanels(); ++i) {
        const CStackPatchPanel* panel = clew->GetStackSeams().GetPanel(i);
        EXPECT_TRUE(panel->GetMirrored());
        for (const Point2d& p : panel->GetOutline()) {
            EXPECT_GE(p.x, lo.x - 1001.0);
            EXPECT_LE(p.x, hi.x + 1001.0);
        }
    }
}

} // namespace
