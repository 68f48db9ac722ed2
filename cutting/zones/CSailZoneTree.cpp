// The zone tree's own operations: splitting a leaf into sub-zones, inserting and
// deleting zones, copying a subtree, numbering, selection, labels and the halves of a
// symmetric spinnaker.
#include "cutting/zones/CSailZone.h"

#include "geometry/GeomUtil.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>

namespace {

// The numbering style that writes a vertical zone's letter as a dash.
constexpr int kDashNumbering = 2;
// The largest final panel error (model units, 0.5 mm) that a hybrid layout takes
// without a word.
constexpr double kSilentPanelError = 50.0;
// The height (model units) of the upright line through the foot end of the luff
// that the mitre cut's luff part starts from.
constexpr int kMitreLuffLineHeight = 10;

// More sub-zones than any sail is cut into: a larger count, as a damaged design's
// layout script can hold, would fill memory with zones before its replay ended.
constexpr int kMaxSplitCount = 1000;

// A count below 1 would step backwards or not at all and never reach the far edge.
bool SplitCountMakesZones(int count)
{
    return count >= 1 && count <= kMaxSplitCount;
}

// Compares only the two end points; a curve set on either cut plays no part.
bool SameEnds(const CSailCut& a, const CSailCut& b)
{
    return a.GetTopLeft() == b.GetTopLeft() && a.GetBottomRight() == b.GetBottomRight();
}

// The cut whose end points are the averages of a's and b's.
CSailCut Middle(const CSailCut& a, const CSailCut& b)
{
    CSailCut m;
    m.SetTopLeft((a.GetTopLeft() + b.GetTopLeft()) * 0.5);
    m.SetBottomRight((a.GetBottomRight() + b.GetBottomRight()) * 0.5);
    return m;
}

// The exact comparison works because a half has an exact binary value, and a split into two equal
// zones steps by 1.0 / 2.
bool IsHalfwayCut(const CSailCut& cut)
{
    return cut.GetTop() == 0.5 && cut.GetBottom() == 0.5;
}

} // namespace

// The new zone is not yet in m_zones: the caller has to insert it there, because that list is what
// DestroySubZones deletes from.
CSailZone* CSailZone::MakeSubZone(CSailCut& a, CSailCut& b, int number)
{
    auto* zone = new CSailZone(this, a, b);
    zone->SetSail(m_sail);
    zone->m_zoneNum = number;
    return zone;
}

// The number is read before the zone is appended. Unlike the count splits, this writes no division
// record.
CSailZone* CSailZone::AddZone(Point2d bottomTopLeft, Point2d bottomBottomRight, Point2d topTopLeft,
                              Point2d topBottomRight)
{
    CSailCut bottom;
    bottom.SetTopLeft(bottomTopLeft);
    bottom.SetBottomRight(bottomBottomRight);
    CSailCut top;
    top.SetTopLeft(topTopLeft);
    top.SetBottomRight(topBottomRight);
    CSailZone* zone = MakeSubZone(bottom, top, GetZoneCount());
    m_zones.push_back(zone);
    return zone;
}

// The root is level 0 and its direct sub-zones are level 1; a missing parent ends the climb as
// well.
int CSailZone::GetZoneLevel() const
{
    int level = 0;
    for (const CSailZone* z = this; z != nullptr && !z->m_root; z = z->m_parent)
        ++level;
    return level;
}

// Neighbours are found by matching cut ends, not by list position: the result is the first
// sub-zone whose bottom cut ends where the given zone's top cut ends, or null.
CSailZone* CSailZone::GetNextZone(CSailZone* zone) const
{
    if (zone == nullptr)
        return nullptr;
    for (CSailZone* z : m_zones)
        if (SameEnds(z->m_bottomCut, zone->m_topCut))
            return z;
    return nullptr;
}

CSailZone* CSailZone::GetPrevZone(CSailZone* zone) const
{
    if (zone == nullptr)
        return nullptr;
    for (CSailZone* z : m_zones)
        if (SameEnds(z->m_topCut, zone->m_bottomCut))
            return z;
    return nullptr;
}

