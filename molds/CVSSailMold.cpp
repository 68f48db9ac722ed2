// The surface mold's answers, taken from its sail.
#include "molds/CVSSailMold.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/curves/SailSurface.h"
#include "molds/MeshReefingOptions.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <cmath>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CVSSailMold, CSailMold, VERSIONABLE_SCHEMA | 1)

namespace {
// Frees the curves as well as the list that holds them, then clears the caller's pointer, so a
// second call does nothing.
void FreeCurves(std::list<BezierCurve*>*& curves)
{
    if (!curves)
        return;
    for (BezierCurve* c : *curves)
        delete c;
    delete curves;
    curves = nullptr;
}

// Rounds to the nearest whole number with halves going up: 2.5 becomes 3 and -2.5 becomes -2. A
// plain cast would cut towards zero and turn -2.7 into -2 instead of -3.
Point3i Rounded(const Point3d& p)
{
    return Point3i(static_cast<int>(std::floor(p.x + 0.5)), static_cast<int>(std::floor(p.y + 0.5)),
                   static_cast<int>(std::floor(p.z + 0.5)));
}

// Where the side-view segments a-b and c-d meet, as c-d's height there.
bool SegmentHeight(double x, double z0, double z1, const Point3i& c, const Point3i& d, double& z)
{
    // The first segment stands upright at x, from z0 to z1. For x = 5, heights 0 to 100 and a
    // second segment from (0, 20) to (10, 40), den is -1000, t is 0.3 and u is 0.5, which gives z
    // = 30. A zero den means the segments are parallel or one has no length. On false, z is left
    // untouched.
    const double rx = 0.0, rz = z1 - z0;
    const double sx = d.x - c.x, sz = d.z - c.z;
    const double den = rx * sz - rz * sx;
    if (den == 0.0)
        return false;
    const double t = ((c.x - x) * sz - (c.z - z0) * sx) / den;
    const double u = ((c.x - x) * rz - (c.z - z0) * rx) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return false;
    z = z0 + rz * t;
    return true;
}
} // namespace

// Only the cut curves are owned here. The uncut ones are handed out straight from the sail's own
// edges and must not be freed.
CVSSailMold::~CVSSailMold()
{
    FreeCurves(leechCut);
    FreeCurves(sectionlessLeechCut);
    FreeCurves(luffCut);
}

// The record names the kind and nothing more: the sail is given again by whoever
// creates the mold.
void CVSSailMold::Serialize(CArchive& ar) { ar.SerializeClass(RUNTIME_CLASS(CVSSailMold)); }

// This and the corner and edge getters below give a default point when there is no sail, so a
// caller cannot tell that case from the result alone.
Point3d CVSSailMold::GetHeadFwd() { return sail ? Point3d(sail->GetHead(true, MAST_MAX_BEND)) : Point3d(); }

Point3d CVSSailMold::GetHeadAft() { return sail ? Point3d(sail->GetHeadAft()) : Point3d(); }

Point3d CVSSailMold::GetTack() { return sail ? Point3d(sail->GetOrigin(MAST_MAX_BEND)) : Point3d(); }

Point3d CVSSailMold::GetClew() { return sail ? Point3d(sail->GetClew()) : Point3d(); }

Point3d CVSSailMold::GetLuffAt(double pos) { return sail ? Point3d(sail->GetLuffAt(pos, 0)) : Point3d(); }

Point3d CVSSailMold::GetLeechAt(double pos) { return sail ? Point3d(sail->GetLeechAt(pos, 0)) : Point3d(); }

Point3d CVSSailMold::GetSimpleLeechAt(double pos) { return sail ? Point3d(sail->GetSimpleLeechAt(pos, 0)) : Point3d(); }

