// DXF molds from drawings ezdxf writes in metres: panels from fours of outline pieces
// with a stray piece, perimeters joined within the tolerance and not beyond it, fibre
// layers in byte order of their names (an outline name in other case among them), the
// header and yarn-head texts, surface materials, an R2010 drawing of LWPOLYLINEs, and
// the faces drawn in the materials the drawing names.
#include "output/DXFSailMold.h"

#include "cutting/import/DAZPanel2d.h"
#include "exchange/DXFData.h"
#include "exchange/DXFReader.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "output/imports/DXFFiberGroup.h"
#include "settings/GLMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/FileReaders.h"
#include "support/GlFixture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The ezdxf helpers every drawing below uses: an outline piece or fibre path on a
// layer from (x, height) pairs in metres, and a text on a layer.
const std::string kDxfMoldPrelude = "doc = ezdxf.new(\"R12\")\n"
                                    "msp = doc.modelspace()\n"
                                    "def piece(layer, pts):\n"
                                    "    msp.add_polyline3d([(x, z, 0) for x, z in pts], dxfattribs={\"layer\": layer})\n"
                                    "def text(layer, s):\n"
                                    "    msp.add_text(s, dxfattribs={\"layer\": layer})\n";

// Two panels stacked on a 4 m foot, 2 m high, after a stray piece, each panel's pieces
// in an order of their own; fibre layers named so that byte order and letter order
// differ, one of them "2DBASE".
const std::string kDxfMoldPanels = "piece(\"2dbase\", [(10, 10), (11, 10)])\n"
                                   "piece(\"2dbase\", [(0, 1), (0, 0.5), (0, 0)])\n"
                                   "piece(\"2dbase\", [(0, 0), (2, 0), (4, 0)])\n"
                                   "piece(\"2dbase\", [(4, 0), (3.5, 1)])\n"
                                   "piece(\"2dbase\", [(3.5, 1), (0, 1)])\n"
                                   "piece(\"PERIMETER\", [(0, 1), (3.5, 1)])\n"
                                   "piece(\"PERIMETER\", [(3, 2), (0, 2)])\n"
                                   "piece(\"PERIMETER\", [(0, 1), (0, 1.5), (0, 2)])\n"
                                   "piece(\"PERIMETER\", [(3.5, 1), (3, 2)])\n"
                                   "piece(\"b_fibres\", [(1, 0.2), (1, 1.8)])\n"
                                   "piece(\"Z_fibres\", [(2, 0.2), (2, 1.8)])\n"
                                   "piece(\"Z_fibres\", [(2.5, 0.2), (2.5, 1.8)])\n"
                                   "piece(\"2DBASE\", [(1, 0.5), (2, 0.5)])\n"
                                   "text(\"Header\", \"Made by ezdxf\")\n"
                                   "text(\"YarnHeads\", \"Z_fibres:2 10:Carbon:Carbon\")\n"
                                   "text(\"YarnHeads\", \"nogroup:2 10:Carbon:Carbon\")\n"
                                   "text(\"Header\", \"Second line\")\n";

struct DxfMoldDrawing {
    testsupport::ScratchFolder folder;
    DXFData data;

    explicit DxfMoldDrawing(const std::string& body, const std::string& prelude = kDxfMoldPrelude)
    {
        const std::string path = folder / "mold.dxf";
        EXPECT_TRUE(testsupport::EzdxfWrites(prelude + body + "doc.saveas(sys.argv[1])\n", path));
        EXPECT_TRUE(DXFReader::ReadFile(path, data));
    }
};

std::vector<Point3d> DxfMoldEdge(Point3d* (DXFSailMold::*get)(int&), DXFSailMold& mold)
{
    int n = 0;
    std::unique_ptr<Point3d[]> pts((mold.*get)(n));
    return std::vector<Point3d>(pts.get(), pts.get() + n);
}

// Model units of metres (x, height).
Point3d DxfMoldAt(double x, double z) { return Point3d(std::round(x * 1e5), 0.0, std::round(z * 1e5)); }

// Display materials for the surfaces, the library put back afterwards.
class DxfMoldMaterials {
public:
    DxfMoldMaterials() : m_saved(Library())
    {
        Library().clear();
        Add("Sky: 0 0 255 255 10 255 255 255 255");
        Add("Sand: 255 0 0 255 10 255 255 255 255");
    }
    ~DxfMoldMaterials() { Library() = m_saved; }
    DxfMoldMaterials(const DxfMoldMaterials&) = delete;
    DxfMoldMaterials& operator=(const DxfMoldMaterials&) = delete;
    static int Id(const char* name) { return Library().FindByName(name)->GetId(); }

private:
    static LibraryTemplate<GLMaterial>& Library() { return GetGlobalSettings()->GetGLMaterialLib(); }
    static void Add(const char* line)
    {
        auto* material = new GLMaterial;
        EXPECT_TRUE(material->FromStr(line));
        Library().Add(material);
    }
    LibraryTemplate<GLMaterial> m_saved;
};

} // namespace

