// The older cross-cut layout of designs made before zones: its cross cuts laid out by
// panel count or panel width, edited one by one, checked for panels wider than the
// cloth, and handed to the 2D panel editor's drawing and drags.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailCrossCut.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/PanelEnums.h"
#include "cutting/development/PanelLayoutGenerator.h"
#include "cutting/detail/SeamAllowances.h"
#include "cutting/zones/panelSelectPoint.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/ModelRounding.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <memory>
#include <vector>

namespace {

// Percent of the luff at the head.
constexpr double kHead = 100.0;
// More panels than a sailmaker could cut; a count above it is refused rather than
// filling memory with cuts.
constexpr unsigned kMaxCrossPanels = 100000;

// Empties a caller's list of records it owns.
template <class T>
void DeleteAll(std::list<T*>* records)
{
    // A null list is allowed, as callers without handles or areas pass none. The list object
    // itself stays with the caller, emptied for refilling.
    if (records == nullptr)
        return;
    for (T* r : *records)
        delete r;
    records->clear();
}

bool SeamBottom()
{
    // With no settings loaded the seam is taken as not at the bottom.
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr && s->GetSeamBottom();
}

// atan(dz / dx) from a to b in the side view; false, angle untouched, when the line
// is vertical.
bool SideAngle(Point3i a, Point3i b, double& angle)
{
    if (b.x == a.x)
        return false;
    // The result lies between -pi/2 and pi/2 and does not depend on the order of the points: a
    // line that rises towards lower x gives a negative angle.
    angle = std::atan((double(b.z) - a.z) / (double(b.x) - a.x));
    return true;
}

// A run lays no more cuts than a zone's by-width run places (1000). A run of more would
// take seconds and give no cloth anyone cuts: the width is refused, with a box saying why.
constexpr int kMaxCutsPerRun = 1000;

bool TooManyCuts(double span, double step, int width)
{
    // Span and step only need to share a unit: the usual run passes percent of the luff, the gaff
    // run lengths. A span of 100 with a step of 0.05 gives 2000 cuts and is refused, while exactly
    // 1000 passes.
    const double cuts = span / step;
    if (!(cuts > kMaxCutsPerRun))
        return false;
    CString text;
    text.Format("A panel width of %d would lay more than %d cross cuts: the layout is left as it was.", width,
                kMaxCutsPerRun);
    MessageBoxA(nullptr, text, "Warning", MB_OK | MB_ICONWARNING);
    return true;
}

} // namespace

// Gives the leech end, in percent, of a cut whose luff end is at t percent. The sail's look-ups
// take a fraction, hence the division. The caller chooses what a style outside the four gets
// through other. The sail must be set.
double CSailCuttingPattern::LeechPosByStyle(layout_style style, double t, double angle, double other)
{
    switch (style) {
    case orthogonalToLeech:
        return m_sail->GetLeechPosOrthog(t / 100.0);
    case parallelToFoot:
        return m_sail->GetLeechPosFootParalell(t / 100.0);
    case horizontal:
        return t;
    case angleToLeech:
        return m_sail->GetLeechPosAngle(t / 100.0, angle);
    }
    return other;
}

void CSailCuttingPattern::AppendPanel(double top, double bottom)
{
    // Seams are in percent of the luff. The pattern owns the panel, and its number is its index
    // from 0, taken before it is added.
    auto* panel = new CSailPanel(top, bottom);
    panel->SetPanelNum(static_cast<int>(m_panels.size()));
    m_panels.push_back(panel);
}

bool CSailCuttingPattern::AddCrossCut(double luffPos, double leechPos)
{
    // A position that orders against no other cannot key the map.
    if (std::isnan(luffPos) || m_crossCuts.count(luffPos) != 0)
        return false;
    // The key is known to be free by now, so the map takes the new cut and no allocation is lost.
    // Being ordered by luff position, the map keeps cut i at the top of panel i.
    m_crossCuts.emplace(luffPos, new CSailCrossCut(luffPos, leechPos));
    return true;
}

