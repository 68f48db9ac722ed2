// IGES surface reading: the 80-column card rules, value syntax, knot and coordinate
// conversion, entities that cannot make a surface, names, quiet failure, and the
// archive form.
#include "geometry/curves/CNURBSSurface.h"
#include "geometry/curves/IGESData.h"
#include "geometry/Point3d.h"
#include "geometry/Point4d.h"
#include "platform/Archive.h"
#include "platform/CString.h"
#include "platform/File.h"
#include "support/ScratchFolder.h"

#include "support/ArchiveBytes.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The directory entry's type, which writer and test give apart from the first parameter value;
// FileSurface::Values writes the same 128 itself, so the two must agree.
constexpr int kRationalSurfaceType = 128;

// Seventeen significant digits let a double survive the trip through text unchanged. Whole numbers
// come out without a point, so the counts K1 to M2 can go through here too: 1 gives "1", while
// sqrt(0.5) keeps all its digits.
std::string Number(double v)
{
    CString s;
    s.Format("%.17g", v);
    return s.GetString();
}

// A string of exactly n columns: s, blank-filled on the right.
std::string Pad(const std::string& s, size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }

// Writes the card images of an IGES file as CAD programs do: start, global, directory
// (two lines per entity), parameter (64 data columns, the entity's directory line
// and the sequence number) and terminate sections.
class IgesWriter {
public:
    // One call makes one start card. Text numbers the cards from 1 in the order of the calls.
    void AddStart(const std::string& text) { start.push_back(text); }

    // Parameter values delimited by commas and closed by a semicolon; a line breaks only
    // after a delimiter.
    void AddEntity(int type, const std::vector<std::string>& values, const std::string& label = "")
    {
        // Starting with one empty line keeps lines.back() valid for the first token.
        std::vector<std::string> lines(1);
        for (size_t i = 0; i < values.size(); ++i) {
            const std::string token = values[i] + (i + 1 == values.size() ? ";" : ",");
            // The length is tested with the delimiter included: 59 columns and "1000," make 64 and
            // stay on the line, 60 columns and the same token make 65 and open a new one.
            if (lines.back().size() + token.size() > kDataColumns)
                lines.emplace_back();
            lines.back() += token;
        }
        AddEntityLines(type, lines, label);
    }
    // Data lines as given (up to 64 columns each), for tests of the line rules.
    void AddEntityLines(int type, const std::vector<std::string>& dataLines, const std::string& label)
    {
        // The type goes only into the directory entry. The data lines must bring their own first
        // value, delimiters and closing semicolon, as nothing is added to them here.
        entities.push_back({type, dataLines, label});
    }

    // Builds the sections in the order start, global, directory, parameter, terminate. Nothing is
    // changed in the writer, so one writer can give the same cards with several line ends; a test
    // that wants a wrong line length passes it in lineEnd.
    std::string Text(const std::string& lineEnd = "\r\n") const
    {
        std::string out;
        // A card is 72 columns of text, the section letter and a sequence number in 7 columns, so
        // 80 before the line end. Pad fills but never cuts: text of more than 72 columns would
        // make the card too long.
        auto card = [&](const std::string& columns72, char section, int sequence) {
            char tail[16];
            std::snprintf(tail, sizeof tail, "%c%7d", section, sequence);
            out += Pad(columns72, 72) + tail + lineEnd;
        };
        for (size_t i = 0; i < start.size(); ++i)
            card(start[i], 'S', static_cast<int>(i) + 1);
        // Strings in the global section carry their length before an H: 1H, and 1H; name the two
        // delimiters, and 8Htest.igs is a string of eight characters.
        card("1H,,1H;,4HSAIL,8Htest.igs;", 'G', 1);
        int pointer = 1;
        int directoryLine = 1;
        for (const Entity& e : entities) {
            char line[96];
            // Nine fields of eight columns fill the 72 columns exactly.
            std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", e.type, pointer, 0, 0, 0, 0, 0, 0,
                          "00000000");
            card(line, 'D', directoryLine);
            // The fourth field tells how many parameter cards belong to the entity, the eighth
            // holds the label. The label is set to the right of its eight columns; a longer one
            // would push the last field out of place.
            std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", e.type, 0, 0,
                          static_cast<int>(e.lines.size()), 0, "", "", e.label.c_str(), 0);
            card(line, 'D', directoryLine + 1);
            pointer += static_cast<int>(e.lines.size());
            directoryLine += 2;
        }
        // The second walk over the entities must count as the first did, so that the number at the
        // end of each parameter card leads back to the entity's own first directory card.
        directoryLine = 1;
        int parameterLine = 1;
        for (const Entity& e : entities) {
            for (const std::string& data : e.lines) {
                char pointerColumns[16];
                std::snprintf(pointerColumns, sizeof pointerColumns, "%8d", directoryLine);
                // 64 data columns and 8 for the directory line make the 72 that card expects.
                // parameterLine runs on from entity to entity, which is what makes the pointers in
                // the directory true.
                card(Pad(data, kDataColumns) + pointerColumns, 'P', parameterLine++);
            }
            directoryLine += 2;
        }
        char totals[96];
        // parameterLine already stands at the next free number here, hence the 1 taken off. Each
        // entity counts two directory cards.
        std::snprintf(totals, sizeof totals, "S%7dG%7dD%7dP%7d", static_cast<int>(start.size()), 1,
                      static_cast<int>(2 * entities.size()), parameterLine - 1);
        card(totals, 'T', 1);
        return out;
    }

