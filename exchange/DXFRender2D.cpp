// The technical drawings' DXF writer.
#include "exchange/DXFRender2D.h"

#include "exchange/WriterFileError.h"
#include "geometry/ModelRounding.h"
#include "platform/TextFile.h"
#include "settings/LibQuorrbase.h"
#include "settings/Units.h"

#include <algorithm>
#include <cmath>

namespace {

// Both ends of the arc count, so 24 points make 23 chords.
constexpr int kArcPoints = 24;

// A DXF value is one line: a line break inside a text would end the group early and
// shift every group after it.
std::string OneLine(const CString& text)
{
    std::string value = text.GetString();
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    return value;
}

// Guards each index into the UnitTables arrays, since a unit from the settings or a caller may lie
// outside them.
bool IsLengthUnit(int unit) { return unit >= 0 && unit < UnitTables::LENGTH_UNIT_COUNT; }

} // namespace

DXFRender2D::DXFRender2D() = default;

// Defined here and not in the header, where TextFileWriter is only declared: unique_ptr needs the
// complete type to delete it.
DXFRender2D::~DXFRender2D() = default;

bool DXFRender2D::StartDocument(const CString& path)
{
    // The writer stays local until the open succeeds, so a failed open leaves m_file and the unit
    // factor as they were.
    auto file = std::make_unique<platform::TextFileWriter>();
    if (!exchange::OpenWriterFile(*file, path))
        return false;
    const GlobalSettings* settings = GetGlobalSettings();
    // Two different fallbacks: without settings the unit is the millimetre, while a stored unit
    // outside the table becomes the metre.
    const int unit = settings != nullptr ? settings->GetDXFUnits() : UnitTables::MILLIMETRE;
    m_unitFactor = UnitTables::kModelUnitsPerUnit[IsLengthUnit(unit) ? unit : UnitTables::METRE];
    m_file = std::move(file);
    m_file->WriteFormat("999\n%s VeltStudio DXFWriter\n", OneLine(path).c_str());
    m_file->Write("0\nSECTION\n2\nHEADER\n0\nENDSEC\n");
    m_file->Write("0\nSECTION\n2\nBLOCKS\n");
    return true;
}

