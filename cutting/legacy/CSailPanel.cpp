// The older layout's panel: its construction, stored record, styles, seam-spacing data
// and per-sub-panel materials.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/panels/Panel2d.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

// Keeps the seam layout of one strip of sail and answers questions about its edge lengths,
// sub-panels and cloth. What is stored sits in one Layout record beside an owned list of seam
// objects, while the boundary on the sail is a cache that is not stored and is found again through
// a pattern. Style changes and seam edits alter the list together with the two segment counts, and
// a bi-radial seam's place in the list is worked out from those counts. Loading builds a new
// layout and seam list aside and swaps them in only once the whole record has been read.
IMPLEMENT_SERIAL(CSailPanel, CObject, VERSIONABLE_SCHEMA | 8)

namespace {

// The smallest stored seam: a class reference, its panel number and two end points.
constexpr ULONGLONG kMinSeamBytes = 2 + 4 + 2 * 16;
// A material and an alignment.
constexpr ULONGLONG kPairBytes = 8;
// Far more sub-panels than any strip of cloth is cut into in a part; a record that
// counts more is damaged.
constexpr int kMaxSubPanels = 100000;

// Sums in 64 bits so that two large counts cannot overflow an int. Counts 3 and 2 give 5, and a
// first count of 0 gives 1 whatever the second is. The result can be negative, as -1 and 0 give
// -1, so callers must allow for that.
LONGLONG SubPanels(int numSegments, int numSegmentsRight)
{
    return numSegments == 0 ? 1 : static_cast<LONGLONG>(numSegments) + numSegmentsRight;
}

// A place past the end reads as 0, which lets the writer emit a pair for each sub-panel even when
// a list is short. There is no lower check: i must not be negative.
int Entry(const std::vector<int>& list, LONGLONG i)
{
    return i < static_cast<LONGLONG>(list.size()) ? list[static_cast<size_t>(i)] : 0;
}

} // namespace

CSailPanel::CSailPanel() : CSailPanel(0.0, 0.0) {}

CSailPanel::CSailPanel(double topSeam, double bottomSeam)
{
    m_layout.topSeam = topSeam;
    m_layout.bottomSeam = bottomSeam;
    // The spacing of the leech-side part is measured from the leech.
    m_layout.side[1].vertFromLuff = false;
    // Taken from the settings once, at construction, and neither stored nor read with the panel;
    // without settings it is false.
    m_flipped = GetGlobalSettings() != nullptr && GetGlobalSettings()->GetFlipped();
}

CSailPanel::~CSailPanel()
{
    // The seams are raw pointers owned by this list, so they are deleted by hand; the developed
    // panels are held in unique_ptrs and go by themselves.
    for (CSailRadialCut* cut : m_radialCuts)
        delete cut;
}

// Setting the style a panel already has changes nothing, so its split between the two parts
// survives. Any real change moves all seams to the first count: a fan cut with 4 seams turned
// bi-radial ends with counts 4 and 0, its first seam now the mid seam.
void CSailPanel::SetStyle(panel_style_t s)
{
    if (s == m_layout.style)
        return;
    if (s == biRadial && m_radialCuts.empty()) {
        m_radialCuts.push_back(new CSailRadialCut(50.0, 50.0, 0.0, 0.0));
        m_layout.numSegments = 0;
        m_layout.numSegmentsRight = 0;
    } else {
        if (s == biRadial) {
            // The first seam is the one reused because a bi-radial list keeps its mid seam at
            // place 0. Left and right go to 0, meaning no end on those edges, so that the seam
            // runs from cross cut to cross cut.
            CSailRadialCut* mid = m_radialCuts.front();
            mid->SetTop(50.0);
            mid->SetBot(50.0);
            mid->SetLeft(0.0);
            mid->SetRight(0.0);
        }
        m_layout.numSegments = static_cast<int>(m_radialCuts.size());
        m_layout.numSegmentsRight = 0;
    }
    m_layout.style = s;
}

