#include "analysis/rigbeam/CBeamAnalysisBuilder.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/RisingPlaces.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// How tightly a node must sit inside the mast section to be tied to it, metres.
constexpr double kSectionBoxMargin = 0.01;

InternalConstraints::ConstraintType MastTieConstraintFor(BeamElem::Type type)
{
    switch (type) {
    case BeamElem::Jumper:
        return InternalConstraints::FreeAboutY;
    case BeamElem::Boom:
        return InternalConstraints::BoomBallJoint;
    case BeamElem::Gaff:
    case BeamElem::JackYard:
    case BeamElem::TopsailYard:
        return InternalConstraints::GaffBallJoint;
    default:
        return InternalConstraints::FreeAboutX;
    }
}

// Up to this many nodes a lookup by position walks the list instead of the index.
constexpr size_t kFewNodes = 128;

// Cells twice the node tolerance wide: the points within the tolerance of any point
// lie in at most two cells along each axis, eight in all.
constexpr double kCellWidth = 2.0 * Nodes::NODETOL;

long long CellCoordinate(double v) { return static_cast<long long>(std::floor(v / kCellWidth)); }

// The cells along one axis that may hold a point within the tolerance of v; the reach
// is a little over the tolerance, so that rounding at a cell's edge cannot hide one.
void CellRange(double v, long long& first, long long& last)
{
    constexpr double kReach = 1.01 * Nodes::NODETOL;
    first = CellCoordinate(v - kReach);
    last = CellCoordinate(v + kReach);
}

// 21 bits a coordinate: cells of 0.02 m cover +-20 km before two cells share a key,
// and a shared key only costs a distance test.
long long CellKey(long long i, long long j, long long k)
{
    constexpr long long mask = (1LL << 21) - 1;
    return ((i & mask) << 42) | ((j & mask) << 21) | (k & mask);
}

// A curve's points across the planes normal to its chord: the first segment each plane
// crosses. The points' places along the chord are taken once; where they rise along it,
// the segments that end well short of a plane are passed over by a binary search, and
// the rest are tried in order as one by one.
class ChordCrossings {
public:
    ChordCrossings(const Point3d* curve, int count) : curve(curve), count(count)
    {
        if (count < 2)
            return;
        const Point3d chord = curve[count - 1] - curve[0];
        if (!(chord.norm() > 0.0))
            return;
        u = chord.normal();
        along.Reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            along.Add(u.dot(curve[i]));
        // Beyond a segment's end the crossing test still takes a small share of the
        // segment, and the plane's place rounds apart from the one-by-one test's.
        margin = kEndShare * along.WidestStep() + kRounding * std::max(chord.norm(), along.Extent());
    }

    Point3d At(const Point3d& chordPoint) const
    {
        if (along.Empty())
            return chordPoint;
        for (int i = along.FirstSegmentNotBelow(u.dot(chordPoint) - margin); i + 1 < count; ++i) {
            Point3d hit;
            if (GeomUtil::LinePlaneIntersect(curve[i], curve[i + 1], chordPoint, u, hit))
                return hit;
        }
        return chordPoint;
    }

private:
    static constexpr double kEndShare = 1e-3;
    static constexpr double kRounding = 1e-9;
    const Point3d* curve;
    int count;
    Point3d u;
    RisingPlaces along;
    double margin = 0.0;
};

} // namespace

struct CBeamAnalysisBuilder::BuildContext {
    // One mast's key polyline: its positions in polyline order, sorted by height.
    struct MastLine {
        int mast = 0;
        CString name;
        bool indexed = false;
        std::vector<int> ids;
        std::vector<std::pair<double, int>> byHeight; // (z, place in ids)
    };
    struct Height {
        int mast;
        int h;
        double z;
    };
    std::vector<MastLine> masts;
    std::vector<Height> heights;

    MastLine& Line(int m)
    {
        for (MastLine& line : masts)
            if (line.mast == m)
                return line;
        MastLine& line = masts.emplace_back();
        line.mast = m;
        line.name = GetMastNodeName(m);
        return line;
    }
};

CBeamAnalysisBuilder::CBeamAnalysisBuilder() = default;

CBeamAnalysisBuilder::CBeamAnalysisBuilder(std::vector<StructAnalysisFEM*> sails_, CRigData* rig_)
{
    rig = rig_;
    TakeSails(std::move(sails_));
}

CBeamAnalysisBuilder::CBeamAnalysisBuilder(const CBeamAnalysisBuilder& other)
    : CBeamAnalysisBase(other), sails(other.sails), buildErrors(other.buildErrors), sailsLeftOut(other.sailsLeftOut)
{
}

