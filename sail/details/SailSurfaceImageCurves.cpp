// A photograph's record, its traced sections turned into design sections, and its
// printed summary.
#include "sail/details/SailSurfaceImageCurves.h"

#include "geometry/ModelRounding.h"
#include "geometry/curves/SectionSmoothing.h"
#include "platform/Archive.h"
#include "platform/Folders.h"
#include "platform/GdiPlus.h"
#include "platform/ObjectList.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <cmath>
#include <memory>

// Keeps each traced curve and its design section as a pair with the same index in two lists, which
// are added to, deleted from and sorted together. Moving a point changes only the trace;
// UpdateSectionData then refits that section and recomputes the twist of the whole set. Twist is
// measured against the first pair when its section stands at position 0, so the order of the lists
// matters. A sail has to be set before sections are added or fitted, and again after loading,
// because it is not stored.
IMPLEMENT_SERIAL(SailSurfaceImageCurves, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// A fitted section at or beyond this camber is a failed fit, not a shape.
constexpr double kCamberLimit = 100.0;
// The degree sign of the printed table, the Windows-1252 byte.
constexpr const char* kPrintHeader = "Position(%%)\tCamber(%%)\tDraft(%%)\tTwist(\260)\tEntry(\260)\tExit(\260)\n\n";

Point2d XY(const Point3d& p) { return Point2d(p.x, p.y); }

// The traced points' chord: last minus first.
Point2d TracedChord(const SimpleSectionCurve& curve)
{
    const std::vector<Point2d>& points = curve.GetPoints();
    // The test is needed because front and back are undefined on an empty vector; a single point
    // also gives a zero chord.
    return points.empty() ? Point2d() : points.back() - points.front();
}

} // namespace

// The date is the moment of construction until loading or SetDate replaces it. The sail stays null
// here, so SetSailData has to come before any call that creates a section.
SailSurfaceImageCurves::SailSurfaceImageCurves(ImageType type) : m_type(type), m_date(COleDateTime::GetCurrentTime()) {}

SailSurfaceImageCurves::SailSurfaceImageCurves(CBasicSail* sail, Gdiplus::Bitmap* image, const CString& location,
                                               ImageType type)
    : m_type(type), m_date(COleDateTime::GetCurrentTime()), m_location(location), m_image(image), m_sail(sail)
{
}

SailSurfaceImageCurves::~SailSurfaceImageCurves()
{
    // The picture and the sections are owned and go with the record; the sail is only pointed at
    // and is left alone.
    delete m_image;
    objectlist::DeleteAll(m_sections);
}

void SailSurfaceImageCurves::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(SailSurfaceImageCurves));
    if (ar.IsStoring()) {
        // This order is the stored format: the reading branch takes the same fields in the same
        // sequence, and a change to one side has to be made on the other.
        ar << m_location << m_viewScale << m_viewOffset << m_aws << m_awa << m_date << m_notes << m_trimNotes;
        ar << static_cast<int>(m_curves.size());
        for (SimpleSectionCurve& curve : m_curves)
            curve.Serialize(ar);
        objectlist::Store(ar, m_sections);
        ar << static_cast<int>(m_type);
        m_luffCurve.Serialize(ar);
        return;
    }
    // Taken before the nested curves and sections are read, although it is only needed after them.
    const UINT schema = ar.GetObjectSchema();
    ar >> m_location >> m_viewScale >> m_viewOffset >> m_aws >> m_awa >> m_date >> m_notes >> m_trimNotes;
    const int curves = platform::ReadStoredCount(ar, objectlist::kMinRecordBytes);
    for (int i = 0; i < curves; ++i) {
        SimpleSectionCurve curve;
        curve.Serialize(ar);
        m_curves.push_back(curve);
    }
    objectlist::Load(ar, m_sections, [] { return new CSailSection; });
    // A schema 1 record has nothing more to read, so the type keeps the value it was constructed
    // with.
    if (schema >= 2) {
        int type = 0;
        ar >> type;
        m_type = static_cast<ImageType>(type);
        m_luffCurve.Serialize(ar);
    }
    m_needsUpdate = true;
}

bool SailSurfaceImageCurves::LoadImageA(const CString& path)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(path.GetString());
    // GDI+ does not throw on a file it cannot read; the bitmap then reports a size of 0, so the
    // size serves as the status check. Returning here frees the new bitmap before the old one is
    // touched.
    if (image->GetWidth() == 0 || image->GetHeight() == 0)
        return false;
    delete m_image;
    m_image = image.release();
    m_location = path;
    return true;
}

void SailSurfaceImageCurves::AddCSectionCurve(const std::vector<Point2d>& points, double position)
{
    // The section is made before either list grows, so a throw while creating it leaves both at
    // the same length. The pair goes in at the back whatever its position; SortSections moves it
    // into place.
    std::unique_ptr<CSailSection> section(m_sail->CreateSectionAt(position));
    m_curves.emplace_back(points);
    m_sections.push_back(section.release());
}

