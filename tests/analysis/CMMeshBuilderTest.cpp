// The mesh builder on the reference sails: the boundary, the mesh in the sail plane,
// the lift onto the surface and the placement in the rig.
#include "analysis/mesh/CMMeshBuilder.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using referencedesigns::SailKind;

// Opens the builder's protected steps to the tests.
class OpenMeshBuilder : public CMMeshBuilder {
public:
    using CMMeshBuilder::add_neighbours;
    using CMMeshBuilder::GetMeshErrorText;
    using CMMeshBuilder::get_points_between;
    // One list per node: the first entry is the number of elements around the node, the rest are
    // their indices.
    const std::vector<std::vector<int>>& NodeElems() const { return m_nodeElems; }
    // The snapping distance as the builder holds it, in the units of the geometry being meshed:
    // model units for the sails, metres for the packaged mold.
    double Tolerance() const { return m_inputTolerance; }
};

// The arguments of BuildMesh that the tests vary, with the values of a plain build: no rig, no
// reefing, no halyard offset. A test sets the fields it is about and leaves the rest.
struct MeshBuild {
    int luffSegments = 15;
    bool shift = false;
    double toleranceMetres = 0.01;
    double headFraction = 1.0;
    CRigData* rig = nullptr;
    double halyardOffset = 0.0;
    MeshReefingOptions reefing;
    bool cosine = false;

    // The arguments are positional and many are neighbouring bools, so a swapped pair would still
    // compile. The builder comes in by reference, which lets a test run a second build on the same
    // object.
    void Run(CMMeshBuilder& b, CBasicSail* sail) const
    {
        b.BuildMesh(sail, luffSegments, shift, true, toleranceMetres, headFraction, false, false, false, false, false,
                    rig, 0, halyardOffset, 1, reefing, 1.0, cosine, 0.3, false);
    }
};

// Shares one reference boat among the tests of the suite, made before the first and deleted after
// the last. Anything a test changed on the boat itself would reach the tests after it, so they
// alter the sails they get from Sail instead.
class MeshBuilderOnReference : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_boat = new referencedesigns::ReferenceBoat(referencedesigns::MakeBoat()); }
    static void TearDownTestSuite()
    {
        delete s_boat;
        s_boat = nullptr;
    }
    static referencedesigns::ReferenceBoat* s_boat;
};
referencedesigns::ReferenceBoat* MeshBuilderOnReference::s_boat = nullptr;

// Twice the signed area of triangle t in the (x, z) plane, positive when its corners run
// counter-clockwise. Corners (0, 0), (10, 0) and (0, 10) give 10 x 10 - 0 x 0 = 100; swapping the
// last two gives -100. The cast comes before the multiplication because edge lengths in model
// units can have products beyond the range of int.
double FlatCross(const std::vector<Point3i>& n, const int* t)
{
    const Point3i& a = n[static_cast<size_t>(t[0])];
    const Point3i& b = n[static_cast<size_t>(t[1])];
    const Point3i& c = n[static_cast<size_t>(t[2])];
    return static_cast<double>(b.x - a.x) * (c.z - a.z) - static_cast<double>(b.z - a.z) * (c.x - a.x);
}

// What every successful build leaves: consistent elements, neighbours, node lists and
// edge lists.
void ExpectCompleteMesh(OpenMeshBuilder& b)
{
    // A failing ASSERT returns from this helper alone; the calling test carries on with its next
    // line.
    ASSERT_TRUE(b.GetIsValid());
    const int nn = b.GetNumNodes(), ne = b.GetNumElems();
    ASSERT_GT(ne, 100);
    ASSERT_EQ(static_cast<int>(b.GetNodes3i().size()), nn);
    // The nodes are held twice, in metres and in whole model units, and the two must convert into
    // each other exactly.
    for (int i = 0; i < nn; ++i)
        EXPECT_EQ(GeomUtil::FromMeters(b.GetNodes3d()[i]), b.GetNodes3i()[static_cast<size_t>(i)]);
    const RectArray<int>& nb = b.GetNeighbours();
    ASSERT_EQ(nb.rows, ne);
    ASSERT_EQ(nb.cols, 3);
    int uses = 0;
    for (int i = 0; i < nn; ++i) {
        const std::vector<int>& list = b.NodeElems()[static_cast<size_t>(i)];
        ASSERT_GE(list.size(), 2u) << "node " << i;
        // A node with three elements has a list of four entries, the first being 3. The size check
        // above thus also demands that each node belongs to at least one element.
        ASSERT_EQ(list[0] + 1, static_cast<int>(list.size()));
        for (size_t k = 1; k < list.size(); ++k) {
            const int* n = b.GetElems()[list[k]].nodes;
            EXPECT_TRUE(n[0] == i || n[1] == i || n[2] == i);
        }
        uses += list[0];
    }
    EXPECT_EQ(uses, 3 * ne); // every element around each of its nodes, once
    // The neighbour table is stored column by column: with 200 elements, neighbour 2 of element 5
    // sits at 5 + 2 x 200 = 405. The raw data and the accessor must agree on that.
    for (int j = 0; j < ne; ++j)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(nb.data[static_cast<size_t>(j + k * ne)], nb(j, k));
    for (const std::vector<int>* list : {&b.GetFootNodeVec(), &b.GetLeechNodeVec(), &b.GetLuffNodeVec()}) {
        ASSERT_GE(list->size(), 3u);
        for (int v : *list)
            EXPECT_GE(v, 0);
    }
    // The edge lists have a direction: the foot runs from tack to clew and the luff comes down to
    // end at the tack. The tack and clew are thus the same nodes in the lists as in the corner
    // indices.
    EXPECT_EQ(b.GetFootNodeVec().front(), b.GetTackIndex());
    EXPECT_EQ(b.GetFootNodeVec().back(), b.GetClewIndex());
    EXPECT_EQ(b.GetLuffNodeVec().back(), b.GetTackIndex());
    EXPECT_EQ(b.GetVoronoiNodes() != nullptr, true);
    EXPECT_EQ(static_cast<int>(b.GetElemNormals().size()), ne);
}