CBeamAnalysisBuilder::~CBeamAnalysisBuilder() = default;

// --- Position index ---------------------------------------------------------------------

void CBeamAnalysisBuilder::RefreshPositionIndex() const
{
    const std::vector<Node>& list = nodes.getNodes();
    // Nodes are only appended between the builder's own clearing calls; a shorter list,
    // or another node where the last indexed one was, means the container was remade.
    if (indexedCount > list.size() ||
        (indexedCount > 0 && (list[indexedCount - 1].getNodeID() != indexedTailId ||
                              !(list[indexedCount - 1].getPosition() == indexedPositions[indexedCount - 1]))))
        InvalidatePositionIndex();
    if (indexedCount < list.size()) {
        // Grown before the new nodes go in: at most half the slots are taken.
        const size_t wanted = 2 * (positionCellCount + (list.size() - indexedCount));
        if (wanted > positionCells.size()) {
            size_t capacity = std::max<size_t>(64, positionCells.size());
            while (capacity < wanted)
                capacity *= 2;
            std::vector<PositionCell> old(capacity);
            old.swap(positionCells);
            for (const PositionCell& cell : old)
                if (cell.last >= 0)
                    positionCells[PositionCellSlot(cell.key)] = cell;
        }
        positionNext.resize(list.size(), -1);
        indexedPositions.resize(list.size());
    }
    for (; indexedCount < list.size(); ++indexedCount) {
        const Point3d p = list[indexedCount].getPosition();
        indexedPositions[indexedCount] = p;
        const long long key = CellKey(CellCoordinate(p.x), CellCoordinate(p.y), CellCoordinate(p.z));
        PositionCell& cell = positionCells[PositionCellSlot(key)];
        if (cell.last < 0) {
            cell.key = key;
            ++positionCellCount;
        }
        positionNext[indexedCount] = cell.last;
        cell.last = static_cast<int>(indexedCount);
    }
    if (indexedCount > 0)
        indexedTailId = list[indexedCount - 1].getNodeID();
}

