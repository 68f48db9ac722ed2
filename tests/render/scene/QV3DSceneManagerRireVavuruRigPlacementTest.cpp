// Where the design scene puts the rig's smaller items on the reference rig: the
// spreader-angle labels (laid out with an installed face), the backstay flicker's
// arc, the aftsprit and a box boom's band against the box itself.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/InstalledFont.h"
#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "render/LineList3D.h"
#include "render/Model2D.h"
#include "render/Model3D.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "rig/CFlickerData.h"
#include "rig/CRigData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace rigplacementtest {

// Opens the protected parts of the scene that place labels, tubes and lines, and records label
// texts on the way. Tests either call AddSpreaderAngleMark with made-up marks or rebuild the whole
// rig, then look up what landed under a node and measure its vertices.
class PlacementScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using QV3DSceneManagerRireVavuru::AddSpreaderAngleMark;
    using SceneLookups::SceneLookups;

    // Every label text asked for, whether or not a font makes an entity of it.
    QV3DModelEntity2D* CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                        QV3DSceneNodeHandle handle, Point3f anchor, Point2d offset,
                                        float minZoom) override
    {
        // The text is noted before the base class runs, so it is recorded even where no entity
        // comes of it. The call is then passed on unchanged, and the labels are the scene's own.
        texts.push_back(text);
        return QV3DSceneManagerRireVavuru::CreateTextEntity(text, fontId, colour, handle, anchor, offset, minZoom);
    }
    using SceneLookups::EntitiesOf;
    // Narrows a node's entities to one material. The using declaration above is needed because
    // this overload would otherwise hide the inherited one that the loop calls.
    std::vector<QV3DModelEntity*> EntitiesOf(QV3DSceneNodeHandle handle, MaterialSlot slot) const
    {
        // The order of the node's entities is kept, which lets the tests take back() as the item
        // added last.
        std::vector<QV3DModelEntity*> out;
        for (QV3DModelEntity* entity : EntitiesOf(handle))
            if (entity->m_materialId == GetMaterialId(slot))
                out.push_back(entity);
        return out;
    }
    // Labels of the whole scene, not of one node, so tests count from a size noted beforehand or
    // check the node of each label.
    const std::vector<QV3DModelEntity2D*>& Labels() const { return m_entities2D; }

    // Grows with every label asked for and is never emptied by a rebuild, so a test clears it when
    // it wants to count from zero.
    std::vector<std::string> texts;
};

constexpr QV3DSceneNodeHandle kRigNode{6, 0};
constexpr QV3DSceneNodeHandle kMainMast{8, 0};
constexpr QV3DSceneNodeHandle kAngles{9, 0};
// Vertices of one tube ring (its seam repeats the first) and of one end cap.
constexpr int kRing = 33;
// A cap holds a ring and one vertex more, 34 in all. A tube of two path points therefore has 2 *
// 33 + 2 * 34 = 134 vertices.
constexpr int kCap = kRing + 1;