TEST_F(MeshBuilderOnReference, MainAndGaffMeshInTheirOwnPlane)
{
    for (SailKind kind : {SailKind::Main, SailKind::GaffMain}) {
        for (bool cosine : {false, true}) {
            const auto sail = s_boat->Sail(kind);
            OpenMeshBuilder b;
            // Has to exist before the build runs, so that a message box raised by the build is
            // counted here.
            platform::CapturingMessageSink boxes;
            MeshBuild build;
            build.cosine = cosine;
            build.Run(b, sail.get());
            SCOPED_TRACE(std::string(referencedesigns::Name(kind)) + (cosine ? " cosine" : " linear"));
            EXPECT_EQ(boxes.Count(), 0);
            ExpectCompleteMesh(b);
            // With no halyard offset the halyard sits on the corner itself, so both indices name
            // the same node.
            EXPECT_EQ(b.GetHalyardIndex(), b.GetHeadLuffIndex());
            // Without a rig the mesh stays in the sail's frame, every triangle
            // counter-clockwise in (x, z).
            for (int j = 0; j < b.GetNumElems(); ++j)
                EXPECT_GT(FlatCross(b.GetNodes3i(), b.GetElems()[j].nodes), 0.0) << j;
            const Point3i tack = b.GetNodes3i()[static_cast<size_t>(b.GetTackIndex())];
            const Point3i footStart = sail->GetFootAt(0.0);
            // A slack of 2 model units is 0.02 mm, enough for rounding to whole units.
            EXPECT_NEAR(tack.x, footStart.x, 2);
            EXPECT_NEAR(tack.z, footStart.z, 2);
        }
    }
}

} // namespace

