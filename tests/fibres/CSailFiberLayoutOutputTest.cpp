// The fibre layout written out (3D blocks of the shown groups, mold projections of
// every group), developed onto the mold's panels, reported, and its density map.
#include "fibres/CSailFiberLayout.h"

#include "fibres/CSailFiberBundle.h"
#include "fibres/detail/FiberDensityMap.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"
#include "support/FiberGroups.h"
#include "support/GlFixture.h"
#include "support/RecordingMeshWriter.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fiberLayoutOutput_test {

using testsupport::TestMold;
using B = CSailFiberBundle;

// A mold that records the development calls made on it, and may give no grid.
class DevelopMold : public TestMold {
public:
    DevelopMold() : TestMold(1000000.0, 2000000.0, 200000.0) {}
    void DevelopPanels(int system) override { calls.push_back("Develop " + std::to_string(system)); }
    void BuildPanelSeams() override { calls.push_back("Seams"); }
    void DoPostFiberFlips() override { calls.push_back("Flips"); }
    // The base call comes first because it fills panelCalls, from which the tests read path counts
    // and head ids; the string log adds the order relative to the other development steps.
    void DrawFiberGroupToPanels(Point3d** paths, int n, int* counts, int group, int head) override
    {
        TestMold::DrawFiberGroupToPanels(paths, n, counts, group, head);
        calls.push_back("Group " + std::to_string(group));
    }
    // Setting noGrid in the middle of a test makes the next grid request fail, so one layout can
    // be checked with and without a grid.
    Point3i* GetMeshPoints(int nu, int nv) override { return noGrid ? nullptr : TestMold::GetMeshPoints(nu, nv); }
    std::vector<std::string> calls;
    bool noGrid = false;
};