void SailSurfaceImageCurves::DeleteCurve(int i)
{
    // The index has to fit both lists, because removing one side alone would shift every later
    // curve onto the wrong section.
    if (i < 0 || i >= static_cast<int>(m_curves.size()) || i >= static_cast<int>(m_sections.size()))
        return;
    m_curves.erase(m_curves.begin() + i);
    delete m_sections[static_cast<size_t>(i)];
    m_sections.erase(m_sections.begin() + i);
}

void SailSurfaceImageCurves::UpdateSectionPoint(Point2d p, int curve, int point)
{
    if (curve < 0 || curve >= static_cast<int>(m_curves.size()))
        return;
    std::vector<Point2d> points = m_curves[static_cast<size_t>(curve)].GetPoints();
    if (point < 0 || point >= static_cast<int>(points.size()))
        return;
    points[static_cast<size_t>(point)] = p;
    SimpleSectionCurve& target = m_curves[static_cast<size_t>(curve)];
    SimpleSectionCurve moved(points);
    // The curve is rebuilt from points alone, so the fitted halves and the selection are carried
    // over. The halves still describe the trace before the move until UpdateSectionData runs.
    moved.SetBezierCurve1(target.GetBezierCurve1());
    moved.SetBezierCurve2(target.GetBezierCurve2());
    moved.SetSelected(target.GetSelected());
    target = moved;
}

double SailSurfaceImageCurves::GetSectionHeight(int i) const
{
    return i >= 0 && i < static_cast<int>(m_sections.size()) ? m_sections[static_cast<size_t>(i)]->GetPosition() : 0.0;
}

double SailSurfaceImageCurves::GetSectionCamber(int i) const
{
    return i >= 0 && i < static_cast<int>(m_sections.size()) ? m_sections[static_cast<size_t>(i)]->GetCamber() : 0.0;
}

int SailSurfaceImageCurves::GetViewSelectedSection() const
{
    for (size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i].GetSelected())
            return static_cast<int>(i);
    return -1;
}

void SailSurfaceImageCurves::SetViewSelectedSection(int s)
{
    // An s that matches no index, such as -1, clears the selection.
    for (size_t i = 0; i < m_curves.size(); ++i)
        m_curves[i].SetSelected(static_cast<int>(i) == s);
}

void SailSurfaceImageCurves::UpdateSectionData(int i)
{
    if (i < 0 || i >= static_cast<int>(m_curves.size()) || i >= static_cast<int>(m_sections.size()))
        return;
    // The whole list gets the current sail, not just section i, because SetSailData leaves the
    // sections with their old one and the twist step at the end writes to all of them.
    for (CSailSection* s : m_sections) {
        s->SetSail(m_sail);
        s->SetDirty(true);
    }
    SimpleSectionCurve& curve = m_curves[static_cast<size_t>(i)];
    CSailSection& section = *m_sections[static_cast<size_t>(i)];
    const std::vector<Point2d> smooth = curve.GetSmoothPoints();
    // Three or more smoothed points are fitted, exactly two make a straight line, and fewer leave
    // the section's shape as it is and go on to the twist.
    if (smooth.size() >= 3) {
        std::vector<Point3d> points;
        for (const Point2d& p : smooth)
            points.emplace_back(p.x, p.y, 0.0);
        // The fit goes into a scratch section at the same position, so one that breaks the camber
        // limit never reaches the design section.
        std::unique_ptr<CSailSection> fitted(m_sail->CreateSectionAt(section.GetPosition()));
        BezierCurveD fwd = curve.GetBezierCurve1();
        BezierCurveD aft = curve.GetBezierCurve2();
        double fit = 0.0;
        SectionSmoothing::GetSectionParams(points, fwd, aft, *fitted, fit);
        // Stored whether or not the camber passes the test below; UpdateSectionTwist reads its
        // chord from their end points.
        curve.SetBezierCurve1(fwd);
        curve.SetBezierCurve2(aft);
        if (fitted->GetCamber() < kCamberLimit)
            section = *fitted;
    } else if (smooth.size() == 2) {
        section.SetCamber(0.0, false);
        // A flat section has no deepest point, so the draft is put at mid chord, where the two
        // straight halves below also meet.
        section.SetDraft(50.0);
        section.SetEntryA(0.0);
        section.SetExitA(0.0);
        section.SetDirty(true);
        Point2d reference(1.0, 0.0);
        if (m_sections.front()->GetPosition() == 0.0)
            reference = TracedChord(m_curves.front());
        const Point2d chord = smooth.back() - smooth.front();
        // When both lists have the same length this value is provisional, since UpdateSectionTwist
        // then sets every twist again.
        section.SetTwist(reference.angle_between(chord) * modelunits::kDegreesPerRadian);
        const Point3d luff(smooth.front().x, smooth.front().y, 0.0);
        const Point3d leech(smooth.back().x, smooth.back().y, 0.0);
        const Point3d middle = (luff + leech) * 0.5;
        // The halves must run from luff to leech, because the twist is read from control point 0
        // of the first to point 3 of the second. With luff (0, 0) and leech (10, 4) they meet at
        // (5, 2).
        BezierCurveD fwd;
        fwd.MakeStraightLine(luff, middle);
        BezierCurveD aft;
        aft.MakeStraightLine(middle, leech);
        curve.SetBezierCurve1(fwd);
        curve.SetBezierCurve2(aft);
    }
    UpdateSectionTwist();
}

