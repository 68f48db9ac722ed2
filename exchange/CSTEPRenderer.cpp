// The STEP writer's file: the preamble and HEADER section, the entity numbering, the
// coordinate conversion, the curves, the fixed header entities and the trailer.
#include "exchange/CSTEPRenderer.h"

#include "exchange/WriterFileError.h"
#include "platform/NumericLocale.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <string>

namespace {

// The representation trailer after the last entity, C being that entity's number.
constexpr int kTrailerContext = 1;
constexpr int kTrailerUncertainty = 2;
constexpr int kTrailerSolidAngle = 3;
constexpr int kTrailerDegrees = 4;
constexpr int kTrailerDegreeMeasure = 5;
constexpr int kTrailerExponents = 6;
constexpr int kTrailerRadian = 7;
constexpr int kTrailerLength = 8;
constexpr int kTrailerGeometricSet = 9;
constexpr int kTrailerBoundedRepresentation = 10;
constexpr int kTrailerManifoldRepresentation = 11;
// Each representation linked to the product's shape, so that a reader finds the shape.
constexpr int kTrailerGeometricSetShape = 12;
constexpr int kTrailerManifoldShape = 13;
// The inch and foot as conversion-based units: the millimetre measure, the length
// exponents and the millimetre they are measured in.
constexpr int kTrailerLengthMeasure = 14;
constexpr int kTrailerLengthExponents = 15;
constexpr int kTrailerMillimetre = 16;

// The body alone, without number or semicolon, because it serves two lines: the length unit itself
// for millimetres, and the base unit that the inch and foot are measured in.
const char* const kMillimetreUnit = "(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))";

// The length unit line's body for the DXF output unit; inch and foot need three more
// lines (ConversionUnitLines).
std::string LengthUnitBody(GlobalSettings::UiUnits_t unit, int c)
{
    char text[160];
    switch (unit) {
    case GlobalSettings::UNITS_M:
        return "(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT($,.METRE.))";
    case GlobalSettings::UNITS_CM:
        return "(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.CENTI.,.METRE.))";
    case GlobalSettings::UNITS_FT:
    case GlobalSettings::UNITS_IN:
        // The two references point past the fixed trailer lines. With c = 133 the inch unit names
        // #147 as its measure and #148 as its exponents, which WriteConversionUnitLines must write
        // under the same numbers.
        std::snprintf(text, sizeof text, "(CONVERSION_BASED_UNIT('%s',#%d)LENGTH_UNIT()NAMED_UNIT(#%d))",
                      unit == GlobalSettings::UNITS_IN ? "INCH" : "FOOT", c + kTrailerLengthMeasure,
                      c + kTrailerLengthExponents);
        return text;
    case GlobalSettings::UNITS_MM:
    default:
        return kMillimetreUnit;
    }
}

// Must get the same unit and the same c as LengthUnitBody, or the references in the length unit
// line lead nowhere. For the metric units it writes nothing and the file's numbering ends at c +
// 13.
void WriteConversionUnitLines(std::FILE* file, GlobalSettings::UiUnits_t unit, int c)
{
    if (unit != GlobalSettings::UNITS_FT && unit != GlobalSettings::UNITS_IN)
        return;
    // Millimetres per unit: 25.4 for the inch and 12 * 25.4 = 304.8 for the foot.
    std::fprintf(file, "#%d=LENGTH_MEASURE_WITH_UNIT(LENGTH_MEASURE(%s),#%d);\n", c + kTrailerLengthMeasure,
                 unit == GlobalSettings::UNITS_IN ? "25.4" : "304.8", c + kTrailerMillimetre);
    // The first of the seven exponents is length, so 1 followed by zeros marks a plain length.
    std::fprintf(file, "#%d=DIMENSIONAL_EXPONENTS(1.,0.,0.,0.,0.,0.,0.);\n", c + kTrailerLengthExponents);
    std::fprintf(file, "#%d=%s;\n", c + kTrailerMillimetre, kMillimetreUnit);
}

} // namespace

