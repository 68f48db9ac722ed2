// A run batch's results gathered into an operating-set record: the data map of the
// operating points, each sail's positioned lattice with one result set per run, and the
// design document that holds such a record alone.
#include "analysis/aero/CBatchAero.h"

#include "analysis/aero/detail/BatchRun.h"
#include "document/COpSetRecord.h"
#include "document/CQBMeshRecord.h"
#include "document/CRvDataMap.h"
#include "document/CSailMeshRecord.h"
#include "document/CquorrbaseDoc.h"
#include "exchange/AeroResults.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The keys of the data map, one value per analysis ("VaLims" apart).
struct OpSetColumns {
    // Parallel columns: index k in each vector belongs to the same run. `zeros` is as long as the
    // others and fills every key for which a batch has no value.
    std::vector<double> awa, heel, leeway, zeros, travel, track, aws, bs, fx1, fx2, fx3, mx1, mx2, mx3, cefa, ceps,
        cevt;

    // Appends one value to every column or to none. A run that Read turns down is passed over
    // before the first push, so the columns stay equally long, which Store relies on.
    void Add(const AeroMultiSail& a)
    {
        batchrun::Run r;
        if (!batchrun::Read(a, r))
            return;
        const CAeroSailData* first = r.first;
        const CAeroSailData* second = r.second;
        const Point3d f = r.force;
        const Point3d c = r.centre;
        awa.push_back(first->GetWindAngle());
        heel.push_back(a.GetHeel());
        leeway.push_back(first->GetLeeway());
        zeros.push_back(0.0);
        // A run with a single sail still pushes a 0 here, or the later rows of this column would
        // slip against the others.
        travel.push_back(second != nullptr ? second->GetSheetingAngle() : 0.0);
        track.push_back(first->GetSheetingAngle());
        aws.push_back(GeomUtil::Mps2Knts(first->GetWindSpeed()));
        bs.push_back(GeomUtil::Mps2Knts(first->GetBoatSpeed()));
        fx1.push_back(f.x);
        fx2.push_back(f.y);
        fx3.push_back(f.z);
        // F x C, as the operating set has always held it.
        const Point3d m = f.cross_prod(c);
        // F x C has the opposite sign of the default table's C x F. A side force (0, 100, 0) at
        // centre (0, 0, 5) gives mx1 = 100 * 5 = 500 here and -500 there.
        mx1.push_back(m.x);
        mx2.push_back(m.y);
        mx3.push_back(m.z);
        cefa.push_back(c.x);
        ceps.push_back(c.y);
        cevt.push_back(c.z);
    }

    void Store(CRvDataMap& map) const
    {
        // Lowest and highest wind speed in knots: 12, 8 and 15 give {8, 15}. Without any row the
        // starting values {100, 0} are stored as they are.
        double limits[2] = {100.0, 0.0};
        for (double v : aws) {
            limits[0] = std::min(limits[0], v);
            limits[1] = std::max(limits[1], v);
        }
        map.Add1DScalar("VaLims", limits, 2);
        // The length of `awa` serves for every column, six of which read the same `zeros`.
        const int n = static_cast<int>(awa.size());
        const struct {
            const char* key;
            const std::vector<double>& values;
        } columns[] = {{"awa", awa},       {"heel", heel},     {"leeway", leeway}, {"rake", zeros},
                       {"travel", travel}, {"camberm", zeros}, {"twistm", zeros},  {"track", track},
                       {"camberg", zeros}, {"tws10", zeros},   {"twa", zeros},     {"aws", aws},
                       {"bs", bs},         {"fx1", fx1},       {"fx2", fx2},       {"fx3", fx3},
                       {"mx1", mx1},       {"mx2", mx2},       {"mx3", mx3},       {"ce(fa)", cefa},
                       {"ce(ps)", ceps},   {"ce(vt)", cevt}};
        for (const auto& column : columns)
            map.Add1DScalar(column.key, column.values.data(), n);
    }
};

