// The broadseams of the sail's own layout and of the simple reference layout: each
// layout is developed in a pattern of the measure's own and its zone tree walked seam by
// seam.
#include "sail/measure/CSailMeasure.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/ModelRounding.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"
#include "sail/detail/Broadseams.h"
#include "sail/detail/MeasureLayout.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using Record = CSailMeasure::BroadseamData;
using Get3d = Point3i* (Panel2d::*)(int&);

using modelunits::kPi;

// A copy of what the panel keeps.
template <class T>
std::vector<T> Copied(const T* points, int n)
{
    // A null pointer or a count of zero or less gives an empty vector, so the callers below test
    // only empty() and never the pointer.
    return points != nullptr && n > 0 ? std::vector<T>(points, points + n) : std::vector<T>();
}

// The panel's own cut and seam lines, copied.
std::vector<Point2d> CutLine(Panel2d& panel, int edge)
{
    int n = 0;
    const Point2d* line = panel.GetCutPoints(edge, n);
    return Copied(line, n);
}

std::vector<Point2d> SeamLine(Panel2d& panel, int edge)
{
    int n = 0;
    const Point2d* line = panel.GetSeamPoints(edge, n);
    return Copied(line, n);
}

// An edge on the sail: the new copy the panel hands out, or a copy of its extra edge,
// which stays the panel's.
std::vector<Point3i> Edge3d(Panel2d& panel, Get3d get)
{
    int n = 0;
    // The other getters give the caller an array to take over. Taking this one would free points
    // the panel still holds, so it is copied instead.
    if (get == &Panel2d::GetExtra3d) {
        const Point3i* extra = panel.GetExtra3d(n);
        return Copied(extra, n);
    }
    return newarray::Take((panel.*get)(n), n);
}

// Panels a development hands over: the array and the panels are the caller's.
struct OwnedPanels {
    std::vector<std::unique_ptr<Panel2d>> panels;
    OwnedPanels(Panel2d** array, int count)
    {
        for (int i = 0; array != nullptr && i < count; ++i)
            panels.emplace_back(array[i]);
        delete[] array;
    }
};

// The developed panels a leaf holds (the array is freed, the panels stay the zone's).
std::vector<Panel2d*> PanelsOf(CSailZoneContents& contents)
{
    int n = 0;
    const std::unique_ptr<Panel2d*[]> array(contents.GetPanels(n));
    // Null entries stay in the list, so a position in it still matches the zone's own array. The
    // users of the list test the panel before reading it.
    return array != nullptr ? std::vector<Panel2d*>(array.get(), array.get() + n) : std::vector<Panel2d*>();
}

// Walks a zone tree depth first and appends one record per seam to the caller's list. Leaves give
// the seams between their own panels; once its children are done, a zone adds the seams between
// them. The measure, the pattern and the list are held by reference and must outlive the walk. The
// records copy what they need from the panels, so the pattern can go once the walk is over.
class SeamWalk {
public:
    SeamWalk(CSailMeasure& measure, const CBasicSail& sail, CSailCuttingPattern& pattern, std::vector<Record>& out)
        : m_measure(measure), m_pattern(pattern), m_out(out),
          m_spinnaker(sail.GetSailType() == CBasicSail::Spinnaker),
          m_straightBottom(GetGlobalSettings()->GetStraightBottom()), m_flipped(GetGlobalSettings()->GetFlipped())
    {
    }

