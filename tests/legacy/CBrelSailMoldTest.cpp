// The legacy design as a sail mold: its answers with and without a document, the
// rounding of the point queries, offsets and surface distances, and its archive with
// the embedded design file under the host file's name.
#include "legacy/documents/CBrelSailMold.h"
#include "LegacyBytes.h"
#include "LegacyDesignFiles.h"
#include "LegacyReferenceMain.h"
#include "geometry/Point3i.h"
#include "legacy/curves/CPoly3.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/model/CSail.h"
#include "sail/CBasicSail.h"
#include "platform/Archive.h"
#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// Checks a sail mold that answers geometry queries from the sail of an embedded legacy document,
// scaled from inches to model units. The fixture writes a main design to a scratch folder, loads
// it into a mold and keeps a pointer to the document's sail, so expected values come from the same
// sail object that the mold reads. The archive tests send bytes through the store and load helpers
// and compare layout, document class and main flag. The drawing tests read the modelview matrix
// back after a draw and count the primitives that were drawn.
struct BrelSailMoldProbe {
    static bool BuildMesh(CBrelSailMold& mold, Point3d** points, double lift)
    {
        return mold.BuildMesh(mold.GetDocument(), points, lift);
    }
};

namespace {

using legacyunits::kModelUnitsPerInch;
using testsupport::ScratchFolder;

// Scales each coordinate by one multiplication and no rounding, so that tests can compare with
// exact equality instead of a tolerance.
Point3d MoldScaled(const point3d& p)
{
    return Point3d(p.x * kModelUnitsPerInch, p.y * kModelUnitsPerInch, p.z * kModelUnitsPerInch);
}

// The mold stored into an archive whose file name is name.
std::vector<BYTE> MoldStoreAs(CBrelSailMold& mold, const char* name, CString* nameAfter = nullptr)
{
    return testsupport::StoreWith([&](CArchive& ar) {
        // The name has to be set before Serialize, because the mold sees the host name through the
        // archive. It is read again while the archive is still open, which shows whether the mold
        // put it back after streaming the embedded design.
        ar.SetFilePath(name);
        mold.Serialize(ar);
        if (nameAfter != nullptr)
            *nameAfter = ar.GetFilePath();
    });
}

// Reads the mold from memory; the name stands for the host file, which need not exist on disk. The
// memory file is declared before the archive, so it outlives it. Exceptions from Serialize pass
// through to the caller, which the damage test relies on.
void MoldLoadAs(CBrelSailMold& mold, const std::vector<BYTE>& bytes, const char* name)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    ar.SetFilePath(name);
    mold.Serialize(ar);
}

class CBrelSailMoldTest : public ::testing::Test {
protected:
    // The design and its rig file must be on disk before the mold is built, since the constructor
    // reads them. A failed assertion here keeps the test body from running, so the tests can use
    // mold and sail without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "m.mnd", folder / "m.rig"));
        mold = std::make_unique<CBrelSailMold>((folder / "m.mnd").c_str());
        ASSERT_NE(mold->GetDocument(), nullptr);
        sail = static_cast<CHMSail*>(mold->GetDocument()->GetSail());
    }

    // Declared first and so destroyed last: the folder is still there while the mold is torn down.
    ScratchFolder folder;
    std::unique_ptr<CBrelSailMold> mold;
    // Borrowed from the mold's document and valid only as long as that document. A test that
    // changes the sail through it changes what the mold answers.
    CHMSail* sail = nullptr;
};

} // namespace

