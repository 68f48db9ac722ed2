// Head configurations and their line in the head configuration library.
#include "fibres/library/CFiberHeadConfig.h"

#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/Archive.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"
#include "settings/LibraryResolve.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Spacing given to new strings of a configuration that had none, model units (10 mm).
constexpr int kDefaultSpacing = 1000;

// The text after the next blank; nothing when no blank is left.
CString AfterNextBlank(const char* text)
{
    // The blank itself is dropped, so "20 30 5" gives "30 5". A text without a blank gives an
    // empty one, on which later reads find no number.
    const char* blank = text;
    while (*blank && *blank != ' ')
        ++blank;
    return *blank ? CString(blank + 1) : CString();
}
} // namespace

// From schema 3 on, each material id in the record is followed by a presence byte and, if that is
// set, the material itself. Serialize picks the layout by this number.
IMPLEMENT_SERIAL(CFiberHeadConfig, CObject, VERSIONABLE_SCHEMA | 3)

CFiberHeadConfig::CFiberHeadConfig() : name("New Config") { build_id(); }

void CFiberHeadConfig::SetName(const CString& n)
{
    name = n;
    build_id();
}

void CFiberHeadConfig::build_id() { id = LibraryEntryId(name); }

void CFiberHeadConfig::SetNumStrings(int n)
{
    const int oldCount = static_cast<int>(spacings.size());
    std::vector<int> fresh(n > 1 ? static_cast<size_t>(n - 1) : 0);
    for (size_t i = 0; i < fresh.size(); ++i) {
        // This test needs the old numStrings, so the member may only be updated after the loop.
        // Spacings {500, 700} grown to n = 5 become {500, 700, 500, 500}; cut to n = 2 they become
        // {500}.
        if (numStrings <= 0 || oldCount == 0)
            fresh[i] = kDefaultSpacing;
        else if (static_cast<int>(i) < oldCount)
            fresh[i] = spacings[i];
        else
            fresh[i] = spacings[0];
    }
    spacings = std::move(fresh);

    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    // Read before the resize; with no string to copy from, new strings get material id 0.
    const int firstMaterial = materials.empty() ? 0 : materials.front();
    materials.resize(count, firstMaterial);
    numStrings = n;
    // -1.0 tells GetDensity() that its cached sum no longer fits the material list, so a method
    // that changes materials has to set it.
    density = -1.0;
}

void CFiberHeadConfig::SetSpacing(int value, int index)
{
    // An index outside the list is ignored. Three strings have spacings 0 and 1, so index 2
    // changes nothing.
    if (index >= 0 && index < numStrings - 1 && index < static_cast<int>(spacings.size()))
        spacings[static_cast<size_t>(index)] = value;
    density = -1.0;
}

void CFiberHeadConfig::SetSpacings(const int* values)
{
    // The array must hold as many values as the list has now, so SetNumStrings has to come first.
    // A null pointer leaves the spacings as they are.
    if (values)
        for (size_t i = 0; i < spacings.size(); ++i)
            spacings[i] = values[i];
    density = -1.0;
}

void CFiberHeadConfig::SetMaterials(const std::vector<int>& ids)
{
    // numStrings is not adjusted here. Pass one id per string, since FromStr takes exactly
    // numStrings ids from a line that ToStr wrote.
    materials = ids;
    density = -1.0;
}

void CFiberHeadConfig::SetColour(float r, float g, float b, float a)
{
    colour.r = r;
    colour.g = g;
    colour.b = b;
    colour.a = a;
}

void CFiberHeadConfig::ToStr(CString& line) const
{
    // Three strings named A with spacings 1000 and 1200 and materials 5, 5, 7 give "Ver3 A:3 1000
    // 1200 5 5 7 " and then the colour. FromStr counts on the single blank between numbers. Alpha
    // is not written.
    line.Format("Ver%d %s:%d", LINE_VERSION, name.GetString(), numStrings);
    for (int s : spacings)
        line.AppendFormat(" %d", s);
    for (int m : materials)
        line.AppendFormat(" %d", m);
    line.AppendFormat(" %d, %d, %d", colour.GetRedb(), colour.GetGreenb(), colour.GetBlueb());
}

