// The AAMA cutting writer's pattern files, byte for byte: their names, header and
// layer table, each line kind on its layer, texts, thinned fibres, 3D lines, the
// pattern's turn, a file left open at the end, and files that cannot be created.
#include "exchange/AAMAdxfWriter.h"

#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/CapturedFile.h"
#include "support/FileReaders.h"
#include "support/ScratchFolder.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace aamadxfwritertest {

using testsupport::CrLfLines;
using testsupport::ScratchFolder;
using testsupport::SettingScope;

// The writer's methods take non-const text. The arguments here are mostly string literals, so
// writing through the returned pointer would be undefined behaviour.
char* AamaText(const char* text) { return const_cast<char*>(text); }

// Cut and plot layers named CUT and PLOT in colours 5 and 7, drawings in mm, patterns
// turned as they lie.
class AAMAdxfWriterTest : public ::testing::Test {
protected:
    AAMAdxfWriterTest()
    {
        // The layer names are global settings, so the old ones are kept before they are replaced
        // and put back by the destructor; otherwise later tests would see CUT and PLOT.
        GlobalSettings* s = GetGlobalSettings();
        m_cut = s->GetDXFCutLayerName();
        m_plot = s->GetDXFPlotLayerName();
        s->SetDXFCutLayerName("CUT");
        s->SetDXFPlotLayerName("PLOT");
    }
    ~AAMAdxfWriterTest() override
    {
        GetGlobalSettings()->SetDXFCutLayerName(m_cut);
        GetGlobalSettings()->SetDXFPlotLayerName(m_plot);
    }

    // These colours appear as group 62 of the lines on the two layers. The layer table does not
    // use them: it lists colour 1 for its layers.
    SettingScope<int> m_cutColour{&GlobalSettings::GetDXFCutColour, &GlobalSettings::SetDXFCutColour, 5};
    SettingScope<int> m_plotColour{&GlobalSettings::GetDXFPlotColour, &GlobalSettings::SetDXFPlotColour, 7};
    // In mm output a model unit is a hundredth of a millimetre, so 1000 is written as 10.0000.
    SettingScope<GlobalSettings::UiUnits_t> m_units{&GlobalSettings::GetDXFUnits, &GlobalSettings::SetDXFUnits,
                                                    GlobalSettings::UNITS_MM};
    SettingScope<bool> m_aligned{&GlobalSettings::GetDXFAlignedOutput, &GlobalSettings::SetDXFAlignedOutput, false};
    ScratchFolder m_folder;

private:
    CString m_cut, m_plot;
};