// Two yarns and a head of four strings (yarn A, B, A and a material no library holds)
// 15 mm, 120 mm and 15 mm apart, with a centred machine.
struct OutputLibraries {
    FiberMaterial* yarnA = new FiberMaterial(CString("LayoutOutput yarnA"), 1.0, 1.0, 0.3, 1400.0, 500.0);
    FiberMaterial* yarnB = new FiberMaterial(CString("LayoutOutput yarnB"), 1.0, 1.0, 0.3, 1400.0, 500.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;
    CFiberMachine* machine = new CFiberMachine;
    // An id without a library entry still takes up a string of the head: its length is reported,
    // under an empty name.
    static constexpr int kUnknownMaterial = 4242420;

    OutputLibraries()
    {
        GlobalSettings& s = *GetGlobalSettings();
        s.GetFiberMaterialLib().Add(yarnA);
        s.GetFiberMaterialLib().Add(yarnB);
        head->SetName("LayoutOutput head");
        head->SetNumStrings(4);
        // Four strings have three gaps, here 1500 + 12000 + 1500 = 15000 units, a band 150 mm
        // wide. The uneven middle gap shows in the report that the spacings keep their order.
        head->SetSpacing(1500, 0);
        head->SetSpacing(12000, 1);
        head->SetSpacing(1500, 2);
        // Yarn A appears twice on purpose: the usage must count it for both strings, while the
        // configuration lists it at each position.
        head->SetMaterials({yarnA->GetId(), yarnB->GetId(), yarnA->GetId(), kUnknownMaterial});
        s.GetFiberHeadConfigLib().Add(head);
        machine->SetName("LayoutOutput machine");
        machine->SetOriginPosition(CFiberMachine::ORIGIN_MIDDLE);
        s.GetFiberMachineLib().Add(machine);
    }
    ~OutputLibraries()
    {
        // Removal runs against the order of joining, so the head goes before the yarns its list
        // names. Without it the global libraries would carry these entries into later tests.
        GlobalSettings& s = *GetGlobalSettings();
        s.GetFiberMachineLib().erase(machine->GetId());
        s.GetFiberHeadConfigLib().erase(head->GetId());
        s.GetFiberMaterialLib().erase(yarnB->GetId());
        s.GetFiberMaterialLib().erase(yarnA->GetId());
    }
    // Two copies would hold the same pointers and both erase their ids.
    OutputLibraries(const OutputLibraries&) = delete;
    OutputLibraries& operator=(const OutputLibraries&) = delete;
};

// Groups named G1, G2 ... between level outlines 4 m long, each 10 % of the luff above
// the last, with three inner paths, laid by the head.
struct OutputLayout {
    // Members are destroyed in reverse order: the layout first, then its mold, and the library
    // entries last, so the layout does not outlive anything it refers to.
    OutputLibraries libraries;
    DevelopMold mold;
    CSailFiberLayout layout;
    explicit OutputLayout(int groups)
    {
        layout.SetMold(&mold);
        layout.SetSystem(libraries.machine->GetId());
        for (int i = 0; i < groups; ++i) {
            CSailFiberBundle* b = testsupport::LevelGroup(&mold, 0.3 + 0.1 * i, libraries.head->GetId());
            // Names count from 1 while list indices count from 0, so G3 is the group at index 2.
            b->SetName(CString("G") + CString(std::to_string(i + 1).c_str()));
            layout.AddNewBundle(b);
        }
    }
};

// The block names come from the group names, with the prefix Group_, and the group hidden in the
// middle leaves a gap between G1 and G3.
TEST(CSailFiberLayoutOutputTest, MeshBlocksForShownGroupsWithTheirListIndex)
{
    OutputLayout three(3);
    three.layout.GetFiberAt(1)->SetShow(false);
    testsupport::RecordingMeshWriter writer;
    three.layout.DrawMesh(writer);
    ASSERT_EQ(writer.blocks.size(), 2u);
    EXPECT_EQ(writer.blocks[0].name, "Group_G1");
    EXPECT_EQ(writer.blocks[0].kind, "Group_G1");
    EXPECT_EQ(writer.blocks[0].endedAs, "Group_G1");
    EXPECT_EQ(writer.blocks[1].name, "Group_G3");
    // The hidden group still counts in the indices the shown ones receive.
    EXPECT_EQ(three.layout.GetFiberAt(2)->GetGroupIndex(), 2);
    EXPECT_FALSE(writer.polylines.empty());
}

// Unlike the mesh output, the projection ignores the shown flag: group 0 is hidden and still
// written. Each group's fibre bracket lies inside a pattern bracket of the same name.
TEST(CSailFiberLayoutOutputTest, MoldProjectionsOfEveryGroupInTheirBrackets)
{
    OutputLayout two(2);
    two.layout.GetFiberAt(0)->SetShow(false);
    testsupport::RecordingPanelWriter writer;
    two.layout.WriteMoldProjection(&writer);
    std::vector<std::pair<std::string, std::string>> brackets;
    // The path lines are filtered out, so that the comparison holds for the bracket order whatever
    // number of paths a group writes.
    for (const auto& c : writer.calls)
        if (c.op != "WritePolyLineFiber" && c.op != "WritePolyLine")
            brackets.emplace_back(c.op, c.text);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"StartPattern", "Fiber Group0"}, {"StartFiberGroup", "Fiber Group0"}, {"EndFiberGroup", ""},
        {"EndPattern", ""},               {"StartPattern", "Fiber Group1"}, {"StartFiberGroup", "Fiber Group1"},
        {"EndFiberGroup", ""},            {"EndPattern", ""}};
    EXPECT_EQ(brackets, expected);
    // The group's index travels as a number beside the name, counted from 0.
    std::vector<int> groups;
    for (const auto& c : writer.calls)
        if (c.op == "StartFiberGroup")
            groups.push_back(c.code1);
    EXPECT_EQ(groups, (std::vector<int>{0, 1}));
}

TEST(CSailFiberLayoutOutputTest, GroupsNumberedFromOneAndDevelopedInOrder)
{
    OutputLayout three(3);
    const int chain[] = {0, 1};
    three.layout.CreateLinks(chain, 2);
    three.layout.GetFiberAt(2)->SetShow(false);
    // Marking the layout dirty first gives meaning to the check below that the groups come out no
    // longer dirty.
    three.layout.SetDirty();
    three.layout.DevelopPanels();
    const std::string system = std::to_string(three.libraries.machine->GetId());
    // The log fixes the order of the steps: the panels are developed for the layout's machine
    // first, the groups are drawn onto them, and the seams and flips follow once the last group is
    // down. Group 3 is hidden and does not appear.
    EXPECT_EQ(three.mold.calls,
              (std::vector<std::string>{"Develop " + system, "Group 1", "Group 2", "Seams", "Flips"}));
    // Numbering and clearing the dirty flag also cover the hidden group, which is not drawn to the
    // panels.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three.layout.GetFiberAt(i)->GetGroupIndex(), i + 1);
        EXPECT_FALSE(three.layout.GetFiberAt(i)->GetDirty()) << i;
    }
    ASSERT_EQ(three.mold.panelCalls.size(), 2u);
    // Group 1 shares its last path with its right neighbour and hands over one fewer.
    EXPECT_EQ(three.mold.panelCalls[0].npaths, 3 + 1);
    // Group 2 has no right neighbour, so it hands over its three inner paths and both edges, five
    // in all against four for group 1.
    EXPECT_EQ(three.mold.panelCalls[1].npaths, 3 + 2);
    // The record's path field holds the head id that DrawFiberGroupToPanels was given.
    EXPECT_EQ(three.mold.panelCalls[1].path, three.libraries.head->GetId());
    // The first path must arrive as a line of at least two points.
    EXPECT_GT(three.mold.panelCalls[0].firstCount, 1);
}

