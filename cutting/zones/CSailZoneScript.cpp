// The layout script of a zone tree made again: each recorded division and seam layout
// replayed on the changed sail, or copied from the zone it replaces.
#include "cutting/zones/CSailZone.h"

#include <algorithm>

namespace {

bool HoldsDivision(const CZoneCutRecord& record) { return record.isSplit || record.isHybrid; }

} // namespace

void CSailZone::ExecuteLayoutScript(bool seams, bool zones)
{
    if (!m_zones.empty() && HoldsDivision(m_zoneCutRecord)) {
        // Clearing m_zones drops only the pointers, so the old sub-zones stay alive here as
        // templates whose records the new ones take over.
        const std::vector<CSailZone*> templates = m_zones;
        if (zones) {
            m_zones.clear();
            m_zoneCutRecord.Execute(this);
        }
        // A replay can make another number of zones than before: with 5 old and 3 new, only the
        // first 3 are paired by position.
        const size_t pairs = std::min(m_zones.size(), templates.size());
        for (size_t i = 0; i < pairs; ++i)
            m_zones[i]->ExecuteLayoutScript(templates[i], seams, zones);
        // Without a zone replay the list still holds the old zones, so none is deleted; after one,
        // those no longer listed have no other owner and go.
        for (CSailZone* old : templates)
            if (std::find(m_zones.begin(), m_zones.end(), old) == m_zones.end())
                delete old;
        return;
    }
    if (seams && m_seamCutRecord.isValid)
        m_seamCutRecord.Execute(this);
}

void CSailZone::ExecuteLayoutScript(CSailZone* source, bool seams, bool zones)
{
    if (source == nullptr)
        return;
    m_zoneCutRecord = source->m_zoneCutRecord;
    m_seamCutRecord = source->m_seamCutRecord;
    // When the source is this same zone, Copy returns at once and the existing sub-zones stay.
    if (HoldsDivision(m_zoneCutRecord)) {
        if (zones)
            m_zoneCutRecord.Execute(this);
        else
            Copy(source);
        const size_t pairs = std::min(m_zones.size(), source->m_zones.size());
        for (size_t i = 0; i < pairs; ++i)
            m_zones[i]->ExecuteLayoutScript(source->m_zones[i], seams, zones);
    }
    if (seams && m_seamCutRecord.isValid) {
        m_seamCutRecord.Execute(this);
    } else if (m_contents.GetNumCuts() == 0 && source != this) {
        // Emptying first would destroy the cuts to be copied if source were this zone, hence the
        // test above.
        m_contents.DeleteAll();
        m_contents.Copy(source->m_contents);
    }
    CSailZoneContents& from = source->m_contents;
    m_contents.SetSeamLocation(from.GetSeamLocation());
    m_contents.SetCrossSeamWidth(from.GetCrossSeamWidth());
    m_contents.SetRadialSeamWidth(from.GetRadialSeamWidth());
    m_contents.SetSplitSeamWidth(from.GetSplitSeamWidth());
}
