// A retrieval patch in the 2D sail view: its layers drawn about the centre and the
// handle by which the centre is dragged to another point of the sail.
#include "patches/CRetrievalDetailPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/colourRef.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/detail/MaterialDrawColour.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <cmath>
#include <memory>

namespace {

// The kinds the 2D editor reads a retrieval patch's handle by.
constexpr int kRetrievalHandleAxis = 1;
constexpr int kRetrievalHandleObject = 13;

} // namespace

// The angle and the centre come from one GetPoint3d call, so the handle and every layer share the
// same placement. GetPoint3d passes on no failure: without a cross-cut line the centre stays (0,
// 0, 0) and the drawing lands at the origin.
void CRetrievalDetailPatch::Draw(CBasicSail& sail, Gdiplus::Graphics& g, Point2i origin, double scale, int index,
                                 std::list<selectPoint*>* picks, bool flip)
{
    double angle = 0.0;
    const Point3i centre = GetPoint3d(sail, angle);
    // Only x changes sign in a flipped view. DrawCurve still gets the positive scale, since it
    // takes flip itself.
    const double sx = flip ? -scale : scale;
    if (picks != nullptr) {
        const GlobalSettings* settings = GetGlobalSettings();
        // Adding 0.5 before floor rounds to the nearest pixel on both sides of zero: -2.7 becomes
        // -3, where a bare cast would give -2.
        const Point2i at(static_cast<int>(std::floor(origin.x + centre.x * sx + 0.5)),
                         static_cast<int>(std::floor(origin.y - centre.z * scale + 0.5)));
        const int r = settings->GetSelectPointDisplayRadius();
        const colourRef c = settings->GetDataCPColour();
        const Gdiplus::SolidBrush brush(Gdiplus::Color(255, c.GetRedb(), c.GetGreenb(), c.GetBlueb()));
        g.FillEllipse(&brush, at.x - r, at.y - r, 2 * r, 2 * r);
        // The list receives a raw pointer that nothing here deletes.
        picks->push_back(new selectPoint(at, Point2d(0, 0), r, index, axis_type{kRetrievalHandleAxis},
                                         object_type{kRetrievalHandleObject}, 0));
    }
    // The shapes are drawn about the centre's screen point; DrawCurve mirrors them.
    const Point2i at(origin.x + static_cast<int>(std::floor(centre.x * sx + 0.5)),
                     origin.y + static_cast<int>(std::floor(0.5 - centre.z * scale)));
    for (const CRetrievalDetailPatchLayer* layer : m_layers) {
        int n = 0;
        std::unique_ptr<Point2d[]> shape(layer->GetBasicShape2d(n));
        if (!shape)
            continue;
        for (int i = 0; i < n; ++i)
            shape[i] = shape[i].rotate(angle);
        UiUtils::DrawCurve(g, shape.get(), n, detailpatches::MaterialDrawColour(sail, layer->GetMaterial()), at,
                           scale, 1.0, flip);
    }
}

void CRetrievalDetailPatch::UpdateUI(selectPoint* pick, Point2i origin, double scale, CBasicSail* sail, bool flip,
                                     double viewAngle)
{
    if (pick == nullptr || sail == nullptr || scale == 0.0)
        return;
    // Undoes the placement in Draw, with y reversed because screen y grows downward. With the
    // origin at (100, 400) and scale 0.01, a pick at (150, 300) gives (5000, 10000).
    const Point2d view((pick->screenPoint.x - origin.x) / scale, (origin.y - pick->screenPoint.y) / scale);
    Point2d side = view.rotate(-viewAngle);
    // The mirror is undone after the view turn; the other order would turn a flipped view the
    // wrong way.
    if (flip)
        side.x = -side.x;
    Point3i p(static_cast<int>(side.x), 0, static_cast<int>(side.y));
    sail->GetSurface(0.0).GetOffset(p);
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i head = sail->GetHead(true, MAST_MAX_BEND);
    // A sail without height gives no fraction of it: the height stays.
    if (head.z != tack.z)
        m_luffHeightRelative = static_cast<double>(p.z - tack.z) / (head.z - tack.z);
    const double percent = m_luffHeightRelative * 100.0;
    int n = 0;
    std::unique_ptr<Point3i[]> line(sail->GetCrossCutPoints(percent, percent, n));
    double f = 0.0;
    // When no closest point is found the old distance fraction stays, while the new height is
    // still kept.
    if (line && n > 1 && GeomUtil::FindClosestPointOnPolyLineFraction(line.get(), n, p, f))
        m_luffDistanceRelative = f;
    // Brings the absolute values into step with the dragged fractions. When the sail uses absolute
    // values, FindCentre derives the fractions from them, so without this call the next draw would
    // put the handle back.
    CalculateFromRelative(*sail);
    SetDirty();
}