TEST(DXFSailMoldPanels, FoursOfPiecesBecomePanelsAndTheStrayPieceAnExtraLine)
{
    DxfMoldDrawing drawing(kDxfMoldPanels);
    DXFSailMold mold("panels.dxf");
    ASSERT_TRUE(mold.CreateFromDXFData(&drawing.data));
    ASSERT_EQ(mold.getDAZPanels()->size(), 2u);
    ASSERT_EQ(mold.GetNumExtraLines(), 1);
    EXPECT_EQ(mold.GetExtraLine(0)->points, (std::vector<Point3d>{DxfMoldAt(10, 10), DxfMoldAt(11, 10)}));
    EXPECT_EQ(mold.GetNumPerimeters(), 0);

    // Luff and leech from the foot up without repeats, foot as stored, head reversed.
    EXPECT_EQ(DxfMoldEdge(&DXFSailMold::GetLuffPoints, mold),
              (std::vector<Point3d>{DxfMoldAt(0, 0), DxfMoldAt(0, 0.5), DxfMoldAt(0, 1), DxfMoldAt(0, 1.5),
                                    DxfMoldAt(0, 2)}));
    EXPECT_EQ(DxfMoldEdge(&DXFSailMold::GetLeechPoints, mold),
              (std::vector<Point3d>{DxfMoldAt(4, 0), DxfMoldAt(3.5, 1), DxfMoldAt(3, 2)}));
    EXPECT_EQ(DxfMoldEdge(&DXFSailMold::GetFootPoints, mold),
              (std::vector<Point3d>{DxfMoldAt(0, 0), DxfMoldAt(2, 0), DxfMoldAt(4, 0)}));
    EXPECT_EQ(DxfMoldEdge(&DXFSailMold::GetHeadPoints, mold), (std::vector<Point3d>{DxfMoldAt(0, 2), DxfMoldAt(3, 2)}));
    EXPECT_DOUBLE_EQ(mold.getVerticalSizeEstimate(), std::hypot(300000.0, 200000.0));

    // The layout has no depth yet: offsets leave points alone.
    Point3d p(100000, 7, 50000);
    EXPECT_FALSE(mold.ComputeOffset(p));
    EXPECT_EQ(p, Point3d(100000, 7, 50000));

    EXPECT_EQ(mold.GetFileText(), CString("Made by ezdxf\r\nSecond line\r\n"));
}

TEST(DXFSailMoldPanels, FibreLayersCountInByteOrderAndTakeTheirYarnHeads)
{
    DxfMoldDrawing drawing(kDxfMoldPanels);
    DXFSailMold mold("panels.dxf");
    mold.CreateFromDXFData(&drawing.data);
    ASSERT_EQ(mold.GetNumFiberGroups(), 3);
    EXPECT_EQ(mold.GetFiberGoupName(0), CString("2DBASE")); // an outline name only in its own case
    EXPECT_EQ(mold.GetFiberGoupName(1), CString("Z_fibres"));
    EXPECT_EQ(mold.GetFiberGoupName(2), CString("b_fibres"));
    EXPECT_EQ(mold.GetFiberGoupName(3), CString());
    EXPECT_FALSE(mold.GtFiberGroupHasConf(0));
    EXPECT_TRUE(mold.GtFiberGroupHasConf(1));
    EXPECT_EQ(mold.GetFiberGroup(1)->GetConfig()->GetNumStrings(), 2);
    EXPECT_EQ(mold.GetFiberGroup(1)->GetNumPaths(), 2);
    EXPECT_EQ(mold.GetFiberGroup(2)->GetPath(0)->points.front(), DxfMoldAt(1, 0.2));

    EXPECT_TRUE(mold.GetFiberGroupVisible(2));
    mold.SetFiberGroupVisible(2, false);
    mold.SetFiberGroupVisible(7, false);
    EXPECT_FALSE(mold.GetFiberGroupVisible(2));
    EXPECT_FALSE(mold.GetFiberGroupVisible(-1));
    mold.SetFiberGroupShowAll(1, true);
    EXPECT_TRUE(mold.GetFiberGroupShowAll(1));
    EXPECT_FALSE(mold.GetFiberGroupShowAll(0));
}

