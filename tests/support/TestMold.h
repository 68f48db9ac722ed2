// A sail mold for tests: a quadrilateral sail with the tack at the origin, a straight
// vertical luff, a straight foot along x and a straight leech from the clew to the aft
// head point, flat or with a chordwise camber. A negative foot and head-aft x give the
// mirror image, the clew left of the tack as on a flipped panel mold. Every query is answered in closed form,
// so tests state where points and paths must lie. Reefs, battens and spreader marks
// are configurable, and the mold counts its depth lookups.
#pragma once

#include "geometry/GeomUtil.h"
#include "geometry/curves/BezierCurve.h"
#include "molds/CSailMold.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace testsupport {

class TestMold : public CSailMold {
public:
    // Foot length, luff height, the aft head point's x, and the camber's depth at the
    // middle of each chord (0 for a flat mold), model units.
    TestMold(double foot, double luffHeight, double headAftX, double camber = 0.0,
             mold_type kind = mold_surface)
        : CSailMold(kind), F(foot), H(luffHeight), A(headAftX), depth(camber)
    {
        luffCurve.push_back(Line(Point3i(0, 0, 0), Point3i(0, 0, static_cast<int>(H))));
        // The leech in two segments joined at half height.
        const Point3i clew(static_cast<int>(F), 0, 0);
        const Point3i headAft(static_cast<int>(A), 0, static_cast<int>(H));
        const Point3i middle(static_cast<int>(LeechX(H / 2)), 0, static_cast<int>(H / 2));
        leechCurve.push_back(Line(clew, middle));
        leechCurve.push_back(Line(middle, headAft));
    }
    ~TestMold() override
    {
        for (BezierCurve* c : luffCurve)
            delete c;
        for (BezierCurve* c : leechCurve)
            delete c;
    }
    TestMold(const TestMold&) = delete;
    TestMold& operator=(const TestMold&) = delete;

    using CSailMold::GetBattenPoints;
    using CSailMold::GetReefPoints;

    void Serialize(CArchive&) override {}

