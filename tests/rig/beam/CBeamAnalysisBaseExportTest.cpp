// The rig beam model's results written as line blocks, on a recording writer.
#include "rig/beam/CBeamAnalysisBase.h"

#include "support/RecordingMeshWriter.h"

#include <gtest/gtest.h>

namespace beambaseexporttest {

// A solved mast of two elements from z = 0 to 10 m leaning 0.1 m forward at the top,
// a forestay and a backstay in tension, a port diagonal and a starboard shroud.
struct SolvedModel {
    CBeamAnalysisBase model;
    std::vector<int> nodeIds;
    std::vector<int> elemIds;

    SolvedModel()
    {
        for (double z : {0.0, 5.0, 10.0}) {
            Node n(Point3d(0, 0, z), z == 0.0);
            n.setFinalPos(Point3d(z / 100.0, 0, z));
            nodeIds.push_back(model.getNodes().addNode(n));
        }
        for (size_t i = 1; i < nodeIds.size(); ++i) {
            BeamElem e(BeamElem::MastSegment, 0.2, 0.1, nodeIds[i - 1], nodeIds[i], 0, 0);
            e.axialForce = -1000.0;
            elemIds.push_back(model.getElements().addElement(e));
        }
        model.getNodes().AddKeyNodeID("MAST_BASE", nodeIds.front());
        model.getNodes().AddKeyNodeID("MAST_TOP", nodeIds.back());
        model.getElements().SetKeyElemPolyline("MAST", elemIds);
        model.AddMastData(CBeamAnalysisMastData());

        // The rig gives the forestay the symmetric index -1.
        AddCable(RigCable(Point3i(300000, 0, 0), Point3i(0, 0, 900000), RigCable::ForeStay,
                          RigCable::PositionUnspecified, -1, RigCable::Hull, RigCable::Mast),
                 400.0);
        AddCable(RigCable(Point3i(-400000, 0, 0), Point3i(0, 0, 300000), RigCable::BackStay,
                          RigCable::PositionUnspecified, 0, RigCable::Hull, RigCable::Mast),
                 250.0);
        AddCable(RigCable(Point3i(0, 100000, 0), Point3i(0, 0, 500000), RigCable::Diagonal, RigCable::Port, 0,
                          RigCable::Hull, RigCable::Mast),
                 100.0);
        AddCable(RigCable(Point3i(0, -100000, 0), Point3i(0, -100000, 500000), RigCable::Straight,
                          RigCable::Starboard, 0, RigCable::Hull, RigCable::Mast),
                 50.0);
    }

    // A straight cable: one element of its own carrying the tension.
    void AddCable(RigCable c, double tension)
    {
        BeamElem e(CableProperties(), nodeIds[0], nodeIds[1]);
        e.axialForce = tension;
        c.setIndex(model.getElements().addElement(e));
        model.getRigCables().addCable(c);
    }
};

struct ResultsOn : CBeamAnalysisBase {
    static void Set(CBeamAnalysisBase& m) { static_cast<ResultsOn&>(m).hasResults = true; }
};

} // namespace beambaseexporttest

using namespace beambaseexporttest;

TEST(CBeamAnalysisBaseExportTest, NothingIsWrittenWithoutResults)
{
    SolvedModel s;
    testsupport::RecordingMeshWriter w;
    s.model.DrawDisplacements(w, 10.0);
    EXPECT_TRUE(w.blocks.empty());
    EXPECT_TRUE(w.lines.empty());
}

TEST(CBeamAnalysisBaseExportTest, FourBlocksInModelUnits)
{
    SolvedModel s;
    ResultsOn::Set(s.model);
    testsupport::RecordingMeshWriter w;
    s.model.DrawDisplacements(w, 10.0);
    ASSERT_EQ(w.blocks.size(), 4u);
    const char* names[] = {"Beam1", "Defs", "Final", "Forces"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(w.blocks[i].name, names[i]);
        EXPECT_EQ(w.blocks[i].kind, names[i]);
        EXPECT_EQ(w.blocks[i].endedAs, names[i]);
    }
    // Six elements (two spars, four cables), three nodes.
    ASSERT_EQ(w.In("Beam1").size(), 6u);
    EXPECT_EQ(w.In("Beam1")[0].b, Point3d(0, 0, 500000));
    ASSERT_EQ(w.In("Defs").size(), 3u);
    // The top node moved 0.1 m, drawn ten times over.
    EXPECT_EQ(w.In("Defs")[2].b, Point3d(100000, 0, 1000000));
    // Each spar adds its section cross at its second node only.
    const auto final = w.In("Final");
    ASSERT_EQ(final.size(), 6u + 2u * 4u);
    EXPECT_EQ(final[0].b, Point3d(5000, 0, 500000));
    EXPECT_EQ(final[1].b, Point3d(5000 + 10000, 0, 500000));
    EXPECT_EQ(final[4].b, Point3d(5000, -5000, 500000));
}

TEST(CBeamAnalysisBaseExportTest, ForcesAreLabelledWithTheirMagnitudes)
{
    SolvedModel s;
    ResultsOn::Set(s.model);
    testsupport::RecordingMeshWriter w;
    s.model.DrawDisplacements(w, 1.0);
    const auto forces = w.In("Forces");
    ASSERT_EQ(forces.size(), 5u);
    EXPECT_EQ(forces[0].label, "MastBase_1000.000");
    // The largest force, the mast base's, is drawn the mast's length long.
    EXPECT_EQ(forces[0].a, Point3d());
    EXPECT_EQ(forces[0].b, Point3d(0, 0, 1000000));
    // The forestay's line starts at its end point 1, whichever end is lower.
    EXPECT_EQ(forces[1].label, "Forestay400.000");
    EXPECT_EQ(forces[1].a, Point3d(0, 0, 900000));
    EXPECT_EQ(forces[2].label, "BackStay_250.000");
    EXPECT_EQ(forces[2].a, Point3d(-400000, 0, 0));
    EXPECT_EQ(forces[3].label, "ChainPlatePort_100.000");
    EXPECT_EQ(forces[3].a, Point3d(0, 100000, 0));
    // No starboard diagonal: the line starts at the origin.
    EXPECT_EQ(forces[4].label, "ChainPlateStarboard_50.000");
    EXPECT_EQ(forces[4].a, Point3d());
    EXPECT_EQ(forces[4].b, Point3d(0, 0, 50000));
}

TEST(CBeamAnalysisBaseExportTest, NoForcesLeaveTheForcesBlockEmptyAndMissingNodesAreSkipped)
{
    SolvedModel s;
    ResultsOn::Set(s.model);
    for (auto& [id, e] : s.model.getElements().getElements()) {
        (void)id;
        e.axialForce = 0.0;
    }
    BeamElem dangling(BeamElem::MastSegment, 0.2, 0.1, s.nodeIds[0], 77, 0, 0);
    s.model.getElements().addElement(dangling);
    testsupport::RecordingMeshWriter w;
    s.model.DrawDisplacements(w, 1.0);
    ASSERT_EQ(w.blocks.size(), 4u);
    EXPECT_EQ(w.blocks[3].endedAs, "Forces");
    EXPECT_TRUE(w.In("Forces").empty());
    EXPECT_EQ(w.In("Beam1").size(), 6u);
    for (const auto& l : w.lines)
        for (double v : {l.a.x, l.a.y, l.a.z, l.b.x, l.b.y, l.b.z})
            EXPECT_TRUE(std::isfinite(v));
}
