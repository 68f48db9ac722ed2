// The spars written to a recording mesh writer in its three modes.
#include "rig/CRigData.h"

#include "geometry/curves/MeshWriter.h"
#include "render/Model3D.h"
#include "rig/CMastData.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records every call as one line of text, and the rotation angle at each block.
class MeshRecordingWriter : public MeshWriter {
public:
    explicit MeshRecordingWriter(PolyFaceMode mode) { SetPolyfaceMode(mode); }
    void WritePolyLine(Point3i*, int n) override { log.push_back("polyline " + std::to_string(n)); }
    void WritePolyLine(CString name, Point3i*, int n) override
    {
        log.push_back(std::string("polyline ") + name.GetString() + " " + std::to_string(n));
    }
    void StartBlock(CString name, CString kind, Point3d, Point3d) override
    {
        log.push_back(std::string("block ") + name.GetString() + " " + kind.GetString());
        // Taken when a block opens, so entry 0 belongs to the first block, the main mast's.
        angles.push_back(GetRotationAngle());
    }
    void EndBlock(CString name) override { log.push_back(std::string("end ") + name.GetString()); }
    void WriteFace(Point3d, Point3d, Point3d, Point3d) override { log.push_back("face"); }
    void WriteLine(Point3d, Point3d) override { log.push_back("line"); }
    void WriteLine(CString name, Point3d, Point3d) override { log.push_back(std::string("line ") + name.GetString()); }
    void StartPolyFaceMesh() override { log.push_back("mesh"); }
    // A mesh is logged with whether it holds faces, and its lists are kept.
    void EndPolyFaceMesh() override
    {
        // The faces gathered since StartPolyFaceMesh are still in the base class's lists here. The
        // two sizes are overwritten by each mesh, so after a whole rig they describe the last one
        // written.
        log.push_back(m_polyFaces.empty() ? "end mesh" : "end mesh of faces");
        vertices = m_polyVertices.size();
        faces = m_polyFaces.size();
    }
    void WriteOvalPipe(CString name, Point3d* rails, int segments, Point3d, Point3d) override
    {
        log.push_back(std::string("pipe ") + name.GetString() + " " + std::to_string(segments));
        firstRail = rails[0];
    }

    std::vector<std::string> log;
    std::vector<double> angles;
    size_t vertices = 0;
    size_t faces = 0;
    Point3d firstRail{0, 0, 0};
};

} // namespace

TEST(CRigDataMeshTest, FacesModeWritesPolyfaceMastsAndBoxBoomsInNamedBlocks)
{
    CRigData rig;
    rig.SetMultiMast(true);
    rig.AddMast();
    MeshRecordingWriter w(MeshWriter::Faces);
    rig.DrawMesh(w);
    // The rig block's fittings and wires are left out here.
    std::vector<std::string> spars;
    bool inRig = false;
    // The end marker is tested before the line is kept and the start marker after it. Both markers
    // therefore stay in the list and only what lies between them is dropped.
    for (const std::string& s : w.log) {
        if (s == "end rig")
            inRig = false;
        if (!inRig)
            spars.push_back(s);
        if (s == "block rig rig")
            inRig = true;
    }
    EXPECT_EQ(spars, (std::vector<std::string>{"block mast mast", "mesh", "end mesh of faces", "end mast", "block boom boom",
                                               "face", "face", "face", "face", "end boom", "block rig rig",
                                               "end rig", "block Mizzen1 mast",
                                               "mesh", "end mesh of faces", "end Mizzen1", "block Mizzen1-boom boom", "face",
                                               "face", "face", "face", "end Mizzen1-boom",
                                               "block Mizzen1-rigging rig", "line", "end Mizzen1-rigging"}));
    // The last mast's tube: more than three rings of 33 points joined by two faces a
    // ring point, with a fan at either end.
    const size_t ring = 33;
    // Worked out with 33 points a ring: four rings have 132 points and three joins of 66 faces,
    // 198 in all. Two end fans of 33 bring that to 264 faces, and the tube must exceed both
    // figures.
    EXPECT_GT(w.vertices, 4 * ring);
    EXPECT_GT(w.faces, 2 * ring * 3 + 2 * ring);
}

TEST(CRigDataMeshTest, LineModeNamesEveryMastPolylineMast)
{
    CRigData rig;
    rig.SetMultiMast(true);
    rig.AddMast()->SetRotationAngle(10.0);
    rig.SetRotationAngle(5.0);
    MeshRecordingWriter w(MeshWriter::Lines);
    rig.DrawMesh(w);
    std::vector<std::string> polylines;
    for (const std::string& s : w.log)
        if (s.rfind("polyline", 0) == 0)
            polylines.push_back(s.substr(0, 13));
    EXPECT_EQ(polylines, (std::vector<std::string>{"polyline mast", "polyline mast"}));
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "line boom"), w.log.end());
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "line Mizzen1-boom"), w.log.end());
    // The mast's rotation holds inside its block and is 0 after it.
    EXPECT_NEAR(w.angles[0], 5.0 * 0.017453292519943278, 1e-15);
    EXPECT_EQ(w.GetRotationAngle(), 0.0);
}

