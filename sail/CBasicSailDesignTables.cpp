// The design data report: the design sections as the designer entered them, the
// design lengths before any finished-length substitution with the corner angles, and
// the depths of the foot laid flat at its quarter points.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "platform/CString.h"
#include "sail/CSailSection.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/detail/SailSettings.h"

#include <vector>

namespace {

// The section table's angle sign: the Windows-1252 byte the report has always carried.
constexpr char kDegreeSign = static_cast<char>(248);
// Degrees in a radian, as the corner rows have always been converted.
constexpr double kDegreesPerRadian = 57.29577951308238;
// The flat foot is resampled to this many points; the inner three are written.
constexpr int kFannedFootPoints = 5;

// A length in the user's unit with its unit name, for a "%.3f%s"-like format.
void AppendUnitValue(CString& text, const char* format, double length)
{
    // The format must take a double and then a char pointer, in that order: the arguments are
    // variadic, so a mismatch is not converted.
    const GlobalSettings& settings = sailsettings::Settings();
    text.AppendFormat(format, settings.ToUiUnits(length), settings.GetUiUnitStr().GetString());
}

// The cells and their order must match SectionHeader for the same sail type; a column added or
// skipped in one has to change in the other too.
void AppendSectionRow(CString& text, CSailSection& section, int type)
{
    const bool spinnaker = type == CBasicSail::Spinnaker;
    const bool asym = type == CBasicSail::Asym;
    // Position is stored as a fraction, so 0.25 prints as 25.00%, while camber and draft are
    // printed as stored.
    text.AppendFormat("\t%.2f%%", section.GetPosition() * 100.0);
    text.AppendFormat("\t %.3f%%", section.GetCamber());
    text.AppendFormat("\t%.3f%%", section.GetDraft());
    if (!spinnaker)
        text.AppendFormat("\t%.3f%c", section.GetTwist(), kDegreeSign);
    text.AppendFormat("\t%.3f%c", section.GetEntryA(), kDegreeSign);
    if (!spinnaker) {
        text.AppendFormat("\t%.3f%c", section.GetExitA(), kDegreeSign);
        AppendUnitValue(text, "\t%.3f%s", section.GetRoach());
    }
    if (spinnaker || asym)
        AppendUnitValue(text, "\t%.3f%s", section.GetLuffTwistDepth());
    if (asym)
        AppendUnitValue(text, "\t%.3f%s", section.GetLuffRoach());
    text.AppendFormat("\t %.3f%%", section.GetFwdCamber(false));
    text.AppendFormat("\t %.3f%%", section.GetAftCamber(false));
    text += "\n";
}

// Types without a header of their own share the default one, which has no luff offset or luff
// roach column.
const char* SectionHeader(int type)
{
    switch (type) {
    case CBasicSail::Spinnaker: return "\tPosition\tCamber\tDraft\tEntry\tLuff Off\tFwd Camb\tAft Camb\n";
    case CBasicSail::Asym:
        return "\tPosition\tCamber\tDraft\tTwist\tEntry\tExit\tRoach\tLuff Off\tLuff Roach\tFwd Camb\tAft Camb\n";
    default: return "\tPosition\tCamber\tDraft\tTwist\tEntry\tExit\tRoach\tFwd Camb\tAft Camb\n";
    }
}

// These are the types for which the chord data also lists a head and a diagonal; here the answer
// decides whether a fourth corner is written.
bool HasThroat(int type) { return type == CBasicSail::Gaff || type == CBasicSail::GaffLow || type == CBasicSail::Dhow; }

} // namespace

CString CBasicSail::GetDesignData()
{
    CString text = GetDesignSectionData();
    text += GetDesignChordData();
    text += GetDesignFannedFootData();
    return text;
}

CString CBasicSail::GetDesignSectionData()
{
    CString text("\nSection Data\n");
    const int type = GetSailType();
    text += SectionHeader(type);
    // Walks the list backwards, so the last section makes the top row; null entries are skipped.
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it)
        if (*it)
            AppendSectionRow(text, **it, type);
    return text;
}