void SailSurfaceImageCurves::UpdateSectionTwist()
{
    // Chords and sections are matched by index, so lists of different lengths are left alone.
    if (m_sections.empty() || m_sections.size() != m_curves.size())
        return;
    Point2d r(1.0, 0.0);
    // Measuring against the foot's own chord cancels a tilt of the picture, which turns all the
    // chords alike.
    if (m_sections.front()->GetPosition() == 0.0)
        r = TracedChord(m_curves.front());
    for (size_t i = 0; i < m_curves.size(); ++i) {
        const SimpleSectionCurve& curve = m_curves[i];
        const Point2d c = XY(curve.GetBezierCurve2().GetControlPoint(3)) - XY(curve.GetBezierCurve1().GetControlPoint(0));
        // Cross and dot product give the signed turn from r to c without normalising either. With
        // r (1, 0) and c (1, -1) this is atan2(-1, 1), or -45 degrees, stored as 45.
        const double angle = std::atan2(r.x * c.y - r.y * c.x, r.scalar_prod(c));
        // A picture does not tell which way the sail twists: the size of the turn.
        m_sections[i]->SetTwist(std::fabs(angle) * modelunits::kDegreesPerRadian);
        m_sections[i]->SetDirty(true);
    }
}

void SailSurfaceImageCurves::UpdateAllSections()
{
    // Each pass also redoes all the twists; those that count come from the last pass, when the
    // curves before it have been refitted.
    for (size_t i = 0; i < m_sections.size(); ++i)
        UpdateSectionData(static_cast<int>(i));
    // Only this full pass clears the flag; refitting a single section does not.
    m_needsUpdate = false;
}

void SailSurfaceImageCurves::SortSections()
{
    if (m_sections.size() != m_curves.size())
        return;
    // An insertion sort by neighbouring swaps, cheap when one new pair sits at the end: positions
    // 0, 50, 75, 25 take two swaps. The strict comparison is what keeps equal positions in order.
    for (size_t i = 1; i < m_sections.size(); ++i) {
        size_t j = i;
        while (j > 0 && m_sections[j - 1]->GetPosition() > m_sections[j]->GetPosition()) {
            std::swap(m_sections[j - 1], m_sections[j]);
            std::swap(m_curves[j - 1], m_curves[j]);
            --j;
        }
    }
}

bool SailSurfaceImageCurves::GetSectionsNeedSorting() const
{
    for (size_t i = 1; i < m_sections.size(); ++i)
        if (m_sections[i - 1]->GetPosition() > m_sections[i]->GetPosition())
            return true;
    return false;
}

CString SailSurfaceImageCurves::GetPrintInfo() const
{
    CString text = platform::FileNameOf(m_location.GetString());
    text += "\n\n";
    text.AppendFormat("Date:\t%d/%d/%d\n\n", m_date.GetDay(), m_date.GetMonth(), m_date.GetYear());
    text += "Notes:\n\n";
    // Appended as plain text, not through AppendFormat, so that a percent sign typed in the notes
    // is not read as a format.
    text += m_notes;
    text += "\n\n";
    if (!m_trimNotes.IsEmpty()) {
        text += "Trim:\n\n";
        text += m_trimNotes;
        text += "\n\n";
    }
    text.AppendFormat("AWA:\t%.2f\tAWS:\t%.2f\n\n", m_awa, m_aws);
    // A luff photograph prints its depth table and returns before the section table.
    if (m_type != Sections) {
        text.AppendFormat("Position(%%)\tDepth(%%)\n\n");
        for (int i = 0; i < m_luffCurve.GetNumLuffPoints(); ++i) {
            const SailSurfaceImageLuffCurve::LuffSectionData entry = m_luffCurve.GetLuffPointData(i);
            text.AppendFormat("%.2f\t%.2f\n", static_cast<double>(entry.position), static_cast<double>(entry.depth));
        }
        return text;
    }
    // Passed as a format so that each doubled percent sign prints as one.
    text.AppendFormat(kPrintHeader);
    for (const CSailSection* s : m_sections)
        text.AppendFormat("%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\n", s->GetPosition(), s->GetCamber(), s->GetDraft(),
                          s->GetTwist(), s->GetEntryA(), s->GetExitA());
    return text;
}