TEST(DXFSailMoldPanels, NullDataAndAnEmptyMoldChangeNothing)
{
    DXFSailMold mold("empty.dxf");
    EXPECT_TRUE(mold.CreateFromDXFData(nullptr));
    EXPECT_TRUE(mold.CreatePerimetersFromDXFData(nullptr));
    EXPECT_DOUBLE_EQ(mold.getVerticalSizeEstimate(), 1.0);
    // Not created: the offset is still looked for (nothing found, y kept at p's own).
    Point3d p(1, 2, 3);
    EXPECT_FALSE(mold.ComputeOffset(p));
    EXPECT_EQ(p, Point3d(1, 2, 3));
    EXPECT_EQ(mold.GetNumFiberGroups(), 0);
}

TEST(DXFSailMoldPanels, AnR2010DrawingOfLightweightPolylinesBuildsItsMold)
{
    const std::string prelude = "doc = ezdxf.new(\"R2010\")\n"
                                "msp = doc.modelspace()\n"
                                "def piece(layer, pts):\n"
                                "    msp.add_lwpolyline(pts, dxfattribs={\"layer\": layer})\n"
                                "def text(layer, s):\n"
                                "    msp.add_text(s, dxfattribs={\"layer\": layer})\n";
    DxfMoldDrawing drawing(kDxfMoldPanels, prelude);
    DXFSailMold mold("r2010.dxf");
    mold.CreateFromDXFData(&drawing.data);
    EXPECT_EQ(mold.getDAZPanels()->size(), 2u);
    EXPECT_EQ(mold.GetNumExtraLines(), 1);
    EXPECT_EQ(mold.GetNumFiberGroups(), 3);
}

TEST(DXFSailMoldPanels, InflatingDropsPathPointsOffEveryPanel)
{
    DxfMoldDrawing drawing(kDxfMoldPanels + "piece(\"outside\", [(1, 0.5), (1, 1.5), (1, 2.5), (1, 3.5)])\n");
    DXFSailMold mold("panels.dxf");
    mold.CreateFromDXFData(&drawing.data);
    DXFFiberGroup* outside = mold.GetFiberGroup(3);
    ASSERT_NE(outside, nullptr);
    ASSERT_EQ(outside->GetNumPaths(), 1);
    ASSERT_EQ(outside->GetPath(0)->points.size(), 40u);
    mold.Inflate();
    // The path climbs 3 m from 0.5 m; the layout ends at 2 m: half its points are off.
    const size_t kept = outside->GetPath(0)->points.size();
    EXPECT_GT(kept, 15u);
    EXPECT_LT(kept, 25u);
    EXPECT_EQ(mold.GetFiberGroup(2)->GetPath(0)->points.size(), 40u);
}

TEST(DXFSailMoldPerimeters, PiecesJoinWithinTheToleranceAndNotBeyond)
{
    DxfMoldMaterials materials;
    // A stray piece, then a triangle whose joints miss by 0.5 mm (its second piece drawn
    // backwards), then a triangle that fails to close by 1 mm.
    DxfMoldDrawing drawing("piece(\"PERIMETER\", [(20, 20), (21, 20)])\n"
                           "piece(\"PERIMETER\", [(0, 0), (4, 0)])\n"
                           "piece(\"PERIMETER\", [(0, 3), (2, 1.5), (4.0005, 0)])\n"
                           "piece(\"PERIMETER\", [(0, 3), (0, 0.0005)])\n"
                           "piece(\"2dbase\", [(10, 0), (14, 0)])\n"
                           "piece(\"2dbase\", [(14, 0), (10, 3)])\n"
                           "piece(\"2dbase\", [(10, 3), (10, 0.001)])\n"
                           "text(\"BackSurface\", \"Sky\")\n"
                           "text(\"FrontSurface\", \"Sand\")\n"
                           "text(\"FrontSurface\", \"NoSuchMaterial\")\n");
    DXFSailMold mold("perimeters.dxf");
    ASSERT_TRUE(mold.CreatePerimetersFromDXFData(&drawing.data));
    ASSERT_EQ(mold.GetNumPerimeters(), 1);
    EXPECT_EQ(mold.GetPerimeter(0)->points,
              (std::vector<Point3d>{DxfMoldAt(0, 0), DxfMoldAt(4, 0), DxfMoldAt(2, 1.5), DxfMoldAt(0, 3),
                                    DxfMoldAt(0, 0.0005)}));
    ASSERT_EQ(mold.GetNumExtraLines(), 4);
    EXPECT_EQ(mold.GetExtraLine(0)->points.front(), DxfMoldAt(20, 20));
    EXPECT_EQ(mold.GetBackSurfaceMaterial(), DxfMoldMaterials::Id("Sky"));
    EXPECT_EQ(mold.GetFrontSurfaceMaterial(), DxfMoldMaterials::Id("Sand"));
    EXPECT_TRUE(mold.getDAZPanels()->empty());
    // Heights of the perimeter's first and middle points: 0 and 1.5 m.
    EXPECT_DOUBLE_EQ(mold.getVerticalSizeEstimate(), 150000.0);
    Point3d p(1, 2, 3);
    EXPECT_FALSE(mold.ComputeOffset(p));
    EXPECT_EQ(p, Point3d(1, 2, 3));
}