// Sail i's lattice as it sailed: heeled, then turned back by its sheeting about its
// heeled luff. Null when the sail has no lattice.
CSailMeshRecord* PositionedMeshRecord(CAeroSailData& sail)
{
    int u = 0;
    int v = 0;
    const Point3d* dense = sail.GetDenseNodes(&u, &v);
    if (dense == nullptr || u <= 0 || v <= 0)
        return nullptr;
    const double toRadians = modelunits::kPi / 180;
    // Works on a copy, so the turns below leave the analysis's own lattice as it was solved.
    std::vector<Point3d> nodes(dense, dense + static_cast<size_t>(u) * static_cast<size_t>(v));
    for (Point3d& p : nodes)
        p = p.rotateX(sail.GetHeel() * toRadians);
    // The luff runs through the first node of the first and last rows: with u = 5 and v = 4, nodes
    // 0 and 15. The ends are taken after the heel turn, so the axis is heeled too, and held by
    // value because the next loop overwrites those nodes.
    const Point3d a = nodes[0];
    const Point3d b = nodes[static_cast<size_t>(v - 1) * static_cast<size_t>(u)];
    for (Point3d& p : nodes)
        p = p.rotateAbout(a, b, -sail.GetSheetingAngle() * toRadians);
    auto* record = new CSailMeshRecord(sail.GetSailName(), nodes.data(), u, v, sail.GetSailType());
    record->SetTotalArea(sail.GetTotalArea());
    record->SetSheetingAngle(sail.GetSheetingAngle());
    return record;
}

} // namespace

// The first analysis supplies the sail names, the area and the pose of each lattice; the other
// runs add only data rows and result sets.
void CBatchAero::AddResultsToOpset(COpSetRecord* record)
{
    AeroMultiSail* first = FirstAnalysis();
    if (record == nullptr || first == nullptr)
        return;
    auto map = std::make_unique<CRvDataMap>();
    double area = 0.0;
    for (int i = 0; i < first->GetNumSails(); ++i) {
        const CAeroSailData* sail = first->GetSail(i);
        if (sail == nullptr)
            continue;
        const CString name = sail->GetSailName();
        CString entry;
        // Keys follow the sail's place, counted from 1, so a missing sail leaves a gap: Sail1,
        // Sail3.
        entry.Format("Sail%d", i + 1);
        map->AddText(entry.GetString(), name.GetString(), name.GetLength());
        area += sail->GetTotalArea();
    }
    record->SetArea(area);
    OpSetColumns columns;
    for (AeroMultiSail* a : *m_batchList)
        columns.Add(*a);
    columns.Store(*map);
    record->SetVLMData(map.release());

    for (int i = 0; i < first->GetNumSails(); ++i) {
        CAeroSailData* sail = first->GetSail(i);
        if (sail == nullptr)
            continue;
        std::unique_ptr<CSailMeshRecord> mesh(PositionedMeshRecord(*sail));
        if (!mesh)
            continue;
        for (AeroMultiSail* a : *m_batchList) {
            const CAeroSailData* run = a->GetSail(i);
            if (run == nullptr)
                continue;
            // Result sets are added in batch list order, and a run without results adds none, so a
            // set's place can differ from its run's place in the list.
            if (AeroResults* results = run->GetResults())
                mesh->AddAeroResults(results);
        }
        record->GetMeshRecord().AddSailMesh(mesh.release());
    }
}

void CBatchAero::SaveBatchResultsLunet(CString path)
{
    constexpr int kArchiveBuffer = 4096;
    // The document stores the record but leaves it to its adder, so it outlives the document.
    auto record = std::make_unique<COpSetRecord>();
    CquorrbaseDoc document;
    // Opened before the results are gathered, so a path that cannot be created throws before that
    // work starts.
    CFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite);
    record->SetName(path);
    AddResultsToOpset(record.get());
    document.AddOpSet(record.get(), true);
    {
        // The archive buffers its output and writes through `file`, so it is closed, and its scope
        // ended, before the file is.
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        document.Serialize(ar);
        ar.Close();
    }
    file.Close();
}