// Cuts a childless zone into columns, each starting at the cut where the one before ended. With
// count 4 and first width 0.1 the step is 0.25 and the columns end at 0.1, 0.35, 0.6 and 1.0. A
// zone that already has sub-zones is left alone and its record stays unchanged.
void CSailZone::SplitVerticalCount(int count, double firstWidth, PanelEnums::EnumCutStyle_t style, double angle)
{
    if (!m_zones.empty())
        return;
    if (SplitCountMakesZones(count)) {
        const double step = 1.0 / count;
        // A first width of 0, or of 1 and more, falls back to the even step, so count 4 then ends
        // its columns at 0.25, 0.5, 0.75 and 1.0.
        double p = firstWidth != 0.0 && firstWidth < 1.0 ? firstWidth : step;
        CSailCut a;
        CSailCut b;
        for (int i = 0; p <= 1.0; ++i) {
            b.SetTop(p);
            b.SetBottom(p);
            m_zones.push_back(MakeSubZone(a, b, i));
            a = b;
            p += step;
            // The last zone ends exactly at the far edge, whatever the steps added up to.
            if (i + 1 == count - 1)
                p = 1.0;
        }
    }
    // The arguments are recorded as they came in, even when the count was refused and no zone was
    // made.
    RecordSplit(false, count, firstWidth, style, angle);
}

// Setting isSplit makes ExecuteLayoutScript treat the zone as divided; isHybrid is left as it was.
void CSailZone::RecordSplit(bool horizontal, int count, double firstWidth, PanelEnums::EnumCutStyle_t style,
                            double angle)
{
    m_zoneCutRecord.isSplit = true;
    m_zoneCutRecord.isHorizontal = horizontal;
    m_zoneCutRecord.splitCount = count;
    m_zoneCutRecord.firstSplit = firstWidth;
    m_zoneCutRecord.cutAngle = angle;
    m_zoneCutRecord.cutStyle = style;
}

// Turns a luff position l, a fraction, into the matching leech position for the style. The percent
// answers are divided by 100 before ToLeechPos, while the water style passes l on directly.
// Without a sail the caller's keep value comes back.
double CSailZone::SplitLeechEnd(PanelEnums::EnumCutStyle_t style, double l, double angle, double keep)
{
    if (m_sail == nullptr)
        return keep;
    // The sail answers the slanted styles in percent.
    switch (style) {
    case PanelEnums::CUT_90_TO_LEECH:
        return m_sail->ToLeechPos(m_sail->GetLeechPosOrthog(l) / 100.0);
    case PanelEnums::CUT_PARALLEL_TO_FOOT:
        return m_sail->ToLeechPos(m_sail->GetLeechPosFootParalell(l) / 100.0);
    case PanelEnums::CUT_PARALLEL_TO_WATER:
        return m_sail->ToLeechPos(l);
    case PanelEnums::CUT_ANGLE_TO_LEECH:
        return m_sail->ToLeechPos(m_sail->GetLeechPosAngle(l, angle) / 100.0);
    case PanelEnums::CUT_PARALLEL_TO_HEAD:
        return m_sail->ToLeechPos(m_sail->GetLeechPosHeadParallel(l) / 100.0);
    default:
        // Cuts aligned to the battens have no leech end of their own yet.
        return keep;
    }
}

// Finds where the line halving the corner angle meets the luff, as a fraction of the luff's
// length. On false luffEnd is untouched, but leechEnd is set in every case: 1.0 for a gaff
// topsail, 0.0 otherwise.
bool CSailZone::MitreCut(double& luffEnd, double& leechEnd)
{
    const bool topsail = m_sail != nullptr && m_sail->GetSailType() == CBasicSail::GaffTopsail;
    leechEnd = topsail ? 1.0 : 0.0;
    if (m_sail == nullptr)
        return false;
    UpdateBoundary();
    // The edges' first and last points are read below and m_leftLength is a divisor, so empty
    // edges or a zero length must stop here. Only the root zone gets a mitre position.
    if (!m_root || m_bottomEdge.empty() || m_rightEdge.empty() || m_leftEdge.empty() || m_leftLength <= 0.0)
        return false;
    if (topsail && m_topEdge.empty())
        return false;
    Point3i corner;
    Point3i u;
    Point3i v;
    // A gaff topsail's mitre starts from the end of the top edge, that of other sails from the end
    // of the bottom edge; u and v run from that corner along the two edges meeting there.
    if (topsail) {
        corner = m_topEdge.back();
        u = m_bottomEdge.front() - corner;
        v = m_topEdge.front() - corner;
    } else {
        corner = m_bottomEdge.back();
        u = m_bottomEdge.front() - corner;
        v = m_rightEdge.back() - corner;
    }
    // Turning u by half the angle between the edges gives the halving direction: at a corner of 80
    // degrees it turns by 40.
    const Point3i d = u.rotateY(-u.angle_betweenXZ(v) / 2.0);
    const Point3i foot = m_bottomEdge.front();
    int n = 0;
    // Takes the piece of the left edge between the upright line at the foot and the mitre line,
    // which is drawn from the corner at about twice u's length. The returned array is owned here
    // and freed with delete[].
    std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLine(
        m_leftEdge.data(), static_cast<int>(m_leftEdge.size()), foot, foot + Point3i(0, 0, kMitreLuffLineHeight),
        corner, corner + d + d, n));
    // A piece of 3000 on a left edge of 12000 puts the luff end at 0.25.
    luffEnd = GeomUtil::SumLength(part.get(), n) / m_leftLength;
    return true;
}

