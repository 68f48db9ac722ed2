// The operations of the panel interface the cross panel does not carry out in its own
// way yet (mapping between the sail and the panel, details given on the sail,
// sub-panels and their pictures): each gives the interface's own answer until it is
// built in the file of its concern. The divisions by the zone's seams and the mirrored
// mappings make nothing yet.
#include "cutting/CrossPanel2d.h"

void CrossPanel2d::AddDetailLine(Point3i* points, int n)
{
    Panel2d::AddDetailLine(points, n);
}

void CrossPanel2d::AddDetailText(Point3i p, const char* text)
{
    Panel2d::AddDetailText(p, text);
}

void CrossPanel2d::AddEdgeDetailLine(Point3i* points, int n)
{
    Panel2d::AddEdgeDetailLine(points, n);
}

void CrossPanel2d::AddDetailCross(Point3i p, double size)
{
    Panel2d::AddDetailCross(p, size);
}

void CrossPanel2d::AddDetailL(Point3i p, double a, double b)
{
    Panel2d::AddDetailL(p, a, b);
}

void CrossPanel2d::AddDetailLeech(Point3i p, double length, const char* text)
{
    Panel2d::AddDetailLeech(p, length, text);
}

void CrossPanel2d::AddDetailLuff(Point3i p, double length, const char* text)
{
    Panel2d::AddDetailLuff(p, length, text);
}

void CrossPanel2d::AddDetailFoot(Point3i p, double length, const char* text)
{
    Panel2d::AddDetailFoot(p, length, text);
}

void CrossPanel2d::AddDetailHead(Point3i p, double length, const char* text)
{
    Panel2d::AddDetailHead(p, length, text);
}

void CrossPanel2d::SetSubPanelData(std::vector<PanelEnums::EnumPanelMaterial_t> materials,
                                   std::vector<PanelEnums::EnumMaterialAlignment_t> alignments, int first)
{
    Panel2d::SetSubPanelData(std::move(materials), std::move(alignments), first);
}

double CrossPanel2d::GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment type)
{
    return Panel2d::GetTotalSeamLength(type);
}

bool CrossPanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri)
{
    return Panel2d::find2d_from_3d_triangle(p, out, tri);
}

bool CrossPanel2d::find2d_from_3d_triangle(Point3i p, Point2d& out)
{
    return Panel2d::find2d_from_3d_triangle(p, out);
}

void CrossPanel2d::DoAlignment()
{
    do_alignment();
}

void CrossPanel2d::AddPanelRasterImage(PanelRasterImage* image)
{
    Panel2d::AddPanelRasterImage(image);
}

bool CrossPanel2d::HasPanelRasterImages()
{
    return Panel2d::HasPanelRasterImages();
}

bool CrossPanel2d::HasPanelRasterImagesSubPanel(int sub)
{
    return Panel2d::HasPanelRasterImagesSubPanel(sub);
}

PanelRasterImage* CrossPanel2d::FindPanelRasterImage(CString path, int sub)
{
    return Panel2d::FindPanelRasterImage(path, sub);
}

std::vector<Point2d> CrossPanel2d::GetCutPerimeter(bool preSeam, int sub)
{
    return Panel2d::GetCutPerimeter(preSeam, sub);
}

std::vector<Point2d> CrossPanel2d::GetCutPerimeterUnFlipped(bool preSeam, int sub)
{
    return Panel2d::GetCutPerimeterUnFlipped(preSeam, sub);
}

void CrossPanel2d::GetSubPanelBoundingBox(int sub, Point2d& min, Point2d& max)
{
    Panel2d::GetSubPanelBoundingBox(sub, min, max);
}

CrossPanel2d::vertical_panel* CrossPanel2d::build_fancut() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_verticals() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_radials_fwd() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_radials_aft() { return nullptr; }

bool CrossPanel2d::find2d_from_3d_triangle_mirrored(Point3i, Point2d&, Point3i&) { return false; }

bool CrossPanel2d::find2d_from_3d_triangle_mirrored(Point3i, Point2d&) { return false; }

Point2d CrossPanel2d::find2d_dir_from_3d_mirrored(Point3d, Point3i) { return Point2d(0.0, 0.0); }