// The position is a fraction of the length along the foot polyline, not of its x extent. On a foot
// 40000 long, 0.25 gives the point 10000 along it from the first point.
Point3d CVSSailMold::GetFootAt(double pos)
{
    if (!sail)
        return Point3d();
    int n = 0;
    std::vector<Point3i> foot = newarray::Take(sail->GetFootPoints(n), n);
    if (foot.empty())
        return Point3d();
    const int count = static_cast<int>(foot.size());
    return Point3d(GeomUtil::PointOnPolyLine(foot.data(), count, pos * GeomUtil::SumLength(foot.data(), count)));
}

// The height is the input and stays as given; x and y are filled in from the surface's left side.
// The height is cut to a whole number for the search. Without a sail the point is unchanged.
void CVSSailMold::GetLuffAt(Point3d& p)
{
    if (!sail)
        return;
    const Point3i q = sail->GetSurface(0.0).FindLeftAtZ(static_cast<int>(p.z));
    p.x = q.x;
    p.y = q.y;
}

void CVSSailMold::GetLeechAt(Point3d& p)
{
    if (!sail)
        return;
    const Point3i q = sail->GetSurface(0.0).FindRightAtZ(static_cast<int>(p.z));
    p.x = q.x;
    p.y = q.y;
}

// Here x is the input, unlike the luff and leech versions, which search by height; y and z are
// filled in.
void CVSSailMold::GetFootAt(Point3d& p)
{
    if (!sail)
        return;
    const Point3i q = sail->GetSurface(0.0).FindBottomAtX(static_cast<int>(p.x));
    p.y = q.y;
    p.z = q.z;
}

// Without a sail the length is 1 rather than 0, so it can still be used as a divisor.
double CVSSailMold::GetLuffLength() { return sail ? static_cast<double>(sail->GetLuffLength()) : 1.0; }

double CVSSailMold::GetFootLength() { return sail ? static_cast<double>(sail->GetFootLength()) : 1.0; }

// Needs a sail; the curve getters below check for one before they call this.
bool CVSSailMold::EdgesRunPastCorners() { return sail->HasHighSections() || sail->HasNegSections(); }

// Takes ownership of the new list and frees the one kept before. A reference from an earlier call
// on the same cache is therefore dead after the next call and must not be held across it. A null
// cut gives the shared empty list.
std::list<BezierCurve*>& CVSSailMold::KeepCut(std::list<BezierCurve*>*& cache, std::list<BezierCurve*>* cut)
{
    FreeCurves(cache);
    cache = cut;
    return cache ? *cache : noCurve;
}

std::list<BezierCurve*>& CVSSailMold::GetLeechCurve()
{
    if (!sail)
        return noCurve;
    LeechCurve& leech = sail->GetLeechBCurve();
    // With no sections beyond the corners the sail's own list is returned, not a copy, so a change
    // made through the reference changes the sail's curve.
    if (!EdgesRunPastCorners())
        return leech.GetCurve();
    return KeepCut(leechCut, leech.GetCutCurve(sail->GetClew(), sail->GetHeadAft()));
}

std::list<BezierCurve*>& CVSSailMold::GetSectionlessLeechCurve()
{
    if (!sail)
        return noCurve;
    LeechCurve& leech = sail->GetLeechBCurve();
    if (!EdgesRunPastCorners())
        return leech.GetCurve();
    // Kept in a cache of its own, so asking for this curve does not free the list that
    // GetLeechCurve gave out.
    return KeepCut(sectionlessLeechCut, leech.GetCutSectionlessCurve(sail->GetClew(), sail->GetHeadAft()));
}

std::list<BezierCurve*>& CVSSailMold::GetLuffCurve()
{
    if (!sail)
        return noCurve;
    LuffCurve& luff = sail->GetLuffBCurve();
    if (!EdgesRunPastCorners())
        return luff.GetCurve();
    // The luff is cut between the same two points that GetTack and GetHeadFwd report, so the curve
    // ends agree with those corners.
    return KeepCut(luffCut, luff.GetCutCurve(sail->GetOrigin(MAST_MAX_BEND), sail->GetHead(true, MAST_MAX_BEND)));
}

