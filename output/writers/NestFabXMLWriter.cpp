// The NestFab nesting job, its result and the replay of the nested sheets.
#include "output/writers/NestFabXMLWriter.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "output/writers/detail/LineKind.h"
#include "output/writers/detail/XmlTextReader.h"
#include "output/writers/detail/XmlTextWriter.h"
#include "output/writers/detail/WriterText.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

// Writes a nesting job as XML, reads the nesting result back and replays the nested panels into
// another panelWriter. While patterns are written, cut outlines go into the XML, and lines and
// texts are also kept in parts. ReadNestFabResultXML fills sheets with placements, and
// WriteNestedFrames finds the part of a placement by name and replays it at its new place. The
// same object must serve all three steps in this order, since a placement without its kept part
// draws nothing.
const char* const NestFabXMLWriter::ENCODING = "utf-8";

namespace {

// The job's fixed values, as the nesting program expects them.
constexpr const char* kJobVersion = "1.0";
constexpr const char* kVendorId = "VendorID";
constexpr const char* kSheetName = "Table";
constexpr const char* kZero = "0.0";
// Half a turn: the nesting program may turn each part in steps of it. This is the job
// file's own text for it, ten digits as the program reads them, not pi formatted.
constexpr const char* kClusterAngle = "3.141592654";
// The result gives millimetres; model units are hundredths of a millimetre.
constexpr double kModelUnitsPerMillimetre = 100.0;
// Sheet sizes are held in metres and scaled by this when the job is written.
constexpr double kNestFabMillimetresPerMetre = 1000.0;

CString NestFabFormatted(const char* fmt, double v)
{
    CString s;
    s.Format(fmt, v);
    return s;
}

// A setting length in model units, truncated to whole units, in millimetres.
double SettingMillimetres(double modelUnits)
{
    // 250.7 units are cut to 250, which is 0.0025 m, and come out as 2.5 mm.
    return GeomUtil::ToMeters(modelunits::truncate(modelUnits)) * kNestFabMillimetresPerMetre;
}

// The result is a view into the caller's text, so it must not outlive that text. A text of blanks
// alone becomes empty.
std::string_view NestFabTrimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The result's numbers are checked: a value that is not wholly a number (or not a
// finite one) is not taken.
bool ParseInt(const std::string& text, int& value)
{
    const std::string_view s = NestFabTrimmed(text);
    int v = 0;
    // from_chars does not skip leading blanks, hence the trimming. It stops at the first character
    // that does not fit: "12.5" ends at the point, short of the end of the text, and is refused.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return false;
    // Set on success alone, so a refused text leaves the caller's earlier value in place.
    value = v;
    return true;
}

bool ParseDouble(const std::string& text, double& value)
{
    const std::string_view s = NestFabTrimmed(text);
    double v = 0.0;
    // from_chars ignores the locale, so the decimal sign is a point whatever the user's settings.
    // It also accepts "inf" and "nan", which the isfinite test below turns away.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// A sheet's name as part of a file name: no separator, no control character and no
// "..", so that every sheet's file lands beside the base name.
std::string SheetFileLabel(const char* name)
{
    std::string label = writertext::FileLabel(name, '_', false);
    // The replacement is as long as what it replaces and holds no dot, so the search can go on
    // from the same place: "a...b" becomes "a__.b".
    for (std::size_t at = label.find(".."); at != std::string::npos; at = label.find("..", at))
        label.replace(at, 2, "__");
    return label;
}

// A mutable copy of a text for the writers' char* parameters.
std::vector<char> Chars(const CString& s)
{
    std::vector<char> out(s.GetString(), s.GetString() + s.GetLength());
    // The terminator is added by hand, as the range copied above leaves it out. It also makes
    // data() point to a valid empty string when the text is empty.
    out.push_back('\0');
    return out;
}

// The aligned-output setting off for a scope, restored after it.
class AlignedOutputOff {
public:
    AlignedOutputOff() : saved(GetGlobalSettings()->GetDXFAlignedOutput())
    {
        GetGlobalSettings()->SetDXFAlignedOutput(false);
    }
    ~AlignedOutputOff() { GetGlobalSettings()->SetDXFAlignedOutput(saved); }
    // A copy would restore the setting a second time when it is destroyed.
    AlignedOutputOff(const AlignedOutputOff&) = delete;
    AlignedOutputOff& operator=(const AlignedOutputOff&) = delete;

private:
    bool saved;
};

} // namespace

NestFabXMLWriter::NestFabXMLWriter(const CString& path, const CString& comment_, bool strokeText)
    : panelWriter(strokeText, ".xml", true), comment(comment_)
{
    filename = path;
    const GlobalSettings* settings = GetGlobalSettings();
    // The sheet is kept in metres, while the two spacings below are already millimetres and must
    // not be scaled again. All settings are read here once, so changing them later does not affect
    // this writer.
    sheetLength = GeomUtil::ToMeters(modelunits::truncate(settings->GetNestSheetLength()));
    sheetWidth = GeomUtil::ToMeters(modelunits::truncate(settings->GetNestSheetWidth()));
    sheetCount = settings->GetNestSheetCount();
    partSpacing = SettingMillimetres(settings->GetNestPartSpacing());
    edgeSpacing = SettingMillimetres(settings->GetNestEdgeSpacing());
    tiltAngle = settings->GetNestTiltAngle();
    efficiencyTarget = settings->GetNestEffTarget();
    timeLimit = settings->GetNestTimeLimit();
    autoClose = settings->GetNestAutoClose();
}

NestFabXMLWriter::~NestFabXMLWriter() = default;

int NestFabXMLWriter::StartDocument(int)
{
    // Reset first, so that a start that fails leaves no writer behind. The other methods take a
    // null xmlWriter as "no XML", while patterns are still collected in parts.
    xmlWriter.reset();
    if (!XmlTextWriter::CanCreate(filename.GetString()))
        return 0;
    auto writer = std::make_unique<XmlTextWriter>();
    if (!writer->IsOpen()) {
        CString text;
        text.Format("Error: Unable to open XML output to file: %s", filename.GetString());
        MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR);
        return 0;
    }
    xmlWriter = std::move(writer);
    XmlTextWriter& w = *xmlWriter;

