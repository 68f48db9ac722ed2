// The cutting pattern's stored record, and the older cross-cut layout it may hold:
// looked up, and turned into zones when a design made before zones is read.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailCrossCut.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/PanelEnums.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

// Stores a cutting pattern and reads it back from schema 2 up to the current 15, filling fields
// that an older record lacks from related widths or from the values already held. Loading gathers
// settings, cuts and panels in locals and moves them into the members once reading has finished.
// Cuts and panels are owned through raw pointers, so replacing them goes through DeleteOldLayout.
// Records up to schema 6 hold no zone tree, so convert_old_layout builds one from the cuts and
// panels and then frees them.
IMPLEMENT_SERIAL(CSailCuttingPattern, CObject, VERSIONABLE_SCHEMA | 15)

namespace {

// A luff position, a class reference and the cut's two positions.
constexpr ULONGLONG kMinCrossCutBytes = 8 + 2 + 2 * 8;
// A class reference, the two seam positions, style, both segment counts and a seam
// count: the smallest panel of the oldest schema.
constexpr ULONGLONG kMinPanelBytes = 2 + 2 * 8 + 4 + 2 * 4 + 4;

// Percent of the older layout to the zone tree's fractions.
constexpr double kPercent = 100.0;

// Writes x, y, z, the order the reader below expects.
CArchive& operator<<(CArchive& ar, const Point3i& p)
{
    return ar << p.x << p.y << p.z;
}

CArchive& operator>>(CArchive& ar, Point3i& p)
{
    return ar >> p.x >> p.y >> p.z;
}

// The zone style a part of a bi-radial panel takes from its sub-style.
PanelEnums::EnumZoneStyle_t PartStyle(int subStyle, PanelEnums::EnumZoneStyle_t radialStyle)
{
    // The caller names the radial style because it depends on the side: the luff part passes
    // ZONE_RADIAL_AFT, the leech part ZONE_RADIAL_FWD. Sub-styles other than radial and fan cut
    // fall through to vertical.
    if (subStyle == CSailPanel::radial)
        return radialStyle;
    if (subStyle == CSailPanel::fanCut)
        return PanelEnums::ZONE_FAN_CUT;
    return PanelEnums::ZONE_VERTICAL;
}

// Appends up to count seams, unscaled, from the panel's cuts starting at first.
// Returns the index after the last one taken.
int TakeSeams(CSailPanel& panel, int first, int count, CSailZone& zone)
{
    int i = first;
    // A count of zero or less takes nothing and returns first; a panel with too few cuts ends the
    // loop early.
    for (; i < panel.GetNumRadialCuts() && i < first + count; ++i) {
        const CSailRadialCut* cut = panel.RadialCuts_at(i);
        CSailRadialCut seam;
        seam.SetTopLeft(cut->GetTopLeft());
        seam.SetBottomRight(cut->GetBottomRight());
        zone.GetZoneData().AddCut(&seam);
    }
    return i;
}

} // namespace

// Index i follows ascending luff key, not the order of insertion. Each call walks the map from its
// start, so looping over indices costs more than iterating the map.
CSailCrossCut* CSailCuttingPattern::CrossCuts_at(int i)
{
    if (i < 0 || i >= static_cast<int>(m_crossCuts.size()))
        return nullptr;
    return std::next(m_crossCuts.begin(), i)->second;
}

// Tries the map key first, then the luff position each cut holds itself, since the two can differ.
// Both tests compare doubles exactly, so a nearly equal position finds nothing and gives null.
CSailCrossCut* CSailCuttingPattern::GetCutAt(double luffPos)
{
    const auto exact = m_crossCuts.find(luffPos);
    if (exact != m_crossCuts.end())
        return exact->second;
    for (const auto& [key, cut] : m_crossCuts)
        if (cut->GetLuffPos() == luffPos)
            return cut;
    return nullptr;
}