// Removes the cut and the panel under it, and the panel above grows down to fill the gap. With
// cuts at 30 and 60, deleting cut 0 removes panel 0-30 and turns 30-60 into 0-60.
bool CSailCuttingPattern::DeleteCrossCut(int i)
{
    CSailPanel* panel = GetPanel(i);
    if (CrossCuts_at(i) == nullptr || panel == nullptr)
        return false;
    const auto cut = std::next(m_crossCuts.begin(), i);
    delete cut->second;
    m_crossCuts.erase(cut);
    // Read before the panel is deleted, because the panel above takes this seam over.
    const double bottom = panel->GetBottomSeam();
    m_panels.erase(m_panels.begin() + i);
    delete panel;
    if (CSailPanel* above = GetPanel(i))
        above->SetBottomSeam(bottom);
    return true;
}

// Splits the panel above or below cut i halfway. With cuts at 30 and 60, inserting above cut 0
// adds a cut at 45: panel 30-60 becomes 30-45 and a new panel 45-60 follows it.
bool CSailCuttingPattern::InsertCrossCut(int i, bool above)
{
    const CSailCrossCut* cut = CrossCuts_at(i);
    if (cut == nullptr)
        return false;
    // Past the last or first cut the neighbour is the head or the foot, at 100 or 0 on both edges.
    double nLuff = above ? kHead : 0.0;
    double nLeech = nLuff;
    if (const CSailCrossCut* neighbour = CrossCuts_at(above ? i + 1 : i - 1)) {
        nLuff = neighbour->GetLuffPos();
        nLeech = neighbour->GetLeechPos();
    }
    const double luff = cut->GetLuffPos() + (nLuff - cut->GetLuffPos()) / 2.0;
    const double leech = cut->GetLeechPos() + (nLeech - cut->GetLeechPos()) / 2.0;
    const double topOfNew = above ? nLuff : cut->GetLuffPos();
    // Two cuts a rounding step apart have no key between them: nothing is split then.
    if (!AddCrossCut(luff, leech))
        return false;
    const int lower = above ? i + 1 : i;
    if (CSailPanel* panel = GetPanel(lower))
        panel->SetTopSeam(luff);
    // The new panel goes right after the one just shortened. The limit keeps the insertion inside
    // the list when there are fewer panels than cuts.
    const size_t at = std::min(m_panels.size(), static_cast<size_t>(lower + 1));
    m_panels.insert(m_panels.begin() + static_cast<std::ptrdiff_t>(at), new CSailPanel(topOfNew, luff));
    return true;
}

bool CSailCuttingPattern::CopyCrossCuts(CSailCuttingPattern* other)
{
    if (other == nullptr)
        return false;
    // The positions are taken out before the old layout is deleted, so copying a pattern onto
    // itself keeps its cuts.
    std::vector<std::pair<double, double>> positions;
    for (const auto& [key, cut] : other->m_crossCuts)
        positions.emplace_back(cut->GetLuffPos(), cut->GetLeechPos());
    DeleteOldLayout();
    double bottom = 0.0;
    for (const auto& [luff, leech] : positions) {
        AddCrossCut(luff, leech);
        AppendPanel(luff, bottom);
        bottom = luff;
    }
    // The panel up to the head closes the layout, so n cuts give n + 1 panels and no cuts give one
    // full panel.
    AppendPanel(kHead, bottom);
    return true;
}