TEST(CBrelSailMoldDefaults, WithoutADocumentEveryQueryAnswersItsDefault)
{
    CBrelSailMold mold;
    EXPECT_EQ(mold.GetMoldType(), CSailMold::mold_imported);
    EXPECT_EQ(mold.GetRows(), 20);
    EXPECT_EQ(mold.GetColumns(), 10);
    for (const Point3d& p : {mold.GetHeadFwd(), mold.GetHeadAft(), mold.GetTack(), mold.GetClew(),
                             mold.GetLuffAt(0.5), mold.GetLeechAt(0.5), mold.GetFootAt(0.5)}) {
        EXPECT_EQ(p.x, 0.0);
        EXPECT_EQ(p.y, 0.0);
        EXPECT_EQ(p.z, 0.0);
    }
    EXPECT_EQ(mold.GetLuffLength(), 1.0);
    EXPECT_EQ(mold.GetFootLength(), 1.0);
    // A negative distance cannot be mistaken for a real one, not even for two points that
    // coincide.
    EXPECT_EQ(mold.GetGeoDistance(Point3i(0, 0, 0), Point3i(1000, 0, 1000)), -1.0);
    // Three different non-zero values, so that a query which zeroed, swapped or rounded a
    // coordinate would show up below.
    Point3d p(1.5, 2.5, 3.5);
    Point3i q(1, 2, 3);
    EXPECT_FALSE(mold.ComputeOffset(p));
    EXPECT_FALSE(mold.ComputeOffset(q));
    mold.GetLuffAt(p);
    mold.GetLeechAt(p);
    mold.GetFootAt(p);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, 2.5);
    EXPECT_EQ(p.z, 3.5);
    Point3d* grid = nullptr;
    EXPECT_FALSE(BrelSailMoldProbe::BuildMesh(mold, &grid, 0));
    // A refused mesh must leave the caller's pointer as it was, so there is nothing to free after
    // false.
    EXPECT_EQ(grid, nullptr);
}

TEST_F(CBrelSailMoldTest, TheAnswersOfALoadedDesign)
{
    using PointQuery = std::function<Point3d()>;
    const point3d clew = sail->ClewPoint();
    // The leech fraction runs from the clew's height to the head, not from the tack. With the clew
    // at 20 and the head at 420, for example, 0.3 gives 20 + 400 * 0.3 = 140.
    const double leechHeight = sail->clewHeight + (sail->head.z - sail->clewHeight) * 0.3;
    struct PointCase {
        const char* name;
        PointQuery actual;
        Point3d expected;
    };
    // Expected points are computed while the table is built, the mold's answers only when the loop
    // calls them. The leech rows expect unrounded values: a query by fraction does not round,
    // unlike the query by height in the next test.
    const PointCase points[] = {
        {"GetHeadFwd", [&] { return mold->GetHeadFwd(); }, MoldScaled(sail->head)},
        {"GetHeadAft", [&] { return mold->GetHeadAft(); }, MoldScaled(sail->headAft)},
        {"GetTack", [&] { return mold->GetTack(); }, Point3d(0, 0, 0)},
        {"GetClew", [&] { return mold->GetClew(); }, MoldScaled(clew)},
        {"GetLuffAt(0.3)", [&] { return mold->GetLuffAt(0.3); }, MoldScaled(sail->luff.PointAtHeight(sail->HeightAt(0.3)))},
        {"GetLeechAt(0.3)", [&] { return mold->GetLeechAt(0.3); }, MoldScaled(sail->leech.PointAtHeight(leechHeight))},
        {"GetSimpleLeechAt(0.3)", [&] { return mold->GetSimpleLeechAt(0.3); }, MoldScaled(sail->leech.PointAtHeight(leechHeight))},
        {"GetFootAt(0.3)", [&] { return mold->GetFootAt(0.3); }, MoldScaled(sail->foot.PointAtFraction(0.3))},
    };
    for (const PointCase& c : points) {
        const Point3d p = c.actual();
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
        EXPECT_EQ(p.z, c.expected.z) << c.name;
    }
    Point3d origin;
    Point3d touching = origin;
    Point3i end;
    double pos = 7;
    double pos2 = 8;
    // Each entry must come to zero. The two lengths are written as differences from the measured
    // sizes, so zero means an exact match; the others are queries for which a loaded design still
    // answers zero, false, null or an empty curve.
    const std::pair<const char*, std::function<double()>> values[] = {
        {"GetLuffLength", [&] { return mold->GetLuffLength() - sail->base.sizes.measured.luffLength * kModelUnitsPerInch; }},
        {"GetFootLength", [&] { return mold->GetFootLength() - sail->base.sizes.measured.footLength * kModelUnitsPerInch; }},
        {"GetLeechCurve", [&] { return static_cast<double>(mold->GetLeechCurve().size()); }},
        {"GetSectionlessLeechCurve", [&] { return static_cast<double>(mold->GetSectionlessLeechCurve().size()); }},
        {"GetLuffCurve", [&] { return static_cast<double>(mold->GetLuffCurve().size()); }},
        {"EdgeIntersectPlane", [&] { return mold->EdgeIntersectPlane(origin, touching) ? 1.0 : 0.0; }},
        {"GetMeshPoints", [&] { return mold->GetMeshPoints(10, 10) == nullptr ? 0.0 : 1.0; }},
        {"ComputeArea", [&] { return mold->ComputeArea(); }},
        {"GetReefPoints", [&] { return mold->GetReefPoints(0, pos, pos2, end, end) ? 1.0 : 0.0; }},
        {"GetBattenPoints", [&] { return mold->GetBattenPoints(0, end, end) ? 1.0 : 0.0; }},
        {"GetSpreaderMark", [&] { return mold->GetSpreaderMark(0, end) ? 1.0 : 0.0; }},
        {"GetNumBattens", [&] { return static_cast<double>(mold->GetNumBattens()); }},
        {"GetNumReefPoints", [&] { return static_cast<double>(mold->GetNumReefPoints()); }},
        {"GetNumSpreaderMarks", [&] { return static_cast<double>(mold->GetNumSpreaderMarks()); }},
    };
    for (const auto& [name, value] : values)
        EXPECT_EQ(value(), 0.0) << name;
    // Rules out the default length of 1.0 that a mold without a document gives, and measured sizes
    // that are themselves zero, for which the differences above would also vanish.
    EXPECT_GT(mold->GetLuffLength(), 1e5);
    EXPECT_GT(mold->GetFootLength(), 1e5);
}