// No mold or machine is set either, so the headers must not depend on them.
TEST(CSailFiberLayoutOutputTest, ReportOfAnEmptyLayoutIsItsThreeHeaders)
{
    CSailFiberLayout empty;
    EXPECT_EQ(std::string(empty.GetGroupData().GetString()),
              "\nFiber Groups\n==================================\n"
              "\nGroup Configurations\n==================================\n"
              "\nMaterial Usage\n==================================\n");
}

TEST(CSailFiberLayoutOutputTest, ReportListsConfigurationsOnceAndMaterialsWithRepeats)
{
    // The lengths are printed in the user's unit, a global setting, so the test fixes it to metres
    // instead of relying on what an earlier test or the defaults left.
    const testsupport::SettingScope<GlobalSettings::UiUnits_t> metres(&GlobalSettings::GetUiUnits,
                                                                      &GlobalSettings::SetUiUnits,
                                                                      GlobalSettings::UNITS_M);
    OutputLayout three(3);
    // No head has this id. G3 keeps its row in the group list, with an empty head name, but adds
    // no configuration and no yarn length.
    three.layout.GetFiberAt(2)->SetHeadConfig(987654);
    // Per group five paths of 4 m; yarn A lies in two strings, yarn B and the unknown
    // material in one, over the first two groups.
    const std::string expected = "\nFiber Groups\n==================================\n"
                                 "G1\tLayoutOutput head\nG2\tLayoutOutput head\nG3\t\n"
                                 "\nGroup Configurations\n==================================\n"
                                 "LayoutOutput head\t4 \nSpacings:\n\t15mm 1.2e+02mm 15mm \nMaterials\n"
                                 "\tLayoutOutput yarnA\n\tLayoutOutput yarnB\n\tLayoutOutput yarnA\n\n"
                                 "\nMaterial Usage\n==================================\n"
                                 "LayoutOutput yarnA:\t80.000m\nLayoutOutput yarnB:\t40.000m\n:\t40.000m\n";
    // Yarn A gives 2 groups * 5 paths * 4 m * 2 strings = 80 m, the others half of that. If G3
    // were counted, the figures would be 120 and 60. G1 and G2 share one head, so its
    // configuration appears once.
    EXPECT_EQ(std::string(three.layout.GetGroupData().GetString()), expected);
}

// The expected values are built by calling the groups directly, with the same grid, machine and
// sample size as the layout takes from its own state and the settings.
TEST(CSailFiberLayoutOutputTest, DensityMapRebuiltFromTheSettingsOnEveryCall)
{
    OutputLayout two(2);
    // A head narrower than the settings' sample lines, so that they cross its bands.
    for (int k = 0; k < 3; ++k)
        two.libraries.head->SetSpacing(200, k);
    // The layout keeps the arrays it hands out here, so the test does not free them, in contrast
    // to those from fibredensity::Build below.
    Point3i* grid = nullptr;
    Point2d* values = nullptr;
    int U = 0, V = 0;
    two.layout.GetDPIMap(&grid, &values, U, V);
    ASSERT_EQ(U, GetGlobalSettings()->GetFiberDPICountU());
    ASSERT_EQ(V, GetGlobalSettings()->GetFiberDPICountV());
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(values, nullptr);
    // The same sums as the groups give on a fresh map of that grid, again on a second call.
    std::vector<Point2d> direct(static_cast<size_t>(U * V), Point2d(0.0, 0.0));
    // Both groups add into one zeroed array, in list order. The comparison below is exact, so the
    // order of the floating-point sums has to match the layout's.
    for (int i = 0; i < 2; ++i) {
        B* b = two.layout.GetFiberAt(i);
        b->SetSystem(two.libraries.machine->GetId());
        b->BuildDensityMap(grid, direct.data(), U * V, GetGlobalSettings()->GetFiberDPISampleSize());
    }
    // The first call's grid has been used up by now. If the second call added to the old sums
    // instead of starting from zero, the values would come out larger than the direct ones.
    two.layout.GetDPIMap(&grid, &values, U, V);
    double total = 0.0;
    for (int k = 0; k < U * V; ++k) {
        EXPECT_EQ(values[k].x, direct[static_cast<size_t>(k)].x) << k;
        EXPECT_EQ(values[k].y, direct[static_cast<size_t>(k)].y) << k;
        total += values[k].x + values[k].y;
    }
    // Guards against two maps that agree because both are zero.
    EXPECT_GT(total, 0.0);

    // Without a grid the values are still allocated for U * V points and stay zero, so a caller
    // has to test the grid pointer and not the values.
    two.mold.noGrid = true;
    two.layout.GetDPIMap(&grid, &values, U, V);
    EXPECT_EQ(grid, nullptr);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[U * V - 1].y, 0.0);
}