namespace {

// Length of the luff polyline the builder would use, as the reference for the element size. The
// array is handed over to the caller, hence the unique_ptr in its array form.
double LuffLength(CMMeshBuilder& b, CBasicSail* sail)
{
    int n = 0;
    const std::unique_ptr<Point3d[]> luff(b.GetLuffBoundaryPoints(sail, n));
    return GeomUtil::SumLength(luff.get(), n);
}

TEST_F(MeshBuilderOnReference, LuffSegmentCountIsClampedAndTheToleranceCapped)
{
    const auto main = s_boat->Sail(SailKind::Main);
    main->GetSurface(0.0);
    // Each count is paired with the one that should take effect. The range is 10 to 100, tried at
    // its lower end, just outside both ends and far outside them; 40 passes through as given.
    const struct {
        int given, used;
    } cases[] = {{0, 10}, {9, 10}, {10, 10}, {40, 40}, {101, 100}, {1000, 100}};
    for (const auto& c : cases) {
        OpenMeshBuilder b;
        cm2::dense2D<double> nodes(2, 0);
        cm2::dense2D<unsigned> segs(2, 0);
        b.GetBoundary2D(main.get(), nodes, segs, c.given, 0.0);
        EXPECT_DOUBLE_EQ(b.GetElemSize(), LuffLength(b, main.get()) / c.used) << c.given;
        // A closed loop has as many segments as nodes.
        EXPECT_EQ(segs.cols(), nodes.cols());
    }
    // 0.2 m against a 0.1 m head board: trunc(0.9 x 10000).
    main->SetHeadBoardWidth(10000, false);
    OpenMeshBuilder b;
    MeshBuild build;
    build.toleranceMetres = 0.2;
    build.Run(b, main.get());
    // The 0.2 m asked for would be 20000 model units, so 9000 shows that the cap was applied.
    EXPECT_EQ(b.Tolerance(), 9000.0);
    EXPECT_TRUE(b.GetIsValid());
    // A null source changes nothing.
    cm2::dense2D<double> nodes(2, 0);
    cm2::dense2D<unsigned> segs(2, 0);
    b.GetBoundary2D(static_cast<CBasicSail*>(nullptr), nodes, segs, 15, 0.0);
    EXPECT_EQ(nodes.cols(), 0u);
}

TEST_F(MeshBuilderOnReference, BoundaryOfASailNeverBuiltIsTheBuiltSailsBoundary)
{
    // The boundary is asked for before anything has built the sail's surface.
    const auto fresh = s_boat->Sail(SailKind::Main);
    OpenMeshBuilder first;
    cm2::dense2D<double> nodes(2, 0);
    cm2::dense2D<unsigned> segs(2, 0);
    first.GetBoundary2D(fresh.get(), nodes, segs, 15, 0.0);
    ASSERT_GT(nodes.cols(), 4u);
    EXPECT_GE(first.GetHeadLuffIndex(), 0);
    EXPECT_LT(static_cast<size_t>(first.GetHeadLuffIndex()), nodes.cols());
    // The cast turns a negative index into a huge number, so this bound also refuses an index that
    // was left at -1.
    EXPECT_LT(static_cast<size_t>(first.GetTackIndex()), nodes.cols());

    const auto built = s_boat->Sail(SailKind::Main);
    built->GetSurface(0.0);
    OpenMeshBuilder second;
    cm2::dense2D<double> again(2, 0);
    cm2::dense2D<unsigned> againSegs(2, 0);
    second.GetBoundary2D(built.get(), again, againSegs, 15, 0.0);
    ASSERT_EQ(again.cols(), nodes.cols());
    // Compared without slack: both builders must go through the same arithmetic, whether or not
    // the surface existed beforehand.
    for (size_t j = 0; j < nodes.cols(); ++j)
        for (size_t k = 0; k < 2; ++k)
            ASSERT_EQ(again(k, j), nodes(k, j)) << j;
    EXPECT_EQ(second.GetHeadLuffIndex(), first.GetHeadLuffIndex());
}

TEST_F(MeshBuilderOnReference, HalyardWithoutOffsetIsTheHeadLuffCornerOfTheFinalBoundary)
{
    // Battens put nodes on the leech, so the final boundary numbers its nodes anew.
    const auto main = s_boat->Sail(SailKind::Main);
    std::vector<CSailBatten*>& battens = main->GetBattenList();
    // Remembers how many battens the sail came with, so that the clean-up below removes just the
    // three added here.
    const size_t own = battens.size();
    for (double at : {30.0, 55.0, 80.0})
        battens.push_back(new CSailBatten(*main, true, at, 100000, 90.0, 0));
    OpenMeshBuilder b;
    // Called directly because MeshBuild passes false for the five flags after the head fraction.
    // Here the fourth of them is true, which brings the battens into the mesh.
    b.BuildMesh(main.get(), 15, false, true, 0.01, 1.0, false, false, false, true, false, nullptr, 0, 0.0, 1,
                MeshReefingOptions(), 1.0, false, 0.3, false);
    // Done ahead of the first ASSERT, because a failing one leaves the test at once and would skip
    // the clean-up. The list is cut back as well, so the sail keeps no pointer to a deleted
    // batten.
    for (size_t i = own; i < battens.size(); ++i)
        delete battens[i];
    battens.resize(own);
    ASSERT_TRUE(b.GetIsValid());
    ASSERT_FALSE(b.GetMeshBattens().empty());
    EXPECT_EQ(b.GetHalyardIndex(), b.GetHeadLuffIndex());
    // Finds the highest luff node from the coordinates alone. Comparing the two indices with each
    // other would not notice both being wrong in the same way.
    int top = b.GetLuffNodeVec().front();
    for (int node : b.GetLuffNodeVec())
        if (b.GetNodes3i()[static_cast<size_t>(node)].z > b.GetNodes3i()[static_cast<size_t>(top)].z)
            top = node;
    EXPECT_EQ(b.GetHalyardIndex(), top);
}

TEST_F(MeshBuilderOnReference, HalyardOffsetPutsTheHalyardNodeDownTheLuff)
{
    const auto main = s_boat->Sail(SailKind::Main);
    OpenMeshBuilder b;
    MeshBuild build;
    // 100000 model units are 1 m.
    build.halyardOffset = 100000.0;
    build.Run(b, main.get());
    ExpectCompleteMesh(b);
    const int halyard = b.GetHalyardIndex();
    EXPECT_NE(halyard, b.GetHeadLuffIndex());
    const std::vector<int>& luff = b.GetLuffNodeVec();
    // The halyard has to be a real node of the luff edge, not merely a point near it.
    EXPECT_NE(std::find(luff.begin(), luff.end(), halyard), luff.end());
    const Point3i& head = b.GetNodes3i()[static_cast<size_t>(b.GetHeadLuffIndex())];
    const Point3i& node = b.GetNodes3i()[static_cast<size_t>(halyard)];
    // The height lost between head and halyard is the 1 m asked for, within 2000 model units, or 2
    // cm.
    EXPECT_NEAR(head.z - node.z, 100000.0, 2000.0);
    EXPECT_NEAR(b.GetHalyardPoint().z, node.z, 1.0);
}

TEST_F(MeshBuilderOnReference, PlacedInTheRigAsARigidMotionFromTheTack)
{
    for (SailKind kind : {SailKind::Main, SailKind::Genoa}) {
        const auto sail = s_boat->Sail(kind);
        OpenMeshBuilder flat, placed;
        MeshBuild build;
        // The two builds differ in the rig alone, so node i of one corresponds to node i of the
        // other; the equal node counts asserted below are the precondition for comparing them in
        // pairs.
        build.Run(flat, sail.get());
        build.rig = s_boat->rig.get();
        build.Run(placed, sail.get());
        ExpectCompleteMesh(placed);
        ASSERT_EQ(flat.GetNumNodes(), placed.GetNumNodes());
        const ActiveMast mast = s_boat->rig->GetActiveMast();
        const Point3i origin = sail->GetOrigin(mast);
        const Point3i tack = placed.GetNodes3i()[static_cast<size_t>(placed.GetTackIndex())];
        EXPECT_NEAR(tack.x, origin.x, 1);
        EXPECT_NEAR(tack.z, origin.z, 1);
        const Point3i headLuff = placed.GetNodes3i()[static_cast<size_t>(placed.GetHeadLuffIndex())];
        // The tack fixes the shift; this fixes the rotation. The line from tack to head in the
        // mesh must point the same way as the line from the sail's origin to its head in the rig.
        EXPECT_NEAR((headLuff - tack).angle_betweenXZ(sail->GetHead(true, mast) - origin), 0.0, 1e-4);
        const Point3i flatTack = flat.GetNodes3i()[static_cast<size_t>(flat.GetTackIndex())];
        for (int i = 0; i < flat.GetNumNodes(); ++i) {
            // A rotation and a shift keep each node's distance from the tack. The slack of 3 model
            // units allows for the rounding of both meshes to whole units.
            const double before = (Point3d(flat.GetNodes3i()[static_cast<size_t>(i)]) - Point3d(flatTack)).norm();
            const double after = (Point3d(placed.GetNodes3i()[static_cast<size_t>(i)]) - Point3d(tack)).norm();
            EXPECT_NEAR(before, after, 3.0) << referencedesigns::Name(kind) << " node " << i;
        }
    }
}

TEST_F(MeshBuilderOnReference, AsymmetricLuffGoesBackOnTheDesignedLuff)
{
    const auto asym = s_boat->Sail(SailKind::Asym);
    OpenMeshBuilder flat, placed;
    MeshBuild build;
    build.Run(flat, asym.get());
    build.rig = s_boat->rig.get();
    build.Run(placed, asym.get());
    ExpectCompleteMesh(placed);
    ASSERT_EQ(flat.GetNumNodes(), placed.GetNumNodes());
    const Point3d flatTack(flat.GetNodes3i()[static_cast<size_t>(flat.GetTackIndex())]);
    const Point3d tack(placed.GetNodes3i()[static_cast<size_t>(placed.GetTackIndex())]);
    const std::vector<int>& luffNodes = placed.GetLuffNodeVec();
    // Taken from the placed mesh but looked up with the node numbers of the flat one, which works
    // because both number their nodes alike.
    const std::set<int> luff(luffNodes.begin(), luffNodes.end());
    // A rotation about the tack and a shift: distances from the tack survive, measured
    // to the designed luff for the luff's nodes and to the mesh for the others.
    for (int i = 0; i < flat.GetNumNodes(); ++i) {
        const Point3i& f = flat.GetNodes3i()[static_cast<size_t>(i)];
        const Point3d target = luff.count(i) ? Point3d(asym->GetLuffAtZ(f.z, false)) : Point3d(f);
        const double after = (Point3d(placed.GetNodes3i()[static_cast<size_t>(i)]) - tack).norm();
        EXPECT_NEAR((target - flatTack).norm(), after, 3.0) << "node " << i;
    }
}

TEST_F(MeshBuilderOnReference, TheLuffRunsFromTheTackWhateverTheClewsHeight)
{
    // The genoa's clew stands 0.74 m above its tack; the main's is raised to 1 m.
    const auto genoa = s_boat->Sail(SailKind::Genoa);
    const auto main = s_boat->Sail(SailKind::Main);
    main->SetClewPosByLeech(false);
    main->SetClewHeight(100000);
    // The clew was moved after the sail was made, so the surface is rebuilt before its foot and
    // luff are asked for.
    main->rebuild_surface();
    for (CBasicSail* sail : {genoa.get(), main.get()}) {
        SCOPED_TRACE(sail == genoa.get() ? "genoa" : "main");
        const Point3i tack = sail->GetFootAt(0.0);
        const Point3i clew = sail->GetFootAt(1.0);
        // Makes sure the clew stands more than 0.5 m above the tack; otherwise the stretch of luff
        // examined below would be too short to show anything.
        ASSERT_GT(clew.z - tack.z, 50000);
        OpenMeshBuilder b;
        int n = 0;
        const std::unique_ptr<Point3d[]> luff(b.GetLuffBoundaryPoints(sail, n));
        ASSERT_GT(n, 2);
        // These points start at the tack and go up, the reverse of GetLuffNodeVec, whose last
        // entry is the tack.
        EXPECT_NEAR(luff[0].z, tack.z, 2.0);
        // The boundary's heights are the rig's, the tack's on the deck: the designed luff
        // is asked at those heights, not at heights above the tack.
        EXPECT_NEAR(luff[0].x, sail->GetLuffAtZ(tack.z, true).x, 50.0);

        // Luff segments short enough for several below the clew.
        MeshBuild build;
        // The largest count that is not clamped.
        build.luffSegments = 100;
        build.Run(b, sail);
        ExpectCompleteMesh(b);
        // The mesh's luff nodes below the clew lie on the designed luff (within half a
        // millimetre of it); there are several of them.
        int below = 0;
        for (int i : b.GetLuffNodeVec()) {
            const Point3i& p = b.GetNodes3i()[static_cast<size_t>(i)];
            if (p.z >= clew.z)
                continue;
            ++below;
            EXPECT_NEAR(p.x, sail->GetLuffAtZ(p.z, true).x, 50.0) << "node " << i << " at " << p.z;
        }
        // Without this count the loop would pass even if it had found no node below the clew.
        EXPECT_GE(below, 3);
    }
}

TEST_F(MeshBuilderOnReference, ShiftToTheFirstNodeMovesXOnly)
{
    const auto genoa = s_boat->Sail(SailKind::Genoa);
    OpenMeshBuilder plain, shifted;
    MeshBuild build;
    build.Run(plain, genoa.get());
    build.shift = true;
    build.Run(shifted, genoa.get());
    ASSERT_EQ(plain.GetNumNodes(), shifted.GetNumNodes());
    // The shift is the x of node 0 in the unshifted mesh, so the shifted mesh has its node 0 at x
    // = 0. With x0 = 250 a node at 1250 moves to 1000. Coordinates are whole numbers here, so the
    // comparison is exact.
    const int x0 = plain.GetNodes3i()[0].x;
    for (size_t i = 0; i < plain.GetNodes3i().size(); ++i) {
        const Point3i& a = plain.GetNodes3i()[i];
        const Point3i& b = shifted.GetNodes3i()[i];
        EXPECT_EQ(b.x, a.x - x0);
        EXPECT_EQ(b.y, a.y);
        EXPECT_EQ(b.z, a.z);
    }
}

TEST_F(MeshBuilderOnReference, ReefedMainMeshesBelowTheReef)
{
    const auto main = s_boat->Sail(SailKind::Main);
    main->GetReefingPoints().push_back(new CSailReefPoint(20.0, 20.0, 1, 0, 0));
    const struct {
        int mode;
        double first;
    } cases[] = {{MeshReefingOptions::ExistingReef, 0.0}, {MeshReefingOptions::Roller, 30.0}};
    for (const auto& c : cases) {
        OpenMeshBuilder b;
        MeshBuild build;
        build.reefing.mode = c.mode;
        build.reefing.reefIndex = 0;
        build.reefing.firstPos = c.first;
        build.Run(b, main.get());
        // Stops here if the reef was ignored, since a mesh of the full sail would pass the general
        // checks that follow.
        ASSERT_TRUE(b.GetReefingApplies()) << c.mode;
        ExpectCompleteMesh(b);
        // Row 0 holds x and row 1 the height, one column per boundary node.
        const auto& nodes = b.GetBoundaryNodes();
        if (c.mode == MeshReefingOptions::ExistingReef) {
            // The reefed foot is the tack's height; nothing lies below it.
            const double luffHeight = std::trunc(build.reefing.GetLuffHeight(main.get()));
            EXPECT_NEAR(nodes(1, static_cast<size_t>(b.GetTackIndex())), luffHeight, 2.0);
        } else {
            // Rolled: the head is the straight line from the luff's top to the leech's.
            const size_t hl = static_cast<size_t>(b.GetHeadLeechIndex()), hf = static_cast<size_t>(b.GetHeadLuffIndex());
            // The boundary numbers the head from leech to luff, so the nodes strictly between
            // these two corners are the inner nodes of the head. The loop relies on that order.
            ASSERT_LT(hl, hf);
            for (size_t k = hl + 1; k < hf; ++k) {
                // The cross product divided by the length of the chord is the node's distance from
                // it. For a chord from (0, 0) to (300, 400) and a node at (150, 210) it is 300 x
                // 210 - 400 x 150 = 3000, over 500 gives 6, which would exceed the 2 allowed.
                const double cross = (nodes(0, hf) - nodes(0, hl)) * (nodes(1, k) - nodes(1, hl)) -
                                     (nodes(1, hf) - nodes(1, hl)) * (nodes(0, k) - nodes(0, hl));
                EXPECT_NEAR(cross / std::hypot(nodes(0, hf) - nodes(0, hl), nodes(1, hf) - nodes(1, hl)), 0.0, 2.0);
            }
        }
    }
}

TEST_F(MeshBuilderOnReference, FailedRebuildLeavesOnlyTheBoundary)
{
    const auto main = s_boat->Sail(SailKind::Main);
    OpenMeshBuilder b;
    MeshBuild build;
    // A good build comes first, so that the builder has elements, neighbours and edge lists which
    // the failing one must clear.
    build.Run(b, main.get());
    ASSERT_TRUE(b.GetIsValid());
    // No snapping distance: the corners of neighbouring edges come out twice.
    platform::CapturingMessageSink boxes;
    build.toleranceMetres = 0.0;
    build.Run(b, main.get());
    EXPECT_EQ(b.GetValidityCode(), -104);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, " Node error when building mesh");
    EXPECT_EQ(boxes.Last().caption, "Error");
    // Nothing of the previous mesh points past the nodes.
    EXPECT_EQ(b.GetNumElems(), 0);
    EXPECT_EQ(b.GetNeighbours().rows, 0);
    EXPECT_TRUE(b.GetLuffNodeVec().empty());
    EXPECT_EQ(b.GetVoronoiNodes(), nullptr);
    const auto& boundary = b.GetBoundaryNodes();
    // After the failure the node count is that of the boundary, so the loop below may index both
    // with the same c.
    ASSERT_EQ(static_cast<size_t>(b.GetNumNodes()), boundary.cols());
    for (size_t c = 0; c < boundary.cols(); ++c) {
        const Point3d& p = b.GetNodes3d()[c];
        EXPECT_EQ(p.y, 0.0);
        // The boundary coordinate is rounded to a whole model unit before it becomes metres:
        // 1234.5 goes to 1235 and then to 0.01235 m. The test repeats the same steps, which is why
        // it can ask for equality.
        EXPECT_EQ(p.x, GeomUtil::ToMeters(modelunits::roundHalfUp(boundary(0, c))));
        EXPECT_EQ(p.z, GeomUtil::ToMeters(modelunits::roundHalfUp(boundary(1, c))));
    }
}