    Point3d GetHeadFwd() override { return Point3d(0.0, 0.0, H); }
    Point3d GetHeadAft() override { return Point3d(A, 0.0, H); }
    Point3d GetTack() override { return Point3d(0.0, 0.0, 0.0); }
    Point3d GetClew() override { return Point3d(F, 0.0, 0.0); }
    void GetLuffAt(Point3d& p) override { p.x = 0.0, p.y = 0.0; }
    Point3d GetLuffAt(double t) override { return Point3d(0.0, 0.0, t * H); }
    void GetLeechAt(Point3d& p) override { p.x = LeechX(p.z), p.y = 0.0; }
    Point3d GetLeechAt(double t) override { return Point3d(LeechX(t * H), 0.0, t * H); }
    void GetFootAt(Point3d& p) override { p.y = 0.0, p.z = 0.0; }
    Point3d GetFootAt(double t) override { return Point3d(t * F, 0.0, 0.0); }
    double GetLuffLength() override { return H; }
    double GetFootLength() override { return std::fabs(F); }
    std::list<BezierCurve*>& GetLeechCurve() override { return leechCurve; }
    std::list<BezierCurve*>& GetLuffCurve() override { return luffCurve; }
    bool GetReefPoints(int i, double& luffPos, double& leechPos, Point3i& luffPt, Point3i& leechPt) override
    {
        if (i < 0 || i >= reefs)
            return false;
        luffPos = leechPos = 30.0;
        luffPt = Point3i(0, 0, static_cast<int>(0.3 * H));
        leechPt = Point3i(static_cast<int>(LeechX(0.3 * H)), 0, static_cast<int>(0.3 * H));
        return true;
    }
    bool GetBattenPoints(int i, double& luffPos, double& leechPos) override
    {
        if (i < 0 || i >= battens)
            return false;
        luffPos = 40.0;
        leechPos = 45.0;
        return true;
    }
    bool GetSpreaderMark(int i, Point3i& p) override
    {
        if (i < 0 || i >= spreaders)
            return false;
        const double z = H * (i + 1) / (spreaders + 1);
        p.x = static_cast<int>(LeechX(z) / 2);
        p.z = static_cast<int>(z);
        return true;
    }
    int GetNumBattens() override { return battens; }
    int GetNumReefPoints() override { return reefs; }
    int GetNumSpreaderMarks() override { return spreaders; }
    bool ComputeOffset(Point3d& p) override
    {
        ++offsetCalls;
        const bool on = Inside(p.x, p.z);
        p.y = on ? Depth(p.x, p.z) : 0.0;
        return on;
    }
    bool ComputeOffset(Point3i& p) override
    {
        Point3d d(p);
        const bool on = ComputeOffset(d);
        p.y = static_cast<int>(std::floor(d.y + 0.5));
        return on;
    }
    // The first crossing of a-b with foot, leech, head and luff, in that order.
    bool EdgeIntersectPlane(Point3d& a, Point3d& b) override
    {
        const Point3d ra(std::round(a.x), std::round(a.y), std::round(a.z));
        const Point3d rb(std::round(b.x), std::round(b.y), std::round(b.z));
        const Point3d corners[4] = {GetTack(), GetClew(), GetHeadAft(), GetHeadFwd()};
        for (int e = 0; e < 4; ++e) {
            const Point3d& c = corners[e];
            const Point3d& d = corners[(e + 1) % 4];
            double t = 0.0, u = 0.0;
            if (Cross(ra, rb, c, d, t, u)) {
                b = Point3d(std::round(ra.x + (rb.x - ra.x) * t), 0.0, std::round(ra.z + (rb.z - ra.z) * t));
                return true;
            }
        }
        return false;
    }
    // Every crossing of the segment a-b with foot, leech, head and luff, in that order.
    void EdgeIntersectsXZ(Point2d a, Point2d b, std::vector<Point2d>& hits) override
    {
        const Point3d pa(a.x, 0.0, a.y);
        const Point3d pb(b.x, 0.0, b.y);
        const Point3d corners[4] = {GetTack(), GetClew(), GetHeadAft(), GetHeadFwd()};
        for (int e = 0; e < 4; ++e) {
            double t = 0.0, u = 0.0;
            if (Cross(pa, pb, corners[e], corners[(e + 1) % 4], t, u))
                hits.emplace_back(pa.x + (pb.x - pa.x) * t, pa.z + (pb.z - pa.z) * t);
        }
    }
    // Against the straight foot, luff or leech sampled at 101 points.
    Point2d GetTranslateToTouchingOffset(Point2d a, Point2d b, EdgeEnum::EdgeType edge) override
    {
        Point3d from, to;
        if (edge == EdgeEnum::Foot)
            from = GetTack(), to = GetClew();
        else if (edge == EdgeEnum::Luff)
            from = GetTack(), to = GetHeadFwd();
        else if (edge == EdgeEnum::Leech)
            from = GetClew(), to = GetHeadAft();
        else
            return Point2d(0.0, 0.0);
        Point3i pts[101];
        for (int i = 0; i <= 100; ++i)
            pts[i] = Point3i(from + (to - from) * (i / 100.0));
        return GeomUtil::TranslateToTouching(a, b, pts, 101);
    }
    double GetGeoDistance(Point3i a, Point3i b) override { return (Point3d(a) - Point3d(b)).norm(); }
    Point3i* GetMeshPoints(int nu, int nv) override
    {
        if (nu < 1 || nv < 1)
            return nullptr;
        auto* pts = new Point3i[static_cast<size_t>(nu) * nv];
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const double z = H * (j + 0.5) / nv;
                const double x = LeechX(z) * (i + 0.5) / nu;
                pts[j * nu + i] = Point3i(static_cast<int>(x), static_cast<int>(Depth(x, z)), static_cast<int>(z));
            }
        return pts;
    }
    void DrawFiberGroupToPanels(Point3d**, int npaths, int* counts, int group, int path) override
    {
        panelCalls.push_back({npaths, counts ? counts[0] : 0, group, path});
    }
    void DrawGL(double, bool, bool, bool, bool) override {}
    void SetPattern(CSailCuttingPattern*) override {}
    void DevelopPanels(int) override {}
    void DoPostFiberFlips() override {}
    void BuildPanelSeams() override {}
    void DrawFiberPathToPanels(Point3d*, int n, int group, int path) override { panelCalls.push_back({1, n, group, path}); }
    void DrawFiberPathToPanels(Point3i*, int n, int group, int path) override { panelCalls.push_back({1, n, group, path}); }
    void MarkInvalid() { SetMoldValid(false); }

    double LeechX(double z) const { return F + (A - F) * (z / H); }
    double Depth(double x, double z) const
    {
        const double w = LeechX(z);
        const double s = w != 0.0 ? x / w : 0.0;
        return depth * 4.0 * s * (1.0 - s);
    }
    bool Inside(double x, double z) const
    {
        const double w = LeechX(z);
        return z >= 0.0 && z <= H && x >= std::min(0.0, w) && x <= std::max(0.0, w);
    }

    // One reef at 30 % and one batten from 40 % of the luff to 45 % of the leech, or none;
    // spreader marks evenly up the middle of the chord.
    int reefs = 1;
    int battens = 1;
    int spreaders = 0;
    // How often ComputeOffset (Point3d&) was asked.
    int offsetCalls = 0;

    struct PanelCall {
        int npaths, firstCount, group, path;
    };
    std::vector<PanelCall> panelCalls;

private:
    static BezierCurve* Line(Point3i a, Point3i b)
    {
        Point3i p[4] = {a, a + (b - a) / 3, a + (b - a) * 2 / 3, b};
        auto* c = new BezierCurve;
        c->SetControlPoints(p);
        return c;
    }
    // Where the side-view segments a-b and c-d cross, as parameters along each.
    static bool Cross(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d, double& t, double& u)
    {
        const double rx = b.x - a.x, rz = b.z - a.z, sx = d.x - c.x, sz = d.z - c.z;
        const double den = rx * sz - rz * sx;
        if (std::fabs(den) < 1e-12)
            return false;
        t = ((c.x - a.x) * sz - (c.z - a.z) * sx) / den;
        u = ((c.x - a.x) * rz - (c.z - a.z) * rx) / den;
        return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
    }

    double F, H, A, depth;
    std::list<BezierCurve*> luffCurve;
    std::list<BezierCurve*> leechCurve;
};

} // namespace testsupport