CSailPanel* CSailCuttingPattern::GetPanel(int i)
{
    return i >= 0 && i < static_cast<int>(m_panels.size()) ? m_panels[static_cast<size_t>(i)] : nullptr;
}

int CSailCuttingPattern::GetNumTotalPanels() const
{
    int total = 0;
    for (const CSailPanel* panel : m_panels)
        total += panel->GetNumSubPanels();
    return total;
}

// Clears both containers after deleting, so no dangling pointers remain and a second call does
// nothing.
void CSailCuttingPattern::DeleteOldLayout()
{
    for (const auto& [key, cut] : m_crossCuts)
        delete cut;
    m_crossCuts.clear();
    for (CSailPanel* panel : m_panels)
        delete panel;
    m_panels.clear();
}

void CSailCuttingPattern::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailCuttingPattern));
    if (ar.IsStoring()) {
        const Stored& s = m_s;
        ar << s.clothWidth << s.crossSeamWidth << s.radialSeamWidth << s.splitSeamWidth << s.luffExcess
           << s.leechExcess << s.footExcess << s.gaffExcess << s.archivedFlag << s.crossCutFlat << s.luffTabling
           << s.leechTabling << s.footTabling << s.gaffTabling;
        // The count goes first and each key precedes its cut, which is how the loading loop takes
        // them back.
        ar << static_cast<int>(m_crossCuts.size());
        for (const auto& [luffPos, cut] : m_crossCuts) {
            ar << luffPos;
            cut->Serialize(ar);
        }
        ar << static_cast<int>(m_panels.size());
        for (CSailPanel* panel : m_panels)
            panel->Serialize(ar);
        m_rootZone.Serialize(ar);
        ar << s.userLeech;
        for (int i = 0; i < 4; ++i)
            ar << s.leechCurve.GetControlPoint(i);
        // Storing has no schema tests: the current layout is written whole, so a new field needs a
        // matching gated read at the same position below.
        ar << s.numMaterials << s.knockback[0] << s.knockback[1] << s.cutout << s.battenLeechSeamWidth
           << s.mitreCutSeamTopSel << s.mitreCutSeamBotSel << s.mitreCutBotAlignSel << s.mitreCutTopAlignSel
           << s.mitreCutBotSeamWidth << s.mitreCutTopSeamWidth;
        return;
    }

    const UINT schema = ar.GetObjectSchema();
    // Schemas 0 and 1 leave the pattern as it was, m_importVersion included.
    if (schema <= 1)
        return;
    // Works on a copy, so a field the schema lacks keeps its present value, and an exception part
    // way leaves m_s unchanged.
    Stored s = m_s;
    ar >> s.clothWidth >> s.crossSeamWidth >> s.radialSeamWidth;
    if (schema >= 4)
        ar >> s.splitSeamWidth;
    else
        s.splitSeamWidth = s.radialSeamWidth;
    ar >> s.luffExcess >> s.leechExcess >> s.footExcess;
    // The gates follow stream order, not schema order: a schema 11 record goes straight from
    // footExcess to archivedFlag.
    if (schema >= 12)
        ar >> s.gaffExcess;
    if (schema >= 3)
        ar >> s.archivedFlag;
    if (schema >= 5)
        ar >> s.crossCutFlat;
    if (schema >= 6)
        ar >> s.luffTabling >> s.leechTabling >> s.footTabling;
    if (schema >= 12)
        ar >> s.gaffTabling;

    std::map<double, std::unique_ptr<CSailCrossCut>> cuts;
    // The smallest cut record is 8 + 2 + 16 = 26 bytes; for panels below it is 2 + 16 + 4 + 8 + 4
    // = 34.
    const int numCuts = platform::ReadStoredCount(ar, kMinCrossCutBytes);
    for (int i = 0; i < numCuts; ++i) {
        double luffPos = 0.0;
        ar >> luffPos;
        // A position that orders against no other cannot key the map.
        if (std::isnan(luffPos))
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        // Held by unique_ptr so that a throw while reading frees the cuts gathered so far.
        auto cut = std::make_unique<CSailCrossCut>();
        cut->Serialize(ar);
        // A second cut under a position already held is dropped: the first stays.
        cuts.emplace(luffPos, std::move(cut));
    }
    std::vector<std::unique_ptr<CSailPanel>> panels;
    const int numPanels = platform::ReadStoredCount(ar, kMinPanelBytes);
    for (int i = 0; i < numPanels; ++i) {
        panels.push_back(std::make_unique<CSailPanel>());
        panels.back()->Serialize(ar);
    }

    if (schema >= 7)
        m_rootZone.Serialize(ar);
    if (schema >= 8) {
        ar >> s.userLeech;
        for (int i = 0; i < 4; ++i)
            ar >> s.leechCurve.GetControlPoint(i);
    }
    if (schema >= 9) {
        // A stored 0 becomes 1 and a stored 25 becomes 10.
        ar >> s.numMaterials;
        // The zones take their materials' range from this count.
        s.numMaterials = std::clamp(s.numMaterials, 1, 10);
    }
    if (schema >= 10)
        ar >> s.knockback[0];
    if (schema >= 11)
        ar >> s.knockback[1];
    // Tested apart from knockback[0] because knockback[1] lies between them: schema 10 reads
    // knockback[0] then cutout, schema 11 all three.
    if (schema >= 10)
        ar >> s.cutout;
    if (schema >= 13)
        ar >> s.battenLeechSeamWidth;
    if (schema >= 14) {
        ar >> s.mitreCutSeamTopSel >> s.mitreCutSeamBotSel >> s.mitreCutBotAlignSel >> s.mitreCutTopAlignSel >>
            s.mitreCutBotSeamWidth >> s.mitreCutTopSeamWidth;
    } else {
        // Older records take the mitre widths from the seam widths just read: top from radial,
        // bottom from cross.
        s.mitreCutTopSeamWidth = s.radialSeamWidth;
        s.mitreCutBotSeamWidth = s.crossSeamWidth;
    }

    m_s = s;
    // Must come before the inserts: emplace refuses a key already present, and the released
    // pointer would then have no owner.
    DeleteOldLayout();
    for (auto& [luffPos, cut] : cuts)
        m_crossCuts.emplace(luffPos, cut.release());
    for (std::unique_ptr<CSailPanel>& panel : panels)
        m_panels.push_back(panel.release());
    // Runs after m_s and the containers are filled, because the conversion reads them and changes
    // crossCutFlat.
    if (schema <= 6)
        convert_old_layout();
    m_importVersion = static_cast<int>(schema);
}

