// The XML and STL paths of the cutting-file writers, each beside the bare library or
// formatting loop doing the same work: XMLReader over a large document beside a bare
// xmlTextReaderRead loop, the NestFab job of a 40-panel main beside a bare libxml2 text
// writer loop, and CSTLWriter's facets beside a plain fprintf loop into the same kind
// of file.
#include "exchange/XMLDataTarget.h"
#include "output/writers/CSTLWriter.h"
#include "output/writers/NestFabXMLWriter.h"
#include "output/writers/XMLReader.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"
#include "RecordedPanelCalls.h"
#include "support/CrossCutSail.h"
#include "support/RecordingPanelWriter.h"
#include "support/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// ---- Reading.

// A nesting-result-like document of about megabytes MB: placements with attributes
// and a text each.
const std::string& LargeXmlDocument(int megabytes)
{
    // The text is kept between calls and rebuilt only when a larger one is asked for, so a smaller
    // request after a larger one gets the larger text. A rebuild changes the string that earlier
    // callers hold by reference.
    static std::string document;
    const std::size_t wanted = static_cast<std::size_t>(megabytes) << 20;
    if (document.size() < wanted) {
        document = "<?xml version=\"1.0\"?>\n<MyNestingResult><NestedSheets>";
        // The size is tested once per sheet of 100 placements, so the text overshoots the wanted
        // size by up to a sheet. For 50 the shift gives 52428800 bytes.
        for (int sheet = 0; document.size() < wanted; ++sheet) {
            document += "<Sheet Name=\"Table\">";
            for (int i = 0; i < 100; ++i)
                document += "<Placement Name=\"Panel " + std::to_string(i) +
                            "\" X=\"1234.5\" Y=\"678.9\" Angle=\"1.5707963\" Mirrored=\"False\">note</Placement>";
            document += "</Sheet>";
        }
        document += "</NestedSheets></MyNestingResult>";
    }
    return document;
}

// Adds up the lengths of what the reader reports and keeps nothing else, so that the target costs
// little beside the reading. The bare loop below sums the same kinds of node: names at element
// starts and ends, and texts.
class CountingXmlTarget : public XMLDataTarget {
public:
    void OnStartElement(CString name) override { bytes += name.GetLength(); }
    void OnEndElement(CString name) override { bytes += name.GetLength(); }
    void OnText(CString element, CString text) override { bytes += element.GetLength() + text.GetLength(); }
    long long bytes = 0;
};

void BM_XMLReaderLoadXML(benchmark::State& state)
{
    const std::string& document = LargeXmlDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new target and reader for each pass start the byte count at zero and put their
        // construction inside the measured time, as the bare loop does with its own reader.
        CountingXmlTarget target;
        XMLReader reader(&target);
        benchmark::DoNotOptimize(reader.LoadXML(document.data(), static_cast<unsigned int>(document.size())));
        benchmark::DoNotOptimize(target.bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_XMLReaderLoadXML)->Arg(50)->Unit(benchmark::kMillisecond);

// The same nodes, names and values taken straight from libxml2's reader.
void BM_XmlTextReaderBareLoop(benchmark::State& state)
{
    const std::string& document = LargeXmlDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        xmlTextReaderPtr reader = xmlReaderForMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                                     nullptr, XML_PARSE_NONET);
        long long bytes = 0;
        // The call returns 1 while there is a node, 0 at the end and a negative value on a parse
        // error, so an error also ends the loop, with a smaller byte count.
        while (xmlTextReaderRead(reader) == 1) {
            const int type = xmlTextReaderNodeType(reader);
            if (type == 1 || type == 15) {
                // This call returns an allocated copy of the name that the caller must free, while
                // the value read in the text branch belongs to the reader and must not be freed.
                xmlChar* name = xmlTextReaderName(reader);
                bytes += static_cast<long long>(xmlStrlen(name));
                xmlFree(name);
            } else if (type == 3) {
                bytes += static_cast<long long>(xmlStrlen(xmlTextReaderConstValue(reader)));
            }
        }
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document.size()));
}
BENCHMARK(BM_XmlTextReaderBareLoop)->Arg(50)->Unit(benchmark::kMillisecond);

