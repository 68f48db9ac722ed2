// The membrane results in the analysis scene: principal stress crosses, corner tension
// arrows, wrinkled elements with their hatch, the von Mises stress as a colour texture
// on the mesh and the strain along the selected fibre groups.
#include "analysis/display/QV3DSceneManagerMesh.h"

#include "analysis/display/detail/ColourRange.h"
#include "analysis/display/detail/MeshDisplay.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "render/ColourMapUtils.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DTextureResource.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The side in pixels that an element-value picture is fitted into.
constexpr double kElemMapSide = 1024.0;
// Fewer pixels on a side make no element-value picture.
constexpr int kElemMapMinSide = 50;
// The most pieces one fibre-group segment is cut into: a segment far shorter than the
// luff's hundredth would otherwise ask for more pieces than an int holds.
constexpr int kMaxElongationPieces = 1000;

// The line a-b moved sideways (to the right of a -> b) by d.
void ShiftSideways(Point2d& a, Point2d& b, double d)
{
    // Both ends are worked out from the unshifted line. The new a waits in a temporary while b is
    // moved, because storing it at once would give b a tilted line to move from. Seen from b the
    // direction is reversed, so d changes sign there to send both ends to the same side.
    const Point2d shiftedA = a.translate_orthogonal(b, d);
    b = b.translate_orthogonal(a, -d);
    a = shiftedA;
}

// A colour bar byte triple as a vertex colour.
colourRef PaletteColour(const unsigned char* rgb)
{
    // The bytes are passed on as unsigned char, so the call takes the 0 to 255 form of colourRef
    // and not the 0 to 1 float form used for the plain colours.
    return colourRef(rgb[0], rgb[1], rgb[2]);
}

// Along the luff of the undeformed mesh.
double LuffLength(const CStructMesh& mesh)
{
    // The straight distance from tack to head, not a length measured along a curved edge. The
    // wrinkle hatch and the fibre step are derived from it, so both scale with the sail.
    return (mesh.GetTack() - mesh.GetHeadLuff()).norm();
}

} // namespace

// Entry e of the two vector arrays and of the centres belongs to element e. The fibres flag is
// just handed on to BuildMeshLines, while mode decides which of the two stresses gets its strokes.
void QV3DSceneManagerMesh::RebuildStructPrincStress(bool fibres, MeshConsts::StructPrinVecMode mode)
{
    RebuildStructNodes(true, [&](int, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node) {
        BuildMeshLines(mesh, node, true, fibres, nullptr);
        int firstCount = 0, secondCount = 0;
        // These arrays are owned here: the unique_ptr array form frees them with delete[] when the
        // lambda ends, so the strokes must copy what they need before that.
        const std::unique_ptr<Point3d[]> first(fem.GetStress1PincipleVectors(firstCount));
        const std::unique_ptr<Point3d[]> second(fem.GetStress2PincipleVectors(secondCount));
        const std::unique_ptr<Point3d[]> centres(mesh.GetElemCentres());
        auto crosses = [&](const Point3d* vectors, int count, const colourRef& colour) {
            if (!vectors || !centres)
                return;
            auto* list = new LineList3D;
            list->Begin(LineList3D::Lines, 0);
            // The smaller of the two counts bounds the loop, so a result array shorter than the
            // mesh is not read past its end.
            for (int e = 0; e < std::min(count, mesh.GetNumElems()); ++e) {
                const double length = vectors[e].norm();
                // A zero stress has no direction to draw.
                if (!(length > 0.0))
                    continue;
                // Each arm a sixth of the longest edge, whatever the stress.
                const Point3d d = vectors[e] * (mesh.GetElemMaxEdgeLength(e) / 6 / length);
                // The stroke runs d to each side of the centre, so it shows a direction without a
                // sense. With a longest edge of 0.6, d is 0.1 long and the stroke 0.2.
                list->Vertex3(centres[e] - d);
                list->Vertex3(centres[e] + d);
            }
            AddLinesUnlessEmpty(list, AnalysisLineStyle(colour), node);
        };
        // BothPrincipal passes this test and the next one, which gives two separate line lists,
        // each with its own colour.
        if (mode == MeshConsts::BothPrincipal || mode == MeshConsts::FirstPrincipal)
            crosses(first.get(), firstCount, colourRef(static_cast<unsigned char>(245), 15, 10, 255));
        if (mode == MeshConsts::BothPrincipal || mode == MeshConsts::SecondPrincipal)
            crosses(second.get(), secondCount, colourRef(static_cast<unsigned char>(70), 70, 70, 255));
    });
}

