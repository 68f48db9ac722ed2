// The panel mold's construction, the whole-file loaders of cutting and ASCII panel
// files, and the laying out and lining up of its panels.
#include "cutting/import/DAZSailMold.h"

#include "cutting/import/AsciiPanel2d.h"
#include "geometry/GeomUtil.h"
#include "platform/Archive.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

// Loads a file of panels into a mold that owns them, then orders, places and triangulates them and
// answers queries about the result. The two readers, for cutting files and ASCII files, only fill
// m_panels; the full loaders go on to sort the panels and match their triangles, while the simple
// ones stack them in file order. Lining up works from the first panel upwards, each panel being
// fitted to the top edge of the one already placed. The order of m_panels therefore matters to the
// seams, the extents and the selection.
IMPLEMENT_SERIAL(DAZSailMold, CSailMold, VERSIONABLE_SCHEMA | 1)

namespace {

// Panels of a plain lay-out stand this far apart in height (2.5 m).
constexpr double kSimpleSpacing = 250000.0;

// Read as binary so that the line ends arrive unchanged; ReadAsciiFile needs them to tell which
// delimiter the file uses. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadBytes(const CString& file)
{
    std::ifstream in(file.GetString(), std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file as text: a CR before an LF is no part of a line.
std::string AsText(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            out += bytes[i];
    return out;
}

void SkipLine(std::istream& in, char delimiter)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), static_cast<unsigned char>(delimiter));
}

double BottomLength(const DAZPanel2d* p)
{
    const std::vector<Point2d>& e = p->GetBottomPoly2d()->points;
    return e.empty() ? 0.0 : GeomUtil::SumLength(const_cast<Point2d*>(e.data()), static_cast<int>(e.size()));
}

} // namespace

DAZSailMold::DAZSailMold() : CSailMold(mold_imported) {}

DAZSailMold::DAZSailMold(CString file, CString producer, CSailCuttingPattern* pattern) : CSailMold(mold_imported)
{
    // A file that loads but holds no panels is reported like one that fails: the mold is marked
    // invalid and no mesh is made.
    const bool loaded = producer == "Ascii" ? LoadFromAsciiFile(file) : LoadFromFile(file, producer);
    CString message;
    if (!loaded)
        message = "Error parsing file " + file;
    else if (m_panels.empty())
        message = "No panels successfully read in file " + file;
    if (!message.IsEmpty()) {
        message += ". Please check format and file type are correct.";
        MessageBoxA(nullptr, message, nullptr, MB_ICONERROR);
        SetMoldValid(false);
    }
    m_pattern = pattern;
    if (GetMoldValid())
        GetMeshPoints();
}

DAZSailMold::~DAZSailMold() { DeletePanels(); }

void DAZSailMold::DeletePanels()
{
    // The mold owns the panels through plain pointers, so they must be deleted before the list is
    // cleared or refilled.
    for (DAZPanel2d* p : m_panels)
        delete p;
    m_panels.clear();
}

bool DAZSailMold::ReadCuttingFile(const CString& file, const CString& producer)
{
    const std::optional<std::string> bytes = ReadBytes(file);
    if (!bytes)
        return false;
    // Done only once the file has been read, so a file that cannot be opened leaves the present
    // panels in place.
    DeletePanels();
    std::istringstream in(AsText(*bytes));
    std::string line;
    // Everything up to and including the first line with "0 0 0 0" is heading. Without such a line
    // the stream runs out, and the result is true with no panels.
    while (std::getline(in, line))
        if (line.find("0 0 0 0") != std::string::npos)
            break;
    if (in.peek() == '0')
        return true;
    while (in.good()) {
        auto panel = std::make_unique<DAZPanel2d>();
        // One bad panel discards the whole file, so a mold is never left with only some of its
        // panels.
        if (!panel->LoadFromFile(in, producer)) {
            DeletePanels();
            return false;
        }
        // A "0" where the next panel would start ends the list. At the end of the file the peek
        // itself stops the loop, because the stream is no longer good.
        const int next = in.peek();
        m_panels.push_back(panel.release());
        if (next == '0')
            break;
    }
    return true;
}

