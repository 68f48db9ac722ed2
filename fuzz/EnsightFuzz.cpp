// Any bytes as an EnSight Gold C-binary geometry file, and what follows a "PRESSURE"
// marker as its element pressure file: every part read names only nodes it holds,
// finds its corners, aligns, gives one force per load point, and comes back whole
// through its own archive.
#include "FuzzSupport.h"
#include "exchange/EnsightImporter.h"
#include "platform/Archive.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

using fuzzsupport::MustHold;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t marker = bytes.find("PRESSURE");
    std::istringstream geometry(bytes.substr(0, marker));
    EnsightImporter importer;
    importer.ReadGeometry(geometry);
    if (marker != std::string::npos) {
        std::istringstream pressure(bytes.substr(marker + 8));
        importer.ReadPressureData(pressure);
    }
    importer.GetPartNames();
    for (int i = 0; i < importer.GetPartCount(); ++i) {
        const std::unique_ptr<EnsightPart> part(importer.TransferPart(i));
        MustHold(part != nullptr, "every slot holds a part until it is handed over");
        const size_t nodes = part->GetNodes().size();
        for (const EnsightPart::Triangle& t : part->GetTriangles())
            for (int n : t.node)
                MustHold(n >= 0 && static_cast<size_t>(n) < nodes, "a triangle names a node of its part");
        for (const EnsightPart::Quad& q : part->GetQuads())
            for (int n : q.node)
                MustHold(n >= 0 && static_cast<size_t>(n) < nodes, "a quad names a node of its part");
        for (const EnsightPart::Polygon& p : part->GetPolygons())
            for (int n : p.node)
                MustHold(n >= 0 && static_cast<size_t>(n) < nodes, "a polygon names a node of its part");
        part->GetMaxPressure();
        part->GetMinPressure();
        part->AlignNodes(Point3d(0, 0, 0), Point3d(0, 0, 1), 0.0, 0.0);
        part->GetValid();
        part->GenerateCellCPAndForces();
        MustHold(part->GetCellCP().size() == part->GetForceVectors().size(), "one force per load point");

        const std::vector<BYTE> stored = testsupport::Store(*part);
        EnsightPart back;
        testsupport::Load(back, stored);
        MustHold(testsupport::Store(back) == stored, "the archive form reads back whole");
    }
    return 0;
}