// Lays cuts up the luff so that each panel uses the cloth's width. Every refusal comes before
// DeleteOldLayout, so a false return leaves the present layout in place.
bool CSailCuttingPattern::SetCrossCutsWidth(int width, layout_style style, double first, double angle)
{
    if (m_sail == nullptr || width <= 0)
        return false;
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (type == CBasicSail::Gaff || type == CBasicSail::Dhow) {
        // Each panel takes the full width up the longer of the luff and the leech.
        const double span = std::max<double>(m_sail->GetLuffLength(), m_sail->GetLeechLength());
        if (TooManyCuts(span, width, width))
            return false;
        return SetCrossCutsWidthGaff(width, style, first, angle);
    }

    const double luff = m_sail->GetLuffLength();
    // The step is the width left after the seam, as a percentage of the luff: a width of 900 with
    // a seam of 20 on a luff of 17600 gives 5.
    const double step = (width - m_s.crossSeamWidth) / luff * 100.0;
    // A panel no wider than its seam, or a luff of no length, never climbs to the head.
    if (!(luff > 0.0) || !(step > 0.0))
        return false;
    if (TooManyCuts(100.0, step, width))
        return false;
    double t = first;
    // With no first position given, these two styles start one step up, lowered by the foot's
    // round and its excess, because the lowest panel has to cover those too.
    if ((style == parallelToFoot || style == horizontal) && first == 0.0)
        t = step - (m_sail->GetFootRound() + m_s.footExcess) / luff * 100.0;

    DeleteOldLayout();
    PanelLayoutGenerator gen(m_sail, nullptr);
    const seamallowances::Pair normal =
        seamallowances::Normal(m_s.crossSeamWidth, PanelEnums::SEAM_LOCATION_0, SeamBottom());
    gen.SetSeamWidths(normal.first, normal.second);
    gen.SetFlatCut(m_s.crossCutFlat);
    const auto cutStyle = static_cast<PanelEnums::EnumCutStyle_t>(style);

    Point2d prev(0.0, 0.0);
    double lastLuff = 0.0;
    // Without a first position the lowest panel is bounded by the foot, so its lower allowance is
    // the foot excess; the loop puts the cross seam back after the first cut. With one, the first
    // cut is placed exactly there and the search starts from it.
    if (first == 0.0) {
        gen.SetSeamWidths(normal.first, m_s.footExcess);
    } else {
        const double leech = LeechPosByStyle(style, t, angle, t);
        AddCrossCut(t, leech);
        AppendPanel(t, 0.0);
        if (m_s.crossCutFlat)
            gen.SetPrevTop(Point2d(0.0, 0.0), Point2d(t, leech), false);
        prev = Point2d(t, leech);
        lastLuff = t;
        t += step;
    }
    while (t <= kHead) {
        // This is a first guess from the style. DeriveCrossCut then works from the previous cut,
        // and the position read back from cut is the one laid.
        Point2d cut(t, LeechPosByStyle(style, t, angle, prev.y));
        gen.DeriveCrossCut(prev, cut, width, cutStyle, angle);
        // A cut off either edge is not laid, but it still becomes prev, so the search can climb
        // from below the foot into the sail.
        if (cut.x >= 0.0 && cut.x < kHead && cut.y > 0.0 && cut.y < kHead) {
            AddCrossCut(cut.x, cut.y);
            AppendPanel(cut.x, lastLuff);
            lastLuff = cut.x;
        }
        prev = cut;
        gen.SetSeamWidths(normal.first, normal.second);
        // Counted from the cut as derived, not from the guess, so corrections carry on up the
        // luff.
        const double next = cut.x + step;
        // A search that falls back as far as a step would climb forever.
        if (!(next > t))
            break;
        t = next;
    }
    // Runs from the last cut laid to the head. If none was laid, this is the one panel of the
    // layout.
    AppendPanel(kHead, lastLuff);
    return true;
}