bool DAZSailMold::LoadFromFile(CString file, CString producer)
{
    if (!ReadCuttingFile(file, producer))
        return false;
    SortPanels();
    MatchTriangleRotations();
    // Details are located last because translatePanel and the turns move only the edge points; a
    // panel moved afterwards would leave its 3D details behind.
    for (DAZPanel2d* p : m_panels)
        p->FindDetailPoints3D();
    return true;
}

bool DAZSailMold::LoadSimple(CString file, CString producer)
{
    if (!ReadCuttingFile(file, producer))
        return false;
    ResetPanelsSimple();
    return true;
}

bool DAZSailMold::ReadAsciiFile(const CString& file)
{
    const std::optional<std::string> bytes = ReadBytes(file);
    if (!bytes)
        return false;
    const size_t end = bytes->find_first_of("\r\n");
    if (end == std::string::npos)
        return false;
    // Only a CR with no LF after it makes CR the delimiter. "A\r\nB" gives LF, which fits the text
    // below, where AsText has dropped the CR of each such pair.
    const char delimiter = ((*bytes)[end] == '\r' && (end + 1 >= bytes->size() || (*bytes)[end + 1] != '\n')) ? '\r' : '\n';
    DeletePanels();
    std::istringstream in(AsText(*bytes));
    SkipLine(in, delimiter);
    SkipLine(in, delimiter);
    int count = 0;
    in >> count;
    SkipLine(in, delimiter);
    // A count that cannot be read is 0, so the loop does not run and the file loads with no
    // panels.
    for (int i = 0; i < count; ++i) {
        auto panel = std::make_unique<AsciiPanel2d>();
        if (!panel->LoadFromAsciiFile(in, file, delimiter)) {
            DeletePanels();
            return false;
        }
        m_panels.push_back(panel.release());
    }
    return true;
}

bool DAZSailMold::LoadFromAsciiFile(CString file)
{
    if (!ReadAsciiFile(file))
        return false;
    SortPanels();
    MatchTriangleRotations();
    for (DAZPanel2d* p : m_panels)
        p->FindDetailPoints3D();
    return true;
}

bool DAZSailMold::LoadAsciiSimple(CString file)
{
    if (!ReadAsciiFile(file))
        return false;
    ResetPanelsSimple();
    return true;
}

void DAZSailMold::SortPanels()
{
    // An insertion sort that keeps panels of equal bottom length in their order.
    std::vector<DAZPanel2d*> sorted;
    sorted.reserve(m_panels.size());
    for (DAZPanel2d* p : m_panels) {
        const double length = BottomLength(p);
        auto at = sorted.begin();
        // The panel goes behind the last one that is at least as long, which puts the longest
        // bottom edge first: lengths 5, 3, 8 become 8, 5, 3.
        for (auto it = sorted.begin(); it != sorted.end(); ++it)
            if (!(BottomLength(*it) < length))
                at = it + 1;
        sorted.insert(at, p);
    }
    m_panels = std::move(sorted);
}

void DAZSailMold::MakePanelEdgePoints3d(int n)
{
    for (DAZPanel2d* p : m_panels)
        p->Make3dPoints(n);
}

void DAZSailMold::ResetPanels(int n, enum_order order)
{
    // The steps build on each other: facing needs the 3D edges, lining up needs the sorted order,
    // and the triangles are made once the panels are in place.
    MakePanelEdgePoints3d(n);
    CorrectPanelFacing3D();
    SortPanels();
    const bool centre = order == centre_alternating || order == centre_first_differs;
    switch (order) {
    case leech_alternating:
    case leech_first_differs:
        LineUpPanelsFromLeech();
        break;
    case luff_alternating:
    case luff_first_differs:
        LineUpPanelsFromLuff();
        break;
    case centre_alternating:
    case centre_first_differs:
        LineUpPanelsFromCentre();
        break;
    default:
        break;
    }
    // Relies on the enum running from leech_alternating to centre_first_differs. Any other value
    // leaves the panels neither lined up nor given triangles here.
    if (order >= leech_alternating && order <= centre_first_differs) {
        for (size_t i = 0; i < m_panels.size(); ++i) {
            bool upper = false;
            // From the leech, alternating starts with false at panel 0; from the luff or centre it
            // starts with true. The first-differs orders give panel 0 the opposite of all the
            // others: false from the leech, true otherwise.
            switch (order) {
            case leech_alternating:
                upper = i % 2 == 1;
                break;
            case luff_alternating:
            case centre_alternating:
                upper = i % 2 == 0;
                break;
            case leech_first_differs:
                upper = i != 0;
                break;
            default:
                upper = i == 0;
                break;
            }
            if (centre)
                m_panels[i]->CreateTrianglesFromCentreBoth(upper);
            else
                m_panels[i]->CreateTrianglesBoth(upper);
        }
    }
    m_selectedPanel = 0;
    m_selectedTri = 0;
}