    void Zone(CSailZone& zone, const std::string& prefix)
    {
        // The pattern is handed to the zone and to all its children before any contents are read,
        // so the seams between siblings further down also find it set on both.
        zone.SetCuttingPattern(&m_pattern);
        const std::vector<CSailZone*> subs = zone.GetZones();
        for (CSailZone* sub : subs)
            sub->SetCuttingPattern(&m_pattern);
        if (subs.empty()) {
            Leaf(zone, prefix);
            return;
        }
        // The name grows by one number per level, counted from 1: the third child of the second
        // top zone gets "/2/3". Seams inside a leaf add the panel's position, counted from 0.
        for (std::size_t k = 0; k < subs.size(); ++k)
            Zone(*subs[k], prefix + "/" + std::to_string(k + 1));
        // Only a zone directly under the root that is split in exactly two has a side-by-side seam
        // measured. Deeper splits add nothing of their own.
        if (zone.GetParentIsRoot() && subs.size() == 2)
            SplitSeam(*subs[0], *subs[1], prefix);
        // Neighbours are taken in pairs, so three zones give the seams 1-2 and 2-3. A root without
        // children has already returned as a leaf and gets none.
        if (zone.IsRoot())
            for (std::size_t k = 0; k + 1 < subs.size(); ++k)
                ZoneSeam(zone, *subs[k], *subs[k + 1], prefix);
    }

private:
    void Leaf(CSailZone& zone, const std::string& prefix)
    {
        CSailZoneContents& contents = zone.GetZoneData();
        std::vector<Panel2d*> panels = PanelsOf(contents);
        const PanelEnums::EnumZoneStyle_t style = contents.GetStyle();
        bool order = false;
        // The seam order must be checked before it is read. When it is false the list is turned
        // round, so the positions below count from the other end; the flag goes on to OtherPanel,
        // which needs it to tell which end panel to leave out.
        if (style == PanelEnums::ZONE_FAN_CUT) {
            contents.check_seam_order(&zone);
            order = contents.GetSeamOrder();
            if (!order)
                std::reverse(panels.begin(), panels.end());
        }
        // A symmetric spinnaker's half: only cross-cut zones and zones at the luff.
        if (m_spinnaker && style != PanelEnums::ZONE_CROSS_CUT && !zone.IsLuff())
            return;
        // The first panel decides for the whole leaf. If it is null, the leaf goes through the
        // loop below, which skips null panels.
        if (!panels.empty() && panels.front() != nullptr && panels.front()->GetType() == Panel2d::cross) {
            CrossPanels(contents, panels, prefix);
            return;
        }
        // Handed by reference from panel to panel, because an upright seam reuses the angle before
        // it. It starts at 0 in each leaf, so no angle is carried over from another zone.
        double seamAngle = 0.0;
        const int n = static_cast<int>(panels.size());
        for (int h = 0; h < n; ++h)
            if (panels[static_cast<std::size_t>(h)] != nullptr)
                OtherPanel(contents, style, order, *panels[static_cast<std::size_t>(h)], h, n, seamAngle, prefix);
    }

    void CrossPanels(CSailZoneContents& contents, const std::vector<Panel2d*>& panels, const std::string& prefix)
    {
        std::vector<broadseams::CrossPanel> flat(panels.size());
        // A null panel leaves its slot with empty edges instead of being dropped, so that flat
        // keeps one entry per panel in the same order.
        for (std::size_t h = 0; h < panels.size(); ++h) {
            if (panels[h] == nullptr)
                continue;
            Panel2d& p = *panels[h];
            flat[h] = {SeamLine(p, 0),
                       CutLine(p, 0),
                       SeamLine(p, 2),
                       CutLine(p, 2),
                       Edge3d(p, &Panel2d::Get3dBottomPoints),
                       Edge3d(p, &Panel2d::Get3dTopPoints)};
        }
        std::vector<broadseams::CutEnds> cuts;
        for (int i = 0; i < contents.GetNumCuts(); ++i) {
            const CSailCut* cut = contents.GetCut(i);
            cuts.emplace_back(cut->GetTopLeft(), cut->GetBottomRight());
        }
        broadseams::AddCrossPanelSeams(flat, cuts, m_straightBottom, m_flipped, m_spinnaker, prefix, m_out);
    }

