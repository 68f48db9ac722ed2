// Reefing options for meshing: the archive old and new, the name that stays with its
// slot, validity per mode, and the reefed heights and boundaries on the reference main.
#include "molds/MeshReefingOptions.h"

#include "examples/reference/ReferenceDesigns.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace reefing_test {

using referencedesigns::SailKind;

std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    std::vector<BYTE> out;
    for (int v : values)
        out.push_back(static_cast<BYTE>(v));
    return out;
}

// Copies the double in the machine's own byte order, so the expected bytes fit a little-endian
// machine.
void AppendDouble(std::vector<BYTE>& out, double d)
{
    BYTE b[8];
    std::memcpy(b, &d, 8);
    out.insert(out.end(), b, b + 8);
}

TEST(MeshReefingOptionsTest, DefaultRecordBytes)
{
    MeshReefingOptions options;
    // The header is the new-class tag 0xFFFF, the schema 2 and the name length 18, each in two
    // bytes with the low one first; the name follows without a terminator.
    std::vector<BYTE> expected = Bytes({0xFF, 0xFF, 0x02, 0x00, 18, 0});
    for (char c : std::string("MeshReefingOptions"))
        expected.push_back(static_cast<BYTE>(c));
    const std::vector<BYTE> fields = Bytes({0, 0, 0, 0,              // mode
                                            0,                       // empty name
                                            0xFF, 0xFF, 0xFF, 0xFF,  // reef index -1
                                            0, 0, 0, 0});            // the spare integer
    expected.insert(expected.end(), fields.begin(), fields.end());
    AppendDouble(expected, 0.0);
    AppendDouble(expected, 0.0);
    EXPECT_EQ(testsupport::Store(options), expected);

    MeshReefingOptions stored;
    stored.mode = MeshReefingOptions::LuffToLeech;
    stored.name = "Second reef";
    stored.reefIndex = 2;
    stored.spare = 9;
    stored.firstPos = 22.5;
    stored.secondPos = 31.25;
    MeshReefingOptions read;
    testsupport::Load(read, testsupport::Store(stored));
    EXPECT_EQ(read.mode, stored.mode);
    EXPECT_EQ(read.name, stored.name);
    EXPECT_EQ(read.reefIndex, 2);
    EXPECT_EQ(read.spare, 9);
    EXPECT_EQ(read.firstPos, 22.5);
    EXPECT_EQ(read.secondPos, 31.25);
}

TEST(MeshReefingOptionsTest, FirstSchemaFlagAndReefNumber)
{
    // Schema 1 has a yes/no flag where schema 2 has the mode. The 5 shows that every non-zero flag
    // tried becomes ExistingReef and is not taken as a mode number.
    for (int flag : {0, 1, 5}) {
        SCOPED_TRACE(flag);
        const std::vector<BYTE> record = testsupport::StoreWith([&](CArchive& ar) {
            testsupport::WriteClassRecord(ar, "MeshReefingOptions", 1);
            // The flag takes one byte, not four. The 1 after the name is a reef number counted
            // from one, which loads as index 0; the 4 is the spare integer.
            ar << static_cast<BYTE>(flag) << CString("Old") << 1 << 4 << 12.0 << 0.0;
        });
        MeshReefingOptions read;
        testsupport::Load(read, record);
        EXPECT_EQ(read.mode, flag != 0 ? MeshReefingOptions::ExistingReef : MeshReefingOptions::NotReefed);
        EXPECT_EQ(read.reefIndex, 0);
        EXPECT_EQ(read.name, CString("Old"));
        EXPECT_EQ(read.spare, 4);
        EXPECT_EQ(read.firstPos, 12.0);
    }
}

TEST(MeshReefingOptionsTest, ShortRecordThrows)
{
    MeshReefingOptions full;
    std::vector<BYTE> bytes = testsupport::Store(full);
    // Cuts into the last double, leaving five of its eight bytes.
    bytes.resize(bytes.size() - 3);
    MeshReefingOptions read;
    EXPECT_THROW(testsupport::Load(read, bytes), CArchiveException);
}