// Each corner's tension becomes an arrow of fixed length, so the size of the force shows in the
// colour alone. The colours are relative to the three corners of the same sail and can't be
// compared between sails.
void QV3DSceneManagerMesh::RebuildStructCornerTensions()
{
    RebuildStructNodes(true, [&](int, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node) {
        AddModel(BuildModel(mesh, nullptr), m_meshMaterials[CornerMeshMaterial], node);
        const bool topsail = mesh.GetSailType() == CBasicSail::GaffTopsail;
        struct Corner {
            Point3d at;
            Point3d tension;
            bool valid = false;
            MeshMaterialSlot material;
        };
        Corner corners[3];
        corners[0] = {mesh.GetTack(), topsail ? fem.GetTackTensionTopsail() : fem.GetTackTension(), false,
                      TackArrowMaterial};
        // A gaff topsail takes the leech end of the head as its second corner, and the tension is
        // read from the matching topsail getter. Position and tension must be switched together,
        // or the arrow would start at the wrong corner.
        corners[1] = {topsail ? mesh.GetHeadLeech() : mesh.GetClew(),
                      topsail ? fem.GetClewTensionTopsail() : fem.GetClewTension(), false, ClewArrowMaterial};
        corners[2] = {mesh.GetHeadLuff(), topsail ? fem.GetHeadTensionTopsail() : fem.GetHeadTension(), false,
                      HeadArrowMaterial};
        // These calls are made for their output flag; the angle they return is dropped. The flag
        // decides below whether the corner gets an arrow.
        if (topsail) {
            fem.GetTackTensionAngleTopsail(corners[0].valid);
            fem.GetClewTensionAngleTopsail(corners[1].valid);
            fem.GetHeadTensionAngleTopsail(corners[2].valid);
        } else {
            fem.GetTackTensionAngle(corners[0].valid);
            fem.GetClewTensionAngle(corners[1].valid);
            fem.GetHeadTensionAngle(corners[2].valid);
        }
        // The range starts from a real corner value. Starting lo at zero would hold it there and
        // squeeze the colours towards the upper end: tensions of 1000, 2000 and 4000 give a range
        // of 1000 to 4000.
        double lo = corners[0].tension.norm(), hi = lo;
        for (const Corner& c : corners) {
            lo = std::min(lo, c.tension.norm());
            hi = std::max(hi, c.tension.norm());
        }
        for (const Corner& c : corners) {
            const double m = c.tension.norm();
            if (!c.valid || !(m > 0.0))
                continue;
            float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            ColourMapUtils::GetRGB(static_cast<float>(m), static_cast<float>(lo), static_cast<float>(hi), rgba);
            // The palette lookup gives bytes as floats; a material takes 0 to 1.
            for (int k = 0; k < 3; ++k)
                rgba[k] /= 255.0f;
            // The colour is set on the material and not on the arrow, so each corner has a slot of
            // its own. With one shared slot the last corner's colour would show on all three.
            const unsigned material = m_meshMaterials[c.material];
            m_renderSystem->SetMaterialColour(material, rgba);
            // Without the depth test the arrow stays visible where the sail's surface lies in
            // front of it.
            m_renderSystem->SetMaterialDepthTestDisabled(material, true);
            auto* arrow = new Model3D;
            // Dividing by m leaves the direction, so the arrow is 5 long for a tension of 200
            // (factor 0.025) as for one of 2000 (factor 0.0025). The m > 0 test above is what
            // keeps this division valid.
            arrow->PushArrow(c.at, c.at + c.tension * (5.0 / m), 0.1);
            AddModel(arrow, material, node);
        }
    });
}

void QV3DSceneManagerMesh::RebuildStructWrinkles()
{
    RebuildStructNodes(true, [&](int, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node) {
        // The deformed nodes are used when the analysis has them, otherwise the mesh's own.
        // Outline and hatch both read p, so they stay on the same shape.
        const Point3d* deformed = meshdisplay::DeformedNodes(fem);
        const Point3d* p = deformed ? deformed : mesh.GetNodes3d();
        AddLinesUnlessEmpty(BuildLineList(mesh, p), AnalysisLineStyle(colourRef(1.0f, 0.0f, 0.0f)), node);
        int count = 0;
        const std::unique_ptr<Point2d[]> wrinkle(fem.GetWrinkleData(count));
        const double luffLength = LuffLength(mesh);
        auto* list = new LineList3D;
        list->Begin(LineList3D::Lines, 0);
        const CM2Mesh::MeshElem* elems = mesh.GetElems();
        // A null result ends the loop at once. An element counts as wrinkled when its x is above
        // zero, and GetWrinkledElementLines relies on that because it divides by x.
        for (int e = 0; wrinkle && e < std::min(count, mesh.GetNumElems()); ++e)
            if (wrinkle[e].x > 0)
                GetWrinkledElementLines(list, p[elems[e].nodes[0]], p[elems[e].nodes[1]], p[elems[e].nodes[2]],
                                        wrinkle[e], luffLength);
        AddLinesUnlessEmpty(list, AnalysisLineStyle(colourRef(0.0f, 0.0f, 1.0f)), node);
    });
}

