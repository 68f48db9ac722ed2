// The cutting pattern's reports that the printed panel sheet sets beside the drawing:
// the seam allowances and edge excesses of the zones and sun covers with the total
// seam lengths, and the used materials with their areas and panel labels.
#include "sail/CBasicSail.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "patches/CUVCover.h"
#include "platform/CString.h"
#include "sail/detail/SailSettings.h"

#include <array>
#include <vector>

namespace {

// Model units in a foot, for areas in square feet.
constexpr double kModelUnitsPerFoot = 30480.0;
// Square model units in a square metre.
constexpr double kModelUnitsPerSquareMetre = 1e10;
// Material slots of a pattern.
constexpr int kMaterialSlots = 10;
// Panel labels on one line of the material report.
constexpr int kLabelsPerLine = 5;

// Writes one table row: three values in the user's units, each with three decimals and the unit,
// tabs between them and a line break at the end.
void AppendUnitValues(CString& text, const double (&values)[3])
{
    const GlobalSettings& settings = sailsettings::Settings();
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += "\t";
        text.AppendFormat("%.3f%s", settings.ToUiUnits(values[i]), settings.GetUiUnitStr().GetString());
    }
    text += "\n";
}

// The leading tab closes the zone label, which the callers write without one. The order split,
// radial, cross must match the heading of the seam table.
void AppendSeamWidths(CString& text, CSailZone& zone)
{
    CSailZoneContents& contents = zone.GetZoneData();
    text += "\t";
    AppendUnitValues(text, {static_cast<double>(contents.GetSplitSeamWidth()),
                            static_cast<double>(contents.GetRadialSeamWidth()),
                            static_cast<double>(contents.GetCrossSeamWidth())});
}

// Only the count is wanted, but the array handed back belongs to the caller, so it is freed at
// once. Deleting a null array does nothing.
bool HasDevelopedPanels(CSailZone& zone)
{
    int count = 0;
    delete[] zone.GetDevPanels(count);
    return count >= 1;
}

// Summed over the leaves of the tree, which own the seams.
double TotalSeamLength(CSailZone& zone, PanelEnums::EnumSeamWidthAssignment type)
{
    // A zone without subzones answers for itself. A zone with them adds up only its children, so
    // no seam counts twice.
    if (zone.GetZoneList().empty())
        return zone.GetZoneData().GetTotalSeamLength(type);
    double total = 0.0;
    for (CSailZone* sub : zone.GetZoneList())
        if (sub)
            total += TotalSeamLength(*sub, type);
    return total;
}

} // namespace

// Reports on the whole pattern by passing its root zone. Without a pattern the result is just the
// table's title and column heads.
CString CBasicSail::GetDesignSeamAllowanceData()
{
    CSailCuttingPattern* pattern = GetCuttingPattern();
    return GetDesignDataPanel(pattern ? &pattern->GetRootZone() : nullptr);
}

