// The design's plain-text reports and the production sheet built from them: the design
// information, the measurements by sail type, battens, reef points, the luff curve and
// the fanned luff. The production sheet repeats the blocks with a few columns and
// separators of its own, so each block is written by one routine with a flag for that
// form.
#include "sail/CBasicSail.h"

#include "geometry/curves/CEditableCurve.h"
#include "platform/CString.h"
#include "rig/CRigData.h"
#include "rig/CSpinHoist.h"
#include "sail/ReportText.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/measure/LayoutLuffs.h"
#include "sail/detail/SailSettings.h"

#include <cmath>
#include <vector>

namespace {

// The degree sign the reports have always carried: the Windows-1252 byte, written as
// it is whatever the locale.
constexpr char kDegreeSign = static_cast<char>(248);
// The production luffs are laid converging the finished lengths when the user agrees
// (the cutting pattern's askToConverge).
constexpr int kAskToConverge = 1;

// Lengths and areas stay in stored units through the calculations here and become text in the
// user's unit at the last step, so sums such as foot plus luff rope are made before the
// conversion.
CString Length(double v) { return sailsettings::Settings().ToUiUnitStr(v); }
CString Area(double v) { return sailsettings::Settings().ToUiUnitSqrStr(v); }

// A user's text formatted into its line, every '%' then doubled.
void AppendFree(CString& text, const char* format, const CString& value)
{
    // The value goes in as an argument and not as part of the format, so a '%' typed by the user
    // is not read as a conversion.
    CString line;
    line.Format(format, value.GetString());
    // A comment "50% wool" becomes "50%% wool" here. WriteDesignData passes the finished text
    // through SinglePercents before it reaches the file, so text added by this routine must keep
    // its doubled form until then.
    line.Replace("%", "%%");
    text += line;
}

// The CString made by Length lives until the end of the full expression, so its pointer holds good
// during AppendFormat. The format must contain exactly one %s, and a literal percent sign in it
// must be written as %%.
void AppendRow(CString& text, const char* format, double length) { text.AppendFormat(format, Length(length).GetString()); }

// Works as AppendRow does, but converts with the squared unit. An area sent through AppendRow
// would be scaled as a length.
void AppendAreaRow(CString& text, const char* format, double area) { text.AppendFormat(format, Area(area).GetString()); }

// The labels must come in the order of the fractions, from the head down: rows[0] is paired with
// the girth at 0.875 and rows[3] with the one at 0.25. A caller that swaps two labels prints right
// numbers under wrong names.
void AppendGirths(CString& text, CSailMeasure& measure, const char* const (&rows)[4])
{
    const double fractions[4] = {0.875, 0.75, 0.5, 0.25};
    for (int i = 0; i < 4; ++i)
        AppendRow(text, rows[i], measure.GetGirth(fractions[i]));
}

// Rows for a mainsail, reached from GetMeasurementText. Girths, lengths and areas come from the
// measure object, while rope width, clew height and rig values come from the sail.
void AppendMainRows(CString& text, CBasicSail& sail, CSailMeasure& measure)
{
    const double rope = sail.GetLuffRope();
    AppendRow(text, "\tLuff geodesic:\t%s\n", measure.GetLuffLength());
    AppendRow(text, "\tLeech geodesic:\t%s\n", measure.GetLeechLength());
    AppendRow(text, "\tFoot geodesic:\t%s\n", measure.GetFootLength());
    AppendRow(text, "\tHead geodesic:\t%s\n", measure.GetHeadLength());
    // A sail with no luff rope gets no "Inc" rows, since they would repeat the figures above. With
    // a foot of 4000 and a rope of 20 in stored units, the first extra row shows 4020 converted.
    if (rope > 0) {
        AppendRow(text, "\tFoot(Inc Luff Rope):\t%s\n", measure.GetFootLength() + rope);
        AppendRow(text, "\tHead(Inc Luff Rope):\t%s\n", measure.GetHeadLength() + rope);
    }
    AppendGirths(text, measure,
                 {"\tUpper width (MUW):\t%s\n", "\tThree-quarter width (MTW):\t%s\n", "\tHalf width (MHW):\t%s\n",
                  "\tQuarter width (MQW):\t%s\n"});
    AppendRow(text, "\tFoot median:\t%s\n", measure.GetVerticalGirth());
    AppendAreaRow(text, "\tORC Mainsail area:\t%s\n", measure.GetMainsailAreaORC());
    AppendAreaRow(text, "\tSurface area:\t%s\n", measure.ComputeSurfaceArea());
    AppendRow(text, "\tClew height:\t%s\n", sail.GetClewHeight());
    // The rig is asked for only after HasRigData confirms it; without one the rake row is left out
    // and the rest of the block stands.
    if (sail.HasRigData())
        AppendRow(text, "\tMast rake:\t%s\n", sail.GetRigData().GetMastRake(sail.GetRigMount()));
}

// Rows for a genoa and also for a gaff topsail, which GetMeasurementText sends here too. The head
// is taken as the headboard width, so the row with the rope included adds the rope to that width
// and not to a measured head length.
void AppendHeadsailRows(CString& text, CBasicSail& sail, CSailMeasure& measure)
{
    const double rope = sail.GetLuffRope();
    const double headboard = sail.GetHeadBoardWidth();
    AppendRow(text, "\tLuff geodesic:\t%s\n", measure.GetLuffLength());
    AppendRow(text, "\tLeech geodesic:\t%s\n", measure.GetLeechLength());
    AppendRow(text, "\tFoot geodesic:\t%s\n", measure.GetFootLength());
    AppendRow(text, "\tHeadboard width:\t%s\n", headboard);
    AppendRow(text, "\tLuff perpendicular (HLP):\t%s\n", measure.GetLuffPerp());
    // The rope is added to the luff perpendicular as well as to the foot and head, because a rope
    // on the luff widens the sail at each of these places.
    if (rope > 0) {
        AppendRow(text, "\tLP Final(Inc Luff Rope):\t%s\n", measure.GetLuffPerp() + rope);
        AppendRow(text, "\tFoot(Inc Luff Rope):\t%s\n", measure.GetFootLength() + rope);
        AppendRow(text, "\tHead(Inc Luff Rope):\t%s\n", headboard + rope);
    }
    AppendGirths(text, measure,
                 {"\tUpper width (HUW):\t%s\n", "\tThree-quarter width (HTW): \t%s\n", "\tHalf width (HHW): \t%s\n",
                  "\tQuarter width (HQW): \t%s\n"});
    AppendRow(text, "\tFoot median:\t%s\n", measure.GetVerticalGirth());
    AppendAreaRow(text, "\tORC Headsail area:\t%s\n", measure.GetHeadsailAreaORC());
    AppendAreaRow(text, "\tIRC Headsail area:\t%s\n", measure.GetHeadsailAreaIRC());
    AppendAreaRow(text, "\tSurface area:\t%s\n", measure.ComputeSurfaceArea());
    // The type test keeps the forestay rows off a gaff topsail, which shares the other rows. The
    // height is looked up for the sail's own rig mount, while J is asked for with index 0.
    if (sail.GetSailType() == CBasicSail::Genoa && sail.HasRigData()) {
        CRigData& rig = sail.GetRigData();
        AppendRow(text, "\tForestay height:\t%s\n", rig.GetForestayHeight(sail.GetRigMount()));
        AppendRow(text, "\tJ:\t%s\n", rig.GetForestayBase(0));
    }
}

// Rows for a symmetric spinnaker. One edge length is printed, the luff length under the leech
// label, so there is no separate luff row as there is for the asymmetric.
void AppendSpinnakerRows(CString& text, CBasicSail& sail, CSailMeasure& measure)
{
    AppendRow(text, "\tLeech length (SLE):\t%s\n", measure.GetLuffLength());
    AppendRow(text, "\tFoot length (SFL):\t%s\n", measure.GetFootLength());
    AppendRow(text, "\tHeadboard Width:\t%s\n", sail.GetHeadBoardWidth());
    // GetMaxGirth returns the girth and writes where it lies into position. It must be called in a
    // statement of its own: the order in which arguments are evaluated is not fixed, so inside
    // AppendFormat the position might be read before it is set.
    double position = 0.0;
    const double girth = measure.GetMaxGirth(position);
    // The position is a fraction and is printed as a percentage with one decimal, so 0.55 appears
    // as 55.0%.
    text.AppendFormat("\tMaximum width (%3.1f%%):\t%s\n", position * 100.0, Length(girth).GetString());
    AppendRow(text, "\tThree-quarter width: \t%s\n", measure.GetGirth(0.75));
    AppendRow(text, "\tHalf width (SHW): \t%s\n", measure.GetGirth(0.5));
    AppendRow(text, "\tQuarter width: \t%s\n", measure.GetGirth(0.25));
    AppendRow(text, "\tFoot median:\t%s\n", measure.GetVerticalGirth());
    AppendAreaRow(text, "\tORC Spinnaker Area:\t%s\n", measure.GetSpinnakerAreaORC());
    AppendAreaRow(text, "\tIRC Spinnaker Area:\t%s\n", measure.GetSpinnakerAreaIRC());
    AppendAreaRow(text, "\tSurface Area:\t%s\n", measure.ComputeSurfaceArea());
}

// Rows for an asymmetric spinnaker. Its three width rows each carry two figures: the girth between
// matching fractions of luff and leech, and beside it the standard girth.
void AppendAsymRows(CString& text, CBasicSail& sail, CSailMeasure& measure)
{
    AppendRow(text, "\tLuff length (SLU):\t%s\n", measure.GetLuffLength());
    AppendRow(text, "\tLeech length (SLE):\t%s\n", measure.GetLeechLength());
    AppendRow(text, "\tFoot length (SFL):\t%s\n", measure.GetFootLength());
    AppendRow(text, "\tHeadboard Width:\t%s\n", sail.GetHeadBoardWidth());
    int quarter = 0, half = 0, threeQuarter = 0;
    // The three results come back through reference arguments in the order quarter, half,
    // three-quarter, the reverse of the order in which the rows below print them.
    measure.GetStandardGirths(quarter, half, threeQuarter);
    // Each format given to this helper needs two %s, first the girth and then the standard one.
    // The whole-number standard girths widen to double on the way in.
    const auto closest = [&](const char* format, double girth, double standard) {
        text.AppendFormat(format, Length(girth).GetString(), Length(standard).GetString());
    };
    closest("\tThree-quarter width:\t%s\tClosest Pt:\t%s\n", measure.Get7575Girth(), threeQuarter);
    closest("\tHalf width (SHW):\t%s\tClosest Pt:\t%s\n", measure.GetHalfHalfGirth(), half);
    closest("\tQuarter width:\t%s\tClosest Pt:\t%s \n", measure.Get2525Girth(), quarter);
    AppendAreaRow(text, "\tORC Area:\t%s\n", measure.GetAsymAreaORC());
    AppendAreaRow(text, "\tIRC Area:\t%s\n", measure.GetAsymAreaIRC());
    AppendAreaRow(text, "\tSurface Area:\t%s\n", measure.ComputeSurfaceArea());
}

// Rows shared by the Gaff, GaffLow and Dhow types. The head row takes the gaff length, and a
// diagonal is added to the usual edges.
void AppendGaffRows(CString& text, CBasicSail& sail, CSailMeasure& measure)
{
    AppendRow(text, "\tLuff Geodesic:\t%s\n", measure.GetLuffLength());
    AppendRow(text, "\tLeech Geodesic:\t%s\n", measure.GetLeechLength());
    AppendRow(text, "\tFoot Geodesic:\t%s\n", measure.GetFootLength());
    AppendRow(text, "\tHead Geodesic:\t%s\n", measure.GetGaffLength());
    AppendRow(text, "\tDiagonal Girth:\t%s\n", measure.GetDiagonalLength());
    AppendRow(text, "\tFoot Median:\t%s\n", sail.GetVerticalGirth());
    // The doubled percent signs are for AppendFormat, which prints the label as "Girth (50%-50%)".
    AppendRow(text, "\tGirth (50%%-50%%):\t %s\n", measure.GetGaffHalfWidth());
    AppendAreaRow(text, "\tSurface Area:\t%s\n", measure.ComputeSurfaceArea());
}

// The spinnaker hoist of the rig mount: an extra hoist n - 1 for mount n > 0 when the
// rig has one, else the rig's own.
void AppendHoistRows(CString& text, CBasicSail& sail)
{
    // A spinnaker without a rig still gets its measurements; just the hoist rows are left out.
    if (!sail.HasRigData())
        return;
    CRigData& rig = sail.GetRigData();
    // The rig's own values are loaded first and stay in force when the lookup below finds no extra
    // hoist, so the three variables are set on both paths.
    int hoist = rig.GetSpinHoist();
    int pole = rig.GetSpinPoleLength();
    bool bowsprit = rig.GetSpinBowsprit();
    const int mount = sail.GetRigMount();
    // Mount 0 never asks for an extra hoist, which also keeps the index from going negative. Mount
    // 2 asks for hoist 1, and a null answer leaves the rig's values in place.
    if (const CSpinHoist* extra = mount > 0 ? rig.GetSpinHoist(mount - 1) : nullptr) {
        hoist = extra->GetSpinHoist();
        pole = extra->GetSpinPoleLength();
        bowsprit = extra->GetSpinIsBowsprit();
    }
    AppendRow(text, "\tHoist height:\t%s\n", hoist);
    // On a bowsprit the pole length is counted from the forestay base, so the two are added and
    // shown as J: a pole of 1500 on a base of 4000 gives 5500. A plain pole is shown by its own
    // length.
    if (bowsprit)
        AppendRow(text, "\tJ:\t%s\n", static_cast<double>(pole) + rig.GetForestayBase(0));
    else
        AppendRow(text, "\tPole Length:\t%s\n", pole);
}

// Each label ends its own line, and an unlisted type gives an empty string, so the caller can
// append the result without a test. Dhow shares the label of Gaff, as it also shares its rows.
const char* TypeLine(int type)
{
    switch (type) {
    case CBasicSail::Main: return "Main\n";
    case CBasicSail::Genoa: return "Genoa\n";
    case CBasicSail::Spinnaker: return "Spinnaker\n";
    case CBasicSail::Asym: return "Asymmetric\n";
    case CBasicSail::Gaff:
    case CBasicSail::Dhow: return "Gaff - High Aspect Ratio\n";
    case CBasicSail::GaffLow: return "Gaff Low Aspect Ratio\n";
    case CBasicSail::GaffTopsail: return "Gaff Topsail\n";
    default: return "";
    }
}

// The production sheet drops the luff and leech columns.
CString BattenText(CBasicSail& sail, bool production)
{
    CString text;
    std::vector<CSailBatten*>& battens = sail.GetBattenList();
    // Leaving before the heading is written means a sail without battens adds nothing to the
    // report, not even a blank line.
    if (battens.empty())
        return text;
    text += "\nBattens\n";
    // The heading must list the same columns, in the same order, as the rows below write them. A
    // column added to one form has to be added to its heading and to the matching branch in the
    // loop.
    text += production ? "\tPosition\tLength\tRoach\tAngle\tFull\n" : "\tPosition\tLength\tRoach\tAngle\tLuff\tLeech\tFull\n";
    // The list is walked from its last batten to its first, so the printed order is the reverse of
    // the stored one.
    for (auto it = battens.rbegin(); it != battens.rend(); ++it) {
        CSailBatten* b = *it;
        if (!b)
            continue;
        text.AppendFormat("\t%.3f%%", b->GetLeechPosition());
        text.AppendFormat("\t%s", Length(b->GetLength()).GetString());
        text.AppendFormat("\t%s", Length(b->GetRoach()).GetString());
        text.AppendFormat("\t%.3f%c", b->GetAngle(), kDegreeSign);
        // These two columns match the Luff and Leech headings that the production form leaves out;
        // both tests must use the same flag or the values shift under the wrong titles.
        if (!production) {
            text.AppendFormat("\t%s", Length(b->GetLuffPositionAbs(false)).GetString());
            text.AppendFormat("\t%s", Length(b->GetLeechPositionAbs(false)).GetString());
        }
        // A batten that is not full ends its row without a tab, so the last column is simply
        // missing there.
        if (b->IsFullBatten())
            text += "\tFull";
        text += "\n";
    }
    return text;
}

// The production sheet sets the offset after a tab rather than a blank.
CString ReefText(CBasicSail& sail, bool production)
{
    CString text;
    std::vector<CSailReefPoint*>& reefs = sail.GetReefingPoints();
    // As with battens, an empty list gives an empty text without a heading.
    if (reefs.empty())
        return text;
    text += "\nReefing Points\n";
    int number = 0;
    for (CSailReefPoint* reef : reefs) {
        // The number is raised before the null test, so it gives the place in the list and not the
        // count of printed rows: with the second of three entries null, the rows are numbered 1
        // and 3.
        ++number;
        if (!reef)
            continue;
        text.AppendFormat("\t %d, Luff: %s ; ", number, Length(reef->GetLuffPosAbs(&sail)).GetString());
        text.AppendFormat(" Leech: %s ;  ", Length(reef->GetLeechPosAbs(&sail)).GetString());
        // Both forms take the same two arguments, a text and a whole number, so they may differ in
        // spacing but not in the order of their conversions.
        text.AppendFormat(production ? "\t Offset: %s ;  Number Eyelets: %d\n" : " Offset: %s ;  Number Eyelets: %d\n",
                          Length(reef->GetOffset()).GetString(), reef->GetNumEyelets());
    }
    return text;
}

// The report negates the stored height (the luff's offset forward of its chord); the
// production sheet writes it as stored.
CString LuffText(CBasicSail& sail, bool production)
{
    // The heading is written even when there is no curve, unlike the batten and reef blocks, which
    // vanish when empty.
    CString text("\nLuff Curve\n");
    CEditableCurve* curve = sail.GetLuffCurveData();
    // A missing curve counts as no points, so the loop below never touches the null pointer.
    const int n = curve ? curve->GetNumPoints() : 0;
    for (int i = n - 1; i >= 0; --i) {
        const Point2d p = curve->GetPoint(i);
        // Both branches round to the nearest whole stored unit, with halves going up. A height of
        // 12.3 gives 12 on the production sheet, and floor(0.5 - 12.3) gives -12 in the report. A
        // height of 2.5 gives 3 and -2, so the two are not always exact opposites.
        const double y = production ? std::floor(p.y + 0.5) : std::floor(0.5 - p.y);
        text.AppendFormat("\t%s,\t%s\n", Length(std::floor(p.x + 0.5)).GetString(), Length(y).GetString());
    }
    return text;
}

// Sets two laid-out luffs side by side, the fanned one and the one before the BSeam, under a
// heading that names the fold position.
CString FannedLuffText(CBasicSail& sail, bool production)
{
    CSailMeasure& measure = sail.GetMeasure();
    int n = 0;
    const Point2d* fanned = layoutluffs::ComputeFannedLuffReal(measure, n, kAskToConverge);
    // Laying the second luff may lay a new layout: keep the first as it is now.
    const std::vector<Point2d> p(fanned, fanned ? fanned + n : fanned);
    int m = 0;
    // The same convergence choice is passed as for the first luff, so both are asked for on equal
    // terms. A null result gives an empty list and its column is then dropped.
    const Point2d* before = layoutluffs::ComputeBeforeLuffReal(measure, m, kAskToConverge);
    const std::vector<Point2d> q(before, before ? before + m : before);

    double position = 0.0;
    bool percent = false;
    // The fold position is a user setting kept apart for genoas and other sails; percent tells
    // whether the number is a percentage or a length.
    sailsettings::Settings().GetFannedLuffFoldPosition(position, percent, sail.GetSailType() == CBasicSail::Genoa);
    CString fold;
    if (percent) {
        // The percentage is taken of the distance in x from the origin at MAST_MAX_BEND to the
        // clew. With an extent of 4000 and a position of 25, the heading shows 25.00% followed by
        // the length 1000 in the user's unit.
        const double extent = sail.GetClew().x - sail.GetOrigin(MAST_MAX_BEND).x;
        fold.Format("%.2f%% [%s]", position, Length(static_cast<int>(extent * position / 100.0)).GetString());
    } else {
        fold = Length(static_cast<int>(position));
    }
    CString text;
    // The fold text may hold a '%', which does no harm here because it is passed as an argument
    // and not read as a format.
    text.Format(production ? "\n\tFanned Luff (@ %s ) \tBefore BSeam\n" : "\n\tFanned Luff (@ %s) \t\tBefore BSeam\n",
                fold.GetString());
    // The second column is read with the index of the first, so it is written only when both luffs
    // have the same number of points; otherwise q[k] could run past its end.
    const bool paired = p.size() == q.size();
    // The x of the last fanned point stands for the full length, and each row's percentage is
    // measured against it.
    const double span = p.empty() ? 0.0 : p.back().x;
    // The index is unsigned, so it is tested before it is lowered: the loop ends after point 0
    // instead of wrapping round, and an empty list is never entered.
    for (size_t k = p.size(); k-- > 0;) {
        // A luff laid flat to no length has no percentages to give.
        const int percentAlong = span != 0.0 ? static_cast<int>(std::floor(p[k].x / span * 100.0 + 0.5)) : 0;
        // The percentage is rounded to a whole number: a point at 2560 on a span of 10000 is 25.6
        // and prints as 26%.
        text.AppendFormat("\t%d%% (%s) :\t%s", percentAlong, Length(p[k].x).GetString(), Length(p[k].y).GetString());
        if (paired)
            text.AppendFormat("\t%s", Length(q[k].y).GetString());
        text += "\n";
    }
    return text;
}

// The project line only for a sail on the project's rig; the production sheet writes
// both lines as free text.
void AppendFileLines(CString& text, const CString& design, const CString* project, bool free)
{
    // The free form doubles percent signs in the path through AppendFree, while the plain form
    // leaves them as they are.
    const auto line = [&](const char* format, const CString& path) {
        if (free)
            AppendFree(text, format, path);
        else
            text.AppendFormat(format, path.GetString());
    };
    line("Design File: \n %s\n", design);
    // A null project means the line is left out, which is how both callers treat a sail with a
    // local rig.
    if (project)
        line("Project File: \n %s\n", *project);
}

} // namespace