private:
    // Leaves columns 65 to 72 of a parameter card for the directory line number.
    static constexpr size_t kDataColumns = 64;
    struct Entity {
        int type;
        std::vector<std::string> lines;
        std::string label;
    };
    std::vector<std::string> start;
    std::vector<Entity> entities;
};

// The file's view of a surface: K1 + 1 points along its first direction (S), K2 + 1
// along the second (T), degrees M1 and M2; weights and points in file order (the
// first index fastest), points as X, Y, Z.
struct FileSurface {
    int K1;
    int K2;
    int M1;
    int M2;
    // S needs K1 + M1 + 2 knots, T needs K2 + M2 + 2, and W and P need (K1 + 1)(K2 + 1) entries
    // each. Nothing checks this: Values writes whatever the vectors hold. For the patch that is 4,
    // 4, 4 and 4.
    std::vector<double> S;
    std::vector<double> T;
    std::vector<double> W;
    std::vector<Point3d> P;

    std::vector<std::string> Values() const
    {
        // Ten values come before the first knot, the type at index 0 and five flags at 5 to 9.
        // PatchWith counts on this, so a value added here moves all its indices.
        std::vector<std::string> v = {"128", Number(K1), Number(K2), Number(M1), Number(M2), "0", "0", "1", "0", "0"};
        for (double k : S)
            v.push_back(Number(k));
        for (double k : T)
            v.push_back(Number(k));
        for (double w : W)
            v.push_back(Number(w));
        for (const Point3d& p : P) {
            v.push_back(Number(p.x));
            v.push_back(Number(p.y));
            v.push_back(Number(p.z));
        }
        // The parameter ranges of both directions close the list. The patch has 38 values in all:
        // 10 + 4 + 4 + 4 + 12 + 4.
        for (const char* range : {"0.", "1.", "0.", "1."})
            v.push_back(range);
        return v;
    }
};

// A flat bilinear patch, 1 m square in file millimetres.
FileSurface Patch()
{
    // The points run along S first: P[1] is 1000 mm along X, P[2] is 1000 mm along Y.
    return {1, 1, 1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {1000, 1000, 0}}};
}

// The patch's parameter values with some replaced: index 1 to 4 are K1, K2, M1, M2,
// 10 to 13 the S knots, 14 to 17 the T knots, 18 to 21 the weights, 22 on the points.
std::vector<std::string> PatchWith(const std::vector<std::pair<size_t, const char*>>& changes)
{
    std::vector<std::string> values = Patch().Values();
    // A value is replaced but none is added or removed, so a changed count no longer fits the
    // values behind it, which is what the tests of bad entities need. The index must stay below
    // 38, as it is not checked.
    for (const auto& [index, value] : changes)
        values[index] = value;
    return values;
}

