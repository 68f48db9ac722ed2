// The analysis reports: the solver input files and listings (CR LF, exact number forms),
// the CSV streams and the sheet forms through the spreadsheet's cells, on two- and
// four-element lattices, and the flying-shape table on the reference main.
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "examples/reference/ReferenceDesigns.h"
#include "exchange/BasicSpreadSheet.h"
#include "platform/TextFile.h"

#include "StructFemFixtures.h"
#include "StructFlyingFixtures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

using structtest::FemAnalysis;
using structtest::FemLattice;

// The current folder changed for one test and put back afterwards.
class ReportsRunFolder {
public:
    // The old folder is stored before the body changes it. The current folder belongs to the whole
    // process, so tests that use this class cannot share a process in parallel. Declared after the
    // scratch folder, the object is destroyed first, and the process has left that folder by the
    // time the scratch folder's destructor runs.
    explicit ReportsRunFolder(const std::string& folder) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ReportsRunFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

std::string ReportsBytes(const std::string& path)
{
    // Binary mode keeps CR LF as two bytes on each platform; text mode could fold them into one. A
    // file that cannot be opened gives an empty string, which then fails against the expected
    // text.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> ReportsListing(const std::string& folder)
{
    // The order of a directory iterator is unspecified; the set sorts the names so they can be
    // compared. Subfolders are listed as well as files.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Two elements (0, 1, 3) and (0, 3, 2) over four nodes with numbers of every form.
std::unique_ptr<FemAnalysis> ReportsTwoElements(const char* name, CBasicSail::SailType_t type)
{
    // Two nodes across and two up, 1 m wide and 2 m high. The two changed nodes then bring in a
    // number with more than six digits, 1.23456789, and one small enough for the exponent form,
    // 0.0000123.
    auto mesh = FemLattice(2, 2, 1.0, 2.0, 0.0);
    mesh->m_sailType = type;
    mesh->GetNodes3d()[1].x = 1.23456789;
    mesh->GetNodes3d()[3] = Point3d(1.0, 0.0000123, 2.5);
    // After release the test no longer holds the mesh; it is reached through the analysis from
    // here on.
    return std::make_unique<FemAnalysis>(mesh.release(), name, 0.0, 0, false);
}

// Four elements over six nodes: the luff 0, 2, 4 (tack to head), the foot 0, 1. The
// luff's middle node and the leech's carry final loads; the corners none.
std::unique_ptr<FemAnalysis> ReportsFourElements(CBasicSail::SailType_t type)
{
    // Two nodes across and three up put the rows at heights 0, 1 and 2 m, so node 2 is the luff at
    // 1 m and node 3 the leech at 1 m.
    auto mesh = FemLattice(2, 3, 1.0, 2.0, 0.0);
    mesh->m_sailType = type;
    auto a = std::make_unique<FemAnalysis>(mesh.release(), "Main", 0.0, 0, false);
    // The first function gives each node's displacement, here zero, and the second its final load.
    a->SetNodeResults([](int) { return Point3d(); },
                      [](int i) { return i == 2 ? Point3d(1.5, -2, 4) : (i == 3 ? Point3d(0.25, 0, 0) : Point3d()); });
    return a;
}

} // namespace

TEST(StructReports, SolverInputFilesAreNamedAfterTheSailAndWrittenWithTwoSpacesAndCrLf)
{
    const testsupport::ScratchFolder run;
    const ReportsRunFolder here(run.Path());
    const auto a = ReportsTwoElements("Main.des", CBasicSail::Main);
    // One entry per node, with values for each printed form: a whole number, a negative fraction
    // and 1e-7, which must appear as 1e-07.
    a->m_loads.reset(new Point3d[4]{{0, 0, 0}, {10, -0.5, 0}, {0, 0, 0}, {0, 0, 1e-7}});
    a->m_constraints.reset(new Point3i[4]{{1, 1, 1}, {0, 0, 0}, {1, 0, 1}, {0, 0, 0}});
    a->WriteAnalysisInput();
    // Nodes and elements are each numbered from 1, yet the elements name their nodes by indices
    // from 0. The last line, 2 0 3 2, is thus the second element over the nodes printed as 1, 4
    // and 3.
    EXPECT_EQ(ReportsBytes(run / "MainMAIN-mesh.prn"), "1  0  0  0\r\n"
                                                        "2  1.23457  0  0\r\n"
                                                        "3  0  0  2\r\n"
                                                        "4  1  1.23e-05  2.5\r\n"
                                                        "1  0  1  3\r\n"
                                                        "2  0  3  2\r\n");
    EXPECT_EQ(ReportsBytes(run / "MainMAIN-constraints.prn"), "1  1  1  1\r\n2  0  0  0\r\n3  1  0  1\r\n4  0  0  0\r\n");
    EXPECT_EQ(ReportsBytes(run / "MainMAIN-load.prn"), "1  0  0  0\r\n2  10  -0.5  0\r\n3  0  0  0\r\n4  0  0  1e-07\r\n");
}

TEST(StructReports, SolverInputBaseNamesStayInsideTheRunFolder)
{
    // A base name is the sail's name without its .des endings, followed by a word for the type; a
    // spinnaker gets the same word as a genoa. Slashes, backslashes, colons and control characters
    // turn into underscores while dots stay, so a/../b keeps its dots but no longer names a path.
    // An empty name leaves the type word alone.
    struct Case {
        const char* name;
        CBasicSail::SailType_t type;
        const char* base;
    } cases[] = {
        {"Main.des", CBasicSail::Main, "MainMAIN"},
        {"Jib.des.des", CBasicSail::Genoa, "JibGENOA"},
        {"Kite", CBasicSail::Spinnaker, "KiteGENOA"},
        {"a/../b\x01.des", CBasicSail::Main, "a_.._b_MAIN"},
        {"..\\..\\C:x", CBasicSail::Main, ".._.._C_xMAIN"},
        {"", CBasicSail::Main, "MAIN"},
    };
    for (const Case& c : cases) {
        // The run folder lies inside a second scratch folder. A name that still climbed one level
        // up would leave its file next to "run", where the last check would see it.
        const testsupport::ScratchFolder parent;
        std::filesystem::create_directory(parent / "run");
        const ReportsRunFolder here(parent / "run");
        const auto a = ReportsTwoElements(c.name, c.type);
        // The arrays must exist for the load and constraint files to be written at all, as the
        // next test shows; their values do not matter here.
        a->m_loads.reset(new Point3d[4]);
        a->m_constraints.reset(new Point3i[4]);
        a->WriteAnalysisInput();
        const std::string base = c.base;
        EXPECT_EQ(ReportsListing(parent / "run"),
                  (std::set<std::string>{base + "-constraints.prn", base + "-load.prn", base + "-mesh.prn"}))
            << c.base;
        EXPECT_EQ(ReportsListing(parent.Path()), std::set<std::string>{"run"}) << c.base;
    }
}

// The load and constraint files depend on their arrays, the mesh file does not. No empty file is
// left behind for a missing array.
TEST(StructReports, WithoutNodalLoadsOrConstraintsOnlyTheMeshIsWritten)
{
    const testsupport::ScratchFolder run;
    const ReportsRunFolder here(run.Path());
    ReportsTwoElements("Main", CBasicSail::Main)->WriteAnalysisInput();
    EXPECT_EQ(ReportsListing(run.Path()), std::set<std::string>{"MainMAIN-mesh.prn"});
}

TEST(StructReports, FinalLoadsAndNodesListingsAndNothingWithoutAResult)
{
    const testsupport::ScratchFolder run;
    const auto a = ReportsTwoElements("Main", CBasicSail::Main);
    // Both calls come before there is a result and must not even create the files, which is why
    // the folder is listed instead of the files being read.
    a->WriteFinalLoads((run / "loads.txt").c_str());
    a->WriteFinalNodes((run / "nodes.txt").c_str());
    EXPECT_TRUE(ReportsListing(run.Path()).empty());

    // Distinct values per node show the order of the lines. The loads are printed with six
    // significant digits, so 1000000 becomes 1e+06 and -1/3 becomes -0.333333.
    a->SetNodeResults([](int i) { return Point3d(0, 0.001 * i, 0); },
                      [](int i) { return Point3d(i * 1000000.0, -1.0 / 3.0, 0); });
    a->WriteFinalLoads((run / "loads.txt").c_str());
    a->WriteFinalNodes((run / "nodes.txt").c_str());
    EXPECT_EQ(ReportsBytes(run / "loads.txt"), "0  -0.333333  0\r\n1e+06  -0.333333  0\r\n"
                                               "2e+06  -0.333333  0\r\n3e+06  -0.333333  0\r\n");
    // The count of nodes comes first, then each node's starting position plus its displacement.
    // For node 3, y is 0.0000123 + 0.003 = 0.0030123. The loads listing has neither a count nor
    // node numbers.
    EXPECT_EQ(ReportsBytes(run / "nodes.txt"), "4\r\n0  0  0\r\n1.23457  0.001  0\r\n0  0.002  2\r\n"
                                               "1  0.0030123  2.5\r\n");
}

TEST(StructReports, PrincipalStressListingNeedsTheAnglesAndFormatsEachElement)
{
    const auto a = ReportsTwoElements("Main", CBasicSail::Main);
    a->SetNodeResults([](int) { return Point3d(); }, [](int) { return Point3d(); });
    // Element 0 gets 2.5e6 and element 1 gets 5e6. Both stresses are set while the angles are
    // still missing, so the empty output below is due to the angles alone.
    a->m_stress1 = FemAnalysis::ElementArray(2, 1, [](int e) { return 2.5e6 * (e + 1); });
    a->m_stress2 = FemAnalysis::ElementArray(2, 1, [](int) { return -1000.0; });
    std::ostringstream none;
    a->WritePrincipalStress(none);
    EXPECT_EQ(none.str(), "");

    a->m_prinAngle = FemAnalysis::ElementArray(2, 1, [](int) { return 0.0; });
    std::ostringstream out;
    a->WritePrincipalStress(out);
    int n = 0;
    // The vectors come from the same analysis as the listing, so this test covers the layout and
    // the order of the columns, not how the vectors are worked out.
    const std::unique_ptr<Point3d[]> s1(a->GetStress1PincipleVectors(n));
    const std::unique_ptr<Point3d[]> s2(a->GetStress2PincipleVectors(n));
    CString first;
    // The expected line for element 0, listed as 1. Its coordinates are the mean of nodes 0, 1 and
    // 3: x is (0 + 1.23456789 + 1) / 3, about 0.745.
    first.Format("%4d %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g", 1,
                 (0.0 + 1.23456789 + 1.0) / 3, 0.0000123 / 3, 2.5 / 3, s1[0].x, s1[0].y, s1[0].z, s1[0].norm(),
                 s2[0].x, s2[0].y, s2[0].z, s2[0].norm());
    const std::string text = out.str();
    // Everything before the first "#" is the heading, so this compares it whole.
    EXPECT_EQ(text.substr(0, text.find("   #")),
              "Principal Stress Output\n\nElem\t\t\tCOORDS\t\t\t\t\tSTRESS1\t\t\t\t\t\tSTRESS2\n\n");
    EXPECT_NE(text.find("   #            X            Y            Z            X            Y            Z"
                        "         Norm            X            Y            Z         Norm\n"),
              std::string::npos);
    // The line breaks on both sides make the match cover a full line, so neither a stray prefix
    // nor an extra column can slip through.
    EXPECT_NE(text.find(std::string("\n") + first.GetString() + "\n"), std::string::npos) << text;
    // Four line breaks in the heading, one after the column titles and one for each of the two
    // elements make 7.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

// On this lattice only nodes 2 and 3 carry loads. Node 2 is the luff at 1 m, with a magnitude of
// sqrt(2.25 + 4 + 16) = 4.717; the load of node 3 on the leech appears in neither table.
TEST(StructReports, LoadTablesListTheHeldLuffFromTheTackAndTheFoot)
{
    const auto a = ReportsFourElements(CBasicSail::Main);
    std::ostringstream loads;
    a->WriteLoadsCSV(loads);
    EXPECT_EQ(loads.str(), "NODE, X, Y, Z, MAGNITUDE \n"
                           "TACK, 0, 0, 0, 0 \n"
                           "CLEW, 0, 0, 0, 0 \n"
                           "HEAD, 0, 0, 0, 0 \n"
                           "LUFF 1.00m, 1.5, -2, 4, 4.717 \n"
                           "LUFF 2.00m, 0, 0, 0, 0 \n");
    std::ostringstream luff;
    // The luff part starts above the tack and ends with the head, while the foot part lists both
    // its ends, the tack at 0.00m included.
    a->WriteLuffLoadsCSV(luff);
    EXPECT_EQ(luff.str(), "\nLuff Reaction Loads of Sail: Main\n"
                          "Luff Height[m], MAGNITUDE[N], , Px[m], Py[m], Pz[m], X[N], Y[N], Z[N] \n"
                          "1.00m, 4.717, , 0, 0, 1, 1.5, -2, 4 \n"
                          "2.00m, 0, , 0, 0, 2, 0, 0, 0 \n"
                          "\n"
                          "\nFoot Reaction Loads of Sail: Main\n"
                          "Foot Pos[m], MAGNITUDE[N], , Px[m], Py[m], Pz[m], X[N], Y[N], Z[N] \n"
                          "0.00m, 0, , 0, 0, 0, 0, 0, 0 \n"
                          "1.00m, 0, , 1, 0, 0, 0, 0, 0 \n"
                          "\n");

    // The sheet form keeps the columns of the stream, with the empty one after the magnitude, but
    // not its blank lines: the foot's title in row 4 follows the last luff row directly.
    BasicSpreadSheet sheet;
    a->WriteLuffLoadsCSV(sheet);
    EXPECT_EQ(sheet.GetCell(0, 0, false), "Luff Reaction Loads of Sail:");
    EXPECT_EQ(sheet.GetCell(0, 3, false), "Main");
    EXPECT_EQ(sheet.GetCell(1, 8, false), "Z[N]");
    EXPECT_EQ(sheet.GetCell(2, 0, false), "1.00m");
    EXPECT_EQ(sheet.GetCell(2, 1, false), "4.717");
    EXPECT_EQ(sheet.GetCell(2, 6, false), "1.5");
    EXPECT_EQ(sheet.GetCell(3, 5, false), "2");
    EXPECT_EQ(sheet.GetCell(4, 0, false), "Foot Reaction Loads of Sail:");
    EXPECT_EQ(sheet.GetCell(5, 0, false), "Foot Pos[m]");
    EXPECT_EQ(sheet.GetCell(7, 0, false), "1.00m");
    // The active cell ends in the first free row, so a further table can be written straight after
    // this one.
    EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(8, 0));

    // Nothing without final loads.
    FemAnalysis bare(FemLattice(2, 3, 1.0, 2.0, 0.0).release(), "Main", 0.0, 0, false);
    std::ostringstream empty;
    bare.WriteLoadsCSV(empty);
    bare.WriteLuffLoadsCSV(empty);
    bare.WriteCornerLoadsCSV(empty);
    EXPECT_EQ(empty.str(), "");
}

namespace {

// Luff held fore and aft and across with its displacement; head pulled up on its luff
// end; the leech group, which the tables do not show.
void ReportsGroups(FemAnalysis& a)
{
    // The luff has both a displacement and a load in x and y, but a held axis shows only its
    // displacement and a free one only its load. Of the load (5, 6, 7) only the 7 in z should
    // therefore appear.
    AppliedLoadDisplacement luff;
    luff.SetConstraint(Point3i(1, 1, 0));
    luff.SetDisplacement(Point3d(0.01, 0, 0));
    luff.SetLoad(Point3d(5, 6, 7));
    a.SetAppliedLoad(luff, StructAnalysisFEM::GROUP_LUFF);
    AppliedLoadDisplacement head;
    head.SetLoad(Point3d(0, 0, 1500));
    a.SetAppliedLoad(head, StructAnalysisFEM::GROUP_HEAD);
    AppliedLoadDisplacement leech;
    // An entry with default values is enough to make the group exist, which shows how the tables
    // treat a group they have no row for.
    a.SetAppliedLoad(leech, StructAnalysisFEM::GROUP_LEECH);
    a.SetHalyardPos(StructAnalysisFEM::HALYARD_HEAD_LUFF);
}

} // namespace

TEST(StructReports, CornerLoadsStreamMarksHeldAxesAndStartsLaterLinesWithABlank)
{
    const auto a = ReportsFourElements(CBasicSail::Main);
    ReportsGroups(*a);
    // Without a head load the head's tension stays 0 on this result.
    AppliedLoadDisplacement head;
    // Setting a group again replaces its entry: the table below has a single head line, and its
    // load is 0 instead of the 1500 set before.
    a->SetAppliedLoad(head, StructAnalysisFEM::GROUP_HEAD);
    std::ostringstream out;
    a->WriteCornerLoadsCSV(out);
    // A dash stands for the half that does not apply: the free z has no displacement, and the held
    // x and y no load. The line with only a blank is what remains of the leech group.
    EXPECT_EQ(out.str(), "Input Constraints for Sail: Main\n"
                         " -, -, X, Y, Z, -, X, Y, Z\n"
                         "Luff, Disp [m] , 0.01, 0, -, Load [N], -, -, 7\n"
                         " Head Fwd, Disp [m] , -, -, -, Load [N], 0, 0, 0\n"
                         " \n"
                         "\nForestay Tension [N],  - , \n"
                         "\nReaction Loads \n"
                         "NODE, X[N], Y[N], Z[N], MAGNITUDE[N] \n"
                         "Tack, 0, 0, 0, 0\n"
                         "Clew, 0, 0, 0, 0\n"
                         "Head, 0, 0, 0, 0\n"
                         "\n\n");
    // The tension's field holds a dash until the option is on; then the given value is printed as
    // it was set.
    a->SetLuffSagForestayTension(true);
    a->SetLuffSagForestayTensionVal(12500.5);
    std::ostringstream given;
    a->WriteCornerLoadsCSV(given);
    EXPECT_NE(given.str().find("\nForestay Tension [N], 12500.5, \n"), std::string::npos);
}

TEST(StructReports, SettingsSheetWithGroupsReactionsAndBattensAtColumnK)
{
    const auto a = ReportsFourElements(CBasicSail::Main);
    ReportsGroups(*a);
    Material cloth = structtest::FlyingFixtureCloth();
    a->SetIsoMaterial(cloth);
    // A reference to the mesh's own list, so resizing it adds two battens with default values to
    // the mesh that the analysis reports on.
    std::vector<MeshBatten>& battens = a->GetStartingMesh()->GetMeshBattens();
    battens.resize(2);
    BasicSpreadSheet sheet;
    // Starting away from the origin shows that each cell is placed relative to the active cell.
    sheet.SetActiveCell(3, 1, false);
    a->WriteCornerLoadsCSV(sheet);
    // Relative to the starting cell (3, 1).
    auto cell = [&](int r, int c) { return sheet.GetCell(3 + r, 1 + c, false); };
    EXPECT_EQ(cell(0, 0), "Input Constraints for Sail:");
    EXPECT_EQ(cell(0, 1), "Main");
    EXPECT_EQ(cell(2, 0), "Load Source");
    EXPECT_EQ(cell(2, 5), "YES");
    EXPECT_EQ(cell(3, 1), "Polyester");
    EXPECT_EQ(cell(4, 5), "0.01");
    EXPECT_EQ(cell(7, 3), "Head Constraint Pos");
    EXPECT_EQ(cell(8, 8), "Z");
    // The groups in ascending order: luff, head, then the leech's empty row.
    EXPECT_EQ(cell(9, 0), "Luff");
    // Columns 2 to 4 hold the displacements in x, y and z and columns 6 to 8 the loads. The dashes
    // fall on the free z displacement and on the load in the held x.
    EXPECT_EQ(cell(9, 2), "0.01");
    EXPECT_EQ(cell(9, 4), "-");
    EXPECT_EQ(cell(9, 6), "-");
    EXPECT_EQ(cell(9, 8), "7");
    EXPECT_EQ(cell(10, 0), "Head Fwd");
    EXPECT_EQ(cell(10, 8), "1500");
    // The leech group takes up a row although nothing is written in it, which moves all that
    // follows down by one.
    EXPECT_EQ(cell(11, 0), "");
    EXPECT_EQ(cell(12, 0), "Luff Sag");
    EXPECT_EQ(cell(12, 1), "OFF");
    EXPECT_EQ(cell(13, 1), "-");
    EXPECT_EQ(cell(14, 0), "Reaction Loads");
    EXPECT_EQ(cell(15, 4), "MAGNITUDE[N]");
    EXPECT_EQ(cell(16, 0), "Tack");
    // The sag reads N/A because this sail is a main; the test after this one covers the genoa.
    EXPECT_EQ(cell(19, 1), "N/A");
    EXPECT_EQ(cell(19, 5), "[m]");
    // The batten table two rows below the start, ten columns to the right.
    EXPECT_EQ(cell(2, 10), "Batten Settings");
    EXPECT_EQ(cell(2, 18), "Taper Start[m]");
    // The battens are numbered from 0, one row each.
    EXPECT_EQ(cell(3, 11), "0");
    EXPECT_EQ(cell(4, 11), "1");
    // The active cell ends on the last batten's row in the batten table, not below the settings.
    // Whoever writes more to this sheet has to set the position first.
    EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(3 + 4, 1 + 10));
}

TEST(StructReports, ReactionSheetShowsTheLuffSagOfAGenoaOnlyAndLeavesTheCellBelowItsStart)
{
    struct Case {
        CBasicSail::SailType_t type;
        bool useSag;
        const char* sag;
        const char* length;
    } cases[] = {
        {CBasicSail::Main, true, "N/A", "N/A"},
        {CBasicSail::Genoa, false, "N/A", "N/A"},
        {CBasicSail::Genoa, true, "0", "2"},
    };
    for (const Case& c : cases) {
        const auto a = ReportsFourElements(c.type);
        a->SetUseLuffSag(c.useSag);
        // The model is present in each case, so its presence alone does not decide whether the sag
        // is shown.
        a->m_luffSagModel.reset(new CBeamAnalysisNew());
        BasicSpreadSheet sheet;
        a->WriteReactionLoadsCSV(sheet);
        EXPECT_EQ(sheet.GetCell(5, 1, false), c.sag) << c.type << c.useSag;
        EXPECT_EQ(sheet.GetCell(6, 1, false), c.sag) << c.type << c.useSag;
        EXPECT_EQ(sheet.GetCell(5, 4, false), c.length) << c.type << c.useSag;
        EXPECT_EQ(sheet.GetCell(5, 0, false), "Luff Sag F/A");
        // The active cell ends one row below the start, although the table reaches at least row 6.
        // Writing on from there without moving it would overwrite the table.
        EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(1, 0));
    }
}