    const CString length = NestFabFormatted("%f", sheetLength * kNestFabMillimetresPerMetre);
    const CString width = NestFabFormatted("%f", sheetWidth * kNestFabMillimetresPerMetre);
    const CString part = NestFabFormatted("%f", partSpacing);
    const CString edge = NestFabFormatted("%f", edgeSpacing);
    // The setting is in degrees and the job takes radians: 5 degrees are written as 0.087266.
    const CString tilt = NestFabFormatted("%f", tiltAngle * modelunits::kDegree);
    const CString efficiency = NestFabFormatted("%f", efficiencyTarget);
    // Written as whole seconds, so 90.4 becomes "90".
    const CString seconds = NestFabFormatted("%.0f", timeLimit);
    CString count;
    count.Format("%d", sheetCount);

    w.StartDocument(ENCODING);
    w.StartElement("MyNestingData");
    w.WriteAttribute("Version", kJobVersion);
    w.WriteAttribute("ID", kVendorId);

    w.StartElement("Settings");
    w.WriteAttribute("Units", "mm");
    // The part spacing serves as both the initial and the least spacing.
    w.WriteAttribute("InitialSpacing", part);
    w.WriteAttribute("MinSpacing", part);
    w.WriteAttribute("EdgeSpacing", edge);
    w.WriteAttribute("DisableMirrorOption", "False");
    w.WriteAttribute("ExitAfterBuy", autoClose ? "True" : "False");
    w.WriteAttribute("StartNesting", "True");
    w.WriteAttribute("OfferDXFSave", "False");
    w.WriteAttribute("SuppressImportErrors", "True");
    w.WriteAttribute("SaveXMLOnExit", "True");
    w.WriteAttribute("NestingEfficiencyToReach", efficiency);
    w.WriteAttribute("NestingTimeMaxSeconds", seconds);
    w.WriteAttribute("Tilt", tilt);
    w.EndElement();

    w.StartElement("Metadata");
    w.EndElement();

    w.StartElement("Sheets");
    w.StartElement("Sheet");
    w.WriteAttribute("Name", kSheetName);
    w.WriteAttribute("Quantity", count);
    w.WriteAttribute("X", kZero);
    w.WriteAttribute("Y", kZero);
    w.StartElement("External");
    // These are pointers into length and width, which must live until the loop is done. The fifth
    // corner repeats the first, so that the fourth line, from (0, width) to (0, 0), closes the
    // rectangle.
    const char* const corners[5][2] = {
        {kZero, kZero}, {length, kZero}, {length, width}, {kZero, width}, {kZero, kZero}};
    for (int i = 0; i < 4; ++i) {
        w.StartElement("Line");
        w.WriteAttribute("X1", corners[i][0]);
        w.WriteAttribute("Y1", corners[i][1]);
        w.WriteAttribute("X2", corners[i + 1][0]);
        w.WriteAttribute("Y2", corners[i + 1][1]);
        w.EndElement();
    }
    w.EndElement(); // External
    w.EndElement(); // Sheet
    w.EndElement(); // Sheets
    // Parts and the root element are left open on purpose: the clusters of StartPattern go in
    // here, and EndDocument finishes the document.
    w.StartElement("Parts");
    return 0;
}

