// What the rig's main mast and an extra mast share: each caller keeps its own drawing
// (every primitive OpenGL is given, through the feedback buffer, lit) and its own
// copies (the stored record a copy writes).
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include "geometry/curves/CEditableCurve.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// A drawing summed up: primitives by kind, and sums over every vertex in window
// units (the colour after lighting included); `ordered` weighs each vertex by its
// place, so that a change of order shows too.
struct Fingerprint {
    // The counts are compared exactly. Feedback gives one token for each line segment, so a strip
    // of three segments counts as three lines, and a polygon drawn in GL_LINE mode adds its edges
    // to the lines instead of the polygons.
    int polygons = 0;
    int lines = 0;
    int points = 0;
    // Besides being a total, this is the running place of the vertex being added, which `ordered`
    // uses as its weight.
    int vertices = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Red + 2 x green + 3 x blue + 4 x alpha of each vertex, so that two channels changing places
    // alters the sum.
    double colour = 0.0;
    double ordered = 0.0;
};

std::string Describe(const Fingerprint& f)
{
    // Four ints and five doubles at 17 significant digits come to less than 200 characters. That
    // many digits give each double back exactly, and the text has the form of the braced lists
    // passed to ExpectSame.
    char text[400];
    std::snprintf(text, sizeof text, "{%d, %d, %d, %d, %.17g, %.17g, %.17g, %.17g, %.17g}", f.polygons, f.lines,
                  f.points, f.vertices, f.x, f.y, f.z, f.colour, f.ordered);
    return text;
}

void ExpectSame(const Fingerprint& actual, const Fingerprint& expected)
{
    // Relative tolerance for the large sums, plus a small absolute one that still leaves room when
    // the expected value is zero. An x sum of 796056315.58 may be off by about 0.8.
    auto near = [](double a, double e) { return std::fabs(a - e) <= 1e-9 * std::fabs(e) + 1e-6; };
    EXPECT_TRUE(actual.polygons == expected.polygons && actual.lines == expected.lines &&
                actual.points == expected.points && actual.vertices == expected.vertices &&
                near(actual.x, expected.x) && near(actual.y, expected.y) && near(actual.z, expected.z) &&
                near(actual.colour, expected.colour) && near(actual.ordered, expected.ordered))
        << "drawn " << Describe(actual) << "\nbefore " << Describe(expected);
}