void CSailPanel::GetRadialCalcData(int part, enum_seam_calc_t calc, double& value, double& power, double& angle)
{
    const int side = Side(part);
    SideData& s = m_layout.side[side];
    if (calc == byCount)
        value = s.radialCount;
    else if (calc == byWidth)
        value = s.radialWidth;
    else if (calc == byAngleStep)
        value = s.radialStep;
    power = s.radialPower;
    // The flag belongs to the side, not the part. Parts 0 and 1 share side 0, so whichever is
    // asked first fixes the angle for both. An angle read from a file is replaced here too, since
    // loading clears the flags.
    if (!m_radialAngleKnown[side]) {
        m_radialAngleKnown[side] = true;
        s.radialAngle = get_zone_angle(part);
    }
    angle = s.radialAngle;
}

void CSailPanel::SetRadialCalcData(int part, enum_seam_calc_t calc, double value, double power, double angle)
{
    SideData& s = m_layout.side[Side(part)];
    // Only the value that belongs to calc is written, so the figures of the other two ways of
    // spacing stay for when the user switches back.
    s.calcType = calc;
    if (calc == byCount)
        s.radialCount = value;
    else if (calc == byWidth)
        s.radialWidth = value;
    else if (calc == byAngleStep)
        s.radialStep = value;
    s.radialPower = power;
    s.radialAngle = angle;
}

void CSailPanel::SetBoundary(Boundary b)
{
    m_boundary = std::move(b);
    // Marking the boundary current keeps later drawing from laying it again over the caller's
    // lines.
    m_boundaryDirty = false;
}

void CSailPanel::UpdateBoundary(CSailCuttingPattern* pattern)
{
    if (pattern == nullptr)
        return;
    CBasicSail* sail = pattern->GetSail();
    get_boundary(pattern, sail);
    // The mid seam comes after the boundary because its ends are found on the upper and lower
    // lines just laid.
    if (m_layout.style == biRadial && !m_radialCuts.empty())
        get_radial_midline(m_radialCuts.front(), sail);
}

// The line must be a reference into m_boundary, as the callers pass it: get_boundary fills the
// member, and the last test then sees the new points through the same reference. A copy would
// still look empty.
bool CSailPanel::LayMissing(const BoundaryLine& line, CSailCuttingPattern* pattern)
{
    if (line.points.empty() && pattern != nullptr)
        get_boundary(pattern, pattern->GetSail());
    return !line.points.empty();
}

// The member pointer picks the mid seam's position on the upper or lower cross cut, so both
// lengths share this code. With a line of 2000 and a position of 30 percent, sub-panels up to
// numSegments get 600 and the later ones 1400. Without a mid seam the position counts as 0 and the
// later ones get the full length.
double CSailPanel::CrossLengthOf(int i, const BoundaryLine& line, double (CSailRadialCut::*position)() const,
                                 CSailCuttingPattern* pattern)
{
    if (m_layout.style != biRadial) {
        LayMissing(line, pattern);
        return line.len;
    }
    // The mid seam's position on the cross cut splits it between the two parts.
    const double p = m_radialCuts.empty() ? 0.0 : (m_radialCuts.front()->*position)();
    const double luffSide = line.len * p / 100.0;
    return i <= m_layout.numSegments ? luffSide : line.len - luffSide;
}

// On a bi-radial panel the mid seam is the right side of the luff part and the left side of the
// leech part, which is why the two callers pass opposite tests on i.
double CSailPanel::SideLengthOf(bool midSide, const BoundaryLine& line, CSailCuttingPattern* pattern)
{
    if (m_layout.style != biRadial) {
        LayMissing(line, pattern);
        return line.len;
    }
    if (!midSide)
        return line.len;
    // Laid anew at each call, so the length follows a mid seam that has been moved since the last
    // one.
    if (!m_radialCuts.empty())
        get_radial_midline(m_radialCuts.front(), pattern != nullptr ? pattern->GetSail() : nullptr);
    return m_boundary.mid.len;
}