void DAZSailMold::ResetPanelsSimple()
{
    for (size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->Make3dPointsSimple();
        m_panels[i]->translatePanel(Point3d(0.0, 0.0, static_cast<double>(i) * kSimpleSpacing));
    }
}

void DAZSailMold::CorrectPanelFacing3D()
{
    for (DAZPanel2d* p : m_panels) {
        const std::vector<Point3d>& luff = p->GetLuffPoly3d()->points;
        const std::vector<Point3d>& top = p->GetTopPoly3d()->points;
        if (luff.empty() || top.empty())
            continue;
        const Point3d l = luff.back() - luff.front();
        const Point3d t = top.back() - top.front();
        // The sign tells which way the luff and top chords turn in the x-z plane. A half turn
        // about the x direction negates both z parts and so the sign, which means a second call
        // leaves the panel alone.
        if (l.x * t.z - l.z * t.x > 0.0)
            p->rotatePanelXAbout(kPi, p->TopLeft());
    }
}

void DAZSailMold::PlaceFirstPanelOnXAxis()
{
    // Throws when there are no panels, so the callers test for that first.
    DAZPanel2d* p = m_panels.at(0);
    p->rotatePanelAboutBottomLeft(DAZPanel2d::HeadingXZ(p->BottomRight() - p->BottomLeft()));
    p->translatePanel(-p->BottomLeft());
}

void DAZSailMold::LineUpFromLeechOrCentre(bool centre)
{
    if (m_panels.empty())
        return;
    PlaceFirstPanelOnXAxis();
    // One middle index, taken from the first panel, serves for all: with 7 points it is 3, the
    // middle of an edge counted from either end. A panel with too few points makes at() throw.
    const size_t k = m_panels[0]->GetTopPoly3d()->points.size() / 2;
    for (size_t i = 1; i < m_panels.size(); ++i) {
        DAZPanel2d* p = m_panels[i];
        const DAZPanel2d* q = m_panels[i - 1];
        const double a = DAZPanel2d::HeadingXZ(p->BottomLeft() - p->BottomRight());
        const double b = DAZPanel2d::HeadingXZ(q->TopLeft() - q->TopRight());
        // Turning by the difference of the headings lays the bottom edge parallel to the seam: 30
        // degrees against 10 gives a turn of 20. The shift comes second and reads the points after
        // the turn, so the chosen pair meets exactly.
        p->rotatePanelAbout(a - b, p->BottomRight());
        if (centre)
            p->translatePanel(q->GetTopPoly3d()->points.at(k) - p->GetBottomPoly3d()->points.at(k));
        else
            p->translatePanel(q->TopRight() - p->BottomRight());
    }
}

void DAZSailMold::LineUpPanelsFromLeech() { LineUpFromLeechOrCentre(false); }

void DAZSailMold::LineUpPanelsFromCentre() { LineUpFromLeechOrCentre(true); }

void DAZSailMold::LineUpPanelsFromLuff()
{
    if (m_panels.empty())
        return;
    PlaceFirstPanelOnXAxis();
    for (size_t i = 1; i < m_panels.size(); ++i) {
        DAZPanel2d* p = m_panels[i];
        const DAZPanel2d* q = m_panels[i - 1];
        p->translatePanel(q->TopLeft() - p->BottomLeft());
        const double a = DAZPanel2d::HeadingXZ(p->BottomRight() - p->BottomLeft());
        const double b = DAZPanel2d::HeadingXZ(q->TopRight() - q->TopLeft());
        // The corner was already put on the seam, and turning about that same corner keeps it
        // there.
        p->rotatePanelAboutBottomLeft(a - b);
    }
}