TEST(MeshBuilderFailures, EachMesherCodeHasItsText)
{
    // The leading blank belongs to each text. The last two codes have no text of their own and
    // must give an empty string rather than null.
    const struct {
        int code;
        const char* text;
    } cases[] = {{-199, " Out of memory error when building mesh"},
                 {-106, " Boundary error when building mesh"},
                 {-105, " Edge error when building mesh"},
                 {-104, " Node error when building mesh"},
                 {-1, ""},
                 {-107, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(OpenMeshBuilder::GetMeshErrorText(c.code), c.text) << c.code;
}

TEST(MeshBuilderFailures, NullSailLeavesTheMeshInvalidAndUntouched)
{
    OpenMeshBuilder b;
    platform::CapturingMessageSink boxes;
    // A null sail ends the build quietly, whereas a mesher failure reports itself in a message
    // box.
    MeshBuild().Run(b, nullptr);
    EXPECT_FALSE(b.GetIsValid());
    EXPECT_EQ(b.GetNumNodes(), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(MeshBuilderOnReference, CopyTakesTheMeshAndWritesItsBoundary)
{
    const auto main = s_boat->Sail(SailKind::Main);
    OpenMeshBuilder b;
    MeshBuild().Run(b, main.get());
    ASSERT_TRUE(b.GetIsValid());
    const CMMeshBuilder copy(b);
    EXPECT_TRUE(copy.GetIsValid());
    ASSERT_EQ(copy.GetNumNodes(), b.GetNumNodes());
    for (int i = 0; i < b.GetNumNodes(); ++i)
        EXPECT_EQ(copy.GetNodes3d()[i], b.GetNodes3d()[i]);
    EXPECT_EQ(copy.GetNumElems(), b.GetNumElems());
    // The copy takes over the mesh but neither the boundary builder nor the boundary nodes, so the
    // segment file below is written from the source builder.
    EXPECT_EQ(copy.GetBoundaryBuilder(), nullptr);
    EXPECT_EQ(copy.GetBoundaryNodes().cols(), 0u);

    testsupport::ScratchFolder folder;
    const std::string path = folder.Path() + "/segments.txt";
    b.WriteBoundarySegments(path.c_str());
    std::ifstream in(path);
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line)) {
        const auto& s = b.GetBoundarySegments();
        EXPECT_EQ(line, std::to_string(s(0, lines)) + "  " + std::to_string(s(1, lines)));
        ++lines;
    }
    // The loop compares the lines that are there; this count catches a file that ends too early.
    EXPECT_EQ(lines, b.GetBoundarySegments().cols());
    // A folder that does not exist: nothing written, nothing thrown.
    b.WriteBoundarySegments((folder.Path() + "/missing/segments.txt").c_str());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/missing"));
}

TEST(MeshBuilderChains, PointsBetweenWrapsOnceAndStopsAtTheEnd)
{
    cm2::dense2D<unsigned> loop(2, 0);
    // Five nodes in a ring: 0-1, 1-2, 2-3, 3-4, 4-0.
    for (unsigned i = 0; i < 5; ++i)
        loop.push_back(i, (i + 1) % 5);
    cm2::dense2D<unsigned> out(2, 0);
    // From 3 to 1 the walk passes the end of the list once and collects 3-4, 4-0 and 0-1, so three
    // columns come out, starting at 3 and ending at 1.
    OpenMeshBuilder::get_points_between(loop, out, 3, 1);
    ASSERT_EQ(out.cols(), 3u);
    EXPECT_EQ(out(0, 0), 3u);
    EXPECT_EQ(out(1, 2), 1u);
    // The same node twice leaves out as it was; no segment leaving the start, empty.
    OpenMeshBuilder::get_points_between(loop, out, 2, 2);
    EXPECT_EQ(out.cols(), 3u);
    OpenMeshBuilder::get_points_between(loop, out, 7, 1);
    EXPECT_EQ(out.cols(), 0u);
    // Splitting the last segment of the chain appends one column.
    CMMeshBuilder::insertSegment(9, 4, loop);
    // Column 4 held 4-0. Inserting node 9 turns it into 4-9 and appends 9-0 as column 5, so the
    // ring stays closed although the new segment is stored at the end.
    ASSERT_EQ(loop.cols(), 6u);
    EXPECT_EQ(loop(1, 4), 9u);
    EXPECT_EQ(loop(0, 5), 9u);
    EXPECT_EQ(loop(1, 5), 0u);
}

} // namespace

#include "analysis/mesh/mesher/TriaMesher.h"
#include "geometry/curves/CNURBSSurface.h"

namespace {

// A flat NURBS patch 5 m across and 10 m up, in model units.
TEST(MeshBuilderBoundaries, NurbsSurfaceEdgesCloseAroundItsArea)
{
    // Four corner points with weight 1, listed along x first and then up z. With degree 1 both
    // ways they span a flat rectangle.
    const Point4d cp[4] = {{0, 0, 0, 1}, {500000, 0, 0, 1}, {0, 0, 1000000, 1}, {500000, 0, 1000000, 1}};
    CNURBSSurface surface;
    surface.Init(cp, 1, 1, 2, 2, nullptr, nullptr);
    OpenMeshBuilder b;
    cm2::dense2D<double> nodes(2, 0);
    cm2::dense2D<unsigned> segs(2, 0);
    b.GetBoundary2D(&surface, nodes, segs, 20, 0.0);
    ASSERT_GT(nodes.cols(), 20u);
    // The element size comes from the 10 m side, divided by the 20 segments asked for: 50000 model
    // units.
    EXPECT_DOUBLE_EQ(b.GetElemSize(), 1000000.0 / 20);
    // No fixed points; four distinct corners.
    EXPECT_TRUE(b.GetFixedPoints().GetPoints().empty());
    const std::set<int> corners{b.GetTackIndex(), b.GetClewIndex(), b.GetHeadLeechIndex(), b.GetHeadLuffIndex()};
    EXPECT_EQ(corners.size(), 4u);
    cm2::triamesh::mesher m;
    cm2::triamesh::mesher::data_type data(nodes, segs);
    // A result of 0 means the mesher accepted the nodes and segments as a boundary it could fill.
    ASSERT_EQ(m.run(data), 0);
    double area = 0.0;
    for (size_t t = 0; t < data.triangles.cols(); ++t) {
        const unsigned* v = data.triangles.col(t);
        // Half the cross product is the signed area, so a triangle of the opposite sense would
        // reduce the sum. The total should be 500000 x 1000000 = 5e11, within one part in a
        // million.
        area += 0.5 * ((data.nodes(0, v[1]) - data.nodes(0, v[0])) * (data.nodes(1, v[2]) - data.nodes(1, v[0])) -
                       (data.nodes(1, v[1]) - data.nodes(1, v[0])) * (data.nodes(0, v[2]) - data.nodes(0, v[0])));
    }
    EXPECT_NEAR(area, 5e11, 5e11 * 1e-6);
    // A null surface changes nothing.
    cm2::dense2D<double> none(2, 0);
    b.GetBoundary2D(static_cast<CNURBSSurface*>(nullptr), none, segs, 20, 0.0);
    EXPECT_EQ(none.cols(), 0u);
}

} // namespace

#include "molds/CTarnelMold.h"
#include "support/TarnelModels.h"

namespace {

// Lets a test set the snapping distance itself, since it calls GetBoundary2D directly and not
// through BuildMesh, which takes the distance as an argument.
class MoldMeshBuilder : public OpenMeshBuilder {
public:
    void SetTolerance(double t) { m_inputTolerance = t; }
};

// A packaged mold in metres with one batten pocket across at 5 m: its battens are fixed
// points whether or not the mesh takes battens.
TEST(MeshBuilderBoundaries, PackagedMoldAlwaysFixesItsBattens)
{
    const tarnelmodels::Sail sail;
    auto source = sail.Source();
    // The pocket stops 0.05 m inside the leech and begins at x = 0.05, both less than the
    // tolerance of 0.1 set below, and lies level at a height of 5 m.
    source->AddPolyline("Pocket 0", tarnelmodels::Raw({Point3d(sail.Leech(5.0) - 0.05, 0, 5), Point3d(0.05, 0, 5)}));
    // The source moves into the reader and must not be used after this. The mold gets a plain
    // pointer to the reader, so the reader is declared first and outlives it.
    auto reader = tarnelmodels::Reader(std::move(source));
    CTarnelMold mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, 0.0, 0.0, false);
    mold.IncludeBattens(true);
    ASSERT_EQ(mold.GetBattens().size(), 1u);

    MoldMeshBuilder b;
    b.SetTolerance(0.1);
    cm2::dense2D<double> nodes(2, 0);
    cm2::dense2D<unsigned> segs(2, 0);
    b.GetBoundary2D(&mold, nodes, segs, 30, 0.0);
    ASSERT_GT(nodes.cols(), 30u);
    EXPECT_EQ(b.Tolerance(), 0.1); // not capped
    const auto& fixed = b.GetFixedPoints().GetPoints();
    // One pocket crosses two edges and so gives two fixed points, the leech's before the luff's.
    ASSERT_EQ(fixed.size(), 2u);
    for (const MeshFixedPoint& p : fixed) {
        EXPECT_EQ(p.name, CString("Batten"));
        ASSERT_GE(p.nodeIndex, 0);
        // The crossing, or an edge point within the tolerance of it that became the node.
        EXPECT_NEAR(p.position.z, 5.0, 1e-9);
        EXPECT_NEAR(nodes(1, static_cast<size_t>(p.nodeIndex)), 5.0, 0.1);
    }
    EXPECT_EQ(fixed[0].edge, MeshFixedPoint::Leech);
    EXPECT_EQ(fixed[1].edge, MeshFixedPoint::Luff);
    cm2::triamesh::mesher m;
    // Fixed points split the edges they lie on; the mesher still has to accept the boundary, here
    // in metres.
    cm2::triamesh::mesher::data_type data(nodes, segs);
    EXPECT_EQ(m.run(data), 0);
}

} // namespace