CSTEPRenderer::CSTEPRenderer(const CString& path) : MeshWriter(path) { SetPolyfaceMode(Surfaces); }

CSTEPRenderer::~CSTEPRenderer()
{
    // The unfinished file is dropped, the target left as it was.
    m_file.Discard();
}

int CSTEPRenderer::AddEntity(STEP_Entity* entity)
{
    // The list owns the entity from here on. An entity's number is its index plus one, and other
    // entities refer to it by that number, so nothing may be removed from or reordered in the list
    // while a document is being built.
    m_entities.emplace_back(entity);
    const int number = static_cast<int>(m_entities.size());
    entity->SetNumber(number);
    return number;
}

int CSTEPRenderer::StartDocument()
{
    // A second call starts afresh: whatever an unfinished document had written is dropped before
    // the file is opened again.
    m_file.Discard();
    // Clearing the entities restarts the numbering at 1, so the lists below, which hold entity
    // numbers, have to be emptied with them.
    m_entities.clear();
    m_geometricSet.clear();
    m_surfaceModels.clear();
    m_productShape = 0;
    // Read once and kept, so that the date and the time entities made at EndDocument come from the
    // same moment.
    m_documentTime = m_fixedTime ? *m_fixedTime : CTime::GetCurrentTime();
    // The result is 0 here too, so the caller can't tell a failed open from it. The line, polyline
    // and face methods and EndDocument test IsOpen themselves and return early.
    if (!exchange::OpenWriterFile(m_file, m_fileName))
        return 0;
    const platform::CLocaleScope cLocale;
    std::FILE* file = m_file.Stream();
    std::fputs("ISO-10303-21;\n\n", file);
    std::fputs("HEADER;\n\n", file);
    std::fputs("FILE_DESCRIPTION(('Quorr Velt STEP Exchange'),'2;1');\n\n", file);
    // The path lands inside a quoted STEP string, hence the call to Escaped.
    std::fprintf(file,
                 "FILE_NAME('%s','2012-06-05T14:21:54+00:00',('none'),('none'),'Quorr-Velt','Quorr-Velt STEP AP203',"
                 "'none');\n\n",
                 STEP_Entity::Escaped(m_fileName).c_str());
    std::fputs("FILE_SCHEMA(('CONFIG_CONTROL_DESIGN'));\n\n", file);
    std::fputs("ENDSEC;\n\n", file);
    // The DATA section stays open with nothing in it yet: the entities are collected in memory,
    // and EndDocument writes them and closes the section.
    std::fputs("DATA;\n\n", file);
    return 0;
}

int CSTEPRenderer::EndDocument()
{
    if (!m_file.IsOpen())
        return 0;
    // Has to come before WriteEntities: it appends the last entities, which fixes the count the
    // trailer numbers start from, and it sets m_productShape, which the trailer refers to.
    insert_step_basic_entities();
    // Held while the entities are written, since STEP reals need a period as the decimal sign
    // whatever the user's locale is.
    const platform::CLocaleScope cLocale;
    std::FILE* file = m_file.Stream();
    WriteEntities(file);
    std::fputs("ENDSEC;\n\n", file);
    std::fputs("END-ISO-10303-21;", file);
    exchange::CommitWriterFile(m_file, m_fileName);
    return 0;
}