// Same stepping as the vertical split, but each cut has a luff end l on its left and a leech end
// on its right that depends on the style. A zone with sub-zones is again left unchanged.
void CSailZone::SplitHorizontalCount(int count, double firstWidth, PanelEnums::EnumCutStyle_t style, double angle)
{
    if (!m_zones.empty())
        return;
    if (SplitCountMakesZones(count)) {
        const double step = 1.0 / count;
        double l = firstWidth != 0.0 && firstWidth < 1.0 ? firstWidth : step;
        const bool mitre = style == PanelEnums::CUT_MITRE;
        CSailCut a;
        CSailCut b;
        for (int i = 0; l <= 1.0; ++i) {
            // Tested before the style, so the last cut ends at 1.0 on the leech too, whatever
            // slant the others have.
            if (l >= 1.0) {
                b.SetRight(l);
            } else if (mitre) {
                double leech = 0.0;
                // The result can be ignored: on failure l keeps its stepped value and leech is
                // still set. On success l becomes the mitre's luff end and the next step counts
                // from there. With count 2 and a luff end of 0.25, the first zone ends at 0.25 and
                // the second at 1.0.
                MitreCut(l, leech);
                b.SetRight(leech);
            } else {
                // Since b is reused from pass to pass, its right end is still that of the cut
                // before, and this is what a style without its own leech end keeps.
                b.SetRight(SplitLeechEnd(style, l, angle, b.GetRight()));
            }
            b.SetLeft(l);
            CSailZone* zone = MakeSubZone(a, b, i);
            zone->m_mitre = mitre;
            m_zones.push_back(zone);
            a = b;
            l += step;
            if (i + 1 == count - 1)
                l = 1.0;
        }
    }
    RecordSplit(true, count, firstWidth, style, angle);
}

// Makes room for a new zone after index i by halving an existing one. Without above, zone i gives
// up its upper half; with above, zone i + 1 gives up its lower half, and nothing is added if there
// is no such zone.
void CSailZone::InsertZone(int i, bool above)
{
    if (CSailZone* z = GetSubZone(i)) {
        if (!above) {
            // With zone i reaching from 0.2 to 0.6 the middle is 0.4: it keeps 0.2 to 0.4 and the
            // new zone gets 0.4 to 0.6.
            CSailCut mid = Middle(z->m_bottomCut, z->m_topCut);
            // Has to come before SetCut moves z's top cut, because the new zone ends at the old
            // one.
            CSailZone* added = MakeSubZone(mid, z->m_topCut, 0);
            z->SetCut(1, mid.GetTop(), mid.GetBottom(), mid.GetLeft(), mid.GetRight());
            z->m_topCut.SetUserCurved(false);
            m_zones.insert(m_zones.begin() + i + 1, added);
        } else if (CSailZone* y = GetSubZone(i + 1)) {
            // With z ending at 0.4 and y at 0.8 the middle is 0.6. Here y's bottom cut moves
            // first, as the new zone takes the moved cut for its top and so spans 0.4 to 0.6.
            CSailCut mid = Middle(z->m_topCut, y->m_topCut);
            y->SetCut(0, mid.GetTop(), mid.GetBottom(), mid.GetLeft(), mid.GetRight());
            y->m_bottomCut.SetUserCurved(false);
            CSailZone* added = MakeSubZone(z->m_topCut, y->m_bottomCut, 0);
            m_zones.insert(m_zones.begin() + i + 1, added);
        }
    }
    // The insertion shifts the later zones and the new one came with a placeholder 0, so numbers
    // are set back to list positions, from which the labels are built.
    for (size_t k = 0; k < m_zones.size(); ++k)
        m_zones[k]->m_zoneNum = static_cast<int>(k);
}