bool CVSSailMold::GetReefPoints(int i, double& luffPos, double& leechPos, Point3i& luffPt, Point3i& leechPt)
{
    if (!sail || i < 0 || i >= static_cast<int>(sail->GetReefingPoints().size()))
        return false;
    CSailReefPoint* reef = sail->GetReefingPoints()[static_cast<size_t>(i)];
    // With roller reefing only the two points are set. The positions keep whatever the caller had
    // in them although the result is true, so they need a value beforehand.
    if (sail->GetUseRollerReefing()) {
        luffPt = reef->GetRollerFootPoint(sail, 0);
        leechPt = reef->GetRollerLeechPoint(sail, 0);
        return true;
    }
    leechPt = reef->GetLeechPoint(sail, 0);
    luffPt = reef->GetLuffPoint(sail, 0);
    luffPos = reef->GetLuffPos();
    leechPos = reef->GetLeechPos();
    return true;
}

bool CVSSailMold::GetBattenPoints(int i, double& luffPos, double& leechPos)
{
    if (!sail || i < 0 || i >= static_cast<int>(sail->GetBattenList().size()))
        return false;
    CSailBatten* batten = sail->GetBattenList()[static_cast<size_t>(i)];
    luffPos = batten->GetLuffPosition();
    // Battens keep positions in percent while ToLuffPos works in fractions, hence the scaling both
    // ways. A leech position of 40 goes in as 0.4, and an answer of 0.38 comes out as 38. The luff
    // position needs no such conversion.
    leechPos = 100.0 * sail->ToLuffPos(batten->GetLeechPosition() / 100.0);
    return true;
}

bool CVSSailMold::GetSpreaderMark(int i, Point3i& p)
{
    if (!sail)
        return false;
    int n = 0;
    std::vector<Point3i> marks = newarray::Take(sail->GetSpreaderPoints(n, -1), n);
    if (i < 0 || i >= static_cast<int>(marks.size()))
        return false;
    // Only x and z are set; y keeps the caller's value.
    p.x = marks[static_cast<size_t>(i)].x;
    p.z = marks[static_cast<size_t>(i)].z;
    return true;
}

int CVSSailMold::GetNumBattens() { return sail ? static_cast<int>(sail->GetBattenList().size()) : 0; }

int CVSSailMold::GetNumReefPoints() { return sail ? static_cast<int>(sail->GetReefingPoints().size()) : 0; }

int CVSSailMold::GetNumSpreaderMarks()
{
    if (!sail)
        return 0;
    int n = 0;
    // Only the count is wanted, but the call still hands over a new array, which has to be freed.
    delete[] sail->GetSpreaderPoints(n, -1);
    return n;
}

// Needs a sail, which ComputeOffset has checked. Beyond either end of the foot the height of that
// end point is the limit; this relies on the foot points running from low x to high x. With no
// foot points there is nothing to be below, so the answer is true.
bool CVSSailMold::OnOrAboveFoot(const Point3i& p)
{
    int n = 0;
    const Point3i* foot = sail->GetMeasure().GetFootPoints(n);
    if (!foot || n < 1)
        return true;
    if (p.x < foot[0].x)
        return p.z >= foot[0].z;
    if (p.x > foot[n - 1].x)
        return p.z >= foot[n - 1].z;
    double height = 0.0;
    if (n >= 2) {
        // The upright test line is centred on the height of the middle foot point and reaches the
        // straight distance between the foot's ends both up and down. With ends 4000 apart and the
        // middle at -100 it runs from -4100 to 3900. The first foot segment it meets gives the
        // height.
        const double span = (Point3d(foot[n - 1]) - Point3d(foot[0])).norm();
        const double zm = foot[n / 2].z;
        const double z0 = std::trunc(zm - span), z1 = std::trunc(zm + span);
        for (int k = 0; k + 1 < n; ++k)
            if (SegmentHeight(p.x, z0, z1, foot[k], foot[k + 1], height))
                break;
    }
    return p.z >= height;
}