// A copied object starts with an empty name and an assigned one keeps its own, while the mode,
// positions and spare integer come across. Only loading brings in a stored name, so code that
// copies options must set the name itself.
TEST(MeshReefingOptionsTest, TheNameStaysWithItsSlot)
{
    MeshReefingOptions named;
    named.name = "Heavy air";
    named.mode = MeshReefingOptions::Roller;
    named.firstPos = 30.0;
    named.spare = 3;
    const MeshReefingOptions copy(named);
    EXPECT_TRUE(copy.name.IsEmpty());
    EXPECT_EQ(copy.mode, MeshReefingOptions::Roller);
    EXPECT_EQ(copy.spare, 3);
    MeshReefingOptions slot;
    slot.name = "Slot 2";
    slot = named;
    EXPECT_EQ(slot.name, CString("Slot 2"));
    EXPECT_EQ(slot.firstPos, 30.0);
}

// The members are initialised in the order they are declared, so boat must stand before sail,
// which is made from it. The pointer reef gives the tests direct access to the reef that sits in
// the sail's list at index 0.
struct ReefedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailReefPoint* reef = new CSailReefPoint(25.0, 30.0, 4, 0, 0);
    ReefedMain()
    {
        sail->GetReefingPoints().push_back(reef);
        sail->GetSurface(0.0);
    }
};

// The mode is a plain int, so the tests can also pass a number such as 7 that stands for no mode.
MeshReefingOptions Options(int mode, int reef, double first, double second)
{
    MeshReefingOptions o;
    o.mode = mode;
    o.reefIndex = reef;
    o.firstPos = first;
    o.secondPos = second;
    return o;
}

TEST(MeshReefingOptionsTest, ValidityPerMode)
{
    ReefedMain main;
    struct Case {
        int mode, reef;
        double first, second;
        bool valid;
    };
    // Mode 1 needs an index inside the sail's list, which holds one reef, so 0 passes and 1 and -1
    // fail. Mode 2 needs both positions strictly between 0 and 100. Modes 3 and 4 look at the
    // first position alone: 99.9 with a second of 0 passes, 100 with a second of 50 does not.
    // Modes 0 and 7 fail whatever the positions.
    const Case cases[] = {
        {0, 0, 30, 30, false},  {1, 0, 0, 0, true},      {1, 1, 0, 0, false},    {1, -1, 0, 0, false},
        {2, 0, 30, 40, true},   {2, 0, 0, 40, false},    {2, 0, 30, 100, false}, {3, 0, 30, 0, true},
        {3, 0, 100, 50, false}, {4, 0, 99.9, 0, true},   {4, 0, 0, 50, false},   {7, 0, 30, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.reef << " " << c.first << " " << c.second);
        EXPECT_EQ(Options(c.mode, c.reef, c.first, c.second).GetEnabledAndValid(main.sail.get()), c.valid);
    }
}

