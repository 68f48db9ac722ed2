// Details designed on the sail (reef and batten marks, sewing and position lines,
// crosses, L-marks, texts, edge marks, pictures) carried onto a developed cross panel,
// placed as its output lies: turned and shifted for the symmetric spinnaker layout,
// then mirrored for a flipped output.
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "sail/details/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The text of a leech or luff mark stands 1 mm beyond the end of its line.
constexpr double kMarkTextGap = 100.0;

} // namespace

Point2d CrossPanel2d::PlaceDetailPoint(Point2d p, bool noFlip) const
{
    if (spinDevelopment)
        p = p.rotate(alignmentAngle) - alignmentOffset;
    if (flipOutput && !noFlip)
        p.x = flipOrigin.x - p.x;
    return p;
}

void CrossPanel2d::AddExtraLine(Point2d a, Point2d b)
{
    extra_line* line = new extra_line;
    line->points = {a, b};
    extraLines.push_back(line);
}

void CrossPanel2d::AddDetailLine(Point2d a, Point2d b)
{
    AddDetailLine(a, b, false);
}

void CrossPanel2d::AddDetailLine(Point2d a, Point2d b, bool noFlip)
{
    a = PlaceDetailPoint(a, noFlip);
    b = PlaceDetailPoint(b, noFlip);
    // A divided panel keeps its details in the sub-panels that hold them.
    if (!subPanels.empty()) {
        for (vertical_panel* piece : subPanels)
            piece->add_detail_line(a, b);
        return;
    }
    AddExtraLine(a, b);
    // The symmetric layout shows the other half of the sail mirrored about x = 0.
    if (spinDevelopment)
        AddExtraLine(Point2d(-a.x, a.y), Point2d(-b.x, b.y));
}

void CrossPanel2d::AddDetailLineSimple(Point2d a, Point2d b, bool noFlip)
{
    if (flipOutput && !noFlip) {
        a.x = flipOrigin.x - a.x;
        b.x = flipOrigin.x - b.x;
    }
    AddExtraLine(a, b);
}

void CrossPanel2d::AddPolylineRecord(Point2d* points, int n, std::vector<extra_line*>& to,
                                     void (vertical_panel::*toPiece)(Point2d*, int))
{
    // The array is the panel's from here on, also when it holds nothing to keep.
    std::unique_ptr<Point2d[]> owned(points);
    if (points == nullptr || n <= 0)
        return;
    for (int i = 0; i < n; ++i)
        points[i] = PlaceDetailPoint(points[i], false);
    if (!subPanels.empty()) {
        for (vertical_panel* piece : subPanels)
            (piece->*toPiece)(points, n);
        return;
    }
    extra_line* line = new extra_line;
    line->points.assign(points, points + n);
    to.push_back(line);
}

void CrossPanel2d::AddDetailLine(Point2d* points, int n)
{
    AddPolylineRecord(points, n, extraLines, &vertical_panel::add_detail_line);
}

void CrossPanel2d::AddEdgeDetailLine(Point2d* points, int n)
{
    // Edge lines become knockback cut-out lines only when the cut-out is cut.
    AddPolylineRecord(points, n, GetGlobalSettings()->GetCutKnockbackCutout() ? edgeExtraLines : extraLines,
                      &vertical_panel::add_edge_detail_line);
}

void CrossPanel2d::AddDetailText(Point2d p, const char* text)
{
    p = PlaceDetailPoint(p, false);
    if (!subPanels.empty()) {
        for (vertical_panel* piece : subPanels)
            piece->add_detail_text(text, p);
        return;
    }
    const std::string copy = text != nullptr ? text : "";
    extraTexts.push_back(new extra_text{p, copy});
    if (spinDevelopment)
        extraTexts.push_back(new extra_text{Point2d(-p.x, p.y), copy});
}

void CrossPanel2d::AddPanelRasterImage(PanelRasterImage* image)
{
    if (image == nullptr)
        return;
    if (spinDevelopment) {
        image->Rotate(alignmentAngle);
        image->Translate(-alignmentOffset);
    }
    if (flipOutput)
        image->Flip(flipOrigin);
    if (subPanels.empty()) {
        rasterImages.push_back(image);
        return;
    }
    // Each sub-panel the picture reaches keeps a copy. The panel takes the picture in
    // either case: its callers hand it over and keep nothing.
    std::unique_ptr<PanelRasterImage> owned(image);
    for (vertical_panel* piece : subPanels)
        piece->add_raster_image(image);
}