// Widens whole-unit coordinates to double, so that directions and lengths can be worked out
// without rounding.
Point3d ToD(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

// The rings of a tube of n path points: the middle of each ring's extremes is its centre.
struct TubeRings {
    // Entry i here and in radii describes the same ring, in the order of the path points.
    std::vector<Point3d> centres;
    std::vector<double> radii;
};

// Recovers the path of a tube from its vertices alone. It relies on the rings coming first, 33
// vertices each, with both caps after them: 134 vertices give (134 - 68) / 33 = 2 rings. It does
// not suit a model that holds more than one tube.
TubeRings RingsOf(const Model3D& model)
{
    const auto& vertices = model.Vertices();
    TubeRings out;
    const int rings = (static_cast<int>(vertices.size()) - 2 * kCap) / kRing;
    for (int r = 0; r < rings; ++r) {
        // The limits start far outside any coordinate of the rig, so the first vertex replaces all
        // of them.
        Point3d low(1e12, 1e12, 1e12), high(-1e12, -1e12, -1e12);
        for (int j = 0; j < kRing; ++j) {
            const Point3f& p = vertices[static_cast<std::size_t>(r * kRing + j)].position;
            low = Point3d(std::min<double>(low.x, p.x), std::min<double>(low.y, p.y), std::min<double>(low.z, p.z));
            high = Point3d(std::max<double>(high.x, p.x), std::max<double>(high.y, p.y), std::max<double>(high.z, p.z));
        }
        // The middle of the extremes is used instead of the mean of the vertices, because the
        // repeated seam vertex would pull a mean to its side.
        const Point3d centre = (low + high) * 0.5;
        double radius = 0.0;
        for (int j = 0; j < kRing; ++j) {
            const Point3f& p = vertices[static_cast<std::size_t>(r * kRing + j)].position;
            // The centre must be known before distances can be taken, hence the second pass over
            // the same ring. The largest distance counts as the radius.
            radius = std::max(radius, (Point3d(p.x, p.y, p.z) - centre).norm());
        }
        out.centres.push_back(centre);
        out.radii.push_back(radius);
    }
    return out;
}

// The largest distance of a ring's vertices from the plane through its centre across
// the direction: 0 for a ring standing square to the tube.
double RingTilt(const Model3D& model, int ring, const Point3d& centre, const Point3d& direction)
{
    // With a direction of length 1 the dot product below is a distance in scene units, whatever
    // the length of the segment passed in.
    const Point3d unit = direction.normal();
    double tilt = 0.0;
    for (int j = 0; j < kRing; ++j) {
        const Point3f& p = model.Vertices()[static_cast<std::size_t>(ring * kRing + j)].position;
        tilt = std::max(tilt, std::fabs((Point3d(p.x, p.y, p.z) - centre).dot(unit)));
    }
    return tilt;
}

// Adds a font loader and a short name for the rig to the shared sail fixture. The tests change
// this rig through its setters and rebuild the scene to see the effect.
class RigPlacementTest : public SailSceneFixture<PlacementScene> {
protected:
    // A face found through fontconfig; the test is skipped without one.
    unsigned LoadFont()
    {
        const std::string face = testsupport::InstalledFontFile();
        if (face.empty())
            return 0;
        // Returns the scene system's id for the face. The callers take 0 to mean that no font is
        // there and skip.
        return system.AddFont(CString(face.c_str()), 12);
    }
    // Bound while the fixture is constructed, so boat.rig must already exist then. The reference
    // would not follow if the boat were later given another rig.
    CRigData& rig = *boat.rig;
};

// Feeds three hand-made marks straight to AddSpreaderAngleMark and checks the text, the label's
// anchor, the end of the arc and the glyphs drawn. The marks are simple enough for the expected
// points to be worked out by hand.
TEST_F(RigPlacementTest, SpreaderAngleLabelsReadTheAngleAndStandOnTheBisector)
{
    const unsigned font = LoadFont();
    if (font == 0)
        GTEST_SKIP() << "no font is installed (fontconfig finds no sans-serif face)";
    scene.InitRigNodes(rig);
    scene.RebuildElementsRigDataSpreaderAngles(rig, font);
    // The rebuild has already asked for the rig's own labels. The texts are cleared so that they
    // count the cases only, while the label entities stay and are allowed for by the count taken
    // next.
    scene.texts.clear();
    const std::size_t before = scene.Labels().size();

    // A vertex away from the origin, so that an anchor or arc left relative to it would show up as
    // wrong.
    const Point3i c(1000, 2000, 300000);
    // The sine of 60 degrees, about 0.866, and also the cosine of the 30 degrees at which the
    // third case's bisector lies.
    const double s60 = std::sqrt(3.0) / 2.0;
    const struct {
        SpreaderAnglePos mark;
        const char* text;
        // The label stands on the bisector at 0.95 of the first arm's length: 38000 for an arm of
        // 40000, 19000 for one of 20000.
        Point3d anchor;  // from C
        // The arc ends on the second arm's line at the first arm's length. In the third case the
        // second arm is (15000, 0, 25981), 30000 long, and shortened to 20000 it gives (10000, 0,
        // 17321).
        Point3d arcEnd;  // from C
    } cases[] = {
        // Arms at right angles.
        {{c + Point3i(40000, 0, 0), c + Point3i(0, 40000, 0), c, 0, 0, 0, false},
         "90.0\xB0 ",
         Point3d(1, 1, 0).normal() * 38000.0,
         Point3d(0, 40000, 0)},
        // The flag turns the arc the other way and the reading negative, the label
        // stays between the arms.
        {{c + Point3i(40000, 0, 0), c + Point3i(0, 40000, 0), c, 0, 0, 0, true},
         "-90.0\xB0 ",
         Point3d(1, 1, 0).normal() * 38000.0,
         Point3d(0, -40000, 0)},
        // Unequal arms: the arc keeps the first arm's length.
        {{c + Point3i(20000, 0, 0), c + Point3i(15000, 0, static_cast<int>(std::lround(30000 * s60))), c, 0, 0, 0,
          false},
         "60.0\xB0 ",
         Point3d(s60, 0, 0.5) * 19000.0,
         Point3d(10000, 0, 20000 * s60)},
    };
    std::size_t caseIndex = 0;
    for (const auto& k : cases) {
        // A fresh list for each mark, so its size and its last point belong to this arc alone.
        std::vector<Point3f> arcs;
        scene.AddSpreaderAngleMark(k.mark, font, arcs);
        SCOPED_TRACE(k.text);
        ASSERT_EQ(scene.texts.size(), caseIndex + 1);
        EXPECT_EQ(scene.texts.back(), k.text) << "one decimal, the degree character 176 and a blank";
        // Labels pile up from case to case, since nothing is rebuilt in the loop. The newest one
        // is therefore at the back.
        ASSERT_EQ(scene.Labels().size(), before + caseIndex + 1);
        const QV3DModelEntity2D& label = *scene.Labels().back();
        EXPECT_EQ(label.m_node->m_handle, kAngles);
        EXPECT_FALSE(label.m_screenFixed);
        EXPECT_EQ(label.m_minZoom, 4.0f);
        const Point3d anchor = ToD(c) + k.anchor;
        EXPECT_NEAR(label.m_anchor.x, anchor.x, 1.0);
        EXPECT_NEAR(label.m_anchor.y, anchor.y, 1.0);
        EXPECT_NEAR(label.m_anchor.z, anchor.z, 1.0);
        // Each segment stores both its ends, so 23 segments make 46 points and the last point is
        // the end of the arc.
        ASSERT_EQ(arcs.size(), 46u) << "23 segments";
        const Point3d end = ToD(c) + k.arcEnd;
        EXPECT_NEAR(arcs.back().x, end.x, 1.0);
        EXPECT_NEAR(arcs.back().y, end.y, 1.0);
        EXPECT_NEAR(arcs.back().z, end.z, 1.0);

        // The glyphs drawn are those of the reading: the face's set holds the codes
        // below 128, so the degree character takes no glyph and the blank only moves on.
        QV3DModelEntity2D plain;
        // Cuts the text before the degree character, leaving for example "-90.0", which holds just
        // the characters that yield glyphs.
        const std::string reading(k.text, std::string(k.text).find('\xB0'));
        // A label built directly from the cut text with the same font serves as the model: the
        // scene's label must have the same number of vertices, at the same x and with the same u.
        plain.BuildVertexDataText(reading, system.GetFont(font), colourRef(1.0f, 0.0f, 0.0f));
        const auto& drawn = label.m_model->GetData();
        ASSERT_EQ(drawn.size(), plain.m_model->GetData().size());
        ASSERT_FALSE(drawn.empty());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].x, plain.m_model->GetData()[i].x);
            EXPECT_EQ(drawn[i].u, plain.m_model->GetData()[i].u);
        }
        EXPECT_EQ(drawn.front().r, 255);
        EXPECT_EQ(drawn.front().g, 0);
        ++caseIndex;
    }
}