TEST_F(AAMAdxfWriterTest, APatternFileHoldsItsLayersAndEveryLineOnTheLayerItsNameSelects)
{
    AAMAdxfWriter w((m_folder / "sail.dxf").c_str(), "", false);
    w.StartDocument(0);
    // Neither (999, 999) nor (-5, 5) shows in the expected coordinates: with a turn of 0 the
    // points are only scaled.
    w.StartPattern(Point2d(999, 999), 0.0, AamaText("Head patch/2"), Point2d(-5, 5));
    Point2d outline[3] = {{0, 0}, {1000, 0}, {1000, 500}};
    // The layer name is matched without regard to case. With the last argument true this line
    // comes out last point first, so (1000, 500) leads as 10.0000, 5.0000.
    w.WritePolyLine(AamaText("Cut"), 1, 0, outline, 3, true);
    Point2d seam[2] = {{0, 0}, {100, 0}};
    w.WritePolyLine(AamaText("plot"), 1, 1, seam, 2, false);
    // The count of 1 leaves a single point, which makes no line: the expected text goes straight
    // from the PLOT line to the spline.
    w.WritePolyLine(AamaText("ref"), 1, 1, seam, 1, false);
    Point2d curve[2] = {{0, 0}, {200, 0}};
    // A spline through two points is written as a plain two-vertex line. Its order stays as given
    // although the last argument is true, and the 2 becomes its colour.
    w.WritePolySpline(AamaText("ref"), 1, 2, curve, 2, true);
    // The label goes to layer 19 in colour 3. Its height is scaled like a coordinate, 500 to
    // 5.0000.
    w.WriteString("ref", AamaText("label"), AamaText("Sail 1"), Point2d(100, 200), 0.0, 500);
    w.StartFibers();
    w.StartFiberGroup(AamaText("g"), 3);
    // (0.5, 0) is too close to (0, 0), and (2.6, 0) takes the place of (2, 0).
    Point2d fibre[4] = {{0, 0}, {0.5, 0}, {2, 0}, {2.6, 0}};
    // 2.6 is just 0.6 beyond 2, but as the last point it has to stay so that the fibre keeps its
    // end. With group and last argument 3 the layer is 1003 and the colour 26.
    w.WritePolyLineFiber(AamaText("fibre"), 0, false, fibre, 4, 3);
    w.EndFiberGroup();
    Point3i line3d[2] = {{100, 50, 200}, {300, 0, 400}};
    // Height is y in the model but group 30 in the file, so (100, 50, 200) becomes 1.0000, 2.0000,
    // 0.5000. Group 70 with value 8 marks a 3D polyline. The points keep their order here despite
    // the true.
    w.WritePolyLine3d(AamaText("cut"), 1, 0, line3d, 2, true);
    w.EndPattern();
    w.EndDocument();

    const std::string file = m_folder / "sail_Head_patch_2.dxf";
    // A DXF file alternates group codes and values, one per line, so the strings below read in
    // pairs. A value added without its code would shift the meaning of what follows.
    const std::string expected = CrLfLines({
        "999", file + " VeltStudio AAMA DXFWriter",
        "0", "SECTION", "2", "HEADER", "0", "ENDSEC",
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "16",
        "0", "LAYER", "2", "CUT", "70", "64", "62", "1", "6", "CONTINUOUS",
        "0", "LAYER", "2", "PLOT", "70", "64", "62", "1", "6", "CONTINUOUS",
        "0", "LAYER", "2", "19", "70", "64", "62", "1", "6", "CONTINUOUS",
        "0", "ENDTAB", "0", "ENDSEC",
        "0", "SECTION", "2", "ENTITIES",
        "0", "POLYLINE", "8", "CUT", "62", "5", "66", "1", "6", "CONTINUOUS",
        "0", "VERTEX", "8", "CUT", "10", "10.0000", "20", "5.0000",
        "0", "VERTEX", "8", "CUT", "10", "10.0000", "20", "0.0000",
        "0", "VERTEX", "8", "CUT", "10", "0.0000", "20", "0.0000",
        "0", "SEQEND",
        "0", "POLYLINE", "8", "PLOT", "62", "7", "66", "1", "6", "CONTINUOUS",
        "0", "VERTEX", "8", "PLOT", "10", "0.0000", "20", "0.0000",
        "0", "VERTEX", "8", "PLOT", "10", "1.0000", "20", "0.0000",
        "0", "SEQEND",
        "0", "POLYLINE", "8", "1", "62", "2", "66", "1", "6", "CONTINUOUS",
        "0", "VERTEX", "8", "1", "10", "0.0000", "20", "0.0000",
        "0", "VERTEX", "8", "1", "10", "2.0000", "20", "0.0000",
        "0", "SEQEND",
        "0", "TEXT", "8", "19", "62", "3", "10", "1.0000", "20", "2.0000", "40", "5.0000", "50", "0.0000",
        "1", "Sail 1",
        "0", "POLYLINE", "8", "1003", "62", "26", "66", "1", "6", "CONTINUOUS",
        "0", "VERTEX", "8", "1003", "10", "0.0000", "20", "0.0000",
        "0", "VERTEX", "8", "1003", "10", "0.0260", "20", "0.0000",
        "0", "SEQEND",
        "0", "POLYLINE", "8", "CUT", "62", "5", "66", "1", "6", "CONTINUOUS", "70", "8",
        "0", "VERTEX", "8", "CUT", "10", "1.0000", "20", "2.0000", "30", "0.5000",
        "0", "VERTEX", "8", "CUT", "10", "3.0000", "20", "4.0000", "30", "0.0000",
        "0", "SEQEND",
        "0", "ENDSEC", "0", "EOF",
    });
    EXPECT_EQ(ScratchFolder::ReadBytes(file), expected);
    EXPECT_TRUE(testsupport::EzdxfAccepts(file));
    // One file in the folder means that sail.dxf itself is not created; the document path just
    // lends its folder and prefix to the pattern files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST_F(AAMAdxfWriterTest, ATurnedPatternTurnsItsPointsAndItsTexts)
{
    AAMAdxfWriter w((m_folder / "sail.dxf").c_str(), "", false);
    w.StartDocument(0);
    // The pattern's turn is in degrees but a text's angle is in radians: pi / 2 is 90, and 90 + 10
    // gives the 100.0000 looked for below.
    w.StartPattern(Point2d(0, 0), 10.0, AamaText("p"), Point2d(0, 0));
    w.WriteString("ref", AamaText("label"), AamaText("T"), Point2d(0, 0), modelunits::kFullPi / 2, 100);
    w.EndPattern();
    const std::string text = ScratchFolder::ReadBytes(m_folder / "sail_p.dxf");
    EXPECT_NE(text.find("50\r\n100.0000\r\n1\r\nT\r\n"), std::string::npos);

    // Aligned output writes every pattern as it lies.
    SettingScope<bool> aligned(&GlobalSettings::GetDXFAlignedOutput, &GlobalSettings::SetDXFAlignedOutput, true);
    // The writer was built before the setting changed, so the setting has to be read later than
    // construction. The turn of 10 is now ignored and the text stays at 90.
    w.StartPattern(Point2d(0, 0), 10.0, AamaText("q"), Point2d(0, 0));
    w.WriteString("ref", AamaText("label"), AamaText("T"), Point2d(0, 0), modelunits::kFullPi / 2, 100);
    w.EndPattern();
    EXPECT_NE(ScratchFolder::ReadBytes(m_folder / "sail_q.dxf").find("50\r\n90.0000\r\n"), std::string::npos);
}

TEST_F(AAMAdxfWriterTest, FibresCloseToTheirStartTheNoFibresFlagAndOnePointLinesWriteLittleOrNothing)
{
    AAMAdxfWriter w((m_folder / "sail.dxf").c_str(), "", false);
    w.StartDocument(0);
    w.StartPattern(Point2d(0, 0), 0.0, AamaText("f"), Point2d(0, 0));
    // The last point is sqrt(0.49 + 0.25) = 0.86 from the start, still too close to be added. It
    // replaces the last point kept, which here is the start itself, and so one vertex remains.
    Point2d near[3] = {{0, 0}, {0.5, 0}, {0.7, 0.5}};
    w.WritePolyLineFiber(AamaText("fibre"), 0, false, near, 3, 0);
    // From here on fibres are dropped whatever their length, in 2D and 3D alike; the one written
    // before stays in the file.
    w.SetNoFibers(true);
    Point2d far[2] = {{0, 0}, {500, 0}};
    w.WritePolyLineFiber(AamaText("fibre"), 0, false, far, 2, 0);
    Point3d far3d[2] = {{0, 0, 0}, {500, 0, 0}};
    w.WritePolyLineFiber3d(AamaText("fibre"), 0, false, far3d, 2, 0);
    // The flag does not concern a cut line. This one is left out because its count is 1, although
    // the array holds two points.
    w.WritePolyLine(AamaText("cut"), 0, 0, far, 1, false);
    w.EndPattern();
    const std::string text = ScratchFolder::ReadBytes(m_folder / "sail_f.dxf");
    // The header holds the scratch folder's path, so the comparison starts at the entities.
    const std::string entities = text.substr(text.find("ENTITIES"));
    // One POLYLINE: the near fibre as its last point alone, on layer 1 in colour 20.
    EXPECT_EQ(entities, CrLfLines({"ENTITIES", "0", "POLYLINE", "8", "1", "62", "20", "66", "1", "6", "CONTINUOUS", "0",
                                   "VERTEX", "8", "1", "10", "0.0070", "20", "0.0050", "0", "SEQEND", "0", "ENDSEC", "0",
                                   "EOF"}));
}

TEST_F(AAMAdxfWriterTest, PatternNamesBecomeSafeFileNamesBesideTheDocument)
{
    // Separators and control characters become underscores. The literal is split after \x7f
    // because a hex escape would otherwise take in the d. The longest name is held to 299
    // characters: 10 of prefix and 289 of the n's.
    const struct {
        const char* path;
        std::string pattern;
        std::string file;
    } cases[] = {
        {"C:\\out\\sail.dxf", "Head patch/2", "C:\\out\\sail_Head_patch_2.dxf"},
        {"/out/sail.dxf", "a\\b\tc\x7f" "d", "/out/sail_a_b_c_d.dxf"},
        // A path too short for an extension leaves no prefix.
        {"ab", "x", "_x.dxf"},
        {"/out/sail.dxf", "", "/out/sail_.dxf"},
        {"/out/sail.dxf", std::string(400, 'n'), ("/out/sail_" + std::string(400, 'n')).substr(0, 299)},
    };
    // The folders in these paths need not exist: starting a document opens no file, and asking for
    // a name just builds the text.
    for (const auto& c : cases) {
        AAMAdxfWriter w(c.path, "", false);
        w.StartDocument(0);
        EXPECT_EQ(std::string(w.PatternFileName(c.pattern.c_str()).GetString()), c.file) << c.path;
    }
}

TEST_F(AAMAdxfWriterTest, APatternFileLeftOpenEndsWithASecondEmptyEntitySection)
{
    AAMAdxfWriter w((m_folder / "sail.dxf").c_str(), "", false);
    w.StartDocument(0);
    w.StartPattern(Point2d(0, 0), 0.0, AamaText("open"), Point2d(0, 0));
    // Without EndPattern the pattern's section is still open. EndDocument closes it, then writes a
    // section of its own and the end mark into the same file.
    w.EndDocument();
    const std::string text = ScratchFolder::ReadBytes(m_folder / "sail_open.dxf");
    // Taking the text from the first entity section to the end of the file also shows that nothing
    // follows EOF.
    EXPECT_EQ(text.substr(text.find("0\r\nSECTION\r\n2\r\nENTITIES")),
              CrLfLines({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0",
                         "ENDSEC", "0", "EOF"}));
}

TEST_F(AAMAdxfWriterTest, APatternFileThatCannotBeCreatedShowsTheBoxAndTheNextPatternTriesAgain)
{
    // Set up ahead of the writer so that its error boxes are caught here instead of being shown.
    platform::CapturingMessageSink sink;
    const std::string path = m_folder / "missing/sail.dxf";
    AAMAdxfWriter w(path.c_str(), "", false);
    w.StartDocument(0);
    Point2d line[2] = {{0, 0}, {1, 0}};
    // The calls after a failed start must do nothing: two patterns give two boxes in total, so the
    // line, text and end calls add none.
    for (const char* name : {"one", "two"}) {
        w.StartPattern(Point2d(0, 0), 0.0, AamaText(name), Point2d(0, 0));
        w.WritePolyLine(AamaText("cut"), 0, 0, line, 2, false);
        w.WriteString("ref", AamaText("label"), AamaText("x"), Point2d(0, 0), 0.0, 1.0);
        w.EndPattern();
    }
    w.EndDocument();
    // Asserted because Last() is read next. The last box names sail_two.dxf, which proves that the
    // first failure did not stop the second attempt.
    ASSERT_EQ(sink.Count(), 2);
    EXPECT_STREQ(sink.Last().caption, "Error");
    EXPECT_NE(std::string(sink.Last().text).find(" ; creating file " + (m_folder / "missing/sail_two.dxf")),
              std::string::npos);
    // The writer reports the missing folder and does not create it.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "missing"));
}

} // namespace aamadxfwritertest
