/*
 * Covers two readers of separated text: CCSVLoadData, which turns rows of six numbers into load
 * points and force vectors, and CCSVParser, which keeps a grid of cell texts. For the loads, the
 * tests follow the data from reading, where x and y change sign, through moving, turning and
 * aligning with a sail's corners, to the archive. Points and forces are parallel lists that must
 * stay equal in length, and points move with a translation while forces only turn. The parser
 * tests fix how columns are counted, what is trimmed and what a reused parser keeps.
 */
#include "exchange/CCSVLoadData.h"
#include "exchange/CCSVParser.h"

#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "platform/Archive.h"
#include "platform/CapturingMessageSink.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The table's points and forces after reading text.
struct CsvLoadRead {
    // Already in the model's axes, with x and y of the text negated.
    std::vector<Point3d> points;
    // Entry i acts at points[i], so both lists have to be equally long.
    std::vector<Point3d> forces;
};

CsvLoadRead CsvLoadReadText(const std::string& text)
{
    CCSVLoadData data;
    data.ReadTable(text);
    return {data.GetCellCP(), data.GetForceVectors()};
}

// The stream is gone when the parser is returned, so the parser has to answer from text of its
// own.
CCSVParser CsvParserOf(const std::string& text, char separator = ',')
{
    CCSVParser parser(separator);
    std::istringstream in(text);
    parser.ReadFile(in);
    return parser;
}

} // namespace

