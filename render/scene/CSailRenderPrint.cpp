// The cutting pattern's printed sheets that need no turned drawing: the heading every
// sheet carries and the panel-detail pages, each developed panel or patch piece drawn
// to scale with its corner letters, the distances between its corners, the bow of its
// curved edges and its size. Positions are the printer's device pixels; the caller
// starts the document and ends every page.
#include "render/scene/CSailRender.h"

#include "cutting/panels/Panel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "exchange/PrintEntityOutputData.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/PageDevice.h"
#include "render/UiUtils.h"
#include "render/scene/detail/PrintFont.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Model units of margin round a detail piece on each side.
constexpr double kDetailMargin = 1000.0;
// Pixels between a corner and its letter, along each of its two edges.
constexpr double kLetterClearance = 20.0;

// The three gaff-type cases share one prefix. A type outside the list gives an empty string, so
// the title then stands without a prefix.
const char* TitlePrefix(int sailType)
{
    switch (sailType) {
    case CBasicSail::Main:
        return "Mainsail: ";
    case CBasicSail::Genoa:
        return "Genoa: ";
    case CBasicSail::Spinnaker:
        return "Spinnaker: ";
    case CBasicSail::Asym:
        return "Asymmetric: ";
    case CBasicSail::Gaff:
    case CBasicSail::GaffLow:
    case CBasicSail::Dhow:
        return "Gaff Sail: ";
    default:
        return "";
    }
}

// Letters past the eighth corner go on through the alphabet.
char CornerLetter(size_t k) { return static_cast<char>('a' + k); }

