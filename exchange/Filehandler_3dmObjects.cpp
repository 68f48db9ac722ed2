// The 3DM model's named polylines: edges, sections, batten pockets and the slides they
// give, seams, patches and fibre groups, read from the model's object source.
#include "exchange/Filehandler3dmSource.h"
#include "exchange/Filehandler_3dm.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

// Finds the model's parts by object name and keeps the layer table that display relies on. Nearly
// all the named getters end in one of the two GetObjectPoints overloads, whole name or prefix,
// which swap the axes and apply the unit scale; the counts read the numbers inside the names
// instead. Two separate switches apply: name lookups heed layerShown, which comes from the file,
// while Drawn heeds the active flag in m_layers, which the user can change. Lookups need m_source
// and find nothing while it is null.
bool StartsWith(const CString& name, const char* prefix)
{
    return std::strncmp(name.GetString(), prefix, std::strlen(prefix)) == 0;
}

// The C library's integer reading of the text: leading blanks, a sign, digits up to the
// first other character, 0 without digits; held to the int range.
long long LeadingInteger(const char* s)
{
    // Text too long for a long long is already held at that type's limit by strtoll, so the clamp
    // gets a usable value: 99999999999 becomes 2147483647.
    const long long v = std::strtoll(s, nullptr, 10);
    return std::clamp<long long>(v, INT_MIN, INT_MAX);
}

