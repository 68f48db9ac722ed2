// The reference main cut into two panels and written through the pattern's panel
// output by every writer, proven byte for byte against the stored files (the DXF
// files among them are also read back by an independent reader, CheckDxfFiles.py).
#include "CuttingFiles.h"

#include "output/writers/AeronautDXFWriter.h"
#include "output/writers/BellacWriter.h"
#include "output/writers/CORVINDxfWriter.h"
#include "output/writers/GeminiDXFWriter.h"
#include "output/writers/GenericDXFWriter.h"
#include "output/writers/GerberDAZWriter.h"
#include "output/writers/NestFabXMLWriter.h"
#include "output/writers/PanelMoldDXFWriter.h"
#include "output/writers/dxfWriter.h"
#include "output/writers/psxmlWriter.h"
#include "output/writers/ucWriter.h"
#include "support/FileReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using cuttingfiles::MatchesGolden;

// One main shared by the tests of this file: its development is the slow part.
cuttingfiles::TwoPanelMain& SharedMain()
{
    // Built on the first call and kept until the program ends, so a run filtered to the hand-made
    // DXF test never pays for it. The tests that write it share one object, so a change made to it
    // in one test would reach the next.
    static cuttingfiles::TwoPanelMain main;
    return main;
}

std::vector<std::string> SortedFiles(const std::string& folder)
{
    // Bare names without the folder, because the caller uses the same string for the written file
    // and for its stored counterpart.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting keeps the comparisons, and the failures they
    // print, in the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ReferenceMainOutputTest, EveryWholeFileWriterMatchesItsStoredFile)
{
    // The golden name does double duty: it is the file written in the scratch folder and the
    // stored file it is compared with, so its extension must suit the writer.
    struct Case {
        const char* golden;
        std::function<std::unique_ptr<panelWriter>(const CString&)> make;
    };
    // The lambdas below capture this by reference, so it must outlive the table. The layered
    // writers put the job text into the file, so another wording here would no longer match their
    // stored bytes.
    const CString job("Reference main");
    const Case cases[] = {
        {"main-layered.dxf", [&](const CString& p) { return std::make_unique<dxfWriter>(p, job, false); }},
        {"main-essecci.dxf", [&](const CString& p) { return std::make_unique<EssecciDXFWriter>(p, job, false); }},
        {"main-block.dxf", [&](const CString& p) { return std::make_unique<AeronautDXFWriter>(p, job, false); }},
        {"main-generic.dxf", [&](const CString& p) { return std::make_unique<GenericDXFWriter>(p, job, false); }},
        {"main-gemini.dxf", [&](const CString& p) { return std::make_unique<GeminiDXFWriter>(p, job, false); }},
        {"main-corvin.dxf", [&](const CString& p) { return std::make_unique<CORVINDxfWriter>(p, job, false); }},
        {"main-gerber.daz", [&](const CString& p) { return std::make_unique<GerberDAZWriter>(p, job, false); }},
        {"main.daz", [&](const CString& p) { return std::make_unique<dazWriter>(p, job, false); }},
        // The XML files keep libxml2's LF line ends.
        {"main.psxml", [&](const CString& p) { return std::make_unique<psxmlWriter>(p, job, false); }},
        {"main-nest.xml", [&](const CString& p) { return std::make_unique<NestFabXMLWriter>(p, job, false); }},
    };
    for (const Case& c : cases) {
        // Declared before the writer, so the writer is destroyed first, while its folder still
        // exists.
        testsupport::ScratchFolder dir;
        const std::string path = dir / c.golden;
        std::unique_ptr<panelWriter> w = c.make(CString(path.c_str()));
        SharedMain().Write(*w);
        EXPECT_TRUE(MatchesGolden(path, c.golden));
    }
}

TEST(ReferenceMainOutputTest, PerPanelWritersMakeOneStoredFilePerPanel)
{
    for (bool bellac : {true, false}) {
        testsupport::ScratchFolder dir;
        std::unique_ptr<panelWriter> w;
        if (bellac)
            w = std::make_unique<BellacWriter>(CString((dir / "main.dat").c_str()), CString("job"), false);
        else
            w = std::make_unique<ucWriter>(CString((dir / "main.uc").c_str()), CString("job"), 1000.0, 1000.0, false);
        SharedMain().Write(*w);
        // The writer is still alive here, so both files must already stand under their final
        // names. The listing takes in whatever the folder holds: a leftover temporary file would
        // make three and fail the count.
        const std::vector<std::string> files = SortedFiles(dir.Path());
        ASSERT_EQ(files.size(), 2u) << (bellac ? "Bellac" : "uc");
        for (const std::string& name : files)
            EXPECT_TRUE(MatchesGolden(dir / name, name));
    }
}

// Hand-made files the DXF reader check opens besides the main's: an empty layered
// document, and a panel mold of two mold blocks with closed 3D outlines and fibres.
TEST(ReferenceMainOutputTest, HandMadeDxfFilesMatchTheirStoredFiles)
{
    testsupport::ScratchFolder dir;
    {
        // The inner scope destroys this writer before its file is compared. No pattern comes
        // between start and end, so the file holds just what the writer puts out for a document
        // without panels.
        dxfWriter empty(CString((dir / "layered-empty.dxf").c_str()), CString("empty"), false);
        empty.StartDocument(0);
        empty.EndDocument();
    }
    EXPECT_TRUE(MatchesGolden(dir / "layered-empty.dxf", "layered-empty.dxf"));

    PanelMoldDXFWriter mold(CString((dir / "mold-3d.dxf").c_str()), CString("mold"), false);
    mold.StartDocument(0);
    cuttingfiles::Chars name("P"), cut("cut"), plot("plot"), fibre("fibre"), label("label"), text("M1");
    for (int block = 0; block < 2; ++block) {
        mold.StartMoldBlock();
        for (int pattern = 0; pattern < 2; ++pattern) {
            // The origins step by 200000 in x and 300000 in y: (0, 0), (200000, 0), (0, 300000),
            // (200000, 300000). The four patterns share the name "P", so the stored file also
            // covers a repeated name, both within a block and across blocks.
            mold.StartPattern(Point2d(pattern * 200000.0, block * 300000.0), 10.0, name, Point2d(0.0, 0.0));
            // Two open runs make one closed outline: bottom ends at (100000, 3000, 100000), where
            // top starts, and top ends at bottom's first point. The corners lie on the tilted
            // plane y = 0.02x + 0.01z, for example 2000 + 1000 = 3000 at the shared corner.
            Point3i bottom[] = {{0, 0, 0}, {100000, 2000, 0}, {100000, 3000, 100000}};
            Point3i top[] = {{100000, 3000, 100000}, {0, 1000, 100000}, {0, 0, 0}};
            mold.WritePolyLine3d(cut, 1, 0, bottom, 3, false);
            mold.WritePolyLine3d(cut, 1, 0, top, 3, false);
            mold.EndOutline();
            // Halfway up the outline and on the same plane: y is 500 at x = 0 and 2000 + 500 =
            // 2500 at x = 100000.
            Point3i seam[] = {{0, 500, 50000}, {100000, 2500, 50000}};
            mold.WritePolyLine3d(plot, 0, 0, seam, 2, false);
            // The middle point leaves the panel's plane, which has y = 900 at x = z = 30000, so
            // the fibre is a true 3D path and not a straight line in the panel.
            Point3d path[] = {{0.0, 0.0, 0.0}, {30000.0, 100.0, 30000.0}, {100000.0, 3000.0, 100000.0}};
            mold.WritePolyLineFiber3d(fibre, 0, false, path, 3, 2);
            mold.WriteNativeString(label, text, Point2d(50000.0, 50000.0), 0.0, 5000.0);
            mold.EndPattern();
        }
        mold.EndMoldBlock();
    }
    mold.EndDocument();
    EXPECT_TRUE(MatchesGolden(dir / "mold-3d.dxf", "mold-3d.dxf"));
}

// A strict reader numbers the INSERTs it reads from its own handle seed: no block of
// the layered files may carry a number it hands out, or the reader's audit drops the
// panel. Eleven panels, as many as the reference main's cross cut, in both forms.
TEST(ReferenceMainOutputTest, AStrictReaderKeepsEveryPanelOfTheLayeredForms)
{
    testsupport::CrossCutSail main{referencedesigns::SailKind::Main, false};
    CSailZoneContents& layout = main.root.GetZoneData();
    layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    layout.SetCrossSeamWidth(testsupport::CrossCutSail::kSeam);
    layout.AddCrossPanels(&main.root, 11, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1, -1,
                          PanelEnums::MATERIAL_ALIGNMENT_0);
    main.pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
    // The expected reader output below has this count written into it, so a layout that yields
    // another number stops here and not as a puzzling mismatch later.
    ASSERT_EQ(main.root.GetTotalNumPanels(), 11);

    // The audit must run before the counting, since that is where a clashing INSERT is dropped.
    // Sorted lists keep duplicates, so a panel lost or inserted twice shows: one dropped INSERT
    // would print "11 10 False".
    const std::string script = "import sys, ezdxf\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "doc.audit()\n"
                               "blocks = sorted(b.name for b in doc.blocks if b.name.startswith(\"Panel\"))\n"
                               "inserted = sorted(e.dxf.name for e in doc.modelspace() if e.dxftype() == \"INSERT\")\n"
                               "print(len(blocks), len(inserted), blocks == inserted)\n";
    const CString job("Reference main");
    for (bool essecci : {false, true}) {
        testsupport::ScratchFolder dir;
        const std::string path = dir / "main.dxf";
        std::unique_ptr<panelWriter> w;
        if (essecci)
            w = std::make_unique<EssecciDXFWriter>(CString(path.c_str()), job, false);
        else
            w = std::make_unique<dxfWriter>(CString(path.c_str()), job, false);
        w->StartDocument(0);
        main.pattern.WritePanels(*w, -1);
        // The reader opens the file while the writer still exists, so this closing call, not the
        // destructor, has to complete it.
        w->EndDocument();
        std::string output;
        // An uncaught Python error, such as a missing ezdxf or an unreadable file, gives a nonzero
        // exit status; the captured output is then shown and the comparison is not reached.
        ASSERT_EQ(testsupport::RunSystemPython(script, path, output), 0) << output;
        EXPECT_EQ(output, "11 11 True\n") << (essecci ? "Essecci" : "layered");
    }
}
