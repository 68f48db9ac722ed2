// The packaged mold's zone seams, panel cuts, patch outlines and reef lines, found in
// its seam and patch maps by name, and the zone tree built from them.
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CTarnelMold.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Builds a map key from a pattern with exactly one %d; Named("Patch Tack %d", 2) gives "Patch Tack
// 2". The lookups compare whole keys, so a changed space or letter in a pattern makes its entries
// disappear.
CString Named(const char* fmt, int a)
{
    CString s;
    s.Format(fmt, a);
    return s;
}

// The numbers fill the pattern from left to right: zone before cut, and reef before patch index.
// Swapping them still gives a well-formed key, but one that belongs to another piece.
CString Named(const char* fmt, int a, int b)
{
    CString s;
    s.Format(fmt, a, b);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns a copy, and an empty polyline for an unknown name. The loops that count upwards take
// that empty result as the end of their list, so an entry stored without points ends them too.
CTarnelMold::Polyline Lookup(const std::map<CString, CTarnelMold::Polyline>& map, const CString& name)
{
    const auto it = map.find(name);
    return it == map.end() ? CTarnelMold::Polyline() : it->second;
}

} // namespace

// Zone 2 gives "ZoneSeam 2" for its primary seam and "ZoneSeam 2/a" for its secondary one. Both
// begin with "Zone", which is how AddMeshPanelCuts on the root tells seams from cuts.
CString CTarnelMold::GetPanelZoneName(int i, bool secondary)
{
    return Named(secondary ? "ZoneSeam %d/a" : "ZoneSeam %d", i);
}

// A negative half means the zone is not split. Cut 0 of zone 2 is "Seam 2-0" for the whole zone,
// "Seam 2/a-0" for half 0 and "Seam 2/b-0" for a positive half.
CString CTarnelMold::GetPanelCutName(int zone, int half, int cut)
{
    if (half < 0)
        return Named("Seam %d-%d", zone, cut);
    return Named(half == 0 ? "Seam %d/a-%d" : "Seam %d/b-%d", zone, cut);
}

// Counts until the first missing number, so seams 0, 1 and 3 count as two and seam 3 is not
// reached. The numbering has to start at 0 and have no gaps.
int CTarnelMold::GetNumZoneSeams() const
{
    int n = 0;
    while (m_seams.contains(GetPanelZoneName(n, false)))
        ++n;
    return n;
}

bool CTarnelMold::GetPanelZoneSeamExists(int i, bool secondary) const
{
    return m_seams.contains(GetPanelZoneName(i, secondary));
}

CTarnelMold::Polyline CTarnelMold::GetPanelZoneSeam(int i, bool secondary) const
{
    Polyline seam = Lookup(m_seams, GetPanelZoneName(i, secondary));
    // front() and back() below need at least one point.
    if (seam.empty())
        return seam;
    const Point3d f = seam.front();
    const Point3d l = seam.back();
    // Upright seams run upwards; the others from the leech side towards the luff.
    const bool reverse = std::abs(l.z - f.z) > std::abs(l.x - f.x) ? f.z > l.z : l.x > f.x;
    // A seam from (0, 0, 5) to (1, 0, 0) is upright, as 5 is more than 1, and is turned because it
    // starts at the higher z. With equal extents the seam counts as a crossing one and is made to
    // run from the larger x to the smaller.
    if (reverse)
        std::reverse(seam.begin(), seam.end());
    return seam;
}

std::vector<CTarnelMold::Polyline> CTarnelMold::GetPrimaryPanelZoneSeams() const
{
    std::vector<Polyline> seams;
    const int n = GetNumZoneSeams();
    for (int i = 0; i < n; ++i)
        seams.push_back(GetPanelZoneSeam(i, false));
    return seams;
}

std::vector<CTarnelMold::Polyline> CTarnelMold::GetSecondaryPanelZoneSeams() const
{
    std::vector<Polyline> seams;
    const int n = GetNumZoneSeams();
    // The upper bound is n and not n - 1 because a secondary seam carries the number of its zone,
    // and n primary seams separate n + 1 zones. Zones without one are skipped, so a position in
    // the result is not a zone number.
    for (int i = 0; i <= n; ++i)
        if (GetPanelZoneSeamExists(i, true))
            seams.push_back(GetPanelZoneSeam(i, true));
    return seams;
}

