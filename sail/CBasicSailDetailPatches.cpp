// The sail's spreader and stanchion patches: set up from the rig's spreaders and the
// hull's stanchions, by count, fitted again after the rig, hull or reefs changed, and
// found by spreader and reef.
#include "sail/CBasicSail.h"

#include "geometry/EdgeEnum.h"
#include "hull/CHullData.h"
#include "hull/CHullStanchions.h"
#include "patches/CSpreaderDetailPatch.h"
#include "platform/ObjectList.h"
#include "rig/CRigData.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Patch shapes: a strip rounded at its inner end (a genoa's leech), a slot rounded at
// both ends (a luff).
constexpr int kRoundedStrip = 2;
constexpr int kRoundedSlot = 3;
// A new luff patch by count sits wholly inside the sail, reaching in by the offset.
constexpr int kManualLuffOffset = 100000;

// A genoa's spreaders touch its leech; every other sail's touch its luff.
void StyleBySailType(CSpreaderDetailPatch& patch, CBasicSail::SailType_t type)
{
    const bool genoa = type == CBasicSail::Genoa;
    patch.SetSailEdge(genoa ? EdgeEnum::Leech : EdgeEnum::Luff);
    patch.SetPatchShape(genoa ? kRoundedStrip : kRoundedSlot);
}

// The spreader points of a reef state: 0 the full sail, k the sail reefed at reef k - 1.
std::vector<Point3i> SpreaderPointsOfReefState(CBasicSail& sail, int reefState)
{
    int n = 0;
    std::unique_ptr<Point3i[]> pts(sail.GetSpreaderPoints(n, reefState - 1));
    return pts ? std::vector<Point3i>(pts.get(), pts.get() + n) : std::vector<Point3i>();
}

// Deletes the patches whose import-position flag is clear; the others keep their order.
void DeleteUnplaced(std::vector<CSpreaderDetailPatch*>& list)
{
    std::erase_if(list, [](CSpreaderDetailPatch* patch) {
        if (patch->GetPatchImportPosFound())
            return false;
        delete patch;
        return true;
    });
}

// Cuts the list to count or appends new patches spread evenly between the last
// patch's edge position and the edge's end, neither end included.
template <class Make>
void SetPatchCount(std::vector<CSpreaderDetailPatch*>& list, int count, Make make)
{
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    if (wanted <= list.size()) {
        for (size_t i = wanted; i < list.size(); ++i)
            delete list[i];
        list.resize(wanted);
        return;
    }
    const double last = list.empty() ? 0.0 : list.back()->GetEdgePosition();
    const size_t added = wanted - list.size();
    for (size_t i = 1; i <= added; ++i) {
        const double share = static_cast<double>(i) / static_cast<double>(added + 1);
        std::unique_ptr<CSpreaderDetailPatch> patch(make());
        patch->SetEdgePosition((1.0 - share) * last + share);
        patch->SetDirty();
        list.push_back(patch.release());
    }
}

// Where a stanchion stands along the foot, as a fraction from tack to clew; none
// for a stanchion at or beyond either end.
struct FootFrame {
    int tackX;
    int clewX;
    int offset;

    std::optional<double> Position(int stanchionX) const
    {
        const int s = stanchionX - offset;
        if (s <= tackX || s >= clewX)
            return std::nullopt;
        return static_cast<double>(s - tackX) / (clewX - tackX);
    }
};

// The posts of the hull's first stanchion set that stand on the foot, in the set's
// order, as foot fractions.
std::vector<double> StanchionFootPositions(CBasicSail& sail, CHullData& hull, CRigData& rig)
{
    const FootFrame frame{sail.GetOrigin(MAST_MAX_BEND).x, sail.GetClew().x,
                          hull.GetBowOffest() + rig.GetForestayBase(0)};
    CHullStanchions& set = hull.GetStanchions(0);
    std::vector<double> positions;
    for (int i = 0; i < set.GetNumStanchions(); ++i) {
        if (const std::optional<double> p = frame.Position(set.GetStanchion(i)->GetPositionX()))
            positions.push_back(*p);
    }
    return positions;
}

} // namespace