// Here each next cut is found by asking the sail where a panel of the given width ends on the
// luff, instead of by a fixed step. The width is used whole, without taking off a seam.
bool CSailCuttingPattern::SetCrossCutsWidthGaff(int width, layout_style style, double first, double angle)
{
    // Past the head: the run ends.
    constexpr double kPastHead = 101.0;
    double t = first;
    // For these two styles the first position passed in is replaced: the lowest cut lies one width
    // up, less the foot's round.
    if (style == horizontal || style == parallelToFoot) {
        const int footDepth = m_sail->GetFootRound();
        double found = 0.0;
        const bool ok = style == horizontal ? m_sail->GetLuffPosWaterParallel(0.0, width - footDepth, found)
                                            : m_sail->GetLuffPosFootParallel(0.0, width - footDepth, found);
        // The look-up returns a fraction, so 0.25 becomes 25. When it fails, 101 lies past the
        // loop's limit and the sail is left as one panel.
        t = ok ? 100.0 * found : kPastHead;
    }

    DeleteOldLayout();
    double bottom = 0.0;
    while (t <= kHead) {
        AddCrossCut(t, LeechPosByStyle(style, t, angle, t));
        AppendPanel(t, bottom);
        bottom = t;
        double found = 0.0;
        bool ok = false;
        switch (style) {
        case orthogonalToLeech:
            // Square to the leech is the angled search at 90 degrees.
            ok = m_sail->GetLuffPosLeechAngle(t / 100.0, width, found, 90.0);
            break;
        case parallelToFoot:
            ok = m_sail->GetLuffPosFootParallel(t / 100.0, width, found);
            break;
        case horizontal:
            ok = m_sail->GetLuffPosWaterParallel(t / 100.0, width, found);
            break;
        case angleToLeech:
            ok = m_sail->GetLuffPosLeechAngle(t / 100.0, width, found, angle);
            break;
        }
        const double next = ok ? 100.0 * found : kPastHead;
        // A sail whose next panel starts no higher would be asked forever.
        if (!(next > t))
            break;
        t = next;
    }
    AppendPanel(kHead, bottom);
    return true;
}

// The count is of panels, so one cut fewer is wanted. Cuts and panels already there are reused
// where possible, added to or trimmed, then brought into line with each other.
bool CSailCuttingPattern::SetCrossCuts(unsigned count, layout_style style, double first, double angle)
{
    if (m_sail == nullptr || count > kMaxCrossPanels)
        return false;
    if (count == 0) {
        DeleteOldLayout();
        return true;
    }
    const int n = static_cast<int>(count);
    const int existing = GetNumCrossCuts();
    const int wanted = n - 1;
    const bool fromFirst = style == orthogonalToLeech || style == angleToLeech;
    // Leech styles spread the cuts from first, the others evenly from the foot. Five panels from
    // 10 give a step of 22.5 and cuts at 10, 32.5, 55 and 77.5; for the other styles they lie at
    // 20, 40, 60 and 80. For one panel a leech style has no finite step, but no cut is left to use
    // it.
    const double step = fromFirst ? (kHead - first) / wanted : kHead / n;
    const double start = fromFirst ? first : step;

    // If the number of cuts is already right, neither branch runs: the cuts keep their positions,
    // and the style and first position have no effect on them.
    if (existing == 0) {
        for (int i = 0; i < wanted; ++i) {
            const double t = start + i * step;
            AddCrossCut(t, LeechPosByStyle(style, t, angle, t));
        }
    } else if (existing != wanted) {
        if (existing < wanted) {
            // New cuts come in from the head down; a position already held is skipped.
            // Only the held cuts can be met, so the tries are bounded; a first position
            // at the head gives no spacing and meets the same key again and again.
            double t = kHead;
            for (int added = 0, tries = 0; added < wanted - existing && tries < wanted; ++tries) {
                t -= step;
                if (AddCrossCut(t, LeechPosByStyle(style, t, angle, t)))
                    ++added;
            }
        } else {
            // The surplus is taken from the foot end. The cuts that remain are spread over the
            // whole luff again just below.
            for (int i = 0; i < existing - wanted; ++i) {
                delete m_crossCuts.begin()->second;
                m_crossCuts.erase(m_crossCuts.begin());
            }
        }
        // A map key cannot be changed in place, so the cuts are moved into a new map under their
        // new positions.
        CrossCutMap moved;
        int i = 0;
        for (const auto& [key, cut] : m_crossCuts) {
            const double t = start + i++ * step;
            cut->SetLuffPos(t);
            cut->SetLeechPos(LeechPosByStyle(style, t, angle, cut->GetLeechPos()));
            // Cuts the spacing puts on one position become one.
            if (std::isnan(t) || !moved.emplace(t, cut).second)
                delete cut;
        }
        // The cuts now belong to the new map. The old one goes out of scope holding plain
        // pointers, so it frees none of them.
        m_crossCuts.swap(moved);
    }

    // Counted again, since cuts may have merged or been dropped: the panels must follow the cuts
    // that exist, not the number asked for.
    const int cuts = GetNumCrossCuts();
    if (cuts == 0) {
        for (CSailPanel* panel : m_panels)
            delete panel;
        m_panels.clear();
        if (n == 1)
            AppendPanel(kHead, 0.0);
        return true;
    }
    // Panel j runs from tops[j - 1] to tops[j], with the head as the last top, so three cuts give
    // four panels.
    std::vector<double> tops;
    for (const auto& [key, cut] : m_crossCuts)
        tops.push_back(cut->GetLuffPos());
    tops.push_back(kHead);
    const size_t panels = tops.size();
    // Panels are kept and extended or cut back at the head end instead of being made anew, so
    // those that remain are the same objects as before.
    if (m_panels.empty())
        AppendPanel(tops[0], 0.0);
    while (m_panels.size() < panels) {
        const size_t j = m_panels.size();
        AppendPanel(tops[j], tops[j - 1]);
    }
    while (m_panels.size() > panels) {
        delete m_panels.back();
        m_panels.pop_back();
    }
    // Only a panel whose seams move must find its boundary again.
    for (size_t j = 0; j < panels; ++j) {
        CSailPanel* panel = m_panels[j];
        panel->SetPanelNum(static_cast<int>(j));
        if (panel->GetTopSeam() != tops[j])
            panel->SetTopSeam(tops[j]);
        // The lowest panel has no cut beneath it, so its bottom seam is left alone.
        if (j > 0 && panel->GetBottomSeam() != tops[j - 1])
            panel->SetBottomSeam(tops[j - 1]);
    }
    return true;
}

