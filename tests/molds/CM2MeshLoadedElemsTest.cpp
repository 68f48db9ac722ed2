// A loaded analysis mesh makes its elements from the records it kept when first asked:
// the elements are those stored, made once for any number of threads, and a mesh
// stored again writes back the bytes it was read from, whether it made them or not.
#include "molds/CM2Mesh.h"

#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"
#include "support/HandMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace cm2mesh_loaded_elems_test {

using testsupport::HandMesh;

// The hand mesh grown to `count` elements, each with its own values: plies from none
// to three, and fibre strings, paths and tapes on some, so that every field of every
// element tells whether it was read from the right bytes.
std::unique_ptr<HandMesh> VariedMesh(int count)
{
    auto mesh = std::make_unique<HandMesh>();
    const CM2Mesh::MeshElem like[2] = {mesh->Elems()[0], mesh->Elems()[1]};
    std::vector<CM2Mesh::MeshElem>& elems = mesh->Elems();
    elems.clear();
    for (int i = 0; i < count; ++i) {
        CM2Mesh::MeshElem e;
        std::copy(std::begin(like[i % 2].nodes), std::end(like[i % 2].nodes), e.nodes);
        for (int k = 0; k < i % 4; ++k)
            e.plies.push_back({0.01 * i + k, k + i % 5});
        const auto piece = [i](int salt) {
            CM2Mesh::fibSegment f;
            f.start = Point3d(0.001 * i, salt, 0.1);
            f.end = Point3d(1.0, 0.002 * i, salt);
            f.angle = 0.0001 * i;
            f.length = 1.0 + i;
            f.material = salt;
            f.group = i % 7;
            return f;
        };
        if (i % 5 == 1)
            e.fibreStrings.push_back(piece(1));
        if (i % 7 == 2) {
            e.fibrePaths.push_back(piece(2));
            e.fibrePaths.push_back(piece(3));
        }
        if (i % 9 == 3) {
            tapeSegment t;
            for (int c = 0; c < 4; ++c)
                t.corners[c] = Point3d(c, 0.003 * i, -c);
            t.angle = 0.5 + i;
            t.area = 0.25 * i;
            t.material = i % 3;
            e.tapes.push_back(t);
        }
        elems.push_back(e);
    }
    mesh->m_neighbours = RectArray<int>(count, 3);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k)
            mesh->m_neighbours(i, k) = (i + k) % 3 == 0 ? -1 : (i * 7 + k) % count;
    // Node 3's elements lie far into the records: the edge walk of a load reads them.
    mesh->m_nodeElems[3] = {3, 1, count - 1, count / 2 + 3};
    return mesh;
}

void ExpectSameFibres(const CM2Mesh::MeshElem::Fibres& got, const CM2Mesh::MeshElem::Fibres& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].start, want[k].start);
        EXPECT_EQ(got[k].end, want[k].end);
        EXPECT_EQ(got[k].angle, want[k].angle);
        EXPECT_EQ(got[k].length, want[k].length);
        EXPECT_EQ(got[k].material, want[k].material);
        EXPECT_EQ(got[k].group, want[k].group);
    }
}