size_t CBeamAnalysisBuilder::PositionCellSlot(long long key) const
{
    const size_t mask = positionCells.size() - 1;
    // Each coordinate's cell lies in its own bits of the key: mixed, so that every bit
    // of the key reaches the low bits the mask keeps.
    unsigned long long h = static_cast<unsigned long long>(key);
    h = (h ^ (h >> 31)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    size_t slot = static_cast<size_t>(h) & mask;
    while (positionCells[slot].last >= 0 && positionCells[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

void CBeamAnalysisBuilder::OpenBuildContext()
{
    buildContext = std::make_unique<BuildContext>();
    // A rig of a few masts asks for a few dozen heights.
    buildContext->heights.reserve(32);
}

void CBeamAnalysisBuilder::CloseBuildContext() noexcept { buildContext.reset(); }

void CBeamAnalysisBuilder::DropMastHeightIndex(const char* polylineName) const
{
    if (buildContext == nullptr)
        return;
    for (BuildContext::MastLine& line : buildContext->masts)
        if (polylineName == nullptr || line.name == polylineName)
            line.indexed = false;
}

double CBeamAnalysisBuilder::MastHeightAt(int m, double h) const
{
    // Heights along the mast are whole model units: the fraction is dropped.
    const int at = modelunits::truncate(h);
    if (buildContext != nullptr)
        for (const BuildContext::Height& known : buildContext->heights)
            if (known.mast == m && known.h == at)
                return known.z;
    const double z = GeomUtil::ToMeters(rig->GetMastPositionAt(m, at, false).z) + GeomUtil::ToMeters(rig->GetMastBase(m));
    if (buildContext != nullptr)
        buildContext->heights.push_back({m, at, z});
    return z;
}

int CBeamAnalysisBuilder::MastNodeAtZ(int m, double z) const
{
    if (buildContext == nullptr)
        return nodes.GetNodeOnKeyNodePolylineAtZRef(z, GetMastNodeName(m));
    BuildContext::MastLine& line = buildContext->Line(m);
    if (!line.indexed) {
        line.ids = nodes.GetKeyNodePolyline(line.name);
        line.byHeight.clear();
        line.byHeight.reserve(line.ids.size());
        for (size_t i = 0; i < line.ids.size(); ++i) {
            Point3d p;
            // A height that is no number is level with nothing.
            if (nodes.GetNodePosition(line.ids[i], p) && !std::isnan(p.z))
                line.byHeight.emplace_back(p.z, static_cast<int>(i));
        }
        // A mast's polyline rises from its foot: mostly in order already.
        if (!std::is_sorted(line.byHeight.begin(), line.byHeight.end()))
            std::sort(line.byHeight.begin(), line.byHeight.end());
        line.indexed = true;
    }
    // The nodes level with z lie in a narrow band of heights; of those the first along
    // the polyline wins, as in a walk of it.
    const auto from = std::lower_bound(line.byHeight.begin(), line.byHeight.end(),
                                       std::make_pair(z - 2.0 * Nodes::NODETOL, -1));
    int first = -1;
    for (auto it = from; it != line.byHeight.end() && it->first <= z + 2.0 * Nodes::NODETOL; ++it)
        if (std::abs(it->first - z) < Nodes::NODETOL && (first < 0 || it->second < first))
            first = it->second;
    return first < 0 ? -1 : line.ids[static_cast<size_t>(first)];
}

void CBeamAnalysisBuilder::InvalidatePositionIndex() const
{
    DropMastHeightIndex();
    if (positionCellCount != 0)
        std::fill(positionCells.begin(), positionCells.end(), PositionCell());
    positionCellCount = 0;
    positionNext.clear();
    indexedPositions.clear();
    indexedCount = 0;
}

const Node* CBeamAnalysisBuilder::NodeAt(const Point3d& p) const
{
    const std::vector<Node>& list = nodes.getNodes();
    auto firstWithin = [&]() -> const Node* {
        for (const Node& n : list) {
            const Point3d d = n.getPosition() - p;
            // The box test passes over the far nodes without a root (height first: a
            // rig's nodes lie mostly one above another); it keeps every node the
            // distance test could take.
            if (std::fabs(d.z) < Nodes::NODETOL && std::fabs(d.x) < Nodes::NODETOL &&
                std::fabs(d.y) < Nodes::NODETOL && d.norm() < Nodes::NODETOL)
                return &n;
        }
        return nullptr;
    };
    // A few dozen nodes are passed over faster than the index is kept and probed.
    if (list.size() <= kFewNodes)
        return firstWithin();
    for (int attempt = 0; attempt < 2; ++attempt) {
        RefreshPositionIndex();
        if (positionCells.empty())
            return nullptr;
        long long i0, i1, j0, j1, k0, k1;
        CellRange(p.x, i0, i1);
        CellRange(p.y, j0, j1);
        CellRange(p.z, k0, k1);
        int best = -1;
        bool stale = false;
        for (long long i = i0; i <= i1 && !stale; ++i)
            for (long long j = j0; j <= j1 && !stale; ++j)
                for (long long k = k0; k <= k1 && !stale; ++k) {
                    const PositionCell& cell = positionCells[PositionCellSlot(CellKey(i, j, k))];
                    for (int pos = cell.last; pos >= 0; pos = positionNext[static_cast<size_t>(pos)]) {
                        const Point3d& q = list[static_cast<size_t>(pos)].getPosition();
                        // A node moved since it was indexed: start again.
                        if (!(q == indexedPositions[static_cast<size_t>(pos)])) {
                            stale = true;
                            break;
                        }
                        if ((q - p).norm() < Nodes::NODETOL && (best < 0 || pos < best))
                            best = pos;
                    }
                }
        if (!stale)
            return best < 0 ? nullptr : &list[static_cast<size_t>(best)];
        InvalidatePositionIndex();
    }
    return firstWithin();
}

bool CBeamAnalysisBuilder::FindNodeAt(const Point3d& p, Node& out) const
{
    const Node* found = NodeAt(p);
    if (found == nullptr)
        return false;
    out = *found;
    return true;
}

// --- Spar polylines ---------------------------------------------------------------------

bool CBeamAnalysisBuilder::InsertAtZ(std::vector<Point3d>& nodeList, const Point3d* curve, int count, double z,
                                     Point3d& crossing, int from)
{
    if (nodeList.empty())
        return false;
    from = std::clamp(from, 0, std::max(count - 1, 0));
    if (!GeomUtil::PolylinePlaneIntersect(const_cast<Point3d*>(curve) + from, count - from, Point2d(0.0, z),
                                          Point2d(1.0, z), crossing))
        return false;
    for (size_t i = 1; i < nodeList.size(); ++i) {
        if (nodeList[i].z <= crossing.z)
            continue;
        if ((crossing - nodeList[i]).norm() > Nodes::NODETOL && (crossing - nodeList[i - 1]).norm() > Nodes::NODETOL)
            nodeList.insert(nodeList.begin() + static_cast<std::ptrdiff_t>(i), crossing);
        break;
    }
    return true;
}

void CBeamAnalysisBuilder::SubDivideNodes(double L, const Point3d* curve, int count, std::vector<Point3d>& nodeList)
{
    // A segment length that is not a positive number leaves the chords whole.
    if (!(L > 0.0) || nodeList.size() < 2)
        return;
    const ChordCrossings crossings(curve, count);
    // Points closer than the node tolerance would be one node: a tiny L cannot ask for
    // more than that.
    auto pointsWithin = [&](size_t i) {
        const double d = (nodeList[i + 1] - nodeList[i]).norm();
        return modelunits::truncate(std::fmin(d / L, d / Nodes::NODETOL));
    };
    size_t total = nodeList.size();
    for (size_t i = 0; i + 1 < nodeList.size(); ++i)
        total += static_cast<size_t>(std::max(pointsWithin(i), 0));
    std::vector<Point3d> out;
    out.reserve(total);
    for (size_t i = 0; i + 1 < nodeList.size(); ++i) {
        const Point3d p = nodeList[i];
        const Point3d q = nodeList[i + 1];
        out.push_back(p);
        const int k = pointsWithin(i);
        for (int j = 1; j <= k; ++j)
            out.push_back(crossings.At(p + (q - p) * (static_cast<double>(j) / (k + 1))));
    }
    out.push_back(nodeList.back());
    nodeList = std::move(out);
}

Point3d CBeamAnalysisBuilder::GetCorrespondingPoint(const Point3d* curve, int count, const Point3d& chordPoint)
{
    return ChordCrossings(curve, count).At(chordPoint);
}

void CBeamAnalysisBuilder::AddSolidPolyline(const std::vector<Point3d>& points, const std::vector<Point2d>& sections,
                                            BeamElem::Type type, RigAttachmentType tie, bool swapSections,
                                            bool firstSupported, int mastIndex, bool newTieNode, const char* keyName,
                                            int partIndex)
{
    if (points.size() < 2 || sections.size() != points.size())
        return;
    std::vector<int> ids;
    ids.reserve(points.size());
    size_t start = 0;
    if (const Node* existing = NodeAt(points.front())) {
        ids.push_back(existing->getNodeID());
        start = 1;
        tie = NotTied;
    }
    for (size_t i = start; i < points.size(); ++i) {
        ids.push_back(nodes.addNode(points[i], i == start && firstSupported));
    }
    if (tie == TiedToMast)
        AddMastAttachment(ids.front(), newTieNode, true, MastTieConstraintFor(type));
    else if (tie == TiedToGaff)
        AddGaffAttachment(ids.front(), newTieNode, InternalConstraints::GaffBallJoint);

    std::vector<int> elementIds;
    elementIds.reserve(ids.size() - 1);
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        Point2d s((sections[i].x + sections[i + 1].x) / 2.0, (sections[i].y + sections[i + 1].y) / 2.0);
        if (swapSections)
            std::swap(s.x, s.y);
        elementIds.push_back(elements.emplaceElement(type, s.x, s.y, ids[i], ids[i + 1], mastIndex, partIndex));
    }
    if (keyName != nullptr) {
        const CString key(keyName);
        DropMastHeightIndex(keyName);
        nodes.SetKeyNodePolyline(key, std::move(ids));
        elements.SetKeyElemPolyline(key, std::move(elementIds));
    }
}

// --- Ties ---------------------------------------------------------------------------------

template <typename Candidate>
int CBeamAnalysisBuilder::FindClosestNode(const Point3d& p, int& mastIndex, Candidate candidate) const
{
    int best = -1;
    int bestMast = 0;
    double bestDistance = 0.0;
    for (const CBeamAnalysisMastData& md : mastData) {
        const int m = md.GetMastIndex();
        const int id = candidate(m);
        Point3d at;
        if (id < 0 || !nodes.GetNodePosition(id, at))
            continue;
        const double d = (at - p).norm();
        if (best < 0 || d < bestDistance) {
            best = id;
            bestMast = m;
            bestDistance = d;
        }
    }
    mastIndex = bestMast;
    return best;
}

int CBeamAnalysisBuilder::FindClosestMastNodeAtZ(const Point3d& p, int& mastIndex) const
{
    return FindClosestNode(p, mastIndex, [&](int m) { return MastNodeAtZ(m, p.z); });
}

int CBeamAnalysisBuilder::FindClosestGaffNodeAtP(const Point3d& p, int& mastIndex) const
{
    return FindClosestNode(p, mastIndex,
                           [&](int m) { return nodes.GetClosestNodeOnKeyNodePolyline(p, GetNodeNameMastGaff(m)); });
}

int CBeamAnalysisBuilder::FindClosestBoomNodeAtP(const Point3d& p, int& mastIndex) const
{
    return FindClosestNode(p, mastIndex,
                           [&](int m) { return nodes.GetClosestNodeOnKeyNodePolyline(p, GetBoomSparNodeName(m)); });
}

bool CBeamAnalysisBuilder::AddMastAttachment(int nodeId, bool newNode, bool skipSectionCheck,
                                             InternalConstraints::ConstraintType constraint)
{
    Point3d p;
    if (rig == nullptr || !nodes.GetNodePosition(nodeId, p))
        return false;
    int k = 0;
    const int mastNodeId = FindClosestMastNodeAtZ(p, k);
    Point3d m;
    if (mastNodeId < 0 || !nodes.GetNodePosition(mastNodeId, m))
        return false;
    const int height = GeomUtil::FromMeters(m.z) - rig->GetMastBase(k);
    double f = 0.5;
    const double S = GeomUtil::ToMeters(rig->GetMastSectionLongAt(k, height, f));
    const double T = GeomUtil::ToMeters(rig->GetMastSectionTranAt(k, height));
    if (!skipSectionCheck) {
        const bool inside = p.x - m.x < (1.0 - f) * S + kSectionBoxMargin && m.x - p.x < f * S + kSectionBoxMargin &&
                            std::fabs(p.y - m.y) < T / 2.0 + kSectionBoxMargin;
        if (!inside)
            return false;
    }
    TieWithAttachment(nodeId, p, newNode, mastNodeId, S, T, k, constraint);
    return true;
}

int CBeamAnalysisBuilder::AddMastAttachment(const Point3d& p, bool newNode, bool skipSectionCheck)
{
    if (const Node* existing = NodeAt(p))
        return existing->getNodeID();
    const int id = nodes.addNode(p, false);
    if (AddMastAttachment(id, newNode, skipSectionCheck, InternalConstraints::FreeAboutX))
        return id;
    nodes.removeNode(id);
    return -1;
}

void CBeamAnalysisBuilder::AddGaffAttachment(int nodeId, bool newNode, InternalConstraints::ConstraintType constraint)
{
    Node tied;
    if (rig == nullptr || !nodes.getNode(nodeId, tied))
        return;
    const Point3d p = tied.getPosition();
    int k = 0;
    const int gaffNodeId = FindClosestGaffNodeAtP(p, k);
    const CRigGaff* gaff = rig->GetGaffData(k);
    if (gaffNodeId < 0 || gaff == nullptr)
        return;
    const double h = GeomUtil::ToMeters(gaff->GetSectionTran()) / 2.0;
    TieWithAttachment(nodeId, p, newNode, gaffNodeId, h, h, k, constraint);
}

void CBeamAnalysisBuilder::TieWithAttachment(int nodeId, const Point3d& p, bool newNode, int sparNodeId,
                                             double sectionLong, double sectionTran, int mast,
                                             InternalConstraints::ConstraintType constraint)
{
    int tiedId = nodeId;
    if (newNode) {
        tiedId = nodes.addNode(p, false);
    }
    elements.emplaceElement(BeamElem::Attachment, sectionLong, sectionTran, sparNodeId, tiedId, mast, 0);
    if (newNode)
        constraints.add(tiedId, nodeId, constraint);
}

int CBeamAnalysisBuilder::AddGaffAttachment(const Point3d& p)
{
    int k = 0;
    return FindClosestGaffNodeAtP(p, k);
}

void CBeamAnalysisBuilder::AddMastStepLink(int m)
{
    const CString stepName = GetNodeNameMastStep(m);
    const int baseId = nodes.GetKeyNodeID(GetNodeNameMastBase(m));
    const CBeamAnalysisMastData* md = FindMastData(m);
    const double offset = md != nullptr ? md->GetMastStepOffset() : 0.0;
    Node base;
    int stepId = baseId;
    if (offset != 0.0 && nodes.getNode(baseId, base))
        stepId = AddMastAttachment(base.getPosition() + Point3d(offset, 0.0, 0.0), false, true);
    nodes.AddKeyNodeID(stepName, stepId);
    if (stepId < 0 || !nodes.getNode(stepId, base)) {
        CString line;
        line.Format("%s step could not be tied to the mast base. \n", static_cast<const char*>(GetMastName(m)));
        RecordBuildError(line);
    }
}

bool CBeamAnalysisBuilder::CheckForBuildErrors(CString& messages) const
{
    for (const CString& line : buildErrors)
        messages += line;
    for (const CString& line : sailsLeftOut)
        messages += line;
    return !buildErrors.empty() || !sailsLeftOut.empty();
}