// Changes only y, and does so even when the result is false. The surface is asked at the point
// rounded to whole units.
bool CVSSailMold::ComputeOffset(Point3d& p)
{
    const Point3i r = Rounded(p);
    if (!sail) {
        p.y = r.y;
        return false;
    }
    Point3i q = r;
    const bool on = sail->GetSurface(0.0).GetOffset(q);
    p.y = q.y;
    // The surface may give back a point moved in x or z. Such a point was not on the sail where it
    // was asked for, so it counts as a miss although y has been set.
    if (!on || q.x != r.x || q.z != r.z)
        return false;
    // With negative sections the surface can carry on below the foot, so a hit there must also
    // pass the foot test.
    return !sail->HasNegSections() || OnOrAboveFoot(r);
}

// Passes on the surface's own answer, without the tests for a moved point or for the foot that the
// other overload makes. The two can disagree on the same point.
bool CVSSailMold::ComputeOffset(Point3i& p)
{
    if (!sail)
        return false;
    Point3i q = p;
    const bool on = sail->GetSurface(0.0).GetOffset(q);
    p.y = q.y;
    return on;
}

bool CVSSailMold::EdgeIntersectPlane(Point3d& a, Point3d& b)
{
    if (!sail)
        return false;
    const Point3i ra = Rounded(a), rb = Rounded(b);
    CSailMeasure& measure = sail->GetMeasure();
    // The order decides the result: the first edge that is hit wins, even if a later one is
    // crossed closer to a. On a hit b is replaced by the crossing; otherwise both points stay as
    // they were.
    for (EdgeEnum::EdgeType edge : {EdgeEnum::Luff, EdgeEnum::Leech, EdgeEnum::Foot, EdgeEnum::Head}) {
        int n = 0;
        Point3i* pts = measure.GetEdgePoints(edge, n);
        Point3i hit;
        double len = 0.0;
        if (pts && n >= 2 && GeomUtil::PolylinePlaneIntersect(pts, n, ra, rb, hit, len)) {
            b = Point3d(hit);
            return true;
        }
    }
    return false;
}

void CVSSailMold::EdgeIntersectsXZ(Point2d a, Point2d b, std::vector<Point2d>& hits)
{
    if (!sail)
        return;
    CSailMeasure& measure = sail->GetMeasure();
    // Unlike EdgeIntersectPlane this does not stop at the first hit but gathers the crossings with
    // all four edges in one list.
    for (EdgeEnum::EdgeType edge : {EdgeEnum::Luff, EdgeEnum::Leech, EdgeEnum::Foot, EdgeEnum::Head}) {
        int n = 0;
        Point3i* pts = measure.GetEdgePoints(edge, n);
        if (pts && n >= 2)
            GeomUtil::PolylinePlaneIntersects(pts, n, a, b, hits);
    }
}

Point2d CVSSailMold::GetTranslateToTouchingOffset(Point2d a, Point2d b, EdgeEnum::EdgeType edge)
{
    // The range test relies on the order of the enum: a value before Foot or after Head gives no
    // shift, as do a missing sail and an edge without points.
    if (!sail || edge < EdgeEnum::Foot || edge > EdgeEnum::Head)
        return Point2d(0.0, 0.0);
    int n = 0;
    Point3i* pts = sail->GetMeasure().GetEdgePoints(edge, n);
    if (!pts || n < 1)
        return Point2d(0.0, 0.0);
    return GeomUtil::TranslateToTouching(a, b, pts, n);
}

double CVSSailMold::GetGeoDistance(Point3i a, Point3i b)
{
    // A negative value marks that there is no sail, since zero is a valid distance between two
    // equal points.
    if (!sail)
        return -1.0;
    int n = 0;
    return sail->GetSurface(0.0).ComputeGeoDistance(a, b, n);
}