// Gives the angle between the luff and a cut of this style in the side view, in radians. It
// returns 0 without a sail.
double CSailCuttingPattern::GetCutAngle(layout_style style, double angle)
{
    if (m_sail == nullptr)
        return 0.0;
    const Point3i tack = m_sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = m_sail->GetClew();
    const Point3i head = m_sail->GetHead(false, MAST_MAX_BEND);
    const Point3i luffTop = m_sail->GetLuffAt(1.0, 0);
    // SideAngle leaves the angle untouched on a vertical line, so this start value is the answer
    // for a vertical luff.
    double luff = modelunits::kHalfPi;
    SideAngle(tack, luffTop, luff);
    switch (style) {
    case orthogonalToLeech:
    case angleToLeech: {
        double leech = 0.0;
        double square = luff;
        // The square to the leech is a quarter turn away, taken to the side that keeps it between
        // -pi/2 and pi/2. With the luff at 85 degrees and the leech at -60, the square rises at 30
        // and the result is 55. A vertical leech has a level square, so the luff's angle stands.
        if (SideAngle(clew, head, leech))
            square = leech < 0.0 ? luff - (leech + modelunits::kHalfPi) : luff - (leech - modelunits::kHalfPi);
        // The angle turns the cut away from square to the leech.
        return style == angleToLeech ? square - angle * modelunits::kDegree : square;
    }
    case parallelToFoot: {
        double foot = 0.0;
        return SideAngle(tack, clew, foot) ? luff - foot : luff - modelunits::kHalfPi;
    }
    case horizontal:
        break;
    }
    // A level cut has no slope of its own to take off, so its angle to the luff is the luff's
    // angle.
    return luff;
}