TEST(DXFSailMoldPerimeters, TwoPiecesNeverCloseAndTheExtraLinesGiveTheHeight)
{
    DxfMoldDrawing drawing("piece(\"PERIMETER\", [(0, 0), (4, 0), (0, 3)])\n"
                           "piece(\"PERIMETER\", [(0, 3), (0, 0)])\n");
    DXFSailMold mold("two.dxf");
    mold.CreatePerimetersFromDXFData(&drawing.data);
    EXPECT_EQ(mold.GetNumPerimeters(), 0);
    EXPECT_EQ(mold.GetNumExtraLines(), 2);
    EXPECT_DOUBLE_EQ(mold.getVerticalSizeEstimate(), 300000.0);
}

TEST(DXFSailMoldPerimeters, AFailedWindowDropsItsFirstPieceOnlyWhenFiveWait)
{
    // An open triangle (1 mm short) ahead of a closed one: the window only sheds pieces
    // at five, so the open triangle's last piece is still waiting when the closed one's
    // pieces run out, and nothing closes.
    DxfMoldDrawing drawing("piece(\"PERIMETER\", [(10, 0), (14, 0)])\n"
                           "piece(\"PERIMETER\", [(14, 0), (10, 3)])\n"
                           "piece(\"PERIMETER\", [(10, 3), (10, 0.001)])\n"
                           "piece(\"PERIMETER\", [(0, 0), (4, 0)])\n"
                           "piece(\"PERIMETER\", [(4, 0), (0, 3)])\n"
                           "piece(\"PERIMETER\", [(0, 3), (0, 0)])\n");
    DXFSailMold mold("shed.dxf");
    mold.CreatePerimetersFromDXFData(&drawing.data);
    EXPECT_EQ(mold.GetNumPerimeters(), 0);
    ASSERT_EQ(mold.GetNumExtraLines(), 6);
    EXPECT_EQ(mold.GetExtraLine(0)->points.front(), DxfMoldAt(10, 0)); // shed first, in file order
    EXPECT_EQ(mold.GetExtraLine(1)->points.front(), DxfMoldAt(14, 0));
}

class DXFSailMoldGL : public GlTest {};

TEST_F(DXFSailMoldGL, TheFrontFaceTakesTheBackSurfaceMaterialBelowTheLayout)
{
    DxfMoldMaterials materials;
    DxfMoldDrawing drawing("piece(\"PERIMETER\", [(0, 0), (4, 0)])\n"
                           "piece(\"PERIMETER\", [(4, 0), (0, 3)])\n"
                           "piece(\"PERIMETER\", [(0, 3), (0, 0)])\n"
                           "text(\"BackSurface\", \"Sky\")\n"
                           "text(\"FrontSurface\", \"Sand\")\n");
    DXFSailMold mold("faces.dxf");
    mold.CreatePerimetersFromDXFData(&drawing.data);
    ASSERT_EQ(mold.GetNumPerimeters(), 1);
    const auto face = [&](void (DXFSailMold::*draw)()) {
        return DrawnPrimitives([&] { (mold.*draw)(); }, 1e6);
    };
    const auto front = face(&DXFSailMold::DrawSurfaceFrontGL);
    const auto back = face(&DXFSailMold::DrawSurfaceBackGL);
    ASSERT_FALSE(front.empty());
    ASSERT_FALSE(back.empty());
    EXPECT_FLOAT_EQ(front[0].vertices[0][5], 1.0f); // blue: "Sky", named by BackSurface
    EXPECT_FLOAT_EQ(front[0].vertices[0][3], 0.0f);
    EXPECT_FLOAT_EQ(back[0].vertices[0][3], 1.0f); // red: "Sand", named by FrontSurface
    EXPECT_FLOAT_EQ(back[0].vertices[0][5], 0.0f);
    // Below the layout (y = -250) and above it; window y maps model y.
    const float half = Height() / 2.0f;
    EXPECT_NEAR(front[0].vertices[0][1], half * (1.0f - 250.0f / 1e6f), 1e-3);
    EXPECT_NEAR(back[0].vertices[0][1], half * (1.0f + 250.0f / 1e6f), 1e-3);

    // The outline is closed (its last point repeats the first): the fan fills all of it.
    EXPECT_EQ(front.size(), mold.GetPerimeter(0)->points.size() - 1);
}