CSpreaderDetailPatch* CBasicSail::FindSpreaderPatch(int spreaderIndex, int reefIndex)
{
    const auto it = std::find_if(m_spreaderPatches.begin(), m_spreaderPatches.end(), [&](CSpreaderDetailPatch* p) {
        return p->GetSpreaderIndex() == spreaderIndex && p->GetReefIndex() == reefIndex;
    });
    return it != m_spreaderPatches.end() ? *it : nullptr;
}

void CBasicSail::InitSpreaderPatchesAuto(bool includeReefs)
{
    const int reefStates = includeReefs ? static_cast<int>(m_reefPoints.size()) : 0;
    for (int r = 0; r <= reefStates; ++r) {
        const std::vector<Point3i> points = SpreaderPointsOfReefState(*this, r);
        for (size_t j = 0; j < points.size(); ++j) {
            auto patch = std::make_unique<CSpreaderDetailPatch>(CSpreaderDetailPatch::Spreader);
            StyleBySailType(*patch, m_sailType);
            patch->SetSpreaderIndex(static_cast<int>(j));
            patch->SetReefIndex(r);
            patch->FitPatchToPoint(*this, points[j]);
            if (patch->ValidInput())
                m_spreaderPatches.push_back(patch.release());
        }
    }
}

void CBasicSail::InitSpreaderPatchesManual(int count)
{
    SetPatchCount(m_spreaderPatches, count, [this] {
        auto* patch = new CSpreaderDetailPatch(CSpreaderDetailPatch::Spreader);
        StyleBySailType(*patch, m_sailType);
        if (m_sailType != Genoa) {
            patch->SetPatchPositionOffset(kManualLuffOffset);
            patch->SetPatchLength(0);
        }
        return patch;
    });
}

void CBasicSail::InitStanchionPatchesManual(int count)
{
    SetPatchCount(m_stanchionPatches, count, [] {
        auto* patch = new CSpreaderDetailPatch(CSpreaderDetailPatch::Stanchion);
        patch->SetSailEdge(EdgeEnum::Foot);
        return patch;
    });
}

void CBasicSail::ReinitSpreaderPatches()
{
    for (CSpreaderDetailPatch* patch : m_spreaderPatches)
        patch->SetPatchImportPosFound(false);
    const int reefStates = static_cast<int>(m_reefPoints.size());
    for (int r = 0; r <= reefStates; ++r) {
        const std::vector<Point3i> points = SpreaderPointsOfReefState(*this, r);
        for (size_t j = 0; j < points.size(); ++j) {
            CSpreaderDetailPatch* patch = FindSpreaderPatch(static_cast<int>(j), r);
            if (patch == nullptr)
                continue;
            patch->FitPatchToPoint(*this, points[j]);
            patch->SetPatchImportPosFound(true);
        }
    }
    DeleteUnplaced(m_spreaderPatches);
}

void CBasicSail::DeleteAllSpreaderPatches()
{
    objectlist::DeleteAll(m_spreaderPatches);
}

void CBasicSail::InitStanchionPatchesAuto(CHullData& hull)
{
    // Without a rig the posts have no place in the sail's frame.
    if (hull.GetNumStanchions() == 0 || m_rig == nullptr)
        return;
    for (const double position : StanchionFootPositions(*this, hull, *m_rig)) {
        auto patch = std::make_unique<CSpreaderDetailPatch>(CSpreaderDetailPatch::Stanchion);
        patch->SetSailEdge(EdgeEnum::Foot);
        patch->SetDirty();
        patch->SetEdgePosition(position);
        m_stanchionPatches.push_back(patch.release());
    }
}

void CBasicSail::ReinitStanchionPatches(CHullData& hull)
{
    if (hull.GetNumStanchions() == 0 || m_rig == nullptr)
        return;
    for (CSpreaderDetailPatch* patch : m_stanchionPatches)
        patch->SetPatchImportPosFound(false);
    const std::vector<double> positions = StanchionFootPositions(*this, hull, *m_rig);
    const size_t placed = std::min(positions.size(), m_stanchionPatches.size());
    for (size_t k = 0; k < placed; ++k) {
        m_stanchionPatches[k]->SetEdgePosition(positions[k]);
        m_stanchionPatches[k]->SetDirty();
        m_stanchionPatches[k]->SetPatchImportPosFound(true);
    }
    DeleteUnplaced(m_stanchionPatches);
}

void CBasicSail::DeleteAllStanchionPatches()
{
    objectlist::DeleteAll(m_stanchionPatches);
}
