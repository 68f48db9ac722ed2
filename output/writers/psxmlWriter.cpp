// The psxml pattern file.
#include "output/writers/psxmlWriter.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "output/writers/detail/XmlTextWriter.h"

#include <string>
#include <vector>

const char* const psxmlWriter::ENCODING = "utf-8";

namespace {

// Heights up to this many model units are taken as already in output units.
constexpr double kPsxmlLargestUnconvertedHeight = 10.0;

// A null name stays null, which WriteValue takes as a request to leave out the n attribute.
const char* NameOf(const unsigned char* name) { return reinterpret_cast<const char*>(name); }

} // namespace

psxmlWriter::psxmlWriter(const CString& path_, const CString& comment_, bool strokeText)
    : panelWriter(strokeText, ".psxml", true), comment(comment_), path(path_)
{
    filename = path_;
}

psxmlWriter::~psxmlWriter() = default;

int psxmlWriter::StartDocument(int)
{
    // Dropped first, so that a start that fails below leaves no writer and the later calls answer
    // 0. An earlier document that was never ended is discarded unwritten.
    xmlWriter.reset();
    // The file itself is written only in EndDocument; testing the path now reports a bad one
    // before any panel is processed.
    if (!XmlTextWriter::CanCreate(path.GetString()))
        return 0;
    auto writer = std::make_unique<XmlTextWriter>();
    if (!writer->IsOpen())
        return 0;
    // The member is set only to a writer that is open, so the other methods need no more than a
    // null test.
    xmlWriter = std::move(writer);
    xmlWriter->StartDocument(ENCODING);
    xmlWriter->StartElement("project");
    // Attributes must follow their StartElement directly; libxml2 refuses them once the element
    // has content.
    xmlWriter->WriteAttribute("xmlns", NAMESPACE_URI);
    return xmlWriter->WriteAttribute("version", "1.0");
}

int psxmlWriter::EndDocument()
{
    if (!xmlWriter)
        return 0;
    const int result = xmlWriter->EndDocumentAndWrite(path.GetString());
    // The document is finished whatever the result was. A second EndDocument then finds no writer
    // and answers 0 without writing the file again.
    xmlWriter.reset();
    return result;
}

int psxmlWriter::SetOffset(Point2d) { return 1; }

int psxmlWriter::WriteValue(const char* element, const char* name, const char* value)
{
    if (!xmlWriter)
        return 0;
    // Starts and ends its own element, so the nesting is the same after the call as before.
    // Element s with name h and value 1.000000 becomes an s holding n and d and no content.
    xmlWriter->StartElement(element);
    if (name != nullptr)
        xmlWriter->WriteAttribute("n", name);
    xmlWriter->WriteAttribute("d", value);
    return xmlWriter->EndElement();
}

int psxmlWriter::WriteScalar(unsigned char* name, double value)
{
    CString d;
    d.Format("%f", value);
    return WriteValue("s", NameOf(name), d);
}

int psxmlWriter::WriteScalarAngle(unsigned char* name, double value) { return ScalarAngle(NameOf(name), value); }

int psxmlWriter::ScalarAngle(const char* name, double degrees)
{
    CString d;
    // The letter d in front marks the number as degrees: 90 is written as d90.000000.
    d.Format("d%f", degrees);
    return WriteValue("s", name, d);
}

// The first value is followed by a blank and every further one preceded by one: two
// blanks between the first and the second, as the format's readers have them.
int psxmlWriter::WriteScalarArray(unsigned char* name, double* values, int count)
{
    CString d;
    // Null values or a count of 0 leave the text empty, and the element is still written with an
    // empty d.
    for (int i = 0; values != nullptr && i < count; ++i)
        d.AppendFormat(i == 0 ? "%f " : " %f", values[i]);
    return WriteValue("sa", NameOf(name), d);
}

int psxmlWriter::WriteVector(unsigned char* name, double x, double y)
{
    CString d;
    d.Format("%f,%f", x, y);
    return WriteValue("v", NameOf(name), d);
}