void ExpectSameElems(const CM2Mesh& got, const std::vector<CM2Mesh::MeshElem>& want)
{
    ASSERT_EQ(got.GetNumElems(), static_cast<int>(want.size()));
    const CM2Mesh::MeshElem* elems = got.GetElems();
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const CM2Mesh::MeshElem& g = elems[i];
        const CM2Mesh::MeshElem& w = want[i];
        EXPECT_TRUE(std::equal(std::begin(g.nodes), std::end(g.nodes), std::begin(w.nodes)));
        ASSERT_EQ(g.plies.size(), w.plies.size());
        for (size_t k = 0; k < g.plies.size(); ++k) {
            EXPECT_EQ(g.plies[k].angle, w.plies[k].angle);
            EXPECT_EQ(g.plies[k].material, w.plies[k].material);
        }
        ExpectSameFibres(g.fibreStrings, w.fibreStrings);
        ExpectSameFibres(g.fibrePaths, w.fibrePaths);
        ASSERT_EQ(g.tapes.size(), w.tapes.size());
        for (size_t k = 0; k < g.tapes.size(); ++k) {
            EXPECT_TRUE(std::equal(std::begin(g.tapes[k].corners), std::end(g.tapes[k].corners),
                                   std::begin(w.tapes[k].corners)));
            EXPECT_EQ(g.tapes[k].angle, w.tapes[k].angle);
            EXPECT_EQ(g.tapes[k].area, w.tapes[k].area);
            EXPECT_EQ(g.tapes[k].material, w.tapes[k].material);
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(CM2MeshLoadedElemsTest, ElementsMadeOnFirstUseAreThoseStoredAndTheEdgeWalkSawThem)
{
    const std::unique_ptr<HandMesh> source = VariedMesh(5000);
    source->m_footNodes.clear();
    source->m_leechNodes.clear();
    source->m_headNodes.clear();
    source->m_luffNodes.clear();
    source->build_edge_indices();
    const std::vector<BYTE> bytes = testsupport::Store(*source);

    CM2Mesh read;
    testsupport::Load(read, bytes);
    // The walk ran while the elements were still records.
    EXPECT_EQ(read.GetFootNodeVec(), source->m_footNodes);
    EXPECT_EQ(read.GetLeechNodeVec(), source->m_leechNodes);
    EXPECT_EQ(read.GetHeadNodeVec(), source->m_headNodes);
    EXPECT_EQ(read.GetLuffNodeVec(), source->m_luffNodes);
    EXPECT_EQ(read.GetNumElems(), 5000);
    ExpectSameElems(std::as_const(read), source->Elems());
}

// Point tests go element by element on a path that skips the check for elements still
// to be made; the first of them on a loaded mesh must make them all the same.
TEST(CM2MeshLoadedElemsTest, APointTestAsTheFirstUseOfALoadedMeshMakesItsElements)
{
    const std::unique_ptr<HandMesh> source = VariedMesh(5000);
    const std::vector<BYTE> bytes = testsupport::Store(*source);
    const Point3d* nodes = source->GetNodes3d();
    int inside = 0;
    for (const int e : {0, 1234, 4999}) {
        const int* n = source->Elems()[static_cast<size_t>(e)].nodes;
        const Point3d c = (nodes[n[0]] + nodes[n[1]] + nodes[n[2]]) / 3.0;
        const Point2d at(c.x, c.z);
        CM2Mesh read;
        testsupport::Load(read, bytes);
        const bool want = source->PointInElem2dSI(at, e);
        inside += want ? 1 : 0;
        EXPECT_EQ(std::as_const(read).PointInElem2dSI(at, e), want) << "element " << e;
        ExpectSameElems(std::as_const(read), source->Elems());
    }
    EXPECT_GT(inside, 0);
}

TEST(CM2MeshLoadedElemsTest, ALoadedMeshAndItsCopiesStoreTheBytesTheyCameFrom)
{
    const std::vector<BYTE> bytes = testsupport::Store(*VariedMesh(3000));
    CM2Mesh untouched;
    testsupport::Load(untouched, bytes);
    EXPECT_TRUE(testsupport::Store(untouched) == bytes);
    CM2Mesh copyOfUntouched(untouched);
    EXPECT_TRUE(testsupport::Store(copyOfUntouched) == bytes);

    CM2Mesh touched;
    testsupport::Load(touched, bytes);
    ASSERT_NE(std::as_const(touched).GetElems(), nullptr);
    EXPECT_TRUE(testsupport::Store(touched) == bytes);
    CM2Mesh copyOfTouched(touched);
    EXPECT_TRUE(testsupport::Store(copyOfTouched) == bytes);
}

TEST(CM2MeshLoadedElemsTest, ThreadsAskingAtOnceAllSeeOneListMadeOnce)
{
    const std::unique_ptr<HandMesh> source = VariedMesh(60000);
    const std::vector<BYTE> bytes = testsupport::Store(*source);
    for (int round = 0; round < 3; ++round) {
        CM2Mesh read;
        testsupport::Load(read, bytes);
        const CM2Mesh& shared = read;
        constexpr int kThreads = 8;
        const CM2Mesh::MeshElem* seen[kThreads] = {};
        int counts[kThreads] = {};
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&, t] {
                    counts[t] = shared.GetNumElems();
                    seen[t] = shared.GetElems();
                });
        }
        for (int t = 0; t < kThreads; ++t) {
            EXPECT_EQ(seen[t], seen[0]) << t;
            EXPECT_EQ(counts[t], 60000) << t;
        }
        ExpectSameElems(shared, source->Elems());
    }
}

TEST(CM2MeshLoadedElemsTest, DamagedElementRecordsStillThrowAtLoad)
{
    const std::unique_ptr<HandMesh> source = VariedMesh(200);
    source->Elems()[150].nodes[1] = 4;
    const std::vector<BYTE> outside = testsupport::Store(*source);
    source->Elems()[150].nodes[1] = 1;
    const std::vector<BYTE> good = testsupport::Store(*source);
    {
        CM2Mesh read;
        EXPECT_THROW(testsupport::Load(read, outside), CArchiveException);
        EXPECT_FALSE(read.GetIsValid());
    }
    // Cut inside the element records: the nodes end 6 + 7 + 1 + 4 + 4 * 24 bytes in, and
    // the corners, flags and count take 26 more.
    const size_t elemsStart = 6 + 7 + 1 + 4 + 4 * 24 + 26;
    for (size_t cut = elemsStart + 1; cut < elemsStart + 200 * 40; cut += 97) {
        const std::vector<BYTE> shortBytes(good.begin(), good.begin() + static_cast<long>(cut));
        CM2Mesh read;
        EXPECT_THROW(testsupport::Load(read, shortBytes), CArchiveException) << "cut at " << cut;
        EXPECT_FALSE(read.GetIsValid());
        EXPECT_EQ(read.GetNumElems(), 0);
    }
}

} // namespace cm2mesh_loaded_elems_test
