// ASCII STL: solids by block, two facets per face wound as the face, polyface meshes
// and Bezier patches, numbers as a stream writes them, and the meshes as admesh (an
// independent reader) finds them: closed where they should be, nothing to reverse.
#include "output/writers/CSTLWriter.h"

#include "CuttingFiles.h"

#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using cuttingfiles::Occurrences;
using cuttingfiles::TextOf;

// What admesh -e -d -v reports of a file: the facets' open edges before any fix, the
// parts, and how many facets it turned round and normals it corrected.
struct AdmeshReport {
    bool ran = false;
    int facets = 0;
    int openEdges = 0;
    int parts = 0;
    int reversed = 0;
    int normalsFixed = 0;
    std::string output;
};

// The first number after label on the line that starts with it.
int AdmeshNumber(const std::string& output, const std::string& label)
{
    const std::size_t at = output.find(label);
    if (at == std::string::npos)
        return -1;
    std::istringstream rest(output.substr(output.find(':', at) + 1));
    int value = -1;
    rest >> value;
    return value;
}

AdmeshReport RunAdmesh(const std::string& path)
{
    AdmeshReport report;
    FILE* pipe = popen(("admesh -e -d -v '" + path + "' 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return report;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        report.output += buffer;
    report.ran = pclose(pipe) == 0;
    const std::string& o = report.output;
    report.facets = AdmeshNumber(o, "Number of facets");
    report.openEdges = AdmeshNumber(o, "Facets with 1 disconnected edge") +
                       2 * AdmeshNumber(o, "Facets with 2 disconnected edges") +
                       3 * AdmeshNumber(o, "Facets with 3 disconnected edges");
    report.parts = AdmeshNumber(o, "Number of parts");
    report.reversed = AdmeshNumber(o, "Facets reversed");
    report.normalsFixed = AdmeshNumber(o, "Normals fixed");
    return report;
}

// Millimetres, the unit the admesh checks read the files in.
testsupport::SettingScope<GlobalSettings::UiUnits_t> StlMillimetres()
{
    return {&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits, GlobalSettings::UNITS_MM};
}

} // namespace

TEST(CSTLWriterTest, OneFaceInASolidIsTwoFacetsWoundAsTheFace)
{
    auto units = StlMillimetres();
    testsupport::ScratchFolder dir;
    const std::string path = dir / "face.stl";
    CSTLWriter w(CString(path.c_str()));
    w.StartDocument();
    w.StartBlock(CString("Sail"), CString("layer"), Point3d(0, 0, 0), Point3d(0, 0, 0));
    // Ladder order: a and b along the foot, c and d along the top in the same direction.
    w.WriteFace(Point3d(0, 0, 0), Point3d(100000, 0, 0), Point3d(0, 100000, 0), Point3d(100000, 100000, 0));
    w.EndBlock(CString("Sail"));
    w.EndDocument();
    const std::string expected = "solid Sail\n"
                                 "facet normal 0 0 1\n\touter loop\n"
                                 "\t\tvertex 0 0 0\n\t\tvertex 1000 0 0\n\t\tvertex 1000 1000 0\n"
                                 "\tendloop\nendfacet\n"
                                 "facet normal 0 0 1\n\touter loop\n"
                                 "\t\tvertex 0 0 0\n\t\tvertex 1000 1000 0\n\t\tvertex 0 1000 0\n"
                                 "\tendloop\nendfacet\n"
                                 "endsolid Sail\n";
    EXPECT_EQ(TextOf(path), expected);
}

TEST(CSTLWriterTest, NumbersCollinearFacesAndWhatStlCannotHold)
{
    auto units = StlMillimetres();
    testsupport::ScratchFolder dir;
    const std::string path = dir / "odd.stl";
    CSTLWriter w(CString(path.c_str()));
    w.StartDocument();
    w.StartBlock(CString("S"), CString(""), Point3d(0, 0, 0), Point3d(0, 0, 0));
    // Collinear corners: the normal stays all zeros. Six significant digits, fixed or
    // scientific as the value needs; the point is first rounded to whole model units.
    w.WriteFace(Point3d(0, 0, 0), Point3d(12345678.4, 0, 0), Point3d(-0.25, 0, 0), Point3d(123456789012.0, 0, 0));
    Point3i line[] = {{0, 0, 0}, {1, 1, 1}};
    Point3d lineD[] = {{0, 0, 0}, {1, 1, 1}};
    w.WritePolyLine(line, 2);
    w.WritePolyLine(lineD, 2);
    w.WritePolyLine(CString("named"), line, 2);
    w.WriteLine(Point3d(0, 0, 0), Point3d(1, 1, 1));
    w.WritePoints({Point3i(5, 5, 5)});
    w.WriteString("0", "text", Point3d(0, 0, 0), Point3d(0, 0, 0), 100.0);
    w.EndBlock(CString("S"));
    w.EndDocument();
    const std::string text = TextOf(path);
    EXPECT_EQ(Occurrences(text, "facet normal 0 0 0\n"), 2) << text;
    EXPECT_NE(text.find("\t\tvertex 0 0 0\n\t\tvertex 123457 0 0\n\t\tvertex 2.14748e+07 0 0\n"), std::string::npos)
        << text;
    EXPECT_EQ(Occurrences(text, "vertex"), 6) << "lines, points and texts leave no trace";
}

TEST(CSTLWriterTest, PolyfaceMeshIsOneFacetPerFaceOfThePushedLists)
{
    auto units = StlMillimetres();
    testsupport::ScratchFolder dir;
    const std::string path = dir / "mesh.stl";
    CSTLWriter w(CString(path.c_str()));
    w.StartDocument();
    w.StartBlock(CString("M"), CString(""), Point3d(0, 0, 0), Point3d(0, 0, 0));
    w.StartPolyFaceMesh();
    w.SetOffset(Point3d(100000, 0, 0));
    // A strip: faces (0, 1, 2) and (1, 2, 3).
    w.PushFace(Point3d(0, 0, 0), Point3d(100000, 0, 0), Point3d(0, 100000, 0), Point3d(100000, 100000, 0));
    w.EndPolyFaceMesh(CString("mesh"));
    w.EndBlock(CString("M"));
    w.EndDocument();
    const std::string text = TextOf(path);
    EXPECT_EQ(Occurrences(text, "endfacet\n"), 2);
    // The vertices were placed (moved by the offset) when they were pushed.
    EXPECT_NE(text.find("\t\tvertex 1000 0 0\n\t\tvertex 2000 0 0\n\t\tvertex 1000 1000 0\n"), std::string::npos)
        << text;
}

// A closed box of six faces written through WriteFace: one part, every edge shared,
// nothing for admesh to turn round or correct.
TEST(CSTLWriterTest, ClosedBoxIsOneSoundPartForAdmesh)
{
    auto units = StlMillimetres();
    testsupport::ScratchFolder dir;
    const std::string path = dir / "box.stl";
    const double L = 100000.0;
    // Each face's corners counter-clockwise seen from outside, p0 p1 p2 p3; ladder
    // order is then p0, p1, p3, p2.
    const Point3d faces[6][4] = {
        {{0, 0, 0}, {0, L, 0}, {L, L, 0}, {L, 0, 0}}, {{0, 0, L}, {L, 0, L}, {L, L, L}, {0, L, L}},
        {{0, 0, 0}, {L, 0, 0}, {L, 0, L}, {0, 0, L}}, {{0, L, 0}, {0, L, L}, {L, L, L}, {L, L, 0}},
        {{0, 0, 0}, {0, 0, L}, {0, L, L}, {0, L, 0}}, {{L, 0, 0}, {L, L, 0}, {L, L, L}, {L, 0, L}},
    };
    CSTLWriter w(CString(path.c_str()));
    w.StartDocument();
    w.StartBlock(CString("Box"), CString(""), Point3d(0, 0, 0), Point3d(0, 0, 0));
    for (const auto& f : faces)
        w.WriteFace(f[0], f[1], f[3], f[2]);
    w.EndBlock(CString("Box"));
    w.EndDocument();
    const AdmeshReport report = RunAdmesh(path);
    ASSERT_TRUE(report.ran) << report.output;
    EXPECT_EQ(report.facets, 12);
    EXPECT_EQ(report.parts, 1) << report.output;
    EXPECT_EQ(report.openEdges, 0) << report.output;
    EXPECT_EQ(report.reversed, 0) << report.output;
    EXPECT_EQ(report.normalsFixed, 0) << report.output;
}

// A Bezier patch is one part whose only open edges are its border (20 cells a side).
TEST(CSTLWriterTest, BezierPatchIsOnePartOpenOnlyAtItsBorder)
{
    auto units = StlMillimetres();
    testsupport::ScratchFolder dir;
    const std::string path = dir / "patch.stl";
    Point3d control[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            control[r * 4 + c] = Point3d(c * 100000.0, r * 100000.0, (r == 1 || r == 2) && (c == 1 || c == 2) ? 80000.0 : 0.0);
    CSTLWriter w(CString(path.c_str()));
    w.StartDocument();
    w.StartBlock(CString("Patch"), CString(""), Point3d(0, 0, 0), Point3d(0, 0, 0));
    w.WriteBezierSurface(4, 4, control);
    w.EndBlock(CString("Patch"));
    w.EndDocument();
    const AdmeshReport report = RunAdmesh(path);
    ASSERT_TRUE(report.ran) << report.output;
    EXPECT_EQ(report.facets, 800);
    EXPECT_EQ(report.parts, 1) << report.output;
    EXPECT_EQ(report.openEdges, 80) << report.output;
    EXPECT_EQ(report.reversed, 0) << report.output;
    EXPECT_EQ(report.normalsFixed, 0) << report.output;
}

// A path that cannot be created: no file, the writers' box once, and nothing more.
TEST(CSTLWriterTest, UncreatablePathWritesNothing)
{
    platform::CapturingMessageSink sink;
    testsupport::ScratchFolder dir;
    const std::string path = dir / "missing/x.stl";
    CSTLWriter w(CString(path.c_str()));
    w.StartDocument();
    w.StartBlock(CString("S"), CString(""), Point3d(0, 0, 0), Point3d(0, 0, 0));
    w.WriteFace(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(1, 1, 0));
    w.EndBlock(CString("S"));
    w.EndDocument();
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_EQ(std::string(sink.Last().text), std::string("Error: ") + std::strerror(ENOENT) + " ; creating file " + path);
}
