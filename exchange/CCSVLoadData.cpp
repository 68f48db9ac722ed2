// CSV load tables: reading, alignment, archive form and drawing.
#include "exchange/CCSVLoadData.h"

#include "exchange/detail/ForceVectorsGL.h"
#include "exchange/detail/LuffAlignment.h"
#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "platform/MessageSink.h"
#include "platform/StreamNumbers.h"

#include <algorithm>
#include <fstream>
#include <iterator>

IMPLEMENT_SERIAL(CCSVLoadData, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kValuesPerRow = 6;

// The next number of the row's line, blanks before it skipped; false when there is none.
bool NextNumber(const char*& p, const char* end, double& value)
{
    while (p != end && platform::IsStreamBlank(*p))
        ++p;
    bool ok = false;
    p = platform::ParseStreamDouble(p, end, value, ok);
    return ok;
}

// A row is one line: six numbers, each of the first five followed by whatever stands
// before the next comma of the line. What follows the sixth on its line is not the
// table's. False when the line does not hold six numbers so separated.
bool ReadRowLine(const char* p, const char* end, double (&values)[kValuesPerRow])
{
    for (int i = 0; i < kValuesPerRow; ++i) {
        if (!NextNumber(p, end, values[i]))
            return false;
        if (i + 1 < kValuesPerRow) {
            p = std::find(p, end, ',');
            if (p == end)
                return false;
            ++p;
        }
    }
    return true;
}

} // namespace

bool CCSVLoadData::LoadCSVFile(const CString& name, const CString& path)
{
    m_name = name;
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in)
        return false;
    ReadTable(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    return true;
}

void CCSVLoadData::ReadTable(const std::string& text)
{
    const char* const end = text.data() + text.size();
    const char* lineEnd = std::find(text.data(), end, '\n');
    int line = 1; // the header
    while (lineEnd != end) {
        const char* const p = lineEnd + 1;
        lineEnd = std::find(p, end, '\n');
        ++line;
        if (std::all_of(p, lineEnd, platform::IsStreamBlank))
            continue;
        double v[kValuesPerRow] = {};
        if (!ReadRowLine(p, lineEnd, v)) {
            CString message;
            message.Format("Line %d of the load table does not hold six numbers separated by commas: the table is "
                           "read up to the line before it.",
                           line);
            MessageBoxA(nullptr, message.GetString(), "Error", MB_OK | MB_ICONERROR);
            return;
        }
        m_points.emplace_back(-v[0], -v[1], v[2]);
        m_forces.emplace_back(-v[3], -v[4], v[5]);
    }
}

void CCSVLoadData::SetCornerPoints(const Point3d& tack, const Point3d& head, const Point3d& third, const Point3d& clew)
{
    m_tack = tack;
    m_head = head;
    m_third = third;
    m_clew = clew;
}

void CCSVLoadData::AlignNodes(const Point3d& tackTarget, const Point3d& headTarget, double, double)
{
    // A tack on the head gives no luff to turn by.
    if (m_tack == m_head)
        return;
    UndoHeelRotation();
    UndoSheetRotation();
    AlignLuffAngle(tackTarget, headTarget);
    Translate(tackTarget - m_tack);
}

void CCSVLoadData::UndoHeelRotation() { Transform(luffalignment::UndoHeel(m_tack, m_head)); }

void CCSVLoadData::UndoSheetRotation() { Transform(luffalignment::UndoSheet(m_tack, m_head, m_clew)); }

void CCSVLoadData::AlignLuffAngle(const Point3d& tackTarget, const Point3d& headTarget)
{
    Transform(luffalignment::AlignLuff(m_tack, m_head, tackTarget, headTarget));
}

void CCSVLoadData::Transform(const MyMatrix& m)
{
    if (!luffalignment::IsPointTransform(m))
        return;
    // A force is a direction: it turns with the points but a translation does not move it.
    MyMatrix turn(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            turn(i, j) = m(i, j);
    for (Point3d& p : m_points)
        p = luffalignment::Apply(m, p);
    for (Point3d& f : m_forces)
        f = luffalignment::Apply(turn, f);
    for (Point3d* corner : {&m_tack, &m_head, &m_third, &m_clew})
        *corner = luffalignment::Apply(m, *corner);
}

void CCSVLoadData::Translate(const Point3d& t)
{
    for (Point3d& p : m_points)
        p = p + t;
    for (Point3d* corner : {&m_tack, &m_head, &m_third, &m_clew})
        *corner = *corner + t;
}

Point3d CCSVLoadData::GetTotalForce() const
{
    Point3d sum;
    for (const Point3d& f : m_forces)
        sum = sum + f;
    return sum;
}

bool CCSVLoadData::GetValid() const { return !m_points.empty() && !m_forces.empty(); }

void CCSVLoadData::DrawGL() const { DrawForceVectorsGL(); }

void CCSVLoadData::DrawForceVectorsGL() const { forcevectors::DrawGL(m_points, m_forces, 0, 0, 255); }

void CCSVLoadData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CCSVLoadData));
    if (ar.IsStoring()) {
        storedvectors::Write(ar, m_points);
        storedvectors::Write(ar, m_forces);
        ar << m_name << m_tack << m_clew << m_head << m_third;
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    storedvectors::ReadAppend(ar, m_points);
    storedvectors::ReadAppend(ar, m_forces);
    ar >> m_name >> m_tack >> m_clew >> m_head >> m_third;
}