bool DXFRender2D::EndDocument()
{
    if (!m_file)
        return false;
    m_file->Write("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
    for (const Block& block : m_blocks) {
        m_file->Write("0\nINSERT\n");
        m_file->WriteFormat("2\n%s\n8\n%s\n10\n0\n20\n0\n30\n0\n", block.name.c_str(), block.layer.c_str());
    }
    m_file->Write("0\nENDSEC\n0\nEOF\n");
    // The result is taken before reset destroys the writer. The document counts as closed even
    // when Commit fails, while m_blocks stays, so GetExtents still answers afterwards.
    const bool complete = m_file->Commit();
    m_file.reset();
    return complete;
}

void DXFRender2D::StartBlock(const CString& name, const CString& layer)
{
    if (!m_file)
        return;
    // The cleaned name is kept because the INSERT in EndDocument must repeat the BLOCK's name
    // exactly. The layer is written only with that INSERT.
    Block block;
    block.name = OneLine(name);
    block.layer = OneLine(layer);
    m_file->Write("0\nBLOCK\n");
    m_file->WriteFormat("2\n%s\n", block.name.c_str());
    m_file->Write("10\n0\n20\n0\n30\n0\n70\n0\n");
    m_blocks.push_back(std::move(block));
}

void DXFRender2D::EndBlock()
{
    // The entry stays in m_blocks for EndDocument and GetExtents, and remains the one that points
    // widen until the next StartBlock.
    if (m_file && !m_blocks.empty())
        m_file->Write("0\nENDBLK\n");
}

Point2d DXFRender2D::Placed(Point2d p) const
{
    // The offset itself is not mirrored: with offset (10, 5) and the flip on, (3, 2) becomes (7,
    // 7).
    return Point2d(m_offset.x + (m_flipX ? -p.x : p.x), m_offset.y + p.y);
}

Point2d DXFRender2D::AppToFile(Point2d p) const
{
    const Point2d placed = Placed(p);
    // With a factor of 100, a placed x of 250 is written as 2.5.
    return Point2d(placed.x / m_unitFactor, placed.y / m_unitFactor);
}

void DXFRender2D::PushPointToCurrentBlock(Point2d p)
{
    if (m_blocks.empty())
        return;
    Block& block = m_blocks.back();
    const Point2d placed = Placed(p);
    // The first point sets both corners; merging it with the default corners would pull the origin
    // into the extents.
    if (!block.hasPoints) {
        block.min = placed;
        block.max = placed;
        block.hasPoints = true;
        return;
    }
    block.min = Point2d::min(block.min, placed);
    block.max = Point2d::max(block.max, placed);
}

void DXFRender2D::WriteLine(Point2d a, Point2d b)
{
    if (!m_file)
        return;
    const Point2d fa = AppToFile(a);
    const Point2d fb = AppToFile(b);
    m_file->WriteFormat("0\nLINE\n8\n0\n62\n%d\n6\nCONTINUOUS\n", m_colour);
    m_file->WriteFormat("10\n%.4f\n20\n%.4f\n11\n%.4f\n21\n%.4f\n", fa.x, fa.y, fb.x, fb.y);
    // The extents take the caller's points, not fa and fb: PushPointToCurrentBlock applies mirror
    // and offset itself and keeps model units.
    PushPointToCurrentBlock(a);
    PushPointToCurrentBlock(b);
}

void DXFRender2D::WritePolyline(std::span<const Point2d> points)
{
    if (!m_file)
        return;
    // Group 66 announces that vertices follow, which is why SEQEND must close the list even when
    // points is empty. Flag 70 is 8 for a 3D polyline, matched by 32 on its vertices.
    m_file->WriteFormat("0\nPOLYLINE\n8\n0\n62\n%d\n66\n1\n6\nCONTINUOUS\n70\n8\n39\n0.0\n", m_colour);
    for (const Point2d& p : points) {
        const Point2d f = AppToFile(p);
        // The vertex's layer is the colour number, as the drawings have always been read.
        m_file->WriteFormat("0\nVERTEX\n8\n%d\n10\n%.4f\n20\n%.4f\n70\n32\n", m_colour, f.x, f.y);
        PushPointToCurrentBlock(p);
    }
    m_file->Write("0\nSEQEND\n");
}

// text must already be a single line, as it is written unchanged. The height is scaled like the
// coordinates, and angle is in degrees.
void DXFRender2D::WriteTextEntity(const std::string& text, Point2d at, int height, double angle)
{
    if (!m_file)
        return;
    const Point2d f = AppToFile(at);
    m_file->WriteFormat("0\nTEXT\n8\n0\n62\n%d\n10\n%.4f\n20\n%.4f\n40\n%.4f\n50\n%.4f\n1\n%s\n", m_colour, f.x, f.y,
                        height / m_unitFactor, angle, text.c_str());
}

void DXFRender2D::WriteText(const CString& text, double x, double y, int height)
{
    WriteTextEntity(OneLine(text), Point2d(x, y), height, 0.0);
}

void DXFRender2D::WriteNumberUnits(double value, GlobalSettings::UiUnits_t unit, double x, double y, int height,
                                   double angle)
{
    CString text;
    if (IsLengthUnit(unit))
        text.Format("%.*f %s", UnitTables::kUnitPrecision[unit], value / UnitTables::kModelUnitsPerUnit[unit],
                    UnitTables::kUnitText[unit]);
    WriteTextEntity(text.GetString(), Point2d(x, y), height, angle);
}

void DXFRender2D::WriteNumber(double value, const CString& unitText, NumFmt format, double x, double y, int height,
                              double angle)
{
    CString text;
    // The enumerator's value is the number of decimals itself: 3.14159 with Decimals2 gives
    // "3.14".
    if (format >= Decimals0 && format <= Decimals4) {
        if (unitText.IsEmpty())
            text.Format("%.*f", static_cast<int>(format), value);
        else
            text.Format("%.*f %s", static_cast<int>(format), value, unitText.GetString());
    }
    WriteTextEntity(OneLine(text), Point2d(x, y), height, angle);
}

void DXFRender2D::WriteNumber(double value, NumFmt format, double x, double y, int height, double angle)
{
    WriteNumber(value, CString(), format, x, y, height, angle);
}

void DXFRender2D::WriteAngleArc(Point2d p, Point2d q, Point2d centre, int textHeight)
{
    // The sign of alpha is kept, as it decides which way the points turn and how the text is
    // directed.
    const double alpha = (p - centre).angle_between(q - centre);
    std::vector<Point2d> arc;
    // The last fraction is exactly 1, so a 90 degree angle is drawn in steps of about 3.9 degrees.
    // The radius is p's distance from centre, so the arc ends on q's arm, but at q only if q is
    // equally far away.
    for (int i = 0; i < kArcPoints; ++i) {
        // The step is taken in single precision, as the arcs of stored drawings were.
        const float fraction = static_cast<float>(i) / static_cast<float>(kArcPoints - 1);
        const auto t = static_cast<float>(fraction * alpha);
        arc.push_back(p.rotate_about(t, centre));
    }
    WritePolyline(arc);
    const Point2d middle = p.rotate_about(alpha / 2.0, centre);
    const Point2d across = (middle - centre).perp();
    // The radius's perpendicular gives the text its direction, reversed when the sweep runs the
    // other way.
    const Point2d direction = alpha > 0.0 ? across : Point2d(-across.x, -across.y);
    WriteNumber(std::fabs(alpha) * modelunits::kDegreesPerRadian, Decimals1, middle.x, middle.y, textHeight,
                direction.get_angle() * modelunits::kDegreesPerRadian);
}

void DXFRender2D::GetExtents(Point2d& min, Point2d& max) const
{
    if (m_blocks.empty())
        return;
    // Starting from the first block keeps whatever the caller had in min and max out of the
    // result.
    min = m_blocks.front().min;
    max = m_blocks.front().max;
    for (const Block& block : m_blocks) {
        min = Point2d::min(min, block.min);
        max = Point2d::max(max, block.max);
    }
}