TEST(CSailFiberLayoutOutputTest, DensityMapCountsAndSampleLengths)
{
    OutputLayout one(1);
    for (int k = 0; k < 3; ++k)
        one.libraries.head->SetSpacing(200, k);
    std::vector<B*> bundles = {one.layout.GetFiberAt(0)};
    const int machine = one.libraries.machine->GetId();
    Point3i* grid = nullptr;
    Point2d* values = nullptr;
    // Build allocates both arrays and leaves them to the caller. The raw pointers are reused for
    // each call, so the unique_ptrs must take the arrays before the next one overwrites them.
    fibredensity::Build(&one.mold, bundles, machine, 20, 30, 1500, grid, values);
    std::unique_ptr<Point3i[]> ownGrid(grid);
    std::unique_ptr<Point2d[]> ownValues(values);
    ASSERT_NE(grid, nullptr);
    // The grid's last point lies in the top row, last column.
    const std::unique_ptr<Point3i[]> expected(one.mold.GetMeshPoints(20, 30));
    // 20 columns by 30 rows make 600 points, so index 599 is the last.
    EXPECT_EQ(grid[599], expected[599]);
    double total = 0.0;
    for (int k = 0; k < 600; ++k)
        total += values[k].x + values[k].y;
    EXPECT_GT(total, 0.0);

    fibredensity::Build(&one.mold, bundles, machine, 20, 30, 0, grid, values);
    std::unique_ptr<Point3i[]> zeroGrid(grid);
    std::unique_ptr<Point2d[]> zeroValues(values);
    // Sample lines of length 0 cross nothing.
    for (int k = 0; k < 600; ++k)
        EXPECT_EQ(values[k].x + values[k].y, 0.0) << k;

    // Counts from the settings that the mold's grid cannot divide by give no map.
    for (auto [u, v] : {std::pair{1, 30}, std::pair{20, 1}, std::pair{0, 0}, std::pair{-3, 5}}) {
        // A grid of u columns has u - 1 cells, so a count of 1 would mean dividing by zero. Both
        // pointers come back null, leaving nothing to free on this path.
        fibredensity::Build(&one.mold, bundles, machine, u, v, 1500, grid, values);
        EXPECT_EQ(grid, nullptr) << u << "x" << v;
        EXPECT_EQ(values, nullptr) << u << "x" << v;
    }
    // The counts are valid here, so unlike the case above the values are allocated, 2 * 2 = 4
    // zeros with index 3 the last, and just the grid is missing.
    fibredensity::Build(nullptr, bundles, machine, 2, 2, 1500, grid, values);
    std::unique_ptr<Point2d[]> noMoldValues(values);
    EXPECT_EQ(grid, nullptr);
    EXPECT_EQ(values[3].x, 0.0);
}

class FiberLayoutOutputGlTest : public GlTest {};

