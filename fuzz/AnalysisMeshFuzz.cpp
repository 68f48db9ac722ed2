// Any bytes as an analysis mesh record of any schema, its battens and fixed points
// read through it. Damage may only raise CArchiveException; a mesh read whole must
// answer its geometric queries, and write a record that reads back and writes the
// same bytes again.
#include "FuzzSupport.h"
#include "geometry/curves/MeshWriter.h"
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageSink.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fuzzsupport::MustHold;

struct NullWriter : MeshWriter {
    void WritePolyLine(Point3i*, int) override {}
};

bool readMesh(CM2Mesh& mesh, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        mesh.Serialize(ar);
    } catch (const CArchiveException&) {
        MustHold(!mesh.GetIsValid());
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::shared_ptr<platform::MessageSink> quiet = [] {
        auto sink = std::make_shared<fuzzsupport::QuietSink>();
        platform::SetMessageSink(sink);
        return sink;
    }();
    CM2Mesh mesh;
    if (!readMesh(mesh, data, size))
        return 0;
    if (mesh.GetIsValid()) {
        std::unique_ptr<Point3d[]> centres(mesh.GetElemCentres());
        (void)mesh.GetFirstLuffSegmentDir();
        (void)mesh.GetBattenConnectivity();
        (void)mesh.GetConstrainedLuffNodeVec(true);
        for (int e = 0; e < mesh.GetNumElems(); ++e)
            (void)mesh.GetElementNeighbourAtPoint(e, Point3d());
        NullWriter writer;
        mesh.DrawMesh(writer, 10.0);
    }
    const std::vector<BYTE> first = testsupport::Store(mesh);
    CM2Mesh again;
    MustHold(readMesh(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);
    return 0;
}
