// XYZ sail files: names without "# bloc ", points negated in single precision and
// shifted to the first row's first point, the grid from the non-empty sections, both
// resamplings, LF and CR LF alike, and counts and sections the file cannot back.
#include "output/imports/ReadTarnelXYZ.h"

#include "support/CapturedFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// One section: four lines, the count, a line, then the points (x, y, z tab-separated).
std::string XyzSection(int n, double height, double xShift = 0.0)
{
    std::string s = "a\nb\nc\nd\n" + std::to_string(n) + "\nx y z\n";
    for (int i = 0; i < n; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "%g\t%g\t%g\n", -(xShift + 100.0 * i), -0.5 * i, height);
        s += line;
    }
    return s;
}

// A sail block: its name line, seven lines, S, then S ordinary sections and two extra.
std::string XyzSail(const std::string& name, const std::vector<int>& counts, int extraCount)
{
    std::string s = "# bloc " + name + "\n1\n2\n3\n4\n5\n6\n7\n" + std::to_string(counts.size()) + "\n";
    for (size_t k = 0; k < counts.size(); ++k)
        s += XyzSection(counts[k], 1000.0 * (k + 1));
    s += XyzSection(extraCount, 0.0, 50.0) + XyzSection(extraCount, 9000.0);
    return s;
}

struct XyzFile {
    testsupport::ScratchFolder folder;
    std::string path;
    explicit XyzFile(const std::string& text) : path(folder / "sails.xyz")
    {
        std::ofstream(path, std::ios::binary) << text;
    }
};

} // namespace

TEST(ReadTarnelXYZFile, ThreeSectionsOfTenGiveFiveRowsResampledEitherWay)
{
    const std::string text = "XYZ export\n2\n" + XyzSail("Main sail", {10, 10, 10}, 10) + XyzSail("Jib", {4, 0, 4}, 4);
    for (const std::string& file : {text, testsupport::WithCrLf(text)}) {
        XyzFile xyz(file);
        ReadTarnelXYZ reader(CString(xyz.path.c_str()));
        CString* names = nullptr;
        ASSERT_EQ(reader.Read(&names), 2);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names[0], CString("Main sail\n")); // the line end stays, its CR does not
        EXPECT_EQ(names[1], CString("Jib\n"));

        int u = 0, v = 0;
        std::unique_ptr<Point3d[]> stored(reader.GetSail(0, u, v));
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(u, 10);
        ASSERT_EQ(v, 5);
        // Row 0 is the first extra section: x negated, then shifted by its first point.
        EXPECT_EQ(stored[0], Point3d(0.0, 0.0, 0.0));
        EXPECT_EQ(stored[3], Point3d(300.0, 1.5, 0.0));
        EXPECT_EQ(stored[10], Point3d(-50.0, 0.0, 1000.0)); // the ordinary rows keep their 50 offset
        EXPECT_EQ(stored[40].z, 9000.0);

        u = 20;
        v = 9;
        std::unique_ptr<Point3d[]> fine(reader.GetSail(0, u, v));
        ASSERT_NE(fine, nullptr);
        EXPECT_EQ(u, 20);
        EXPECT_EQ(v, 9);
        EXPECT_NEAR(fine[0].x, 0.0, 1e-9);
        EXPECT_NEAR(fine[179].z, 9000.0, 1e-9);
        EXPECT_NEAR(fine[179].x, 850.0, 1e-6);

        // The jib's empty middle section adds no row.
        EXPECT_EQ(reader.GetRows(1), 4);
        EXPECT_EQ(reader.GetColumns(1), 4);
        EXPECT_EQ(reader.GetSail(2, u, v), nullptr);
        EXPECT_EQ(reader.GetSail(-1, u, v), nullptr);
    }
}

TEST(ReadTarnelXYZFile, PointsAreNegatedInSinglePrecision)
{
    XyzFile xyz("h\n1\nname\n1\n2\n3\n4\n5\n6\n7\n1\n"
                "a\nb\nc\nd\n1\nx\n1.5\t2.0\t3.25\n"
                "a\nb\nc\nd\n1\nx\n0.1\t0.1\t0.1\n"
                "a\nb\nc\nd\n1\nx\n0\t0\t0\n");
    ReadTarnelXYZ reader(CString(xyz.path.c_str()));
    CString* names = nullptr;
    ASSERT_EQ(reader.Read(&names), 1);
    EXPECT_EQ(names[0], CString("name\n"));
    int u = 0, v = 0;
    std::unique_ptr<Point3d[]> grid(reader.GetSail(0, u, v));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(v, 3);
    // Shifted by the first extra row's x, -0.1f.
    EXPECT_EQ(grid[1].x, -1.5 - static_cast<double>(-0.1f));
    EXPECT_EQ(grid[1].y, -2.0);
    EXPECT_EQ(grid[1].z, 3.25);
    EXPECT_EQ(grid[0].y, static_cast<double>(-0.1f));
}

TEST(ReadTarnelXYZFile, CountsAndSectionsTheFileCannotBackLeaveNoGrid)
{
    const struct {
        std::string text;
        int result;
        bool grid;
    } cases[] = {
        {"h\n0\n", 0, false},
        {"h\n4\n" + XyzSail("A", {3}, 3), 0, false},
        {"h\n-1\n", 0, false},
        {"h\n1\n" + XyzSail("A", {3}, 3), 1, true},
        {"h\n1\n" + XyzSail("A", {3, 5}, 5), 1, false},   // the first ordinary section is short of the columns
        {"h\n1\n" + XyzSail("A", {5}, 3), 1, false},      // the extra rows are short of them
        {"h\n1\n# bloc A\n1\n2\n3\n4\n5\n6\n7\n0\n", 1, false},
        {"h\n1\n# bloc A\n1\n2\n3\n4\n5\n6\n7\n900000000\n", 1, false},
        {"h\n1\n# bloc A\n1\n2\n3\n4\n5\n6\n7\n1\na\nb\nc\nd\n800000000\nx\n1\t2\t3\n", 1, false},
        {"h\n2\n" + XyzSail("A", {3}, 3) + "# bloc B\n1\n2\n", 2, true},
    };
    for (const auto& c : cases) {
        XyzFile xyz(c.text);
        ReadTarnelXYZ reader(CString(xyz.path.c_str()));
        CString* names = nullptr;
        EXPECT_EQ(reader.Read(&names), c.result) << c.text;
        EXPECT_EQ(names != nullptr, c.result > 0) << c.text;
        int u = 0, v = 0;
        std::unique_ptr<Point3d[]> grid(reader.GetSail(0, u, v));
        EXPECT_EQ(grid != nullptr, c.grid) << c.text;
    }
    ReadTarnelXYZ missing(CString("/nonexistent/sails.xyz"));
    CString* untouched = reinterpret_cast<CString*>(0x1);
    EXPECT_EQ(missing.Read(&untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<CString*>(0x1));
}