    // A radial, vertical or fan-cut panel: its aligned cut edge against the seam it
    // lies on, in the seam's frame.
    void OtherPanel(CSailZoneContents& contents, PanelEnums::EnumZoneStyle_t style, bool order, Panel2d& panel, int h,
                    int n, double& seamAngle, const std::string& prefix)
    {
        // A fan of n panels has n - 1 seams, so one end panel is left out. With four panels and a
        // straight bottom, h = 3 is skipped when the order is true and h = 0 when it is false.
        // Since the list was reversed in the second case, both are the last panel of the zone's
        // own array. Without a straight bottom it is the first one.
        const bool first = h == 0;
        const bool last = h == n - 1;
        std::vector<Point2d> edge;
        std::vector<Point3i> seam;
        switch (style) {
        case PanelEnums::ZONE_FAN_CUT: {
            int a = 2, b = 0;
            panel.GetAlignmentEdges(a, b);
            if (m_straightBottom) {
                if (order ? last : first)
                    return;
                edge = CutLine(panel, b);
                seam = Edge3d(panel, &Panel2d::Get3dTopPoints);
            } else {
                if (order ? first : last)
                    return;
                edge = CutLine(panel, a);
                // The edge on the sail has to be the one the flat edge was developed from:
                // alignment edge 3 goes with the right side, any other here with the bottom.
                seam = Edge3d(panel, a == 3 ? &Panel2d::GetRight3d : &Panel2d::Get3dBottomPoints);
            }
            break;
        }
        case PanelEnums::ZONE_RADIAL_AFT:
        case PanelEnums::ZONE_VERTICAL: {
            // Each seam is recorded once, from the panel behind it in the list, so the first panel
            // has none to give. The forward radial case below works from the panel before the seam
            // and leaves out the last one instead.
            if (first)
                return;
            int a = 1, b = 3;
            panel.GetAlignmentEdges(a, b);
            if (contents.IsTopSailRadialZone()) {
                edge = CutLine(panel, b);
                seam = Edge3d(panel, &Panel2d::GetRight3d);
            } else {
                edge = CutLine(panel, a);
                seam = Edge3d(panel, a == 4 ? &Panel2d::GetExtra3d : &Panel2d::GetLeft3d);
            }
            break;
        }
        case PanelEnums::ZONE_RADIAL_FWD: {
            if (last)
                return;
            const bool topsail = contents.IsTopSailRadialZone();
            edge = CutLine(panel, topsail ? 3 : 1);
            seam = Edge3d(panel, topsail ? &Panel2d::GetRight3d : &Panel2d::GetLeft3d);
            break;
        }
        default:
            return;
        }
        // Without both edges there is nothing to measure. Leaving here also keeps front() and
        // back() below off an empty vector.
        if (edge.empty() || seam.empty())
            return;

        Record record;
        broadseams::SetSeamEnds(record, seam);
        const double dx = record.end.x - record.start.x;
        const double dz = record.end.z - record.start.z;
        // A seam straight up keeps the angle of the seam before it.
        if (dx != 0.0) {
            // Only x and height count. atan gives the same angle for a direction and its reverse,
            // so seams running towards smaller x are corrected: dx = -100, dz = 100 gives -45
            // degrees and becomes 135. With dx = -100, dz = -100 it gives 45, which becomes 225
            // for a forward radial and stays 45 for the other styles.
            seamAngle = std::atan(dz / dx);
            if (seamAngle < 0.0 && dx < 0.0)
                seamAngle += kPi;
            if (style == PanelEnums::ZONE_RADIAL_FWD && dx < 0.0 && dz < 0.0)
                seamAngle += kPi;
        }
        const Point2d chord = edge.back() - edge.front();
        double edgeAngle = chord.x == 0.0 ? 0.0 : std::atan(chord.y / chord.x);
        // The flat chord has the same half-turn ambiguity, settled by the seam's angle. For a seam
        // at 120 degrees and a chord of (-1, 1.73), atan gives about -60; adding the half turn
        // makes 120, and rotating by -120 lays the chord along positive x.
        if (seamAngle > 0.0 && edgeAngle < 0.0)
            edgeAngle += kPi;
        // This has to be a copy: the first pass of the loop moves edge.front() itself to the
        // origin, and a reference would leave the remaining points unshifted.
        const Point2d origin = edge.front();
        for (Point2d& p : edge) {
            p = (p - origin).rotate(-edgeAngle);
            if (p.y > record.max.y)
                record.max = p;
            if (p.y < record.min.y)
                record.min = p;
        }
        record.points = std::move(edge);
        // Cuts lie between panels, so the last position has none to look up. Radial and vertical
        // seams carry no cut either.
        if (style == PanelEnums::ZONE_FAN_CUT && !last)
            if (const CSailCut* cut = contents.GetCut(h)) {
                record.cutStart = cut->GetTopLeft();
                record.cutEnd = cut->GetBottomRight();
            }
        record.name = CString(prefix + "/" + std::to_string(h));
        m_out.push_back(std::move(record));
    }