// Closes the gap by stretching a neighbour: the zone above takes over the deleted zone's bottom
// cut. An index without a zone does nothing.
void CSailZone::DeleteZone(int i)
{
    CSailZone* z = GetSubZone(i);
    if (z == nullptr)
        return;
    // The first zone object stays and swallows the second, taking its top cut, so the second is
    // the one deleted. A lone zone is kept.
    if (i == 0) {
        CSailZone* above = GetSubZone(1);
        if (above == nullptr)
            return;
        z->m_topCut = above->m_topCut;
        delete above;
        m_zones.erase(m_zones.begin() + 1);
        return;
    }
    if (CSailZone* above = GetSubZone(i + 1))
        above->m_bottomCut = z->m_bottomCut;
    delete z;
    m_zones.erase(m_zones.begin() + i);
}

// The zone owns its sub-zones, so pointers to them held elsewhere, a selection for example, are
// invalid afterwards.
void CSailZone::DestroySubZones()
{
    for (CSailZone* zone : m_zones)
        delete zone;
    m_zones.clear();
}

// Clearing the two flags is enough to make the record count as no division; its count, widths and
// style keep their old values.
void CSailZone::DeleteAll()
{
    DestroySubZones();
    m_zoneCutRecord.isSplit = false;
    m_zoneCutRecord.isHybrid = false;
    m_contents.DeleteAll();
    m_seamCutRecord.Invalidate();
}

// Replaces sub-zones and seams with deep copies of the source's. This zone's own cuts are not
// touched.
void CSailZone::Copy(CSailZone* other)
{
    if (other == this || other == nullptr)
        return;
    // Emptying this zone first would destroy a source that lies below it.
    for (const CSailZone* z = other->m_parent; z != nullptr; z = z->m_parent)
        if (z == this)
            return;
    // The target's own records are its script: a copy made during a replay must not
    // forget them, so only the sub-zones and the seams go.
    DestroySubZones();
    for (CSailZone* source : other->m_zones) {
        auto* zone = new CSailZone(this);
        // The recursive call leaves the cuts of the zone it fills alone, so they have to be set
        // here.
        zone->m_bottomCut = source->m_bottomCut;
        zone->m_topCut = source->m_topCut;
        zone->Copy(source);
        m_zones.push_back(zone);
    }
    m_contents.DeleteAll();
    m_contents.Copy(other->m_contents);
}

void CSailZone::SetEnforceStraight(bool on)
{
    ForEachInSubtree([on](CSailZone& z) { z.m_contents.SetEnforceStraight(on); });
}

void CSailZone::SetEnforceStraightZone(bool on)
{
    ForEachInSubtree([on](CSailZone& z) { z.m_contents.SetEnforceStraightZoneSeam(on); });
}

void CSailZone::SetTrueRadial(bool on)
{
    ForEachInSubtree([on](CSailZone& z) { z.m_contents.SetTrueRadial(on); });
}

void CSailZone::SetCrossSeamWidth(int width)
{
    ForEachInSubtree([width](CSailZone& z) { z.m_contents.SetCrossSeamWidth(width); });
}

void CSailZone::SetRadialSeamWidth(int width)
{
    ForEachInSubtree([width](CSailZone& z) { z.m_contents.SetRadialSeamWidth(width); });
}

void CSailZone::SetSplitSeamWidth(int width)
{
    ForEachInSubtree([width](CSailZone& z) { z.m_contents.SetSplitSeamWidth(width); });
}

void CSailZone::SetBattenLeechSeamWidth(int width)
{
    ForEachInSubtree([width](CSailZone& z) { z.m_contents.SetBattenLeechSeamWidth(width); });
}

void CSailZone::SetMaxMaterials(int limit, int value)
{
    ForEachInSubtree([limit, value](CSailZone& z) { z.m_contents.SetMaxMaterials(limit, value); });
}

void CSailZone::SetNumSewingMarks(int n)
{
    ForEachInSubtree([n](CSailZone& z) { z.m_numSewingMarks = n; });
}

void CSailZone::SetCuttingPattern(CSailCuttingPattern* pattern)
{
    ForEachInSubtree([pattern](CSailZone& z) { z.m_contents.SetCuttingPattern(pattern); });
}

void CSailZone::SetSelected(bool on)
{
    ForEachInSubtree([on](CSailZone& z) { z.m_selected = on; });
}

// Compares addresses, so at most one zone ends up flagged; null, or a zone outside this subtree,
// clears the flag throughout.
void CSailZone::SetSelectedZone(CSailZone* zone)
{
    ForEachInSubtree([zone](CSailZone& z) { z.m_selectedZone = &z == zone; });
}

