// A sail of the multi-sail analysis as project documents store it: its lattices, flow
// set-up, vortex records, results and wing mast, so that a stored run is shown and
// queried without being run again.
#include "analysis/aero/CAeroSailData.h"

#include "analysis/aero/detail/LatticeArchive.h"
#include "platform/Archive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

using namespace aeroarchive;

namespace {

using Segments = std::vector<std::unique_ptr<VortexSeg>>;

// A stored list is written only while it fits the lattice it belongs to: one left
// over from before the lattice or the wake point count changed would make the file
// unreadable.
template <class List>
int FittingCount(const List& list, int derived)
{
    return list.size() == static_cast<size_t>(derived) ? derived : 0;
}

void WriteCells(CArchive& ar, const RingList& cells, int derived)
{
    const int n = FittingCount(cells, derived);
    ar << n;
    if (n != 0)
        cells.WriteRecords(ar);
}

void WriteSegments(CArchive& ar, const Segments& segments, int derived)
{
    const int n = FittingCount(segments, derived);
    ar << n;
    WriteRecords<kSegmentBytes>(ar, n, [&segments](size_t i, BYTE*& out) {
        const VortexSeg& s = *segments[i];
        PutPoint(out, s.start);
        PutPoint(out, s.end);
        *out++ = s.flag ? 1 : 0;
    });
}

template <class T>
void WriteFitting(CArchive& ar, const std::vector<T>& values, int derived)
{
    const int n = FittingCount(values, derived);
    ar << n;
    storedvectors::WriteElements(ar, values.data(), static_cast<size_t>(n));
}

void ReadCells(CArchive& ar, RingList& cells, int derived)
{
    cells.ReadRecords(ar, static_cast<size_t>(ReadListCount(ar, kCellBytes, derived)));
}

Segments ReadSegments(CArchive& ar, int derived)
{
    const int n = ReadListCount(ar, kSegmentBytes, derived);
    Segments segments;
    segments.reserve(static_cast<size_t>(n));
    ReadRecords<kSegmentBytes>(ar, n, [&segments](const BYTE*& in) {
        const Point3d start = TakePoint(in);
        const Point3d end = TakePoint(in);
        const bool flag = *in++ != 0;
        segments.push_back(std::make_unique<VortexSeg>(start, end, flag));
    });
    return segments;
}

// Stored in the order Cp, CDrive, CHeel, CLift, CDrag, not the struct's.
void WriteCoefficients(CArchive& ar, const CAeroCoeffRes& c) { ar << c.Cp << c.CDrive << c.CHeel << c.CLift << c.CDrag; }
void ReadCoefficients(CArchive& ar, CAeroCoeffRes& c) { ar >> c.Cp >> c.CDrive >> c.CHeel >> c.CLift >> c.CDrag; }

} // namespace

void CAeroSailData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CAeroSailData));
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    CAeroSailData read;
    read.Load(ar, schema);
    AdoptStored(read);
}

void CAeroSailData::Store(CArchive& ar)
{
    WriteLattice(ar, m_inputPerRow, m_inputRows, m_inputMesh);
    WriteLattice(ar, m_perRow, m_rows, m_nodes);
    ar << m_sheetingAngle << m_leeway << m_heel << m_windAngle << m_windSpeed << m_boatSpeed << m_twisted
       << m_wakeLength << static_cast<int>(m_wakeNPoints) << m_rigMountIndex << m_boomVertAngle
       << static_cast<int>(m_sailType) << m_sailName;

    // The counts the reader derives from the positioned lattice, whatever Initalise last set.
    const LatticeCounts derived = CountsOf(m_perRow, m_rows, m_wakeNPoints);
    const int cells = derived.cells;
    const int strips = derived.strips;
    WriteCells(ar, m_cells, cells);
    WriteCells(ar, m_imageCells, cells);
    WriteSegments(ar, m_wakeSegs, derived.wakeSegs);
    WriteSegments(ar, m_imageWakeSegs, derived.wakeSegs);
    WriteSegments(ar, m_teSegs, derived.teSegs);
    WriteSegments(ar, m_imageTeSegs, derived.teSegs);
    WriteFitting(ar, m_Fp, cells);
    WriteFitting(ar, m_Cp, cells);
    WriteFitting(ar, m_Fpc, strips);
    for (const std::vector<double>* values : {&m_Cpc, &m_Liftc, &m_Ind_Dragc, &m_Clc, &m_Cdc, &m_Cdrivec, &m_Cheelc})
        WriteFitting(ar, *values, strips);
    WriteCoefficients(ar, m_coeffRes);
    WriteCoefficients(ar, m_coeffResRig);
    WriteCoefficients(ar, m_coeffResTot);
    ar << m_rigDragCoE << m_rigDragForce << m_rigDragArea << m_aeroMeshType << m_force << m_moment;
    const bool centres = !m_cellCentres.empty() && m_cellCentres.size() == static_cast<size_t>(cells);
    ar << centres;
    if (centres)
        storedvectors::WriteElements(ar, m_cellCentres.data(), m_cellCentres.size());
    ar << m_heelReference << m_reefLuff << m_reefLeech << m_forestayToTack;
    m_wing.Serialize(ar);
    ar << m_nWingPoints << m_heeledReference;
}