// ---- The nesting job.

// The reference main cut across into 40 panels, its panel output recorded once.
const std::vector<testsupport::RecordingPanelWriter::Call>& Main40PanelCalls()
{
    // The sail is laid out and developed on the first call only, and both nesting benchmarks fetch
    // the calls before their timed loops, so none of that work is measured. The sail and the
    // recorder end with the lambda; the list of calls is returned by value and outlives them.
    static const std::vector<testsupport::RecordingPanelWriter::Call> calls = [] {
        testsupport::CrossCutSail main(referencedesigns::SailKind::Main, false);
        CSailZoneContents& layout = main.root.GetZoneData();
        layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        layout.SetCrossSeamWidth(testsupport::CrossCutSail::kSeam);
        layout.AddCrossPanels(&main.root, 40, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1, -1,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
        main.pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
        testsupport::RecordingPanelWriter recorder;
        main.pattern.WritePanels(recorder, -1);
        return recorder.calls;
    }();
    return calls;
}

void BM_NestFabJobMain40Panels(benchmark::State& state)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "job.xml";
    const auto& calls = Main40PanelCalls();
    for (auto _ : state) {
        // The writer lives for one iteration, so its construction and destruction are both timed.
        // Each pass writes to the same path in the scratch folder.
        NestFabXMLWriter w(CString(path.c_str()), CString("bench"), false);
        benchreplay::ReplayPanelCalls(w, calls);
    }
}
BENCHMARK(BM_NestFabJobMain40Panels)->Unit(benchmark::kMillisecond);

// The same clusters, parts and Line elements straight through libxml2's text writer.
void BM_NestFabJobBareTextWriter(benchmark::State& state)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "bare.xml";
    const auto& calls = Main40PanelCalls();
    // libxml2 takes strings as unsigned char; the cast changes only the pointer type, not the
    // bytes.
    auto x = [](const char* s) { return reinterpret_cast<const xmlChar*>(s); };
    for (auto _ : state) {
        xmlTextWriterPtr w = xmlNewTextWriterFilename(path.c_str(), 0);
        xmlTextWriterStartDocument(w, nullptr, "utf-8", nullptr);
        xmlTextWriterStartElement(w, x("MyNestingData"));
        xmlTextWriterStartElement(w, x("Parts"));
        // Tells whether a pattern's three elements are open, so that an EndPattern without a
        // StartPattern before it closes nothing.
        bool open = false;
        char value[64];
        // The %f below takes its decimal separator from the numeric locale, so this scope has to
        // cover the whole loop over the calls.
        const platform::CLocaleScope cLocale;
        for (const auto& c : calls) {
            if (c.op == "StartPattern") {
                xmlTextWriterStartElement(w, x("Cluster"));
                xmlTextWriterWriteAttribute(w, x("Name"), x(c.text.c_str()));
                xmlTextWriterStartElement(w, x("Part"));
                xmlTextWriterStartElement(w, x("External"));
                open = true;
            } else if (c.op == "EndPattern" && open) {
                // Three ends match the three starts of StartPattern, innermost first: External,
                // Part, Cluster. An element added there needs an end here.
                xmlTextWriterEndElement(w);
                xmlTextWriterEndElement(w);
                xmlTextWriterEndElement(w);
                open = false;
            } else if ((c.op == "WritePolyLine" || c.op == "WritePolySpline") && !c.layer.empty() &&
                       c.layer[0] == 'c') {
                // A run of n points gives n - 1 Line elements, so 4 points give 3, and no line is
                // added from the last point back to the first. Comparing i + 1 with the size keeps
                // an empty or single-point run from entering the loop; size() - 1 would wrap round
                // for an empty one.
                for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
                    xmlTextWriterStartElement(w, x("Line"));
                    const double v[4] = {c.points[i].x, c.points[i].y, c.points[i + 1].x, c.points[i + 1].y};
                    const char* names[4] = {"X1", "Y1", "X2", "Y2"};
                    for (int k = 0; k < 4; ++k) {
                        // The coordinates are divided by 100 and printed with six decimals: 12345
                        // becomes 123.450000.
                        std::snprintf(value, sizeof value, "%f", v[k] / 100.0);
                        xmlTextWriterWriteAttribute(w, x(names[k]), x(value));
                    }
                    xmlTextWriterEndElement(w);
                }
            }
        }
        // Ending the document also closes the elements still open, here Parts and MyNestingData;
        // freeing the writer then flushes and closes the file.
        xmlTextWriterEndDocument(w);
        xmlFreeTextWriter(w);
    }
}
BENCHMARK(BM_NestFabJobBareTextWriter)->Unit(benchmark::kMillisecond);