void CSTEPRenderer::insert_step_basic_entities()
{
    // The geometry already in the list comes first. With 100 entities there, the application
    // context becomes #101 and the product definition shape #133.
    const int g = static_cast<int>(m_entities.size());
    // k(i) is the number of the i-th entity added in this method, counted from 1. The references
    // hold only while the order of the Add calls stays as it is: an entity put in the middle
    // shifts the index of each one after it.
    auto k = [g](int index) { return g + index; };
    Add(std::make_unique<Application_Context>());
    Add(std::make_unique<Mechanical_Context>(k(1)));
    Add(std::make_unique<Design_Context>(k(1)));
    Add(std::make_unique<Application_Protocol_Definition>(k(1)));
    Add(std::make_unique<Product>(k(2)));
    Add(std::make_unique<Product_Definition_Formation_with_Specified_Source>(k(5)));
    Add(std::make_unique<Product_Category>());
    Add(std::make_unique<Product_Related_Product_Category>(k(5)));
    Add(std::make_unique<Product_Category_Relationship>(k(7), k(8)));
    Add(std::make_unique<Coordinated_Universal_Time_Offset>());
    Add(std::make_unique<Calendar_Date>(m_documentTime.GetMonth(), m_documentTime.GetDay(), m_documentTime.GetYear()));
    Add(std::make_unique<Local_Time>(m_documentTime.GetHour(), m_documentTime.GetMinute(), m_documentTime.GetSecond(),
                                     k(10)));
    Add(std::make_unique<Date_and_Time>(k(11), k(12)));
    Add(std::make_unique<Product_Definition>(k(6), k(3)));
    Add(std::make_unique<Security_Classification_Level>());
    Add(std::make_unique<Security_Classification>(k(15)));
    Add(std::make_unique<Date_Time_Role>("classification_date"));
    Add(std::make_unique<Date_Time_Role>("creation_date"));
    // Both date assignments share the one date and time, k(13). This one gives the security
    // classification k(16) its classification date; the later one gives the product definition
    // k(14) its creation date.
    Add(std::make_unique<CC_Design_Date_And_Time_Assignment>(k(13), k(17), k(16)));
    Add(std::make_unique<Approval_Role>());
    Add(std::make_unique<Approval_Status>());
    Add(std::make_unique<Approval>(k(21)));
    Add(std::make_unique<Person>());
    Add(std::make_unique<Organization>());
    Add(std::make_unique<Person_and_Organization>(k(23), k(24)));
    // The role AP203 asks of a person and organization assigned to a security
    // classification.
    Add(std::make_unique<Person_and_Organization_Role>("classification_officer"));
    Add(std::make_unique<CC_Design_Person_And_Organization_Assignment>(k(25), k(26), k(16)));
    Add(std::make_unique<CC_Design_Date_And_Time_Assignment>(k(13), k(18), k(14)));
    Add(std::make_unique<CC_Design_Approval>(k(22), k(6)));
    Add(std::make_unique<Approval_Person_Organization>(k(25), k(22), k(20)));
    Add(std::make_unique<Approval_Date_Time>(k(13), k(22)));
    Add(std::make_unique<CC_Design_Security_Classification>(k(16), k(6)));
    // The number is kept because the trailer's two shape links are plain text lines that need it.
    m_productShape = Add(std::make_unique<Product_Definition_Shape>(k(14)));
}