CString CBasicSail::GetDesignInfoText()
{
    CString text;
    // An empty job number drops its line entirely, while the boat and client headings below are
    // written even with nothing after them.
    if (!GetJobNumber().IsEmpty())
        text.AppendFormat("Job No: %s\n", GetJobNumber().GetString());
    const COleDateTime& date = GetDate();
    text.AppendFormat("Initial Design Date: %d/%d/%d\n", date.GetDay(), date.GetMonth(), date.GetYear());
    AppendFree(text, "Boat: \n %s\n", GetBoatInfo());
    AppendFree(text, "Client: \n %s\n", GetClientInfo());
    return text;
}

CString CBasicSail::GetDesignFileNameText()
{
    CString text;
    // The plain form is used here, so percent signs in the paths stay single; GetProductionData
    // asks for the same lines in the free form.
    AppendFileLines(text, GetFileName(), m_localRig ? nullptr : &m_projectFile, false);
    return text;
}

CString CBasicSail::GetDesignCommentText()
{
    CString text;
    AppendFree(text, "Comments: \n %s\n", GetComments());
    return text;
}

// Builds the heading, the type name and the block of rows that fits the type, then the hoist and
// the custom measurements. The same text serves the screen report and the production sheet, so a
// change here shows in both.
CString CBasicSail::GetMeasurementText()
{
    CString text("\nDesign Data\n============================\n\n");
    const int type = GetSailType();
    text += TypeLine(type);
    text += "\nMeasurements\n";
    CSailMeasure& measure = GetMeasure();
    // A new sail type needs a case here and in TypeLine. Until it has them it prints neither a
    // name nor standard rows, though its custom measurements still appear.
    switch (type) {
    case Main: AppendMainRows(text, *this, measure); break;
    case Genoa:
    case GaffTopsail: AppendHeadsailRows(text, *this, measure); break;
    case Spinnaker: AppendSpinnakerRows(text, *this, measure); break;
    case Asym: AppendAsymRows(text, *this, measure); break;
    case Gaff:
    case GaffLow:
    case Dhow: AppendGaffRows(text, *this, measure); break;
    default: break;
    }
    if (type == Spinnaker || type == Asym)
        AppendHoistRows(text, *this);
    // Custom measurements follow for each sail type, after the standard rows. Their names go in as
    // arguments, so their percent signs are neither interpreted nor doubled.
    for (const CSailMeasure::CustomMeasData& custom : measure.GetCustomMeasData())
        text.AppendFormat("\t%s:\t %s\n", custom.name.GetString(), Length(custom.measured).GetString());
    return text;
}