// Drops the result of ReadFromFile; callers look at the surface list instead. Tests about the
// result itself call ReadFromFile directly.
IGESData* Read(IGESData& data, const std::string& text)
{
    std::istringstream in(text);
    data.ReadFromFile(in);
    return &data;
}

using testsupport::Load;
using testsupport::Store;

// The ASSERT lines end only this function, and the calling test goes on. They come first because
// the loop reads both point lists by the index of the first. Knots must match exactly, control
// points within 1e-12.
void ExpectSameSurface(const CNURBSSurface& a, const CNURBSSurface& b)
{
    ASSERT_EQ(a.GetDegreeU(), b.GetDegreeU());
    ASSERT_EQ(a.GetDegreeV(), b.GetDegreeV());
    ASSERT_EQ(a.GetNumControlPointsU(), b.GetNumControlPointsU());
    ASSERT_EQ(a.GetNumControlPointsV(), b.GetNumControlPointsV());
    EXPECT_EQ(a.GetUKnots(), b.GetUKnots());
    EXPECT_EQ(a.GetVKnots(), b.GetVKnots());
    ASSERT_EQ(a.GetControlPoints().size(), b.GetControlPoints().size());
    for (size_t i = 0; i < a.GetControlPoints().size(); ++i) {
        const Point4d& p = a.GetControlPoints()[i];
        const Point4d& q = b.GetControlPoints()[i];
        EXPECT_NEAR(p.x, q.x, 1e-12) << i;
        EXPECT_NEAR(p.y, q.y, 1e-12) << i;
        EXPECT_NEAR(p.z, q.z, 1e-12) << i;
        EXPECT_NEAR(p.w, q.w, 1e-12) << i;
    }
}

} // namespace

// A quarter cylinder, rational across (the arc) and linear from foot to head with an
// inner knot, written to a file with Windows line ends and read back.
TEST(IGESDataTest, RationalSurfaceWrittenAsIgesReadsBackToTheSameSurface)
{
    const double R = 2000.0; // file millimetres
    // The middle weight of a quarter circle drawn as one quadratic piece is the cosine of 45
    // degrees.
    const double h = std::sqrt(0.5);
    // Across: three points of degree 2, so 2 + 2 + 2 = 6 knots. Along: three points of degree 1,
    // so 2 + 1 + 2 = 5 knots, with the inner one at half the range.
    FileSurface cylinder{2, 2, 2, 1, {0, 0, 0, 5, 5, 5}, {0, 0, 1500, 3000, 3000}, {}, {}};
    const double heights[] = {0, 1000, 3000};
    const Point3d arc[] = {{R, 0, 0}, {R, 0, R}, {0, 0, R}};
    const double arcWeights[] = {1, h, 1};
    // The height is the outer loop because the file wants the arc's index fastest.
    for (double Y : heights)
        for (int i = 0; i < 3; ++i) {
            cylinder.P.push_back(Point3d(arc[i].x, Y, arc[i].z));
            cylinder.W.push_back(arcWeights[i]);
        }
    IgesWriter writer;
    writer.AddStart("Quarter cylinder for the reader's test");
    writer.AddEntity(kRationalSurfaceType, cylinder.Values(), "HULL");
    testsupport::ScratchFolder folder;
    const std::string path = folder.WriteBytes("cylinder.igs", writer.Text("\r\n"));

    IGESData data;
    std::ifstream file(path);
    ASSERT_TRUE(data.ReadFromFile(file));
    ASSERT_EQ(data.GetNurbs().size(), 1u);
    EXPECT_EQ(data.GetNurbsNames()[0], CString("HULL"));

    // The same surface in the model: the file's second direction is u, its Y and Z are
    // exchanged, millimetres become metres and each point carries its weight.
    std::vector<Point4d> weighted;
    // The order of the points stays as in the file: its first direction, the fastest there,
    // becomes v. The middle arc point at the foot, (2000, 0, 2000) with weight h, becomes (2h, 2h,
    // 0, h).
    for (size_t i = 0; i < cylinder.P.size(); ++i) {
        const Point3d& p = cylinder.P[i];
        const double w = cylinder.W[i];
        weighted.emplace_back(p.x * 0.001 * w, p.z * 0.001 * w, p.y * 0.001 * w, w);
    }
    // T divided by its last knot, 3000: the inner 1500 becomes 0.5. S divided by 5 gives the v
    // knots below.
    const float uKnots[] = {0, 0, 0.5f, 1, 1};
    const float vKnots[] = {0, 0, 0, 1, 1, 1};
    CNURBSSurface expected;
    expected.Init(weighted.data(), 1, 2, 3, 3, uKnots, vKnots);
    const CNURBSSurface& read = *data.GetNurbs(0);
    ExpectSameSurface(read, expected);

    // The number of tessellations is not part of ExpectSameSurface, so it is pinned here for a
    // surface just read.
    EXPECT_EQ(read.GetTessellationsU(), 36);
    EXPECT_EQ(read.GetTessellationsV(), 72);
    for (double u : {0.0, 0.25, 0.5, 1.0})
        for (double v : {0.0, 0.3, 0.5, 1.0}) {
            const Point3d p = read.Evaluate(u, v);
            const Point3d q = expected.Evaluate(u, v);
            EXPECT_DOUBLE_EQ(p.x, q.x);
            EXPECT_DOUBLE_EQ(p.y, q.y);
            EXPECT_DOUBLE_EQ(p.z, q.z);
            // On the cylinder of 2 m radius: only a weighted net gives a true arc.
            EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-5) << u << ", " << v;
        }
    // At the inner knot a surface linear in u passes through its middle row, file Y 1000, so the
    // height is 1 m and not half of 3 m.
    EXPECT_NEAR(read.Evaluate(0.5, 0.5).z, 1.0, 1e-6);
}

