// The mesh builder on the reference sails: the boundary, the mesh in the sail plane,
// the lift onto the surface and the placement in the rig.
#include "analysis/mesh/CMMeshBuilder.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "platform/CapturingMessageSink.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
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
    using CMMeshBuilder::get_points_between;
    const std::vector<std::vector<int>>& NodeElems() const { return m_nodeElems; }
    double Tolerance() const { return m_inputTolerance; }
};

struct MeshBuild {
    int luffSegments = 15;
    bool shift = false;
    double toleranceMetres = 0.01;
    double headFraction = 1.0;
    CRigData* rig = nullptr;
    double halyardOffset = 0.0;
    MeshReefingOptions reefing;
    bool cosine = false;

    void Run(CMMeshBuilder& b, CBasicSail* sail) const
    {
        b.BuildMesh(sail, luffSegments, shift, true, toleranceMetres, headFraction, false, false, false, false, false,
                    rig, 0, halyardOffset, 1, reefing, 1.0, cosine, 0.3, false);
    }
};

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
    ASSERT_TRUE(b.GetIsValid());
    const int nn = b.GetNumNodes(), ne = b.GetNumElems();
    ASSERT_GT(ne, 100);
    ASSERT_EQ(static_cast<int>(b.GetNodes3i().size()), nn);
    for (int i = 0; i < nn; ++i)
        EXPECT_EQ(GeomUtil::FromMeters(b.GetNodes3d()[i]), b.GetNodes3i()[static_cast<size_t>(i)]);
    const RectArray<int>& nb = b.GetNeighbours();
    ASSERT_EQ(nb.rows, ne);
    ASSERT_EQ(nb.cols, 3);
    int uses = 0;
    for (int i = 0; i < nn; ++i) {
        const std::vector<int>& list = b.NodeElems()[static_cast<size_t>(i)];
        ASSERT_GE(list.size(), 2u) << "node " << i;
        ASSERT_EQ(list[0] + 1, static_cast<int>(list.size()));
        for (size_t k = 1; k < list.size(); ++k) {
            const int* n = b.GetElems()[list[k]].nodes;
            EXPECT_TRUE(n[0] == i || n[1] == i || n[2] == i);
        }
        uses += list[0];
    }
    EXPECT_EQ(uses, 3 * ne); // every element around each of its nodes, once
    for (int j = 0; j < ne; ++j)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(nb.data[static_cast<size_t>(j + k * ne)], nb(j, k));
    for (const std::vector<int>* list : {&b.GetFootNodeVec(), &b.GetLeechNodeVec(), &b.GetLuffNodeVec()}) {
        ASSERT_GE(list->size(), 3u);
        for (int v : *list)
            EXPECT_GE(v, 0);
    }
    EXPECT_EQ(b.GetFootNodeVec().front(), b.GetTackIndex());
    EXPECT_EQ(b.GetFootNodeVec().back(), b.GetClewIndex());
    EXPECT_EQ(b.GetLuffNodeVec().back(), b.GetTackIndex());
    EXPECT_EQ(b.GetVoronoiNodes() != nullptr, true);
    EXPECT_EQ(static_cast<int>(b.GetElemNormals().size()), ne);
}

TEST_F(MeshBuilderOnReference, MainMeshesInItsOwnPlane)
{
    const auto main = s_boat->Sail(SailKind::Main);
    OpenMeshBuilder b;
    platform::CapturingMessageSink boxes;
    MeshBuild().Run(b, main.get());
    EXPECT_EQ(boxes.Count(), 0);
    ExpectCompleteMesh(b);
    EXPECT_EQ(b.GetHalyardIndex(), b.GetHeadLuffIndex());
    // Without a rig the mesh stays in the sail's frame, every triangle counter-clockwise
    // in (x, z), every node on the surface.
    for (int j = 0; j < b.GetNumElems(); ++j)
        EXPECT_GT(FlatCross(b.GetNodes3i(), b.GetElems()[j].nodes), 0.0) << j;
    const Point3i tack = b.GetNodes3i()[static_cast<size_t>(b.GetTackIndex())];
    const Point3i footStart = main->GetFootAt(0.0);
    EXPECT_NEAR(tack.x, footStart.x, 2);
    EXPECT_NEAR(tack.z, footStart.z, 2);
}

} // namespace
