// The flat panel interface's shared state: construction, copies from another panel, the
// seam-width and excess selection, boxes, maps of sail polylines, detail records, and
// the neutral answers of what a panel kind does not give.
#include "cutting/panels/Panel2d.h"

#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/detail/SeamWidthTable.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "sail/details/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <memory>

namespace {

// Grows the box by the points; the first point met sets both corners.
void GrowBox(const Point2d* pts, int n, bool& any, Point2d& min, Point2d& max)
{
    // The flag any is the caller's and survives from one line to the next, so a box over several
    // lines is seeded once; a count of 0 leaves everything as it was.
    for (int i = 0; i < n; ++i) {
        const Point2d& p = pts[i];
        if (!any) {
            min = p;
            max = p;
            any = true;
            continue;
        }
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
}

template <typename T> void DeleteAll(std::vector<T*>& records)
{
    for (T* record : records)
        delete record;
    // Emptying the list keeps a later pass, such as the destructor after ClearExtras, from
    // deleting the same records twice.
    records.clear();
}

} // namespace

// Members that CopyFromPointer leaves out keep their initial values from the header. The record
// lists start empty, so the new panel ends up with copies of the source's records and no others.
Panel2d::Panel2d(Panel2d* source) : type(source->type)
{
    CopyFromPointer(source);
}

Panel2d::~Panel2d()
{
    ClearExtras();
    DeleteAll(edgeExtraLines);
    DeleteAll(rasterImages);
    // Each child is itself a panel and frees its own records and children in turn. Deleting it
    // needs the complete type, hence the include of the radial panel's header.
    DeleteAll(cutChildPanels);
}

// Flags and numbers are assigned, while the records are duplicated, because each panel's
// destructor deletes what its own lists hold.
void Panel2d::CopyFromPointer(Panel2d* source)
{
    type = source->type;
    panelNumber = source->panelNumber;
    luff = source->luff;
    luffLeft = source->luffLeft;
    leech = source->leech;
    foot = source->foot;
    head = source->head;
    leftSeam = source->leftSeam;
    biSplit = source->biSplit;
    biSplitLeftSeam = source->biSplitLeftSeam;
    englishSeam = source->englishSeam;
    seamBothSides = source->seamBothSides;
    biSplitSeamBoth = source->biSplitSeamBoth;
    biRight = source->biRight;
    alignment = source->alignment;
    // The caches are the kind's (freed by it); the copy builds its own when asked.
    mirrorPoints3d = nullptr;
    mirrorPoints2d = nullptr;
    fileOffset = source->fileOffset;
    label = source->label;

    numSewingMarks = source->numSewingMarks;
    corvinCrossOpeningTop = source->corvinCrossOpeningTop;
    corvinCrossOpeningBottom = source->corvinCrossOpeningBottom;
    corvinOpeningVertical = source->corvinOpeningVertical;
    hasCorvinOpeningVertical = source->hasCorvinOpeningVertical;
    luffTabling = source->luffTabling;
    leechTabling = source->leechTabling;
    footTabling = source->footTabling;
    gaffTabling = source->gaffTabling;
    luffExcess = source->luffExcess;
    leechExcess = source->leechExcess;
    footExcess = source->footExcess;
    gaffExcess = source->gaffExcess;
    fanCutRadial = source->fanCutRadial;
    edgeSpanningThroat = source->edgeSpanningThroat;
    gaffLocation = source->gaffLocation;
    throatPoint = source->throatPoint;

    // A panel copied onto itself has nothing more to take, and emptying its records
    // before the copy would lose them.
    if (source == this)
        return;
    // From here on the detail lines and texts replace the target's, whereas child panels are
    // added: copying twice into the same panel doubles its children but not its lines.
    seamData = source->seamData;
    windowCutPanel = source->windowCutPanel;
    CopyExtraLines(source->extraLines, extraLines);
    CopyExtraLines(source->edgeExtraLines, edgeExtraLines);
    CopyExtraText(source->extraTexts, extraTexts);
    // The target's own children stay; the copies join them.
    for (RadialPanel2d* child : source->cutChildPanels)
        AddCutChildPanel(new RadialPanel2d(child));
}

void Panel2d::SetDrawOption(bool cutLines, bool triangles2d, bool triangles3d)
{
    drawCutLines = cutLines;
    drawTriangles2d = triangles2d;
    drawTriangles3d = triangles3d;
}

void Panel2d::SetCorvinOpeningVertical(int width)
{
    // The flag is raised even for a width of 0, so an opening set to zero can be told from one
    // that was not set.
    corvinOpeningVertical = width;
    hasCorvinOpeningVertical = true;
}

void Panel2d::AddCutChildPanel(RadialPanel2d* child)
{
    // The destructor deletes this pointer, so the child must come from new and must not be added
    // twice or to a second panel.
    cutChildPanels.push_back(child);
}

void Panel2d::SetSeamWidths(const CPanelSeamData& seams)
{
    if (&seams != &seamData)
        seamData = seams;
}

double Panel2d::GetSeamWidth(int edge)
{
    // The getters are virtual, so a kind that overrides them is answered with its own widths; the
    // ones in this class give 0.
    switch (edge) {
    case 0:
        return GetSeamWidthBottom();
    case 1:
        return GetSeamWidthLeft();
    case 2:
        return GetSeamWidthTop();
    case 3:
        return GetSeamWidthRight();
    case 4:
        return GetSeamWidthExtra();
    case 5:
        return GetSeamWidthExtra2();
    default:
        return 0.0;
    }
}

double Panel2d::GetSeamWidthFromType(PanelEnums::EnumSeamWidthAssignment type) const
{
    // The excesses and Corvin openings are members of the panel and not part of the seam record,
    // so they are gathered here and handed to the table beside it.
    seamwidthtable::Widths w;
    w.luffExcess = luffExcess;
    w.gaffExcess = gaffExcess;
    w.footExcess = footExcess;
    w.leechExcess = leechExcess;
    w.corvinVertical = corvinOpeningVertical;
    w.corvinCrossBottom = corvinCrossOpeningBottom;
    w.corvinCrossTop = corvinCrossOpeningTop;
    return seamwidthtable::FromType(type, seamData, w);
}

bool Panel2d::GetSeamWidthTypeIsExcess(PanelEnums::EnumSeamWidthAssignment type)
{
    // This relies on the excess values standing together in the enumeration from EXCESS_LUFF to
    // EXCESS_LEECH; a value of another sort placed between them would count as an excess.
    return type >= PanelEnums::EXCESS_LUFF && type <= PanelEnums::EXCESS_LEECH;
}

bool Panel2d::GetPanelWriterItemIsIncluded(panelWriter& writer, PanelItem item)
{
    const GlobalSettings* settings = GetGlobalSettings();
    // Either the writer allows reference lines, or both seam settings are on. With a writer that
    // does not, GetPlotSeams alone is not enough.
    const bool referenceLines =
        writer.GetCanPlotReferenceLines() || (settings->GetPlotSeams() && settings->GetPlotSeamsTemp());
    switch (item) {
    case PANEL_ITEM_SEAM_LINES:
    case PANEL_ITEM_TABLING_LINES:
    case PANEL_ITEM_REFERENCE_LINES:
        return referenceLines;
    case PANEL_ITEM_LABEL:
    case PANEL_ITEM_TEXT:
        return settings->GetPlotPanelText();
    case PANEL_ITEM_DETAIL_TEXT:
        return settings->GetPlotPanelText() && settings->GetDrawDetailText();
    case PANEL_ITEM_PATCH_MARKS:
        return settings->GetDrawPatchMarks() && referenceLines;
    // Detail lines have no setting of their own and land here, as does an unknown item, so both
    // are written.
    default:
        return true;
    }
}

BoundingBox3i Panel2d::CalculateBounds3d() const
{
    return BoundingBox3i(points3d, pointCount);
}

BoundingBox2d Panel2d::CalculateBounds2d() const
{
    return BoundingBox2d(points2d, pointCount);
}

void Panel2d::GetBoundingBox(Point2d& min, Point2d& max)
{
    // One flag serves the cut and the seam lines, so the first point of either starts the box, and
    // without any point min and max are not written.
    bool any = false;
    int lines = 0;
    int* counts = nullptr;
    Point2d** cuts = get_cuts(&lines, &counts);
    for (int i = 0; cuts != nullptr && counts != nullptr && i < lines; ++i)
        GrowBox(cuts[i], counts[i], any, min, max);
    constexpr int kEdges = 6;
    for (int edge = 0; edge < kEdges; ++edge) {
        int n = 0;
        // This is the panel's own line and not a new copy, so it is not deleted. Edges a kind does
        // not have are expected to answer null and are skipped.
        const Point2d* seam = GetSeam(edge, n);
        if (seam != nullptr)
            GrowBox(seam, n, any, min, max);
    }
}

Point2d* Panel2d::FindPolyline2dFrom3d(const Point3i* pts, int n, int& found, int& first)
{
    // A negative n is taken as 0, since converting it to size_t would ask for a huge array.
    std::vector<Point2d> mapped(static_cast<size_t>(std::max(n, 0)), Point2d(0.0, 0.0));
    found = 0;
    first = -1;
    for (int i = 0; i < n; ++i) {
        Point2d flat;
        if (!find2d_from_3d_triangle(pts[i], flat))
            continue;
        // Mapped points are packed, so a slot number is not the index of its source point. If only
        // points 1 and 3 of 4 map, slots 0 and 1 hold them, slots 2 and 3 stay (0, 0), found is 2
        // and first is 1.
        mapped[static_cast<size_t>(found++)] = flat;
        if (first == -1)
            first = i;
    }
    return newarray::Copy(mapped);
}

Point2d* Panel2d::GetExtraLine(int i, int& n) const
{
    if (i < 0 || i >= GetNumExtraLines())
        return nullptr;
    return newarray::Copy(extraLines[static_cast<size_t>(i)]->points, n);
}

void Panel2d::ClearExtras()
{
    DeleteAll(extraLines);
    DeleteAll(extraTexts);
}

Panel2d::extra_text Panel2d::GetExtraText(int i) const
{
    if (i < 0 || i >= GetNumExtraTexts())
        return extra_text();
    // The record is returned by value, so changing it does not alter the panel's text.
    return *extraTexts[static_cast<size_t>(i)];
}

void Panel2d::pushPointBack(Point2d** arr, int& n, Point2d p)
{
    GeomUtil::ArrayPushBack(arr, n, p);
}

void Panel2d::pushPointFront(Point2d** arr, int& n, Point2d p)
{
    GeomUtil::ArrayPushFront(arr, n, p);
}

// ---- Neutral answers of the virtual operations.

void Panel2d::DevelopPanel() {}

void Panel2d::BuildPlotterOutput(CSailCuttingPattern*, CPanelSeamData) {}

void Panel2d::BuildOutputSimple(CSailCuttingPattern*, CPanelSeamData seams)
{
    // Unlike BuildPlotterOutput above, this keeps the record, so GetSeamWidthFromType can select
    // from it even for a kind that builds nothing.
    seamData = seams;
}

void Panel2d::BuildSeams() {}

Point3i* Panel2d::Get3dBottomPoints(int& n)
{
    // The count is cleared along with the null answer, here and in the getters below, so a caller
    // that loops up to n without testing the pointer does nothing.
    n = 0;
    return nullptr;
}

Point3i* Panel2d::Get3dTopPoints(int& n)
{
    n = 0;
    return nullptr;
}

double Panel2d::GetEdgeLength(int) { return 0.0; }

double Panel2d::GetSeamLength(int) { return 0.0; }

int Panel2d::GetWidth() { return 0; }

int Panel2d::GetLength() { return 0; }

int Panel2d::GetWidthInner() { return 0; }

Point3i* Panel2d::GetOutline3D(int& n)
{
    n = 0;
    return nullptr;
}

double Panel2d::GetArea() { return 0.0; }

int Panel2d::GetCurve(int) { return 0; }

Point2d* Panel2d::GetCutPoints(int, int& n)
{
    n = 0;
    return nullptr;
}

Point2d* Panel2d::GetSeamPoints(int, int& n)
{
    n = 0;
    return nullptr;
}

Point2d* Panel2d::GetSeam(int edge, int& n, int)
{
    // The shorter form is virtual too, so a kind that overrides just that one also changes the
    // answer of this one.
    return GetSeam(edge, n);
}

Point2d* Panel2d::GetSeam(int, int& n)
{
    n = 0;
    return nullptr;
}

Point2d Panel2d::Write(panelWriter&, const char*, Point2d, bool, int) { return Point2d(0.0, 0.0); }

Point2d Panel2d::ComputeFileExtent(Point2d) { return Point2d(0.0, 0.0); }

void Panel2d::AddDetailLine(Point3i*, int) {}

void Panel2d::AddDetailLine(Point2d*, int) {}

void Panel2d::AddDetailText(Point3i, const char*) {}

void Panel2d::AddDetailText(Point2d, const char*) {}

void Panel2d::AddEdgeDetailLine(Point3i*, int) {}

void Panel2d::AddDetailCross(Point3i, double) {}

void Panel2d::AddDetailL(Point3i, double, double) {}

void Panel2d::AddDetailLeech(Point3i, double, const char*) {}

void Panel2d::AddDetailLuff(Point3i, double, const char*) {}

void Panel2d::AddDetailFoot(Point3i, double, const char*) {}

void Panel2d::AddDetailHead(Point3i, double, const char*) {}

void Panel2d::AddDetailPointSeamIntersect(Point3i*, int, bool, bool) {}

void Panel2d::Draw(CDC*, int, int, Point2i, double) {}

Point3i* Panel2d::GetPoints3d(int& n)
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

void Panel2d::Replace3DPoints(Point3i*, int) {}

void Panel2d::Dump3dPoints(FILE*) {}

Point3i* Panel2d::GetExtra3d(int& n)
{
    n = 0;
    return nullptr;
}

Point3i* Panel2d::GetExtra3d2(int& n)
{
    n = 0;
    return nullptr;
}

double Panel2d::GetSeamWidthBottom() { return 0.0; }

double Panel2d::GetSeamWidthTop() { return 0.0; }

double Panel2d::GetSeamWidthLeft() { return 0.0; }

double Panel2d::GetSeamWidthRight() { return 0.0; }

double Panel2d::GetSeamWidthExtra() { return 0.0; }

double Panel2d::GetSeamWidthExtra2() { return 0.0; }

PanelEnums::EnumSeamWidthAssignment Panel2d::GetSeamWidthBottomType() { return PanelEnums::SEAM_WIDTH_NONE; }

PanelEnums::EnumSeamWidthAssignment Panel2d::GetSeamWidthTopType() { return PanelEnums::SEAM_WIDTH_NONE; }

PanelEnums::EnumSeamWidthAssignment Panel2d::GetSeamWidthLeftType() { return PanelEnums::SEAM_WIDTH_NONE; }

PanelEnums::EnumSeamWidthAssignment Panel2d::GetSeamWidthRightType() { return PanelEnums::SEAM_WIDTH_NONE; }

PanelEnums::EnumSeamWidthAssignment Panel2d::GetSeamWidthExtraType() { return PanelEnums::SEAM_WIDTH_NONE; }

PanelEnums::EnumSeamWidthAssignment Panel2d::GetSeamWidthExtraType2() { return PanelEnums::SEAM_WIDTH_NONE; }

// The neutral answer of this operation and the next is true, unlike the false given by inside_test
// or GetPositioningOffset.
bool Panel2d::IsExtraRight() { return true; }

bool Panel2d::IsExtra2Right() { return true; }

Point2d Panel2d::do_delayed_flip() { return Point2d(0.0, 0.0); }

int Panel2d::GetNumSubPanels() { return 0; }

void Panel2d::SetSubPanelData(std::vector<PanelEnums::EnumPanelMaterial_t>,
                              std::vector<PanelEnums::EnumMaterialAlignment_t>, int)
{
}

double Panel2d::GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment) { return 0.0; }

