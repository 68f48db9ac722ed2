// A leaf zone's panels sent out of the system: laid one after another on the cutting
// sheet and written through a cutting-file writer under their labels, laid out the same
// way as records of the X7MP machine archive, reported as text with their edge lengths,
// projected onto the mould, and labelled.
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/PanelLengthReport.h"
#include "cutting/detail/PanelSheetLayout.h"
#include "platform/NumericLocale.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
// Label buffers of the cutting files and the machines' records hold this many bytes.
constexpr int kLabelSize = 50;
// The settings' numbering style that numbers every panel of the sail in one run.
constexpr int kRunningNumbers = 1;
// A seam end on the bottom edge beyond this percentage lies past the zone's middle.
constexpr double kHalfEdge = 50.0;

bool RunningNumbers() { return static_cast<int>(GetGlobalSettings()->GetNumberingStyle()) == kRunningNumbers; }

bool IsSailType(const CBasicSail* sail, CBasicSail::SailType_t type)
{
    return sail != nullptr && sail->GetSailType() == type;
}

// What the sheet steps of the zone's panels depend on.
panelsheetlayout::ZoneLayout SheetLayout(const CSailZoneContents& contents)
{
    panelsheetlayout::ZoneLayout layout;
    layout.style = contents.GetStyle();
    layout.flipped = contents.GetFlipped();
    layout.seamOrder = contents.GetSeamOrder();
    layout.segments = contents.GetNumSegments();
    // Development sets the flag on spinnakers and asymmetrics; it doubles the gap.
    layout.spinnakerZone = contents.GetSpinnaker();
    CBasicSail* sail = contents.GetSail();
    layout.spinnakerLeech = IsSailType(sail, CBasicSail::Spinnaker) && contents.IsLeech();
    if (sail != nullptr && layout.style == PanelEnums::ZONE_RADIAL_FWD) {
        layout.tack = sail->GetOrigin(MAST_MAX_BEND);
        layout.clew = sail->GetClewSurface();
    }
    return layout;
}

// The widest x the panel reached from where it was placed (its magnitude on a layout
// running towards negative x).
double Reach(const panelsheetlayout::ZoneLayout& layout, double x, Point2d extent)
{
    const double width = x + extent.x;
    return layout.flipped ? std::fabs(width) : width;
}
} // namespace

void CSailZoneContents::GetPanelLabel(CSailZone* zone, int index, int& counter, char* buffer, int size, bool)
{
    if (buffer == nullptr || size <= 0)
        return;
    // The separator is the user's text and the zone label grows with the tree's depth:
    // the label is cut at the buffer, never written past it.
    const size_t room = static_cast<size_t>(size);
    // The parasail opening's zone is numbered by the opening's own leech panels.
    const int count = zone && zone->IsCorvinOpening() ? zone->GetCorvinOpeningCount() : GetNumCuts() + 1;
    if (RunningNumbers()) {
        std::snprintf(buffer, room, "%d", counter);
        ++counter;
        return;
    }
    // Without its zone a panel is numbered as a root panel would be.
    const bool rootLike = zone == nullptr || zone->IsRoot();
    if (rootLike && (m_style == PanelEnums::ZONE_CROSS_CUT || m_style == PanelEnums::ZONE_VERTICAL)) {
        std::snprintf(buffer, room, "%d", index + 1);
        return;
    }
    const CString zoneLabel = zone ? zone->GetZoneLabelNumber(true) : CString();
    if (!m_trueRadial) {
        std::snprintf(buffer, room, "%s", zoneLabel.GetString());
        return;
    }
    int number = 0;
    if (zone && zone->GetZoneNum() > 0) {
        // A vertical zone on the leech of a split whose seams run backwards is numbered
        // from its far end.
        const bool inverted = m_style == PanelEnums::ZONE_VERTICAL && !m_seamOrder && IsLeech() && m_biSplit;
        number = inverted ? count - index : index + 1;
    } else {
        number = m_seamOrder ? index + 1 : count - index;
    }
    if (zoneLabel.IsEmpty())
        std::snprintf(buffer, room, "%d", number);
    else
        std::snprintf(buffer, room, "%s%s%d", zoneLabel.GetString(),
                      GetGlobalSettings()->GetPanelLabelSeparator().GetString(), number);
}

void CSailZoneContents::GetPanelLabel(CSailZone* zone, int index, int& counter, wchar_t* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    std::vector<char> bytes(static_cast<size_t>(size), '\0');
    GetPanelLabel(zone, index, counter, bytes.data(), size, false);
    // Room is kept for the end: a label that fills the buffer would otherwise be left
    // unended by the conversion.
    const size_t room = static_cast<size_t>(size) - 1;
    size_t written = std::mbstowcs(buffer, bytes.data(), room);
    if (written == static_cast<size_t>(-1)) {
        // A byte the locale does not know (a Windows-1252 degree sign in a zone label)
        // is kept as its own code rather than losing the label.
        written = 0;
        for (; written < room && bytes[written] != '\0'; ++written)
            buffer[written] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[written]));
    }
    buffer[std::min(written, room)] = L'\0';
}