TEST_F(CBrelSailMoldTest, PointQueriesRoundTheLeechOnlyAndTheClewNever)
{
    // Written straight into the document's sail; the mold has to pick the new clew up at the next
    // query, with no reload.
    sail->clewX = 100;
    sail->clewY = 0;
    sail->clewHeight = 20;
    const Point3d clew = mold->GetClew();
    EXPECT_EQ(clew.x, 100 * kModelUnitsPerInch);
    EXPECT_EQ(clew.z, 20 * kModelUnitsPerInch);
    // Makes the exact comparison of x meaningful: had the mold rounded the clew, x would be a
    // whole number and could not equal this product.
    EXPECT_NE(clew.x, std::floor(clew.x)); // not whole model units

    const double z = 300.3 * kModelUnitsPerInch;
    // Only the height is given. The query fills in x and y and must return z unchanged.
    Point3d leech(0, 0, z);
    mold->GetLeechAt(leech);
    const point3d onLeech = sail->leech.PointAtHeight(z / kModelUnitsPerInch);
    // Rounds to the nearest whole unit with halves going up: 12.5 becomes 13 and -12.5 becomes
    // -12. A plain cast would differ for negative values.
    EXPECT_EQ(leech.x, std::floor(onLeech.x * kModelUnitsPerInch + 0.5));
    EXPECT_EQ(leech.y, std::floor(onLeech.y * kModelUnitsPerInch + 0.5));
    EXPECT_EQ(leech.z, z);
    Point3d luff(0, 0, z);
    mold->GetLuffAt(luff);
    const point3d onLuff = sail->luff.PointAtHeight(z / kModelUnitsPerInch);
    // The same kind of query on the luff keeps its fraction, so the two edges must not be made to
    // share one rounding step.
    EXPECT_EQ(luff.x, onLuff.x * kModelUnitsPerInch);
    EXPECT_EQ(luff.y, onLuff.y * kModelUnitsPerInch);
    EXPECT_EQ(luff.z, z);
    // The foot point for a point's x: its y and z.
    Point3d foot(50 * kModelUnitsPerInch, 0, 123);
    mold->GetFootAt(foot);
    // The incoming height of 123 units is converted and passed along as well, although the foot is
    // looked up by x.
    const point3d onFoot = sail->foot.PointAtX({50, 0, 123 / kModelUnitsPerInch});
    EXPECT_EQ(foot.x, 50 * kModelUnitsPerInch);
    EXPECT_EQ(foot.y, onFoot.y * kModelUnitsPerInch);
    EXPECT_EQ(foot.z, onFoot.z * kModelUnitsPerInch);
}