double CSailPanel::GetTopLength(int i, CSailCuttingPattern* pattern)
{
    return CrossLengthOf(i, m_boundary.top, &CSailRadialCut::GetTop, pattern);
}

double CSailPanel::GetBottomLength(int i, CSailCuttingPattern* pattern)
{
    return CrossLengthOf(i, m_boundary.bottom, &CSailRadialCut::GetBot, pattern);
}

double CSailPanel::GetLeftLength(int i, CSailCuttingPattern* pattern)
{
    return SideLengthOf(i > m_layout.numSegments, m_boundary.left, pattern);
}

double CSailPanel::GetRightLength(int i, CSailCuttingPattern* pattern)
{
    return SideLengthOf(i <= m_layout.numSegments, m_boundary.right, pattern);
}

namespace {

// How high b stands above the line from a along to, in three dimensions, truncated.
int HeightAbove(const Point3i& a, const Point3i& b, const Point3i& to)
{
    // The differences are taken in double, since subtracting far-apart int coordinates could
    // overflow. For a at the origin, b at (300, 0, 400) and to at (1000, 0, 0), the length is 500
    // and the cosine 0.6, hence a sine of 0.8 and a height of 400 before truncation.
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(to.x) - a.x, vy = double(to.y) - a.y, vz = double(to.z) - a.z;
    const double lu = std::sqrt(ux * ux + uy * uy + uz * uz);
    const double lv = std::sqrt(vx * vx + vy * vy + vz * vz);
    // Coinciding points have no direction; without this test the division below would be by zero.
    if (lu == 0.0 || lv == 0.0)
        return 0;
    // Rounding can push the cosine of nearly parallel lines just past 1, where acos gives NaN; the
    // clamp prevents that.
    const double angle = std::acos(std::clamp((ux * vx + uy * vy + uz * vz) / (lu * lv), -1.0, 1.0));
    return modelunits::truncate(lu * std::sin(angle));
}

} // namespace

int CSailPanel::CheckPanel(CSailCuttingPattern* pattern, CBasicSail* sail, int maxWidth)
{
    // A panel that already has seams is not held to the cloth width here, whatever its height.
    if (!m_radialCuts.empty())
        return 0;
    get_boundary(pattern, sail);
    const std::vector<Point3i>& bottom = m_boundary.bottom.points;
    const std::vector<Point3i>& top = m_boundary.top.points;
    if (bottom.empty() || top.empty())
        return 0;
    // Both heights are taken from the same chord, run from each end in turn, so each starts at the
    // lower corner on its own side.
    const int luff = HeightAbove(bottom.front(), top.front(), bottom.back());
    const int leech = HeightAbove(bottom.back(), top.back(), bottom.front());
    // The worse end decides. For a width of 900 and heights of 950 and 1010 the excesses are 50
    // and 110, and the answer is 110; the 0 covers a panel that fits at both ends.
    return std::max({luff - maxWidth, leech - maxWidth, 0});
}

void CSailPanel::SetDeveloped(Panel2d* p)
{
    // Destroys the panels held before p is taken over, so p must not be one of them.
    m_panels.clear();
    m_developed = true;
    m_panels.emplace_back(p);
}

int CSailPanel::GetNumSubPanels() const
{
    return m_layout.numSegments == 0 ? 1 : m_layout.numSegments + m_layout.numSegmentsRight;
}

int CSailPanel::GetSubStyle(int part) const
{
    if (part == 1)
        return m_layout.side[0].subStyle;
    if (part == 2)
        return m_layout.side[1].subStyle;
    return 0;
}

void CSailPanel::SetSubStyle(int part, panel_style_t v)
{
    if (part == 1 || part == 2)
        m_layout.side[part - 1].subStyle = v;
}