// A lit oblique view, 25 m across a large viewport, so that every axis, every normal
// and each millimetre shows in the feedback.
class MastDrawing : public GlTest {
protected:
    // Runs `draw` once in feedback mode, where OpenGL returns transformed, clipped and lit
    // primitives instead of painting them, then walks the returned floats token by token. Line
    // width and polygon mode are neither set nor restored here: a drawing starts with what the
    // caller or the previous drawing left, and StateNow can read what it leaves behind.
    Fingerprint Record(const std::function<void()>& draw)
    {
        glViewport(0, 0, 8192, 8192);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // 4500000 units over 8192 pixels is about 549 units to a pixel, but feedback coordinates
        // are floats, so smaller shifts still count. Whatever falls outside this box is clipped
        // away and missing from the fingerprint, so a larger rig needs a larger box.
        glOrtho(-1500000.0, 3000000.0, -1500000.0, 3000000.0, -10000000.0, 10000000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The last component is zero, which makes this a direction and not a place: all parts are
        // lit from the same side wherever they stand.
        const float light[4] = {0.3f, 0.5f, 1.0f, 0.0f};
        // OpenGL transforms a light position by the modelview matrix of the moment. Set here,
        // before the rotations, the light stays fixed to the view; set after them it would turn
        // with the rig and change each colour sum.
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        // The turn about z reaches the model first, then this tilt. Model height then runs 0.87 up
        // the screen and 0.5 into the depth, so a change of height shows in both y and z.
        glRotated(-60.0, 1.0, 0.0, 0.0);
        glRotated(25.0, 0.0, 0.0, 1.0);
        // About 8.4 million floats. The full rig below needs 60136 x 2 + 410 + 181228 x 7 =
        // 1389278 of them: two heading each polygon, one heading each line and seven for each
        // vertex.
        std::vector<GLfloat> buffer(1 << 23, 0.0f);
        // The buffer has to be given before feedback mode is entered; OpenGL refuses both the mode
        // without a buffer and a new buffer during the mode.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        // Leaving feedback mode is what returns the number of floats written. It is negative when
        // the buffer overflowed; the loop below then does not run and the fingerprint stays all
        // zero.
        const GLint count = glRenderMode(GL_RENDER);
        EXPECT_GE(count, 0) << "feedback buffer too small";
        Fingerprint f;
        // GL_3D_COLOR writes x, y and z and then the four colour components for each vertex.
        // Another feedback format would need another stride here.
        constexpr int kVertexFloats = 7;
        // Adds up n vertices and moves the caller's index past them, so the main loop lands on the
        // next token.
        auto vertices = [&](GLint& i, int n) {
            for (int k = 0; k < n; ++k, i += kVertexFloats) {
                const GLfloat* v = &buffer[static_cast<size_t>(i)];
                ++f.vertices;
                f.x += v[0];
                f.y += v[1];
                f.z += v[2];
                f.colour += v[3] + 2.0 * v[4] + 3.0 * v[5] + 4.0 * v[6];
                // The count has already gone up, so the first vertex weighs 1. Vertices summing to
                // 10 and 30 give 1 x 10 + 2 x 30 = 70 in that order, but 50 the other way round.
                f.ordered += f.vertices * (v[0] + 2.0 * v[1] + 3.0 * v[2]);
            }
        };
        for (GLint i = 0; i < count;) {
            const GLint token = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
            switch (token) {
            case GL_POLYGON_TOKEN: {
                // A polygon token is followed by its vertex count, which has to be read because
                // clipping can add or remove corners.
                const int n = static_cast<int>(buffer[static_cast<size_t>(i++)]);
                ++f.polygons;
                vertices(i, n);
                break;
            }
            // The reset token marks a segment at which the line stipple starts afresh; its data
            // has the same layout as a plain line's.
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN:
                ++f.lines;
                vertices(i, 2);
                break;
            case GL_POINT_TOKEN:
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN:
                ++f.points;
                vertices(i, 1);
                break;
            // A pass-through token carries a single value and no vertex, so one float is skipped.
            case GL_PASS_THROUGH_TOKEN:
                ++i;
                break;
            default:
                // The length of an unknown record cannot be told, so the walk cannot find the next
                // token and gives up with what it has summed.
                ADD_FAILURE() << "unknown feedback token " << token;
                return f;
            }
        }
        glDisable(GL_LIGHTING);
        return f;
    }
};

// Spars and wires differ in each channel, so a part drawn in the wrong one of the two colours
// shifts the colour sum.
const colourRef kSpars(0.8f, 0.6f, 0.4f);
const colourRef kWires(0.2f, 0.3f, 0.9f);

// Everything an extra mast draws: bands, a boom of the kind given with its E band, a
// crane with a flicker, vang and sheet, a stay with a deflector, turned by its rotation.
void RigExtraMast(CMastData& mast, int offset, int boomKind)
{
    // The offset and boom kind are parameters so that one rig can carry two extra masts that
    // differ in place and boom. The remaining values are the same for both.
    mast.SetMastOffset(offset);
    mast.SetMastRake(40000);
    mast.SetMaxP(900000);
    mast.SetMaxE(250000);
    mast.SetBoomLength(420000);
    mast.SetBoomSection(Point2i(12000, 18000));
    mast.SetBoomCrossSection(boomKind);
    mast.SetBoomAngle(14.0);
    mast.SetBoomAngleVert(4.0);
    mast.SetRotationAngle(7.0);
    mast.SetRotationOffset(3000);
    mast.SetVengOffset(Point2d(90000.0, 110000.0));
    mast.SetSheetBoomOffset(300000.0);
    mast.SetSheetHullOffset(Point3d(20000.0, 30000.0, 40000.0));
    mast.GetFlicker().SetBattenLen(250000);
    mast.GetFlicker().SetChordAngle(0.4);
    // The bend points are edited through the curve pointers and not through a setter of the mast,
    // which is why SetGeomDirty follows once both curves are changed.
    mast.GetMastBendDataXZ()->UpdatePointY(2, 25000.0, false, false);
    mast.GetMastBendDataYZ()->UpdatePointY(3, -8000.0, false, false);
    mast.SetGeomDirty();
    CForeTriangle* stay = mast.AddForestay();
    stay->SetForestayHeight(1100000);
    stay->SetForestayBase(250000);
    stay->SetForestayPin(30000);
    stay->SetForestayDeflector(120000);
}

// A two-masted rig with all its parts: the main mast's bands, box boom and E band, a
// fisherman stay's flicker, poles, bowsprit hoist, aftsprit, sheet markers and
// deflectors, then a mizzen with a box boom and one with an oval boom.
void RigEverything(CRigData& rig)
{
    rig.SetMaxP(1300000);
    rig.SetMaxE(350000);
    rig.SetBoomLength(520000);
    rig.SetBoomSection(Point2i(14000, 20000));
    // The rig's boom angles, like its dhow values, take a mast index, and 0 is the main mast.
    // CMastData's setters of the same name take no index.
    rig.SetBoomAngle(0, 9.0);
    rig.SetBoomAngleVert(0, 3.0);
    rig.SetRotationAngle(6.0);
    rig.SetRotationOffset(4000);
    rig.SetVengOffset(Point2d(100000.0, 120000.0));
    rig.SetSheetBoomOffset(380000.0);
    rig.SetSheetHullOffset(Point3d(25000.0, 35000.0, 45000.0));
    rig.SetHasFishermanStay(true);
    rig.GetFlicker().SetBattenLen(300000);
    rig.GetFlicker().SetChordAngle(0.3);
    rig.SetForestayDeflector(150000);
    rig.SetForestayCrane(20000);
    rig.SetAftspritLen(200000);
    rig.SetAftspritBaseHeight(50000);
    rig.SetAftspritEndHeight(90000);
    rig.SetAftspritDiameter(8000);
    rig.SetSpinDist(300000);
    rig.SetSpinHeightWater(100000);
    rig.SetSpinOffset(150000);
    rig.GetMastBendDataXZ()->UpdatePointY(2, 30000.0, false, false);
    rig.SetGeomDirty();
    CForeTriangle* stay = rig.AddForestay();
    stay->SetForestayHeight(1400000);
    stay->SetForestayBase(280000);
    stay->SetForestayPin(40000);
    stay->SetForestayDeflector(100000);
    rig.SetMultiMast(true);
    // The extra masts stand 800000 apart and have boom kinds 0 and 1, so one drawing goes through
    // both kinds of boom.
    RigExtraMast(*rig.AddMast(), 1100000, 0);
    RigExtraMast(*rig.AddMast(), 1900000, 1);
}

// The state a drawing leaves behind that later drawings see.
struct LeftState {
    GLfloat lineWidth = 0.0f;
    // Two entries because OpenGL writes the front and the back mode for this query; a single GLint
    // would be overrun.
    GLint polygonMode[2] = {0, 0};
    GLboolean colourMaterial = GL_FALSE;
    // The modelview stack starts at depth 1, so 1 after a drawing means that each push was matched
    // by a pop.
    GLint depth = 0;
};

LeftState StateNow()
{
    LeftState s;
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    s.colourMaterial = glIsEnabled(GL_COLOR_MATERIAL);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.depth);
    return s;
}

} // namespace