// Checks the labels of the real rig against angles computed anew from its marks, then checks how
// the labels go away on a rebuild of the angles and of the rig.
TEST_F(RigPlacementTest, EachSpreaderAngleOfTheRigIsLabelledWithItsReading)
{
    const unsigned font = LoadFont();
    if (font == 0)
        GTEST_SKIP() << "no font is installed (fontconfig finds no sans-serif face)";
    scene.InitRigNodes(rig);
    scene.RebuildElementsRigDataSpreaderAngles(rig, font);
    // Only the marks of mast 0 are asked for, so the equal counts below also require that no other
    // mast adds a label.
    const std::vector<SpreaderAnglePos> marks = rig.GetSpreaderAngles(0);
    ASSERT_FALSE(marks.empty());
    ASSERT_EQ(scene.texts.size(), marks.size());
    ASSERT_EQ(scene.Labels().size(), marks.size()) << "a label entity for each mark";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Point3d a = ToD(marks[i].firstArm) - ToD(marks[i].vertex);
        const Point3d b = ToD(marks[i].secondArm) - ToD(marks[i].vertex);
        // The cross product's length and the dot product give the angle between the arms from 0 to
        // 180 degrees, for arms of any length and without the loss of accuracy an arc cosine has
        // near both ends.
        const double degrees = std::atan2(a.cross_prod(b).norm(), a.dot(b)) * 180.0 / 3.14159265358979323846;
        const std::string& text = scene.texts[i];
        ASSERT_GE(text.size(), 3u);
        // Reading stops at the degree character. One printed decimal can be off by 0.05, and the
        // tolerance adds a little to that. The computed angle is never negative, so a mark with
        // its flag set would not match here.
        EXPECT_NEAR(std::strtod(text.c_str(), nullptr), degrees, 0.051) << text;
        EXPECT_EQ(text.substr(text.size() - 2), "\xB0 ");
        EXPECT_EQ(scene.Labels()[i]->m_node->m_handle, kAngles);
    }
    scene.RebuildElementsRigDataSpreaderAngles(rig, font);
    EXPECT_EQ(scene.Labels().size(), marks.size()) << "a rebuild replaces the labels";
    scene.RebuildElementsRigData(rig);
    EXPECT_TRUE(scene.Labels().empty()) << "the rig rebuild clears them with its node";
}