int DAZSailMold::GetNumTrisPerPanel() const
{
    // The first panel speaks for all of them, so the figure holds only while every panel has a
    // strip of the same length.
    return m_panels.empty() ? 0 : static_cast<int>(m_panels[0]->GetTriStrip().size());
}

bool DAZSailMold::GetIsUpperTriangulated(int t, int i) const
{
    // A negative index becomes a huge unsigned one, so at() throws for it as for one that is too
    // large.
    return m_panels.at(static_cast<size_t>(i))->GetIsUpperTriangulated(t);
}

int DAZSailMold::GetSeamNumber(int t, int i) const
{
    // Seam i lies on one side of panel i and seam i - 1 on the other; the parity of t and the
    // triangulation pick between them. For panel 2, triangle 0 gives 2 if upper and 1 if not.
    // Panel 0 can give -1, so test the result before indexing with it.
    const bool u = GetIsUpperTriangulated(t, i);
    if (t % 2 != 0)
        return u ? i - 1 : i;
    return u ? i : i - 1;
}

double DAZSailMold::GetAngle(int i, int t) const
{
    return m_panels.at(static_cast<size_t>(i))->GetTriStrip().at(static_cast<size_t>(t)).angle;
}

void DAZSailMold::RotatePanelPointsFromTriAxis(double angle, int i, int t, bool forward)
{
    m_panels.at(static_cast<size_t>(i))->RotatePanelPointsFromTriAxis(angle, t, forward);
}

void DAZSailMold::SetSelectedTri(int t)
{
    if (m_panels.empty())
        return;
    // The inner max keeps the upper limit at 0 when the strip is empty, since clamp needs a range
    // that is not reversed.
    m_selectedTri = std::clamp(t, 0, std::max(0, GetNumTrisPerPanel() - 1));
}

void DAZSailMold::SetSelectedPanel(int i)
{
    if (m_panels.empty())
        return;
    m_selectedPanel = std::clamp(i, 0, static_cast<int>(m_panels.size()) - 1);
}

void DAZSailMold::GetExtents(double& minX, double& maxX, double& minZ, double& maxZ) const
{
    // Without panels the four arguments keep the caller's values. Otherwise only the outer corners
    // of the first and last panels count, not the panels between.
    if (m_panels.empty())
        return;
    const DAZPanel2d* f = m_panels.front();
    const DAZPanel2d* h = m_panels.back();
    minX = std::min(f->BottomLeft().x, h->TopLeft().x);
    maxX = std::max(f->BottomRight().x, h->TopRight().x);
    minZ = std::min(f->BottomLeft().z, f->BottomRight().z);
    maxZ = std::max(h->TopLeft().z, h->TopRight().z);
}

void DAZSailMold::MakeGrid(int rowLength, int rows)
{
    // Negative sizes count as zero, and every old grid point is dropped, even when the size stays
    // the same.
    m_gridPoints.assign(static_cast<size_t>(std::max(0, rowLength) * std::max(0, rows)), Point3d(0.0, 0.0, 0.0));
    m_gridRowLength = std::max(0, rowLength);
}

void DAZSailMold::SetGridPoint(int i, int j, Point3d p)
{
    // Points are stored row by row: with rows of 4, i = 1 and j = 2 give 9. i is checked against
    // the row length as well, since i = 5 would otherwise land in the next row.
    const long long at = static_cast<long long>(i) + static_cast<long long>(j) * m_gridRowLength;
    if (i >= 0 && i < m_gridRowLength && j >= 0 && at < static_cast<long long>(m_gridPoints.size()))
        m_gridPoints[static_cast<size_t>(at)] = p;
}

Point3d DAZSailMold::GetGridPoint(int i, int j) const
{
    const long long at = static_cast<long long>(i) + static_cast<long long>(j) * m_gridRowLength;
    if (i >= 0 && i < m_gridRowLength && j >= 0 && at < static_cast<long long>(m_gridPoints.size()))
        return m_gridPoints[static_cast<size_t>(at)];
    // Outside the grid the origin is returned, which a caller cannot tell from a point that was
    // never set.
    return Point3d(0.0, 0.0, 0.0);
}