// fmt must hold exactly one %lld, to match the long long argument; callers' int values are widened
// on the way in.
CString Numbered(const char* fmt, long long v)
{
    CString s;
    s.Format(fmt, v);
    return s;
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// Filehandler3dmSource, which the header only declares.
Filehandler_3dm::Filehandler_3dm() = default;
Filehandler_3dm::~Filehandler_3dm() = default;

void Filehandler_3dm::SetObjectSource(std::unique_ptr<Filehandler3dmSource> source)
{
    // Stored before the rebuild, which reads the objects through m_source. A null source skips the
    // rebuild, so the layer table stays as it was.
    m_source = std::move(source);
    if (m_source) {
        m_initialised = true;
        RebuildLayers();
    }
}

void Filehandler_3dm::RebuildLayers()
{
    // Built aside because the old table is still searched for its flags. If the old table has Hull
    // off and Sail on, and the objects lie on Sail, Hull, Sail and Deck, the result is Sail on,
    // Hull off, Deck on: repeats are dropped and new layers start active.
    std::vector<Layer> layers;
    for (const Filehandler3dmObject& o : m_source->Objects()) {
        if (!o.layerExists)
            continue;
        const auto same = [&o](const Layer& l) { return l.name == o.layer; };
        if (std::any_of(layers.begin(), layers.end(), same))
            continue;
        const auto before = std::find_if(m_layers.begin(), m_layers.end(), same);
        layers.push_back({before == m_layers.end() || before->active, o.layer});
    }
    m_layers = std::move(layers);
}

// Gives 0 until a model has been read, even if the archive has already filled m_layers.
int Filehandler_3dm::GetLayers() const { return m_initialised ? static_cast<int>(m_layers.size()) : 0; }

CString Filehandler_3dm::GetLayerName(int i) const
{
    return i >= 0 && i < static_cast<int>(m_layers.size()) ? m_layers[static_cast<size_t>(i)].name : CString();
}

bool Filehandler_3dm::GetLayerActive(int i) const
{
    return i >= 0 && i < static_cast<int>(m_layers.size()) && m_layers[static_cast<size_t>(i)].active;
}

// The first entry of that name decides; an unknown name counts as inactive.
bool Filehandler_3dm::GetLayerActive(const CString& name) const
{
    for (const Layer& l : m_layers)
        if (l.name == name)
            return l.active;
    return false;
}

void Filehandler_3dm::SetLayerActive(int i, bool on)
{
    if (i >= 0 && i < static_cast<int>(m_layers.size()))
        m_layers[static_cast<size_t>(i)].active = on;
}

// An index out of range reads as false and is then ignored by SetLayerActive, so nothing changes.
void Filehandler_3dm::ToggleLayerActive(int i) { SetLayerActive(i, !GetLayerActive(i)); }

bool Filehandler_3dm::Drawn(const Filehandler3dmObject& object) const
{
    // The first test matters because an object without a layer has an empty layer name, which
    // could otherwise match a table entry whose name is empty.
    return object.layerExists && GetLayerActive(object.layer);
}

double Filehandler_3dm::GetONUnitScale() const
{
    if (!m_source || !m_source->CustomUnits())
        return 1.0;
    // Zero, a negative number or NaN fails the test below and gives 1, so that a bad factor cannot
    // collapse or mirror the model.
    const double f = m_source->MetresPerUnit();
    // Standard units (millimetres, inches...) are taken as metres as they stand.
    if (f > 0.0 && f < 1.23432101234321e308)
        return f;
    return 1.0;
}

bool Filehandler_3dm::GetObjectPoints(const char* name, std::vector<Point3d>& points) const
{
    if (!m_source)
        return false;
    const double s = GetONUnitScale();
    for (const Filehandler3dmObject& o : m_source->Objects()) {
        if (!o.layerShown || !o.polyline || std::strcmp(o.name.GetString(), name) != 0)
            continue;
        for (const Point3d& v : o.vertices)
            points.emplace_back(v.x * s, v.z * s, v.y * s);
        // True means the name was found, even if the object has no vertices; later objects of the
        // same name are not looked at.
        return true;
    }
    return false;
}

bool Filehandler_3dm::GetObjectPoints(const char* prefix, std::vector<std::vector<Point3d>>& lists,
                                      std::vector<CString>& names) const
{
    if (!m_source)
        return false;
    const double s = GetONUnitScale();
    bool found = false;
    for (const Filehandler3dmObject& o : m_source->Objects()) {
        if (!o.layerShown || !o.polyline || !StartsWith(o.name, prefix))
            continue;
        std::vector<Point3d> pts;
        pts.reserve(o.vertices.size());
        for (const Point3d& v : o.vertices)
            pts.emplace_back(v.x * s, v.z * s, v.y * s);
        // Lists and names grow together, so equal indices belong to one object. A polyline without
        // vertices still adds an empty list, which callers must expect.
        lists.push_back(std::move(pts));
        names.push_back(o.name);
        found = true;
    }
    return found;
}

int Filehandler_3dm::GetCountOfObjects(const char* prefix) const
{
    if (!m_source)
        return 0;
    // This is the highest number plus one, not a tally: "Patch 0" and "Patch 4" give 5, a bare
    // "Patch" reads as 0 and gives 1, and "Patch -3" alone gives 0. The sum is made in long long
    // because INT_MAX + 1 would overflow an int.
    long long top = -1;
    bool any = false;
    const size_t skip = std::strlen(prefix);
    for (const Filehandler3dmObject& o : m_source->Objects()) {
        if (!o.layerShown || !StartsWith(o.name, prefix))
            continue;
        top = std::max(top, LeadingInteger(o.name.GetString() + skip));
        any = true;
    }
    // A count is never negative, whatever numbers the names carry.
    return any ? static_cast<int>(std::clamp<long long>(top + 1, 0, INT_MAX)) : 0;
}

Point3d* Filehandler_3dm::GetEdge(const char* name, int& n) const
{
    if (!m_source)
        return nullptr;
    std::vector<Point3d> pts;
    GetObjectPoints(name, pts);
    return newarray::Copy(pts, n);
}

Point3d* Filehandler_3dm::GetLuffCurve(int& n) const { return GetEdge("Luff", n); }
Point3d* Filehandler_3dm::GetLeechCurve(int& n) const { return GetEdge("Leech", n); }
Point3d* Filehandler_3dm::GetHeadCurve(int& n) const { return GetEdge("Head", n); }
Point3d* Filehandler_3dm::GetFootCurve(int& n) const { return GetEdge("Foot", n); }

// For callers that need only the points; the names are dropped.
std::vector<std::vector<Point3d>> Filehandler_3dm::GetPrefixed(const char* prefix) const
{
    std::vector<std::vector<Point3d>> lists;
    std::vector<CString> names;
    GetObjectPoints(prefix, lists, names);
    return lists;
}

std::vector<std::vector<Point3d>> Filehandler_3dm::GetPointsOnMouldCurve() const { return GetPrefixed("mould section "); }

std::vector<Point3d> Filehandler_3dm::GetPointsOnMouldCurve(int i) const
{
    std::vector<Point3d> pts;
    // The number is written without padding and the whole name must match, so 3 finds "mould
    // section 3" but not "mould section 03".
    GetObjectPoints(Numbered("mould section %lld", i), pts);
    return pts;
}

int Filehandler_3dm::GetCountOfMouldCurves() const { return GetCountOfObjects("mould section"); }
std::vector<std::vector<Point3d>> Filehandler_3dm::GetPointsOnReefs() const { return GetPrefixed("Reef_"); }
std::vector<std::vector<Point3d>> Filehandler_3dm::GetPointsOnDraftStripes() const { return GetPrefixed("ShapeStripe_"); }
std::vector<std::vector<Point3d>> Filehandler_3dm::GetPointsOnLuffSlides() const { return GetPrefixed("Slide_Luff_"); }
std::vector<std::vector<Point3d>> Filehandler_3dm::GetPointsOnBattens() const { return GetPrefixed("Pocket "); }
int Filehandler_3dm::GetCountOfPatches() const { return GetCountOfObjects("Patch"); }
int Filehandler_3dm::GetCountOfFibers() const { return GetCountOfObjects("Fiber"); }

double Filehandler_3dm::GetLengthOfLongestMouldCurve() const
{
    double longest = 0.0;
    // The count comes from names in the file: walk no more than the sections there are.
    const int n = GetCountOfMouldCurves();
    // A lone section numbered 2000000000 in a model of 12 objects makes 12 steps, not two thousand
    // million.
    for (int i = 0; i < n && i < static_cast<int>(m_source ? m_source->Objects().size() : 0); ++i)
        longest = std::max(longest, GetLengthOfMouldCurve(i));
    return longest;
}

std::vector<Point3d> Filehandler_3dm::GetPointsOnBatten(int i) const
{
    std::vector<Point3d> pts;
    GetObjectPoints(Numbered("Pocket %lld", i), pts);
    return pts;
}

int Filehandler_3dm::GetCountOfBattens() const { return GetCountOfObjects("Pocket "); }

std::vector<Point3d> Filehandler_3dm::GetPointsOnSlides() const
{
    std::vector<Point3d> slides;
    if (!m_source)
        return slides;
    std::vector<Point3d> luff;
    GetObjectPoints("Luff", luff);
    // The batten numbers the names carry, lowest first: the same pockets a walk over
    // 0 ... count - 1 finds, without walking a range a stray large number would make.
    std::set<int> numbers;
    for (const Filehandler3dmObject& o : m_source->Objects())
        if (o.layerShown && StartsWith(o.name, "Pocket "))
            numbers.insert(static_cast<int>(LeadingInteger(o.name.GetString() + 7)));
    for (int n : numbers) {
        if (n < 0)
            continue;
        const std::vector<Point3d> p = GetPointsOnBatten(n);
        if (p.empty())
            continue;
        const Point3d d = p.front() - p.back();
        const double length = d.norm();
        // Perpendicular to the chord and level in y, so the cutting plane holds both the chord and
        // the y direction. A chord of (3, 0, 4) gives (-4, 0, 3), or (-0.8, 0, 0.6) at unit
        // length. A chord along y gives a zero normal, which must not be divided by its length.
        Point3d normal(-d.z, 0.0, d.x);
        const double nn = normal.norm();
        if (nn > 0.0)
            normal = normal / nn;
        Point3d hit;
        GeomUtil::PolylineProjectedPlaneIntersect(luff.data(), static_cast<int>(luff.size()), p.front(), normal,
                                                  hit);
        // Either end may lie on the luff, since a pocket can be drawn in both directions. The
        // limits are in scaled units: within 0.01 of an end, and a chord shorter than 0.1.
        if (((hit - p.front()).norm() < 0.01 || (hit - p.back()).norm() < 0.01) && length < 0.1)
            slides.push_back(hit);
    }
    return slides;
}

std::vector<std::vector<Point3d>> Filehandler_3dm::GetPointsPanels(std::vector<CString>& names) const
{
    std::vector<std::vector<Point3d>> lists;
    GetObjectPoints("Seam", lists, names);
    return lists;
}

std::vector<std::vector<Point3d>> Filehandler_3dm::GetPointsPatches(std::vector<CString>& names) const
{
    std::vector<std::vector<Point3d>> lists;
    GetObjectPoints("Patch", lists, names);
    return lists;
}

std::map<int, FiberPathData> Filehandler_3dm::GetPointsOnFibers() const
{
    std::map<int, FiberPathData> groups;
    std::vector<std::vector<Point3d>> lists;
    std::vector<CString> names;
    GetObjectPoints("Fiber", lists, names);
    if (lists.empty() || lists.size() != names.size())
        return groups;
    static constexpr const char* kYarn = " - Yarn_A";
    static constexpr size_t kLayout = 7; // "_layout"
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].empty())
            continue;
        // Text between "Fiber" and the pattern is ignored, so "Fiber 1 - Yarn_A_B_layout2" and
        // "Fiber 2 - Yarn_A_B_layout2" share a group.
        const char* at = std::strstr(names[i].GetString(), kYarn);
        // A name that does not carry the whole pattern names no group.
        if (at == nullptr)
            continue;
        std::string rest(at + std::strlen(kYarn));
        // The key adds up the parts of the name. "_B_layout2" after the pattern gives 1000 * (66 -
        // 60) + 2 = 6002, "_layout2" gives 2, and "3_B_layout2" gives 4006002.
        long long key = 0;
        CString name = CString("Fiber") + kYarn;
        if (!rest.empty() && rest[0] != '_') {
            const long long g = LeadingInteger(rest.c_str());
            // The + 1 keeps a group numbered 0 apart from a name that has no number here.
            key += 1000000 * (g + 1);
            name += Numbered("%lld", g);
            rest.erase(0, 1);
        }
        if (rest.size() < 2)
            continue;
        // An l here is taken as the start of "_layout", meaning that no letter part is present.
        if (rest[1] != 'l') {
            const char c = rest[1];
            key += 1000LL * (static_cast<unsigned char>(c) - 60);
            name += "_";
            name += CString(&c, 1);
            rest.erase(0, 2);
        }
        if (rest.size() <= kLayout)
            continue;
        rest.erase(0, kLayout);
        const long long d = LeadingInteger(rest.substr(0, 1).c_str());
        key += d;
        name += Numbered("_layout%lld", d);
        // The number in the name can be as large as INT_MAX and is multiplied by a million, so the
        // key is summed in long long and checked before it is narrowed.
        if (key < INT_MIN || key > INT_MAX)
            continue;
        // Every path of a group is kept: objects of one group share their name.
        FiberPathData& group = groups[static_cast<int>(key)];
        group.paths.push_back(std::move(lists[i]));
        group.name = name;
    }
    return groups;
}