// Hatches one element with parallel lines at right angles to the wrinkle direction, as seen in the
// x-z plane. The crossings are found in that plane and then carried back to the edges in space, so
// the strokes lie on the element even where it is tilted. The caller must pass wrinkle.x above
// zero.
void QV3DSceneManagerMesh::GetWrinkledElementLines(LineList3D* list, Point3d a, Point3d b, Point3d c,
                                                   Point2d wrinkle, double luffLength)
{
    const Point3d normal = (b - a).cross_prod(c - a);
    // Turning the edge a-b about the element's normal by the angle in wrinkle.y keeps the
    // direction within the element's plane.
    Point3d dir = (b - a).rotateAbout(Point3d(0, 0, 0), normal, wrinkle.y);
    dir.normalise();
    const Point2d p0(a.x, a.z);
    const Point2d u = Point2d(dir.x, dir.z).rotate(modelunits::kHalfPi);
    // The line passes through a and reaches 1000 to each side, long enough to cross an element of
    // ordinary sail size completely.
    Point2d start = p0 + u * 1000.0, end = p0 - u * 1000.0;
    const double spacing = luffLength / 1000 / wrinkle.x;
    // The sweep starts ten spacings to one side of a and moves one spacing per pass, so the 20
    // lines lie at offsets from -10 to +9 spacings. At a spacing of 0.1 that covers -1.0 to +0.9,
    // and parts of the element outside this band get no hatch.
    ShiftSideways(start, end, -10 * spacing);
    const Point3d edges[3][2] = {{a, b}, {a, c}, {b, c}};
    for (int line = 0; line < 20; ++line) {
        Point3d found[3];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            // The third edge only when the first two gave fewer than two crossings.
            if (k == 2 && n >= 2)
                break;
            const Point3d& e0 = edges[k][0];
            const Point3d& e1 = edges[k][1];
            const Point2d q0(e0.x, e0.z), q1(e1.x, e1.z);
            Point2d crossing;
            if (GeomUtil::LineLineIntersect(start, end, q0, q1, crossing) == 0)
                continue;
            double t = 0.0;
            // t is the crossing's fraction along the edge in the x-z plane. Applied to the edge in
            // space it also recovers y: t = 0.25 on an edge rising from y = 0 to 0.4 gives 0.1.
            GeomUtil::FindClosestPointOnLine(q0, q1, crossing, t);
            found[n++] = e0 + (e1 - e0) * t;
        }
        // The edge loop stops at two crossings, so n is at most 2. Fewer than two means that the
        // line misses the element or has no second end, and nothing is drawn.
        if (n == 2) {
            list->Vertex3(found[0]);
            list->Vertex3(found[1]);
        }
        ShiftSideways(start, end, spacing);
    }
}

// Finds one range over the sails that have results. When none has, min and max are left as they
// came in, so callers must set them first, as both callers here do with zeros.
void QV3DSceneManagerMesh::GetMinMaxVonm(double& min, double& max)
{
    bool first = true;
    for (const AnalysisSailEntry& entry : m_sailEntries) {
        StructAnalysisFEM* fem = entry.m_structAnalysis;
        if (!fem || !fem->hasResults())
            continue;
        // The first analysis overwrites the caller's values and the later ones widen them. If the
        // first were merged too, the caller's zero would stay as the minimum. A range of 2 to 8
        // followed by a sail with values 1 and 5 becomes 1 to 8.
        if (first) {
            fem->GetMinMaxVonm(min, max);
            first = false;
            continue;
        }
        int count = 0;
        const std::unique_ptr<double[]> values(fem->GetVonMises(count));
        for (int e = 0; values && e < count; ++e) {
            min = std::min(min, values[e]);
            max = std::max(max, values[e]);
        }
    }
}