int CSailPanel::GetSeamLocation(int part) const
{
    if (part == 0)
        return m_layout.seamLocation[0];
    return m_layout.seamLocation[part == 1 ? 1 : 2];
}

void CSailPanel::SetSeamLocation(seam_location_t v, int part)
{
    if (part >= 0 && part <= 2)
        m_layout.seamLocation[part] = v;
}

void CSailPanel::GetVertCalcData(int part, enum_seam_calc_t calc, double& value, double& topPower,
                                 double& topExtent, double& bottomPower, bool& fromLuff) const
{
    const SideData& s = m_layout.side[Side(part)];
    if (calc == byCount)
        value = s.vertCount;
    else if (calc == byWidth)
        value = s.vertWidth;
    topPower = s.vertTopPower;
    topExtent = s.vertTopExtent;
    bottomPower = s.vertBottomPower;
    fromLuff = s.vertFromLuff;
}

void CSailPanel::SetVertCalcData(int part, enum_seam_calc_t calc, double value, double topPower, double topExtent,
                                 double bottomPower, bool fromLuff)
{
    SideData& s = m_layout.side[Side(part)];
    // A side has a single calcType for radial and vertical spacing alike, so the last setter
    // called decides what GetCalcType answers.
    s.calcType = calc;
    if (calc == byCount)
        s.vertCount = value;
    else if (calc == byWidth)
        s.vertWidth = value;
    s.vertTopPower = topPower;
    s.vertTopExtent = topExtent;
    s.vertBottomPower = bottomPower;
    s.vertFromLuff = fromLuff;
}

CSailRadialCut* CSailPanel::RadialCuts_at(int i) const
{
    return i >= 0 && i < static_cast<int>(m_radialCuts.size()) ? m_radialCuts[static_cast<size_t>(i)] : nullptr;
}

namespace {

bool IsSpinnaker(const CBasicSail* sail)
{
    return sail != nullptr && sail->GetSailType() == CBasicSail::Spinnaker;
}

// 100 - p, a 0 (no end on that edge) staying 0.
double Mirrored(double p)
{
    return p == 0.0 ? 0.0 : 100.0 - p;
}

} // namespace

void CSailPanel::InsertCut(int index, int part, bool after)
{
    const int count = static_cast<int>(m_radialCuts.size());
    if (index < 0 || index >= count)
        return;
    Layout& l = m_layout;
    int at = index;
    // Place 0 of a bi-radial list is the mid seam, so index 0 of part 1 is place 1, and part 2
    // starts at numSegments: with a count of 3, its index 0 is place 3. The range test above was
    // made before this shift, so the place may lie past the end, which the null test below
    // catches.
    if (l.style == biRadial)
        at += part == 1 ? 1 : l.numSegments;
    if (CSailRadialCut* found = RadialCuts_at(at)) {
        const CSailRadialCut* lower = after ? found : RadialCuts_at(at - 1);
        const CSailRadialCut* upper = after ? RadialCuts_at(at + 1) : found;
        // Each edge is averaged separately. Between seams at 20 and 60 the new one lands at 40;
        // before a first seam at 20 it lands at 10, and after a last one at 60 at 80.
        const auto mean = [](const CSailRadialCut* a, const CSailRadialCut* b, double (CSailRadialCut::*get)() const) {
            return ((a != nullptr ? (a->*get)() : 0.0) + (b != nullptr ? (b->*get)() : 100.0)) / 2.0;
        };
        if (at > l.numSegments)
            ++l.numSegmentsRight;
        else
            ++l.numSegments;
        auto* seam = new CSailRadialCut;
        seam->SetTop(mean(lower, upper, &CSailRadialCut::GetTop));
        seam->SetLeft(mean(lower, upper, &CSailRadialCut::GetLeft));
        seam->SetBot(mean(lower, upper, &CSailRadialCut::GetBot));
        seam->SetRight(mean(lower, upper, &CSailRadialCut::GetRight));
        m_radialCuts.insert(m_radialCuts.begin() + at + (after ? 1 : 0), seam);
        if (IsSpinnaker(m_sail)) {
            const int mirrorAt = static_cast<int>(m_radialCuts.size()) - at;
            if (mirrorAt >= 0 && mirrorAt <= static_cast<int>(m_radialCuts.size())) {
                auto* mirror = new CSailRadialCut;
                mirror->SetTop(Mirrored(seam->GetTop()));
                mirror->SetBot(Mirrored(seam->GetBot()));
                // Luff and leech change places in a mirror image, so the side positions are
                // swapped as they are, while positions along the top and bottom are counted from
                // the other end.
                mirror->SetLeft(seam->GetRight());
                mirror->SetRight(seam->GetLeft());
                m_radialCuts.insert(m_radialCuts.begin() + mirrorAt, mirror);
                if (l.numSegmentsRight < 1)
                    ++l.numSegments;
                else
                    ++l.numSegmentsRight;
            }
        }
    }
    // The lists only grow here, by zeros at the end, and existing entries keep their places. The
    // floor of 0 matters because counts can be negative, and a negative sum cast to size_t would
    // ask for an enormous list.
    const size_t wanted = static_cast<size_t>(std::max(l.numSegments + l.numSegmentsRight, 0));
    if (l.materials.size() < wanted)
        l.materials.resize(wanted, 0);
    if (l.alignments.size() < wanted)
        l.alignments.resize(wanted, 0);
}

