// The saved view's library line and archive form.
#include "settings/ViewLocation.h"

#include "platform/Archive.h"
#include "settings/LibraryLine.h"

#include <cmath>
#include <cstring>

// Holds a named view orientation and turns it to and from one line of library text and an archive
// record. Both readers pass their four numbers through build_from_p4d, so what is kept has unit
// length, and then rebuild the id, which must follow the name. The text carries a version and the
// archive a class schema; the two are independent.
IMPLEMENT_SERIAL(CViewLocation, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kLineVersion = 1;

} // namespace

void CViewLocation::SetName(const CString& name)
{
    m_name = name;
    build_id();
}

void CViewLocation::build_id() { m_id = LibraryEntryId(m_name); }

bool CViewLocation::build_from_p4d(double a, double b, double c, double d)
{
    const double n = std::sqrt(a * a + b * b + c * c + d * d);
    // Written as a negated comparison so that a NaN length fails as well as a zero one.
    if (!(n > 0.0) || !std::isfinite(n))
        return false;
    m_orientation.x = a / n;
    m_orientation.y = b / n;
    m_orientation.z = c / n;
    m_orientation.w = d / n;
    return true;
}

void CViewLocation::ToStr(CString& line)
{
    m_version = kLineVersion;
    line.Format("Ver%d %s:%.12f %.12f %.12f %.12f", kLineVersion, m_name.GetString(), m_orientation.x,
                m_orientation.y, m_orientation.z, m_orientation.w);
}

bool CViewLocation::FromStr(const CString& line)
{
    const char* text = line.GetString();
    if (std::strncmp(text, "Ver", 3) == 0)
        LibraryLineScanner(text + 3).ReadInt(m_version);
    if (m_version != kLineVersion || !IsLibraryLineText(line))
        return false;

    // Without a blank Find gives -1, so the whole line is searched for the colon. A colon in first
    // place means an empty name and is refused too.
    const CString afterBlank = line.Mid(line.Find(' ') + 1);
    const int colon = afterBlank.Find(':');
    if (colon <= 0)
        return false;
    m_name = afterBlank.Left(colon);

    LibraryLineScanner scan(afterBlank.GetString() + colon + 1);
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int read = 0;
    while (read < 4 && scan.ReadFloat(v[read]))
        ++read;
    // Runs even after a short read, with the unread numbers at zero. A refused line may therefore
    // already have changed the name, id and orientation, so callers must go by the result.
    const bool oriented = build_from_p4d(v[0], v[1], v[2], v[3]);
    build_id();
    return read == 4 && oriented;
}

void CViewLocation::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CViewLocation));
    if (ar.IsStoring()) {
        ar << m_name << m_orientation.x << m_orientation.y << m_orientation.z << m_orientation.w;
        return;
    }
    ar.GetObjectSchema();
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    ar >> m_name >> a >> b >> c >> d;
    if (!build_from_p4d(a, b, c, d))
        m_orientation = unitquaternion();
    build_id();
}
