// The panel mold written as moulds through the recording writer: one block for a mold
// without set splits, a block per split group with its fibres cut to it, the fibre
// groups opened and closed as the group numbers change, knockbacks trimmed on copies,
// and the whole perimeter again afterwards.
#include "molds/CVSPanelSailMold.h"

#include "PanelMoldMain.h"
#include "cutting/panels/CrossPanel2d.h"
#include "fibres/CSailFiberBundle.h"
#include "geometry/GeomUtil.h"
#include "support/RecordingPanelWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace panelmoldoutput_test {

using panelmoldmain::OpenPanelMold;
using panelmoldmain::PanelMoldMain;
using testsupport::RecordingPanelWriter;
using Call = RecordingPanelWriter::Call;

std::vector<std::string> Names(const RecordingPanelWriter& w, const std::string& op)
{
    std::vector<std::string> names;
    for (const Call& c : w.Of(op))
        names.push_back(c.text);
    return names;
}

// The calls from the fibre pattern's StartFibers to the end of its block.
std::vector<Call> FibreCalls(const RecordingPanelWriter& w, size_t fromCall = 0)
{
    std::vector<Call> out;
    bool in = false;
    for (size_t i = fromCall; i < w.calls.size(); ++i) {
        const Call& c = w.calls[i];
        if (c.op == "StartFibers")
            in = true;
        else if (c.op == "EndMoldBlock" && in)
            break;
        else if (in)
            out.push_back(c);
    }
    return out;
}

// A horizontal fibre across the whole mold at a height.
std::vector<Point2d> Across(CVSPanelSailMold& mold, double z)
{
    const double a = mold.GetTack().x - 200000, b = mold.GetClew().x + 200000;
    std::vector<Point2d> line;
    for (int k = 0; k <= 10; ++k)
        line.emplace_back(a + (b - a) * k / 10.0, z);
    return line;
}

class WrittenPanelMold : public ::testing::Test {
protected:
    PanelMoldMain m{4, false};
    OpenPanelMold& mold = m.Built();
    RecordingPanelWriter writer;
};

// No set split: one block "Mold", the perimeter around once, every panel placed as it
// lies, every fibre whole.
TEST_F(WrittenPanelMold, AMoldWithoutSplitsIsOneBlock)
{
    std::vector<Point2d> fibre = Across(mold, mold.GetTack().z + 500000);
    mold.AddFiberPoints(fibre, 1, 0);
    const std::vector<Point2d> stored = mold.GetFibers()[0].points;
    mold.WritePanelMold(writer);
    EXPECT_EQ(writer.Of("StartMoldBlock").size(), 1u);
    EXPECT_EQ(writer.Of("EndMoldBlock").size(), 1u);
    ASSERT_GE(writer.calls.size(), 8u);
    EXPECT_EQ(writer.calls[0].op, "StartMoldBlock");
    EXPECT_EQ(writer.calls[1].op, "StartPattern");
    EXPECT_EQ(writer.calls[1].text, "Mold");
    struct Side {
        int code2;
        const std::vector<Point2d>* line;
        bool backwards;
    };
    const Side sides[] = {{1, &mold.GetFootLine(), false},
                          {0, &mold.GetLeechLine(), false},
                          {2, &mold.GetHeadLine(), true},
                          {0, &mold.GetLuffLine(), true}};
    for (int k = 0; k < 4; ++k) {
        const Call& c = writer.calls[static_cast<size_t>(2 + k)];
        EXPECT_EQ(c.op, "WritePolyLine");
        EXPECT_EQ(c.layer, "cut");
        EXPECT_EQ(c.code1, 1);
        EXPECT_EQ(c.code2, sides[k].code2);
        EXPECT_EQ(c.flag, sides[k].backwards);
        EXPECT_EQ(c.points, *sides[k].line);
    }
    EXPECT_EQ(writer.calls[6].op, "EndOutline");
    EXPECT_EQ(writer.calls[7].op, "EndPattern");
    const std::vector<std::string> patterns = Names(writer, "StartPattern");
    // The mould, the four panels and the fibres.
    ASSERT_EQ(patterns.size(), 6u);
    EXPECT_EQ(patterns.back(), "Fibers");
    const std::vector<Call> fibres = writer.Of("WritePolyLineFiber");
    ASSERT_EQ(fibres.size(), 1u);
    EXPECT_EQ(fibres[0].layer, "p");
    EXPECT_EQ(fibres[0].code2, 1);
    EXPECT_EQ(fibres[0].points, stored);
    EXPECT_EQ(writer.calls.back().op, "EndMoldBlock");
}

// Fibre records of groups 3, 3 and 5: a group opens when the number changes and each
// polyline is followed by the group's end.
TEST_F(WrittenPanelMold, FibreGroupsOpenWhenTheNumberChanges)
{
    for (int group : {3, 3, 5}) {
        std::vector<Point2d> fibre = Across(mold, mold.GetTack().z + 300000 + 100000 * group);
        mold.AddFiberPoints(fibre, group, 0);
    }
    mold.WritePanelMold(writer);
    const std::vector<Call> calls = FibreCalls(writer);
    const std::vector<std::string> expected = {"StartFiberGroup",    "WritePolyLineFiber", "EndFiberGroup",
                                               "WritePolyLineFiber", "EndFiberGroup",      "EndFiberGroup",
                                               "StartFiberGroup",    "WritePolyLineFiber", "EndFiberGroup",
                                               "EndPattern"};
    std::vector<std::string> ops;
    for (const Call& c : calls)
        ops.push_back(c.op);
    EXPECT_EQ(ops, expected);
    ASSERT_EQ(calls.size(), expected.size());
    EXPECT_EQ(calls[0].text, "Group3");
    EXPECT_EQ(calls[0].code1, 3);
    EXPECT_EQ(calls[6].text, "Group5");
    EXPECT_EQ(calls[6].code1, 5);
}

