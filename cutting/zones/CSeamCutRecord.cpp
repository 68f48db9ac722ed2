// How a leaf zone's seams were made: the record's setters, its script commands, its
// replay and its stored form.
#include "cutting/zones/CSeamCutRecord.h"

#include "cutting/zones/CSailZone.h"
#include "platform/Archive.h"

// Remembers how a zone's seams were generated and makes the same layout again. The SetData forms
// fill in one generator's arguments, SetCornerSpread adds an optional spread, and the Push methods
// append later seam edits to the command list. Execute plays these back in that order: empty the
// target, set the style, run the generator, spread the corner, repeat the edits. Generation and
// spread go through a Target, while the edits go straight to the zone's contents. The executing
// field silences the Push methods during a replay. Serialize writes schema 5 and also reads the
// older, shorter forms.
IMPLEMENT_SERIAL(CSeamCutRecord, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

// A command of that kind, or null for a kind this program does not know.
std::unique_ptr<CSeamCutRecord::ScriptCommand> MakeCommand(int kind)
{
    switch (kind) {
    case CSeamCutRecord::ScriptCommand::INSERT_SEAM:
        return std::make_unique<CSeamCutRecord::InsertCommand>();
    case CSeamCutRecord::ScriptCommand::INSERT_TWIST:
        return std::make_unique<CSeamCutRecord::InsertTwistCommand>();
    // A null result makes Serialize drop the entry after reading only its kind, so a new kind
    // needs its case here before it is stored, or its data would be read as the next kind.
    default:
        return nullptr;
    }
}

// The smallest stored command: its kind alone (an unknown kind has no data).
constexpr ULONGLONG kMinCommandBytes = 4;
// The schema-3 items after the commands: three doubles, an int32, three bools; schema 4
// adds the topsail flag, schema 5 the head clearance flag.
constexpr ULONGLONG kSpreadBytes = 3 * 8 + 4 + 3;
constexpr ULONGLONG kTopsailBytes = 1;
constexpr ULONGLONG kClearHeadBytes = 1;

} // namespace

// Must read in the order Store writes, after before index; the kind is not read here, since
// Serialize has already used it to choose the class.
void CSeamCutRecord::InsertCommand::Load(CArchive& ar) { ar >> after >> index; }

void CSeamCutRecord::InsertCommand::Store(CArchive& ar) { ar << after << index; }

void CSeamCutRecord::InsertCommand::Execute(CSailZone* zone)
{
    if (zone != nullptr)
        zone->GetZoneData().InsertCut(zone, index, after);
}

void CSeamCutRecord::InsertTwistCommand::Load(CArchive& ar) { ar >> twistCount; }

void CSeamCutRecord::InsertTwistCommand::Store(CArchive& ar) { ar << twistCount; }

// Twist panels are laid by the seam generators' own operation, which this build does
// not have yet: the command is kept and stored, and replays nothing.
void CSeamCutRecord::InsertTwistCommand::Execute(CSailZone* zone)
{
    if (zone != nullptr)
        zone->GetZoneData().AddTwistPanels(zone, twistCount);
}

// Written out field by field because the command list holds unique_ptr and cannot be copied. A new
// field must be added here as well: Serialize loads into a temporary and assigns it through this
// operator, so a field left out would be read and then lost.
CSeamCutRecord& CSeamCutRecord::operator=(const CSeamCutRecord& other)
{
    isValid = other.isValid;
    zoneStyle = other.zoneStyle;
    cutStyle = other.cutStyle;
    seamLocation = other.seamLocation;
    seamCalc = other.seamCalc;
    genAlignment = other.genAlignment;
    materialAlignment = other.materialAlignment;
    panelCount = other.panelCount;
    spacingAngle = other.spacingAngle;
    panelWidth = other.panelWidth;
    spacingFactor = other.spacingFactor;
    verticalValue = other.verticalValue;
    endPosition = other.endPosition;
    startPosition = other.startPosition;
    cutAngle = other.cutAngle;
    hasCornerSpread = other.hasCornerSpread;
    spreadForward = other.spreadForward;
    spreadFirst = other.spreadFirst;
    spreadSecond = other.spreadSecond;
    spreadSpacing = other.spreadSpacing;
    spreadKind = other.spreadKind;
    spreadAbsolute = other.spreadAbsolute;
    topsail = other.topsail;
    clearHead = other.clearHead;
    executing = other.executing;
    return *this;
}