namespace {

// Two panels whose seam is broader in the middle of the lower panel's top edge, so the
// inflated mould has depth; a fibre path across both with a two-string head 0.3 m wide.
const std::string kDxfMoldBroadseam = "piece(\"2dbase\", [(0, 1), (0, 0.5), (0, 0)])\n"
                                      "piece(\"2dbase\", [(0, 0), (2, 0), (4, 0)])\n"
                                      "piece(\"2dbase\", [(4, 0), (3.5, 1)])\n"
                                      "piece(\"2dbase\", [(3.5, 1), (2.6, 1.06), (1.75, 1.08), (0.9, 1.06), (0, 1)])\n"
                                      "piece(\"2dbase\", [(0, 1), (0.9, 1), (1.75, 1), (2.6, 1), (3.5, 1)])\n"
                                      "piece(\"2dbase\", [(3, 2), (0, 2)])\n"
                                      "piece(\"2dbase\", [(0, 1), (0, 1.5), (0, 2)])\n"
                                      "piece(\"2dbase\", [(3.5, 1), (3, 2)])\n"
                                      "piece(\"Fibres\", [(1.2, 0.2), (1.8, 0.6), (2.2, 0.95)])\n"
                                      "text(\"YarnHeads\", \"Fibres:2 300:Carbon:Carbon\")\n";

// Where the inflated mould puts a point of the flat layout: the drawn paths' rule.
std::optional<Point3d> DxfMoldPlaced(DXFSailMold& mold, const Point3d& flat)
{
    for (DAZPanel2d* panel : *mold.getDAZPanels()) {
        Point3d out;
        if (panel->Find3DPointFrom2DFast(Point2d(flat.x, flat.z), out))
            return out;
    }
    return std::nullopt;
}

} // namespace

TEST(DXFSailMoldPanels, HeadPathsTakeTheMouldsDepthWhetherBuiltBeforeOrAfterInflating)
{
    DxfMoldDrawing drawing(kDxfMoldBroadseam);
    // Built on the flat layout, then inflated: each point where the mould puts it, as
    // the drawn paths' points are put.
    {
        DXFSailMold mold("broadseam.dxf");
        mold.CreateFromDXFData(&drawing.data);
        DXFFiberGroup* group = mold.GetFiberGroup(0);
        ASSERT_NE(group, nullptr);
        group->BuildAllPaths();
        ASSERT_EQ(group->GetNumHeadPaths(), 2);
        const std::vector<Point3d> flat = group->GetHeadPath(1)->points;
        mold.Inflate();
        std::vector<Point3d> expected;
        double deepest = 0.0;
        for (const Point3d& p : flat)
            if (const std::optional<Point3d> on = DxfMoldPlaced(mold, p)) {
                expected.push_back(*on);
                deepest = std::max(deepest, std::fabs(on->y));
            }
        EXPECT_GT(deepest, 5000.0) << "the mould has depth to give";
        const std::vector<Point3d>& placed = group->GetHeadPath(1)->points;
        ASSERT_EQ(placed.size(), expected.size());
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_LT((placed[i] - expected[i]).norm(), 100.0) << i;
    }
    // Built on the inflated mould: each point set on it as it is laid.
    {
        DXFSailMold mold("broadseam.dxf");
        mold.CreateFromDXFData(&drawing.data);
        mold.Inflate();
        DXFFiberGroup* group = mold.GetFiberGroup(0);
        group->BuildAllPaths();
        ASSERT_EQ(group->GetNumHeadPaths(), 2);
        int onMould = 0;
        for (const Point3d& p : group->GetHeadPath(1)->points) {
            Point3d q = p;
            if (!mold.ComputeOffset(q))
                continue;
            ++onMould;
            EXPECT_NEAR(p.y, q.y, 100.0);
        }
        EXPECT_GT(onMould, 20) << "the mould places points once inflated";
    }
}