int CTarnelMold::GetNumZoneCuts(int zone, int half) const
{
    int n = 0;
    while (m_seams.contains(GetPanelCutName(zone, half, n)))
        ++n;
    return n;
}

bool CTarnelMold::GetPanelZoneCutExists(int zone, int half, int cut) const
{
    return m_seams.contains(GetPanelCutName(zone, half, cut));
}

CTarnelMold::Polyline CTarnelMold::GetPanelZoneCut(int zone, int half, int cut) const
{
    return Lookup(m_seams, GetPanelCutName(zone, half, cut));
}

void CTarnelMold::AddMeshPanelCuts(CMeshPanelZoneNew* node, int zone, int half)
{
    if (!node)
        return;
    const int n = GetNumZoneCuts(zone, half);
    for (int j = 0; j < n; ++j) {
        // This copy lives for one pass of the loop, so the pointer handed to AddCut is good only
        // during that call.
        const Polyline cut = GetPanelZoneCut(zone, half, j);
        node->AddCut(cut.data(), static_cast<int>(cut.size()));
    }
    node->CreatePanels();
}

// Appends to the caller's list without clearing it, so the cuts of several zones or halves can be
// gathered in one list.
void CTarnelMold::AddMeshPanelCuts(std::vector<Polyline>& cuts, int zone, int half) const
{
    const int n = GetNumZoneCuts(zone, half);
    for (int j = 0; j < n; ++j)
        cuts.push_back(GetPanelZoneCut(zone, half, j));
}

void CTarnelMold::AddMeshPanelCuts(CMeshPanelZoneNew* root)
{
    if (!root)
        return;
    // Find gives 0 only for a name that starts with "Zone". Those are the seams that already shape
    // the tree; the other entries go down from the root as cuts, in the map's key order. Panels
    // are made after the loop, once the cuts are in.
    for (const auto& [name, points] : m_seams)
        if (name.Find("Zone") != 0)
            root->AddCutRecursive(points.data(), static_cast<int>(points.size()));
    root->CreatePanelsRecursive(this);
}

// Builds the tree in the order boundaries, cuts, patches, and returns a root that the caller must
// delete, as GetPanelCutSeams does through its unique_ptr. Without primary seams the root stays a
// single zone with no children, even if a secondary seam 0 exists.
CMeshPanelZoneNew* CTarnelMold::GetMeshPanelZone(bool withPatches)
{
    auto root = std::make_unique<CMeshPanelZoneNew>(nullptr);
    root->CreateBoundary(m_luff, m_leech, m_head, m_foot);
    const int n = GetNumZoneSeams();
    if (n > 0) {
        // Zone i lies between seams i - 1 and i. With two seams, zone 0 is cut from the root by
        // seam 0, zone 1 lies between seams 0 and 1, and zone 2 takes the other side of seam 1.
        // The bool picks the side where a single seam bounds the zone.
        for (int i = 0; i <= n; ++i) {
            auto child = std::make_unique<CMeshPanelZoneNew>(root.get());
            if (i == 0)
                child->CreateBoundaryFromParent(GetPanelZoneSeam(0, false), true);
            else if (i == n)
                child->CreateBoundaryFromParent(GetPanelZoneSeam(n - 1, false), false);
            else
                child->CreateBoundaryFromParent(GetPanelZoneSeam(i - 1, false), GetPanelZoneSeam(i, false));
            // A secondary seam splits this zone into two halves, the true side first. They are cut
            // from the child's boundary, so that boundary has to exist before this step.
            if (GetPanelZoneSeamExists(i, true)) {
                const Polyline secondary = GetPanelZoneSeam(i, true);
                for (bool side : {true, false}) {
                    auto half = std::make_unique<CMeshPanelZoneNew>(child.get());
                    half->CreateBoundaryFromParent(secondary, side);
                    child->AddChild(half.release());
                }
            }
            root->AddChild(child.release());
        }
    }
    // The cuts are handed down from the root, so the zones and halves must already hang in the
    // tree; one added later would miss them.
    AddMeshPanelCuts(root.get());
    if (withPatches) {
        std::vector<Polyline> tack, clew, head, peak, throat;
        // The corner names carry no reef number, so -1 is just a filler here.
        GetPatchOutlines(tack, PatchLocation::Tack, -1);
        GetPatchOutlines(clew, PatchLocation::Clew, -1);
        GetPatchOutlines(head, PatchLocation::Head, -1);
        GetPatchOutlines(peak, PatchLocation::Peak, -1);
        GetPatchOutlines(throat, PatchLocation::Throat, -1);
        std::vector<Polyline> unnamed = GetCornerPatchOutlines();
        // Each call appends what it claims behind the named patches and passes on the rest, so an
        // outline near two corners goes to the one asked first. Head changes nothing on a gaff
        // mainsail; Peak and Throat change nothing on other types.
        unnamed = SortUnnamedPatches(PatchLocation::Tack, unnamed, tack);
        unnamed = SortUnnamedPatches(PatchLocation::Clew, unnamed, clew);
        unnamed = SortUnnamedPatches(PatchLocation::Head, unnamed, head);
        unnamed = SortUnnamedPatches(PatchLocation::Peak, unnamed, peak);
        unnamed = SortUnnamedPatches(PatchLocation::Throat, unnamed, throat);
        root->AddPatchZone(PatchLocation::Tack, tack);
        root->AddPatchZone(PatchLocation::Clew, clew);
        root->AddPatchZone(PatchLocation::Head, head);
        root->AddPatchZone(PatchLocation::Peak, peak);
        root->AddPatchZone(PatchLocation::Throat, throat);
        // Outlines that no corner claimed are kept under type value 8 instead of being dropped.
        root->AddPatchZone(static_cast<PatchLocation::Type>(8), unnamed);
        const std::vector<Polyline> reefLines = GetReefLines();
        // The reef lines set the number of reefs here. Patches of a reef whose line is missing are
        // not added, although GetReefPatchOutlines would list them.
        for (int r = 0; r < static_cast<int>(reefLines.size()); ++r) {
            std::vector<Polyline> luff, leech;
            GetPatchOutlines(luff, PatchLocation::ReefLuff, r);
            GetPatchOutlines(leech, PatchLocation::ReefLeech, r);
            root->AddReefPatchZone(PatchLocation::ReefLuff, r, luff, reefLines[static_cast<size_t>(r)]);
            root->AddReefPatchZone(PatchLocation::ReefLeech, r, leech, reefLines[static_cast<size_t>(r)]);
        }
    }
    return root.release();
}