void CSailCuttingPattern::convert_old_layout()
{
    // One panel with more than one segment is enough to give each panel its own zone. Otherwise,
    // as with no panels, the cuts become cross cuts of the root zone.
    const bool bySegments =
        std::any_of(m_panels.begin(), m_panels.end(), [](CSailPanel* p) { return p->GetNumSegments() > 1; });
    if (bySegments) {
        // Kept outside the loop so that a panel whose bottom cut isn't found reuses the previous
        // values, starting from 0.
        double bottomLuff = 0.0;
        double bottomLeech = 0.0;
        for (CSailPanel* panel : m_panels) {
            const CSailCrossCut* top = GetCutAt(panel->GetTopSeam());
            // A missing top cut counts as 100 percent, which becomes 1.0 below; a cut at 40
            // becomes 0.4.
            const double topLuff = top != nullptr ? top->GetLuffPos() : kPercent;
            const double topLeech = top != nullptr ? top->GetLeechPos() : kPercent;
            // The foot, or a lost cut below, leaves the last bottom found.
            if (panel->GetBottomSeam() != 0.0) {
                if (const CSailCrossCut* bottom = GetCutAt(panel->GetBottomSeam())) {
                    bottomLuff = bottom->GetLuffPos();
                    bottomLeech = bottom->GetLeechPos();
                }
            }
            CSailZone* zone =
                m_rootZone.AddZone(Point2d(0.0, bottomLuff / kPercent), Point2d(0.0, bottomLeech / kPercent),
                                   Point2d(0.0, topLuff / kPercent), Point2d(0.0, topLeech / kPercent));
            zone->SetConvertOld();
            CSailZoneContents& contents = zone->GetZoneData();
            const int numCuts = panel->GetNumRadialCuts();
            switch (panel->GetStyle()) {
            case CSailPanel::biRadial: {
                // Cut 0 divides the luff part from the leech part, so the seams proper start at
                // index 1.
                const CSailRadialCut* mid = panel->RadialCuts_at(0);
                CSailZone* luffSide = nullptr;
                Point2d midTopLeft(0.0, 0.0);
                Point2d midBottomRight(0.0, 0.0);
                if (mid != nullptr) {
                    midTopLeft = Point2d(mid->GetTopLeft().x / kPercent, mid->GetTopLeft().y / kPercent);
                    midBottomRight = Point2d(mid->GetBottomRight().x / kPercent, mid->GetBottomRight().y / kPercent);
                    luffSide = zone->AddZone(Point2d(0.0, 0.0), Point2d(0.0, 0.0), midTopLeft, midBottomRight);
                    luffSide->GetZoneData().SetStyle(PartStyle(panel->GetSubStyle(1), PanelEnums::ZONE_RADIAL_AFT));
                }
                // Without a dividing cut both midpoints stay at the origin and this is the only
                // child zone.
                CSailZone* leechSide = zone->AddZone(midTopLeft, midBottomRight, Point2d(1.0, 0.0), Point2d(1.0, 0.0));
                leechSide->GetZoneData().SetStyle(PartStyle(panel->GetSubStyle(2), PanelEnums::ZONE_RADIAL_FWD));
                if (luffSide != nullptr) {
                    // A part of n segments has n - 1 seams. With 4 segments and 3 on the right,
                    // the luff side takes cuts 1 to 3, next is 4, and the leech side takes 4 and
                    // 5.
                    const int next = TakeSeams(*panel, 1, panel->GetNumSegments() - 1, *luffSide);
                    TakeSeams(*panel, next, panel->GetNumSegmentsRight() - 1, *leechSide);
                }
                break;
            }
            case CSailPanel::radial:
                contents.SetStyle(PanelEnums::ZONE_RADIAL_FWD);
                for (int i = 0; i < numCuts; ++i)
                    contents.AddCutFront(panel->RadialCuts_at(i));
                break;
            case CSailPanel::vertical:
                contents.SetStyle(PanelEnums::ZONE_VERTICAL);
                for (int i = 0; i < numCuts; ++i)
                    contents.AddCut(panel->RadialCuts_at(i));
                break;
            case CSailPanel::fanCut:
                contents.SetStyle(PanelEnums::ZONE_FAN_CUT);
                for (int i = 0; i < numCuts; ++i)
                    contents.AddCut(panel->RadialCuts_at(i));
                break;
            default:
                break;
            }
            // Placed after the switch to override its choice: a panel without cuts becomes a cross
            // cut whatever its style.
            if (numCuts == 0)
                contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        }
    } else {
        CSailZoneContents& contents = m_rootZone.GetZoneData();
        for (const auto& [luffPos, cut] : m_crossCuts)
            contents.AddCrossCut(cut->GetLuffPos(), cut->GetLeechPos());
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.SetEnforceStraight(m_s.crossCutFlat);
        contents.SetLeechCrossConvert();
        // The flag now lives in the root zone's contents, so it is cleared here; the branch by
        // panels leaves it alone.
        m_s.crossCutFlat = false;
    }
    // Freed last, since both branches read from the cuts. A later store then writes zero cuts and
    // zero panels.
    DeleteOldLayout();
}