TEST_F(CBrelSailMoldTest, OffsetsAndSurfaceDistances)
{
    // Inside the outline, at a point whose inch coordinates return exactly.
    Point3d inside(100 * kModelUnitsPerInch, 0, 200 * kModelUnitsPerInch);
    // The mold converts to inches and back. A bit lost on the way could put its query at a
    // slightly different point from the literal 100 and 200 given to the sail, and the exact
    // comparison of the depth would no longer be fair.
    ASSERT_EQ(inside.x / kModelUnitsPerInch * kModelUnitsPerInch, inside.x);
    ASSERT_EQ(inside.z / kModelUnitsPerInch * kModelUnitsPerInch, inside.z);
    point3d legacy{100, 0, 200};
    sail->ComputeOffset(legacy, 0);
    EXPECT_TRUE(mold->ComputeOffset(inside));
    EXPECT_EQ(inside.y, legacy.y * kModelUnitsPerInch);
    // Keeps the equality above from passing merely because both depths are zero.
    EXPECT_GT(std::fabs(inside.y), 1000.0);
    Point3i insideInt(static_cast<int>(inside.x), 0, static_cast<int>(inside.z));
    mold->ComputeOffset(insideInt);
    // The casts drop the fractions of x and z, so the integer query asks about a slightly
    // different point and holds its depth in whole units; hence a tolerance and not equality.
    EXPECT_NEAR(insideInt.y, inside.y, 200.0);

    // Far aft of the leech the outline moves the point: false, the depth still set.
    Point3d outside(5000 * kModelUnitsPerInch, 12345, 200 * kModelUnitsPerInch);
    point3d moved{5000, 0, 200};
    sail->ComputeOffset(moved, 0);
    EXPECT_FALSE(mold->ComputeOffset(outside));
    EXPECT_EQ(outside.y, moved.y * kModelUnitsPerInch);
    // Only the depth is taken over from the sail's answer. The position stays the caller's, even
    // though the outline moved the point.
    EXPECT_EQ(outside.x, 5000 * kModelUnitsPerInch);
    Point3i outsideInt(5000 * 2540, 99, 200 * 2540);
    EXPECT_FALSE(mold->ComputeOffset(outsideInt));
    // The 99 is a marker: a change proves that the integer form also writes the depth when it
    // returns false.
    EXPECT_NE(outsideInt.y, 99);

    // Along five points lifted onto the surface.
    const Point3i a(20 * 2540, 0, 100 * 2540);
    const Point3i b(120 * 2540, 0, 300 * 2540);
    CPoly3 line;
    sail->BuildSurfaceLine(line, 5, {a.x / kModelUnitsPerInch, 0, a.z / kModelUnitsPerInch},
                           {b.x / kModelUnitsPerInch, 0, b.z / kModelUnitsPerInch});
    ASSERT_EQ(line.GetSize(), 5);
    const double distance = mold->GetGeoDistance(a, b);
    EXPECT_EQ(distance, line.GetLength() * kModelUnitsPerInch);
    // A line over the surface cannot be shorter than its straight run in the x-z plane, here the
    // root of 254000 squared plus 508000 squared, about 567961 units. The 1.0 allows for rounding.
    EXPECT_GE(distance, std::hypot(100.0 * 2540, 200.0 * 2540) - 1.0);
}