CString CBasicSail::GetBattenText() { return BattenText(*this, false); }

CString CBasicSail::GetReefText() { return ReefText(*this, false); }

CString CBasicSail::GetDraftStripesText()
{
    CString text;
    if (m_draftStripes.empty())
        return text;
    text += "\nDraft Stripes\n";
    int number = 0;
    for (CSailDraftStrip* stripe : m_draftStripes) {
        // Counted before the null test, as in ReefText, so a stripe keeps the number of its place
        // in the list.
        ++number;
        if (!stripe)
            continue;
        text.AppendFormat("\t%d, Luff: %s ; Leech: %s ;\n", number, Length(stripe->GetLuffPosAbs(this)).GetString(),
                          Length(stripe->GetLeechPosAbs(this)).GetString());
    }
    return text;
}

CString CBasicSail::GetSlidesText(CSailSlide::slide_location_type location)
{
    switch (location) {
    case CSailSlide::Luff: return m_luffSlides.GetSlidesText(this);
    case CSailSlide::Foot: return m_footSlides.GetSlidesText(this);
    case CSailSlide::Gaff: return m_gaffSlides.GetSlidesText(this);
    }
    // Reached for a location that is none of the three cases, which gives an empty text.
    return CString();
}

CString CBasicSail::GetLuffText() { return LuffText(*this, false); }