CString CBasicSail::GetDesignDataPanel(CSailZone* zone)
{
    CString text("\nSeam Allowances\n\tSplit\tRadial\tCross\n");
    CSailCuttingPattern* pattern = GetCuttingPattern();
    if (!pattern || !zone)
        return text;
    const GlobalSettings& settings = sailsettings::Settings();
    // This has to come before the zones are asked for their developed panels, since those decide
    // which rows are printed.
    pattern->DevelopPanels(true, CSailCuttingPattern::askToConverge, true);
    CSailZone& root = pattern->GetRootZone();
    int k = 0;
    for (CSailZone* sub : root.GetZoneList()) {
        // Counted before the null test, so a number tells the place in the list: with the second
        // slot empty, the rows read Zone 1 and Zone 3.
        ++k;
        if (!sub)
            continue;
        if (HasDevelopedPanels(*sub)) {
            text.AppendFormat("Zone: %i", k);
            AppendSeamWidths(text, *sub);
            continue;
        }
        // A zone without panels of its own is reported through its inner zones. The letter moves
        // on past empty ones too, so the second inner zone of zone 2 is 2/b even if the first has
        // no row.
        char letter = 'a';
        for (CSailZone* inner : sub->GetZoneList()) {
            if (inner && HasDevelopedPanels(*inner)) {
                text.AppendFormat("Zone: %i/%c", k, letter);
                AppendSeamWidths(text, *inner);
            }
            ++letter;
        }
    }
    // Panels held directly by the root get the number after the last subzone: 4 when there are
    // three, 1 when there are none.
    if (HasDevelopedPanels(root)) {
        text.AppendFormat("Zone: %i", k + 1);
        AppendSeamWidths(text, *zone);
    }
    int cover = 0;
    for (CUVCover* uv : GetUVCovers()) {
        text.AppendFormat("Cover %d\t", ++cover);
        // A cover has a single seam allowance, repeated here to fill the three columns.
        AppendUnitValues(text, {uv->GetSeamAllowance(), uv->GetSeamAllowance(), uv->GetSeamAllowance()});
    }
    text += "\nEdge Excesses\n \tLuff\tLeech\tFoot\nSail:\t";
    AppendUnitValues(text, {static_cast<double>(pattern->GetLuffExcess()),
                            static_cast<double>(pattern->GetLeechExcess()),
                            static_cast<double>(pattern->GetFootExcess())});
    // Numbering starts over so that a cover has the same number in both tables.
    cover = 0;
    for (CUVCover* uv : GetUVCovers()) {
        text.AppendFormat("Cover %i\t", ++cover);
        AppendUnitValues(text, {uv->GetLuffExcessAllowance(), uv->GetLeechExcessAllowance(),
                                uv->GetFootExcessAllowance()});
    }
    // The value of one model unit serves as the factor for all lengths below, which holds as long
    // as the conversion is purely proportional.
    const double unit = settings.ToUiUnits(1.0);
    const auto length = [&](PanelEnums::EnumSeamWidthAssignment type) { return TotalSeamLength(root, type) * unit; };
    text.AppendFormat("\nTotal Seam Lengths (%s)\n\n", settings.GetUiUnitStr().GetString());
    text.AppendFormat("Horizontal\t\t%.2f\n",
                      length(PanelEnums::SEAM_WIDTH_CROSS_TOP) + length(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM));
    text.AppendFormat("Radial/Vertical\t\t%.2f\n", length(PanelEnums::SEAM_WIDTH_RADIAL));
    text.AppendFormat("Bi-Radial Split\t\t%.2f\n", length(PanelEnums::SEAM_WIDTH_VERTICAL));
    return text;
}

CString CBasicSail::GetMaterialAreaData()
{
    CString text;
    CSailCuttingPattern* pattern = GetCuttingPattern();
    if (!pattern)
        return text;
    const GlobalSettings& settings = sailsettings::Settings();
    pattern->GetMaterialCount();
    std::array<int, kMaterialSlots> materials{};
    std::array<int, kMaterialSlots> counts{};
    const int used = pattern->GetUsedMaterials(materials.data(), counts.data(), kMaterialSlots);
    text += "Materials \n\n";
    text.AppendFormat("Material\tArea (%s)\tPanels \n\n", settings.GetUiUnitSqrStr().GetString());
    const bool feet =
        settings.GetUiUnits() == GlobalSettings::UNITS_FT || settings.GetUiUnits() == GlobalSettings::UNITS_IN;
    // The second bound keeps the index inside the arrays should the reported number exceed the
    // slots.
    for (int m = 0; m < used && m < kMaterialSlots; ++m) {
        std::vector<PanelMaterialEntry> entries;
        int counter = 1;
        pattern->GetRootZone().GetPanelsByMaterial(entries, materials[m], counter);
        // A material without panels in the zones gets no row.
        if (entries.empty())
            continue;
        double area = 0.0;
        for (const PanelMaterialEntry& e : entries)
            area += e.area;
        // Inches share the square-foot figure; other units get square metres. An area of
        // 1858060800 square model units gives 2.00 square feet, and 2e10 gives 2.00 square metres.
        area = feet ? area / kModelUnitsPerFoot / kModelUnitsPerFoot : area / kModelUnitsPerSquareMetre;
        // Twelve labels make lines of five, five and two. The name and area stand on the first
        // line only; the later ones begin with two tabs so that their labels stay in the third
        // column.
        for (size_t first = 0; first < entries.size(); first += kLabelsPerLine) {
            CString labels;
            for (size_t i = first; i < entries.size() && i < first + kLabelsPerLine; ++i) {
                if (i > first)
                    labels += ",";
                labels += entries[i].label;
            }
            if (first == 0)
                text.AppendFormat("%s\t%.2f\t%s\n", GetMaterialName(materials[m]).GetString(), area,
                                  labels.GetString());
            else
                text.AppendFormat("\t\t%s\n", labels.GetString());
        }
    }
    return text;
}