TEST_F(CBrelSailMoldTest, ArchiveStreamsTheDesignAsACurrentFileUnderAnyHostName)
{
    CString after;
    const std::vector<BYTE> fib = MoldStoreAs(*mold, "/jobs/fibre.fib", &after);
    EXPECT_EQ(after, "/jobs/fibre.fib"); // put back
    // The class record and main flag, then the design as a current-generation file
    // (with its rig file name and trailing record); rows and columns last.
    legacybytes::Record head;
    // The archive's new-class tag 0xFFFF, schema 1, the name's length of 13 and the name itself,
    // followed by the main flag as a four-byte integer.
    head.W(0xFFFF).W(1).W(13).Text("CBrelSailMold").I(1);
    EXPECT_TRUE(std::equal(head.Bytes().begin(), head.Bytes().end(), fib.begin()));
    const legacybytes::Record tail = legacybytes::Record().I(20).I(10);
    // Two four-byte integers, 20 rows and 10 columns, make up the last 8 bytes.
    EXPECT_TRUE(std::equal(tail.Bytes().begin(), tail.Bytes().end(), fib.end() - 8));
    const legacybytes::Record rigName = legacybytes::Record().Str("m.rig");
    EXPECT_NE(std::search(fib.begin(), fib.end(), rigName.Bytes().begin(), rigName.Bytes().end()), fib.end());

    // Under "fib" it reads back whole.
    CBrelSailMold fromFib;
    // The host path lies in the scratch folder because the embedded design names its rig file, and
    // m.rig is there.
    ASSERT_NO_THROW(MoldLoadAs(fromFib, fib, (folder / "fibre.fib").c_str()));
    ASSERT_NE(fromFib.GetDocument(), nullptr);
    EXPECT_EQ(fromFib.GetDocument()->GetRuntimeClass(), RUNTIME_CLASS(CMainDoc));
    EXPECT_EQ(fromFib.GetMainFlag(), 1);
    EXPECT_EQ(fromFib.GetDocument()->GetSail()->fileKind, CSail::kCurrentFile);
    EXPECT_EQ(fromFib.GetClew().x, mold->GetClew().x);
    EXPECT_EQ(fromFib.GetHeadAft().z, mold->GetHeadAft().z);

    // A name without "fib", or none, streams the design as the same current-generation
    // file, which reads back whole (beside its rig file, the same sail); the sail's
    // records alone, which such a name would otherwise store, could not be read again.
    const std::string beside = folder / "mold.dat";
    for (const char* name : {beside.c_str(), ""}) {
        SCOPED_TRACE(name);
        const std::vector<BYTE> other = MoldStoreAs(*mold, name);
        // The whole streams must match, so the host's name leaves no trace in the bytes.
        EXPECT_EQ(other, fib);
        CBrelSailMold fromOther;
        ASSERT_NO_THROW(MoldLoadAs(fromOther, other, name));
        ASSERT_NE(fromOther.GetDocument(), nullptr);
        EXPECT_EQ(fromOther.GetDocument()->GetSail()->fileKind, CSail::kCurrentFile);
        // The geometry is compared only when the host name leads to the folder holding the rig
        // file.
        if (*name != '\0') {
            EXPECT_EQ(fromOther.GetClew().x, mold->GetClew().x);
            EXPECT_EQ(fromOther.GetHeadAft().z, mold->GetHeadAft().z);
        }
    }
}

TEST(CBrelSailMoldArchive, MoldsWithoutADocumentAndStrayFlags)
{
    // Without a document a fresh one of the flagged kind is stored, so it reads back.
    CBrelSailMold empty;
    const std::vector<BYTE> bytes = MoldStoreAs(empty, "empty.fib");
    CBrelSailMold back;
    MoldLoadAs(back, bytes, "empty.fib");
    ASSERT_NE(back.GetDocument(), nullptr);
    EXPECT_EQ(back.GetDocument()->GetRuntimeClass(), RUNTIME_CLASS(CGenoaDoc));
    EXPECT_EQ(back.GetMainFlag(), 0);
    EXPECT_EQ(back.GetRows(), 20);

    // A main flag other than 0 or 1 is damage; the mold keeps what it had.
    std::vector<BYTE> stray = bytes;
    // Tag, schema and name length take 2 bytes each and the name 13, so index 19 is the low byte
    // of the main flag, changed here from 0 to 2.
    stray[2 + 2 + 2 + 13] = 2;
    EXPECT_THROW(MoldLoadAs(back, stray, "empty.fib"), CArchiveException);
    // The mold was already loaded, so a failed load has to reject the flag before it replaces the
    // document or the stored flag.
    EXPECT_EQ(back.GetDocument()->GetRuntimeClass(), RUNTIME_CLASS(CGenoaDoc));
    EXPECT_EQ(back.GetMainFlag(), 0);
}

