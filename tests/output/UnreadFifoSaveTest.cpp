// The 3D, exchange and operating-set writers with a FIFO in place of their file: one
// that no program reads cannot take the save, and the writer says so in the writers'
// box naming the file, as it does for a file it cannot create; one that is read gets
// the whole file and no box.
#include "document/COpSetRecord.h"
#include "document/CSailMeshRecord.h"
#include "exchange/AAMAdxfWriter.h"
#include "exchange/CDXFRenderer.h"
#include "exchange/CSTEPRenderer.h"
#include "exchange/GraphCamDXFWriter.h"
#include "output/writers/CSTLWriter.h"
#include "output/writers/CSailPrintRenderer.h"
#include "platform/CapturingMessageSink.h"
#include "support/FifoReader.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Longer than any of these small saves takes, short enough that a save that waits
// for a reader fails the test instead of hanging it.
constexpr std::chrono::seconds kUnreadFifoDeadline{10};

void DrawOneFace(MeshWriter& writer)
{
    writer.StartDocument();
    writer.StartBlock(CString("b"), CString("0"), Point3d(0, 0, 0), Point3d(0, 0, 0));
    writer.WriteFace(Point3d(0, 0, 0), Point3d(100000, 0, 0), Point3d(0, 0, 100000), Point3d(100000, 0, 100000));
    writer.EndBlock(CString("b"));
    writer.EndDocument();
}

void CutOnePattern(panelWriter& writer)
{
    char name[] = "A";
    writer.StartDocument(0);
    writer.StartPattern(Point2d(0, 0), 0.0, name, Point2d(0, 1));
    writer.EndPattern();
    writer.EndDocument();
}

CSailMeshRecord* UnreadFifoMesh()
{
    const std::vector<Point3d> grid = {{0, 0, 1}, {2, 0, 1}, {0, 0, 5}, {1, 0, 5}};
    auto* mesh = new CSailMeshRecord("Main", grid.data(), 2, 2, CBasicSail::Main);
    mesh->SetTotalArea(30);
    return mesh;
}

struct UnreadFifoWriter {
    const char* name;
    const char* fifo; // the file the writer makes, in place of which the FIFO stands
    std::function<void(const std::string& folder)> write;
};

const std::vector<UnreadFifoWriter>& UnreadFifoWriters()
{
    static const std::vector<UnreadFifoWriter> writers = {
        {"3D DXF", "out.dxf", [](const std::string& f) { CDXFRenderer w((f + "/out.dxf").c_str()); DrawOneFace(w); }},
        {"sail print", "out.dxf",
         [](const std::string& f) { CSailPrintRenderer w((f + "/out.dxf").c_str()); DrawOneFace(w); }},
        {"STEP", "out.step", [](const std::string& f) { CSTEPRenderer w((f + "/out.step").c_str()); DrawOneFace(w); }},
        {"STL", "out.stl", [](const std::string& f) { CSTLWriter w((f + "/out.stl").c_str()); DrawOneFace(w); }},
        {"GraphCam", "out.dxf",
         [](const std::string& f) { GraphCamDXFWriter w((f + "/out.dxf").c_str(), "", false); CutOnePattern(w); }},
        {"AAMA pattern", "out_A.dxf",
         [](const std::string& f) { AAMAdxfWriter w((f + "/out.dxf").c_str(), "", false); CutOnePattern(w); }},
        {"operating set summary", "out.tfa",
         [](const std::string& f) {
             COpSetRecord set("Run", 1, 1);
             set.GetMeshRecord().AddSailMesh(UnreadFifoMesh());
             set.ExportTFA((f + "/out.tfa").c_str());
         }},
        {"sail mesh STL", "out.stl",
         [](const std::string& f) {
             COpSetRecord set("Run", 1, 1);
             set.GetMeshRecord().AddSailMesh(UnreadFifoMesh());
             set.ExportSTL((f + "/out.stl").c_str(), false, 0.0);
         }},
        {"sail mesh grid", "out.x",
         [](const std::string& f) {
             COpSetRecord set("Run", 1, 1);
             set.GetMeshRecord().AddSailMesh(UnreadFifoMesh());
             set.ExportSTL((f + "/out.stl").c_str(), false, 0.0);
         }},
    };
    return writers;
}

// Runs the writer; one that waits for a reader instead of refusing at once fails the
// test at the deadline and is then given a reader, so that it ends.
void WriteWithinTheDeadline(const UnreadFifoWriter& writer, const std::string& folder, const std::string& fifo)
{
    std::future<void> save = std::async(std::launch::async, writer.write, folder);
    if (save.wait_for(kUnreadFifoDeadline) == std::future_status::ready)
        return save.get();
    ADD_FAILURE() << writer.name << " waited for a reader of " << fifo;
    testsupport::FifoReader release(fifo, kUnreadFifoDeadline);
    save.get();
}

bool IsUnreadFifo(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace

TEST(UnreadFifoSaveTest, AWriterSaysItCannotSaveIntoAFifoNoProgramReads)
{
    for (const UnreadFifoWriter& writer : UnreadFifoWriters()) {
        platform::CapturingMessageSink sink;
        testsupport::ScratchFolder folder;
        const std::string fifo = folder / writer.fifo;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << writer.name;
        WriteWithinTheDeadline(writer, folder.Path(), fifo);
        EXPECT_EQ(sink.Count(), 1) << writer.name;
        EXPECT_EQ(std::string(sink.Last().text),
                  std::string("Error: no program is reading it (") + std::strerror(ENXIO) + ") ; creating file " + fifo)
            << writer.name;
        EXPECT_TRUE(IsUnreadFifo(fifo)) << writer.name;
    }
}

TEST(UnreadFifoSaveTest, AFifoThatIsReadGetsTheWholeFileAndNoBox)
{
    for (const UnreadFifoWriter& writer : UnreadFifoWriters()) {
        platform::CapturingMessageSink sink;
        testsupport::ScratchFolder folder;
        const std::string fifo = folder / writer.fifo;
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0) << writer.name;
        testsupport::FifoReader reader(fifo, kUnreadFifoDeadline);
        ASSERT_TRUE(reader.IsOpen()) << writer.name;
        writer.write(folder.Path());
        EXPECT_FALSE(reader.Received().empty()) << writer.name;
        EXPECT_EQ(sink.Count(), 0) << writer.name;
    }
}