std::vector<CTarnelMold::Polyline> CTarnelMold::GetPanelCutSeams()
{
    const std::unique_ptr<CMeshPanelZoneNew> tree(GetMeshPanelZone(true));
    return tree->GetCuts3d();
}

// Only the two reef locations use reef, and it comes before the index: reef 1, index 0 gives
// "Patch ReefLuff 1-0". An unknown location gives an empty outline, which ends GetPatchOutlines at
// once.
CTarnelMold::Polyline CTarnelMold::GetPatchOutline(int location, int index, int reef) const
{
    switch (location) {
    case PatchLocation::Head:
        return Lookup(m_patches, Named("Patch Head %d", index));
    case PatchLocation::Tack:
        return Lookup(m_patches, Named("Patch Tack %d", index));
    case PatchLocation::Clew:
        return Lookup(m_patches, Named("Patch Clew %d", index));
    case PatchLocation::Throat:
        return Lookup(m_patches, Named("Patch Throat %d", index));
    case PatchLocation::Peak:
        return Lookup(m_patches, Named("Patch Peak %d", index));
    case PatchLocation::ReefLuff:
        return Lookup(m_patches, Named("Patch ReefLuff %d-%d", reef, index));
    case PatchLocation::ReefLeech:
        return Lookup(m_patches, Named("Patch ReefLeech %d-%d", reef, index));
    default:
        return {};
    }
}

// Appends outlines 0, 1, 2 and so on up to the first missing one and tells whether it added any.
// Earlier contents of the list stay, which lets the reef methods collect luff and leech in one
// list.
bool CTarnelMold::GetPatchOutlines(std::vector<Polyline>& list, int location, int reef) const
{
    bool any = false;
    for (int i = 0;; ++i) {
        Polyline outline = GetPatchOutline(location, i, reef);
        if (outline.empty())
            return any;
        list.push_back(std::move(outline));
        any = true;
    }
}

CTarnelMold::Polyline CTarnelMold::FindPatch(const CString& text) const
{
    // A text that ends in a number names that number whole: "Patch1" is not found in
    // "Patch10", or the unnamed patches would list Patch10 again as patch 1.
    const std::string& t = text.str();
    const bool number = !t.empty() && IsDigit(t.back());
    for (const auto& [name, points] : m_patches) {
        const std::string& n = name.str();
        // Goes on after a rejected match, since the same key may hold the number whole further
        // along. Named keys such as "Patch Tack 1" do not match "Patch1", because a space follows
        // "Patch".
        for (size_t at = n.find(t); at != std::string::npos; at = n.find(t, at + 1)) {
            const size_t next = at + t.size();
            if (!number || next == n.size() || !IsDigit(n[next]))
                return points;
        }
    }
    return {};
}