    // The seam between two neighbouring zones of the root, the lower one first: the
    // upper zone's bottom edge less the lower zone's top edge.
    void ZoneSeam(CSailZone& parent, CSailZone& lower, CSailZone& upper, const std::string& prefix)
    {
        std::vector<Point3i> seam;
        std::vector<Point2d> below, above;
        // Set as soon as either side comes from a stand-alone simple panel instead of the zone's
        // own panels. The seam's end is then not mirrored.
        bool simple = false;

        CSailZoneContents& low = lower.GetZoneData();
        const std::vector<Panel2d*> lowPanels = PanelsOf(low);
        const int lowCuts = low.GetNumCuts();
        if (!lowPanels.empty() && lowCuts > 0) {
            Panel2d* panel = nullptr;
            // The zone's own panel serves only if the cut nearest the seam has its top left at
            // exactly x = 0; the seam order tells which end of the cuts and panels that is. Zone
            // walks the children first, so a fan-cut leaf has had its order checked by now.
            if (low.GetSeamOrder() && low.GetCut(lowCuts - 1)->GetTopLeft().x == 0.0)
                panel = lowPanels.back();
            else if (!low.GetSeamOrder() && low.GetCut(0)->GetTopLeft().x == 0.0)
                panel = lowPanels.front();
            if (panel != nullptr) {
                seam = Edge3d(*panel, &Panel2d::Get3dTopPoints);
                below = CutLine(*panel, 2);
            }
        }
        // Otherwise the lower zone is developed as one simple cross panel between its bottom and
        // top cuts. The seam and the flat edge are replaced together, so both come from the same
        // panel. A top cut lying wholly on the foot is not developed, and the seam is then dropped
        // below.
        if (seam.empty() && CutsInside(lower)) {
            const std::unique_ptr<CrossPanel2d> panel(
                parent.DevelopSimpleCrossPanel(lower.GetBottomCut(), lower.GetTopCut()));
            if (panel != nullptr) {
                seam = Edge3d(*panel, &Panel2d::Get3dTopPoints);
                below = CutLine(*panel, 2);
                simple = true;
            }
        }

        CSailZoneContents& up = upper.GetZoneData();
        const std::vector<Panel2d*> upPanels = PanelsOf(up);
        const int upCuts = up.GetNumCuts();
        if (!upPanels.empty()) {
            Panel2d* panel = nullptr;
            // The same choice from the other side: the panel next to the seam is now the upper
            // zone's lowest, found by the bottom right of its cuts. A zone without cuts offers its
            // first panel. No 3D edge is read, as the seam on the sail is already taken from the
            // lower zone.
            if (upCuts == 0)
                panel = upPanels.front();
            else if (up.GetSeamOrder() && up.GetCut(0)->GetBottomRight().x == 0.0)
                panel = upPanels.front();
            else if (!up.GetSeamOrder() && up.GetCut(upCuts - 1)->GetBottomRight().x == 0.0)
                panel = upPanels.back();
            if (panel != nullptr)
                above = CutLine(*panel, 0);
        }
        if (above.empty() && CutsInside(upper)) {
            const std::unique_ptr<CrossPanel2d> panel(
                parent.DevelopSimpleCrossPanel(upper.GetBottomCut(), upper.GetTopCut()));
            if (panel != nullptr) {
                above = CutLine(*panel, 0);
                simple = true;
            }
        }

        Record record;
        // Nothing is written when the seam or either edge is empty, so a new record without points
        // means there was no seam to measure.
        Fill(record, seam, below, above, !simple);
        if (record.points.empty())
            return;
        Point2d topLeft, bottomRight;
        lower.GetTopCut(topLeft, bottomRight);
        // The zone's cut is in fractions while the records hold percent: 0.35 is stored as 35.
        record.cutStart = topLeft * 100.0;
        record.cutEnd = bottomRight * 100.0;
        record.name = CString(prefix);
        m_out.push_back(std::move(record));
    }

