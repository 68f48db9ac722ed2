// Any bytes as a DXF mold drawing: the reader either refuses it or both creations
// build a mold from it whose edges, height, fibre groups and inflation never read past
// what they hold.
#include "FuzzSupport.h"
#include "exchange/DXFData.h"
#include "exchange/DXFReader.h"
#include "output/DXFSailMold.h"
#include "output/imports/DXFFiberGroup.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Parses each input once and builds two molds from the same drawing, one by panels and one by
// perimeters. The bytes go through a scratch file because the reader takes a path. Query throws
// its answers away: making the calls is the test, and it frees the four edge arrays it is handed.
void Query(DXFSailMold& mold)
{
    int n = 0;
    std::unique_ptr<Point3d[]> luff(mold.GetLuffPoints(n));
    std::unique_ptr<Point3d[]> leech(mold.GetLeechPoints(n));
    std::unique_ptr<Point3d[]> foot(mold.GetFootPoints(n));
    std::unique_ptr<Point3d[]> head(mold.GetHeadPoints(n));
    mold.getVerticalSizeEstimate();
    Point3d p(1000.0, 0.0, 1000.0);
    mold.ComputeOffset(p);
    for (int i = 0; i < mold.GetNumFiberGroups(); ++i) {
        mold.GetFiberGoupName(i);
        if (DXFFiberGroup* group = mold.GetFiberGroup(i)) {
            group->GetColour(i);
            group->BuildAllPaths();
        }
    }
    mold.Inflate();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    // The process id keeps fuzzing processes that run side by side from overwriting each other's
    // input.
    const std::string path = "/tmp/quorr-fuzz-dxfmold-" + std::to_string(::getpid()) + ".dxf";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadFile opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    DXFData drawing;
    bool read = false;
    try {
        read = DXFReader::ReadFile(path, drawing);
    } catch (const DXFReader::DXFException&) {
        read = false;
    }
    // Runs for a refused drawing as well, before the early return.
    std::remove(path.c_str());
    if (!read)
        return 0;
    DXFSailMold panels("fuzz.dxf");
    fuzzsupport::MustHold(panels.CreateFromDXFData(&drawing), "panel mode returns true");
    Query(panels);
    DXFSailMold perimeters("fuzz.dxf");
    fuzzsupport::MustHold(perimeters.CreatePerimetersFromDXFData(&drawing), "perimeter mode returns true");
    Query(perimeters);
    return 0;
}