void QV3DSceneManagerMesh::RebuildStructVonMises()
{
    double lo = 0.0, hi = 0.0;
    // The range is made by the same two calls as in RebuildOverlaysStruct. They must stay alike,
    // or the colour bar would no longer match the colours on the sails.
    GetMinMaxVonm(lo, hi);
    colourrange::ApplyUserRange(m_userRange, lo, hi);
    RebuildStructNodes(true, [&](int i, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node) {
        AnalysisSailEntry& entry = m_sailEntries[static_cast<size_t>(i)];
        int count = 0;
        const std::unique_ptr<double[]> values(fem.GetVonMises(count));
        // The node values are interpolated from every element's value.
        if (!values || count < mesh.GetNumElems())
            return;
        std::vector<Point2d> texCoords;
        const unsigned tex = CreateColourMapForElemWiseVals(&mesh, values.get(), lo, hi, texCoords);
        if (tex == 0)
            return;
        // A texture can come back without coordinates, when its pixels could not be reached. It
        // belongs to no material yet, so it has to be deleted here.
        if (texCoords.size() != static_cast<size_t>(mesh.GetNumNodes())) {
            m_renderSystem->DeleteTexture(tex);
            return;
        }
        // The material is made once for each sail entry and used again on later rebuilds; zero
        // means that none exists yet.
        if (entry.m_colourMaterial == 0)
            entry.m_colourMaterial = m_renderSystem->AddMaterial();
        ModelMaterial* material = m_renderSystem->GetMaterial(entry.m_colourMaterial);
        if (!material) {
            m_renderSystem->DeleteTexture(tex);
            return;
        }
        material->m_specular = 0.0f;
        // The material holds the only id of the last rebuild's texture, so that texture is deleted
        // before the id is overwritten. Otherwise each rebuild would leave one behind.
        if (material->m_textureId != 0)
            m_renderSystem->DeleteTexture(material->m_textureId);
        material->m_textureId = tex;
        AddModel(BuildModel(mesh, texCoords.data(), nullptr), entry.m_colourMaterial, node);
    });
}

// Paints the mesh's x-z view into a texture and gives each node its place in it. Zero means no
// texture; otherwise the caller owns the result and must check that texCoords holds one entry per
// node before using it.
unsigned QV3DSceneManagerMesh::CreateColourMapForElemWiseVals(CStructMesh* mesh, const double* values, double min,
                                                              double max, std::vector<Point2d>& texCoords)
{
    texCoords.clear();
    if (!mesh || !values || mesh->GetNumNodes() == 0)
        return 0;
    const std::unique_ptr<double[]> nodeValues(mesh->GetInterpolatedNodeValuesFromElemValues(values));
    Point3d* nodes = mesh->GetNodes3d();
    Point3d low, high;
    GeomUtil::GetPolylineBoundingBox(nodes, mesh->GetNumNodes(), low, high);
    const double dx = high.x - low.x, dz = high.z - low.z;
    // A mesh flat in x or z has no picture to paint.
    if (!(dx > 0.0 && dz > 0.0))
        return 0;
    // One scale for both axes keeps the proportions. For a mesh 4 by 10 it is min(256, 102.4) - 1
    // = 101.4 pixels per unit, which gives a picture of 406 by 1014. At 0.4 by 10 the width would
    // be 41, below the minimum, and no picture is made.
    const double scale = std::min(kElemMapSide / dx, kElemMapSide / dz) - 1;
    const int width = modelunits::roundHalfUp(dx * scale);
    const int height = modelunits::roundHalfUp(dz * scale);
    if (width < kElemMapMinSide || height < kElemMapMinSide)
        return 0;
    const unsigned tex =
        m_renderSystem->AddTexture(static_cast<unsigned>(width), static_cast<unsigned>(height), true);
    QV3DTextureResource* resource = m_renderSystem->GetTexture(tex);
    if (!resource)
        return tex;
    const ColourMapUtils::color_map map =
        ColourMapUtils::GetDefaultColorMap(static_cast<float>(min), static_cast<float>(max));
    const CM2Mesh::MeshElem* elems = mesh->GetElems();
    for (int e = 0; e < mesh->GetNumElems(); ++e) {
        Point3d elemLow = nodes[elems[e].nodes[0]], elemHigh = elemLow;
        for (int n : elems[e].nodes) {
            elemLow = Point3d(std::min(elemLow.x, nodes[n].x), 0, std::min(elemLow.z, nodes[n].z));
            elemHigh = Point3d(std::max(elemHigh.x, nodes[n].x), 0, std::max(elemHigh.z, nodes[n].z));
        }
        // Only pixels in the element's bounding box are tried. The clamps matter at the far edges:
        // an extent of 405.3 pixels rounds to a width of 405, whose last column is 404, while the
        // truncated position is 405.
        const int i0 = std::max(0, static_cast<int>((elemLow.x - low.x) * scale));
        const int i1 = std::min(width - 1, static_cast<int>((elemHigh.x - low.x) * scale));
        const int j0 = std::max(0, static_cast<int>((elemLow.z - low.z) * scale));
        const int j1 = std::min(height - 1, static_cast<int>((elemHigh.z - low.z) * scale));
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) {
                // Turns the pixel back into a mesh position, the inverse of the scaling above. The
                // box also holds pixels outside the triangle, which the next test leaves out.
                const Point2d p(i / scale + low.x, j / scale + low.z);
                if (!mesh->PointInElem2dSI(p, e))
                    continue;
                const double value =
                    mesh->GetInterpolatedFromValuesOnNodesWithBarycentricInterpolation(p, nodeValues.get(), e);
                const unsigned char* rgb = map.GetRGB(value);
                resource->SetPixelValue(rgb[0], rgb[1], rgb[2], 255, i, j);
            }
    }
    // The same offset and scale as in the painting, divided by the picture's size, so a node lands
    // on the pixels painted around it. A node at the far x edge of the 406 wide example gets 405.6
    // / 406, just under 1.
    texCoords.reserve(static_cast<size_t>(mesh->GetNumNodes()));
    for (int n = 0; n < mesh->GetNumNodes(); ++n)
        texCoords.emplace_back((nodes[n].x - low.x) * scale / width, (nodes[n].z - low.z) * scale / height);
    return tex;
}