// ---- STL.

// Faces of a wavy sheet, so that the normals take work; two facets each.
Point3d StlBenchPoint(int i, int j)
{
    return Point3d(i * 1000.0, j * 1000.0, 5000.0 * std::sin(i * 0.01) * std::cos(j * 0.01));
}

void BM_CSTLWriterFacets(benchmark::State& state)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "facets.stl";
    // The argument counts facets and each face makes two, so 1000000 gives 500000 faces. An odd
    // argument would lose one facet.
    const int faces = static_cast<int>(state.range(0)) / 2;
    const int side = 1000;
    for (auto _ : state) {
        CSTLWriter w(CString(path.c_str()));
        w.StartDocument();
        w.StartBlock(CString("Bench"), CString(""), Point3d(0, 0, 0), Point3d(0, 0, 0));
        for (int f = 0; f < faces; ++f) {
            // Faces fill rows of 1000: f = 1500 gives i = 500 and j = 1.
            const int i = f % side, j = f / side;
            // The corners go in row by row, (i, j), (i + 1, j), (i, j + 1), (i + 1, j + 1), not
            // round the edge of the face.
            w.WriteFace(StlBenchPoint(i, j), StlBenchPoint(i + 1, j), StlBenchPoint(i, j + 1),
                        StlBenchPoint(i + 1, j + 1));
        }
        w.EndBlock(CString("Bench"));
        w.EndDocument();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * faces * 2);
}
BENCHMARK(BM_CSTLWriterFacets)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same facets (points already in file units, a fixed normal) with fprintf.
void BM_STLPlainFprintfFacets(benchmark::State& state)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "plain.stl";
    const int facets = static_cast<int>(state.range(0));
    const int side = 1000;
    for (auto _ : state) {
        platform::TextFileWriter file;
        file.Open(path.c_str());
        {
            const platform::CLocaleScope cLocale;
            std::FILE* f = file.Stream();
            std::fputs("solid Bench\n", f);
            for (int k = 0; k < facets; ++k) {
                // Two successive facets share a face index, which is laid out in rows of 1000 as
                // in the CSTLWriter benchmark: k = 3000 and k = 3001 both give face 1500, so i =
                // 500 and j = 1.
                const int face = k / 2, i = face % side, j = face / side;
                const Point3d a = StlBenchPoint(i, j), b = StlBenchPoint(i + 1, j + (k & 1)),
                              c = StlBenchPoint(i + (k & 1), j + 1);
                std::fprintf(f, "facet normal %g %g %g\n\touter loop\n", 0.0, 0.0, 1.0);
                for (const Point3d* p : {&a, &b, &c})
                    std::fprintf(f, "\t\tvertex %g %g %g\n", p->x / 100.0, p->y / 100.0, p->z / 100.0);
                std::fputs("\tendloop\nendfacet\n", f);
            }
            std::fputs("endsolid Bench\n", f);
        }
        file.Commit();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * facets);
}
BENCHMARK(BM_STLPlainFprintfFacets)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