PanelEnums::EnumZoneStyle_t CSailZoneContents::GetStyleForSpacing(CSailZone* zone)
{
    CSailZone* parent = zone != nullptr ? zone->GetParent() : nullptr;
    if (parent == nullptr || parent->GetZoneNum() <= 0 || parent->IsRoot())
        return m_style;
    if (m_style == PanelEnums::ZONE_RADIAL_FWD) {
        const bool fanned = std::any_of(m_cuts.begin(), m_cuts.end(), [](const std::unique_ptr<CSailRadialCut>& c) {
            return c->GetLeft() != 0.0 && c->GetBot() > kHalfEdge;
        });
        return fanned ? PanelEnums::ZONE_RADIAL_FWD : PanelEnums::ZONE_VERTICAL;
    }
    if (m_style == PanelEnums::ZONE_RADIAL_AFT) {
        const bool fanned = std::any_of(m_cuts.begin(), m_cuts.end(), [](const std::unique_ptr<CSailRadialCut>& c) {
            return c->GetRight() != 0.0 && c->GetBot() < kHalfEdge;
        });
        return fanned ? PanelEnums::ZONE_RADIAL_AFT : PanelEnums::ZONE_VERTICAL;
    }
    return m_style;
}

Point2d CSailZoneContents::WritePanels(panelWriter& writer, CSailZone* zone, int material, Point2d origin,
                                       int& counter)
{
    const panelsheetlayout::ZoneLayout layout = SheetLayout(*this);
    const double gap = panelsheetlayout::Gap(layout);
    const int n = GetNumDevPanels();
    Point2d result(0.0, 0.0);
    if (n == 0)
        return result;

    bool reverse = ListsLastFirst();
    const bool spinType = IsSailType(m_sail, CBasicSail::Spinnaker) || IsSailType(m_sail, CBasicSail::Asym);
    const PanelEnums::EnumZoneStyle_t spacingStyle = GetStyleForSpacing(zone);
    bool counterAdvanced = false;
    // A radial forward zone placed as a vertical one beside its partner is written from
    // its far end; that end then lies at the origin, so a last panel reaching left of
    // it moves the whole zone right by that much.
    if (m_style == PanelEnums::ZONE_RADIAL_FWD && spacingStyle == PanelEnums::ZONE_VERTICAL && m_biSplit) {
        reverse = true;
        if (auto* last = dynamic_cast<RadialPanel2d*>(m_devPanels.back().get())) {
            Point2d low(0.0, 0.0);
            Point2d high(0.0, 0.0);
            last->ComputeFileMinMax(low, high);
            if (low.x < 0.0)
                origin.x -= low.x;
        }
    }

    // The sub-panels take their materials and alignments from the zone's lists.
    std::vector<PanelEnums::EnumPanelMaterial_t> materials;
    for (int m : m_materials)
        materials.push_back(static_cast<PanelEnums::EnumPanelMaterial_t>(m));
    const bool spinnaker = IsSailType(m_sail, CBasicSail::Spinnaker);
    const bool parasail = spinnaker && m_sail->IsCorvinCustomDetailEnabled();
    const int leechPanels = parasail ? m_sail->GetCorvinData().GetNumLeechPanels() : 0;
    const bool opening = zone != nullptr && zone->IsCorvinOpening();

    for (int i = 0; i < n; ++i) {
        Panel2d* panel = m_devPanels[static_cast<size_t>(i)].get();
        if (panel == nullptr)
            continue;
        // A spinnaker's leech panels are listed from the other end, the parasail
        // opening's from its own leech panels at the end of the list.
        int m = i;
        if (parasail && IsLeech()) {
            if (opening && leechPanels > 0)
                m = static_cast<int>(m_materials.size()) - leechPanels + i;
            else if (!opening && m_style == PanelEnums::ZONE_VERTICAL)
                m = n - i - 1;
        } else if (spinnaker && !parasail && m_style == PanelEnums::ZONE_VERTICAL && IsLeech()) {
            m = n - i - 1;
        }

        const int sub = panel->GetNumSubPanels();
        const int saved = counter;
        if (sub > 0) {
            std::vector<PanelEnums::EnumMaterialAlignment_t> alignments;
            for (size_t k = 0; k < m_alignments.size(); ++k)
                alignments.push_back(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(static_cast<int>(k))));
            panel->SetSubPanelData(materials, alignments, saved);
        }
        bool positioned = false;
        Point2d offset(0.0, 0.0);
        Point2d extent(0.0, 0.0);
        // A list out of step with the panels names no material for this one.
        const bool listed = m >= 0 && m < static_cast<int>(m_materials.size());
        if (material >= 0 && (!listed || m_materials[static_cast<size_t>(m)] != material) && sub == 0) {
            extent = panel->ComputeFileExtent(origin);
            // Running numbers stay tied to the panel whether it is cut or not.
            if (RunningNumbers() && !reverse)
                ++counter;
        } else {
            const int j = reverse ? n - i - 1 : i;
            Panel2d* written = m_devPanels[static_cast<size_t>(j)].get();
            char label[kLabelSize];
            // Written from the far end, the panel takes the number it would have had in
            // order; the shared counter moves on once the zone is done.
            int ahead = counter + j;
            GetPanelLabel(zone, j, reverse ? ahead : counter, label, kLabelSize, false);
            if (written != nullptr) {
                written->SetPanelNumber(GetPanelNum());
                written->SetSubPanelNum(j);
                written->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(j)));
                extent = written->Write(writer, label, origin, true, material);
                written->SetFileOffset(origin);
                const int next = reverse ? j - 1 : i + 1;
                if (i + 1 < n && !spinType && m_devPanels[static_cast<size_t>(next)] != nullptr)
                    positioned = written->GetPositioningOffset(m_devPanels[static_cast<size_t>(next)].get(),
                                                               spacingStyle, offset);
            }
            if (sub > 0) {
                counter = saved + panel->GetNumSubPanels();
                counterAdvanced = true;
            }
        }

        const Point2d prev = origin;
        if (positioned) {
            origin = origin + offset;
        } else {
            origin = panelsheetlayout::NextOrigin(layout, i, origin, extent);
            if (panelsheetlayout::StacksPanels(layout))
                result.y += extent.y + gap;
        }
        result.y = std::max(result.y, extent.y);
        result.x = std::max(result.x, Reach(layout, prev.x, extent));
    }
    if (reverse && !counterAdvanced)
        counter += n;
    return result;
}

