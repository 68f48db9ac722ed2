// What every cutting-file writer does with its file: the shared box when it cannot
// be created (then nothing more), a file left unfinished dropped with any earlier
// file of that name kept, a failed completion reported, and line ends inside names
// and texts written as blanks so that no record is split.
#include "CuttingFiles.h"

#include "output/writers/AeronautDXFWriter.h"
#include "output/writers/BellacWriter.h"
#include "output/writers/CORVINDxfWriter.h"
#include "output/writers/GeminiDXFWriter.h"
#include "output/writers/GenericDXFWriter.h"
#include "output/writers/GerberDAZWriter.h"
#include "output/writers/PanelMoldDXFWriter.h"
#include "output/writers/dxfWriter.h"
#include "output/writers/ucWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using cuttingfiles::Chars;

struct WriterKind {
    const char* name;
    std::function<std::unique_ptr<panelWriter>(const std::string& path, const char* second)> make;
    // The file the writer makes for a pattern named "A" from path.
    std::function<std::string(const std::string& path)> fileOf;
};

std::string SameFile(const std::string& path) { return path; }

const std::vector<WriterKind>& AllWriterKinds()
{
    static const std::vector<WriterKind> kinds = {
        {"dxfWriter", [](const std::string& p, const char* s) { return std::make_unique<dxfWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"EssecciDXFWriter", [](const std::string& p, const char* s) { return std::make_unique<EssecciDXFWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"GerberDAZWriter", [](const std::string& p, const char* s) { return std::make_unique<GerberDAZWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"dazWriter", [](const std::string& p, const char* s) { return std::make_unique<dazWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"AeronautDXFWriter", [](const std::string& p, const char* s) { return std::make_unique<AeronautDXFWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"GenericDXFWriter", [](const std::string& p, const char* s) { return std::make_unique<GenericDXFWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"GeminiDXFWriter", [](const std::string& p, const char* s) { return std::make_unique<GeminiDXFWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"CORVINDxfWriter", [](const std::string& p, const char* s) { return std::make_unique<CORVINDxfWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"PanelMoldDXFWriter", [](const std::string& p, const char* s) { return std::make_unique<PanelMoldDXFWriter>(CString(p.c_str()), CString(s), false); }, SameFile},
        {"BellacWriter", [](const std::string& p, const char* s) { return std::make_unique<BellacWriter>(CString(p.c_str()), CString(s), false); },
         [](const std::string& p) { return p.substr(0, p.size() - 4) + "_A.dat"; }},
        {"ucWriter", [](const std::string& p, const char* s) { return std::make_unique<ucWriter>(CString(p.c_str()), CString(s), 1.0, 1.0, false); },
         [](const std::string& p) { return p.substr(0, p.size() - 3) + "_A.uc"; }},
    };
    return kinds;
}

// The path a writer of the kind is given: its own extension, as a host names it.
std::string PathFor(const WriterKind& kind, const std::string& stem)
{
    const std::string name = kind.name;
    if (name == "BellacWriter")
        return stem + ".dat";
    if (name == "ucWriter")
        return stem + ".uc";
    return stem + (name.find("DAZ") != std::string::npos || name == "dazWriter" ? ".daz" : ".dxf");
}

// A document of one pattern with every kind of call; finish false leaves it
// unfinished.
void WriteSample(panelWriter& w, bool finish, const char* text = "A12")
{
    w.StartDocument(0);
    w.StartMoldBlock();
    Chars name("A"), cut("cut"), plot("plot"), label("label"), fibre("fibre"), words(text);
    w.StartPattern(Point2d(0.0, 0.0), 0.0, name, Point2d(0.0, 0.0));
    Point2d line[] = {{0.0, 0.0}, {100000.0, 0.0}, {100000.0, 50000.0}};
    w.WritePolyLine(cut, 1, 1, line, 3, false);
    w.WritePolyLine(plot, 0, 0, line, 2, false);
    w.WritePolyLineFiber(fibre, 0, false, line, 3, 1);
    w.WriteNativeString(label, words, Point2d(1000.0, 1000.0), 0.0, 5000.0);
    if (!finish)
        return;
    w.EndOutline();
    w.EndPattern();
    w.EndMoldBlock();
    w.EndDocument();
}

bool NoTemporaryFiles(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            return false;
    return true;
}

} // namespace

TEST(WriterLifecycleTest, AFileThatCannotBeCreatedShowsTheBoxOnceAndNothingIsWritten)
{
    for (const WriterKind& kind : AllWriterKinds()) {
        platform::CapturingMessageSink sink;
        testsupport::ScratchFolder dir;
        const std::string path = PathFor(kind, dir / "missing/out");
        std::unique_ptr<panelWriter> w = kind.make(path, "job");
        WriteSample(*w, true);
        ASSERT_EQ(sink.Count(), 1) << kind.name;
        const platform::MessageBoxRequest box = sink.Last();
        EXPECT_STREQ(box.caption, "Error");
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONERROR);
        EXPECT_EQ(std::string(box.text),
                  std::string("Error: ") + std::strerror(ENOENT) + " ; creating file " + kind.fileOf(path))
            << kind.name;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << kind.name;
    }
}

// A writer destroyed before its closing call leaves no partial file: an earlier file
// of that name stays as it was.
TEST(WriterLifecycleTest, AnUnfinishedFileIsDroppedAndTheEarlierOneKept)
{
    for (const WriterKind& kind : AllWriterKinds()) {
        platform::CapturingMessageSink sink;
        testsupport::ScratchFolder dir;
        const std::string path = PathFor(kind, dir / "out");
        const std::string target = kind.fileOf(path);
        {
            std::unique_ptr<panelWriter> w = kind.make(path, "job");
            WriteSample(*w, true);
        }
        const std::string earlier = testsupport::ScratchFolder::ReadBytes(target);
        ASSERT_FALSE(earlier.empty()) << kind.name;
        {
            std::unique_ptr<panelWriter> w = kind.make(path, "other");
            WriteSample(*w, false, "ZZZ");
        }
        EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(target), earlier) << kind.name;
        EXPECT_TRUE(NoTemporaryFiles(dir.Path())) << kind.name;
        EXPECT_EQ(sink.Count(), 0) << kind.name;
    }
}

// A file whose completion fails (here its folder went away while it was written)
// is reported with the same box instead of vanishing in silence.
TEST(WriterLifecycleTest, AFailedCompletionShowsTheBox)
{
    for (const WriterKind& kind : AllWriterKinds()) {
        platform::CapturingMessageSink sink;
        testsupport::ScratchFolder dir;
        std::filesystem::create_directories(dir / "gone");
        const std::string path = PathFor(kind, dir / "gone/out");
        std::unique_ptr<panelWriter> w = kind.make(path, "job");
        WriteSample(*w, false);
        std::filesystem::remove_all(dir / "gone");
        w->EndOutline();
        w->EndPattern();
        w->EndMoldBlock();
        w->EndDocument();
        ASSERT_EQ(sink.Count(), 1) << kind.name;
        EXPECT_NE(std::string(sink.Last().text).find(" ; creating file " + kind.fileOf(path)), std::string::npos)
            << kind.name;
    }
}

// A line end in a name or a text would split a DXF group from its value, a DAZ
// record from its points: it goes out as a blank.
TEST(WriterLifecycleTest, LineEndsInNamesAndTextsBecomeBlanks)
{
    struct Case {
        const char* writer;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"dxfWriter", {"999\nj b VeltStudio DXFWriter\n", "1\nA 1 2\n"}},
        {"EssecciDXFWriter", {"999\nj b VeltStudio EssecciDXFWriter\n", "1\nA 1 2\n"}},
        {"AeronautDXFWriter", {"1\nA 1 2\n"}},
        {"GerberDAZWriter", {"A 3 j b 0 0 0 0 0 0\n", "A 5 A 1 2 ("}},
        {"dazWriter", {"A 3 j b 0 0 0 0 0 0\n", "A 5 A 1 2 ("}},
    };
    for (const Case& c : cases) {
        for (const WriterKind& kind : AllWriterKinds()) {
            if (std::string(kind.name) != c.writer)
                continue;
            testsupport::ScratchFolder dir;
            const std::string path = PathFor(kind, dir / "out");
            std::unique_ptr<panelWriter> w = kind.make(path, "j\nb");
            WriteSample(*w, true, "A\r1\n2");
            const std::string text = cuttingfiles::TextOf(path);
            for (const std::string& piece : c.expected)
                EXPECT_NE(text.find(piece), std::string::npos) << c.writer << "\n" << text;
        }
    }
}