Point3i* CVSSailMold::GetMeshPoints(int nu, int nv)
{
    if (!sail)
        return nullptr;
    MeshReefingOptions notReefed;
    return sail->GetMesh(nu, nv, false, false, notReefed, 0, 0);
}

void CVSSailMold::DrawGL(double lineWidth, bool battens, bool pattern, bool details, bool detailFlag)
{
    if (!sail)
        return;
    colourRef colour = GetGlobalSettings()->GetFiberSurfaceColor();
    float rgba[4] = {colour.r, colour.g, colour.b, colour.a};
    sail->GetSurface(0.0).RenderOpenGL(true, false, 1.0, rgba);
    // From here on the current colour drives the ambient and diffuse material of both faces. The
    // setting is still on when the method returns.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    if (battens)
        for (CSailBatten* batten : sail->GetBattenList())
            batten->DrawGL();
    if (pattern && sail->GetCuttingPattern())
        sail->GetCuttingPattern()->DrawGL(1.0, rgba);
    if (details)
        sail->DrawDetailsGL(lineWidth, nullptr, detailFlag);
}

void CVSSailMold::DrawSeamsGL(double)
{
    glEnable(GL_COLOR_MATERIAL);
    if (sail && sail->GetCuttingPattern())
        sail->GetCuttingPattern()->GetRootZone().DrawGL(1.0);
}

void CVSSailMold::DevelopPanels(int mode)
{
    if (sail && sail->GetCuttingPattern())
        sail->GetCuttingPattern()->DevelopFiberPanels(mode);
}

void CVSSailMold::DoPostFiberFlips()
{
    if (sail && sail->GetCuttingPattern())
        sail->GetCuttingPattern()->GetRootZone().DoPostFiberFlips();
}

void CVSSailMold::BuildPanelSeams()
{
    if (!sail || !sail->GetCuttingPattern())
        return;
    CSailCuttingPattern* pattern = sail->GetCuttingPattern();
    // The seams are built before the trim, which works on the cuts held by the same zones. The
    // trim depends on the global setting; the seams are built either way.
    pattern->GetRootZone().BuildSeams();
    if (GetGlobalSettings()->GetCutKnockbackCutout())
        pattern->GetRootZone().TrimExtraCuts(pattern->GetCutoutNum());
}

void CVSSailMold::DrawFiberPathToPanels(Point3i* pts, int n, int group, int path)
{
    if (sail && sail->GetCuttingPattern() && pts)
        sail->GetCuttingPattern()->DrawFibersToPanels(pts, n, group, path);
}

void CVSSailMold::DrawFiberPathToPanels(Point3d* pts, int n, int group, int path)
{
    // The check also guards the vector size, since a negative count cast to size_t would ask for
    // an enormous array. The rounded points then go through the integer overload, which does the
    // checks for sail and pattern.
    if (!pts || n < 1)
        return;
    std::vector<Point3i> rounded(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rounded[static_cast<size_t>(i)] = Rounded(pts[i]);
    DrawFiberPathToPanels(rounded.data(), n, group, path);
}

void CVSSailMold::DrawFiberGroupToPanels(Point3d** paths, int npaths, int* counts, int group, int path)
{
    if (sail && sail->GetCuttingPattern() && npaths != 0 && counts)
        sail->GetCuttingPattern()->GetRootZone().DrawFiberGroup(paths, npaths, counts, group, path);
}

void CVSSailMold::DrawKnockbackAndCutoutGL(double lineWidth)
{
    // The details are drawn at twice the given width. Afterwards the width is set to lineWidth
    // itself, not to what it was before the call, and this happens even when there is nothing to
    // draw.
    glLineWidth(static_cast<float>(2.0 * lineWidth));
    if (sail && sail->GetCuttingPattern()) {
        CSailCuttingPattern* pattern = sail->GetCuttingPattern();
        sail->DrawKnockbackCutoutGL(pattern->GetKnockbackData(), pattern->GetCutoutData());
    }
    glLineWidth(static_cast<float>(lineWidth));
}
