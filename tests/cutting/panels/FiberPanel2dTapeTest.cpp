// Tape paths flattened onto a developed fibre panel from their polylines on the sail:
// the longest of three lines kept and moved back onto the tape's centre, each piece of
// one line moved to its side, the ends that lie on the panel fixed; and the patch
// outlines, internal cuts and string materials of the panel.
#include "cutting/panels/FiberPanel2d.h"

#include "FibreStripFixture.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace stripfixture;

namespace {

using Line = std::vector<Point2d>;
using testsupport::Near;

// Opens the flattening, the material lookup and the detail lines of the panel to the tests, so
// that they can compare against the panel's own unshifted flat line.
struct Taped : Fibre {
    using Fibre::Fibre;
    using FiberPanel2d::flatten_single_path;
    using FiberPanel2d::get_materials_pos;
    const std::vector<extra_line*>& Extras() const { return extraLines; }
};

// A developed strip (sail x 60 to 140 cm, z 50 to 150 cm) that takes tape paths.
struct TapeStrip : PanelSurface {
    std::unique_ptr<Taped> panel;
    // Tests with several cases call this again for each case: paths gather in the panel, and a
    // fresh one keeps the count at one.
    void SetUp() override
    {
        Build(0.0);
        panel = Strip<Taped>(3);
        panel->BuildOutputSimple(nullptr, CPanelSeamData());
    }
    // A straight line on the sail from (x0, z0) to (x1, z1), in 24 steps.
    std::vector<Point3d> Across(int x0, int z0, int x1, int z1)
    {
        // The coordinates are whole numbers, multiplied before they are divided, so each step is
        // cut to a whole unit while step 24 lands exactly on the end point.
        std::vector<Point3d> line;
        constexpr int kSteps = 24;
        for (int i = 0; i <= kSteps; ++i)
            line.push_back(Point3d(OnSurface(x0 + (x1 - x0) * i / kSteps, z0 + (z1 - z0) * i / kSteps)));
        return line;
    }
    std::vector<Point3d> Up(int x, int z0, int z1) { return Across(x, z0, x, z1); }
    // The unit square to the chord's left.
    static Point2d Side(const Line& flat)
    {
        // A chord straight up, (0, 100), gives (-1, 0). The first and last points must differ,
        // since the chord's length is the divisor.
        const Point2d chord = flat.back() - flat.front();
        return Point2d(-chord.y, chord.x) / chord.norm();
    }
    static Line Moved(Line flat, Point2d by)
    {
        for (Point2d& p : flat)
            p = p + by;
        return flat;
    }
};

} // namespace

