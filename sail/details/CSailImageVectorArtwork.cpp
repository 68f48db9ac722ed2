// Reading the vector picture's artwork and laying it into the picture's rectangle.
#include "sail/details/CSailImageVector.h"

#include "exchange/DXFReader.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace {

// The file's colour numbers as the opaque screen colour of the drawing palette; a
// number without an entry of its own (by block, by layer) is black.
int ToArgb(int colourNumber)
{
    const colourRef& c = DXFData::GetDXFColour(colourNumber);
    // The alpha byte FF makes the colour opaque: red 255, green 0 and blue 0 give 0xFFFF0000. As
    // an int that is negative, but the bits survive the cast back to ARGB when the line is drawn.
    return static_cast<int>(0xFF000000u | (static_cast<unsigned>(c.GetRedb()) << 16) |
                            (static_cast<unsigned>(c.GetGreenb()) << 8) | static_cast<unsigned>(c.GetBlueb()));
}

} // namespace

CSailImageVector::CSailImageVector(const CSailImageVector& other) : CSailImage(other)
{
    CopyFrom(other);
}

CSailImageVector& CSailImageVector::operator=(const CSailImageVector& other)
{
    // CopyFrom clears m_lines before it walks the other picture's lines, so assigning a picture to
    // itself without this test would lose them.
    if (this != &other) {
        CSailImage::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

void CSailImageVector::CopyFrom(const CSailImageVector& other)
{
    m_cornerO = other.m_cornerO;
    m_cornerT = other.m_cornerT;
    m_min = other.m_min;
    m_max = other.m_max;
    m_normals = other.m_normals;
    m_points = other.m_points;
    m_segments = other.m_segments;
    m_colours = other.m_colours;
    m_lines.clear();
    for (const auto& line : other.m_lines) {
        m_lines.push_back(line->Clone());
        // The lines hold the addresses of the box, not its values, so each clone is pointed at the
        // box that lives as long as it does.
        m_lines.back()->setBB(&m_min, &m_max);
    }
}

// Only the lines and the box are replaced here; segments and points keep the previous artwork
// until genGeometry lays the new one out.
void CSailImageVector::load_data()
{
    m_lines.clear();
    const CString path = GetFile();
    CString extension;
    // The extension is taken from the last dot and lower-cased, so "logo.DXF" yields ".dxf". A
    // path without a dot leaves it empty and nothing is read.
    const int dot = path.ReverseFind('.');
    if (dot >= 0) {
        extension = path.Mid(dot);
        extension.MakeLower();
    }
    DXFData data;
    bool read = false;
    if (std::string(extension.GetString()) == ".dxf") {
        try {
            read = DXFReader::ReadFile(path.GetString(), data);
        } catch (const std::exception&) {
            read = false;
        }
    }
    if (read) {
        // The order of the four kinds matters: LayOut walks m_lines in this order, and Serialize
        // rebuilds the colour list from it, so a stored colour index relies on it.
        for (const auto& p : data.GetPolylines()) {
            auto line = std::make_unique<CSailImagePolyline>();
            line->colour = ToArgb(p->colour);
            // The artwork lies in the x-z plane of the read data, so z becomes the second
            // coordinate and y is dropped.
            for (const Point3d& v : p->points)
                line->vertices.emplace_back(v.x, v.z);
            m_lines.push_back(std::move(line));
        }
        for (const auto& b : data.GetBezierCurves()) {
            auto line = std::make_unique<CSailImageBezierLine>();
            line->colour = ToArgb(b->colour);
            std::copy(std::begin(b->controlPoints), std::end(b->controlPoints), line->controlPoints);
            m_lines.push_back(std::move(line));
        }
        for (const auto& n : data.GetNURBCurves()) {
            auto line = std::make_unique<CSailImageNURBLine>();
            line->colour = ToArgb(n->colour);
            line->curve = n->curve;
            m_lines.push_back(std::move(line));
        }
        for (const auto& a : data.GetArcs()) {
            auto line = std::make_unique<CSailImageArc>();
            line->colour = ToArgb(a->colour);
            line->cx = a->centre.x;
            line->cy = a->centre.z;
            line->radius = a->radius;
            line->start = a->startAngle * modelunits::kDegree;
            line->end = a->endAngle * modelunits::kDegree;
            // In DXF an extrusion direction with a negative third component mirrors the arc's own
            // plane; the flag carries that on and leaves the angles as read.
            line->mirrored = a->extrusion[2] < 0.0;
            m_lines.push_back(std::move(line));
        }
    }
    // The box starts inverted so that the first line's bounds replace both corners.
    m_min = Point2d(INT_MAX, INT_MAX);
    m_max = Point2d(INT_MIN, INT_MIN);
    for (const auto& line : m_lines)
        line->ExtendBounds(m_min, m_max);
    for (const auto& line : m_lines)
        line->setBB(&m_min, &m_max);
}

double CSailImageVector::GetAspectRatio()
{
    // An artwork without lines keeps its box inverted (maximum below minimum).
    const double height = m_max.y - m_min.y;
    // This also catches a single horizontal line, whose zero height would otherwise be a divisor.
    // A box 300 wide and 150 high gives 2.
    if (height <= 0.0)
        return 0.0;
    return (m_max.x - m_min.x) / height;
}

double CSailImageVector::GetStep() const
{
    const CBasicSail* sail = GetSail();
    // A picture that has no sail yet gets the smaller step.
    if (sail) {
        const int type = static_cast<int>(sail->GetSailType());
        if (type == 2 || type == 3)
            return 10000.0;
    }
    return 1000.0;
}

SailImageLayout CSailImageVector::LayOut(Point2d o, Point2d t) const
{
    SailImageLayout layout;
    const double step = GetStep();
    // All lines append to one layout, so segments index a point list shared by the whole artwork.
    for (const auto& line : m_lines)
        line->AppendSegments(o, t, step, layout);
    return layout;
}