bool Panel2d::find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri)
{
    int n3 = 0, nt = 0, n2 = 0;
    // The arrays come through the virtual getters, so a kind that answers all three gets this map
    // without writing its own. They remain the panel's and are not freed here.
    const Point3i* pts3 = GetPoints3d(n3);
    const Point3i* tris = GetTris(nt);
    const Point2d* pts2 = GetPoints2d(n2);
    if (pts3 == nullptr || tris == nullptr || pts2 == nullptr)
        return false;
    // The depth y plays no part: where two triangles overlap in side view, the one with the lower
    // index takes the point.
    const Point2d q(p.x, p.z);
    for (int k = 0; k < nt; ++k) {
        const Point3i& t = tris[k];
        // Each index is used in both the sail and the flat array, so it has to lie below the
        // smaller of the two counts; a triangle that fails is passed over and the search goes on.
        if (std::min({t.x, t.y, t.z}) < 0 || std::max({t.x, t.y, t.z}) >= std::min(n3, n2))
            continue;
        const Point2d a(pts3[t.x].x, pts3[t.x].z);
        const Point2d b(pts3[t.y].x, pts3[t.y].z);
        const Point2d c(pts3[t.z].x, pts3[t.z].z);
        // A triangle seen edge-on has no area in this view, and barycentric coordinates would need
        // a division by that area.
        if (GeomUtil::TriAreaSigned(a, b, c) == 0.0)
            continue;
        const Point2d w = GeomUtil::GetBarycentricCoords(a, b, c, q);
        // The three weights add up to 1, so the third follows from the other two: 0.25 and 0.25
        // leave 0.5 for c.
        const double wc = 1.0 - w.x - w.y;
        // Rounding must not let a point on a shared edge fall between two triangles.
        constexpr double kEdge = -1e-9;
        if (w.x < kEdge || w.y < kEdge || wc < kEdge)
            continue;
        // The weights found on the sail are applied to the same three vertices on the plane. Until
        // this point out and tri are untouched, so a failed search leaves the caller's values.
        out = pts2[t.x] * w.x + pts2[t.y] * w.y + pts2[t.z] * wc;
        tri = t;
        return true;
    }
    return false;
}