// A split after the second panel writes the blocks of panels 0-1 and 2-3, each fibre
// cut to its block: a fibre up across the split has a piece in each. The whole
// perimeter is back afterwards.
TEST_F(WrittenPanelMold, ASplitMoldIsWrittenAsBlocksWithTheirFibres)
{
    mold.SetPanelSeamSplit({false, true, false});
    const std::vector<Point2d> whole = mold.GetMoldPerimeter();
    int n = 0;
    std::unique_ptr<Point2d[]> top(mold.GetPanelData()[1].GetLayoutCutPoints(2, n));
    const double splitZ = top[n / 2].y;
    const double x = top[n / 2].x;
    std::vector<Point2d> up = {{x, splitZ - 300000}, {x, splitZ - 100000}, {x, splitZ + 100000},
                               {x, splitZ + 300000}, {x, splitZ + 400000}};
    mold.AddFiberPoints(up, 7, 0);
    mold.WritePanelMold(writer);

    EXPECT_EQ(writer.Of("StartMoldBlock").size(), 2u);
    const std::vector<std::string> patterns = Names(writer, "StartPattern");
    ASSERT_EQ(patterns.size(), 2u * 4u);
    EXPECT_EQ(patterns[0], "Mold_0");
    EXPECT_EQ(patterns[3], "Fiber_0");
    EXPECT_EQ(patterns[4], "Mold_2");
    EXPECT_EQ(patterns[7], "Fiber_2");
    const std::vector<Call> pieces = writer.Of("WritePolyLineFiber");
    ASSERT_EQ(pieces.size(), 2u);
    // The blocks meet in the middle of the gap.
    EXPECT_LT(pieces[0].points.front().y, splitZ);
    EXPECT_GT(pieces[1].points.back().y, splitZ);
    EXPECT_NEAR(pieces[0].points.back().y, pieces[1].points.front().y, 100.0);
    EXPECT_GT(pieces[0].points.back().y, splitZ);
    EXPECT_EQ(mold.GetMoldPerimeter(), whole);
    // Each block's outline is its own range's perimeter.
    const std::vector<Call> cuts = writer.Of("WritePolyLine");
    size_t outlines = 0;
    for (const Call& c : cuts)
        outlines += c.layer == "cut" && c.code1 == 1 && (c.code2 == 1 || c.code2 == 2) ? 1 : 0;
    EXPECT_GE(outlines, 4u);
}

// With the knockback cut out, the written panels are trimmed copies and the mold
// panels stay whole.
TEST(CVSPanelSailMoldOutputTest, KnockbacksAreTrimmedOnCopies)
{
    PanelMoldMain m(4, false);
    m.settings->SetCutKnockbackCutout(true);
    const int tackZ = m.sail->GetOrigin(MAST_MAX_BEND).z;
    m.pattern.SetKnockbackData(Point3i(8000, 15000, tackZ + 60000), Point3i(12000, tackZ + 30000, 50000));
    OpenPanelMold& mold = m.Built();
    std::vector<Point2d> before = mold.GetPanelData()[0].GetLayoutCutOutline();
    RecordingPanelWriter trimmed;
    mold.WritePanelMold(trimmed);
    EXPECT_EQ(mold.GetPanelData()[0].GetLayoutCutOutline(), before);
    m.settings->SetCutKnockbackCutout(false);
    RecordingPanelWriter plain;
    mold.WritePanelMold(plain);
    std::vector<std::vector<Point2d>> a, b;
    for (const Call& c : trimmed.Of("WritePolyLine"))
        a.push_back(c.points);
    for (const Call& c : plain.Of("WritePolyLine"))
        b.push_back(c.points);
    EXPECT_NE(a, b);
}

// The whole road: a cut sail turned into a flat mold, a fibre group laid on it from
// luff to leech and handed to the mold, and the moulds written with a split.
TEST(CVSPanelSailMoldOutputTest, AFibreGroupLaidOnTheMoldIsWrittenWithTheMoulds)
{
    PanelMoldMain m(5, false);
    OpenPanelMold& mold = m.Built();
    CSailFiberBundle bundle(CSailFiberBundle::luff, CSailFiberBundle::leech, 0, 0, &mold, false);
    bundle.SetNumPaths(6);
    bundle.SetShow(true);
    bundle.DrawFibersToPanels();
    ASSERT_FALSE(mold.GetFibers().empty());
    const std::vector<Point2d> perimeter = mold.GetMoldPerimeter();
    std::vector<Point2d> ring = perimeter;
    // The pieces end on the perimeter; their inner points lie inside it.
    for (const CVSPanelSailMold::FiberData& f : mold.GetFibers())
        for (size_t k = 1; k + 1 < f.points.size(); ++k)
            EXPECT_EQ(GeomUtil::PointInPerimeter(ring.data(), static_cast<int>(ring.size()), f.points[k]), 1);
    mold.SetPanelSeamSplit({false, false, true, false});
    RecordingPanelWriter writer;
    mold.WritePanelMold(writer);
    EXPECT_EQ(writer.Of("StartMoldBlock").size(), 2u);
    EXPECT_GE(writer.Of("WritePolyLineFiber").size(), mold.GetFibers().size());
    EXPECT_EQ(mold.GetMoldPerimeter(), perimeter);
}

} // namespace panelmoldoutput_test