void CSailPanel::DeleteCut(int index, int part)
{
    if (index < 0 || index >= static_cast<int>(m_radialCuts.size()))
        return;
    Layout& l = m_layout;
    int at = index;
    if (l.style == biRadial)
        at += part == 1 ? 1 : l.numSegments;
    int removed = 0;
    // Frees the seam before erasing its pointer, and later seams move down one place, so a place
    // worked out before a removal may no longer name the same seam. The tally tells the end of the
    // method how many list entries to drop.
    const auto remove = [this, &removed](int i) {
        delete m_radialCuts[static_cast<size_t>(i)];
        m_radialCuts.erase(m_radialCuts.begin() + i);
        ++removed;
    };
    // A seam counted on a side that has none left (the index rules of the two parts
    // do not agree at the seam between them) is taken from the other side: neither
    // count goes below zero, and together they stay the number of seams.
    const auto drop = [](int& side, int& other) {
        if (side > 0)
            --side;
        else if (other > 0)
            --other;
    };
    if (RadialCuts_at(at) != nullptr) {
        remove(at);
        if (at > l.numSegments)
            drop(l.numSegmentsRight, l.numSegments);
        else
            drop(l.numSegments, l.numSegmentsRight);
        if (IsSpinnaker(m_sail)) {
            const int mirrorAt =
                l.style == biRadial ? at + l.numSegments - 1 : static_cast<int>(m_radialCuts.size()) - at - 1;
            if (RadialCuts_at(mirrorAt) != nullptr) {
                remove(mirrorAt);
                if (mirrorAt < l.numSegments)
                    drop(l.numSegments, l.numSegmentsRight);
                else
                    drop(l.numSegmentsRight, l.numSegments);
            }
        }
    }
    for (int i = 0; i < removed; ++i) {
        if (!l.materials.empty())
            l.materials.pop_back();
        if (!l.alignments.empty())
            l.alignments.pop_back();
    }
}

// Compares only the first seam with the last, not each neighbouring pair. Fewer than two seams
// always pass, and so does a fan cut, whichever way the comparison falls.
void CSailPanel::check_seam_order()
{
    bool ok = true;
    if (m_radialCuts.size() >= 2 && m_radialCuts.front()->gt_vert(*m_radialCuts.back()))
        ok = m_layout.style == fanCut;
    m_seamOrderOk = ok;
}