Point2d CSailZoneContents::WritePanelsX7MP(CArchive& ar, CSailZone* zone, Point2d offset, int& counter)
{
    const panelsheetlayout::ZoneLayout layout = SheetLayout(*this);
    Point2d reached(0.0, 0.0);
    const int n = GetNumDevPanels();
    for (int i = 0; i < n; ++i) {
        Panel2d* panel = m_devPanels[static_cast<size_t>(i)].get();
        if (panel == nullptr)
            continue;
        char label[kLabelSize];
        GetPanelLabel(zone, i, counter, label, kLabelSize, false);
        panel->SetPanelNumber(GetPanelNum());
        panel->SetSubPanelNum(i);
        panel->SetAlginment(static_cast<PanelEnums::EnumMaterialAlignment_t>(GetAlignment(i)));
        const Point2d extent = panel->WritePanelX7MP(ar, label, offset);

        offset = panelsheetlayout::NextOrigin(layout, i, offset, extent);
        if (panelsheetlayout::StacksPanels(layout))
            reached.y += extent.y + panelsheetlayout::Gap(layout);
        reached.y = std::max(reached.y, extent.y);
        // The machines' sheet measures the width from the origin after the step.
        reached.x = std::max(reached.x, Reach(layout, offset.x, extent));
    }
    return reached;
}

void CSailZoneContents::WritePanelDetails(FILE* f, int& luffLength, int& leechLength, int& footLength)
{
    if (f == nullptr)
        return;
    const platform::CLocaleScope cLocale;
    for (size_t i = 0; i < m_devPanels.size(); ++i) {
        Panel2d* panel = m_devPanels[i].get();
        if (panel == nullptr)
            continue;
        std::fprintf(f, "Panel %d\\%d\n", m_panelNum, static_cast<int>(i) + 1);
        panellengthreport::WriteEdgeLengths(f, *panel);
        std::fprintf(f, "Bottom Edge(3D): %4f ", panellengthreport::EdgeLength3d(*panel, &Panel2d::Get3dBottomPoints));
        std::fprintf(f, "\n\n");
        std::fprintf(f, "Top Edge(3D): %4f ", panellengthreport::EdgeLength3d(*panel, &Panel2d::Get3dTopPoints));
        std::fprintf(f, "\n\n");
        // The totals are whole model units, each step truncated.
        if (panel->GetFoot())
            footLength = static_cast<int>(footLength + panel->GetEdgeLength(0));
        if (panel->GetLuff())
            luffLength = static_cast<int>(luffLength + panel->GetEdgeLength(1));
        if (panel->GetLeech())
            leechLength = static_cast<int>(leechLength + panel->GetEdgeLength(3));
    }
}

void CSailZoneContents::DumpTop(FILE* f)
{
    if (f == nullptr)
        return;
    std::fprintf(f, "Pan# %d\n", m_panelNum);
    if (m_top.empty())
        return;
    for (const Point3i& p : m_top)
        std::fprintf(f, "Point3i(%d, %d, %d)\n", p.x, p.y, p.z);
    std::fprintf(f, "\n");
}

void CSailZoneContents::WriteMoldProjection(CSailZone* zone, panelWriter* writer)
{
    // The projections are numbered on their own, whatever the cutting file's run.
    int counter = 0;
    for (size_t i = 0; i < m_devPanels.size(); ++i) {
        Panel2d* panel = m_devPanels[i].get();
        if (panel == nullptr)
            continue;
        char label[kLabelSize];
        GetPanelLabel(zone, static_cast<int>(i), counter, label, kLabelSize, false);
        panel->SetPanelNumber(GetPanelNum());
        panel->SetSubPanelNum(static_cast<int>(i));
        panel->WriteMoldProjection(writer, label);
    }
}
