// The saved curve's library line and archive form.
#include "settings/SavedCurve.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/TurningPoint.h"
#include "platform/Archive.h"
#include "settings/LibraryLine.h"

#include <cstring>

IMPLEMENT_SERIAL(CSavedCurve, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr int kSavedCurveLineVersion = 2;
// Version 1 lines carry no curve count: a mold was always a set of five sections.
constexpr int kVersion1MoldCurves = 5;

const char* const kTypeNames[] = {"Mold", "Roach", "Luff Roach", "Luff Offset", "Girth", "Luff", "Head", "Foot"};
constexpr int kTypeCount = static_cast<int>(sizeof kTypeNames / sizeof kTypeNames[0]);

// Twenty samples on each span of the smooth curve when looking for its turns.
constexpr double kTurnSampleStep = 0.05;
constexpr int kFittedPoints = 5;

// The one line of a library file cannot hold a line break: each becomes "@". The
// comment boxes give CR LF, but a lone CR or LF would split the line as well.
CString commentsForLine(const CString& comments)
{
    CString text = comments;
    text.Replace("\r\n", "@");
    text.Replace('\r', '@');
    text.Replace('\n', '@');
    return text;
}

} // namespace

CSavedCurve::CSavedCurve(const CSavedCurve& other)
    : CObject(),
      m_name(other.m_name),
      m_comments(other.m_comments),
      m_type(other.m_type),
      m_sailType(other.m_sailType),
      m_curveCount(other.m_curveCount),
      m_pointCount(other.m_pointCount),
      m_points(other.m_points),
      m_userData(other.m_userData),
      m_version(kSavedCurveLineVersion)
{
    build_id();
}

CSavedCurve& CSavedCurve::operator=(const CSavedCurve& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_comments = other.m_comments;
        m_type = other.m_type;
        m_sailType = other.m_sailType;
        m_curveCount = other.m_curveCount;
        m_pointCount = other.m_pointCount;
        m_points = other.m_points;
        m_userData = other.m_userData;
        m_version = kSavedCurveLineVersion;
        build_id();
    }
    return *this;
}

CString CSavedCurve::TypeToStr(curvetype_t type)
{
    const int i = static_cast<int>(type);
    return i >= 0 && i < kTypeCount ? CString(kTypeNames[i]) : CString();
}

CSavedCurve::curvetype_t CSavedCurve::TypeFromStr(const CString& name)
{
    for (int i = 0; i < kTypeCount; ++i)
        if (name == kTypeNames[i])
            return static_cast<curvetype_t>(i);
    return MOLD;
}

void CSavedCurve::SetName(const CString& name)
{
    m_name = name;
    build_id();
}

void CSavedCurve::build_id() { m_id = LibraryEntryId(m_name); }

const Point2d* CSavedCurve::GetData(int& points) const
{
    points = m_pointCount;
    return m_points.empty() ? nullptr : m_points.data();
}

const Point2d* CSavedCurve::GetData(int& points, int& curves) const
{
    curves = m_curveCount;
    return GetData(points);
}

void CSavedCurve::SetData(const Point2d* data, int points, int curves)
{
    m_pointCount = points;
    m_curveCount = curves;
    const long long total = points > 0 && curves > 0 ? static_cast<long long>(points) * curves : 0;
    m_points.assign(data, data + (data ? total : 0));
    m_points.resize(static_cast<size_t>(total));
}

void CSavedCurve::ToStr(CString& line)
{
    m_version = kSavedCurveLineVersion;
    line.Format("Ver%d %s: %s: %d %d %d %d", kSavedCurveLineVersion, m_name.GetString(),
                commentsForLine(m_comments).GetString(), static_cast<int>(m_type), m_sailType, m_pointCount,
                m_curveCount);
    for (const Point2d& p : m_points)
        line.AppendFormat(" %.7f %.7f", p.x, p.y);
}