Point2d* CrossPanel2d::MapPolyline(const Point3i* points, int n, int& m)
{
    m = 0;
    if (points == nullptr || n <= 0)
        return nullptr;
    Point2d* mapped = new Point2d[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i) {
        Point2d q;
        if (find2d_from_3d_triangle(points[i], q))
            mapped[m++] = q;
    }
    return mapped;
}

void CrossPanel2d::AddDetailLine(Point3i* points, int n)
{
    int m = 0;
    Point2d* mapped = MapPolyline(points, n, m);
    AddDetailLine(mapped, m);
}

void CrossPanel2d::AddEdgeDetailLine(Point3i* points, int n)
{
    int m = 0;
    Point2d* mapped = MapPolyline(points, n, m);
    AddEdgeDetailLine(mapped, m);
}

void CrossPanel2d::AddDetailText(Point3i p, const char* text)
{
    Point2d c;
    if (find2d_from_3d_triangle(p, c))
        AddDetailText(c, text);
}

void CrossPanel2d::AddDetailCross(Point3i p, double size)
{
    Point2d c;
    Point3i tri;
    // A cross just off the strip at the luff (an eyelet) is moved inward by its size.
    if (!find2d_from_3d_triangle(p, c, tri) && !GetLuffMarkPoint(p, c, static_cast<int>(size)))
        return;
    AddCrossLines(c, size);
}

void CrossPanel2d::AddDetailL(Point3i p, double a, double b)
{
    Point2d c;
    if (!find2d_from_3d_triangle(p, c))
        return;
    AddLLines(c, a, b);
}

void CrossPanel2d::AddDetailLeech(Point3i p, double length, const char* text)
{
    Point2d c;
    if (!GetLeechMarkPoint(p, c))
        return;
    AddDetailLine(c, Point2d(c.x - length, c.y));
    if (text != nullptr)
        AddDetailText(Point2d(c.x - length - kMarkTextGap, c.y), text);
}

void CrossPanel2d::AddDetailLuff(Point3i p, double length, const char* text)
{
    Point2d c;
    if (!GetLuffMarkPoint(p, c, 0))
        return;
    AddDetailLine(c, Point2d(c.x + length, c.y));
    if (text != nullptr)
        AddDetailText(Point2d(c.x + length + kMarkTextGap, c.y), text);
}

void CrossPanel2d::AddEdgeMark(const Point3i* edge3d, const Point2d* edge2d, int n, Point3i p, double length,
                               bool intoLeft, const char* text)
{
    if (edge3d == nullptr || edge2d == nullptr || n < 2 || p.x < edge3d[0].x || p.x > edge3d[n - 1].x)
        return;
    for (int k = 1; k < n; ++k) {
        if (edge3d[k - 1].x > p.x || p.x > edge3d[k].x)
            continue;
        const double d = (Point3d(p) - Point3d(edge3d[k - 1])).norm();
        const Point2d run = edge2d[k] - edge2d[k - 1];
        const double len = run.norm();
        const Point2d u = len > 0.0 ? run / len : run;
        const Point2d base = edge2d[k - 1] + u * d;
        // Into the panel: left of the bottom's run, right of the top's.
        const Point2d normal = intoLeft ? Point2d(-u.y, u.x) : Point2d(u.y, -u.x);
        const Point2d tip = base + normal * length;
        AddDetailLine(base, tip);
        if (text != nullptr)
            AddDetailText(tip, text);
    }
}

void CrossPanel2d::AddDetailFoot(Point3i p, double length, const char* text)
{
    if (!GetFoot())
        return;
    int n3 = 0;
    int n2 = 0;
    std::unique_ptr<Point3i[]> bottom3d(Get3dBottomPoints(n3));
    std::unique_ptr<Point2d[]> bottom2d(Get2dBottomPoints(n2));
    if (n3 == n2)
        AddEdgeMark(bottom3d.get(), bottom2d.get(), n3, p, length, true, text);
}

void CrossPanel2d::AddDetailHead(Point3i p, double length, const char*)
{
    if (!GetHead())
        return;
    int n3 = 0;
    int n2 = 0;
    std::unique_ptr<Point3i[]> top3d(Get3dTopPoints(n3));
    std::unique_ptr<Point2d[]> top2d(Get2dTopPoints(n2));
    if (n3 == n2)
        AddEdgeMark(top3d.get(), top2d.get(), n3, p, length, false, nullptr);
}