TEST(IGESDataTest, ReadsValuesWithAnEOrADExponent)
{
    // A D exponent is the Fortran form, which the C++ number functions do not take: a reader that
    // stopped at the D would get 1.5 from "1.5D2".
    const struct {
        const char* text;
        double value;
    } cases[] = {{"1.5D2", 150.0}, {"1.5E2", 150.0}, {"1.5D-1", 0.15}, {"1.5D+1", 15.0}, {"-2.", -2.0}, {"7", 7.0}};
    for (const auto& c : cases) {
        // The first control point's X, and the second weight, read in double precision.
        std::vector<std::string> values = PatchWith({{22, c.text}, {19, c.value > 0 ? c.text : "1."}});
        IgesWriter writer;
        writer.AddEntity(kRationalSurfaceType, values);
        IGESData data;
        // Without scaling the control point shows the value as read; its own weight, at index 18,
        // is still 1.
        data.SetInputScale(1.0);
        Read(data, writer.Text());
        ASSERT_EQ(data.GetNurbs().size(), 1u) << c.text;
        const std::vector<Point4d>& cp = data.GetNurbs(0)->GetControlPoints();
        // X is compared in single precision, since coordinates pass through a float on their way
        // in; the weight below is compared as a double.
        EXPECT_FLOAT_EQ(static_cast<float>(cp[0].x), static_cast<float>(c.value)) << c.text;
        if (c.value > 0) {
            EXPECT_DOUBLE_EQ(cp[1].w, c.value) << c.text;
        }
    }
}