bool Panel2d::find2d_from_3d_triangle(Point3i p, Point2d& out)
{
    Point3i scratch;
    // The call is virtual, and the fast form below comes through here, so overriding the
    // three-argument form alone changes all three unless a kind replaces the shorter ones as well.
    return find2d_from_3d_triangle(p, out, scratch);
}

bool Panel2d::find2d_from_3d_triangle_fast(Point3i p, Point2d& out)
{
    return find2d_from_3d_triangle(p, out);
}

void Panel2d::DoAlignment() {}

Point2d Panel2d::WritePanelX7MP(CArchive&, const char*, Point2d) { return Point2d(0.0, 0.0); }

bool Panel2d::GetPositioningOffset(Panel2d*, PanelEnums::EnumZoneStyle_t, Point2d&) { return false; }

void Panel2d::GetAlignmentEdges(int& a, int& b)
{
    // Edges are numbered from 0, so -1 stands for no edge.
    a = -1;
    b = -1;
}

bool Panel2d::inside_test(Point3i) { return false; }

bool Panel2d::CutWindowPanel(std::vector<Point2d>&, int) { return false; }

void Panel2d::AddPanelRasterImage(PanelRasterImage* image)
{
    // A null must not get into the list, because FindPanelRasterImage calls through each entry
    // without testing it. A picture that is added is deleted with the panel.
    if (image != nullptr)
        rasterImages.push_back(image);
}

