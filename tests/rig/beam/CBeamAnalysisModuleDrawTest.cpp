// The older beam model's results as line blocks and in OpenGL.
#include "rig/beam/CBeamAnalysisModule.h"

#include "support/GlFixture.h"
#include "support/RecordingMeshWriter.h"

#include <gtest/gtest.h>

namespace beammoduledrawtest {

// A mast of two elements from z = 0 to 2 m, solved with its top 0.1 m forward, and an
// element whose second node lies past the node list.
struct SolvedOlderModel : CBeamAnalysisModule {
    explicit SolvedOlderModel(bool results)
    {
        for (int z = 0; z <= 2; ++z) {
            MastNode n;
            n.position = Point3d(0, 0, z);
            m_nodes.push_back(n);
            if (results) {
                n.position.x = 0.05 * z;
                m_resultNodes.push_back(n);
            }
        }
        m_elements.push_back(BeamElem(BeamElem::MastSegment, 0.2, 0.1, 0, 1, 0, 0));
        m_elements.push_back(BeamElem(BeamElem::MastSegment, 0.2, 0.1, 1, 2, 0, 0));
        m_elements.push_back(BeamElem(BeamElem::Cable, 0.01, 0.01, 0, 7, 0, 0));
        m_mastBaseNode = 0;
        ExtForcePnt stray;
        stray.nodeId = 12;
        stray.point0 = Point3d(1, 0, 0);
        m_extForces.push_back(stray);
    }
};

} // namespace beammoduledrawtest

using namespace beammoduledrawtest;

TEST(CBeamAnalysisModuleDrawTest, DisplacementBlocksInModelUnits)
{
    testsupport::RecordingMeshWriter none;
    SolvedOlderModel unsolved(false);
    unsolved.DrawDisplacements(none, 1.0);
    EXPECT_TRUE(none.blocks.empty());

    SolvedOlderModel s(true);
    testsupport::RecordingMeshWriter w;
    s.DrawDisplacements(w, 1.0);
    ASSERT_EQ(w.blocks.size(), 3u);
    EXPECT_EQ(w.blocks[2].endedAs, "Final");
    // The dangling cable is left out.
    EXPECT_EQ(w.In("Beam1").size(), 2u);
    // Scale 1: the deflections end at the result positions themselves.
    ASSERT_EQ(w.In("Defs").size(), 3u);
    EXPECT_EQ(w.In("Defs")[2].b, Point3d(10000, 0, 200000));
    // Two elements, each with its cross at the second node, and one at the base.
    EXPECT_EQ(w.In("Final").size(), 2u + 3u * 4u);
}

class CBeamAnalysisModuleDrawGlTest : public GlTest {};

TEST_F(CBeamAnalysisModuleDrawGlTest, DanglingReferencesAreSkipped)
{
    SolvedOlderModel s(true);
    const auto drawn = DrawnPrimitives([&] {
        s.DrawNodesGL(true, false);
        s.DrawDisplacedNodesGL(true, 2.0, false, true);
        s.DrawDisplacementsGL(2.0, 1.0, false);
    });
    EXPECT_FALSE(drawn.empty());
    SolvedOlderModel unsolved(false);
    EXPECT_TRUE(DrawnPrimitives([&] {
                    unsolved.DrawDisplacedNodesGL(true, 1.0, false, false);
                    unsolved.DrawDisplacementsGL(1.0, 1.0, false);
                }).empty());
}