CTarnelMold::Polyline CTarnelMold::GetPatchOutline(int& i) const { return FindPatch(Named("Patch%d", i)); }

std::vector<CTarnelMold::Polyline> CTarnelMold::GetCornerPatchOutlines() const
{
    std::vector<Polyline> outlines;
    // All hundred numbers are tried, so gaps do no harm here, unlike in the named lists.
    for (int i = 0; i <= 99; ++i) {
        Polyline outline = GetPatchOutline(i);
        if (!outline.empty())
            outlines.push_back(std::move(outline));
    }
    return outlines;
}

std::vector<CTarnelMold::Polyline> CTarnelMold::GetReefPatchOutlines() const
{
    std::vector<Polyline> outlines;
    for (int r = 0;; ++r) {
        // Both calls run before the test. Joined in one || expression, the leech patches would be
        // skipped whenever the reef has luff patches.
        const bool luff = GetPatchOutlines(outlines, PatchLocation::ReefLuff, r);
        const bool leech = GetPatchOutlines(outlines, PatchLocation::ReefLeech, r);
        if (!luff && !leech)
            return outlines;
    }
}

std::vector<CTarnelMold::Polyline> CTarnelMold::GetReefPatchOutlines(int reef) const
{
    std::vector<Polyline> outlines;
    GetPatchOutlines(outlines, PatchLocation::ReefLuff, reef);
    GetPatchOutlines(outlines, PatchLocation::ReefLeech, reef);
    return outlines;
}

CTarnelMold::Polyline CTarnelMold::GetReefLines(int reef) const
{
    return Lookup(m_patches, Named("Patch ReefLine %d", reef));
}

std::vector<CTarnelMold::Polyline> CTarnelMold::GetReefLines() const
{
    std::vector<Polyline> lines;
    for (int r = 0;; ++r) {
        Polyline line = GetReefLines(r);
        if (line.empty())
            return lines;
        lines.push_back(std::move(line));
    }
}

std::vector<CTarnelMold::Polyline> CTarnelMold::SortUnnamedPatches(int location, const std::vector<Polyline>& outlines,
                                                                   std::vector<Polyline>& assigned) const
{
    Point3d corner;
    bool active = false;
    // Head and Throat share the forward head corner, and the mold type decides which of the two is
    // active. An inactive or unknown location returns the outlines untouched.
    switch (location) {
    case PatchLocation::Head:
        corner = GetHeadFwd();
        active = m_type != GaffMainsail;
        break;
    case PatchLocation::Tack:
        corner = GetTack();
        active = true;
        break;
    case PatchLocation::Clew:
        corner = GetClew();
        active = true;
        break;
    case PatchLocation::Throat:
        corner = GetHeadFwd();
        active = m_type == GaffMainsail;
        break;
    case PatchLocation::Peak:
        corner = GetHeadAft();
        active = m_type == GaffMainsail;
        break;
    default:
        break;
    }
    if (!active)
        return outlines;
    const double half = 0.5 * GetFootCurveLength();
    std::vector<Polyline> left;
    for (const Polyline& outline : outlines) {
        // An empty outline has no end points to measure, so it stays among the unassigned.
        if (outline.empty()) {
            left.push_back(outline);
            continue;
        }
        const Point3d f = outline.front();
        const Point3d l = outline.back();
        const double chord = (f - l).norm();
        const double dMid = ((f + l) / 2.0 - corner).norm();
        // An outline belongs to the corner if its end-to-end chord is longer than a distance from
        // the corner to its ends or middle, or if its middle lies within half the foot length.
        // With the corner at the origin, ends (3, 0, 0) and (0, 0, 4) give chord 5, more than 3,
        // so it is taken. Ends (20, 0, 0) and (20, 0, 4) give chord 4 against at least 20, so with
        // a half foot of 10 it is left.
        if (chord > (f - corner).norm() || chord > (l - corner).norm() || chord > dMid || dMid < half)
            assigned.push_back(outline);
        else
            left.push_back(outline);
    }
    return left;
}