// Rebuilds the rig with several battens and recovers each arc from the rings of its tube,
// comparing them with points computed on a circle that hangs below the crane end.
TEST_F(RigPlacementTest, FlickerArcRunsFromTheCraneEndInStepsOfAtMostFiveMetres)
{
    rig.SetHasBackstay(true);
    ASSERT_EQ(rig.GetNumMasts(), 0);
    scene.InitRigNodes(rig);
    int count = 0;
    const Point3i* line = rig.GetMastPointsFromBase(0, rig.GetActiveMast(), count);
    ASSERT_GT(count, 1);
    // The arc begins at the top point of the mast, moved along x by the length of the backstay
    // crane.
    const Point3d start = ToD(line[count - 1]) + Point3d(rig.GetBackstayCraneLength(0), 0, 0);
    // With a batten of length 0 no arc is drawn, which gives the number of other wires on the
    // mast. Each case must then add exactly one.
    const std::size_t plain = [&] {
        rig.GetFlicker().SetBattenLen(0);
        scene.RebuildElementsRigData(rig);
        return scene.EntitiesOf(kMainMast, PlacementScene::WiresMaterial).size();
    }();

    const struct {
        int batten, radius;
        // One more than the number of segments. Four points split a batten of 16000 into three
        // equal steps of about 5333 along the arc.
        std::size_t points;
    } cases[] = {
        {4000, 20000, 2},   // shorter than a step: one segment from the start to the end
        {16000, 35000, 4},  // three steps, whose third falls a hair short of the arc
        {16000, 150000, 4}, // the same on a flatter arc
        {12000, 30000, 3},  // two whole steps
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "batten " << k.batten << " radius " << k.radius);
        CFlickerData& flicker = rig.GetFlicker();
        flicker.SetBattenLen(k.batten);
        flicker.SetRadius(k.radius);
        scene.RebuildElementsRigData(rig);
        const auto wires = scene.EntitiesOf(kMainMast, PlacementScene::WiresMaterial);
        ASSERT_EQ(wires.size(), plain + 1);
        // The arc is the wire added last under the mast node, so it is the one at the back.
        const Model3D& tube = *wires.back()->m_resource->m_model;
        const TubeRings rings = RingsOf(tube);
        ASSERT_EQ(rings.centres.size(), k.points);
        // Equal steps from the start, turned aft and down about the centre below it.
        const double angle = static_cast<double>(k.batten) / k.radius;
        // The centre lies straight below the start at the distance of the radius, so the arc
        // leaves the crane end level and then bends down.
        const Point3d centre = start - Point3d(0, 0, k.radius);
        std::vector<Point3d> expected;
        for (std::size_t i = 0; i < k.points; ++i) {
            // For 16000 on a radius of 35000 the whole angle is about 0.457, in radians, and each
            // of the three steps turns 0.152. Every case has at least two points, so the divisor
            // is not 0.
            const double turn = angle * static_cast<double>(i) / static_cast<double>(k.points - 1);
            expected.push_back(centre + Point3d(k.radius * std::sin(turn), 0, k.radius * std::cos(turn)));
        }
        for (std::size_t i = 0; i < k.points; ++i) {
            EXPECT_NEAR((rings.centres[i] - expected[i]).norm(), 0.0, 2.0) << "ring " << i;
            EXPECT_NEAR(rings.radii[i], 1000.0, 2.0) << "ring " << i;
            // A ring is compared with the segment that leads up to it. The first ring has none
            // before it and takes the segment that follows.
            const Point3d along = i == 0 ? expected[1] - expected[0] : expected[i] - expected[i - 1];
            // On a radius of 1000 a tilt of 30 is less than two degrees.
            EXPECT_LT(RingTilt(tube, static_cast<int>(i), rings.centres[i], along), 30.0)
                << "ring " << i << " stands across the batten";
        }
    }

    // A batten without a radius or angle has no arc, and so no tube.
    rig.GetFlicker().SetChordAngle(0.0);
    // Setting the chord angle to 0 must bring the radius to 0 as well. This is checked first, as
    // the missing tube below depends on it.
    ASSERT_EQ(rig.GetFlicker().GetRadius(), 0);
    scene.RebuildElementsRigData(rig);
    EXPECT_EQ(scene.EntitiesOf(kMainMast, PlacementScene::WiresMaterial).size(), plain);
}