bool CSavedCurve::FromStr(const CString& line)
{
    const char* text = line.GetString();
    if (std::strncmp(text, "Ver", 3) == 0)
        LibraryLineScanner(text + 3).ReadInt(m_version);
    if ((m_version != 1 && m_version != 2) || !IsLibraryLineText(line))
        return false;

    // "<name>: <comments>: <header> <points>", after the first blank.
    const CString afterBlank = line.Mid(line.Find(' ') + 1);
    const int nameEnd = afterBlank.Find(':');
    if (nameEnd < 0)
        return false;
    const CString afterName = afterBlank.Mid(nameEnd + 2);
    const int commentsEnd = afterName.Find(':');
    if (commentsEnd < 0)
        return false;

    LibraryLineScanner header(afterName.GetString() + commentsEnd + 1);
    int type = 0;
    int sailType = 0;
    int points = 0;
    int curves = 0;
    if (!header.ReadInt(type) || !header.ReadInt(sailType) || !header.ReadInt(points))
        return false;
    // Only the listed kinds are curves; any other number is a damaged line.
    if (type < 0 || type >= kTypeCount)
        return false;
    if (m_version == 2) {
        if (!header.ReadInt(curves))
            return false;
    } else {
        curves = type == MOLD ? kVersion1MoldCurves : 1;
    }
    const char* pointsText = std::strchr(header.Rest(), ' ');
    if (!pointsText)
        return false;
    ++pointsText;

    // The counts size the point list: counts that the rest of the line cannot hold,
    // at least "x y " for every point, are not a curve this system wrote.
    const long long total = static_cast<long long>(points) * curves;
    const long long room = (static_cast<long long>(std::strlen(pointsText)) + 1) / 4;
    if (points <= 0 || curves <= 0 || total > room)
        return false;
    std::vector<Point2d> read(static_cast<size_t>(total));
    const char* pos = pointsText;
    for (long long i = 0; i < total; ++i) {
        LibraryLineScanner scan(pos);
        float x = 0.0f;
        float y = 0.0f;
        if (!scan.ReadFloat(x) || !scan.ReadFloat(y))
            return false;
        read[static_cast<size_t>(i)] = Point2d(x, y);
        const char* blank = std::strchr(scan.Rest(), ' ');
        if (blank)
            pos = blank + 1;
        else if (i + 1 < total)
            return false;
    }
    // The whole line is read: only now does the curve take it over.
    m_name = afterBlank.Left(nameEnd);
    m_comments = afterName.Left(commentsEnd);
    m_comments.Replace("@", "\r\n");
    m_type = static_cast<curvetype_t>(type);
    m_sailType = sailType;
    m_pointCount = points;
    m_curveCount = curves;
    m_points = std::move(read);
    build_id();
    return true;
}

// Only the name was ever stored; the id is not made from it when reading.
void CSavedCurve::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSavedCurve));
    if (ar.IsStoring()) {
        ar << m_name;
    } else {
        ar.GetObjectSchema();
        ar >> m_name;
    }
}

double CSavedCurve::find_turning_point(const Point2d* points, int count)
{
    return turningpoint::MiddleTurnX(newarray::View(points, count), kTurnSampleStep);
}

void CSavedCurve::FitCurveToPoints(const Point2d* points, int count)
{
    if (!points || count <= 0)
        return;
    const double t = find_turning_point(points, count);
    // The fitted curve takes the first curve's place; the point list keeps room for
    // every curve the count says it holds.
    m_pointCount = kFittedPoints;
    m_points.assign(static_cast<size_t>(kFittedPoints) * static_cast<size_t>(m_curveCount > 0 ? m_curveCount : 1),
                    Point2d(0.0, 0.0));
    if (m_curveCount <= 0)
        m_curveCount = 1;
    m_points[0] = points[0];
    m_points[4] = points[count - 1];
    const double lastX = points[count - 1].x;
    const double stations[3] = {t / 2.0, t, (t + lastX) / 2.0};
    std::vector<Point2d> digitised(points, points + count);
    for (int i = 0; i < 3; ++i)
        GeomUtil::PolylineLineProjectedIntersect(digitised.data(), count, Point2d(stations[i], -1.0),
                                                 Point2d(stations[i], 1.0), m_points[i + 1]);
}