double Distance(const Point2d& a, const Point2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

using printtext::PrintFont;
using printtext::PrintSettings;

// The heading is two text lines one inch in from the left and half an inch down, with the logo
// opposite. The text goes through GDI after the logo's Graphics has been flushed and destroyed, so
// the two never draw on the device context at the same time.
void CSailRender::print_header(CDC* dc, const CString& title)
{
    const int pageWidth = dc->GetDeviceCaps(HORZRES);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    const CString logoPath = const_cast<GlobalSettings&>(PrintSettings()).GetLogoFilename();
    if (!logoPath.IsEmpty()) {
        Gdiplus::Bitmap logo(logoPath.GetString());
        // A logo file that cannot be read is passed over and the text still prints.
        if (logo.GetLastStatus() == Gdiplus::Ok && logo.GetWidth() > 0) {
            Gdiplus::Graphics g(dc->GetSafeHdc());
            g.SetPageUnit(Gdiplus::UnitPixel);
            // The left edge is the page width less the logo's pixel width less one inch: 4800 wide
            // at 600 dpi with a 900 pixel logo gives x = 3300, y = 300.
            g.DrawImage(&logo, static_cast<INT>(pageWidth - static_cast<int>(logo.GetWidth()) - dpi),
                        static_cast<INT>(dpi / 2));
            g.Flush();
        }
    }
    CBasicSail* sail = m_pattern ? m_pattern->GetSail() : nullptr;
    CString first(sail ? TitlePrefix(sail->GetSailType()) : "");
    first += title;
    CString second;
    if (sail) {
        const CString job = sail->GetJobNumber();
        const CString client = sail->GetClientInfo();
        // The second line has the parts that exist: client alone, job number alone, or both. With
        // neither it is an empty string, which draws nothing.
        if (job.IsEmpty())
            second = client;
        else if (!client.IsEmpty())
            second.Format("%s Job Number: %s", client.GetString(), job.GetString());
        else
            second.Format("Job Number: %s", job.GetString());
    }
    PrintFont font(dc, 16);
    // Top alignment makes h the exact drop to the second line. The caller's alignment is put back
    // at the end.
    const UINT align = dc->SetTextAlign(TA_LEFT | TA_TOP);
    const int h = dc->GetTextExtent(first).cy;
    dc->TextOut(dpi, dpi / 2, first);
    dc->TextOut(dpi, dpi / 2 + h, second);
    dc->SetTextAlign(align);
}

void CSailRender::PrintPanelsDetails(CDC* dc, const CString& title, int page, int perPage)
{
    // A row count below 1 must stop here, because the page of each piece is found by dividing by
    // it.
    if (!m_pattern || perPage < 1) {
        print_header(dc, title);
        return;
    }
    std::vector<Panel2d*> panels;
    int counter = 1;
    m_pattern->GetRootZone().GetAllPanels(panels, counter);
    // This vector keeps the data alive until the page is drawn, while entries only borrows it.
    // Growth moves the unique_ptrs and not the objects they point to, so the borrowed pointers
    // stay valid.
    std::vector<std::unique_ptr<PrintEntityOutputData>> owned;
    std::vector<PrintEntityOutputData*> entries;
    int n = 0;
    const auto take = [&](Panel2d* panel, int sub) {
        // The count advances for pieces on other pages too, so each page call must walk the panels
        // in the same order. With perPage 4, page 1 takes the pieces counted 4 to 7.
        if (n++ / perPage != page)
            return;
        owned.push_back(std::make_unique<PrintEntityOutputData>());
        panel->GetPrintEntityOutputData(*owned.back(), sub);
        entries.push_back(owned.back().get());
    };
    for (Panel2d* panel : panels) {
        if (!panel)
            continue;
        // Each sub-panel takes a row of its own; a panel without any takes one row, asked for with
        // index -1. Null panels use up no row.
        const int subs = panel->GetNumSubPanels();
        if (subs > 0)
            for (int s = 0; s < subs; ++s)
                take(panel, s);
        else
            take(panel, -1);
    }
    PrintPanelDetails(dc, entries, perPage);
    // The heading has to follow the details, since drawing them first fills the whole page white.
    print_header(dc, title);
}

void CSailRender::PrintPatchDetails(CDC* dc, const CString& title, int page, int perPage,
                                    const std::vector<PrintEntityOutputData*>& entries)
{
    std::vector<PrintEntityOutputData*> onPage;
    // A null entry still counts towards the paging but gets no row. With perPage 4 and entry 1
    // null, page 0 shows entries 0, 2 and 3 in three rows, and entry 4 stays on page 1.
    for (size_t i = 0; perPage > 0 && i < entries.size(); ++i)
        if (static_cast<int>(i) / perPage == page && entries[i])
            onPage.push_back(entries[i]);
    PrintPanelDetails(dc, onPage, std::max(perPage, 1));
    print_header(dc, title);
}

void CSailRender::PrintPanelData(CDC*, const CString&) {}

// Draws one row per entry in three columns: the piece to scale, its distances and seam shapes, and
// its size. The entries must not be null and perPage must be at least 1; both callers see to that.
void CSailRender::PrintPanelDetails(CDC* dc, const std::vector<PrintEntityOutputData*>& entries, int perPage)
{
    const GlobalSettings& settings = PrintSettings();
    // Details are drawn as cut, whatever the view shows.
    m_mirror = settings.GetFlipped();
    auto* page = dynamic_cast<platform::PageDevice*>(dc);
    m_pageWidth = dc->GetDeviceCaps(HORZRES);
    m_pageHeight = dc->GetDeviceCaps(VERTRES);
    PrintFont font(dc, 7);
    if (page)
        page->StartPage();
    const int W = m_pageWidth;
    const int H = m_pageHeight;
    const int dpi = dc->GetDeviceCaps(LOGPIXELSX);
    const int m = static_cast<int>(0.3 * dpi);
    const int c = W / 3;
    // The rows share 85% of the height below a top band of 10%. With H = 7000 and perPage 4, t is
    // 700 and r is 1487, so the last rule lies at 6648.
    const int r = static_cast<int>(0.85 * H / perPage);
    int t = static_cast<int>(0.1 * H);
    {
        Gdiplus::Graphics g(dc->GetSafeHdc());
        g.SetPageUnit(Gdiplus::UnitPixel);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        g.FillRectangle(&white, 0, 0, W, H);
        Gdiplus::Pen rule(Gdiplus::Color(255, 0, 0, 0), 2.0f);
        g.DrawLine(&rule, 100, t, W - 100, t);
        for (size_t e = 0; e < entries.size(); ++e) {
            const int top = t + static_cast<int>(e) * r;
            g.DrawLine(&rule, 100, top + r, W - 100, top + r);
            PrintEntityOutputData& d = *entries[e];
            const double bw = d.boundsMax.x - d.boundsMin.x + 2 * kDetailMargin;
            const double bh = d.boundsMax.y - d.boundsMin.y + 2 * kDetailMargin;
            // One scale serves both axes, so the piece keeps its shape. With c = 1600, m = 180 and
            // bw = 12400 the width allows 1240 / 12400 = 0.1, which wins if the height allows
            // more.
            const double s = std::min((c - 2 * m) / bw, (r - 2 * m) / bh);
            // Puts the middle of the bounds at c / 2 + m across and half way down the row, with
            // model y growing upwards. For x from 0 to 10400 at scale 0.1, origin.x is 460 and the
            // middle, 5200, lands on 980.
            const Point2i origin(static_cast<int>(c / 2.0 - s * bw / 2 - s * (d.boundsMin.x - kDetailMargin)) + m,
                                 (r / 2) + static_cast<int>((bh / 2 + d.boundsMin.y - kDetailMargin) * s) + top);
            const Gdiplus::Color black(255, 0, 0, 0);
            if (!d.outline.empty())
                UiUtils::DrawCurve(g, d.outline.data(), static_cast<int>(d.outline.size()), black, origin, s, 1.0,
                                   false);
            for (std::vector<Point2d>& curve : d.seamLines)
                if (!curve.empty())
                    UiUtils::DrawCurve(g, curve.data(), static_cast<int>(curve.size()), black, origin, s, 1.0, false);
            // GDI+ may hold drawing back, so the curves are pushed out before GDI writes letters
            // on the same device context.
            g.Flush();
            const size_t nc = d.corners.size();
            // The scale is zero or less when a row or column is no larger than its two margins;
            // the letters are then skipped, as their clearance is divided by it.
            for (size_t k = 0; k < nc && s > 0; ++k) {
                const Point2d& here = d.corners[k];
                // Adding nc before subtracting keeps the unsigned index from wrapping below zero
                // at the first corner.
                const Point2d& prev = d.corners[(k + nc - 1) % nc];
                const Point2d& next = d.corners[(k + 1) % nc];
                // The unit vector runs from the neighbour to this corner, so the sum of both
                // points outwards at a convex corner. Coinciding corners give a zero vector
                // instead of a division by zero.
                const auto unit = [&](const Point2d& from) {
                    const double len = Distance(here, from);
                    return len > 0 ? Point2d((here.x - from.x) / len, (here.y - from.y) / len) : Point2d(0, 0);
                };
                const Point2d u = unit(prev);
                const Point2d v = unit(next);
                // Turns the clearance from pixels into model units: at scale 0.1 it is 200 units,
                // which map back to 20 pixels.
                const double step = kLetterClearance / s;
                const Point2d at(here.x + (u.x + v.x) * step, here.y + (u.y + v.y) * step);
                Point2i p = UiUtils::AppToScreen(at, origin, s, false, 0.0);
                // The edge that runs more along an axis decides the side on that axis. Text
                // extends right and down from its position, so a letter left of the corner is
                // moved further left and one above it further up. With u = (0, -1) and v = (-1, 0)
                // the letter moves left only.
                const Point2d& wideX = std::fabs(u.x) >= std::fabs(v.x) ? u : v;
                const Point2d& wideY = std::fabs(u.y) >= std::fabs(v.y) ? u : v;
                if (wideX.x < 0)
                    p.x -= static_cast<int>(kLetterClearance);
                if (wideY.y > 0)
                    p.y -= 80;
                CString letter;
                letter.Format("%c", CornerLetter(k));
                dc->TextOut(p.x, p.y, letter);
            }
            dc->TextOut(100, top + 50, d.label);
            dc->TextOut(c + 200, top + 90, CString("Distances"));
            int y = top + 180;
            // Each pair is listed once, as a straight distance, under its earlier letter. The last
            // corner's line is empty but still takes its 90 pixels: four corners bring y to top +
            // 540, where the seam shapes go on.
            for (size_t k = 0; k < nc; ++k, y += 90) {
                CString line;
                for (size_t j = k + 1; j < nc; ++j)
                    line.AppendFormat("%c%c: %s ", CornerLetter(k), CornerLetter(j),
                                      settings.ToUiUnitStr(Distance(d.corners[k], d.corners[j])).GetString());
                dc->TextOut(c + 200, y, line);
            }
            if (!d.edgeCurves.empty()) {
                dc->TextOut(c + 200, y, CString("Seam Shape (Position, Depth)"));
                y += 90;
                for (const PanelEdgeCurveData& shape : d.edgeCurves) {
                    CString line;
                    // A negative corner index is raised to 0 and so prints as the letter a.
                    line.Format("%c%c: ", CornerLetter(static_cast<size_t>(std::max(0, shape.fromCorner))),
                                CornerLetter(static_cast<size_t>(std::max(0, shape.toCorner))));
                    for (const Point2d& sample : shape.samples)
                        line.AppendFormat("(%s,%s) ", settings.ToUiUnitStr(sample.x).GetString(),
                                          settings.ToUiUnitSmallStr(sample.y).GetString());
                    dc->TextOut(c + 200, y, line);
                    y += 90;
                }
            }
            CString size;
            size.Format("Width %s", settings.ToUiUnitStr(d.width).GetString());
            // The sizes have fixed places in the third column, so they do not move with the number
            // of corners or seam shapes.
            dc->TextOut(2 * c + 250, top + 180, size);
            size.Format("Length %s", settings.ToUiUnitStr(d.length).GetString());
            dc->TextOut(2 * c + 250, top + 270, size);
            size.Format("Area %s", settings.ToUiUnitSqrStr(d.area).GetString());
            dc->TextOut(2 * c + 250, top + 360, size);
        }
        g.Flush();
    }
}