    // The seam along a top-level zone's split into two side by side: A's right edge
    // against B's left edge, each zone developed whole (or as simple vertical panels
    // when both are vertical zones).
    void SplitSeam(CSailZone& a, CSailZone& b, const std::string& prefix)
    {
        Point2d topLeft, bottomRight;
        a.GetTopCut(topLeft, bottomRight);
        // Both ends of A's top cut must lie strictly between the sides. A cut that touches 0 or 1
        // at either end does not divide the zone side by side, and no seam is recorded.
        if (!(topLeft.x > 0.0 && topLeft.x < 1.0 && bottomRight.x > 0.0 && bottomRight.x < 1.0))
            return;
        CSailZoneContents& ca = a.GetZoneData();
        CSailZoneContents& cb = b.GetZoneData();
        int na = 0, nb = 0;
        const bool vertical =
            ca.GetStyle() == PanelEnums::ZONE_VERTICAL && cb.GetStyle() == PanelEnums::ZONE_VERTICAL;
        const OwnedPanels left = vertical ? OwnedPanels(ca.DevelopSimpleVerticalPanels(&a, na, ca.GetLastTopCutPosition()), na)
                                          : OwnedPanels(ca.DevelopZoneCrossCutPanel(&a, na), na);
        const OwnedPanels right = vertical
                                      ? OwnedPanels(cb.DevelopSimpleVerticalPanels(&b, nb, ca.GetFirstTopCutPosition()), nb)
                                      : OwnedPanels(cb.DevelopZoneCrossCutPanel(&b, nb), nb);
        if (left.panels.empty() || right.panels.empty() || !left.panels.back() || !right.panels.front())
            return;
        Panel2d& pa = *left.panels.back();
        Panel2d& pb = *right.panels.front();
        Record record;
        Fill(record, Edge3d(pa, &Panel2d::GetRight3d), CutLine(pa, 3), CutLine(pb, 1), false);
        if (record.points.empty())
            return;
        record.name = CString(prefix);
        m_out.push_back(std::move(record));
    }

    // Whether either end of the zone's top cut lies off the foot.
    static bool CutsInside(CSailZone& zone)
    {
        // One end off the foot is enough: a cut from (0, 0) to (1, 0.1) counts. The comparison
        // with zero is exact.
        Point2d topLeft, bottomRight;
        zone.GetTopCut(topLeft, bottomRight);
        return topLeft.y != 0.0 || bottomRight.y != 0.0;
    }

    void Fill(Record& record, std::vector<Point3i> seam, std::vector<Point2d> a, std::vector<Point2d> b, bool mirror)
    {
        // The vectors are this call's own copies, as the measure takes pointers to non-const
        // points. An empty one arrives with a count of 0 and is refused there.
        m_measure.GetBroadSeamPointData(record, seam.data(), static_cast<int>(seam.size()), a.data(),
                                        static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), mirror);
    }

    CSailMeasure& m_measure;
    CSailCuttingPattern& m_pattern;
    std::vector<Record>& m_out;
    const bool m_spinnaker;
    const bool m_straightBottom;
    const bool m_flipped;
};

void ClearAll(std::vector<Record>& list)
{
    for (Record& record : list)
        record.Clear();
    list.clear();
}

} // namespace

// Brings whichever list is out of date up to date. The two flags are tested apart, so a new slice
// count does not cost a second development of the sail's own layout. Every query comes through
// here, so asking for one list can build both.
void CSailMeasure::build_broadseams()
{
    // Both layouts are laid and developed in patterns of the measure's own, freed once
    // their seams are read; the sail's own pattern is only copied.
    if (m_sail == nullptr) {
        // A measure of no sail has no seams to measure.
        ClearAll(m_broadseams);
        ClearAll(m_simpleBroadseams);
        m_broadseamsValid = m_simpleBroadseamsValid = true;
        return;
    }
    if (!m_broadseamsValid) {
        ClearAll(m_broadseams);
        CSailCuttingPattern* own = m_sail->GetCuttingPattern();
        // A sail without a pattern leaves the list empty but still marked valid, so it is not
        // tried again on each query.
        if (own != nullptr) {
            CSailCuttingPattern working;
            working.CopyCrossCuts(own);
            CSailZone& root = working.GetRootZone();
            root.Copy(&own->GetRootZone());
            // Straight seams are enforced on the copied root and its direct children only after
            // the copy, which would otherwise overwrite the setting. The sail's own zones keep
            // theirs.
            root.GetZoneData().SetEnforceStraight(true);
            for (CSailZone* zone : root.GetZones())
                zone->GetZoneData().SetEnforceStraight(true);
            working.SetSail(m_sail);
            measurelayout::DevelopZones(working, *m_sail, CSailCuttingPattern::convergeSilently);
            // The walk reads panels that belong to working, so it has to finish before this block
            // ends.
            SeamWalk(*this, *m_sail, working, m_broadseams).Zone(root, "");
        }
        m_broadseamsValid = true;
    }
    if (!m_simpleBroadseamsValid) {
        CSailCuttingPattern reference;
        reference.SetSail(m_sail);
        CSailZone& root = reference.GetRootZone();
        // The reference layout is laid in the root itself, so any zones already there have to go
        // first.
        root.DeleteAll();
        CSailZoneContents& contents = root.GetZoneData();
        const bool fan = m_sail->GetSailType() == CBasicSail::GaffLow;
        contents.SetStyle(fan ? PanelEnums::ZONE_FAN_CUT : PanelEnums::ZONE_CROSS_CUT);
        if (fan)
            contents.AddFanCutPanels(&root, m_simpleSliceCount, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT,
                                     100.0, 90.0, -1, -1, PanelEnums::MATERIAL_ALIGNMENT_0);
        else
            contents.AddCrossPanels(&root, m_simpleSliceCount, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT,
                                    100.0, 90.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_0);
        contents.SetEnforceStraight(true);
        // The walk only appends. Without this, a rebuild after a new slice count would leave the
        // old seams in the list and count them in the total.
        ClearAll(m_simpleBroadseams);
        measurelayout::DevelopZones(reference, *m_sail, CSailCuttingPattern::convergeSilently);
        SeamWalk(*this, *m_sail, reference, m_simpleBroadseams).Zone(root, "");
        m_simpleBroadseamsValid = true;
    }
}