// Depth first, testing a zone before its sub-zones, and stopping at the first one flagged.
CSailZone* CSailZone::FindSelectedZone()
{
    if (m_selectedZone)
        return this;
    for (CSailZone* zone : m_zones)
        if (CSailZone* found = zone->FindSelectedZone())
            return found;
    return nullptr;
}

// Builds the label from the top level down to this zone, leaving out the root, whose own label is
// therefore empty. For a vertical zone numbered 1 below a top-level horizontal zone numbered 2,
// the full label is 3/b and the compact one 3b, or 3- in the dash style.
CString CSailZone::GetZoneLabelNumber(bool compact) const
{
    std::vector<const CSailZone*> chain;
    for (const CSailZone* z = this; z != nullptr && !z->m_root; z = z->m_parent)
        chain.push_back(z);
    const bool dashes = static_cast<int>(GetGlobalSettings()->GetNumberingStyle()) == kDashNumbering;
    CString label;
    // The chain was gathered from this zone upwards, so it is read backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CSailZone* z = *it;
        CString piece;
        if (z->GetIsHorizontalZone())
            piece.Format("%d", z->m_zoneNum + 1);
        else if (z->GetParentIsRoot())
            piece.Format("%c", 'A' + z->m_zoneNum);
        else if (!compact)
            piece.Format("%c", 'a' + z->m_zoneNum);
        else if (z->m_zoneNum != 0)
            piece = dashes ? CString("-") : CString(static_cast<char>('a' + z->m_zoneNum));
        // In compact form a vertical zone numbered 0 below the top level adds no piece, so such a
        // zone shares the label of its parent.
        if (piece.IsEmpty())
            continue;
        if (!compact && !label.IsEmpty())
            label += '/';
        label += piece;
    }
    return label;
}

// Returns whether a message was shown. The limit works on the size of the error, so 50 and -50
// stay silent, while 75 shows 0.75mm.
bool CSailZone::ReportPanellingError(double error)
{
    if (std::abs(error) <= kSilentPanelError)
        return false;
    CString text;
    text.Format("Final Panel Error of: %.2fmm ", error / 100.0);
    MessageBoxA(nullptr, text.GetString(), "Panelling Error", MB_OK);
    return true;
}

// True for either half of a two-zone parent, as the cut they share is the bottom of one and the
// top of the other.
bool CSailZone::GetIsBiRadialSpinZone() const
{
    return m_parent != nullptr && m_parent->GetZoneCount() == 2 &&
           (IsHalfwayCut(m_bottomCut) || IsHalfwayCut(m_topCut));
}

// Only the second of the two halves counts as the flipped one, and only if the first ends exactly
// halfway.
bool CSailZone::IsSpinFlipChildZone(CSailZone* zone) const
{
    return m_zones.size() == 2 && IsHalfwayCut(m_zones[0]->m_topCut) && zone == m_zones[1];
}

// The halfway cut is required only directly below the root; deeper down, the two sub-zones of a
// parent are partners wherever their cut lies.
CSailZone* CSailZone::GetSpinSymmetricPartner() const
{
    if (m_parent == nullptr || m_parent->GetZoneCount() != 2)
        return nullptr;
    if (m_parent->m_root && !IsHalfwayCut(m_bottomCut) && !IsHalfwayCut(m_topCut))
        return nullptr;
    const std::vector<CSailZone*>& halves = m_parent->m_zones;
    if (halves.front() == this)
        return halves.back();
    if (halves.back() == this)
        return halves.front();
    return nullptr;
}

// Copies from this zone to its partner, so the partner's cuts are the ones that change. Without a
// partner nothing happens.
void CSailZone::CopySpinSymmetric()
{
    if (CSailZone* partner = GetSpinSymmetricPartner())
        partner->m_contents.CopyCutsSpin(m_contents);
}

// Applies only to zones directly below the root, and once: the flag stops a second call from
// converting positions that are already converted.
void CSailZone::convertOldCuts()
{
    if (m_leechEndsConverted || m_sail == nullptr || m_parent == nullptr || !m_parent->m_root)
        return;
    m_bottomCut.SetRight(m_sail->ToLeechPos(m_bottomCut.GetRight()));
    // A top cut at exactly 1.0 is the far edge and stays there.
    if (m_topCut.GetRight() != 1.0)
        m_topCut.SetRight(m_sail->ToLeechPos(m_topCut.GetRight()));
    m_leechEndsConverted = true;
}