TEST(StructReports, FlyingShapeSheetNeedsARigAndListsEverySection)
{
    // The analysis comes from the shared fixture and is not deleted here.
    FemAnalysis* main = structtest::FlyingReferenceMain();
    ASSERT_NE(main, nullptr);
    BasicSpreadSheet untouched;
    // Without a rig nothing may be written, not even the title row; the maximum of 0 confirms that
    // the sheet did not grow.
    main->WriteFlyingShapeCSV(untouched, nullptr, 1);
    EXPECT_EQ(untouched.GetCell(0, 0, false), "");
    EXPECT_EQ(untouched.GetMaxX(), 0);

    // The boat stays in scope for the rest of the test because only a bare pointer to its rig is
    // passed on.
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    BasicSpreadSheet sheet;
    // The number 3 reappears in the title as Sail3. Six rows follow, from the foot at 0 percent to
    // the head at 100 percent, where the roach is 0.
    main->WriteFlyingShapeCSV(sheet, boat.rig.get(), 3);
    EXPECT_EQ(sheet.GetCell(0, 0, false), "Sail3");
    EXPECT_EQ(sheet.GetCell(0, 7, false), "Roach(m)");
    EXPECT_EQ(sheet.GetCell(1, 1, false), "0");
    EXPECT_EQ(sheet.GetCell(6, 1, false), "100");
    EXPECT_EQ(sheet.GetCell(6, 7, false), "0");
    // The active cell stays on the last section's row, so it has to be moved down before anything
    // is added below.
    EXPECT_EQ(sheet.GetActiveCell(), std::make_pair(6, 0));
    // This main is blown to windward: its sections twist a few degrees below zero,
    // which the sheet shows as such, not as an angle near a full turn.
    for (int row = 1; row <= 6; ++row) {
        // std::stod throws on text that is not a number, so an empty or dashed cell fails the test
        // too. A twist of -3 degrees is accepted, while the same angle written as 357 breaks the
        // upper bound.
        const double twist = std::stod(sheet.GetCell(row, 4, false));
        EXPECT_GT(twist, -180.0) << row;
        EXPECT_LE(twist, 180.0) << row;
    }
}