CString CBasicSail::GetFannedLuffText() { return FannedLuffText(*this, false); }

// Joins the blocks in the order they appear on the sheet. Draft stripes and slides are not part of
// it. Battens, reefs and the two luff blocks use the production form, while the design information
// and measurements are the same texts the separate reports give.
CString CBasicSail::GetProductionData(const CString* extra)
{
    CString text("Design Info\n============================\n\n");
    text += GetDesignInfoText();
    text += GetDesignCommentText();
    AppendFileLines(text, GetFileName(), m_localRig ? nullptr : &m_projectFile, true);
    // The caller's extra text is optional and is added as it stands, without doubling its percent
    // signs, between the file lines and the measurements.
    if (extra) {
        text += *extra;
        text += "\n";
    }
    text += GetMeasurementText();
    text += BattenText(*this, true);
    text += ReefText(*this, true);
    text += LuffText(*this, true);
    text += FannedLuffText(*this, true);
    return text;
}

void CBasicSail::WriteDesignData(std::FILE* file, const CString* extra)
{
    if (!file)
        return;
    // Both parts are built, production data first, before the first byte is written. The file is
    // left open for the caller to close.
    for (const CString& part : {GetProductionData(extra), GetDesignData()}) {
        // The doubled percent signs are reduced first and the result then turned into the file's
        // text; fwrite takes the size explicitly and adds no terminator.
        const std::string text = reporttext::ReportFileText(reporttext::SinglePercents(part));
        std::fwrite(text.data(), 1, text.size(), file);
    }
}
