// The hull object's archive: the native flag, then the boat, the colours interleaved
// by component and the rail sets, or the imported hull's record; older schemas lack
// the flag, the rail sets, the beam colour or the boat.
#include "hull/CHullData.h"

#include "exchange/Filehandler_3dm.h"
#include "hull/CBoat.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {
// A stored rail set at its smallest: a class tag, the wire count and the post count.
constexpr ULONGLONG kMinStanchionSetBytes = 2 + 4 + 4;
} // namespace

void CHullData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CHullData));
    if (ar.IsStoring()) {
        ar << m_native;
        if (!m_native) {
            m_import->Serialize(ar);
            return;
        }
        m_boat.Serialize(ar);
        for (int c = 0; c < 4; ++c)
            ar << m_hullRGBA[c] << m_deckRGBA[c] << m_coachRGBA[c] << m_beamRGBA[c];
        ar << static_cast<int>(m_stanchions.size());
        for (CHullStanchions& s : m_stanchions)
            s.Serialize(ar);
        return;
    }

    const UINT schema = ar.GetObjectSchema();
    bool native = true;
    if (schema >= 5)
        ar >> native;
    if (!native) {
        auto import = std::make_unique<Filehandler_3dm>();
        import->Serialize(ar);
        m_import = std::move(import);
        m_native = false;
        SetDirty();
        return;
    }
    real_boat_data boat = m_boat;
    if (schema >= 4) {
        boat.Serialize(ar);
    } else if (schema >= 2) {
        CBoat old;
        old.Serialize(ar);
        boat.buildFromCBoat(old);
    }
    float colours[4][4];
    for (int c = 0; c < 4; ++c) {
        colours[0][c] = m_hullRGBA[c];
        colours[1][c] = m_deckRGBA[c];
        colours[2][c] = m_coachRGBA[c];
        colours[3][c] = m_beamRGBA[c];
    }
    if (schema >= 3) {
        const int stored = schema >= 4 ? 4 : 3; // schema 3 has no beam colour
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < stored; ++k)
                ar >> colours[k][c];
    }
    std::vector<CHullStanchions> stanchions;
    const bool hasStanchions = schema >= 6;
    if (hasStanchions) {
        const int n = platform::ReadStoredCount(ar, kMinStanchionSetBytes);
        stanchions.reserve(n);
        for (int i = 0; i < n; ++i) {
            stanchions.emplace_back();
            stanchions.back().Serialize(ar);
        }
    }

    m_native = true;
    m_boat = std::move(boat);
    std::copy(colours[0], colours[0] + 4, m_hullRGBA);
    std::copy(colours[1], colours[1] + 4, m_deckRGBA);
    std::copy(colours[2], colours[2] + 4, m_coachRGBA);
    std::copy(colours[3], colours[3] + 4, m_beamRGBA);
    if (hasStanchions)
        m_stanchions = std::move(stanchions);
    SetDirty();
}