void CSTEPRenderer::WriteEntities(std::FILE* file)
{
    for (const std::unique_ptr<STEP_Entity>& entity : m_entities)
        entity->Write(file);
    // Taken once the list is complete. The trailer lines are not entities in the list, so they are
    // numbered from this count: with c = 133 the context is #134 and the manifold shape link #146.
    const int c = static_cast<int>(m_entities.size());
    // Read only now, while the coordinates were converted as the geometry came in. The setting
    // must stay the same from the first point to this call, or the declared unit won't match the
    // numbers.
    const GlobalSettings::UiUnits_t unit = GetGlobalSettings()->GetDXFUnits();
    std::fprintf(file,
                 "#%d=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#%d))"
                 "GLOBAL_UNIT_ASSIGNED_CONTEXT((#%d,#%d,#%d))REPRESENTATION_CONTEXT('ID1','3D'));\n",
                 c + kTrailerContext, c + kTrailerUncertainty, c + kTrailerSolidAngle, c + kTrailerDegrees,
                 c + kTrailerLength);
    // The tolerance of 1.E-06 is measured in the file's own length unit, so its real size changes
    // with the output unit.
    std::fprintf(file,
                 "#%d=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-06),#%d,'closure','Maximum model space "
                 "distance between geometric entities at asserted connectivities');\n",
                 c + kTrailerUncertainty, c + kTrailerLength);
    std::fprintf(file, "#%d=(NAMED_UNIT(*)SI_UNIT($,.STERADIAN.)SOLID_ANGLE_UNIT());\n", c + kTrailerSolidAngle);
    std::fprintf(file, "#%d=(CONVERSION_BASED_UNIT('DEGREES',#%d)NAMED_UNIT(#%d)PLANE_ANGLE_UNIT());\n",
                 c + kTrailerDegrees, c + kTrailerDegreeMeasure, c + kTrailerExponents);
    // One degree in radians, pi / 180. The degree is declared as a conversion-based unit on top of
    // the radian line below.
    std::fprintf(file, "#%d=PLANE_ANGLE_MEASURE_WITH_UNIT(PLANE_ANGLE_MEASURE(0.01745329252),#%d);\n",
                 c + kTrailerDegreeMeasure, c + kTrailerRadian);
    std::fprintf(file, "#%d=DIMENSIONAL_EXPONENTS(0.,0.,0.,0.,0.,0.,0.);\n", c + kTrailerExponents);
    std::fprintf(file, "#%d=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));\n", c + kTrailerRadian);
    std::fprintf(file, "#%d=%s;\n", c + kTrailerLength, LengthUnitBody(unit, c).c_str());
    // Only the numbers of finished curves and bare surfaces are listed here; their points and
    // segments are reached through references.
    std::fprintf(file, "#%d=GEOMETRIC_SET('NONE',(%s)) ;\n", c + kTrailerGeometricSet,
                 STEP_Entity::ListText(m_geometricSet).c_str());
    std::fprintf(file, "#%d=GEOMETRICALLY_BOUNDED_SURFACE_SHAPE_REPRESENTATION('NONE',(#%d),#%d) ;\n",
                 c + kTrailerBoundedRepresentation, c + kTrailerGeometricSet, c + kTrailerContext);
    std::fprintf(file, "#%d=MANIFOLD_SURFACE_SHAPE_REPRESENTATION('NONE',(%s),#%d) ;\n",
                 c + kTrailerManifoldRepresentation, STEP_Entity::ListText(m_surfaceModels).c_str(),
                 c + kTrailerContext);
    // Without this link and the next, the two representations would stand in the file unconnected
    // to the product.
    std::fprintf(file, "#%d=SHAPE_DEFINITION_REPRESENTATION(#%d,#%d);\n", c + kTrailerGeometricSetShape,
                 m_productShape, c + kTrailerBoundedRepresentation);
    std::fprintf(file, "#%d=SHAPE_DEFINITION_REPRESENTATION(#%d,#%d);\n", c + kTrailerManifoldShape, m_productShape,
                 c + kTrailerManifoldRepresentation);
    WriteConversionUnitLines(file, unit, c);
}

void CSTEPRenderer::StartBlock(CString name, CString /*layer*/, Point3d /*base*/, Point3d /*insert*/)
{
    // The name stays until the next StartBlock, as EndBlock doesn't clear it, so several meshes in
    // a row can carry the same one.
    m_blockName = name;
}

void CSTEPRenderer::EndBlock(CString /*name*/) {}

int CSTEPRenderer::WriteString(const char* /*layer*/, const char* /*text*/, Point3d /*position*/,
                               Point3d /*rotation*/, double /*height*/)
{
    return 0;
}

// The rounding comes before the unit conversion, so the steps are whole model units in any output
// unit: 10.4 becomes 10 and -2.5 becomes -2 before scaling. Points closer than a step can fall
// together, which WriteCompositeCurve allows for.
Point3d CSTEPRenderer::ToFileUnits(Point3d p) { return GetGlobalSettings()->ToDXFUnits(Point3i(p)); }