void CAeroSailData::Load(CArchive& ar, UINT schema)
{
    ReadLattice(ar, m_inputPerRow, m_inputRows, m_inputMesh);
    ReadLattice(ar, m_perRow, m_rows, m_nodes);
    // A lattice of no row but some columns, or the reverse, has no cell and would give
    // wake and trailing-edge counts the stored lists cannot be checked against.
    for (const auto& [perRow, rows] : {std::pair{m_inputPerRow, m_inputRows}, std::pair{m_perRow, m_rows}})
        if ((perRow == 0) != (rows == 0))
            Refuse(ar);
    // Both lattices are one mesh, the second placed in the flow: Initalise takes the
    // first's sizes for the second's nodes and the stored centres.
    if (m_inputPerRow != m_perRow || m_inputRows != m_rows)
        Refuse(ar);
    ar >> m_sheetingAngle >> m_leeway >> m_heel >> m_windAngle >> m_windSpeed >> m_boatSpeed >> m_twisted
        >> m_wakeLength;
    m_wakeNPoints = ReadWakePoints(ar);
    int type = 0;
    ar >> m_rigMountIndex >> m_boomVertAngle >> type >> m_sailName;
    m_sailType = static_cast<CBasicSail::SailType_t>(type);

    SetDerivedCounts();
    build_twisted_flow();

    ReadCells(ar, m_cells, m_nCells);
    ReadCells(ar, m_imageCells, m_nCells);
    m_wakeSegs = ReadSegments(ar, m_nWakeSegs);
    m_imageWakeSegs = ReadSegments(ar, m_nWakeSegs);
    m_teSegs = ReadSegments(ar, m_nTESegs);
    m_imageTeSegs = ReadSegments(ar, m_nTESegs);

    ReadValues(ar, m_Fp, kPointBytes, m_nCells);
    ReadValues(ar, m_Cp, kValueBytes, m_nCells);
    ReadValues(ar, m_Fpc, kPointBytes, m_nStrips);
    for (std::vector<double>* values : {&m_Cpc, &m_Liftc, &m_Ind_Dragc, &m_Clc, &m_Cdc, &m_Cdrivec, &m_Cheelc})
        ReadValues(ar, *values, kValueBytes, m_nStrips);
    ReadCoefficients(ar, m_coeffRes);
    // A cell's force and coefficient are spread over its ring's area: without the rings
    // they belong to, they are no results.
    if ((!m_Fp.empty() || !m_Cp.empty()) && m_cells.size() != static_cast<size_t>(m_nCells))
        Refuse(ar);

    if (schema >= 9) {
        ReadCoefficients(ar, m_coeffResRig);
        ReadCoefficients(ar, m_coeffResTot);
        ar >> m_rigDragCoE >> m_rigDragForce;
    }
    if (schema >= 10)
        ar >> m_rigDragArea;
    if (schema >= 3)
        ar >> m_aeroMeshType;
    if (schema >= 5)
        ar >> m_force >> m_moment;
    if (schema >= 4) {
        bool centres = false;
        ar >> centres;
        m_cellCentres.clear();
        if (centres) {
            platform::CheckStoredCount(ar, m_nCells, kPointBytes);
            std::vector<Point3d> read;
            storedvectors::AppendElements(ar, read, static_cast<size_t>(m_nCells));
            m_cellCentres = std::move(read);
        }
    }
    // The stored angle is not trusted: it follows from the foot and the sail type.
    CalcBoomAngle();
    if (schema >= 6)
        ar >> m_heelReference;
    if (schema >= 7)
        ar >> m_reefLuff >> m_reefLeech >> m_forestayToTack;
    if (schema >= 8) {
        m_wing.Serialize(ar);
        ar >> m_nWingPoints;
        // The wing points are the first columns of the lattice; the sail keeps at least
        // its luff column after them.
        if (m_nWingPoints < 0 || (m_nWingPoints > 0 && m_nWingPoints >= m_perRow))
            Refuse(ar);
    }
    if (schema >= 11)
        ar >> m_heeledReference;
}