// Cuts the lists as well as extending them. With both counts at 0 they become empty although the
// panel still has one sub-panel; reading its material then gives 0, and setting it does nothing.
void CSailPanel::FitMaterialLists()
{
    const size_t wanted = static_cast<size_t>(std::max(m_layout.numSegments + m_layout.numSegmentsRight, 0));
    m_layout.materials.resize(wanted, 0);
    m_layout.alignments.resize(wanted, 0);
}

namespace {

// An entry outside 0..limit is reset to 0.
int CheckedEntry(std::vector<int>& list, int i, int limit)
{
    if (i < 0 || i >= static_cast<int>(list.size()))
        return 0;
    // A reference, so the reset reaches the list itself. That is why the two getters are not
    // const, and why an entry once read is stored in its corrected form.
    int& entry = list[static_cast<size_t>(i)];
    if (entry < 0 || entry > limit)
        entry = 0;
    return entry;
}

void SetEntry(std::vector<int>& list, int v, int i)
{
    if (i >= 0 && i < static_cast<int>(list.size()))
        list[static_cast<size_t>(i)] = v;
}

} // namespace

int CSailPanel::GetMaterial(int i)
{
    return CheckedEntry(m_layout.materials, i, 3);
}

int CSailPanel::GetAlignment(int i)
{
    return CheckedEntry(m_layout.alignments, i, 2);
}

void CSailPanel::SetMaterial(int v, int i)
{
    SetEntry(m_layout.materials, v, i);
}

void CSailPanel::SetAlignment(int v, int i)
{
    SetEntry(m_layout.alignments, v, i);
}

void CSailPanel::NextMaterial(int i)
{
    if (i < 0 || i >= static_cast<int>(m_layout.materials.size()))
        return;
    int& entry = m_layout.materials[static_cast<size_t>(i)];
    if (entry >= 0 && entry <= 3)
        entry = (entry + 1) % 4;
}

void CSailPanel::GetMaterialUse(int* counts) const
{
    // An entry out of range (a damaged record) counts nowhere rather than past the
    // caller's counters.
    for (int m : m_layout.materials)
        if (m >= 0 && m <= 3)
            ++counts[m];
}

void CSailPanel::Serialize(CArchive& ar)
{
    // The class record comes before the fields in both directions, so that the schema is known by
    // the time LoadFrom asks for it.
    ar.SerializeClass(RUNTIME_CLASS(CSailPanel));
    if (ar.IsStoring())
        StoreTo(ar);
    else
        LoadFrom(ar);
}

// The order of these fields is the file format, and LoadFrom must read them in the same order. A
// new field needs a higher schema number in IMPLEMENT_SERIAL and a matching schema test in
// LoadFrom, or older files would be read out of step.
void CSailPanel::StoreTo(CArchive& ar)
{
    const Layout& l = m_layout;
    ar << l.topSeam << l.bottomSeam << l.style << l.seamLocation[0] << l.numSegments << l.numSegmentsRight
       << l.enforceStraight << l.trueRadial;
    for (int i = 0; i < 2; ++i) {
        const SideData& s = l.side[i];
        ar << s.subStyle << s.vertCount << s.vertWidth << s.vertTopPower << s.vertBottomPower << s.radialCount
           << s.radialWidth << s.radialStep << s.radialPower << s.radialAngle << s.calcType << s.vertTopExtent
           << s.vertFromLuff << l.seamLocation[i + 1];
    }
    // A sub-panel the lists do not reach (both counts left at 0 by a seam update)
    // is written as material 0, alignment 0.
    const LONGLONG pairs = SubPanels(l.numSegments, l.numSegmentsRight);
    // A negative total writes no pairs, and LoadFrom reaches the same answer by raising it to 0.
    for (LONGLONG i = 0; i < pairs; ++i)
        ar << Entry(l.materials, i) << Entry(l.alignments, i);
    ar << static_cast<int>(m_radialCuts.size());
    for (CSailRadialCut* cut : m_radialCuts)
        cut->Serialize(ar);
}