bool Panel2d::HasPanelRasterImages() { return !rasterImages.empty(); }

bool Panel2d::HasPanelRasterImagesSubPanel(int) { return false; }

PanelRasterImage* Panel2d::FindPanelRasterImage(CString path, int)
{
    for (PanelRasterImage* image : rasterImages) {
        if (image->GetFilePath() == path)
            return image;
    }
    return nullptr;
}

std::vector<Point2d> Panel2d::GetCutPerimeter(bool flipped, int sub)
{
    // Nothing is mirrored at this level, so both forms give the same outline; a kind that flips
    // its output can override one and leave the other.
    return GetCutPerimeterUnFlipped(flipped, sub);
}

std::vector<Point2d> Panel2d::GetCutPerimeterUnFlipped(bool, int)
{
    int nl = 0, nr = 0;
    // The edge getters return new arrays, which these pointers release with delete[] on leaving.
    std::unique_ptr<Point2d[]> left(GetLeft2d(nl));
    std::unique_ptr<Point2d[]> right(GetRight2d(nr));
    std::vector<Point2d> outline;
    if (left)
        outline.assign(left.get(), left.get() + nl);
    if (right) {
        // Walking the right edge backwards joins its last point to the last of the left, so edges
        // that run the same way give a ring that does not cross itself: L0, L1, R1, R0, then L0
        // again.
        for (int i = nr - 1; i >= 0; --i)
            outline.push_back(right[i]);
    }
    // An empty outline stays empty, since front has nothing to refer to there.
    if (!outline.empty())
        outline.push_back(outline.front());
    return outline;
}

