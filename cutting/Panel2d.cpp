// The flat panel interface's shared state: its detail lines and the neutral answers of
// the edges a panel kind does not have.
#include "cutting/Panel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "sail/PanelRasterImage.h"

#include <algorithm>
#include <memory>

// Supplies the default behaviour a panel kind inherits: optional geometry getters answer null with
// a zero count until a kind overrides them. The triangle lookup and the cut outline are built on
// those virtual getters, so their results follow the kind's own data. Detail lines, detail texts
// and raster images are held as owning raw pointers; the first two can be cleared at any time,
// while the images stay until destruction.
Panel2d::~Panel2d()
{
    ClearExtras();
    for (PanelRasterImage* image : rasterImages)
        delete image;
}

Point3i* Panel2d::Get3dBottomPoints(int& n)
{
    n = 0;
    return nullptr;
}

Point3i* Panel2d::Get3dTopPoints(int& n)
{
    n = 0;
    return nullptr;
}

Point3i* Panel2d::GetPoints3d(int& n)
{
    n = 0;
    return nullptr;
}

void Panel2d::BuildOutputSimple(CSailCuttingPattern*, CPanelSeamData seams)
{
    seamData = seams;
}

Point2d* Panel2d::GetCutPoints(int, int& n)
{
    n = 0;
    return nullptr;
}

Point3i* Panel2d::GetTris(int& n)
{
    n = 0;
    return nullptr;
}

Point2d* Panel2d::GetPoints2d(int& n)
{
    n = 0;
    return nullptr;
}

Point2d* Panel2d::GetExtraLine(int i, int& n) const
{
    if (i < 0 || i >= GetNumExtraLines())
        return nullptr;
    return newarray::Copy(extraLines[static_cast<size_t>(i)]->points, n);
}

void Panel2d::ClearExtras()
{
    for (extra_line* line : extraLines)
        delete line;
    // Emptying the list matters because the destructor runs this again and would otherwise delete
    // the same records twice.
    extraLines.clear();
    for (extra_text* text : extraTexts)
        delete text;
    extraTexts.clear();
}

Panel2d::extra_text Panel2d::GetExtraText(int i) const
{
    if (i < 0 || i >= GetNumExtraTexts())
        return extra_text();
    return *extraTexts[static_cast<size_t>(i)];
}

// Triangles are tried in list order and the first hit wins, so where the side view overlaps itself
// the order decides. On failure out is left untouched.
bool Panel2d::find2d_from_3d_triangle_fast(Point3i p, Point2d& out)
{
    int n3 = 0, nt = 0, n2 = 0;
    const Point3i* pts3 = GetPoints3d(n3);
    const Point3i* tris = GetTris(nt);
    const Point2d* pts2 = GetPoints2d(n2);
    if (pts3 == nullptr || tris == nullptr || pts2 == nullptr)
        return false;
    const Point2d q(p.x, p.z);
    for (int k = 0; k < nt; ++k) {
        const Point3i& t = tris[k];
        // Each index is used in both point arrays, so the shorter one sets the limit: with 10 sail
        // points and 8 flat ones, index 8 is skipped.
        if (std::min({t.x, t.y, t.z}) < 0 || std::max({t.x, t.y, t.z}) >= std::min(n3, n2))
            continue;
        const Point2d a(pts3[t.x].x, pts3[t.x].z);
        const Point2d b(pts3[t.y].x, pts3[t.y].z);
        const Point2d c(pts3[t.z].x, pts3[t.z].z);
        // A triangle seen edge-on from the side has no area there and so no usable weights.
        if (GeomUtil::TriAreaSigned(a, b, c) == 0.0)
            continue;
        const Point2d w = GeomUtil::GetBarycentricCoords(a, b, c, q);
        const double wc = 1.0 - w.x - w.y;
        // Rounding must not let a point on a shared edge fall between two triangles.
        constexpr double kEdge = -1e-9;
        if (w.x < kEdge || w.y < kEdge || wc < kEdge)
            continue;
        // The side-view weights carry over to the flat corners: weights 0.25 and 0.25 leave 0.5
        // for the third.
        out = pts2[t.x] * w.x + pts2[t.y] * w.y + pts2[t.z] * wc;
        return true;
    }
    return false;
}

std::vector<Point2d> Panel2d::GetCutPerimeterUnFlipped(bool, int)
{
    int nl = 0, nr = 0;
    std::unique_ptr<Point2d[]> left(GetLeft2d(nl));
    std::unique_ptr<Point2d[]> right(GetRight2d(nr));
    std::vector<Point2d> outline;
    if (left)
        outline.assign(left.get(), left.get() + nl);
    if (right) {
        // Both edges run bottom to top, so the right one is walked backwards: left L0, L1 and
        // right R0, R1 give L0, L1, R1, R0, L0.
        for (int i = nr - 1; i >= 0; --i)
            outline.push_back(right[i]);
    }
    if (!outline.empty())
        outline.push_back(outline.front());
    return outline;
}

void Panel2d::AddPanelRasterImage(PanelRasterImage* image)
{
    // The destructor deletes each entry, so an image may be added only once.
    if (image != nullptr)
        rasterImages.push_back(image);
}

PanelRasterImage* Panel2d::FindPanelRasterImage(const std::string& path) const
{
    for (PanelRasterImage* image : rasterImages) {
        if (std::string(image->GetFilePath()) == path)
            return image;
    }
    return nullptr;
}

Point2d* Panel2d::GetSeamPoints(int, int& n)
{
    n = 0;
    return nullptr;
}

Point2d Panel2d::WritePanelX7MP(CArchive&, const char*, Point2d) { return Point2d(0.0, 0.0); }

Point2d** Panel2d::get_tabs(int* n, int** counts)
{
    *n = 0;
    if (counts)
        *counts = nullptr;
    return nullptr;
}