// Fills only the fields of this form. The others keep what they held, including endPosition, which
// Execute also hands to the cross-cut and fan-cut generators, and the spread fields, topsail and
// clearHead.
void CSeamCutRecord::SetData(PanelEnums::EnumZoneStyle_t style, PanelEnums::EnumCutStyle_t cut,
                             PanelEnums::EnumSeamCalc_t calc, PanelEnums::EnumMaterialAlignment_t alignment, int count,
                             double width, double start, double angle)
{
    zoneStyle = style;
    cutStyle = cut;
    seamCalc = calc;
    materialAlignment = alignment;
    panelCount = count;
    panelWidth = width;
    startPosition = start;
    cutAngle = angle;
    isValid = true;
}

void CSeamCutRecord::SetData(PanelEnums::EnumZoneStyle_t style, PanelEnums::EnumSeamLocation_t location,
                             PanelEnums::EnumGenAlignment_t genAlign, PanelEnums::EnumSeamCalc_t calc,
                             PanelEnums::EnumMaterialAlignment_t alignment, int count, double width,
                             double topExponent, double bottomExponent, double topExtent)
{
    zoneStyle = style;
    seamLocation = location;
    genAlignment = genAlign;
    seamCalc = calc;
    materialAlignment = alignment;
    panelCount = count;
    panelWidth = width;
    // spacingFactor and endPosition are shared with the radial form under other meanings, so
    // whichever form was set last decides what they hold.
    spacingFactor = topExponent;
    verticalValue = bottomExponent;
    endPosition = topExtent;
    isValid = true;
}

void CSeamCutRecord::SetData(PanelEnums::EnumZoneStyle_t style, PanelEnums::EnumSeamLocation_t location,
                             PanelEnums::EnumSeamCalc_t calc, PanelEnums::EnumMaterialAlignment_t alignment, int count,
                             double width, double angle, double base, double limit)
{
    zoneStyle = style;
    seamLocation = location;
    seamCalc = calc;
    materialAlignment = alignment;
    panelCount = count;
    // Both width and angle are kept, whatever calc says; GetRadialSpacing picks the one that
    // applies at replay.
    panelWidth = width;
    spacingAngle = angle;
    spacingFactor = base;
    endPosition = limit;
    isValid = true;
}

void CSeamCutRecord::SetCornerSpread(bool forward, double first, double second, double spacing, int kind,
                                     bool absolute)
{
    spreadForward = forward;
    spreadFirst = first;
    spreadSecond = second;
    spreadSpacing = spacing;
    spreadKind = kind;
    spreadAbsolute = absolute;
    hasCornerSpread = true;
}

void CSeamCutRecord::Invalidate()
{
    isValid = false;
    m_commands.clear();
}

// The index is stored as given and not adjusted when later edits are pushed, so the list has
// meaning only when replayed from its start in order.
void CSeamCutRecord::PushInsertCommand(int index, bool after)
{
    if (executing == 0)
        m_commands.push_back(std::make_unique<InsertCommand>(index, after));
}

void CSeamCutRecord::PushInsertTwistCommand(int count)
{
    if (executing == 0)
        m_commands.push_back(std::make_unique<InsertTwistCommand>(count));
}