void Panel2d::GetSubPanelBoundingBox(int, Point2d& min, Point2d& max)
{
    // The caller must set min and max beforehand, as they keep those values when the panel has no
    // lines.
    GetBoundingBox(min, max);
}

int Panel2d::GetNumValidCuts() { return 0; }

Point2d** Panel2d::get_cuts(int* n, int** counts, int)
{
    // As with GetSeam, the ignored argument is dropped and the virtual shorter form answers; the
    // seam and tab getters below work the same way.
    return get_cuts(n, counts);
}

// The count pointer n must be valid, while counts may be null when the caller does not want the
// per-line counts.
Point2d** Panel2d::get_cuts(int* n, int** counts)
{
    *n = 0;
    if (counts)
        *counts = nullptr;
    return nullptr;
}

Point2d** Panel2d::get_seams(int* n, int** counts, int)
{
    return get_seams(n, counts);
}

Point2d** Panel2d::get_seams(int* n, int** counts)
{
    *n = 0;
    if (counts)
        *counts = nullptr;
    return nullptr;
}

Point2d** Panel2d::get_tabs(int* n, int** counts, int)
{
    return get_tabs(n, counts);
}

Point2d** Panel2d::get_tabs(int* n, int** counts)
{
    *n = 0;
    if (counts)
        *counts = nullptr;
    return nullptr;
}