int NestFabXMLWriter::EndDocument()
{
    if (!xmlWriter)
        return 0;
    const int result = xmlWriter->EndDocumentAndWrite(filename.GetString());
    // Released whether or not the write succeeded, so later calls add nothing to this XML. The
    // kept parts stay, as WriteNestedFrames needs them.
    xmlWriter.reset();
    return result;
}

int NestFabXMLWriter::SetOffset(Point2d) { return 1; }

int NestFabXMLWriter::StartPattern(Point2d origin, double angle, char* name, Point2d)
{
    int result = 0;
    if (xmlWriter) {
        XmlTextWriter& w = *xmlWriter;
        w.StartElement("Cluster");
        // The name is the link to the result: findPart compares it with the name of a placement,
        // so it has to be unique among the parts for the right panel to be drawn.
        w.WriteAttribute("Name", name);
        w.WriteAttribute("X", "0");
        w.WriteAttribute("Y", "0");
        w.WriteAttribute("Angle", kClusterAngle);
        w.WriteAttribute("AngleSetting", "Incremental");
        w.WriteAttribute("CanMirror", "False");
        w.WriteAttribute("Quantity", "1");
        w.StartElement("Part");
        w.WriteAttribute("Name", name);
        result = w.StartElement("External");
    }
    // Kept even when there is no XML writer. The XML places the part at 0, 0, so its layout origin
    // and angle are recorded here alone.
    partDef part;
    part.origin = origin;
    part.angle = angle;
    part.name = CString(name);
    parts.push_back(std::move(part));
    return result;
}

int NestFabXMLWriter::EndPattern()
{
    if (!xmlWriter)
        return 0;
    // Closes in reverse the three elements StartPattern opened; the calls must stay paired, or the
    // next cluster would land inside this one.
    xmlWriter->EndElement(); // External
    xmlWriter->EndElement(); // Part
    return xmlWriter->EndElement(); // Cluster
}

int NestFabXMLWriter::WriteLine(Point2d a, Point2d b)
{
    // The caller must have checked xmlWriter. Coordinates go out in millimetres: 250 model units
    // become "2.500000".
    XmlTextWriter& w = *xmlWriter;
    w.StartElement("Line");
    w.WriteAttribute("X1", NestFabFormatted("%f", a.x / kModelUnitsPerMillimetre));
    w.WriteAttribute("Y1", NestFabFormatted("%f", a.y / kModelUnitsPerMillimetre));
    w.WriteAttribute("X2", NestFabFormatted("%f", b.x / kModelUnitsPerMillimetre));
    w.WriteAttribute("Y2", NestFabFormatted("%f", b.y / kModelUnitsPerMillimetre));
    return w.EndElement();
}

int NestFabXMLWriter::WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse)
{
    // Null points or a negative count become 0, which gives an empty kept line and no segments.
    const int n = points != nullptr && count > 0 ? count : 0;
    // A line that comes before the first StartPattern has no part to belong to and is not kept.
    if (!parts.empty()) {
        partDef::PolyLine line;
        line.kind = CString(kind);
        line.cutFlag = cutFlag;
        line.edgeCode = edgeCode;
        line.points.assign(points, points + n);
        // The points are kept in the order given, with the flag beside them; the replay passes
        // both on, so the reversal is left to the target.
        line.reverse = reverse;
        parts.back().polylines.push_back(std::move(line));
    }
    // Only a lower-case 'c' marks the outline the nesting program cuts around.
    if (!xmlWriter || kind == nullptr || kind[0] != 'c')
        return 0;
    int result = 0;
    // Writes n - 1 segments, so a single point gives none. With 4 points reversed, the segments
    // run 3 to 2, 2 to 1 and 1 to 0.
    for (int i = 0; i + 1 < n; ++i) {
        result = reverse ? WriteLine(points[n - 1 - i], points[n - 2 - i]) : WriteLine(points[i], points[i + 1]);
    }
    return result;
}