// With panelWidth 1.2 and spacingAngle 5, a width calc gives 1.2 and an angle calc gives 5; any
// other calc gives 0. Execute passes seamCalc along with the result, which tells the generator
// which of the two it holds.
double CSeamCutRecord::GetRadialSpacing() const
{
    switch (seamCalc) {
    case PanelEnums::SEAM_CALC_WIDTH:
        return panelWidth;
    case PanelEnums::SEAM_CALC_ANGLE:
        return spacingAngle;
    default:
        return 0.0;
    }
}

namespace {
// The zone's own contents as the replay's layout target.
class ZoneContentsTarget final : public CSeamCutRecord::Target {
public:
    explicit ZoneContentsTarget(CSailZoneContents& contents) : m_contents(contents) {}
    void DeleteAll() override { m_contents.DeleteAll(); }
    void SetStyle(PanelEnums::EnumZoneStyle_t style) override { m_contents.SetStyle(style); }
    void AddCrossPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                        PanelEnums::EnumCutStyle_t cutStyle, double endPos, double angle, int fromIndex, int toIndex,
                        PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        m_contents.AddCrossPanels(zone, count, width, byWidth, startPos, cutStyle, endPos, angle, fromIndex, toIndex,
                                  alignment);
    }
    void AddRadialPanelsAft(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc, double base,
                            double limit, int fromIndex, int toIndex,
                            PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        m_contents.AddRadialPanelsAft(zone, count, value, calc, base, limit, fromIndex, toIndex, alignment);
    }
    void AddRadialPanelsFwd(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc, double base,
                            double limit, int fromIndex, int toIndex,
                            PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        m_contents.AddRadialPanelsFwd(zone, count, value, calc, base, limit, fromIndex, toIndex, alignment);
    }
    void AddRadialPanelsAftTopsail(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                   double base, double limit, int fromIndex, int toIndex,
                                   PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        m_contents.AddRadialPanelsAftTopsail(zone, count, value, calc, base, limit, fromIndex, toIndex, alignment);
    }
    void AddRadialPanelsFwdTopsail(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                   double base, double limit, int fromIndex, int toIndex,
                                   PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        m_contents.AddRadialPanelsFwdTopsail(zone, count, value, calc, base, limit, fromIndex, toIndex, alignment);
    }
    void AddVerticalPanels(CSailZone* zone, int count, double width, bool byWidth,
                           PanelEnums::EnumGenAlignment_t genAlignment, int fromIndex, int toIndex, double topExponent,
                           double bottomExponent, double topExtent,
                           PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        m_contents.AddVerticalPanels(zone, count, width, byWidth, genAlignment, fromIndex, toIndex, topExponent,
                                     bottomExponent, topExtent, alignment);
    }
    void AddFanCutPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                         PanelEnums::EnumCutStyle_t cutStyle, double endPos, double angle, int fromIndex, int toIndex,
                         PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        m_contents.AddFanCutPanels(zone, count, width, byWidth, startPos, cutStyle, endPos, angle, fromIndex, toIndex,
                                   alignment);
    }
    void SpreadRadialCornerFwd(CSailZone* zone, double sideDistance, double bottomDistance, double spacing, int mode,
                               bool absolute) override
    {
        m_contents.SpreadRadialCornerFwd(zone, sideDistance, bottomDistance, spacing,
                                         static_cast<CSailZoneContents::radial_spread_t>(mode), absolute);
    }
    void SpreadRadialCornerAft(CSailZone* zone, double sideDistance, double bottomDistance, double spacing, int mode,
                               bool absolute) override
    {
        m_contents.SpreadRadialCornerAft(zone, sideDistance, bottomDistance, spacing,
                                         static_cast<CSailZoneContents::radial_spread_t>(mode), absolute);
    }

private:
    CSailZoneContents& m_contents;
};
} // namespace

void CSeamCutRecord::Execute(CSailZone* zone)
{
    if (zone == nullptr)
        return;
    // The plain replay is the target form with the zone's own contents as target, so both share
    // one sequence of steps.
    ZoneContentsTarget target(zone->GetZoneData());
    Execute(zone, target);
}

