// The rig's figures for reading outside the design screens: the text report of the
// main mast that the beam analysis prints, and the per-mast block of the rig sheet.
#include "rig/CRigData.h"

#include "exchange/BasicSpreadSheet.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "rig/CRigSpreader.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {

// Model units per metre: the report gives every length in metres.
constexpr double kModelUnitsPerMetre = 100000.0;
// Rows of one mast's block and the empty row after it.
constexpr int kMastBlockRows = 7;
// The fractions of the height the bend rows give, with their column titles; the
// first and last column of each row hold the text "0".
constexpr double kBendFractions[5] = {0.125, 0.25, 0.5, 0.75, 0.875};
const char* const kFractionTitles[7] = {"0", "12.5%", "25%", "50%", "75%", "87.5%", "100%"};

double Metres(double v) { return v / kModelUnitsPerMetre; }

// The curve's offset at the fraction f of its length, as a fraction of its length:
// the curve's relative form counts both in percent.
double RelativeBend(CEditableCurve& curve, double f)
{
    constexpr double kPercent = 100.0;
    return curve.GetYAtRelative(f * kPercent) / kPercent;
}

} // namespace

CString CRigData::GetTextPrint()
{
    CString text;
    CString piece;
    piece.Format("Mast Height(m): %12.2f \n", Metres(GetMastHeight(0)));
    text += piece;
    piece.Format("Mast Rake(m): %12.2f \n", Metres(GetMastRake(0)));
    text += piece;
    piece.Format("Boom Height(m): %12.2f \n", Metres(GetBoomHeight(0)));
    text += piece;
    piece.Format("Boom Length(m): %12.2f \n", Metres(GetBoomLength(0)));
    text += piece;
    text += "\nSections \n";
    piece.Format("%12s %12s %12s %12s \n\n", "#", "Height (%)", "X (m)", "Y (m)");
    text += piece;
    // The "X (m)" column holds the transverse dimension and "Y (m)" the fore-and-aft
    // one: readers of the report know them in that order.
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const mastSection& s = m_sections[i];
        piece.Format("%d %12.2f %12.2f %12.2f\n", static_cast<int>(i), s.fraction * 100.0, Metres(s.transverse),
                     Metres(s.longitudinal));
        text += piece;
    }
    text += "Spreaders \n";
    piece.Format("%12s %12s %12s \n\n", "#", "Height (m)", "Length (m)");
    text += piece;
    int k = 0;
    for (const CRigSpreader* s : m_spreaders) {
        piece.Format("%d %12.2f %12.2f\n", ++k, Metres(s->GetHeight()), Metres(s->GetLength()));
        text += piece;
    }
    return text;
}

void CRigData::WriteRigData(BasicSpreadSheet& sheet)
{
    const GlobalSettings* settings = GetGlobalSettings();
    const CString unit = settings ? settings->GetUiUnitStr() : CString("m");
    auto ui = [settings](double v) { return settings ? settings->ToUiUnits(v) : Metres(v); };
    sheet.SetCell(0, 0, "Rig Settings", true);
    sheet.SetActiveCell(2, 0, true);
    for (int i = 0; i <= GetNumMasts(); ++i) {
        CString name;
        name.Format("Mast%d", i);
        sheet.SetCell(0, 0, name, true);
        sheet.SetCell(1, 0, "Mast Rake", true);
        sheet.SetCell(1, 1, ui(GetMastRake(i)), true);
        sheet.SetCell(1, 2, unit, true);
        for (int k = 0; k < 7; ++k)
            sheet.SetCell(2, 2 + k, kFractionTitles[k], true);
        CEditableCurve* foreAndAft = GetMastBendDataXZ(i);
        CEditableCurve* lateral = GetMastBendDataYZ(i);
        // Both rows scale by the fore-and-aft curve's length, the lateral one too.
        const double length =
            foreAndAft && foreAndAft->GetNumPoints() > 0 ? foreAndAft->GetPoint(foreAndAft->GetNumPoints() - 1).x : 0.0;
        const struct {
            int row;
            const char* title;
            CEditableCurve* curve;
        } rows[2] = {{3, "Mast Bend", foreAndAft}, {4, "Lateral Bend", lateral}};
        for (const auto& r : rows) {
            sheet.SetCell(r.row, 1, r.title, true);
            sheet.SetCell(r.row, 2, "0", true);
            for (int k = 0; k < 5; ++k)
                sheet.SetCell(r.row, 3 + k, ui(r.curve ? RelativeBend(*r.curve, kBendFractions[k]) * length : 0.0),
                              true);
            sheet.SetCell(r.row, 8, "0", true);
            sheet.SetCell(r.row, 9, unit, true);
        }
        int count = 0;
        Point3i* points = GetMastPointsFromBase(i, m_activeMast, count);
        sheet.SetCell(5, 0, "Mast Length", true);
        sheet.SetCell(5, 1, ui(GetMastHeight(i)), true);
        sheet.SetCell(5, 2, "Bend Length", true);
        sheet.SetCell(5, 3, ui(count > 0 ? GeomUtil::SumLength(points, count) : 0.0), true);
        sheet.SetCell(5, 4, unit, true);
        sheet.SetActiveCell(kMastBlockRows, 0, true);
    }
}