Point3d CSTEPRenderer::AppToFile(Point3d p) { return ToFileUnits(do_rot_trans(p)); }

void CSTEPRenderer::WritePolyLine(Point3i* points, int n) { WritePolyLine(CString("polyline.1"), points, n); }

void CSTEPRenderer::WritePolyLine(Point3d* points, int n) { WritePolyLine(CString("polyline.1"), points, n); }

void CSTEPRenderer::WritePolyLine(CString name, Point3i* points, int n)
{
    if (!m_file.IsOpen() || points == nullptr)
        return;
    std::vector<Point3d> converted;
    // The points are converted into a copy, and integer points take the same placement and
    // rounding as the others.
    for (int i = 0; i < n; ++i)
        converted.push_back(AppToFile(Point3d(points[i])));
    WriteCompositeCurve(name, converted.data(), n);
}

void CSTEPRenderer::WritePolyLine(CString name, Point3d* points, int n)
{
    if (!m_file.IsOpen() || points == nullptr)
        return;
    std::vector<Point3d> converted;
    for (int i = 0; i < n; ++i)
        converted.push_back(AppToFile(points[i]));
    WriteCompositeCurve(name, converted.data(), n);
}

void CSTEPRenderer::WriteLine(Point3d a, Point3d b) { WriteLine(CString("line.1"), a, b); }

void CSTEPRenderer::WriteLine(CString name, Point3d a, Point3d b)
{
    if (!m_file.IsOpen())
        return;
    // A line is a polyline of two points; if both round to the same place, its one segment is left
    // out.
    Point3d converted[2] = {AppToFile(a), AppToFile(b)};
    WriteCompositeCurve(name, converted, 2);
}

void CSTEPRenderer::WriteCompositeCurve(CString name, Point3d* points, int count)
{
    // Created first to collect the segment numbers but added last, so its own number is higher
    // than those of its segments. Three distinct points in an empty list give eight entities per
    // segment: the segments are #8 and #16, the curve #17.
    auto curve = std::make_unique<Composite_Curve>(name);
    for (int i = 0; i + 1 < count; ++i) {
        const Point3d d = points[i + 1] - points[i];
        // A repeated point has no direction, and dividing by its zero length would put invalid
        // numbers in the file. The points A, A, B give one segment, from A to B.
        if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0)
            continue;
        const double length = d.norm();
        // The direction is stored at unit length and the distance goes into the vector: a step of
        // (3, 4, 0) gives the direction (0.6, 0.8, 0) and the length 5.
        const Point3d u = d / length;
        const int start = Add(std::make_unique<Cartesian_Point>("StartPoint", points[i].x, points[i].y, points[i].z));
        const int trimStart = Add(std::make_unique<Cartesian_Point>("TrimPoint", points[i].x, points[i].y, points[i].z));
        const int trimEnd =
            Add(std::make_unique<Cartesian_Point>("TrimPoint", points[i + 1].x, points[i + 1].y, points[i + 1].z));
        const int direction = Add(std::make_unique<Direction>("Vector Direction", u.x, u.y, u.z));
        const int vector = Add(std::make_unique<STEP_Vector>("Vector", direction, length));
        const int line = Add(std::make_unique<Line>("line", start, vector));
        // The line itself has no ends; the two trim points cut it down to the stretch between this
        // point and the next.
        auto trimmed = std::make_unique<Trimmed_Curve>(line);
        trimmed->firstTrim.push_back(trimStart);
        trimmed->secondTrim.push_back(trimEnd);
        const int trimmedNumber = Add(std::move(trimmed));
        curve->segments.push_back(Add(std::make_unique<Composite_Curve_Segment>(trimmedNumber)));
    }
    m_geometricSet.push_back(Add(std::move(curve)));
}