// The vector belongs to the measure and is refilled by the first query after a change. References
// to its records do not survive that, so callers should fetch the list again.
std::vector<CSailMeasure::BroadseamData>& CSailMeasure::GetBroadSeams()
{
    build_broadseams();
    return m_broadseams;
}

std::vector<CSailMeasure::BroadseamData>& CSailMeasure::GetSimpleBroadSeams()
{
    build_broadseams();
    return m_simpleBroadseams;
}

void CSailMeasure::SetSimpleBroadseamSliceCount(int count)
{
    // Nothing is developed here; the next query lays the new slices. Setting the same count again
    // also causes a rebuild.
    m_simpleSliceCount = count;
    m_simpleBroadseamsValid = false;
}

double CSailMeasure::GetTotalBroadseams(bool simple)
{
    // Both lists are brought up to date even though only one is summed. A layout without seams
    // totals 0.
    build_broadseams();
    double total = 0.0;
    for (const BroadseamData& record : simple ? m_simpleBroadseams : m_broadseams)
        total += broadseams::LargerBow(record);
    return total;
}

void CSailMeasure::GetBroadSeamPointData(BroadseamData& data, Point3i* seam, int nSeam, Point2d* a, int na, Point2d* b,
                                         int nb, bool mirror)
{
    // Returning before data is touched lets a caller recognise a refused seam by its still empty
    // points.
    if (seam == nullptr || nSeam <= 0 || a == nullptr || na <= 0 || b == nullptr || nb <= 0)
        return;
    // flatten replaces the arrays it is given: it works on copies.
    Point2d* reference = new Point2d[static_cast<std::size_t>(na)];
    Point2d* curve = new Point2d[static_cast<std::size_t>(nb)];
    std::copy(a, a + na, reference);
    std::copy(b, b + nb, curve);
    // flatten changes the counts along with the arrays: a reference of 20 points comes back as its
    // 2 chord ends, while the curve keeps its number. Working on separate counts leaves na and nb
    // as they were passed.
    int nReference = na, nCurve = nb;
    flatten(reference, nReference, curve, nCurve);
    // By now this may be the array flatten put in place of the one allocated above, so it is freed
    // only after the call. The curve is not freed here because Take becomes its owner.
    delete[] reference;
    std::vector<Point2d> points = newarray::Take(curve, nCurve);

    broadseams::SetSeamEnds(data, std::vector<Point3i>(seam, seam + nSeam));
    // The ends must be set before one of them can be reflected. The sail is looked at only when
    // mirroring is asked for.
    if (mirror && m_sail->GetSailType() == CBasicSail::Spinnaker)
        broadseams::MirrorEnd(data);
    // The highest and lowest points are written while the points go into the seam's frame, so they
    // agree with the curve stored next.
    broadseams::ToSeamFrame(points, data.max, data.min);
    data.points = std::move(points);
}
