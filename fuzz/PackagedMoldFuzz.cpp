// Any bytes as the named polylines of a sail package: a packaged mold is built from
// them and asked what the mesh builder asks (corners, edges, depths, reef points, the
// reef geodesic, the zone tree with its patches, quad meshes, fibre strings, placement
// on a rig). Nothing may crash, and every point handed back must be a number.
//
// Layout: sail type, reef luff and leech heights (/255), a flag byte (bit 0: trim the
// fibre paths), then records of a kind byte, an index byte, a point count byte and
// that many points of three little-endian int16 in millimetres, in the file's frame.
#include "FuzzSupport.h"
#include "exchange/Filehandler3dmSource.h"
#include "exchange/Filehandler_3dm.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CTarnelMold.h"
#include "rig/CRigData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using fuzzsupport::MustHold;

// A null array passes whatever n says, so a query may answer with nothing; otherwise all three
// coordinates of the first n points must be finite, and NaN or infinity stops the run.
void mustBeNumbers(const Point3d* pts, int n)
{
    for (int i = 0; pts && i < n; ++i)
        MustHold(std::isfinite(pts[i].x) && std::isfinite(pts[i].y) && std::isfinite(pts[i].z));
}

// Turns a record's kind and index bytes into a polyline name. The index is mostly folded into a
// few values, so separate records can share a name or land on related ones.
std::string Name(int kind, int index)
{
    static const char* corners[] = {"Head", "Tack", "Clew", "Throat", "Peak"};
    switch (kind) {
    case 0:
        return "mould section " + std::to_string(index);
    case 1:
        return "Luff";
    case 2:
        return "Leech";
    case 3:
        return "Head";
    case 4:
        return "Foot";
    case 5:
        return "Pocket " + std::to_string(index % 8);
    case 6:
        // The high four bits and the low four bits number the seam: index 35 (0x23) gives "Seam
        // 2-3".
        return "Seam " + std::to_string(index >> 4) + "-" + std::to_string(index & 15);
    case 7:
        return "ZoneSeam " + std::to_string(index % 4) + (index & 4 ? "/a" : "");
    case 8:
        // Index 7 picks corner 7 % 5 = 2 and number (7 / 5) % 3 = 1, giving "Patch Clew 1".
        return std::string("Patch ") + corners[index % 5] + " " + std::to_string((index / 5) % 3);
    case 9:
        return "Patch ReefLine " + std::to_string(index % 3);
    case 10:
        // Bit 0 picks the edge and the higher bits the two numbers: index 13 gives "Patch
        // ReefLeech 0-1".
        return std::string(index & 1 ? "Patch ReefLeech " : "Patch ReefLuff ") + std::to_string((index >> 1) % 3) +
               "-" + std::to_string((index >> 3) % 3);
    case 11:
        return "Fiber - Yarn_A" + std::to_string(index % 3) + "_layout" + std::to_string((index >> 2) % 4);
    default:
        return "Patch" + std::to_string(index % 12);
    }
}