int NestFabXMLWriter::WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse)
{
    // Kept as a polyline through its points, so the replay also hands it to the target's
    // WritePolyLine. The qualified name bypasses any override in a derived class.
    return NestFabXMLWriter::WritePolyLine(kind, cutFlag, edgeCode, points, count, reverse);
}

int NestFabXMLWriter::WriteNativeString(char* kind, char* text, Point2d position, double angle, double height)
{
    // Texts do not enter the XML; they are kept for the replay.
    if (!parts.empty())
        parts.back().texts.push_back(partDef::Text{CString(kind), CString(text), position, angle, height});
    return 0;
}

// These five values go neither into the job nor into the kept parts, so a replay does not bring
// them back.
int NestFabXMLWriter::WriteScalar(unsigned char*, double) { return 0; }
int NestFabXMLWriter::WriteScalarAngle(unsigned char*, double) { return 0; }
int NestFabXMLWriter::WriteScalarArray(unsigned char*, double*, int) { return 0; }
int NestFabXMLWriter::WriteVector(unsigned char*, double, double) { return 0; }
int NestFabXMLWriter::WriteVectorArray(unsigned char*, Point2d*, int, bool) { return 0; }

// ---- The result.

void NestFabXMLWriter::ReadNestFabResultXML(CString& path)
{
    // Cleared first, so that the sheets of a second result replace the earlier ones and are not
    // added to them.
    sheets.clear();
    const std::unique_ptr<XmlTextReader> reader = XmlTextReader::ForFile(path.GetString());
    if (!reader) {
        std::printf("Unable to open %s\n", path.GetString());
        return;
    }
    int r = reader->Read();
    // Read gives 1 for a node and 0 at the end; any other value is a parse error. Sheets and
    // placements taken before the error stay in the list.
    while (r == 1) {
        processNode(*reader);
        r = reader->Read();
    }
    if (r != 0)
        std::printf("%s : failed to parse\n", path.GetString());
}

bool NestFabXMLWriter::ReadNestFabResultXML(const char* buffer, std::size_t length)
{
    sheets.clear();
    const std::unique_ptr<XmlTextReader> reader = XmlTextReader::ForMemory(buffer, length);
    if (!reader)
        return false;
    int r = reader->Read();
    while (r == 1) {
        processNode(*reader);
        r = reader->Read();
    }
    // False means the text broke off or was malformed, yet sheets may already hold what came
    // before that point.
    return r == 0;
}

void NestFabXMLWriter::processNode(XmlTextReader& reader)
{
    // Closing tags and elements without attributes are passed over.
    if (reader.NodeType() != XmlTextReader::kElement || !reader.HasAttributes())
        return;
    const std::string element = reader.Name();
    if (element == "NestResult") {
        // A value that cannot be parsed leaves its member as it was, and unknown attributes are
        // ignored.
        while (reader.MoveToNextAttribute()) {
            const std::string name = reader.Name();
            const std::string value = reader.Value();
            if (name == "SheetsNested")
                ParseInt(value, usedSheetCount);
            else if (name == "PartsNested")
                ParseInt(value, nestedPartCount);
            else if (name == "PartsUnplaced")
                ParseInt(value, skippedPartCount);
            else if (name == "Util")
                ParseDouble(value, nestingUtil);
        }
    } else if (element == "Sheet") {
        // The sheet is added when its name is met. Placements join the last sheet in the list,
        // which relies on a Sheet element coming before its placements.
        while (reader.MoveToNextAttribute()) {
            if (reader.Name() == "Name")
                sheets.push_back(Sheet{CString(reader.Value()), {}});
        }
    } else if (element == "Placement") {
        // Each of the five attributes must be there and readable.
        enum : unsigned { kName = 1, kX = 2, kY = 4, kAngle = 8, kMirrored = 16, kAll = 31 };
        // Gathers one bit per attribute read: name, X and Y alone make 1 + 2 + 4 = 7, not 31, so
        // such a placement is dropped.
        unsigned found = 0;
        Placement p;
        double radians = 0.0;
        while (reader.MoveToNextAttribute()) {
            const std::string name = reader.Name();
            const std::string value = reader.Value();
            if (name == "Name") {
                p.name = CString(value);
                found |= kName;
            } else if (name == "X" && ParseDouble(value, p.x)) {
                found |= kX;
            } else if (name == "Y" && ParseDouble(value, p.y)) {
                found |= kY;
            } else if (name == "Angle" && ParseDouble(value, radians)) {
                found |= kAngle;
            } else if (name == "Mirrored") {
                // Any spelling other than "True" counts as not mirrored, but the attribute still
                // counts as found.
                p.mirrored = value == "True";
                found |= kMirrored;
            }
        }
        // The empty test also guards sheets.back() below, which needs at least one sheet.
        if (found != kAll || sheets.empty())
            return;
        // Millimetres to model units, so 12.5 becomes 1250. The angle goes from radians to the
        // degrees StartPattern takes: 3.141592654 becomes about 180.
        p.x *= kModelUnitsPerMillimetre;
        p.y *= kModelUnitsPerMillimetre;
        p.angle = radians * modelunits::kDegreesPerRadian;
        // A number too large for model units is as unreadable as a bad one.
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.angle))
            sheets.back().placements.push_back(std::move(p));
    } else if (element == "Unplaced") {
        while (reader.MoveToNextAttribute()) {
            if (reader.Name() == "Name")
                unplacedParts.emplace_back(reader.Value());
        }
    }
}

