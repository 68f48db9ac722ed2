// The stored single-sail analysis: lattice, flow set-up, rings, wake and results, so
// that a stored run answers its queries without being run again.
#include "analysis/aero/AeroAnalysisModule.h"

#include "analysis/aero/detail/LatticeArchive.h"
#include "platform/Archive.h"

// Stores an analysis as its inputs, ring corners, wake segments and results, and reads it back
// through the same routine, whose two halves must name the fields in the same order. A read fills
// a bare temporary object and moves it across only when the whole record is in. Counts, strip
// flow, and the areas, normals and edges of the rings are not stored but derived again. A new
// field therefore needs a place in both halves, a higher schema number here, a schema test with a
// default for older records, and a line in the final transfer.
IMPLEMENT_SERIAL(AeroAnalysisModule, CObject, VERSIONABLE_SCHEMA | 3)

using namespace aeroarchive;

void AeroAnalysisModule::Serialize(CArchive& ar)
{
    // Puts the class record ahead of the data; on a read, the schema asked for below comes from
    // that record, so this has to stay first.
    ar.SerializeClass(RUNTIME_CLASS(AeroAnalysisModule));
    if (ar.IsStoring()) {
        WriteLattice(ar, m_nDensePerRow, m_nDenseRows, m_DenseNodes);
        WriteLattice(ar, m_nPerRow, m_nRows, m_Nodes);
        ar << m_BoomAngle << m_Leeway << m_Heel << m_WindAngle << m_WindSpeed << m_BoatSpeed << m_Twisted
           << m_WakeLength << m_WakeNPoints << m_Reduction;
        // Four corners and the flag are enough for a ring, because the AeroCell constructor
        // derives the rest on reading.
        for (const std::vector<AeroCell>* cells : {&m_Cells, &m_ImageCells}) {
            ar << static_cast<int>(cells->size());
            for (const AeroCell& c : *cells)
                ar << c.Verts[0] << c.Verts[1] << c.Verts[2] << c.Verts[3] << c.Trailing;
        }
        for (const std::vector<VortexSeg>* segs : {&m_Wake, &m_ImageWake, &m_FarLines, &m_ImageFarLines}) {
            ar << static_cast<int>(segs->size());
            for (const VortexSeg& s : *segs)
                ar << s.Start << s.End << s.Trailing;
        }
        WriteValues(ar, m_Fp);
        WriteValues(ar, m_CellCp);
        WriteValues(ar, m_Fpc);
        for (const std::vector<double>* values : {&m_Cpc, &m_Liftc, &m_IndDragc, &m_Clc, &m_Cdc, &m_Cdrivec, &m_Cheelc})
            WriteValues(ar, *values);
        ar << m_Cp << m_CDrive << m_CHeel << m_CLift << m_CDrag;
        return;
    }

    // Decides which fields the record holds: boat speed and the twist flag from schema 3, the
    // reduction from schema 2.
    const UINT schema = ar.GetObjectSchema();
    // Everything is read into a fresh object first, so that a damaged record leaves
    // this one as it was.
    AeroAnalysisModule read{Bare{}};
    ReadLattice(ar, read.m_nDensePerRow, read.m_nDenseRows, read.m_DenseNodes);
    ReadLattice(ar, read.m_nPerRow, read.m_nRows, read.m_Nodes);
    ar >> read.m_BoomAngle >> read.m_Leeway >> read.m_Heel >> read.m_WindAngle >> read.m_WindSpeed;
    // The defaults for records older than schema 3, which then count as uniform flow.
    read.m_BoatSpeed = 5.0;
    read.m_Twisted = false;
    if (schema >= 3)
        ar >> read.m_BoatSpeed >> read.m_Twisted;
    ar >> read.m_WakeLength;
    read.m_WakeNPoints = ReadWakePoints(ar);
    // A record without a reduction is treated as unthinned, so NodalLoads maps its dense cells one
    // to one onto the rings.
    read.m_Reduction = 1;
    if (schema >= 2)
        ar >> read.m_Reduction;
    // Must follow the lattice and the wake point count and precede the lists, whose readers are
    // handed these counts. For 5 x 9 nodes and 11 wake points they are 32 rings, 99 wake segments
    // and 9 far lines.
    read.SetDerivedCounts();
    read.build_twisted_flow();

    for (std::vector<AeroCell>* cells : {&read.m_Cells, &read.m_ImageCells}) {
        const int n = ReadListCount(ar, kCellBytes, read.m_nCells);
        cells->reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            Point3d c[4];
            bool trailing = false;
            ar >> c[0] >> c[1] >> c[2] >> c[3] >> trailing;
            cells->emplace_back(c[0], c[1], c[2], c[3], trailing);
        }
    }
    // Pairs each list with its derived count, in the order in which the lists were written.
    const std::pair<std::vector<VortexSeg>*, int> segmentLists[] = {
        {&read.m_Wake, read.m_nWakeSegs},
        {&read.m_ImageWake, read.m_nWakeSegs},
        {&read.m_FarLines, read.m_nTrailingLines},
        {&read.m_ImageFarLines, read.m_nTrailingLines},
    };
    for (const auto& [segs, derived] : segmentLists) {
        const int n = ReadListCount(ar, kSegmentBytes, derived);
        segs->reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            Point3d start;
            Point3d end;
            bool trailing = false;
            ar >> start >> end >> trailing;
            segs->emplace_back(start, end, trailing);
        }
    }
    ReadValues(ar, read.m_Fp, kPointBytes, read.m_nCells);
    ReadValues(ar, read.m_CellCp, kValueBytes, read.m_nCells);
    ReadValues(ar, read.m_Fpc, kPointBytes, read.m_nStrips);
    for (std::vector<double>* values : {&read.m_Cpc, &read.m_Liftc, &read.m_IndDragc, &read.m_Clc, &read.m_Cdc,
                                        &read.m_Cdrivec, &read.m_Cheelc})
        ReadValues(ar, *values, kValueBytes, read.m_nStrips);
    ar >> read.m_Cp >> read.m_CDrive >> read.m_CHeel >> read.m_CLift >> read.m_CDrag;

    // The read record whole: everything but what the reading object brought itself
    // (constants, debug flag, user limit).
    m_DenseNodes = std::move(read.m_DenseNodes);
    m_nDensePerRow = read.m_nDensePerRow;
    m_nDenseRows = read.m_nDenseRows;
    m_Nodes = std::move(read.m_Nodes);
    m_nPerRow = read.m_nPerRow;
    m_nRows = read.m_nRows;
    m_BoomAngle = read.m_BoomAngle;
    m_Leeway = read.m_Leeway;
    m_Heel = read.m_Heel;
    m_WindAngle = read.m_WindAngle;
    m_WindSpeed = read.m_WindSpeed;
    m_BoatSpeed = read.m_BoatSpeed;
    m_Twisted = read.m_Twisted;
    m_WakeLength = read.m_WakeLength;
    m_WakeNPoints = read.m_WakeNPoints;
    m_Reduction = read.m_Reduction;
    // The counts and the strip flow are not moved across but worked out again here, so this must
    // come after the nodes, angles, speeds, twist flag and wake count have been assigned.
    SetDerivedCounts();
    build_twisted_flow();
    // The stored rings are taken over as they are, without a call to build_cell_lists, so they
    // stay the ones that the stored forces belong to.
    m_Cells = std::move(read.m_Cells);
    m_ImageCells = std::move(read.m_ImageCells);
    m_Wake = std::move(read.m_Wake);
    m_ImageWake = std::move(read.m_ImageWake);
    m_FarLines = std::move(read.m_FarLines);
    m_ImageFarLines = std::move(read.m_ImageFarLines);
    m_Fp = std::move(read.m_Fp);
    m_CellCp = std::move(read.m_CellCp);
    m_Fpc = std::move(read.m_Fpc);
    m_Cpc = std::move(read.m_Cpc);
    m_Liftc = std::move(read.m_Liftc);
    m_IndDragc = std::move(read.m_IndDragc);
    m_Clc = std::move(read.m_Clc);
    m_Cdc = std::move(read.m_Cdc);
    m_Cdrivec = std::move(read.m_Cdrivec);
    m_Cheelc = std::move(read.m_Cheelc);
    m_Cp = read.m_Cp;
    m_CDrive = read.m_CDrive;
    m_CHeel = read.m_CHeel;
    m_CLift = read.m_CLift;
    m_CDrag = read.m_CDrag;
    // A log still open here was started for the analysis that has just been replaced.
    CloseDebugFile();
}