TEST(MeshReefingOptionsTest, PositionsAndHeightsOfAReef)
{
    ReefedMain main;
    CBasicSail* sail = main.sail.get();
    const double originZ = sail->GetOrigin(MAST_MAX_BEND).z;
    const double clewZ = sail->GetClew().z;

    // An existing reef, then one index past the list: the heights fall back.
    double luff = -1, leech = -1;
    Options(1, 0, 0, 0).GetLuffLeechPos(sail, luff, leech);
    EXPECT_EQ(luff, 25.0);
    EXPECT_EQ(leech, 30.0);
    EXPECT_EQ(Options(1, 0, 0, 0).GetLuffHeight(sail), main.reef->GetLuffPoint(sail, 0).z);
    EXPECT_EQ(Options(1, 0, 0, 0).GetLeechHeight(sail), main.reef->GetLeechPoint(sail, 0).z);
    // Reset so that an index past the list can be seen to leave the outputs untouched.
    luff = leech = -1;
    const MeshReefingOptions pastEnd = Options(1, 1, 0, 0);
    pastEnd.GetLuffLeechPos(sail, luff, leech);
    EXPECT_EQ(luff, -1.0);
    EXPECT_EQ(pastEnd.GetLuffHeight(sail), originZ);
    EXPECT_EQ(pastEnd.GetLeechHeight(sail), clewZ);
    int n = 42;
    EXPECT_EQ(pastEnd.GetFootBoundaryPoints(sail, n), nullptr);
    EXPECT_EQ(n, 42);

    // A line across: the heights of a reef at those positions.
    const MeshReefingOptions across = Options(2, -1, 25.0, 30.0);
    EXPECT_EQ(across.GetLuffHeight(sail), main.reef->GetLuffPoint(sail, 0).z);
    EXPECT_EQ(across.GetLeechHeight(sail), main.reef->GetLeechPoint(sail, 0).z);
    // The caller owns the returned array and must free it with delete[], which this pointer type
    // does; the length comes back through n.
    std::unique_ptr<Point3d[]> line(across.GetFootBoundaryPoints(sail, n));
    ASSERT_NE(line, nullptr);
    int m = 0;
    std::unique_ptr<Point3i[]> cut(main.reef->GetReefCrossCutPoints(sail, m));
    ASSERT_EQ(n, m);
    EXPECT_EQ(line[0], Point3d(cut[0]));
    EXPECT_EQ(line[n - 1], Point3d(cut[m - 1]));

    // Parallel to the foot line: the leech rises from the luff as the foot line does.
    const MeshReefingOptions parallel = Options(3, -1, 30.0, 0.0);
    luff = leech = -1;
    parallel.GetLuffLeechPos(sail, luff, leech);
    EXPECT_EQ(luff, 30.0);
    EXPECT_GT(leech, 0.0);
    EXPECT_LT(leech, 100.0);
    const Point3i origin = sail->GetOrigin(MAST_MAX_BEND), clew = sail->GetClew();
    // The cast keeps the fraction: in whole numbers a rise of 300 over 4000 would give 0 and not
    // 0.075.
    const double slope = static_cast<double>(clew.z - origin.z) / (clew.x - origin.x);
    // A reef at angle 0 serves as the reference. It is first checked to climb from luff to leech
    // at the slope of the foot line; then the leech height of the parallel option must agree with
    // it, both within one percent of the luff length.
    CSailReefPoint level(30.0, 30.0, 0, 0, 0);
    level.SetAngle(0.0);
    const Point3i l = level.GetLuffPoint(sail, 0), r = level.GetLeechPoint3i(sail, 0);
    EXPECT_NEAR(r.z - l.z, slope * (r.x - l.x), 0.01 * sail->GetLuffLength());
    EXPECT_NEAR(parallel.GetLeechHeight(sail), r.z, 0.01 * sail->GetLuffLength());
}

TEST(MeshReefingOptionsTest, RollerReefingFootAndLuff)
{
    ReefedMain main;
    CBasicSail* sail = main.sail.get();
    const MeshReefingOptions roller = Options(4, -1, 40.0, 0.0);
    double luff = -1, leech = -1;
    roller.GetLuffLeechPos(sail, luff, leech);
    EXPECT_EQ(luff, -1.0);
    EXPECT_EQ(leech, -1.0);
    EXPECT_EQ(roller.GetLuffHeight(sail), sail->GetOrigin(MAST_MAX_BEND).z);
    // The same roller reef built directly, with its foot position at 40, supplies the expected
    // points. The options report no luff or leech position for this mode, and their luff height
    // stays at the sail's origin.
    CSailReefPoint rolled(0.0, 0.0, 0, 0, 0);
    rolled.SetFootPos(40.0);
    const Point3i footPoint = rolled.GetRollerFootPoint(sail, 0);
    EXPECT_EQ(roller.GetLeechHeight(sail), rolled.GetRollerLeechPoint(sail, 0).z);

    int n = 0;
    std::unique_ptr<Point3d[]> foot(roller.GetFootBoundaryPoints(sail, n));
    ASSERT_NE(foot, nullptr);
    ASSERT_GE(n, 2);
    // The foot that remains begins at the roller point, and no point lies more than one unit
    // forward of it.
    EXPECT_NEAR(foot[0].x, footPoint.x, 1.0);
    for (int i = 0; i < n; ++i)
        EXPECT_GE(foot[i].x, footPoint.x - 1.0);

    int m = 0;
    std::unique_ptr<Point3d[]> newLuff(roller.GetLuffBoundaryPointsRollerReefing(sail, m, Point3i(0, 0, 0)));
    ASSERT_NE(newLuff, nullptr);
    ASSERT_GE(m, 2);
    // The new luff starts exactly on the roller foot point, while its top is only held to within
    // 1000 units of the roller leech point's height.
    EXPECT_EQ(newLuff[0], Point3d(footPoint));
    EXPECT_NEAR(newLuff[m - 1].z, rolled.GetRollerLeechPoint(sail, 0).z, 1000.0);
    // Only roller reefing has a new luff.
    int k = 5;
    EXPECT_EQ(Options(2, -1, 25, 30).GetLuffBoundaryPointsRollerReefing(sail, k, Point3i()), nullptr);
    EXPECT_EQ(k, 5);
}

} // namespace reefing_test