// Draws the aftsprit in four attitudes and checks both ends and the thickness of its tube. The
// horizontal run follows from the length and the rise between the two heights.
TEST_F(RigPlacementTest, AftspritRunsAftFromTheMastFootRaisedByItsBaseHeight)
{
    scene.InitRigNodes(rig);
    // Sheeting points and the aftsprit are black items of the rig node too. With all of them off,
    // the count is a baseline to which each case adds one.
    rig.SetSpinDist(0);
    rig.SetGuyDist(0);
    rig.SetAftspritLen(0);
    scene.RebuildElementsRigData(rig);
    const std::size_t plain = scene.EntitiesOf(kRigNode, PlacementScene::BlackMaterial).size();
    const Point3i foot = rig.GetMastPositionAt(0, 0, false);
    const int base = rig.GetMastBase(0);

    const struct {
        // The first diameter is odd on purpose: 8001 halves to 4000 in whole units, so the radius
        // is 2000. Without that rounding it would be 2000.25, outside the tolerance.
        int length, offset, baseHeight, endHeight, diameter;
        // From the lower end to the upper: a length of 100000 rising 90000 - 30000 = 60000 runs
        // sqrt(100000² - 60000²) = 80000. A falling sprit has the same run as a rising one, with z
        // negative.
        Point3d run;
    } cases[] = {
        {100000, 20000, 30000, 90000, 8001, Point3d(80000, 0, 60000)}, // rising 600 in 1000
        {100000, -5000, 0, 100000, 6000, Point3d(0, 0, 100000)},       // vertical
        {100000, 0, 50000, 50000, 4000, Point3d(100000, 0, 0)},        // level
        {50000, 0, 40000, 10000, 3000, Point3d(40000, 0, -30000)},     // falling aft
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "length " << k.length << " from " << k.baseHeight << " to "
                                        << k.endHeight);
        rig.SetAftspritLen(k.length);
        rig.SetAftspritBaseOffset(k.offset);
        rig.SetAftspritBaseHeight(k.baseHeight);
        rig.SetAftspritEndHeight(k.endHeight);
        rig.SetAftspritDiameter(k.diameter);
        scene.RebuildElementsRigData(rig);
        const auto items = scene.EntitiesOf(kRigNode, PlacementScene::BlackMaterial);
        ASSERT_EQ(items.size(), plain + 1);
        const TubeRings rings = RingsOf(*items.back()->m_resource->m_model);
        ASSERT_EQ(rings.centres.size(), 2u);
        // The offset shifts the start along x from the mast foot, and the height is counted from
        // the mast base, not from the foot's own z alone.
        const Point3d start(foot.x + k.offset, foot.y, foot.z + base + k.baseHeight);
        EXPECT_NEAR((rings.centres[0] - start).norm(), 0.0, 2.0);
        EXPECT_NEAR((rings.centres[1] - (start + k.run)).norm(), 0.0, 2.0);
        // Drawn half the diameter across (the whole-unit half), as the rig draws it.
        for (double radius : rings.radii)
            EXPECT_NEAR(radius, (k.diameter / 2) / 2.0, 0.05);
    }
}