TEST(IGESDataTest, BlankAfterADelimiterEndsTheLinesData)
{
    // 5.,5. after the blank are not read: the T knots come from the next line. Were
    // they read, the T sequence would fall and the entity could make no surface.
    IgesWriter writer;
    writer.AddEntityLines(kRationalSurfaceType,
                          {"128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1., 5.,5.,", "0.,0.,2.,2.,1.,1.,1.,1.,",
                           "0.,0.,0.,1000.,0.,0.,0.,1000.,0.,1000.,1000.,0.,0.,1.,0.,1.;"},
                          "");
    IGESData data;
    Read(data, writer.Text());
    ASSERT_EQ(data.GetNurbs().size(), 1u);
    // The T knots 0, 0, 2, 2 divided by 2. They are the u knots because the file's second
    // direction becomes u.
    EXPECT_EQ(data.GetNurbs(0)->GetUKnots(), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_NEAR(data.GetNurbs(0)->Evaluate(1.0, 1.0).x, 1.0, 1e-9);
}

TEST(IGESDataTest, ReadsTheKnotsFromTheNextLineWhenTheHeaderEndsItsLine)
{
    IgesWriter writer;
    // The first line ends right after the ten header values, so not one knot shares a line with
    // them. S ends at 4 and T at 2, so knots left undivided would show in either direction.
    writer.AddEntityLines(kRationalSurfaceType,
                          {"128,1,1,1,1,0,0,1,0,0,", "0.,0.,4.,4.,0.,0.,2.,2.,1.,1.,1.,1.,",
                           "0.,0.,0.,1000.,0.,0.,0.,1000.,0.,1000.,1000.,0.,0.,1.,0.,1.;"},
                          "");
    IGESData data;
    Read(data, writer.Text());
    ASSERT_EQ(data.GetNurbs().size(), 1u);
    EXPECT_EQ(data.GetNurbs(0)->GetVKnots(), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(data.GetNurbs(0)->GetUKnots(), (std::vector<float>{0, 0, 1, 1}));
}

TEST(IGESDataTest, DividesEachKnotSequenceByItsLastKnot)
{
    const struct {
        std::vector<double> S;
        std::vector<float> expected;
    } cases[] = {
        {{0, 0, 2, 4, 4}, {0, 0, 0.5f, 1, 1}},
        // A sequence ending at 0 keeps its values: dividing would destroy it.
        {{-4, -4, -2, 0, 0}, {-4, -4, -2, 0, 0}},
    };
    for (const auto& c : cases) {
        // S has five knots because K1 is 2 and M1 is 1; the six points are two rows of three.
        FileSurface s{2, 1, 1, 1, c.S, {0, 0, 1, 1}, {1, 1, 1, 1, 1, 1},
                      {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {500, 1000, 0}, {1000, 1000, 0}}};
        IgesWriter writer;
        writer.AddEntity(kRationalSurfaceType, s.Values());
        IGESData data;
        Read(data, writer.Text());
        ASSERT_EQ(data.GetNurbs().size(), 1u);
        // The sequence under test is S, the file's first direction, so it is found in the v knots.
        EXPECT_EQ(data.GetNurbs(0)->GetVKnots(), c.expected);
    }
}

TEST(IGESDataTest, ExchangesYAndZAndAppliesTheInputScale)
{
    FileSurface patch = Patch();
    // Three different values, so that an exchange of the wrong pair would show: 10, 20, 30 mm
    // become 0.01, 0.03, 0.02 m.
    patch.P[0] = Point3d(10, 20, 30);
    IgesWriter writer;
    writer.AddEntity(kRationalSurfaceType, patch.Values());
    const std::string text = writer.Text();

    IGESData data;
    Read(data, text);
    ASSERT_EQ(data.GetNurbs().size(), 1u);
    const Point4d p = data.GetNurbs(0)->GetControlPoints()[0];
    EXPECT_DOUBLE_EQ(p.x, 0.01);
    EXPECT_DOUBLE_EQ(p.y, 0.03);
    EXPECT_DOUBLE_EQ(p.z, 0.02);
    EXPECT_DOUBLE_EQ(p.w, 1.0);

    IGESData inches;
    // The scale must be set before reading, as it is applied to the coordinates while they are
    // read.
    inches.SetInputScale(0.0254);
    Read(inches, text);
    ASSERT_EQ(inches.GetNurbs().size(), 1u);
    EXPECT_DOUBLE_EQ(inches.GetNurbs(0)->GetControlPoints()[0].x, 10.0f * 0.0254);
}

TEST(IGESDataTest, UsesOnlyLinesOfEightyColumnsOnceOneCRIsDropped)
{
    IgesWriter writer;
    writer.AddStart("start");
    writer.AddEntity(kRationalSurfaceType, Patch().Values());
    // Reading a line takes off the LF and one CR may go as well. CR LF then leaves 80 columns,
    // while CR CR LF and the extra blank leave 81 and every card is ignored.
    const struct {
        const char* name;
        std::string lineEnd;
        size_t surfaces;
    } cases[] = {
        {"CR LF", "\r\n", 1},
        {"LF", "\n", 1},
        {"CR kept by a binary read", "\r\r\n", 0},
        {"a blank too many", " \n", 0},
    };
    for (const auto& c : cases) {
        IGESData data;
        Read(data, writer.Text(c.lineEnd));
        EXPECT_EQ(data.GetNurbs().size(), c.surfaces) << c.name;
    }
    std::istringstream lines(writer.Text("\n"));
    std::string shortLines;
    // Taking off the first column leaves cards of 79, short by one where the cases above are long
    // by one.
    for (std::string line; std::getline(lines, line);)
        shortLines += line.substr(1) + "\n";
    IGESData data;
    Read(data, shortLines);
    EXPECT_TRUE(data.GetNurbs().empty()) << "lines of 79 columns";
}

// Each bad entity comes before a good one, which must still be read under its own name.
TEST(IGESDataTest, SkipsAnEntityThatCannotMakeASurfaceAndNamesTheRestFromTheirOwnEntries)
{
    std::vector<std::string> truncated = Patch().Values();
    // Drops the four range values and the last point's Z, so the control net itself is incomplete.
    truncated.resize(truncated.size() - 5);
    // How some cases fail: M1 = 2 needs three points but K1 = 1 gives two; K1 = K2 = 40 asks for
    // 41 x 41 = 1681 points from 38 values; 2147483647 + 1 does not fit an int; the S knots become
    // 0, 2, 1, 1 or all 0; 1.D99 is far above the largest float, about 3.4e38.
    const struct {
        const char* name;
        std::vector<std::string> values;
    } cases[] = {
        {"negative count", PatchWith({{1, "-1"}})},
        {"degree beyond the limit", PatchWith({{1, "40"}, {3, "40"}})},
        {"fewer control points than the order", PatchWith({{3, "2"}})},
        {"knot counts beyond the parameter text", PatchWith({{1, "100000"}, {2, "100000"}})},
        {"control net beyond the parameter text", PatchWith({{1, "40"}, {2, "40"}})},
        {"counts that overflow", PatchWith({{1, "2147483647"}, {2, "2147483647"}})},
        {"values ending early", truncated},
        {"zero weight", PatchWith({{18, "0."}})},
        {"falling knots", PatchWith({{11, "2."}})},
        {"no parameter range", PatchWith({{12, "0."}, {13, "0."}})},
        {"coordinate beyond single precision", PatchWith({{22, "1.D99"}})},
        {"unreadable value", PatchWith({{23, "X"}})},
    };
    for (const auto& c : cases) {
        IgesWriter writer;
        writer.AddEntity(kRationalSurfaceType, c.values, "BAD");
        writer.AddEntity(kRationalSurfaceType, Patch().Values(), "GOOD");
        IGESData data;
        Read(data, writer.Text());
        // One surface and one name: a skipped entity must leave neither behind, or the names would
        // no longer match the surfaces by index.
        ASSERT_EQ(data.GetNurbs().size(), 1u) << c.name;
        EXPECT_EQ(data.GetNurbsNames()[0], CString("GOOD")) << c.name;
        EXPECT_NEAR(data.GetNurbs(0)->Evaluate(1.0, 1.0).x, 1.0, 1e-9) << c.name;
    }
}

TEST(IGESDataTest, GivesParameterLinesToTheEntitiesInDirectoryOrder)
{
    // The same patch moved 5 m along X, so that the two surfaces can be told apart by position as
    // well as by name.
    FileSurface second = Patch();
    for (Point3d& p : second.P)
        p.x += 5000;
    IgesWriter writer;
    // A line entity makes no surface, but it has a parameter card of its own. The reader must pass
    // over that card, or MAIN would be built from the wrong values.
    writer.AddEntity(110, {"110", "0.", "0.", "0.", "1000.", "0.", "0."}, "LINE");
    writer.AddEntity(kRationalSurfaceType, Patch().Values(), "MAIN");
    writer.AddEntity(kRationalSurfaceType, second.Values(), "JIB");
    IGESData data;
    Read(data, writer.Text());
    ASSERT_EQ(data.GetNurbs().size(), 2u);
    EXPECT_EQ(data.GetNurbsNames(), (std::vector<CString>{"MAIN", "JIB"}));
    // The tack is the corner at the first control point, which lies at X = 0 in the first patch
    // and at 5000 mm in the second.
    EXPECT_NEAR(data.GetNurbs(0)->GetTack().x, 0.0, 1e-12);
    EXPECT_NEAR(data.GetNurbs(1)->GetTack().x, 5.0, 1e-12);
}

TEST(IGESDataTest, FileThatCannotBeOpenedOrHoldsNoSurfaceLeavesWhatWasReadBefore)
{
    IgesWriter first;
    first.AddStart("first file");
    first.AddEntity(kRationalSurfaceType, Patch().Values(), "MAIN");
    IGESData data;
    Read(data, first.Text());
    ASSERT_EQ(data.GetNurbs().size(), 1u);
    const CString start = data.GetStartText();
    // The start text is the whole 80-column card, with blanks, section letter and sequence number,
    // but without the line end.
    EXPECT_EQ(start, CString(Pad("first file", 72) + "S      1"));

    // A stream that failed to open is still passed in; the reader must report it by its result and
    // not by an exception.
    std::ifstream missing("/nonexistent/quorr/file.igs");
    EXPECT_FALSE(data.ReadFromFile(missing));

    // This file is well formed and has a start line, so it also shows that the start text is not
    // taken over before a surface has been found.
    IgesWriter noSurface;
    noSurface.AddStart("only a line");
    noSurface.AddEntity(110, {"110", "0.", "0.", "0.", "1000.", "0.", "0."}, "LINE");
    std::istringstream in(noSurface.Text());
    EXPECT_FALSE(data.ReadFromFile(in));

    EXPECT_EQ(data.GetNurbs().size(), 1u);
    EXPECT_EQ(data.GetNurbsNames(), (std::vector<CString>{"MAIN"}));
    EXPECT_EQ(data.GetStartText(), start);

    // A second file with surfaces appends them and takes its start text.
    IgesWriter second;
    second.AddStart("second file");
    second.AddEntity(kRationalSurfaceType, Patch().Values(), "JIB");
    Read(data, second.Text());
    EXPECT_EQ(data.GetNurbsNames(), (std::vector<CString>{"MAIN", "JIB"}));
    EXPECT_EQ(data.GetStartText(), CString(Pad("second file", 72) + "S      1"));
}

TEST(IGESDataTest, ZExtentIsTheLongestFootChordAndAtLeastTen)
{
    IGESData data;
    // Without any surface the lower bound of 10 is the result.
    EXPECT_DOUBLE_EQ(data.GetZExtent(), 10.0);
    FileSurface tall = Patch();
    // u runs along the file's T direction, here the file's Y: 16 m from foot to head.
    tall.P[2].y = tall.P[3].y = 16000;
    IgesWriter writer;
    writer.AddEntity(kRationalSurfaceType, Patch().Values());
    writer.AddEntity(kRationalSurfaceType, tall.Values());
    // The first patch has a chord of 1 m, the second one of 16 m, so the result is the maximum and
    // not the first, the last or the sum.
    Read(data, writer.Text());
    ASSERT_EQ(data.GetNurbs().size(), 2u);
    EXPECT_NEAR(data.GetZExtent(), 16.0, 1e-9);
}

TEST(IGESDataTest, GetNurbsGivesNullOutsideTheList)
{
    // With one surface, -1 and 1 are the nearest indices outside the list on either side.
    IgesWriter writer;
    writer.AddEntity(kRationalSurfaceType, Patch().Values());
    IGESData data;
    Read(data, writer.Text());
    EXPECT_NE(data.GetNurbs(0), nullptr);
    EXPECT_EQ(data.GetNurbs(-1), nullptr);
    EXPECT_EQ(data.GetNurbs(1), nullptr);
}

TEST(IGESDataTest, ArchiveHoldsStartTextNamesAndSurfaces)
{
    // The form without surfaces, byte for byte: class record, start text, one name, no
    // surfaces.
    const std::vector<BYTE> bare = {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'I', 'G', 'E', 'S', 'D', 'a', 't', 'a',
                                    0x02, 'A',  'B',  0x01, 0x00, 0x00, 0x00, 0x02, 'N', '1', 0x00, 0x00, 0x00, 0x00};
    IGESData fromBytes;
    // One name without a surface is accepted: loading does not ask for lists of equal length.
    Load(fromBytes, bare);
    EXPECT_EQ(fromBytes.GetStartText(), CString("AB"));
    EXPECT_EQ(fromBytes.GetNurbsNames(), (std::vector<CString>{"N1"}));
    // Storing what was loaded must give the same bytes again, which pins the layout for writing as
    // well as for reading.
    EXPECT_EQ(Store(fromBytes), bare);

    IgesWriter writer;
    writer.AddStart("stored");
    writer.AddEntity(kRationalSurfaceType, Patch().Values(), "MAIN");
    IGESData data;
    Read(data, writer.Text());
    // The colour does not come from the IGES file, so finding it after loading shows that the
    // surface stores its own attributes too.
    data.GetNurbs(0)->SetColour(0.5, 0.25, 0.125, 1.0);

    // Loading appends to what the object holds; the scale is not stored.
    IGESData loaded;
    // A value other than the default 0.001, set before loading, so that a load that touched the
    // scale would be noticed.
    loaded.SetInputScale(1.0);
    Load(loaded, Store(data));
    EXPECT_EQ(loaded.GetStartText(), data.GetStartText());
    EXPECT_EQ(loaded.GetNurbsNames(), (std::vector<CString>{"MAIN"}));
    ASSERT_EQ(loaded.GetNurbs().size(), 1u);
    ExpectSameSurface(*loaded.GetNurbs(0), *data.GetNurbs(0));
    EXPECT_FLOAT_EQ(loaded.GetNurbs(0)->GetColour().g, 0.25f);
    EXPECT_DOUBLE_EQ(loaded.GetInputScale(), 1.0);
    // A second load into the same object doubles both lists, names and surfaces alike.
    Load(loaded, Store(data));
    EXPECT_EQ(loaded.GetNurbs().size(), 2u);
    EXPECT_EQ(loaded.GetNurbsNames().size(), 2u);
}

TEST(IGESDataTest, DamagedArchiveThrowsAndLeavesTheObjectAsItWas)
{
    IgesWriter writer;
    writer.AddStart("stored");
    writer.AddEntity(kRationalSurfaceType, Patch().Values(), "MAIN");
    IGESData data;
    Read(data, writer.Text());
    const std::vector<BYTE> bytes = Store(data);

    std::vector<BYTE> hugeCount = {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'I', 'G', 'E', 'S', 'D', 'a', 't', 'a',
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F};
    // Where the second cut falls: the class record takes 14 bytes, the start text 1 + 80, the
    // number of names 4 and the length of the first name 1, which makes 100. The cut leaves that
    // name's length but none of its letters.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"cut inside the surface", std::vector<BYTE>(bytes.begin(), bytes.end() - 20)},
        {"cut inside the names", std::vector<BYTE>(bytes.begin(), bytes.begin() + 100)},
        {"surface count beyond the bytes", hugeCount},
    };
    for (const auto& c : cases) {
        IGESData target;
        // The target already holds one surface and its name, so a load that added anything before
        // it failed would show as a second entry. Load must therefore read everything before it
        // changes the object.
        Read(target, writer.Text());
        EXPECT_THROW(Load(target, c.bytes), CArchiveException) << c.name;
        EXPECT_EQ(target.GetNurbs().size(), 1u) << c.name;
        EXPECT_EQ(target.GetNurbsNames().size(), 1u) << c.name;
        EXPECT_EQ(target.GetStartText(), data.GetStartText()) << c.name;
    }
}