namespace reefing_test {

// The grids are stored row by row, nu points to a row, with the foot in row 0 and the head in row
// nv - 1. With 5 by 6 points the foot is entries 0 to 4 and the head 25 to 29.
TEST(MeshReefingOptionsTest, ReefedGridsStartOnTheReefLine)
{
    ReefedMain main;
    CBasicSail* sail = main.sail.get();
    const int nu = 5, nv = 6;
    MeshReefingOptions none;
    std::unique_ptr<Point3i[]> plain(sail->GetBasicMesh(nu, nv, false, false, none));
    ASSERT_NE(plain, nullptr);

    // A line across: row 0 runs from the reef's luff point to its leech point, the
    // head row is the sail's own.
    MeshReefingOptions across = Options(2, -1, 25.0, 30.0);
    std::unique_ptr<Point3i[]> reefed(sail->GetBasicMesh(nu, nv, false, false, across));
    ASSERT_NE(reefed, nullptr);
    const double tol = 0.005 * sail->GetLuffLength();
    EXPECT_NEAR(reefed[0].z, across.GetLuffHeight(sail), tol);
    EXPECT_NEAR(reefed[nu - 1].z, across.GetLeechHeight(sail), tol);
    for (int i = 0; i < nu; ++i)
        EXPECT_EQ(reefed[(nv - 1) * nu + i], plain[(nv - 1) * nu + i]) << i;
    // Rows climb from the reef line.
    for (int r = 1; r < nv; ++r)
        EXPECT_GT(reefed[r * nu].z, reefed[(r - 1) * nu].z) << r;

    // Rolled: row 0 is the foot aft of the roller point, the rows go up the rolled luff.
    MeshReefingOptions roller = Options(4, -1, 40.0, 0.0);
    std::unique_ptr<Point3i[]> rolled(sail->GetBasicMesh(nu, nv, false, false, roller));
    ASSERT_NE(rolled, nullptr);
    CSailReefPoint at(0.0, 0.0, 0, 0, 0);
    at.SetFootPos(40.0);
    const Point3i footPoint = at.GetRollerFootPoint(sail, 0);
    EXPECT_NEAR(rolled[0].x, footPoint.x, tol);
    EXPECT_NEAR(rolled[nu - 1].x, sail->GetClew().x, tol);
    // Entry (nv - 1) * nu is the top of the first column. It must stand more than half a luff
    // length above the foot, so the rolled grid still reaches well up the sail.
    EXPECT_GT(rolled[(nv - 1) * nu].z, rolled[0].z + 0.5 * sail->GetLuffLength());

    // The full grid of a reefed sail is placed on the rig, and differs from the plain one.
    std::unique_ptr<Point3i[]> grid(sail->GetMesh(nu, nv, false, false, across, 0, 0));
    std::unique_ptr<Point3i[]> plainGrid(sail->GetMesh(nu, nv, false, false, none, 0, 0));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(plainGrid, nullptr);
    // Adds the height shifts of the two ends of row 0. A grid that ignored the reef would match
    // the plain one and give 0 + 0, so a sum other than 0 proves that the reef reached the full
    // mesh.
    EXPECT_NE(grid[0].z - plainGrid[0].z + (grid[nu - 1].z - plainGrid[nu - 1].z), 0);
}

} // namespace reefing_test