TEST_F(FiberLayoutOutputGlTest, DensityTextureSpansTheGridAndIsNotKept)
{
    // A 2 by 3 grid, texture coordinates ((x + 100) * 0.01 + 50) / 1024 and
    // ((z + 200) * 0.01) / 1024.
    const Point3i grid[6] = {{0, 0, 0}, {1000, 0, 0}, {0, 0, 2000}, {1000, 0, 2000}, {0, 0, 4000}, {1000, 0, 4000}};
    const std::vector<unsigned char> image(4 * 4 * 4, 200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The volume reaches well beyond the grid's largest coordinate of 4000. A triangle clipped at
    // its border would gain vertices with texture coordinates the expected set lacks.
    glOrtho(-1e4, 1e4, -1e4, 1e4, -1e4, 1e4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(4096, 0.0f);
    // In feedback mode OpenGL writes the transformed vertices to this buffer instead of drawing
    // pixels. The buffer has to be named before the mode is entered.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    fibredensity::DrawTexture(image.data(), 4, 4, Point3d(100.0, 0.0, 200.0), 0.01, grid, 2, 3);
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer was too small, which the assertion also catches.
    const GLint count = glRenderMode(GL_RENDER);
    ASSERT_GT(count, 0);
    // A set, because neighbouring triangles share vertices and report the same coordinates again.
    std::set<std::pair<float, float>> coordinates;
    constexpr int kVertexFloats = 3 + 4 + 4;
    // The buffer holds records of varying length: a token, a vertex count n, then n vertices of 11
    // floats (position 3, colour 4, texture 4). A triangle takes 2 + 3 * 11 = 35 floats, and the
    // step at the end of the body moves on by that amount.
    for (GLint i = 0; i < count;) {
        ASSERT_EQ(buffer[i], GL_POLYGON_TOKEN);
        const int n = static_cast<int>(buffer[i + 1]);
        for (int v = 0; v < n; ++v) {
            // The texture coordinates follow 3 position and 4 colour floats, hence indices 7 and
            // 8.
            const GLfloat* vertex = &buffer[i + 2 + v * kVertexFloats];
            coordinates.emplace(vertex[7], vertex[8]);
        }
        i += 2 + n * kVertexFloats;
    }
    // The columns give (0 + 100) * 0.01 + 50 = 51 and 61 pixels, the rows 2, 22 and 42, each
    // divided by 1024: six distinct pairs.
    std::set<std::pair<float, float>> expected;
    for (const Point3i& p : grid)
        expected.emplace(static_cast<float>(((p.x + 100.0) * 0.01 + 50.0) / 1024.0),
                         static_cast<float>(((p.z + 200.0) * 0.01) / 1024.0));
    EXPECT_EQ(coordinates, expected);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Looks for a texture object left alive under the low names.
    for (GLuint name = 1; name < 8; ++name)
        EXPECT_FALSE(glIsTexture(name)) << name;

    // Without an image or a grid nothing is drawn.
    glRenderMode(GL_FEEDBACK);
    // The buffer given above is still in force, and re-entering feedback mode starts writing at
    // its beginning.
    fibredensity::DrawTexture(nullptr, 4, 4, Point3d(), 1.0, grid, 2, 3);
    fibredensity::DrawTexture(image.data(), 4, 4, Point3d(), 1.0, nullptr, 2, 3);
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
}

TEST_F(FiberLayoutOutputGlTest, DensityMapDrawnOverTheLayoutsGridAndNothingWithoutOne)
{
    OutputLayout two(2);
    for (int k = 0; k < 3; ++k)
        two.libraries.head->SetSpacing(200, k);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The volume is far larger than the 1000000 by 2000000 mold, so no triangle is clipped away or
    // split and the polygon count below stays exact.
    glOrtho(-1e8, 1e8, -1e8, 1e8, -1e8, 1e8);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // 65536 floats hold 1872 triangles of 35 floats. If the settings' grid grows beyond that, this
    // buffer must grow too, or glRenderMode returns a negative count and the assertion fails.
    std::vector<GLfloat> buffer(1 << 16, 0.0f);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    two.layout.DrawDPIMapGL(0.0);
    const GLint count = glRenderMode(GL_RENDER);
    ASSERT_GT(count, 0);
    // Every cell of the settings' grid is drawn as two triangles of the strip, the
    // texture coordinates within the 1024-pixel image the colour map was asked for.
    const int U = GetGlobalSettings()->GetFiberDPICountU();
    const int V = GetGlobalSettings()->GetFiberDPICountV();
    int polygons = 0;
    constexpr int kVertexFloats = 3 + 4 + 4;
    for (GLint i = 0; i < count;) {
        ASSERT_EQ(buffer[i], GL_POLYGON_TOKEN);
        const int n = static_cast<int>(buffer[i + 1]);
        for (int v = 0; v < n; ++v) {
            const GLfloat* vertex = &buffer[i + 2 + v * kVertexFloats];
            EXPECT_GE(vertex[7], 0.0f);
            EXPECT_LE(vertex[7], 1.0f);
            EXPECT_GE(vertex[8], 0.0f);
            EXPECT_LE(vertex[8], 1.0f);
        }
        ++polygons;
        i += 2 + n * kVertexFloats;
    }
    // A grid of 20 by 30, for example, would give 2 * 19 * 29 = 1102 triangles.
    EXPECT_EQ(polygons, 2 * (U - 1) * (V - 1));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    for (GLuint name = 1; name < 8; ++name)
        EXPECT_FALSE(glIsTexture(name)) << name;

    // Same layout and settings as before, so the empty result can come from nothing but the
    // missing grid.
    two.mold.noGrid = true;
    glRenderMode(GL_FEEDBACK);
    two.layout.DrawDPIMapGL(0.0);
    EXPECT_EQ(glRenderMode(GL_RENDER), 0);
}

} // namespace fiberLayoutOutput_test