bool CFiberHeadConfig::FromStr(const CString& line)
{
    int v = 0;
    CString n;
    CString rest;
    if (!SplitVersionedLine(line, v, n, rest) || v < 1 || v > LINE_VERSION)
        return false;

    LibraryLineScanner countScan(rest);
    int count = 0;
    // An unreadable count is not an error: the line then gives a configuration without strings.
    if (!countScan.ReadInt(count))
        count = 0;
    // A written line holds at least two characters per string; a larger count is a
    // damaged line, and taking it would size the lists by whatever the number says.
    if (count < 0 || count > rest.GetLength())
        return false;

    // The members are changed only from here on, so a line turned down above leaves the
    // configuration untouched.
    version = v;
    name = n;
    numStrings = count;
    spacings.assign(count > 1 ? static_cast<size_t>(count - 1) : 0, 0);
    materials.clear();
    density = -1.0;

    // Each number is read where the previous one's blank was; a line with fewer
    // numbers than its strings leaves the rest at 0.
    CString text = AfterNextBlank(rest);
    // The text is cut after each number whether or not the read succeeded, so a bad word costs
    // only its own slot. From "3 1000 1200 5 5 7 255, 0, 0" this loop takes 1000 and 1200 and
    // leaves "5 5 7 255, 0, 0" for the materials.
    for (int& s : spacings) {
        LibraryLineScanner scan(text);
        scan.ReadInt(s);
        text = AfterNextBlank(text);
    }
    for (int i = 0; i < count; ++i) {
        LibraryLineScanner scan(text);
        int m = 0;
        scan.ReadInt(m);
        materials.push_back(m);
        text = AfterNextBlank(text);
    }

    if (version >= 2) {
        LibraryLineScanner scan(text);
        int r = 0, g = 0, b = 0;
        // The colour is set only when all three numbers were read; otherwise, as with a version 1
        // line, the previous colour stays.
        if (scan.ReadInt(r) && scan.Expect(',') && scan.ReadInt(g) && scan.Expect(',') && scan.ReadInt(b)) {
            // The cast keeps the low byte, so 255 gives 1.0 and 256 gives 0.0.
            colour.r = static_cast<unsigned char>(r) / 255.0f;
            colour.g = static_cast<unsigned char>(g) / 255.0f;
            colour.b = static_cast<unsigned char>(b) / 255.0f;
        }
    }
    build_id();
    return true;
}

std::vector<int> CFiberHeadConfig::GetMaterialTypes() const
{
    std::vector<int> types;
    // Ids {7, 3, 7} give {7, 3}. The list is built anew on each call, and GetNumMaterials() builds
    // it just to count.
    for (int id : materials)
        if (std::find(types.begin(), types.end(), id) == types.end())
            types.push_back(id);
    return types;
}

double CFiberHeadConfig::GetDensity()
{
    // The exact comparison works because -1.0 is only ever assigned as this literal. When no
    // material is found the sum 0.0 is cached as well and not worked out again.
    if (density == -1.0) {
        density = 0.0;
        LibraryTemplate<FiberMaterial>& lib = GetGlobalSettings()->GetFiberMaterialLib();
        for (int m : materials)
            if (const FiberMaterial* material = lib.Find(m))
                density += material->GetDenier();
    }
    return density;
}

namespace {
// Sum of the spacings: the distance across the head from its first string to its last.
int HeadWidth(const std::vector<int>& spacings)
{
    // The wide sum keeps partial results from overflowing; only the total has to fit an int.
    long long sum = 0;
    for (int s : spacings)
        sum += s;
    return static_cast<int>(sum);
}

Point3i Truncated(double x, double y, double z)
{
    // The casts cut towards zero, so -2.7 becomes -2, unlike the rounding used for the string
    // tracks in the const GetDensity.
    return Point3i(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z));
}
} // namespace

void CFiberHeadConfig::BuildSegmentRect(const Point3i& a, const Point3i& b, CFiberMachine::origin_t origin,
                                        Point3i rect[4]) const
{
    const double W = HeadWidth(spacings);
    double ux = b.x - a.x;
    double uz = b.z - a.z;
    const double len = std::sqrt(ux * ux + uz * uz);
    // When a and b share x and z there is no direction. The normal then stays zero and the band
    // has no width, instead of a division by zero.
    if (len > 0.0) {
        ux /= len;
        uz /= len;
    }
    // The direction turned by a quarter in the x-z plane. For a = (0, 0, 0), b = (1000, 0, 0) and
    // W = 3000 it is (0, -1): ORIGIN_FIRST puts the far side at z = -3000, the middle origin puts
    // the sides at z = 1500 and z = -1500.
    const double nx = uz;
    const double nz = -ux;
    // Offsets across the band of the first string's side and of the far side.
    double near = -W / 2.0;
    double far = W / 2.0;
    if (origin == CFiberMachine::ORIGIN_FIRST) {
        near = 0.0;
        far = W;
    } else if (origin == CFiberMachine::ORIGIN_LAST) {
        near = -W;
        far = 0.0;
    }
    rect[0] = Truncated(a.x + near * nx, a.y, a.z + near * nz);
    rect[1] = Truncated(b.x + near * nx, a.y, b.z + near * nz);
    rect[2] = Truncated(b.x + far * nx, b.y, b.z + far * nz);
    rect[3] = Truncated(a.x + far * nx, b.y, a.z + far * nz);
}