int psxmlWriter::WriteVectorArray(unsigned char* name, Point2d* points, int count, bool reverse)
{
    CString d;
    for (int i = 0; points != nullptr && i < count; ++i) {
        const Point2d& p = points[reverse ? count - 1 - i : i];
        // Every point, the first included, has a blank before it: (1,2) and (3,4) give "
        // 1.000000,2.000000 3.000000,4.000000". The values are written as passed, so unit
        // conversion is up to the caller.
        d.AppendFormat(" %f,%f", p.x, p.y);
    }
    return WriteValue("va", NameOf(name), d);
}

int psxmlWriter::StartPattern(Point2d origin, double angle, char* name, Point2d)
{
    if (!xmlWriter)
        return 0;
    // The pattern element stays open on return so that polylines and texts nest inside it, until
    // EndPattern closes it.
    xmlWriter->StartElement("pattern");
    const Point2d inches = GeomUtil::ToInch(origin);
    CString pos;
    pos.Format("%f,%f", inches.x, inches.y);
    WriteValue("v", "pos", pos);
    ScalarAngle("rot", angle);
    xmlWriter->StartElement("st");
    xmlWriter->WriteAttribute("n", "name");
    xmlWriter->WriteAttribute("d", name);
    xmlWriter->EndElement();
    xmlWriter->StartElement("attrib");
    xmlWriter->StartElement("perim");
    // Closes perim; the call after it closes attrib, and pattern is left as the innermost open
    // element.
    xmlWriter->EndElement();
    return xmlWriter->EndElement();
}

// Ends whichever element is innermost, which is the pattern only as long as every method in
// between has closed what it opened.
int psxmlWriter::EndPattern() { return xmlWriter ? xmlWriter->EndElement() : 0; }

int psxmlWriter::WritePoly(char* kind, Point2d* points, int count, bool reverse, bool curved)
{
    if (!xmlWriter)
        return 0;
    xmlWriter->StartElement("poly");
    if (curved)
        xmlWriter->WriteAttribute("curved", "true");
    xmlWriter->StartElement("e");
    xmlWriter->WriteAttribute("pt", kind);
    xmlWriter->EndElement();
    // The points are converted in a copy, leaving the caller's array untouched. With null points
    // the copy is empty and its size of 0 makes an empty va. The order is reversed only once, in
    // WriteVectorArray.
    std::vector<Point2d> inches;
    for (int i = 0; points != nullptr && i < count; ++i)
        inches.push_back(GeomUtil::ToInch(points[i]));
    WriteVectorArray(nullptr, inches.data(), static_cast<int>(inches.size()), reverse);
    return xmlWriter->EndElement();
}

int psxmlWriter::WritePolyLine(char* kind, int, int, Point2d* points, int count, bool reverse)
{
    return WritePoly(kind, points, count, reverse, false);
}

int psxmlWriter::WritePolySpline(char* kind, int, int, Point2d* points, int count, bool reverse)
{
    return WritePoly(kind, points, count, reverse, true);
}

int psxmlWriter::WriteNativeString(char*, char* text, Point2d position, double angle, double height)
{
    if (!xmlWriter)
        return 0;
    // Truncation has to come before the conversion: it drops fractions of a model unit, whereas
    // truncating afterwards would drop fractions of an inch.
    const double x = GeomUtil::ToInch(modelunits::truncate(position.x));
    const double y = GeomUtil::ToInch(modelunits::truncate(position.y));
    const double written =
        height > kPsxmlLargestUnconvertedHeight ? GeomUtil::ToInch(modelunits::truncate(height)) : height;
    xmlWriter->StartElement("text");
    CString v;
    // This pair has a blank after the comma, unlike those of WriteVector and pos.
    v.Format("%f, %f", x, y);
    WriteValue("v", nullptr, v);
    xmlWriter->StartElement("st");
    xmlWriter->WriteAttribute("d", text);
    xmlWriter->EndElement();
    CString h;
    h.Format("%f", written);
    // The text's angle arrives in radians and is converted here, while StartPattern passes its
    // angle on in degrees already.
    ScalarAngle("t", angle * modelunits::kDegreesPerRadian);
    WriteValue("s", "h", h);
    return xmlWriter->EndElement();
}