void CSeamCutRecord::Execute(CSailZone* zone, Target& target)
{
    if (zone == nullptr)
        return;
    // Set before the first call on the target, so an edit pushed by anything the replay calls is
    // ignored and not added to m_commands. Code that returns early from here on must clear it
    // again, or later edits would go unrecorded.
    executing = 1;
    target.DeleteAll();
    target.SetStyle(zoneStyle);
    switch (zoneStyle) {
    case PanelEnums::ZONE_CROSS_CUT:
        // Arguments are passed by value, so the generator may rewrite this record while it runs
        // without changing what it was called with. The by-width flag is true only for
        // SEAM_CALC_WIDTH; panelWidth is passed in either case.
        target.AddCrossPanels(zone, panelCount, panelWidth, seamCalc == PanelEnums::SEAM_CALC_WIDTH, startPosition,
                              cutStyle, endPosition, cutAngle, 0, 0, materialAlignment);
        break;
    case PanelEnums::ZONE_RADIAL_AFT:
        if (topsail)
            target.AddRadialPanelsAftTopsail(zone, panelCount, GetRadialSpacing(), seamCalc, spacingFactor,
                                             endPosition, 0, 0, materialAlignment);
        else
            target.AddRadialPanelsAft(zone, panelCount, GetRadialSpacing(), seamCalc, spacingFactor, endPosition, 0,
                                      0, materialAlignment);
        break;
    case PanelEnums::ZONE_RADIAL_FWD:
        if (topsail)
            target.AddRadialPanelsFwdTopsail(zone, panelCount, GetRadialSpacing(), seamCalc, spacingFactor,
                                             endPosition, 0, 0, materialAlignment);
        else
            target.AddRadialPanelsFwd(zone, panelCount, GetRadialSpacing(), seamCalc, spacingFactor, endPosition, 0,
                                      0, materialAlignment);
        break;
    case PanelEnums::ZONE_VERTICAL:
        // The three reals go back to the parameters SetData took them from: spacingFactor as top
        // exponent, verticalValue as bottom exponent, endPosition as top extent.
        target.AddVerticalPanels(zone, panelCount, panelWidth, seamCalc == PanelEnums::SEAM_CALC_WIDTH, genAlignment,
                                 0, 0, spacingFactor, verticalValue, endPosition, materialAlignment);
        break;
    case PanelEnums::ZONE_FAN_CUT:
        target.AddFanCutPanels(zone, panelCount, panelWidth, seamCalc == PanelEnums::SEAM_CALC_WIDTH, startPosition,
                               cutStyle, endPosition, cutAngle, 0, 0, materialAlignment);
        break;
    // A style without a generator here lays no seams, but the corner spread and the recorded edits
    // still run after it.
    default:
        break;
    }
    // The generator has just rewritten the record; the spread fields it left alone.
    if (hasCornerSpread) {
        if (spreadForward)
            target.SpreadRadialCornerFwd(zone, spreadFirst, spreadSecond, spreadSpacing, spreadKind, spreadAbsolute);
        else
            target.SpreadRadialCornerAft(zone, spreadFirst, spreadSecond, spreadSpacing, spreadKind, spreadAbsolute);
    }
    // The edits of the replay are not recorded again (Push* are idle while executing),
    // so the list does not change while it is walked.
    for (const std::unique_ptr<ScriptCommand>& command : m_commands)
        command->Execute(zone);
    // Cleared after the last command, because commands insert seams too and must not record
    // themselves.
    executing = 0;
}

