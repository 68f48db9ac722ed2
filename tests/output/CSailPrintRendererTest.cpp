// The sail print: the 3D DXF writer's entities straight in ENTITIES on layer "0",
// never a block, in a file an independent DXF reader opens.
#include "output/writers/CSailPrintRenderer.h"

#include "CuttingFiles.h"

#include "support/FileReaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Drives the print renderer through document, block and entity calls and inspects the finished
// text and the message box. The first test pins the start and the end of the file, the layer of
// its three entities and the lack of any block records. The second aims at a folder that does not
// exist and expects one box and no file.
TEST(CSailPrintRendererTest, EntitiesGoStraightIntoEntitiesOnLayerZeroWithoutBlocks)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "print.dxf";
    CSailPrintRenderer print(CString(path.c_str()));
    print.StartDocument();
    // The model writes blocks on its own layers; the print keeps none of them.
    print.StartBlock(CString("Sail"), CString("SAIL"), Point3d(0, 0, 0), Point3d(0, 0, 0));
    print.WriteFace(Point3d(0, 0, 0), Point3d(100000, 0, 0), Point3d(0, 100000, 0), Point3d(100000, 100000, 0));
    Point3d line[] = {{0, 0, 0}, {50000, 50000, 0}, {100000, 0, 0}};
    print.WritePolyLine(line, 3);
    print.EndBlock(CString("Sail"));
    print.StartBlock(CString("Battens"), CString("BATTENS"), Point3d(0, 0, 0), Point3d(0, 0, 0));
    print.WriteLine(Point3d(0, 0, 0), Point3d(0, 100000, 0));
    print.EndBlock(CString("Battens"));
    print.EndDocument();

    const std::string text = cuttingfiles::TextOf(path);
    const std::string head = "999\n" + path + " VeltStudio DXFWriter\n0\nSECTION\n2\nHEADER\n0\nENDSEC\n"
                             "0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n";
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    const std::string end = "0\nENDSEC\n0\nEOF\n";
    // Without this stop, a text shorter than the ending would make the subtraction wrap round and
    // substr throw.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // The line ends on both sides keep this from matching the BLOCKS section name, which the file
    // does hold.
    EXPECT_EQ(text.find("\nBLOCK\n"), std::string::npos);
    EXPECT_EQ(text.find("\nINSERT\n"), std::string::npos);
    EXPECT_EQ(text.find("SAIL"), std::string::npos);
    EXPECT_EQ(cuttingfiles::Occurrences(text, "\n8\n0\n"), 3) << "face, polyline and line on layer 0";
    EXPECT_TRUE(testsupport::EzdxfAccepts(path));
}

TEST(CSailPrintRendererTest, UncreatablePathShowsTheBoxAndWritesNothing)
{
    platform::CapturingMessageSink sink;
    testsupport::ScratchFolder dir;
    // The folder "missing" is never created, so the file cannot be opened.
    const std::string path = dir / "missing/print.dxf";
    CSailPrintRenderer print(CString(path.c_str()));
    print.StartDocument();
    print.WriteFace(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(1, 1, 0));
    print.EndDocument();
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_NE(std::string(sink.Last().text).find(" ; creating file " + path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}