// The static initialiser runs once per process, so the global library gains one head however many
// inputs follow, and every fibre group shares its id. The three strings set here are the count the
// fibre path check expects.
int ConfigId()
{
    static const int id = [] {
        auto* head = new CFiberHeadConfig;
        head->SetName("packaged mold fuzz head");
        head->SetNumStrings(3);
        head->SetSpacing(1500, 0);
        head->SetSpacing(1500, 1);
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        return head->GetId();
    }();
    return id;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The four header bytes are read unconditionally below; an input of just four bytes builds a
    // mold from no records.
    if (size < 4)
        return 0;
    const auto type = static_cast<CTarnelMold::SailType>(data[0] % 5);
    const double reefLuff = data[1] / 255.0;
    const double reefLeech = data[2] / 255.0;
    const bool trim = (data[3] & 1) != 0;
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    std::vector<std::pair<CString, std::vector<Point3d>>> zoneSeams;
    size_t at = 4;
    // Each pass consumes at least the three record bytes, so the loop ends. A record cut short
    // keeps the whole points it has.
    while (at + 3 <= size) {
        const int kind = data[at] % 13;
        const int index = data[at + 1];
        // Bytes of points beyond the fortieth are not skipped: they are read as the next records.
        const int count = std::min<int>(data[at + 2], 40);
        at += 3;
        std::vector<Point3d> pts;
        for (int i = 0; i < count && at + 6 <= size; ++i, at += 6) {
            auto value = [&](size_t k) {
                // The cast to int16_t restores the sign before millimetres become metres: bytes
                // 0x18 0xFC make 0xFC18, which is -1000, so -1.0.
                return static_cast<int16_t>(data[at + k] | (data[at + k + 1] << 8)) / 1000.0;
            };
            pts.emplace_back(value(0), value(2), value(4));
        }
        const CString name(Name(kind, index).c_str());
        if (kind == 7) {
            // The reader gives no zone seams: a host hands them over by name.
            std::vector<Point3d> mold;
            // These seams bypass the reader, so y and z are swapped here from the file's frame to
            // the mold's.
            for (const Point3d& p : pts)
                mold.emplace_back(p.x, p.z, p.y);
            zoneSeams.emplace_back(name, std::move(mold));
        } else {
            source->AddPolyline(name, std::move(pts));
        }
    }
    Filehandler_3dm reader;
    reader.SetObjectSource(std::move(source));
    std::map<int, FiberPathData> fibres = reader.GetPointsOnFibers();
    // The ids must be set before the groups are passed to the mold's constructor.
    for (auto& [key, group] : fibres)
        group.configId = ConfigId();
    // The mold is given the reader's address, so the reader is declared first and outlives it.
    CTarnelMold mold(&reader, fibres, Point3d(), type, reefLuff, reefLeech, trim);
    for (auto& [name, pts] : zoneSeams)
        mold.SetSeam(name, pts);
    mold.IncludeBattens(true);
    mold.IncludePatches(true);
    mold.IncludeFiberPaths(true);

    int n = 0;
    for (auto get : {&CTarnelMold::GetLuffCurve, &CTarnelMold::GetLeechCurve, &CTarnelMold::GetFootCurve,
                     &CTarnelMold::GetHeadCurve}) {
        // Each call returns an array that is freed here, with its length in n.
        std::unique_ptr<Point3d[]> edge((mold.*get)(n, 0.1));
        mustBeNumbers(edge.get(), n);
    }
    const Point3d tack = mold.GetTack();
    const Point3d head = mold.GetHeadAft();
    for (int i = 0; i <= 4; ++i) {
        Point3d p = tack + (head - tack) * (i / 4.0);
        mold.GetOffset(p);
        mustBeNumbers(&p, 1);
    }
    const Point3d reefA = mold.GetReefLuffPosition();
    const Point3d reefB = mold.GetReefLeechPosition();
    n = 0;
    std::unique_ptr<Point3d[]> reef(mold.ComputeGeodesic(reefA, reefB, n, 1.0));
    mustBeNumbers(reef.get(), n);

    std::unique_ptr<CMeshPanelZoneNew> tree(mold.GetMeshPanelZone(true));
    int material = 0;
    Point3d alignment;
    std::vector<int> materials;
    std::vector<Point3d> alignments;
    // Samples at a quarter, half and three quarters of the way from tack to clew, each raised by
    // 0.3 of the tack-to-head vector.
    for (int i = 1; i < 4; ++i) {
        const Point3d p = tack + (mold.GetClew() - tack) * (i / 4.0) + (head - tack) * 0.3;
        if (tree->GetMaterialAndAlignmentAtPoint(p, material, alignment))
            mustBeNumbers(&alignment, 1);
        tree->AddPatchMaterialAndAlignmentAtPoint(p, materials, alignments);
    }
    mustBeNumbers(alignments.data(), static_cast<int>(alignments.size()));

    std::unique_ptr<Point3d[]> mesh(mold.GetQuadMesh(9, 11));
    // 9 by 11 points make 99; the reef transform below must be given the same two sizes, as the
    // bare pointer carries none.
    mustBeNumbers(mesh.get(), 99);

    int* counts = nullptr;
    int strings = 0;
    for (int g = 0; g < static_cast<int>(mold.GetFiberPaths().size()) && g < 2; ++g) {
        Point3d*** paths = mold.GetAllFiberPaths(&counts, strings, ConfigId(), g);
        MustHold(paths != nullptr && strings == 3);
    }

    CRigData rig;
    mold.SetForestayToTack(0.3);
    mold.AlignToRig(&rig);
    mold.DoMeshTransformToReefedPosition(mesh.get(), 9, 11, &rig);
    return 0;
}