TEST_F(TapeStrip, ThreeLinesKeepTheStrictlyLongestMovedByOffsetThenHalfTheWidthAlongIt)
{
    // Two of the lines run the panel's whole height; the third only reaches into it.
    const std::vector<Point3d> whole1 = Up(80000, 40000, 160000);
    // This has the same height range as whole1 at another x, which makes the two equally long on
    // the panel for the tie cases.
    const std::vector<Point3d> whole2 = Up(120000, 40000, 160000);
    // Slanting corner to corner: longer on the panel than an upright line.
    const std::vector<Point3d> longer = Across(65000, 45000, 135000, 155000);
    // Only the stretch from z = 120000 to the strip's top at 150000 lies on the panel, about 30 cm
    // against the 100 cm of the whole lines.
    const std::vector<Point3d> part = Up(100000, 120000, 200000);
    struct Case {
        const char* name;
        const std::vector<Point3d>* lines[3];
        int chosen;
        // The first line moves by the offset alone. The third adds half the width in the offset's
        // direction and the second takes it away, with zero counting as positive. For an offset of
        // -500 that gives -500 - 1000 = -1500 for the third and -500 + 1000 = 500 for the second.
        int offset;
        // Multiples of the chord's left unit vector.
        double shift;
    };
    // Width 2000: half a tape is 1000.
    const Case cases[] = {
        {"tie keeps the second", {&part, &whole1, &whole2}, 1, 0, -1000.0},
        {"third longer", {&part, &whole1, &longer}, 2, 0, 1000.0},
        {"first alone", {&whole1, &part, &part}, 0, 500, 500.0},
        {"negative offset turns the third's shift", {&part, &whole1, &longer}, 2, -500, -1500.0},
        {"negative offset turns the second's shift", {&part, &whole1, &whole2}, 1, -500, 500.0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The expected line is flattened from the chosen input by the same panel, so the
        // comparison below sees only the choice of line and its shift.
        const Line flat = panel->flatten_single_path(c.lines[c.chosen]->data(), static_cast<int>(c.lines[c.chosen]->size()));
        ASSERT_GE(flat.size(), 2u) << c.name;
        CUDTapeConfig config;
        config.SetMode(CUDTapeConfig::TOWS_INNER);
        const std::vector<Point2d> tows = {Point2d(1, 2)};
        ASSERT_TRUE(panel->AddTapePath(c.lines[0]->data(), static_cast<int>(c.lines[0]->size()), c.lines[1]->data(),
                                       static_cast<int>(c.lines[1]->size()), c.lines[2]->data(),
                                       static_cast<int>(c.lines[2]->size()), 9, config, false, 2000, c.offset, 3,
                                       tows))
            << c.name;
        ASSERT_EQ(panel->GetPaths().size(), 1u);
        const FiberPanel2d::stored_path_t& path = *panel->GetPaths()[0];
        // The shift is one vector for the whole line, square to its chord, so the shape of the
        // path stays as flattened.
        EXPECT_TRUE(Near(path.points, Moved(flat, Side(flat) * c.shift), 1e-6)) << c.name;
        EXPECT_EQ(path.group, 9);
        EXPECT_EQ(path.headConfig, 0);
        EXPECT_EQ(path.tapeStyle, 3);
        EXPECT_EQ(path.tapeConfig.GetMode(), CUDTapeConfig::TOWS_INNER);
        EXPECT_EQ(path.towExtents, tows);
        EXPECT_FALSE(path.startFixed || path.endFixed);
    }
}

TEST_F(TapeStrip, ThreeLinesOffThePanelStoreNothing)
{
    // The line starts at z = 200000, above the strip's top at 150000, so nothing of it is left
    // after flattening.
    const std::vector<Point3d> off = Up(100000, 200000, 280000);
    EXPECT_FALSE(panel->AddTapePath(off.data(), static_cast<int>(off.size()), off.data(), static_cast<int>(off.size()),
                                    off.data(), static_cast<int>(off.size()), 1, CUDTapeConfig(), true, 2000, 0, 0,
                                    {}));
    // The form that takes one line and a side answers false for the same input and stores nothing
    // either.
    EXPECT_FALSE(panel->AddTapePath(off.data(), static_cast<int>(off.size()), 1, CUDTapeConfig(), true, 1, 2000, 0, 0));
    EXPECT_TRUE(panel->GetPaths().empty());
}

TEST_F(TapeStrip, EndsThatLieOnThePanelAreFixed)
{
    const std::vector<Point3d> inside = Up(100000, 60000, 140000);
    // The start at z = 60000 lies on the strip and the end at 200000 beyond it, so only the start
    // may be fixed.
    const std::vector<Point3d> outOfTop = Up(100000, 60000, 200000);
    struct Case {
        const std::vector<Point3d>* line;
        bool check;
        bool start;
        bool end;
    };
    // In the last case both ends lie on the panel, yet without the check neither is marked fixed.
    for (const Case& c : {Case{&inside, true, true, true}, Case{&outOfTop, true, true, false},
                          Case{&inside, false, false, false}}) {
        // Form 0 passes three lines with the second and third null, form 1 a single line with its
        // side. Both must set the flags alike.
        for (int form = 0; form < 2; ++form) {
            SetUp();
            const int n = static_cast<int>(c.line->size());
            if (form == 0)
                panel->AddTapePath(c.line->data(), n, nullptr, 0, nullptr, 0, 1, CUDTapeConfig(), c.check, 2000, 0, 0, {});
            else
                panel->AddTapePath(c.line->data(), n, 1, CUDTapeConfig(), c.check, 0, 2000, 0, 0);
            ASSERT_EQ(panel->GetPaths().size(), 1u);
            EXPECT_EQ(panel->GetPaths()[0]->startFixed, c.start) << form;
            EXPECT_EQ(panel->GetPaths()[0]->endFixed, c.end) << form;
        }
    }
}

TEST_F(TapeStrip, OneLineMovesEachPieceToItsSide)
{
    const std::vector<Point3d> line = Up(100000, 40000, 160000);
    const Line flat = panel->flatten_single_path(line.data(), static_cast<int>(line.size()));
    struct Case {
        int side;
        int offset;
        double shift;
    };
    // Side 0 stays in place, side 1 moves half the width to the right and side 2 to the left. The
    // half follows the offset's sign: -300 on side 2 gives -300 - 1000 = -1300.
    for (const Case& c : {Case{0, 0, 0.0}, Case{1, 0, -1000.0}, Case{2, 0, 1000.0}, Case{2, -300, -1300.0}}) {
        SetUp();
        ASSERT_TRUE(
            panel->AddTapePath(line.data(), static_cast<int>(line.size()), 4, CUDTapeConfig(), false, c.side, 2000,
                               c.offset, 1));
        ASSERT_EQ(panel->GetPaths().size(), 1u);
        EXPECT_TRUE(Near(panel->GetPaths()[0]->points, Moved(flat, Side(flat) * c.shift), 1e-6)) << c.side;
        EXPECT_EQ(panel->GetPaths()[0]->tapeStyle, 1);
    }
}

TEST_F(TapeStrip, PatchOutlinesAndInternalCutsAreTaggedDetailLines)
{
    const Line outline = {Point2d(1, 2), Point2d(3, 4), Point2d(5, 2)};
    panel->AddPatchOutline(outline.data(), 3, 12);
    panel->AddInternalCut(outline.data(), 2, 4);
    ASSERT_EQ(panel->Extras().size(), 2u);
    const auto* patch = panel->Extras()[0];
    const auto* cut = panel->Extras()[1];
    EXPECT_EQ(patch->points, outline);
    // The two numbers tell the kinds apart: a patch outline has its number in first and -1 in
    // second, an internal cut the reverse.
    EXPECT_EQ(patch->first, 12);
    EXPECT_EQ(patch->second, -1);
    EXPECT_EQ(cut->points, Line(outline.begin(), outline.begin() + 2));
    EXPECT_EQ(cut->first, -1);
    EXPECT_EQ(cut->second, 4);
    EXPECT_FALSE(patch->pointMark || cut->pointMark);
}

TEST(FibreStringMaterials, AStringTakesThePlaceOfItsMaterialAmongTheHeadsMaterials)
{
    CFiberHeadConfig head;
    head.SetMaterials({7, 9, 7, 5});
    const int materials[] = {7, 9};
    struct Case {
        int string;
        int place;
    };
    // Strings 0 and 2 carry material 7 at place 0, and string 1 carries 9 at place 1. String 3 has
    // material 5, which is not in the list, and string 4 lies past the head's four materials; both
    // fall back to place 0.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{3, 0}, Case{4, 0}})
        EXPECT_EQ(Taped::get_materials_pos(materials, 2, &head, c.string), c.place) << c.string;
    // Without a head configuration the answer is the first place as well.
    EXPECT_EQ(Taped::get_materials_pos(materials, 2, nullptr, 1), 0);
}
