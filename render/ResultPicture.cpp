// The report picture of a result: its layout, labels and faces.
#include "render/ResultPicture.h"

#include "geometry/Box2d.h"
#include "platform/CairoCanvas.h"

#include <algorithm>

namespace resultpicture {

namespace {

// Around the whole picture, so that nothing drawn touches its edge.
constexpr int kMargin = 20;
// Between the title line and the plot, and between the plot and the legend.
constexpr int kGap = 16;

Box2d Extent(const std::vector<Face>& faces)
{
    std::vector<Point2d> all;
    for (const Face& face : faces)
        all.insert(all.end(), face.corners.begin(), face.corners.end());
    return all.empty() ? Box2d() : Box2d(all.data(), static_cast<int>(all.size()));
}

} // namespace

Layout Lay(CDC& dc, const Labels& labels, double aspect, int plotHeight)
{
    Layout layout;
    const CSize titleSize = dc.GetTextExtent(labels.title.c_str(), static_cast<int>(labels.title.size()));
    layout.title = CPoint(kMargin, kMargin);
    const int top = kMargin + static_cast<int>(titleSize.cy) + kGap;
    const int plotWidth = std::max(1, static_cast<int>(plotHeight * std::max(aspect, 0.05)));
    layout.plot = CRect(kMargin, top, kMargin + plotWidth, top + plotHeight);
    // The bar runs over half the plot's height, or all of a short plot.
    layout.barHeight = std::max(std::min(plotHeight, 200), plotHeight / 2);
    const CSize legend = colourlegend::Extent(dc, labels.legend, labels.quantity, layout.barHeight);
    layout.legend = CPoint(layout.plot.right + kGap, top);
    const int right = std::max(static_cast<int>(layout.legend.x + legend.cx), kMargin + static_cast<int>(titleSize.cx));
    const int bottom = std::max(static_cast<int>(layout.plot.bottom), static_cast<int>(top + legend.cy));
    layout.size = CSize(right + kMargin, bottom + kMargin);
    return layout;
}

void Draw(CDC& dc, const Labels& labels, const Layout& layout, const std::function<void(const CRect&)>& plot)
{
    if (plot)
        plot(layout.plot);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(layout.title.x, layout.title.y, labels.title.c_str(), static_cast<int>(labels.title.size()));
    colourlegend::Draw(dc, labels.legend, labels.quantity, layout.legend.x, layout.legend.y, layout.barHeight);
}

bool SavePng(const char* path, const Labels& labels, double aspect, int plotHeight,
             const std::function<void(CDC&, const CRect&)>& plot, std::string* error)
{
    // The layout measures its texts in the font they will be drawn in.
    platform::CairoCanvas probe(1, 1);
    CDC probeDc(&probe);
    const Layout layout = Lay(probeDc, labels, aspect, plotHeight);
    platform::CairoCanvas canvas(layout.size.cx, layout.size.cy, platform::Rgba{255, 255, 255, 255});
    CDC dc(&canvas);
    Draw(dc, labels, layout, [&](const CRect& box) {
        if (plot)
            plot(dc, box);
    });
    return canvas.SavePng(path, error);
}

double Aspect(const std::vector<Face>& faces)
{
    const Box2d box = Extent(faces);
    return box.Height() > 0.0 && box.Width() > 0.0 ? box.Width() / box.Height() : 1.0;
}

void DrawFaces(CDC& dc, const std::vector<Face>& faces, const CRect& box)
{
    const Box2d extent = Extent(faces);
    if (extent.Width() <= 0.0 || extent.Height() <= 0.0)
        return;
    const double scale = std::min(box.Width() / extent.Width(), box.Height() / extent.Height());
    std::vector<POINT> points;
    for (const Face& face : faces) {
        points.clear();
        for (const Point2d& p : face.corners)
            points.push_back(POINT{box.left + static_cast<int>((p.x - extent.Left()) * scale + 0.5),
                                   box.bottom - static_cast<int>((p.y - extent.Bottom()) * scale + 0.5)});
        CBrush brush(face.fill);
        CPen pen(PS_SOLID, 1, face.edge);
        CBrush* oldBrush = dc.SelectObject(&brush);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.Polygon(points.data(), static_cast<int>(points.size()));
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
}

} // namespace resultpicture