void CSailPanel::LoadFrom(CArchive& ar)
{
    const UINT schema = ar.GetObjectSchema();
    // Starts as a copy of the current layout, so a field that an older schema lacks keeps the
    // value the panel already has. Everything is read into this copy, and an exception on the way
    // leaves the panel untouched.
    Layout l = m_layout;
    ar >> l.topSeam >> l.bottomSeam >> l.style;
    if (schema > 2)
        ar >> l.seamLocation[0];
    ar >> l.numSegments >> l.numSegmentsRight;
    // Seam edits can leave a count below 0 and the file keeps it; a count beyond any
    // panel's, either way, is damage that later list sizes must not meet.
    for (const int n : {l.numSegments, l.numSegmentsRight})
        if (n > kMaxSubPanels || n < -kMaxSubPanels)
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    if (schema > 3)
        ar >> l.enforceStraight;
    if (schema > 6)
        ar >> l.trueRadial;
    if (schema >= 6) {
        for (int i = 0; i < 2; ++i) {
            SideData& s = l.side[i];
            ar >> s.subStyle >> s.vertCount >> s.vertWidth >> s.vertTopPower >> s.vertBottomPower >> s.radialCount >>
                s.radialWidth >> s.radialStep >> s.radialPower >> s.radialAngle >> s.calcType;
            if (schema > 7)
                ar >> s.vertTopExtent >> s.vertFromLuff >> l.seamLocation[i + 1];
        }
    } else {
        // Records before schema 6 hold no spacing data, so the segment counts stand in: 4 segments
        // on the luff side give that side a vertical and a radial count of 4.
        l.side[0].vertCount = l.side[0].radialCount = l.numSegments;
        l.side[1].vertCount = l.side[1].radialCount = l.numSegmentsRight;
    }
    // Counts below 0 are accepted above, so the total can be negative; unclamped, it would become
    // a huge size in the assign calls below.
    const LONGLONG pairs = std::max<LONGLONG>(SubPanels(l.numSegments, l.numSegmentsRight), 0);
    l.materials.clear();
    l.alignments.clear();
    if (schema > 4) {
        platform::CheckStoredCount(ar, pairs, kPairBytes);
        for (LONGLONG i = 0; i < pairs; ++i) {
            int material = 0;
            int alignment = 0;
            ar >> material >> alignment;
            l.materials.push_back(material);
            l.alignments.push_back(alignment);
        }
    } else {
        // Records before schema 5 carry no pairs, so each sub-panel starts with material 0 and
        // alignment 0.
        l.materials.assign(static_cast<size_t>(pairs), 0);
        l.alignments.assign(static_cast<size_t>(pairs), 0);
    }
    const int count = platform::ReadStoredCount(ar, kMinSeamBytes);
    // Held by unique_ptr while reading, so that the seams already made are freed if a later one
    // fails.
    std::vector<std::unique_ptr<CSailRadialCut>> cuts;
    for (int i = 0; i < count; ++i) {
        cuts.push_back(std::make_unique<CSailRadialCut>());
        cuts.back()->Serialize(ar);
    }
    // From here on nothing more is read from the archive, so the old layout and seams can be given
    // up.
    m_layout = std::move(l);
    for (CSailRadialCut* cut : m_radialCuts)
        delete cut;
    m_radialCuts.clear();
    // Ownership passes to the raw pointers in the member list, which the destructor or the next
    // load deletes.
    for (std::unique_ptr<CSailRadialCut>& cut : cuts)
        m_radialCuts.push_back(cut.release());
    // Angles and boundary belonged to the previous layout, so both are marked to be worked out
    // again.
    m_radialAngleKnown[0] = m_radialAngleKnown[1] = false;
    m_boundaryDirty = true;
}