void CAeroSailData::AdoptStored(CAeroSailData& read)
{
    m_inputMesh = std::move(read.m_inputMesh);
    m_inputPerRow = read.m_inputPerRow;
    m_inputRows = read.m_inputRows;
    m_nodes = std::move(read.m_nodes);
    m_perRow = read.m_perRow;
    m_rows = read.m_rows;
    m_sheetingAngle = read.m_sheetingAngle;
    m_leeway = read.m_leeway;
    m_heel = read.m_heel;
    m_windAngle = read.m_windAngle;
    m_windSpeed = read.m_windSpeed;
    m_boatSpeed = read.m_boatSpeed;
    m_twisted = read.m_twisted;
    m_wakeLength = read.m_wakeLength;
    m_wakeNPoints = read.m_wakeNPoints;
    m_rigMountIndex = read.m_rigMountIndex;
    m_boomVertAngle = read.m_boomVertAngle;
    m_sailType = read.m_sailType;
    m_sailName = read.m_sailName;
    SetDerivedCounts();
    m_stripVel = std::move(read.m_stripVel);
    m_stripDir = std::move(read.m_stripDir);
    m_stripAngle = std::move(read.m_stripAngle);
    m_twistProfile = read.m_twistProfile;
    m_flowDir = read.m_flowDir;
    m_flowVel = read.m_flowVel;
    m_flowAngle = read.m_flowAngle;
    m_AWA = read.m_AWA;
    m_AWS = read.m_AWS;
    m_cells = std::move(read.m_cells);
    m_imageCells = std::move(read.m_imageCells);
    m_wakeSegs = std::move(read.m_wakeSegs);
    m_imageWakeSegs = std::move(read.m_imageWakeSegs);
    m_teSegs = std::move(read.m_teSegs);
    m_imageTeSegs = std::move(read.m_imageTeSegs);
    m_Fp = std::move(read.m_Fp);
    m_Cp = std::move(read.m_Cp);
    m_Fpc = std::move(read.m_Fpc);
    m_Cpc = std::move(read.m_Cpc);
    m_Liftc = std::move(read.m_Liftc);
    m_Ind_Dragc = std::move(read.m_Ind_Dragc);
    m_Clc = std::move(read.m_Clc);
    m_Cdc = std::move(read.m_Cdc);
    m_Cdrivec = std::move(read.m_Cdrivec);
    m_Cheelc = std::move(read.m_Cheelc);
    m_coeffRes = read.m_coeffRes;
    m_coeffResRig = read.m_coeffResRig;
    m_coeffResTot = read.m_coeffResTot;
    m_rigDragCoE = read.m_rigDragCoE;
    m_rigDragForce = read.m_rigDragForce;
    m_rigDragArea = read.m_rigDragArea;
    m_aeroMeshType = read.m_aeroMeshType;
    m_force = read.m_force;
    m_moment = read.m_moment;
    m_cellCentres = std::move(read.m_cellCentres);
    m_heelReference = read.m_heelReference;
    m_reefLuff = read.m_reefLuff;
    m_reefLeech = read.m_reefLeech;
    m_forestayToTack = read.m_forestayToTack;
    m_wing = read.m_wing;
    m_nWingPoints = read.m_nWingPoints;
    m_heeledReference = read.m_heeledReference;
}