double CFiberHeadConfig::GetDensity(const Point3i& p, const Point3i& q, const Point3i rect[4]) const
{
    // Corners that coincide give a zero vector, which leaves a track at its corner whatever the
    // distance D.
    auto unit = [](const Point3i& from, const Point3i& to) {
        const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
        const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        return len > 0.0 ? Point3d(dx / len, dy / len, dz / len) : Point3d(0.0, 0.0, 0.0);
    };
    auto rounded = [](const Point3i& c, const Point3d& d, double D) {
        // Adding 0.5 and taking the floor rounds to the nearest unit for negative values too: -2.6
        // becomes -3, where a plain cast would give -2.
        return Point3i(static_cast<int>(std::floor(c.x + d.x * D + 0.5)), static_cast<int>(std::floor(c.y + d.y * D + 0.5)),
                       static_cast<int>(std::floor(c.z + d.z * D + 0.5)));
    };
    const Point3d u1 = unit(rect[1], rect[2]);
    const Point3d u0 = unit(rect[0], rect[3]);
    // The side view drops y, so the crossing test works on x and z.
    const Point2d pq0(p.x, p.z);
    const Point2d pq1(q.x, q.z);
    LibraryTemplate<FiberMaterial>& lib = GetGlobalSettings()->GetFiberMaterialLib();

    double sum = 0.0;
    double D = 0.0;
    // The material list sets the number of strings tested, and its order must match that of the
    // spacings.
    const int count = static_cast<int>(materials.size());
    for (int s = 0; s < count; ++s) {
        Point3i from;
        Point3i to;
        if (s + 1 < count) {
            from = rounded(rect[0], u1, D);
            to = rounded(rect[1], u0, D);
        } else {
            // The last string lies on the band's far side.
            from = rect[3];
            to = rect[2];
        }
        Point3i hit;
        // Finding a hit is not enough: it must also lie between p and q, or a string passing
        // beyond the segment's ends would be counted.
        if (GeomUtil::LinePlaneIntersect(from, to, pq0, pq1, hit) &&
            GeomUtil::inSegment(Point2d(hit.x, hit.z), pq0, pq1)) {
            if (const FiberMaterial* material = lib.Find(materials[static_cast<size_t>(s)]))
                sum += material->GetDenier();
        }
        // D is the distance of the next string from the first, so it grows even when this string
        // missed. Spacings {1000, 500} put string 1 at 1000. A spacing that is not in the list
        // counts as 0.
        if (static_cast<size_t>(s) < spacings.size())
            D += spacings[static_cast<size_t>(s)];
    }
    return sum;
}

void CFiberHeadConfig::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CFiberHeadConfig));
    LibraryTemplate<FiberMaterial>& lib = GetGlobalSettings()->GetFiberMaterialLib();
    if (ar.IsStoring()) {
        ar << name << numStrings;
        // Both loops run by the stored count and fill gaps with 0, because the reader expects
        // exactly that many spacings and ids even if the lists are shorter.
        for (int s = 0; s + 1 < numStrings; ++s)
            ar << (static_cast<size_t>(s) < spacings.size() ? spacings[static_cast<size_t>(s)] : 0);
        for (int s = 0; s < numStrings; ++s) {
            const int id = static_cast<size_t>(s) < materials.size() ? materials[static_cast<size_t>(s)] : 0;
            ar << id;
            FiberMaterial* material = lib.Find(id);
            // Tells the reader whether a material record follows; without it the next id could not
            // be found.
            ar << static_cast<BYTE>(material ? 1 : 0);
            if (material)
                material->Serialize(ar);
        }
        ar << colour.r << colour.g << colour.b << colour.a;
        return;
    }

    const UINT schema = ar.GetObjectSchema();
    ar >> name;
    // Each string holds at least its material id and, but for the last, a spacing;
    // the colour follows them.
    const ULONGLONG perString = schema >= 3 ? 9 : 8;
    // A string takes 4 bytes of spacing, 4 of id and, from schema 3, 1 presence byte. The
    // remaining 12 are the 16 colour bytes less the spacing the last string lacks: two strings
    // need 2 * 9 + 12 = 30 bytes.
    const int count = platform::ReadStoredCount(ar, perString, 12);
    numStrings = count;
    spacings.assign(count > 1 ? static_cast<size_t>(count - 1) : 0, 0);
    for (int& s : spacings)
        ar >> s;
    materials.clear();
    for (int s = 0; s < count; ++s) {
        int id = 0;
        ar >> id;
        materials.push_back(id);
        if (schema < 3)
            continue;
        BYTE present = 0;
        ar >> present;
        if (!present)
            continue;
        auto material = std::make_unique<FiberMaterial>();
        // The record is read even if the library already has this material, since its bytes must
        // be consumed to reach the next string. The copy is then dropped and the library's entry
        // stays.
        material->Serialize(ar);
        if (!lib.Find(material->GetId())) {
            material->SetUserData(true);
            libraryresolve::JoinForTheRead(ar, lib, std::move(material));
        }
    }
    ar >> colour.r >> colour.g >> colour.b >> colour.a;
    // Neither the density nor the id is in the record, so both are renewed from what was read.
    density = -1.0;
    build_id();
}