// Compares the band with the box boom it surrounds. The band's own edges supply the directions
// across and up, and the corners of the box are then looked for along those directions.
TEST_F(RigPlacementTest, BoxBoomBandRingsTheBoxAtTheFootLimit)
{
    // The boom has to be the plain box with the section set here, so the section library must be
    // out of use.
    ASSERT_FALSE(rig.GetRigUseSectionLib());
    rig.SetBoomCrossSection(0);
    rig.SetBoomSection(Point2i(9000, 16000));
    rig.SetMaxE(300000);
    rig.SetBoomAngle(0, 20.0);
    rig.SetBoomAngleVert(0, 10.0);
    // The boom must reach beyond the foot limit of 300000, or the band's centre would not lie
    // between its ends.
    ASSERT_GT(rig.GetBoomLength(0), 300000);
    scene.InitRigNodes(rig);
    scene.RebuildElementsRigData(rig);

    const QV3DLinesEntity* band = nullptr;
    for (const QV3DLinesEntity* lines : scene.LinesOf(kMainMast))
        if (lines->m_style.width == 2.0f)
            band = lines;
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->m_style.colour[0], 0.0f);
    EXPECT_EQ(band->m_style.depthBias, -0.0005f);
    const auto& points = band->m_lines->GetData();
    ASSERT_EQ(points.size(), 8u) << "the rectangle's four edges";
    std::vector<Point3d> corners;
    // Even points are corners and the odd ones the far ends of the edges. The index wraps at 8, so
    // the last edge, from point 6 to 7, is checked against corner 0 and the rectangle is closed.
    for (std::size_t i = 0; i < 8; i += 2) {
        corners.emplace_back(points[i].x, points[i].y, points[i].z);
        const Point3d next(points[(i + 2) % 8].x, points[(i + 2) % 8].y, points[(i + 2) % 8].z);
        EXPECT_NEAR((Point3d(points[i + 1].x, points[i + 1].y, points[i + 1].z) - next).norm(), 0.0, 0.1)
            << "edges join corner to corner";
    }

    // The boom as the scene swings it, mast-local.
    Point3i a, b;
    // The mast's rotation is taken off the boom angle because the geometry under the mast node is
    // given in the mast's own frame.
    rig.GetBoomEndPoints(0, CRigData::BoomCentre, rig.GetBoomAngle(0) - rig.GetRotationAngle(0),
                         rig.GetBoomAngleVert(0), false, a, b);
    const Point3d along = (ToD(b) - ToD(a)).normal();
    // The foot limit is measured along the boom from its end a, so the centre follows the boom's
    // swing and lift.
    const Point3d centre = ToD(GeomUtil::PointOnVectorLen(a, b, rig.GetMaxE(0)));
    const Point3d middle = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
    EXPECT_NEAR((middle - centre).norm(), 0.0, 2.0) << "centred on the boom at the foot limit";

    // Across the boom, 1000 clear of the box on every side: depth 16000 + 2000 along
    // the box's up direction, width 9000 + 2000 across.
    const Point3d across = corners[0] - corners[1];
    const Point3d up = corners[1] - corners[2];
    EXPECT_NEAR(across.norm(), 11000.0, 1.0);
    EXPECT_NEAR(up.norm(), 18000.0, 1.0);
    EXPECT_LT(std::fabs(across.normal().dot(along)), 1e-3);
    EXPECT_LT(std::fabs(up.normal().dot(along)), 1e-3);
    EXPECT_LT(std::fabs(up.normal().dot(across.normal())), 1e-3);
    // The boom is lifted by 10 degrees, which tips the up direction by as much: its z is about cos
    // 10° = 0.985, just above the limit.
    EXPECT_GT(up.normal().z, 0.95) << "the depth stands up";

    // The box has its corners on the same directions at half its section.
    const auto spars = scene.EntitiesOf(kMainMast, PlacementScene::SparsMaterial);
    // Mast and boom share one spar entity, so the box's vertices are mixed with those of the mast
    // and have to be searched for.
    ASSERT_EQ(spars.size(), 1u);
    const auto& vertices = spars[0]->m_resource->m_model->Vertices();
    for (const Point3i& end : {a, b})
        for (int su : {1, -1})
            for (int sv : {1, -1}) {
                // Half the section each way, 16000 / 2 = 8000 up and 9000 / 2 = 4500 across, at
                // both ends of the boom: eight corners in all.
                const Point3d corner = ToD(end) + up.normal() * (su * 8000.0) + across.normal() * (sv * 4500.0);
                double nearest = 1e12;
                // The order of the vertices in the model is left open. Only the distance from the
                // expected corner to the nearest vertex counts.
                for (const ModelVertex& v : vertices)
                    nearest = std::min(nearest, (Point3d(v.position.x, v.position.y, v.position.z) - corner).norm());
                EXPECT_LT(nearest, 2.0) << "box corner " << su << ", " << sv << " at " << end.x;
            }
}

} // namespace rigplacementtest