// Lists the panels that fail their check, with a code for each. Both arrays are handed to the
// caller to free with delete[], even when the result is false because no panel failed. They have
// room for every panel, but only the first count entries are filled.
bool CSailCuttingPattern::PanelCheck(int& count, int** panels, int** codes)
{
    count = 0;
    if (m_panels.empty()) {
        *panels = nullptr;
        *codes = nullptr;
        return false;
    }
    *panels = new int[m_panels.size()];
    *codes = new int[m_panels.size()];
    // One cross seam is taken off the cloth, leaving the width a panel may cover.
    const int width = m_s.clothWidth - m_s.crossSeamWidth;
    for (size_t j = 0; j < m_panels.size(); ++j) {
        const int code = m_panels[j]->CheckPanel(this, m_sail, width);
        if (code != 0) {
            (*panels)[count] = static_cast<int>(j);
            (*codes)[count] = code;
            ++count;
        }
    }
    return count > 0;
}

void CSailCuttingPattern::DrawRadials(CDC* dc, Point2i origin, double scale, bool flip,
                                      std::list<panelSelectPoint*>* handles, std::list<ui_rect*>* areas,
                                      int selPanel, int selPart)
{
    // The records of the last drawing are freed first, so pointers a caller has kept into either
    // list are no longer valid after this call.
    DeleteAll(handles);
    DeleteAll(areas);
    for (size_t j = 0; j < m_panels.size(); ++j) {
        CSailPanel* panel = m_panels[j];
        // Inserting and deleting cuts shifts the panels without renumbering them all, so the
        // numbers are set again from the index before drawing.
        panel->SetPanelNum(static_cast<int>(j));
        const bool selected = selPanel != -1 && static_cast<int>(j) == selPanel;
        // Handles are collected for the selected panel alone; the others get a null list and part
        // 0. Areas are collected from all panels.
        panel->Draw(dc, this, m_sail, origin, scale, flip, selected ? selPart : 0, selected ? handles : nullptr,
                    areas);
    }
}

void CSailCuttingPattern::DrawRadialsFilled(CDC* dc, Point2i origin, double scale, bool flip,
                                            std::list<ui_rect*>* areas)
{
    DeleteAll(areas);
    for (size_t j = 0; j < m_panels.size(); ++j) {
        m_panels[j]->SetPanelNum(static_cast<int>(j));
        m_panels[j]->DrawFilled(dc, this, m_sail, origin, scale, flip, areas);
    }
}

void CSailCuttingPattern::UpdateRadials(Point2i origin, double scale, int panel, int part, bool flip,
                                        panelSelectPoint* handle, Point2i mouse)
{
    CSailPanel* p = GetPanel(panel);
    // A drag without a handle, or on a panel that is no longer there, changes nothing.
    if (handle == nullptr || p == nullptr)
        return;
    p->UpdateUI(origin, scale, handle, mouse, flip, part);
}

void CSailCuttingPattern::SnapRadials(Point2i origin, double scale, int panel, int part, bool flip,
                                      panelSelectPoint* handle, Point2i mouse)
{
    CSailPanel* p = GetPanel(panel);
    if (handle == nullptr || p == nullptr)
        return;
    const int kind = handle->edge_kind;
    // The side edges of a bi-radial panel snap without reference to a neighbour.
    if (p->GetStyle() == CSailPanel::biRadial &&
        (kind == panelSelectPoint::leftEdge || kind == panelSelectPoint::rightEdge)) {
        p->UpdateUISnap(origin, scale, handle, mouse, flip, part);
        return;
    }
    // A top edge snaps to the panel above and a bottom edge to the one below. At the head and the
    // foot there is no such panel, and other edges have no neighbour, so nothing snaps.
    CSailPanel* neighbour = nullptr;
    if (kind == panelSelectPoint::topEdge)
        neighbour = GetPanel(panel + 1);
    else if (kind == panelSelectPoint::bottomEdge && panel >= 1)
        neighbour = GetPanel(panel - 1);
    if (neighbour != nullptr)
        p->UpdateUISnap(neighbour, origin, scale, handle, mouse, flip, part);
}

void CSailCuttingPattern::UI_CycleMaterial(int panel, int part)
{
    if (CSailPanel* p = GetPanel(panel))
        p->NextMaterial(part);
}