// ---- The nested sheets.

const NestFabXMLWriter::partDef* NestFabXMLWriter::findPart(const CString& name) const
{
    // The first part of that name wins. The pointer returned is into parts and stays valid until a
    // part is added.
    for (const partDef& part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

// The outline ends before the first plot line, or after the last line when the
// part has none.
void NestFabXMLWriter::ReplayPart(panelWriter& target, const partDef& part) const
{
    bool outlineEnded = false;
    for (const partDef::PolyLine& line : part.polylines) {
        // For cut, cut, plot, cut the outline ends before the third line, and the flag keeps
        // EndOutline from being called again for the rest.
        if (!outlineEnded && linekind::Of(line.kind.GetString()) == linekind::Kind::Plot) {
            target.EndOutline();
            outlineEnded = true;
        }
        // The target takes non-const pointers, so it gets copies. A part may be placed several
        // times and must still be unchanged at the next replay.
        std::vector<char> kind = Chars(line.kind);
        std::vector<Point2d> points = line.points;
        target.WritePolyLine(kind.data(), line.cutFlag, line.edgeCode, points.data(),
                             static_cast<int>(points.size()), line.reverse);
    }
    if (!outlineEnded)
        target.EndOutline();
    // Texts follow after all lines of the part, whatever the order in which they were first
    // written.
    for (const partDef::Text& text : part.texts) {
        std::vector<char> kind = Chars(text.kind);
        std::vector<char> words = Chars(text.text);
        target.WriteNativeString(kind.data(), words.data(), text.position, text.angle, text.height);
    }
}

void NestFabXMLWriter::WriteNestedFrames(panelWriter* target, CString baseName)
{
    if (target == nullptr)
        return;
    // With aligned output on, a target could stack the panels instead of leaving them where the
    // nesting put them. The object lives to the end of the method, so the setting is restored even
    // when an exception leaves the loop.
    const AlignedOutputOff placedAsNested;
    const std::string base = writertext::WithoutExtension(baseName.str(), ".xml");
    int k = 0;
    for (const Sheet& sheet : sheets) {
        // The running number keeps sheets of the same name apart: base "job", second sheet "Table"
        // and extension ".dxf" give "job_Table2.dxf".
        ++k;
        CString file;
        file.Format("%s_%s%d%s", base.c_str(), SheetFileLabel(sheet.name.GetString()).c_str(), k,
                    target->GetExt().GetString());
        // Must come before StartDocument, which opens the file under this name.
        target->SetFilename(file);
        target->StartDocument(static_cast<int>(sheet.placements.size()));
        // In dazWriter this makes the points themselves carry the placement, with zeros in the
        // pattern record.
        target->SetWriteFinal(true);
        for (const Placement& placement : sheet.placements) {
            // A name that matches no kept part is skipped, and the rest of the sheet is still
            // drawn.
            const partDef* part = findPart(placement.name);
            if (part == nullptr)
                continue;
            std::vector<char> name = Chars(placement.name);
            // The placement from the result takes the place of the origin and angle the part was
            // first written with.
            target->StartPattern(Point2d(placement.x, placement.y), placement.angle, name.data(), Point2d(0.0, 0.0));
            ReplayPart(*target, *part);
            target->EndPattern();
        }
        target->EndDocument();
    }
}
