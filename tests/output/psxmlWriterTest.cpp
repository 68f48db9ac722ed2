// The psxml pattern file: the project and its namespace, each pattern's pos, rot and
// name, polylines in inches, texts, and the value elements' formats.
#include "output/writers/psxmlWriter.h"

#include "CuttingFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using cuttingfiles::Chars;

unsigned char* PsxmlName(const char* text) { return reinterpret_cast<unsigned char*>(const_cast<char*>(text)); }

// The file of one pattern at origin turned by angle holding what body writes.
template <class Body>
std::string PsxmlPattern(Point2d origin, double angle, Body body)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "out.psxml";
    psxmlWriter w(CString(path.c_str()), CString("job"), false);
    w.StartDocument(0);
    Chars name("P1");
    w.StartPattern(origin, angle, name, Point2d(-5.0, 5.0));
    body(w);
    w.EndPattern();
    w.EndDocument();
    return testsupport::ScratchFolder::ReadBytes(path);
}

// What xmllint's XPath query on the file gives (empty when it cannot run).
std::string XPathOf(const std::string& path, const std::string& query)
{
    const std::string command = "xmllint --nonet --xpath '" + query + "' '" + path + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[256];
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    if (pipe != nullptr)
        pclose(pipe);
    return output;
}

} // namespace

TEST(psxmlWriterTest, ProjectCarriesTheNamespaceAndEachPatternItsPlacementAndName)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "one.psxml";
    psxmlWriter w(CString(path.c_str()), CString("job"), false);
    w.StartDocument(0);
    // A stored name in Windows-1252 (0xB0, the degree sign) goes out as UTF-8.
    Chars name("Panel <1> & \"2\"\xB0"), plot("plot"), label("label"), text("A\x01" "1");
    // 25.4 m is 999.999999 inches with the model's inch factor, not 1000.
    w.StartPattern(Point2d(2540000.0, 0.0), 90.0, name, Point2d(0.0, 0.0));
    Point2d line[] = {{254000.0, 0.0}, {0.0, 254000.0}, {127000.0, 127000.0}};
    w.WritePolySpline(plot, 0, 0, line, 3, true);
    w.WriteNativeString(label, text, Point2d(254000.9, -2540.0), modelunits::kPi / 2, 2540.7);
    w.EndPattern();
    w.EndDocument();

    CString inches;
    inches.Format("%f", 2540000.0 / 100000.0 * 39.3700787);
    EXPECT_EQ(std::string(inches), "999.999999");
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<project xmlns=\"urn:quorr:psxml:1\" version=\"1.0\">"
        "<pattern><v n=\"pos\" d=\"999.999999,0.000000\"/><s n=\"rot\" d=\"d90.000000\"/>"
        "<st n=\"name\" d=\"Panel &lt;1&gt; &amp; &quot;2&quot;\xC2\xB0\"/><attrib><perim/></attrib>"
        // Points stay in the panel's frame; reversed, each preceded by a blank.
        "<poly curved=\"true\"><e pt=\"plot\"/><va d=\" 50.000000,50.000000 0.000000,100.000000 100.000000,0.000000\"/>"
        "</poly>"
        // Position and height truncated to whole model units first; the control
        // character cannot stand in XML and is left out.
        "<text><v d=\"100.000000, -1.000000\"/><st d=\"A1\"/><s n=\"t\" d=\"d90.000000\"/>"
        "<s n=\"h\" d=\"1.000000\"/></text>"
        "</pattern></project>\n";
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), expected);
    // An independent reader finds the root in the format's namespace.
    EXPECT_EQ(XPathOf(path, "namespace-uri(/*)"), std::string(psxmlWriter::NAMESPACE_URI) + "\n");
}

TEST(psxmlWriterTest, ValueElementsKeepTheirFormats)
{
    const std::string text = PsxmlPattern(Point2d(0.0, 0.0), 0.0, [](psxmlWriter& w) {
        double values[] = {1.0, 2.0, 3.0};
        Point2d points[] = {{1.0, 2.0}, {3.0, 4.0}};
        w.WriteScalar(PsxmlName("a"), 1.5);
        w.WriteScalar(nullptr, -2.0);
        w.WriteScalarAngle(PsxmlName("b"), 45.0);
        w.WriteScalarArray(PsxmlName("c"), values, 3);
        w.WriteVector(nullptr, 1.0, -1.0);
        w.WriteVectorArray(PsxmlName("d"), points, 2, false);
        w.WriteVectorArray(PsxmlName("e"), points, 0, false);
    });
    EXPECT_NE(text.find("<s n=\"a\" d=\"1.500000\"/><s d=\"-2.000000\"/><s n=\"b\" d=\"d45.000000\"/>"
                        "<sa n=\"c\" d=\"1.000000  2.000000 3.000000\"/><v d=\"1.000000,-1.000000\"/>"
                        "<va n=\"d\" d=\" 1.000000,2.000000 3.000000,4.000000\"/><va n=\"e\" d=\"\"/>"),
              std::string::npos)
        << text;
}

TEST(psxmlWriterTest, TextHeightsUpToTenStayAsGiven)
{
    struct Case {
        double height;
        const char* written;
    };
    const Case cases[] = {{8.0, "8.000000"}, {10.0, "10.000000"}, {2540.0, "1.000000"}, {2540.99, "1.000000"}};
    for (const Case& c : cases) {
        const std::string text = PsxmlPattern(Point2d(0.0, 0.0), 0.0, [&](psxmlWriter& w) {
            Chars label("label"), words("T");
            w.WriteNativeString(label, words, Point2d(0.0, 0.0), 0.0, c.height);
        });
        EXPECT_NE(text.find(std::string("<s n=\"h\" d=\"") + c.written + "\"/>"), std::string::npos)
            << c.height << "\n" << text;
    }
}

// A path that cannot be created shows the box once; nothing is written after it.
TEST(psxmlWriterTest, UncreatablePathShowsTheBoxAndWritesNothing)
{
    platform::CapturingMessageSink sink;
    testsupport::ScratchFolder dir;
    const std::string path = dir / "missing/out.psxml";
    psxmlWriter w(CString(path.c_str()), CString("job"), false);
    EXPECT_EQ(w.StartDocument(0), 0);
    Chars name("P");
    EXPECT_EQ(w.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0)), 0);
    EXPECT_EQ(w.WriteScalar(nullptr, 1.0), 0);
    EXPECT_EQ(w.EndDocument(), 0);
    EXPECT_EQ(sink.Count(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}