TEST(CCSVLoadDataTest, RowsAfterTheHeaderTurnXAndYAndStopAtTheFirstBrokenRow)
{
    struct Case {
        const char* what;
        const char* text;
        size_t rows;
    };
    // The first line is taken as the header whatever it holds, so a lone line of six numbers gives
    // no row. A broken row ends the reading but keeps the rows before it.
    for (const Case c : {Case{"one row", "x,y,z,fx,fy,fz\n1,2,3,4,5,6\n", 1},
                         Case{"no final line feed", "x,y,z,fx,fy,fz\r\n1,2,3,4,5,6", 1},
                         Case{"header only", "x,y,z,fx,fy,fz\n", 0},
                         Case{"no line at all", "1,2,3,4,5,6", 0},
                         Case{"a word ends the reading", "h\n1,2,3,4,5,6\n1,2,x,4,5,6\n1,2,3,4,5,6\n", 1},
                         Case{"a short row ends it", "h\n1,2,3,4,5,6\n1,2,3\n", 1},
                         Case{"blanks and exponents", "h\n 1 , 2,3e0,\t4,5.0,6\n", 1}}) {
        const CsvLoadRead read = CsvLoadReadText(c.text);
        ASSERT_EQ(read.points.size(), c.rows) << c.what;
        ASSERT_EQ(read.forces.size(), c.rows) << c.what;
        if (c.rows > 0) {
            // Negating x and y is a half turn about z. It applies to point and force alike, so (4,
            // 5, 6) becomes (-4, -5, 6).
            EXPECT_EQ(read.points[0], Point3d(-1, -2, 3)) << c.what;
            EXPECT_EQ(read.forces[0], Point3d(-4, -5, 6)) << c.what;
        }
    }
    // Values past the sixth on a row's line are not the table's: the row keeps its six
    // and the next row is read from its own line.
    for (const char* text : {"h\n1,2,3,4,5,6,7\n8,9,10,11,12,13\n", "h\n1,2,3,4,5,6,\n8,9,10,11,12,13",
                             "h\r\n1,2,3,4,5,6 , 7,x\r\n8,9,10,11,12,13\r\n"}) {
        const CsvLoadRead wide = CsvLoadReadText(text);
        ASSERT_EQ(wide.points.size(), 2u) << text;
        EXPECT_EQ(wide.points[1], Point3d(-8, -9, 10)) << text;
        EXPECT_EQ(wide.forces[1], Point3d(-11, -12, 13)) << text;
    }

    // A row is one line: a line short of six values, or holding a word in their place,
    // ends the reading there and is reported by its number; values never run on across
    // a line end, and a seventh value after a blank or a tab is not the next row's x.
    struct LineCase {
        const char* what;
        const char* text;
        size_t rows;
        int refusedLine; // 0: none
    };
    for (const LineCase c : {
             LineCase{"five values, then a row", "h\n1,2,3,4,5\n6,7,8,9,10,11\n", 0, 2},
             LineCase{"numbers over two lines", "h\n1,2,3,4,5,6\n1,2,3,\n4,5,6\n7,8,9,10,11,12\n", 1, 3},
             LineCase{"a word in place of a value", "h\n1,2,3,4,5,6\n1,2,x,4,5,6\n1,2,3,4,5,6\n", 1, 3},
             LineCase{"a short last line without a line end", "h\r\n1,2,3,4,5,6\r\n1,2,3", 1, 3},
             LineCase{"a seventh value after a blank", "h\n1,2,3,4,5,6 7\n8,9,10,11,12,13\n", 2, 0},
             LineCase{"a seventh value after a tab", "h\n1,2,3,4,5,6\t7\n8,9,10,11,12,13\n", 2, 0},
             LineCase{"blank lines between rows", "h\n1,2,3,4,5,6\n\n \t\r\n8,9,10,11,12,13\n\n", 2, 0},
         }) {
        SCOPED_TRACE(c.what);
        // A new sink for each case, in place before the text is read, so that Count covers this
        // case's message alone.
        platform::CapturingMessageSink boxes;
        const CsvLoadRead read = CsvLoadReadText(c.text);
        ASSERT_EQ(read.points.size(), c.rows);
        ASSERT_EQ(read.forces.size(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(read.points[0], Point3d(-1, -2, 3));
            EXPECT_EQ(read.forces[0], Point3d(-4, -5, 6));
        }
        if (c.rows > 1) {
            EXPECT_EQ(read.points[1], Point3d(-8, -9, 10));
            EXPECT_EQ(read.forces[1], Point3d(-11, -12, 13));
        }
        if (c.refusedLine == 0) {
            EXPECT_EQ(boxes.Count(), 0);
            continue;
        }
        ASSERT_EQ(boxes.Count(), 1);
        const std::string text = boxes.Last().text.GetString();
        EXPECT_NE(text.find("Line " + std::to_string(c.refusedLine) + " "), std::string::npos) << text;
    }

    const testsupport::ScratchFolder folder;
    CCSVLoadData file;
    // The total adds up the forces after the sign change: (-4, -5, 6) + (-1, -1, 1) = (-5, -6, 7).
    EXPECT_TRUE(file.LoadCSVFile("loads", folder.WriteBytes("l.csv", "x\n1,2,3,4,5,6\n0,0,0,1,1,1\n").c_str()));
    EXPECT_EQ(file.GetName(), "loads");
    EXPECT_TRUE(file.GetValid());
    EXPECT_EQ(file.GetTotalForce(), Point3d(-5, -6, 7));
    CCSVLoadData missing;
    EXPECT_FALSE(missing.LoadCSVFile("none", (folder / "none.csv").c_str()));
    EXPECT_FALSE(missing.GetValid());
    EXPECT_EQ(missing.GetTotalForce(), Point3d());
}

TEST(CCSVLoadDataTest, TransformTurnsForcesButMovesOnlyPointsAndCorners)
{
    CCSVLoadData data;
    // After the sign change the point is (1, 0, 0) and the force (0, 1, 0). The translation by (1,
    // 2, 3) takes the point to (2, 2, 3) and has to leave the force alone.
    data.ReadTable("h\n-1,0,0,0,-1,0\n");
    // The corners go in as tack, head, a third corner and clew; the head at z = 10 is the one
    // checked below.
    data.SetCornerPoints(Point3d(0, 0, 0), Point3d(0, 0, 10), Point3d(5, 0, 5), Point3d(5, 0, 0));
    data.Translate(Point3d(1, 2, 3));
    EXPECT_EQ(data.GetCellCP()[0], Point3d(2, 2, 3));
    EXPECT_EQ(data.GetForceVectors()[0], Point3d(0, 1, 0));
    EXPECT_EQ(data.GetHeadLuff(), Point3d(1, 2, 13));

    data.Transform(Point3d::rotateZMat(modelunits::kPi / 2));
    const Point3d turnedForce = Point3d(0, 1, 0).rotateZ(modelunits::kPi / 2);
    // Compared within a tolerance, since the cosine of a quarter turn is not exactly zero in
    // floating point.
    EXPECT_NEAR((data.GetForceVectors()[0] - turnedForce).norm(), 0.0, 1e-12);
    EXPECT_NEAR((data.GetCellCP()[0] - Point3d(2, 2, 3).rotateZ(modelunits::kPi / 2)).norm(), 0.0, 1e-12);
    // A translation in a 4 x 4 matrix moves points and corners; a force is a direction.
    MyMatrix move(4, 4);
    for (int i = 0; i < 4; ++i)
        move(i, i) = 1.0;
    // The last column holds the translation, so this entry shifts y by 7 while the rest stays an
    // identity.
    move(1, 3) = 7;
    const Point3d point = data.GetCellCP()[0];
    data.Transform(move);
    EXPECT_EQ(data.GetCellCP()[0], point + Point3d(0, 7, 0));
    EXPECT_EQ(data.GetForceVectors()[0], turnedForce);
    // Other sizes change nothing.
    data.Transform(MyMatrix(3, 2));
    EXPECT_EQ(data.GetCellCP()[0], point + Point3d(0, 7, 0));
}

TEST(CCSVLoadDataTest, AlignmentPutsTheTackOnTheTargetAndTheLuffAlongIt)
{
    // A sail heeled and sheeted: tack, head and clew turned away from the x-z plane.
    const auto place = [](const Point3d& p) {
        return p.rotateZ(10 * modelunits::kDegree).rotateX(25 * modelunits::kDegree) + Point3d(2, 3, 4);
    };
    CCSVLoadData data;
    const Point3d load(3, 0, 3);
    const Point3d fromFile = place(load);
    std::ostringstream row;
    // Seventeen significant digits carry a double through text unchanged. With the default of six,
    // the rounding alone could exceed the 1e-9 allowed below.
    row.precision(17);
    // The signs of x and y are flipped here because reading flips them again, which puts the load
    // point exactly at fromFile.
    row << "h\n" << -fromFile.x << "," << -fromFile.y << "," << fromFile.z << ",0,0,1\n";
    data.ReadTable(row.str());
    data.SetCornerPoints(place(Point3d(0, 0, 0)), place(Point3d(0, 0, 10)), place(Point3d(3, 0, 5)),
                         place(Point3d(6, 0, 0)));
    const Point3d tackTarget(1, 0, 1);
    // Ten above the tack target, the same as the length of the sail's luff, so the head can reach
    // its target exactly.
    const Point3d headTarget(1, 0, 11);
    data.AlignNodes(tackTarget, headTarget, 0.0, 0.0);
    EXPECT_NEAR((data.GetTack() - tackTarget).norm(), 0.0, 1e-9);
    EXPECT_NEAR((data.GetHeadLuff() - headTarget).norm(), 0.0, 1e-9);
    // The clew has the y of the tack again, so the sail has been turned back into the x-z plane.
    EXPECT_NEAR(data.GetClew().y, tackTarget.y, 1e-9);
    // The load point keeps its place on the sail; the force keeps its length.
    EXPECT_NEAR((data.GetCellCP()[0] - data.GetTack()).norm(), load.norm(), 1e-9);
    EXPECT_NEAR(data.GetForceVectors()[0].norm(), 1.0, 1e-12);

    // A tack on the head gives no luff to turn by: nothing moves.
    CCSVLoadData still;
    still.ReadTable("h\n1,1,1,0,0,1\n");
    // Tack and head coincide, so the luff has length zero and no direction. The point keeps the
    // place it got from reading, (-1, -1, 1).
    still.SetCornerPoints(Point3d(1, 1, 1), Point3d(1, 1, 1), Point3d(), Point3d(2, 0, 0));
    still.AlignNodes(tackTarget, headTarget, 0.0, 0.0);
    EXPECT_EQ(still.GetCellCP()[0], Point3d(-1, -1, 1));
}

TEST(CCSVLoadDataTest, ArchiveFormIsByteExactAndLoadingAppends)
{
    CCSVLoadData data;
    data.ReadTable("h\n1,2,3,4,5,6\n");
    data.SetCornerPoints(Point3d(1, 0, 0), Point3d(2, 0, 0), Point3d(3, 0, 0), Point3d(4, 0, 0));
    testsupport::LittleEndianBytes expected;
    expected.NewClass("CCSVLoadData", 1);
    // Points and forces each carry their own count, followed by three doubles per entry.
    expected.I32(1).F64(-1).F64(-2).F64(3).I32(1).F64(-4).F64(-5).F64(6).Str("");
    // The stored order differs from that of SetCornerPoints, which takes the clew last. The x
    // values 1 to 4 tell the corners apart, so swapping two of them on either side shows in the
    // bytes.
    for (double x : {1.0, 4.0, 2.0, 3.0}) // tack, clew, head, third corner
        expected.F64(x).F64(0).F64(0);
    const std::vector<BYTE> bytes = testsupport::Store(data);
    EXPECT_EQ(bytes, expected.b);
    CCSVLoadData loaded;
    testsupport::Load(loaded, bytes);
    EXPECT_EQ(testsupport::Store(loaded), bytes);
    // Loading into an object that holds data does not clear it first: one row plus one row makes
    // two.
    testsupport::Load(loaded, bytes);
    EXPECT_EQ(loaded.GetCellCP().size(), 2u);
    EXPECT_EQ(loaded.GetForceVectors().size(), 2u);
}

TEST(CCSVParserTest, TheFirstLineGivesTheColumnsAndEveryLineARow)
{
    // The first line fixes the width at two columns. A cell outside that range reads as an empty
    // text.
    const CCSVParser parser = CsvParserOf("a,b\nc,d,e\n");
    EXPECT_EQ(parser.GetColumns(), 2);
    EXPECT_EQ(parser.GetRows(), 2);
    EXPECT_EQ(parser.GetText(1, 1), "d"); // e is dropped
    EXPECT_EQ(parser.GetText(1, 2), "");

    // A trailing separator opens one more, empty column here, whereas the reader of
    // BasicSpreadSheet adds none. The CR must not end up in that last cell.
    const CCSVParser trailing = CsvParserOf("a,b,\r\n");
    EXPECT_EQ(trailing.GetColumns(), 3);
    EXPECT_EQ(trailing.GetText(0, 2), "");

    // Quotes do not hold a separator; blanks go first, then the quotes.
    const CCSVParser quoted = CsvParserOf(" \"word\" ;\" two \";\"x;y\"", ';');
    EXPECT_EQ(quoted.GetColumns(), 4);
    EXPECT_EQ(quoted.GetText(0, 0), "word");
    EXPECT_EQ(quoted.GetText(0, 1), " two ");
    EXPECT_EQ(quoted.GetText(0, 2), "x");

    // A second file keeps the first's text in the cells its lines do not fill.
    CCSVParser reused(',');
    std::istringstream first("1,2\n3,4\n");
    reused.ReadFile(first);
    // The second line is one field short, so cell (1, 1) still shows the 4 of the first text.
    // Reuse a parser only where such leftovers do no harm.
    std::istringstream second("5,6\n7\n");
    reused.ReadFile(second);
    EXPECT_EQ(reused.GetText(1, 0), "7");
    EXPECT_EQ(reused.GetText(1, 1), "4");
    std::istringstream nothing("");
    // An empty stream has no first line to take columns from, and the earlier cells stay readable.
    reused.ReadFile(nothing);
    EXPECT_EQ(reused.GetText(0, 0), "5");
}

TEST(CCSVParserTest, NumbersAreReadFromTheStartOfTheCell)
{
    const CCSVParser parser = CsvParserOf("2.5kg, -1e3 ,,abc\n");
    double v = -1.0;
    EXPECT_TRUE(parser.ParseDouble(0, 0, v));
    EXPECT_EQ(v, 2.5);
    EXPECT_TRUE(parser.ParseDouble(0, 1, v));
    EXPECT_EQ(v, -1000.0);
    // An empty cell, a word and a column beyond the four of the line all fail in the same way.
    for (int column : {2, 3, 4}) {
        // Set to 9 beforehand to show that a failed read overwrites the value with 0 instead of
        // leaving it.
        v = 9.0;
        EXPECT_FALSE(parser.ParseDouble(0, column, v)) << column;
        EXPECT_EQ(v, 0.0) << column;
    }
}
