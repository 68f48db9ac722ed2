#include "exchange/DXFReader.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A DXF file of the given groups (code, value) in ENTITIES, with the given line end.
std::string WriteDXF(testsupport::ScratchFolder& folder, const std::string& name,
                     const std::vector<std::pair<int, std::string>>& entities, const std::string& eol = "\n",
                     bool withEof = true)
{
    std::string text;
    auto pair = [&](int code, const std::string& value) { text += std::to_string(code) + eol + value + eol; };
    pair(0, "SECTION");
    pair(2, "HEADER");
    pair(9, "$ACADVER");
    pair(1, "AC1009");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "ENTITIES");
    for (const auto& [code, value] : entities)
        pair(code, value);
    pair(0, "ENDSEC");
    if (withEof)
        pair(0, "EOF");
    return folder.WriteBytes(name, text);
}

using Groups = std::vector<std::pair<int, std::string>>;

Groups Line(double x1, double y1, double x2, double y2)
{
    return {{0, "LINE"}, {8, "0"}, {10, std::to_string(x1)}, {20, std::to_string(y1)},
            {11, std::to_string(x2)}, {21, std::to_string(y2)}};
}

Groups Join(std::initializer_list<Groups> parts)
{
    Groups all;
    for (const Groups& g : parts)
        all.insert(all.end(), g.begin(), g.end());
    return all;
}

} // namespace

TEST(DXFReaderTest, LinesJoinIntoPolylinesWhereOneStartsAtTheLastEnd)
{
    testsupport::ScratchFolder folder;
    const Groups groups = Join({Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(5, 5, 6, 6)});
    for (const std::string eol : {"\n", "\r\n"}) {
        DXFData data;
        ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "lines.dxf", groups, eol), data)) << eol.size();
        ASSERT_EQ(data.GetPolylines().size(), 2u);
        EXPECT_EQ(data.GetPolylines()[0]->points.size(), 3u);
        EXPECT_EQ(data.GetPolylines()[1]->points.size(), 2u);
        // DXF Y is the model's z.
        EXPECT_EQ(data.GetPolylines()[0]->points[2], Point3d(1, 0, 1));
    }
}

TEST(DXFReaderTest, ClosedPolylineRepeatsItsFirstVertexAndArcsKeepDegrees)
{
    testsupport::ScratchFolder folder;
    Groups groups = {{0, "POLYLINE"}, {62, "5"}, {70, "1"}};
    const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
    for (int i = 0; i < 4; ++i)
        groups.insert(groups.end(), {{0, "VERTEX"}, {10, std::to_string(xs[i])}, {20, std::to_string(ys[i])}});
    // A vertex without its Y is not a vertex.
    groups.insert(groups.end(), {{0, "VERTEX"}, {10, "3"}, {0, "SEQEND"}});
    groups.insert(groups.end(), {{0, "ARC"}, {62, "1"}, {10, "2"}, {20, "3"}, {40, "4"}, {50, "350"}, {51, "10"},
                                 {230, "-1"}});
    DXFData data;
    ASSERT_TRUE(DXFReader::ReadFile(WriteDXF(folder, "poly.dxf", groups), data));
    ASSERT_EQ(data.GetPolylines().size(), 1u);
    const auto& poly = *data.GetPolylines()[0];
    EXPECT_EQ(poly.colour, 5);
    ASSERT_EQ(poly.points.size(), 5u);
    EXPECT_EQ(poly.points.back(), poly.points.front());
    ASSERT_EQ(data.GetArcs().size(), 1u);
    const auto& arc = *data.GetArcs()[0];
    EXPECT_EQ(arc.centre, Point3d(2, 0, 3));
    EXPECT_EQ(arc.radius, 4.0);
    EXPECT_EQ(arc.startAngle, 350.0);
    EXPECT_EQ(arc.endAngle, 10.0);
    EXPECT_EQ(arc.extrusion[2], -1.0);

    DXFData copy;
    copy = data;
    EXPECT_EQ(copy.GetPolylines()[0]->points, poly.points);
    EXPECT_NE(copy.GetPolylines()[0].get(), data.GetPolylines()[0].get());
}

TEST(DXFReaderTest, BadOrMissingFilesReadFalse)
{
    testsupport::ScratchFolder folder;
    DXFData data;
    EXPECT_FALSE(DXFReader::ReadFile(folder.Path() + "/missing.dxf", data));
    const Groups broken = {{0, "LINE"}, {10, "1"}, {20, "2"}};
    EXPECT_FALSE(DXFReader::ReadFile(WriteDXF(folder, "broken.dxf", broken), data));
    EXPECT_FALSE(DXFReader::ReadFile(WriteDXF(folder, "cut.dxf", Line(0, 0, 1, 1), "\n", false), data));
}