CString CBasicSail::GetDesignChordData()
{
    CString text("\nChord Data\n");
    const int type = GetSailType();
    // A type not listed here gets no length rows but still gets the headboard width and the corner
    // angles.
    switch (type) {
    case Main:
        AppendUnitValue(text, "\tLuff P : %.4f%s\n", m_luff);
        AppendUnitValue(text, "\tFoot E : %.4f%s\n", m_foot);
        AppendUnitValue(text, "\tLeech  : %.4f%s\n", m_leech);
        break;
    case Genoa:
        AppendUnitValue(text, "\tLuff LL            : %.4f%s\n", m_luff);
        AppendUnitValue(text, "\tLeech              : %.4f%s\n", m_leech);
        AppendUnitValue(text, "\tLuff Perpendicular : %.4f%s\n", m_luffPerp);
        AppendUnitValue(text, "\tClew Height        : %.4f%s\n", GetClewHeight());
        break;
    case Asym:
    case Spinnaker:
        // A spinnaker shares this branch but gets no luff row.
        if (type == Asym)
            AppendUnitValue(text, "\tLuff  :\t %.4f%s\n", m_luff);
        AppendUnitValue(text, "\tLeech :\t %.4f%s\n", m_leech);
        AppendUnitValue(text, "\tFoot  :\t %.4f%s\n", m_foot);
        break;
    case Gaff:
    case Dhow:
    case GaffLow:
        AppendUnitValue(text, type == GaffLow ? "\tLuff     :\t%.4f%s\n" : "\tLuff     :\t %.4f%s\n", m_luff);
        AppendUnitValue(text, type == GaffLow ? "\tFoot     :\t%.4f%s\n" : "\tFoot     :\t %.4f%s\n", m_foot);
        AppendUnitValue(text, "\tHead     :\t%.4f%s\n", m_gaff);
        AppendUnitValue(text, "\tDiagonal :\t%.4f%s\n", m_diagonal);
        AppendUnitValue(text, "\tLeech    :\t%.4f%s\n", m_leech);
        break;
    default: break;
    }
    AppendUnitValue(text, "\tHeadboard width : %.4f%s\n", m_headBoardWidth);
    if (type == Main)
        text += GetDiagIncHeadBoard() ? "Include Headboard in Diagonal: Diagonal from Outer End of Headboard\n\n"
                                      : "Include Headboard in Diagonal: Diagonal from Inner End of Headboard\n\n";
    double corner[4] = {};
    double chord[4] = {};
    // The angles come back through references in the order tack, clew, head, throat, which the row
    // formats below must keep.
    GetCornerAngles(corner[0], corner[1], corner[2], corner[3]);
    GetCornerChordAngles(chord[0], chord[1], chord[2], chord[3]);
    text += "Corner Angles\n\t\tCorner \tChord\n";
    const char* const rows[4] = {"\tTack: \t%.2f\260\t%.2f\260\n", "\tClew: \t%.2f\260\t%.2f\260\n",
                                 "\tHead: \t%.2f\260\t%.2f\260\n", "\tThroat: \t%.2f\260\t%.2f\260\n"};
    // The throat row stands last so that a sail without a throat can drop it just by a smaller
    // count.
    const int count = HasThroat(type) ? 4 : 3;
    // The angles arrive in radians: 1.5708 prints as 90.00.
    for (int i = 0; i < count; ++i)
        text.AppendFormat(rows[i], corner[i] * kDegreesPerRadian, chord[i] * kDegreesPerRadian);
    return text;
}

CString CBasicSail::GetDesignFannedFootData()
{
    int n = 0;
    const Point2d* foot = GetMeasure().GetFannedFoot(n);
    // A null foot makes both ends of the range null, which gives an empty vector instead of
    // arithmetic on a null pointer.
    std::vector<Point2d> points(foot, foot ? foot + n : foot);
    GeomUtil::Interpolate(points, kFannedFootPoints);
    // The count is read back from the vector rather than assumed. Below three points both loops
    // write nothing, so the division by c - 1 is never reached with zero. With five points the
    // headings are 25.0%, 50.0% and 75.0%.
    const int c = static_cast<int>(points.size());
    CString text("Fanned Foot Curve Depths\n");
    for (int i = 1; i <= c - 2; ++i)
        text.AppendFormat("\t%.1f%%", static_cast<double>(i) / (c - 1) * 100.0);
    text += "\n";
    // Runs over the same indices as the heading loop, so each depth stands under its percentage;
    // the two end points are left out of both.
    for (int i = 1; i <= c - 2; ++i)
        AppendUnitValue(text, "\t%.4f%s", points[i].y);
    text += "\n";
    return text;
}