void CSeamCutRecord::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSeamCutRecord));
    if (ar.IsStoring()) {
        // The order of these items is the stored format and has to match the load below. Enums go
        // out as int. A change of order or content needs a higher schema number and a test for it
        // in the load.
        ar << isValid << static_cast<int>(zoneStyle) << static_cast<int>(cutStyle) << static_cast<int>(seamLocation)
           << static_cast<int>(seamCalc) << static_cast<int>(genAlignment) << static_cast<int>(materialAlignment)
           << panelCount << spacingAngle << panelWidth << spacingFactor << verticalValue << endPosition
           << startPosition << cutAngle;
        ar << static_cast<int>(m_commands.size());
        for (const std::unique_ptr<ScriptCommand>& command : m_commands) {
            // The kind goes before the data, because the loader must know it to create the command
            // whose Load reads the rest.
            ar << command->kind;
            command->Store(ar);
        }
        // The spread fields are written even when hasCornerSpread is false, so this tail has one
        // fixed length, which the load counts on in its byte total behind the commands.
        ar << spreadFirst << spreadSecond << spreadSpacing << spreadKind << spreadAbsolute << hasCornerSpread
           << spreadForward << topsail << clearHead;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Read whole into a copy before anything changes, so a short or damaged record
    // leaves this one as it was; the fields an older schema lacks keep their values.
    CSeamCutRecord loaded;
    // Assigned rather than copy-constructed, as the copy constructor is deleted. The assignment
    // leaves out the commands, so loaded starts with an empty list and later holds just those from
    // the archive; it carries executing over, so the final assignment back does not change it.
    loaded = *this;
    int style = 0, cut = 0, location = 0, calc = 0, genAlign = 0, alignment = 0;
    ar >> loaded.isValid >> style >> cut >> location >> calc >> genAlign >> alignment >> loaded.panelCount >>
        loaded.spacingAngle >> loaded.panelWidth >> loaded.spacingFactor >> loaded.verticalValue >>
        loaded.endPosition >> loaded.startPosition >> loaded.cutAngle;
    loaded.zoneStyle = static_cast<PanelEnums::EnumZoneStyle_t>(style);
    loaded.cutStyle = static_cast<PanelEnums::EnumCutStyle_t>(cut);
    loaded.seamLocation = static_cast<PanelEnums::EnumSeamLocation_t>(location);
    loaded.seamCalc = static_cast<PanelEnums::EnumSeamCalc_t>(calc);
    loaded.genAlignment = static_cast<PanelEnums::EnumGenAlignment_t>(genAlign);
    loaded.materialAlignment = static_cast<PanelEnums::EnumMaterialAlignment_t>(alignment);
    if (schema >= 2) {
        // Bytes that still follow the commands: 31 for schema 3 (3 * 8 + 4 + 3), 32 for schema 4,
        // 33 for schema 5, and 0 for schema 2. The sum goes to ReadStoredCount with the smallest
        // command size.
        const ULONGLONG after = (schema >= 3 ? kSpreadBytes : 0) + (schema >= 4 ? kTopsailBytes : 0) +
                                (schema >= 5 ? kClearHeadBytes : 0);
        const int count = platform::ReadStoredCount(ar, kMinCommandBytes, after);
        for (int i = 0; i < count; ++i) {
            int kind = 0;
            ar >> kind;
            // Stored kinds 0, 7, 1 yield two commands: 7 gives null, nothing more is read for it,
            // and the next int is taken as the following kind.
            if (std::unique_ptr<ScriptCommand> command = MakeCommand(kind)) {
                command->Load(ar);
                loaded.m_commands.push_back(std::move(command));
            }
        }
    }
    if (schema >= 3)
        ar >> loaded.spreadFirst >> loaded.spreadSecond >> loaded.spreadSpacing >> loaded.spreadKind >>
            loaded.spreadAbsolute >> loaded.hasCornerSpread >> loaded.spreadForward;
    if (schema >= 4)
        ar >> loaded.topsail;
    // A record from before the rule was laid without it: its replay keeps its seams.
    loaded.clearHead = false;
    if (schema >= 5)
        ar >> loaded.clearHead;
    *this = loaded;
    // Moved one by one onto the commands already held: with two held and three loaded the list
    // ends with five, the loaded ones last. This comes after every read, so a read that throws
    // adds nothing.
    for (std::unique_ptr<ScriptCommand>& command : loaded.m_commands)
        m_commands.push_back(std::move(command));
}