// Colours the selected fibre groups by strain in percent. The caller gives the range, and must
// give RebuildOverlaysFiberElongation the same one for the legend to agree.
void QV3DSceneManagerMesh::RebuildStructFiberElongation(double min, double max)
{
    const bool discrete = GetGlobalSettings()->GetUseDiscreteColourMap();
    RebuildStructNodes(true, [&](int, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node) {
        const double step = LuffLength(mesh) / 100;
        BuildMeshLines(mesh, node, true, false, nullptr);
        const std::vector<int> groups = fem.GetSelectedFiberGroups();
        const ColourMapUtils::color_map map =
            ColourMapUtils::GetDefaultColorMap(static_cast<float>(min), static_cast<float>(max));
        auto* list = new LineList3D;
        for (int k = 0; k < mesh.GetNumElems(); ++k)
            for (const CM2Mesh::fibSegment& segment : mesh.GetElems()[k].fibrePaths) {
                if (std::find(groups.begin(), groups.end(), segment.group) == groups.end())
                    continue;
                const Point3d a = segment.start, b = segment.end;
                const double length = (b - a).norm();
                if (!(length > 0.0))
                    continue;
                // The strain depends on the fibre's direction, so the node values are asked for
                // anew for each segment and hold for element k alone.
                const std::unique_ptr<double[]> values(fem.GetFiberElongationNodeVals(b - a, k));
                if (!values)
                    continue;
                // A short segment gets more pieces: the step over its length.
                const int n = static_cast<int>(std::min(step / length, double(kMaxElongationPieces))) + 1;
                auto percent = [&](const Point3d& p) {
                    return 100 * mesh.GetInterpolatedFromValuesOnNodesWithBarycentricInterpolation(
                                     Point2d(p.x, p.z), values.get(), k);
                };
                // n is at least 1, so the division is valid, and r running from 0 to n goes from a
                // to b.
                auto at = [&](int r) { return GeomUtil::PointOnVector(a, b, static_cast<double>(r) / n); };
                // With discrete colours each piece is a separate line in one colour, taken at the
                // mean of its ends: 1.0 and 1.4 percent are looked up as 1.2. That needs two
                // vertices per piece. The strip below shares its vertices, n + 1 in all, and
                // colours each by its own strain so that the colour runs between them.
                if (discrete) {
                    list->Begin(LineList3D::Lines, 2 * n);
                    for (int r = 0; r < n; ++r) {
                        const Point3d p = at(r), q = at(r + 1);
                        list->Color(PaletteColour(map.GetRGB((percent(p) + percent(q)) / 2)));
                        list->Vertex3(p);
                        list->Vertex3(q);
                    }
                } else {
                    list->Begin(LineList3D::LineStrip, n + 1);
                    for (int r = 0; r < n; ++r) {
                        const Point3d p = at(r);
                        list->Color(PaletteColour(map.GetRGB(percent(p))));
                        list->Vertex3(p);
                    }
                    list->Color(PaletteColour(map.GetRGB(percent(b))));
                    list->Vertex3(b);
                }
            }
        AddLinesUnlessEmpty(list, AnalysisLineStyle(colourRef(1.0f, 1.0f, 1.0f)), node);
    });
}