TEST_F(MastDrawing, TheRigAndItsExtraMastsDrawAsBefore)
{
    CRigData rig;
    RigEverything(rig);
    // Width and mode are set to values other than those expected afterwards, so the checks on the
    // left state pass only if the drawing sets them itself.
    glLineWidth(1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const Fingerprint f = Record([&] { rig.DrawGL(kSpars, kWires, false, 2.0, true, true, true); });
    // In order: polygons, lines, points, vertices, then the sums of x, y, z, colour and order. The
    // counts can be checked against each other, as the polygons come out as triangles: 60136 x 3 +
    // 410 x 2 = 181228.
    ExpectSame(f, {60136, 410, 0, 181228, 796056315.58227539, 788369441.88330078, 90401.882162719965, 1163594.5783764762, 235352212422025.06});
    const LeftState s = StateNow();
    EXPECT_EQ(s.lineWidth, 2.0f);
    EXPECT_EQ(s.polygonMode[0], GL_FILL);
    EXPECT_EQ(s.colourMaterial, GL_TRUE);
    EXPECT_EQ(s.depth, 1);
}

TEST_F(MastDrawing, TheRigUnturnedWithoutItsBoomDrawsAsBefore)
{
    CRigData rig;
    RigEverything(rig);
    // The main mast's boom kind is changed to 1 after RigEverything, which leaves it at its
    // default; the extra masts keep theirs.
    rig.SetBoomCrossSection(1);
    const Fingerprint f = Record([&] { rig.DrawGL(kSpars, kWires, false, 1.5, false, false, false); });
    ExpectSame(f, {60064, 404, 0, 181000, 795473470.37426758, 787629963.47290039, 90290.160428792238, 1158778.2635283843, 234836883461918.81});
}

TEST_F(MastDrawing, TheRigAndItsExtraMastsDrawTheirLibrarySectionsAsBefore)
{
    GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    // The settings outlive this test, so the section is erased by name at the end; left in, it
    // would be seen by later tests. It has to stay until the drawing is recorded, since the rig
    // and masts refer to it only by name.
    settings->GetPanelSectionLib().Add(new MastPanelSectionInfo("MastCoreTestSection", true));
    CRigData rig;
    RigEverything(rig);
    rig.SetRigUseSectionLib(true);
    rig.SetMastSectionLibName("MastCoreTestSection");
    rig.SetBoomSectionLibName("MastCoreTestSection");
    for (int i = 0; i < rig.GetNumMasts(); ++i) {
        rig.GetMastData(i)->SetMastSectionLibName("MastCoreTestSection");
        rig.GetMastData(i)->SetBoomSectionLibName("MastCoreTestSection");
    }
    const Fingerprint f = Record([&] { rig.DrawGL(kSpars, kWires, false, 2.0, true, true, true); });
    // The library booms are hollow spar tubes with end caps, their section axes built on
    // the transverse axis.
    ExpectSame(f, {60824, 370, 0, 183212, 805069380.32714844, 794876884.27319336, 91435.674627184868, 1174043.5900157541, 239995423440823.88});
    settings->GetPanelSectionLib().erase("MastCoreTestSection");
}

TEST_F(MastDrawing, AnExtraMastDrawnAloneDrawsAsBefore)
{
    CRigData rig;
    CMastData mast;
    RigExtraMast(mast, 600000, 0);
    mast.SetHasFishermanStay(false);
    glLineWidth(1.0f);
    // The mast fills its polygons only after its crane: what comes before is drawn in
    // the mode it finds.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    const Fingerprint quiet = Record([&] { mast.DrawGL(&rig, kSpars, kWires, 3.0f, false, false); });
    // Nearly everything is lines here because the mast began in GL_LINE mode: only 12 triangles
    // come after the switch to fill. 12 x 3 + 39926 x 2 = 79888 vertices.
    ExpectSame(quiet, {12, 39926, 0, 79888, 299455500.25708008, 331607571.83203125, 39338.374521940947, 515184.67346674204, 41061452604348.719});
    const LeftState s = StateNow();
    EXPECT_EQ(s.lineWidth, 3.0f);
    EXPECT_EQ(s.polygonMode[0], GL_FILL);
    EXPECT_EQ(s.colourMaterial, GL_TRUE);
    EXPECT_EQ(s.depth, 1);

    mast.SetBoomCrossSection(1);
    // Polygon mode is not set again, so this drawing starts in the GL_FILL left by the first one.
    // That is why polygons now far outnumber lines.
    const Fingerprint full = Record([&] { mast.DrawGL(&rig, kSpars, kWires, 3.0f, true, true); });
    ExpectSame(full, {19996, 151, 0, 60290, 226082145.49365234, 250150081.44238281, 29691.890122056007, 388316.40509510785, 23360472765306.582});
}

TEST_F(MastDrawing, DeflectorsDrawAsBeforeOnEitherMast)
{
    CRigData rig;
    CMastData mast;
    RigExtraMast(mast, 600000, 0);
    const Fingerprint onRig = Record([&] {
        rig.DrawDeflectorGL(1500000, 180000, 5000, Point3i(-320000, 0, 20000), kSpars, kWires);
    });
    // Both deflectors give 12 triangles and 2 lines, 12 x 3 + 2 x 2 = 40 vertices; only the sums
    // tell the rig's from the mast's.
    ExpectSame(onRig, {12, 2, 0, 40, 107810.82861328125, 192280.35302734375, 18.662046194076538, 210.14487095177174, 10097260.999456674});
    const Fingerprint onMast = Record([&] {
        mast.DrawDeflectorGL(1200000, 160000, 4000, Point3i(280000, 0, 20000), kSpars, kWires);
    });
    ExpectSame(onMast, {12, 2, 0, 40, 149901.53784179688, 184118.2939453125, 19.397022366523743, 212.86991454660892, 10623852.810665399});
}

namespace {

// The values every mast copy takes, set away from their defaults through the
// accessors both masts give (the bend state and dhow tack are set by the caller).
template <class Mast>
void SetPlainValues(Mast& m)
{
    // Neighbouring fields get different numbers, so a copy that swaps two of them stores a
    // different record.
    m.SetMastBase(11000);
    m.SetMastHeight(1400000);
    m.SetMastRake(23000);
    m.SetBoomLength(470000);
    m.SetBoomHeight(52000);
    m.SetBoomSection(Point2i(13000, 17000));
    m.SetBoomCrossSection(1);
    m.SetBackstayPosition(91000);
    m.SetCraneLength(12000);
    m.SetHasBackstay(false);
    // The half is deliberate input for the copy from the main mast to an extra one, which keeps
    // only the whole number 9.
    m.SetMastCollarHeight(9.5);
    m.SetShroudHeight(1300000);
    m.SetShroudTopOffset(7000);
    m.SetMastDim(21000, 12000);
    m.SetSheetBoomOffset(3.5);
    m.SetSheetHullOffset(Point3d(4.5, 5.5, 6.5));
    m.SetVengOffset(Point2d(1.5, 2.5));
    m.SetBackstayOffset(Point2d(7.5, 8.5));
    m.SetPinOffset(1300);
    m.SetSplitDistance(1400);
    m.SetRotationOffset(1500);
    m.SetRotationAngle(12.0);
}

// The shroud, diagonal and forward diagonal bases, the inner cap diagonals and the
// main runner.
template <class Mast>
void SetStayBases(Mast& m)
{
    m.SetShroudBaseHalfWidth(61000);
    m.SetShroudBaseHeight(62000);
    m.SetShroudBaseOffset(63000);
    m.SetDiagBaseHalfWidth(64000);
    m.SetDiagBaseHeight(65000);
    m.SetDiagBaseOffset(66000);
    m.SetFwdDiagBaseHalfWidth(67000);
    m.SetFwdDiagBaseHeight(68000);
    m.SetFwdDiagBaseOffset(69000);
    m.SetIncludeInnerCapDiagonal(1, true);
    m.SetInnerCapDiagonalOffset(2, Point2i(3100, 3200));
    m.SetRunnerAttachHeight(900000);
    m.SetRunnerChainDist(81000);
    m.SetRunnerChainOffset(82000);
    m.SetRunnerChainHeight(83000);
    m.SetCheckstayAttachHeight(700000);
    m.SetCheckStayAttachDistance(84000);
    m.SetIncludeCheckStay(true);
    m.SetRunnerDeflector(85000);
    m.SetRunnerCheckstayDeflector(86000);
}

// The fittings a full copy of a mast takes: its bend curves, lists and gaff.
template <class Mast>
void SetFittings(Mast& m)
{
    // Each curve gets another point and another value, so a copy that mixes up two curves cannot
    // match.
    m.GetMastBendDataXZ()->UpdatePointY(2, 21000.0, false, false);
    m.GetMastBendDataYZ()->UpdatePointY(3, -6000.0, false, false);
    m.GetMastBendDataPreXZ()->UpdatePointY(1, 9000.0, false, false);
    m.GetSpreaders().push_back(new CRigSpreader(600000, 150000, 2000));
    m.GetDiamonds().push_back(new CRigDiamond(900000, 300000, 600000, 70000, 1000));
    m.GetJumpers().push_back(new CRigDiamond(1300000, 1100000, 1200000, 50000, 500));
    m.GetGaffData()->SetMastHoistHeight(1100000);
}

// What the copies leave: the mast's own values a copy does not take.
template <class Mast>
void SetUncopied(Mast& m)
{
    // The name holds for CMastData's copy constructor. The CopyMainMastData functions do take the
    // extra check stay, so their tests add one to the expected mast as well.
    m.GetExtraCheckStays().emplace_back();
    m.GetFlicker().SetBattenLen(200000);
    m.SetHasFishermanStay(true);
    m.SetFishermanHeadOffset(1700);
    m.SetFishermanLowerAttach(1800);
    m.SetHasFishermanChainplate(true);
    m.GetNotes().SetNoteData("note", 2);
    m.SetCraneSectionLibName("Crane");
}

} // namespace

TEST(MastCoreCopies, AnExtraMastsCopyTakesItsValuesBasesFittingsAndBendStateOnly)
{
    // Source and expected are built by the same calls. The source alone then gets further values,
    // so equal records show both that the shared values were copied and that the further ones were
    // left out.
    CMastData source;
    SetPlainValues(source);
    source.SetMastOffset(740000);
    source.SetDhowTack(Point3i(1, 2, 3));
    source.SetDhowRake(0.3);
    SetStayBases(source);
    SetFittings(source);
    source.AddForestay()->SetForestayPin(5);
    source.SetActiveMast(MAST_PRE_BEND);
    CMastData expected;
    SetPlainValues(expected);
    expected.SetMastOffset(740000);
    expected.SetDhowTack(Point3i(1, 2, 3));
    expected.SetDhowRake(0.3);
    SetStayBases(expected);
    SetFittings(expected);
    expected.AddForestay()->SetForestayPin(5);
    SetUncopied(source);
    source.SetMaxP(77);
    source.SetBoomAngle(5.0);

    CMastData copy(source);
    EXPECT_EQ(testsupport::Store(copy), testsupport::Store(expected));
    // The expected mast was never given this state and the records still match, so the record does
    // not show it and it has to be asked for directly.
    EXPECT_EQ(copy.GetActiveMast(), MAST_PRE_BEND);
    EXPECT_EQ(copy.GetMaxP(), 0);
    EXPECT_EQ(copy.GetBoomAngle(), 0.0);
    EXPECT_EQ(copy.GetForestay(0)->GetForestayPin(), 5);

    // The simple form takes the plain values and the maximum-bend curve alone.
    CMastData simple;
    simple.CopySimple(source);
    CMastData simpleExpected;
    SetPlainValues(simpleExpected);
    simpleExpected.SetMastOffset(740000);
    simpleExpected.SetDhowTack(Point3i(1, 2, 3));
    simpleExpected.SetDhowRake(0.3);
    simpleExpected.GetMastBendDataXZ()->UpdatePointY(2, 21000.0, false, false);
    // The other curves stay as they were, not rescaled to the new height.
    CMastData fresh;
    for (auto curve : {&CMastData::GetMastBendDataYZ, &CMastData::GetMastBendDataPreXZ}) {
        int n = 0;
        // The points come from an untouched mast because setting the height on simpleExpected has
        // already rescaled its own curves. GetPoints puts the number of points in n.
        Point2d* points = (fresh.*curve)()->GetPoints(n);
        (simpleExpected.*curve)()->SetPoints(points, n, false);
    }
    EXPECT_EQ(testsupport::Store(simple), testsupport::Store(simpleExpected));
    // The source is in MAST_PRE_BEND, so the simple copy leaves the bend state at its default.
    EXPECT_EQ(simple.GetActiveMast(), MAST_MAX_BEND);
}

TEST(MastCoreCopies, ARigsDeepCopyOfEverySharedValueStoresAsItsSource)
{
    CRigData source;
    SetPlainValues(source);
    source.SetDhowTack(0, Point3i(1, 2, 3));
    source.SetDhowRake(0, 0.3);
    SetStayBases(source);
    SetFittings(source);
    SetUncopied(source);
    source.SetMastSectionLibName("Mast");
    source.SetBoomSectionLibName("Boom");
    source.SetMaxP(4100);
    source.SetMaxE(4200);
    CRigData copy;
    // SetUncopied gave the source this crane section name. Setting it on the copy beforehand keeps
    // it from deciding the comparison.
    copy.SetCraneSectionLibName("Crane");
    copy.DeepCopy(source);
    EXPECT_EQ(testsupport::Store(copy), testsupport::Store(source));
}

TEST(MastCoreCopies, ARigsCopyOfAnExtraMastTakesTheMastsValuesAndTheRigsDhowPinAndSplit)
{
    CRigData source;
    source.SetDhowTack(0, Point3i(1, 2, 3));
    source.SetDhowRake(0, 0.3);
    source.SetPinOffset(1300);
    source.SetSplitDistance(1400);
    source.SetVengOffset(Point2d(1.5, 2.5));
    CMastData* mast = source.AddMast();
    SetPlainValues(*mast);
    mast->SetDhowTack(Point3i(7, 8, 9));
    mast->SetDhowRake(0.7);
    // SetPlainValues gave the mast 1300 and 1400, the same as the rig. Without these two lines the
    // checks below could not tell whose pin offset and split distance were copied.
    mast->SetPinOffset(2300);
    mast->SetSplitDistance(2400);
    mast->GetMastBendDataPreXZ()->UpdatePointY(1, 9000.0, false, false);

    CRigData copy;
    // The 1 selects the mast just added: the base, height and boom expected below are its values,
    // which the rig itself was never given.
    copy.CopySimple(source, 1, 0);
    EXPECT_EQ(copy.GetMastBase(), 11000);
    EXPECT_EQ(copy.GetMastHeight(), 1400000);
    EXPECT_EQ(copy.GetBoomSection(), Point2i(13000, 17000));
    EXPECT_EQ(copy.GetBoomCrossSection(), 1);
    EXPECT_EQ(copy.GetCraneLengthValue(), 12000);
    EXPECT_FALSE(copy.GetHasBackstay());
    EXPECT_EQ(copy.GetShroudTopOffset(), 7000);
    EXPECT_EQ(copy.GetMastDimLong(), 21000);
    EXPECT_EQ(copy.GetRotationOffset(), 1500);
    EXPECT_EQ(copy.GetRotationAngle(), 12.0);
    EXPECT_EQ(copy.GetMastBendDataPreXZ()->GetPoint(1).y, 9000.0);
    // The rig's own, not the mast's.
    EXPECT_EQ(copy.GetDhowTack(0), Point3i(1, 2, 3));
    EXPECT_EQ(copy.GetDhowRake(0), 0.3);
    EXPECT_EQ(copy.GetPinOffset(), 1300);
    EXPECT_EQ(copy.GetSplitDistance(), 1400);
    // Not taken from an extra mast: the fittings' offsets and the collar.
    EXPECT_EQ(copy.GetVengOffset().y, 0.0);
    // The mast's collar was 9.5, and both rig and mast had 2.5 as the veng offset's y, so the
    // zeros can only be the copy's own defaults.
    EXPECT_EQ(copy.GetMastCollarHeight(), 0.0);
}

TEST(MastCoreCopies, AnExtraMastCopiedFromTheMainMastStoresItsValuesBasesAndFittings)
{
    CRigData rig;
    SetPlainValues(rig);
    rig.SetDhowTack(0, Point3i(1, 2, 3));
    rig.SetDhowRake(0, 0.3);
    SetStayBases(rig);
    SetFittings(rig);
    SetUncopied(rig);
    rig.AddForestay()->SetForestayPin(5);

    CMastData mast;
    mast.CopyMainMastData(rig);
    // What the copy gives: the plain values but a whole-number collar and a backstay
    // offset moved by the mast's offset, the bases, fittings, stays and extra runners.
    CMastData expected;
    SetPlainValues(expected);
    expected.SetDhowTack(Point3i(1, 2, 3));
    expected.SetDhowRake(0.3);
    // The 9.5 from SetPlainValues loses its fraction on this path; it is not rounded up to 10.
    expected.SetMastCollarHeight(9.0);
    // Only x moves. The offset is read from the expected mast, so the check follows whatever
    // default a new mast has.
    expected.SetBackstayOffset(Point2d(7.5 + expected.GetMastOffset(), 8.5));
    SetStayBases(expected);
    SetFittings(expected);
    expected.GetExtraCheckStays().emplace_back();
    expected.AddForestay()->SetForestayPin(5);
    EXPECT_EQ(testsupport::Store(mast), testsupport::Store(expected));
}

TEST(MastCoreCopies, TheMainMastCopiedFromAnExtraMastStoresItsValuesBasesAndFittings)
{
    CMastData mast;
    SetPlainValues(mast);
    mast.SetDhowTack(Point3i(1, 2, 3));
    mast.SetDhowRake(0.3);
    SetStayBases(mast);
    SetFittings(mast);
    mast.GetGaffData()->SetUpperLength(150000);
    SetUncopied(mast);
    mast.SetMaxP(4100);
    mast.SetMaxE(4200);

    CRigData rig;
    rig.CopyMainMastData(mast);
    CRigData expected;
    // In this direction the collar keeps its 9.5 and the backstay offset is not shifted, so the
    // plain values need no correction.
    SetPlainValues(expected);
    expected.SetDhowTack(0, Point3i(1, 2, 3));
    expected.SetDhowRake(0, 0.3);
    SetStayBases(expected);
    SetFittings(expected);
    expected.GetGaffData()->SetUpperLength(150000);
    expected.GetExtraCheckStays().emplace_back();
    // Unlike the copy constructor of an extra mast, which leaves the maximum P at 0, this copy
    // takes both P and E.
    expected.SetMaxP(4100);
    expected.SetMaxE(4200);
    EXPECT_EQ(testsupport::Store(rig), testsupport::Store(expected));
}