TEST(CRigDataMeshTest, SurfaceModeWritesTheMastShellAndNoRectangularBoomBeyondIt)
{
    CRigData rig;
    MeshRecordingWriter w(MeshWriter::Surfaces);
    // Starts at a point that cannot be the masthead, so the check below shows that
    // DrawMastCurveMesh has set it, here to 17.2 m above the foot.
    Point3i top(7, 7, 7);
    rig.DrawMastCurveMesh(w, 0, top);
    EXPECT_EQ(w.log, (std::vector<std::string>{"block mast mast", "pipe Mast Shell 5", "end mast"}));
    EXPECT_EQ(top, Point3i(0, 0, 1720000));
    // The shell's aft rail starts at the mast foot.
    EXPECT_EQ(w.firstRail, Point3d(0, 0, 0));

    // A value beyond the three modes. The rectangular boom then writes nothing, not even its
    // block, whereas cross section 1 goes out as a polyface mesh in this mode too.
    MeshRecordingWriter three(static_cast<MeshWriter::PolyFaceMode>(3));
    rig.DrawBoomMesh(three, 0);
    EXPECT_TRUE(three.log.empty());
    rig.SetBoomCrossSection(1);
    rig.DrawBoomMesh(three, 0);
    EXPECT_EQ(three.log, (std::vector<std::string>{"block boom boom", "mesh", "end mesh of faces", "end boom"}));
}

TEST(CRigDataMeshTest, APolyfaceMastOfOnePointWritesAnEmptyMesh)
{
    MeshRecordingWriter w(MeshWriter::Faces);
    Point3i pts[1] = {Point3i(0, 0, 0)};
    Point2d sections[1] = {Point2d(20000, 10000)};
    // One point gives no second ring to join, so the mesh is opened and closed without any
    // vertices.
    CRigData::DrawMastCurvePolyFaceMesh(w, pts, sections, 1, 0, 0);
    EXPECT_EQ(w.log, (std::vector<std::string>{"mesh", "end mesh"}));
    EXPECT_EQ(w.vertices, 0u);
    CRigData::DrawMastCurvePolyFaceMesh(w, pts, sections, 0, 0, 0);
    // With no points at all not even an empty mesh is written: the log still has the two entries
    // of the call before.
    EXPECT_EQ(w.log.size(), 2u);
}

TEST(CRigDataMeshTest, SectionOutlinesAndTubesComeFromTheLibrary)
{
    GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    auto* entry = new MastPanelSectionInfo("RigMeshTestSection", true);
    // The library belongs to the global settings and outlives this test, so the entry must be
    // erased at the end. The checks in between are EXPECTs, which carry on after a failure, so the
    // erase is still reached.
    settings->GetPanelSectionLib().Add(entry);
    std::vector<Point3f> out;
    CRigData::PushSectionPoints(Point3i(0, 0, 100000), Point3d(0, 0, 1), "RigMeshTestSection", out, 500, false, true);
    EXPECT_EQ(out.size(), 64u);
    std::vector<Point3f> none;
    // A name that is not in the library leaves the output vector as it was, here empty.
    CRigData::PushSectionPoints(Point3i(0, 0, 0), Point3d(0, 0, 1), "No such section", none, 0, false, false);
    EXPECT_TRUE(none.empty());

    Model3D model;
    Point3i line[2] = {Point3i(0, 0, 0), Point3i(0, 0, 1000000)};
    CRigData::PushSectionMast(model, line, 2, "RigMeshTestSection", 0.0);
    EXPECT_FALSE(model.Faces().empty());
    // The tube runs along the line of greatest width, half the 0.2 m section forward.
    EXPECT_NEAR(model.Vertices().front().position.z, 0.0, 1e-9);

    CRigData rig;
    // From here on the rig looks up its section by name instead of using its own dimensions.
    rig.SetRigUseSectionLib(true);
    rig.SetMastSectionLibName("RigMeshTestSection");
    MeshRecordingWriter w(MeshWriter::Faces);
    Point3i top;
    rig.DrawMastCurveMesh(w, 0, top);
    EXPECT_EQ(w.log, (std::vector<std::string>{"block mast mast", "mesh", "end mesh of faces", "end mast"}));
    MeshRecordingWriter shell(MeshWriter::Surfaces);
    rig.DrawMastCurveMesh(shell, 0, top);
    // A library section is written as two shells of five segments, where the plain mast above had
    // one.
    EXPECT_EQ(shell.log, (std::vector<std::string>{"block mast mast", "pipe Mast Shell 5", "pipe Mast Shell 5",
                                                   "end mast"}));
    rig.SetMastSectionLibName("No such section");
    MeshRecordingWriter missing(MeshWriter::Surfaces);
    rig.DrawMastCurveMesh(missing, 0, top);
    // With an unknown section the block is still opened and closed, but there is no shell inside
    // it.
    EXPECT_EQ(missing.log, (std::vector<std::string>{"block mast mast", "end mast"}));
    settings->GetPanelSectionLib().erase("RigMeshTestSection");
}