namespace {

// Adds nothing to GlTest; it gives these drawing tests a suite name of their own.
class BrelMoldGlTest : public GlTest {};

} // namespace

TEST_F(BrelMoldGlTest, DrawGLShowsTheSampledSurfaceScaledToTwoUnitsAboutTheLuffsMiddle)
{
    ScratchFolder folder;
    ASSERT_TRUE(legacyfiles::WriteMainDesign(folder / "m.mnd", folder / "m.rig"));
    CBrelSailMold mold((folder / "m.mnd").c_str());
    glMatrixMode(GL_MODELVIEW);
    // Starting from the identity means that the matrix read back afterwards holds just what DrawGL
    // applied. DrawGL leaves its transform in place, and the check depends on that.
    glLoadIdentity();
    mold.DrawGL(1.0, false, false, false, false);
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double s = 2.0 / mold.GetLuffLength();
    const Point3d centre = mold.GetLuffAt(0.5);
    // The matrix is stored by columns: 0, 5 and 10 are the scale, 12 to 14 the translation. The
    // scale is tiny (a luff of 1000000 units gives 0.000002), so its tolerance is relative.
    EXPECT_NEAR(m[0], s, s * 1e-6);
    EXPECT_NEAR(m[5], s, s * 1e-6);
    EXPECT_NEAR(m[10], s, s * 1e-6);
    // The translation is the scaled negative of the luff's middle, which puts that point at the
    // origin.
    EXPECT_NEAR(m[12], -s * centre.x, 1e-5);
    EXPECT_NEAR(m[14], -s * centre.z, 1e-5);

    // Filled quads and their outlines over the 10 by 20 grid.
    int polygons = 0;
    int lines = 0;
    for (const auto& p : DrawnPrimitives([&] { mold.DrawGL(1.0, false, false, false, false); }, 10)) {
        polygons += p.token == GL_POLYGON_TOKEN ? 1 : 0;
        // A line segment may be reported with either token, depending on whether it restarts the
        // stipple, so both count.
        lines += p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN ? 1 : 0;
    }
    // A grid of 10 by 20 points has 9 * 19 = 171 cells. The count is a lower bound, so cells split
    // into several polygons also pass.
    EXPECT_GE(polygons, 9 * 19);
    EXPECT_GT(lines, 0);
    CBrelSailMold empty;
    EXPECT_TRUE(DrawnPrimitives([&] { empty.DrawGL(1.0, false, false, false, false); }).empty());
}

TEST_F(BrelMoldGlTest, TheReferenceMainSavedByTheOlderProgramMeasuresItsOwnLuff)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    // Done before the sail is copied into the legacy document and before its luff is measured, so
    // both work from the rebuilt surface.
    main->rebuild_surface();
    ScratchFolder folder;
    CMainDoc doc;
    referencedesigns::FillLegacyMain(doc, boat, *main, folder / "ref.rig");
    ASSERT_TRUE(doc.OnSaveDocument((folder / "ref.mnd").c_str()));
    CBrelSailMold mold((folder / "ref.mnd").c_str());
    const double luff = main->GetLuffLength();
    // The length has passed through the legacy document, its saved file and the mold's unit
    // conversion, so it is held to 0.1 percent and not to equality.
    EXPECT_NEAR(mold.GetLuffLength(), luff, 0.001 * luff);
    // The plan is drawn two units along that luff.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    mold.DrawGL(1.0, false, false, false, false);
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // The scale is two divided by the mold's own luff, so it inherits the same relative error of
    // 0.1 percent.
    EXPECT_NEAR(m[0], 2.0 / luff, 0.001 * 2.0 / luff);
}
