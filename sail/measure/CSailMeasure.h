// The measurements of a sail as built: its edges as point sets and as a closed side-view
// outline, its lengths over the surface, girths and the maximum girth, rating areas,
// surface area and centre of effort, a free line measured across the surface, the
// batten end distances, and the girths, edge geodesics and fold lines drawn. Each
// answer is kept until the sail changes (SetDirty); the user's custom measurement
// entries and the girth limits stored with the sail outlive that.
#pragma once

#include "geometry/EdgeEnum.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/PolyLine.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <utility>
#include <vector>

class CBasicSail;
class CSailCuttingPattern;
class CrossPanel2d;
class LineList3D;
class SailSurface;

// The angle (radians) opposite side a of the triangle with sides a, b, c; 0 when a side
// is negative.
double CosineRuleAngle(double a, double b, double c);

class CSailMeasure : public CObject {
public:
    // One of the user's custom measurements: a measurement of the user measurement
    // library by name, its value on this sail and the value the user set for it.
    struct CustomMeasData {
        CString name;
        double measured = 0.0;
        double setValue = 0.0;
    };

    // ---- Broadseams: how far each seam's developed edge bows off its straight chord.
    // One seam: its 3D ends and middle, the bow curve in the seam's own frame (origin at
    // the first point, chord along x), the curve's highest and lowest points, its place
    // in the zone tree and the zone cut that carries it (percent; (0, 0) when unknown).
    struct BroadseamData {
        Point3i start;
        Point3i mid;
        Point3i end;
        std::vector<Point2d> points;
        Point2d max;
        Point2d min;
        CString name;
        Point2d cutStart;
        Point2d cutEnd;
        void Clear()
        {
            name = CString();
            std::vector<Point2d>().swap(points);
        }
    };

    // The luff point of a girth that has none; its girth is 0.
    static constexpr int kMissingCoordinate = -2147483647 - 1;
    static Point3i MissingPoint() { return Point3i(kMissingCoordinate, kMissingCoordinate, kMissingCoordinate); }

    explicit CSailMeasure(CBasicSail* sail);
    ~CSailMeasure() override;
    CSailMeasure(const CSailMeasure&) = delete;
    CSailMeasure& operator=(const CSailMeasure&) = delete;

    CBasicSail* GetSail() const { return m_sail; }

    // ---- What must be measured again.
    // Forgets every measured answer; the custom entries stay, to be measured again.
    void SetDirty();
    // Whether the sail changed since the measure was last marked as read through.
    bool IsDirty() const { return m_dirty; }
    void ClearDirty() { m_dirty = false; }
    void SetCentreOfEffortDirty() { m_centreOfEffortValid = false; }
    void SetCustomDirty() { m_customValid = false; }
    bool IsCustomValid() const { return m_customValid; }
    // The custom entries hold measured values (as read from a stored sail).
    void SetCustomValid() { m_customValid = true; }
    // The list with fresh values: entries the library no longer has for the sail's
    // type are dropped first.
    std::vector<CustomMeasData>& GetCustomMeasData();
    // The list as it stands, as the sail stores and reads it.
    std::vector<CustomMeasData>& GetCustomMeasList() { return m_custom; }
    // Appends the named measurement when the library has it for the sail's type.
    void AddCustomMeas(const CString& name, double setValue);
    // By position (ignored outside the list) or the first of that exact name.
    void DeleteCustomMeas(int index);
    void DeleteCustomMeas(const CString& name);
    bool HasCustomMeas(const CString& name) const;
    // Replaces the entry at index with the named measurement when the library has it.
    void SetCustomMeasData(const CString& name, double setValue, int index);
    void SetCustomMeasData(double setValue, int index);

    // ---- The sail's edges, owned by the measure (the sail's surface is read as it
    // ---- stands: ask the sail for its surface first after a change).
    Point3i* GetFootPoints(int& n);
    Point3i* GetLuffPoints(int& n);
    Point3i* GetLeechPoints(int& n);
    Point3i* GetHeadPoints(int& n);
    // Foot, luff, leech, head; any other type null with n = 0.
    Point3i* GetEdgePoints(EdgeEnum::EdgeType type, int& n);
    // The part of the edge between two positions in percent of its length, running from
    // the first towards the second; new[] (the caller's), null for equal positions.
    Point3i* GetEdgePoints(EdgeEnum::EdgeType type, double from, double to, int& n);
    // The side-view outline (x, height), closed on the clew.
    polyLine2d& GetSailPerimeter2D();

    // ---- Lengths over the surface (model units).
    int GetLuffLength();
    int GetFootLength();
    int GetLeechLength();
    int GetHeadLength();
    int GetGaffLength();
    int GetLuffPerp();
    int GetDiagonalLength();
    int GetVerticalGirth();
    int GetGaffHalfWidth();
    // Along the luff to the throat for gaff and dhow sails, else the luff; never kept.
    double GetLengthToThroat();

    // ---- Rating areas (square model units); the caller picks the sail's formula.
    double GetMainsailAreaORC();
    double GetHeadsailAreaORC();
    double GetHeadsailAreaIRC();
    double GetAsymAreaORC();
    double GetAsymAreaIRC();
    double GetSpinnakerAreaORC();
    double GetSpinnakerAreaIRC();
    double ComputeSurfaceArea();

    Point3i GetSailCentreOfEffort();
    Point3i GetOrigin();

    // ---- A line measured across the surface between two side-view points (x, height).
    void SetUserMeasurementSurfacePoints(Point2d a, Point2d b);
    double GetUserMeasurementSurface2D(Point3i& p1, Point3i& p2);
    double GetUserMeasurementSurface2D();

    // ---- Girths (model units). The standard ones add the sail's luff rope allowance.
    int GetGirth(double fraction);
    void GetStandardGirths(int& quarter, int& half, int& threeQuarter);
    int GetHalfHalfGirth();
    int Get2525Girth();
    int Get7575Girth();
    // The best of eight girths along the leech; position is its refined leech fraction.
    int GetMaxGirth(double& position);
    // n girths along the leech as (fraction, girth, 0), fractions i / (n - 1) (a single
    // sample at 0); new[] (the caller's), null for n outside 1 to 100.
    Point3d* GetGirthCurvePts(int n);
    // The girth at a leech fraction along the sail's leech points, to the nearest luff.
    int GirthAtLeechFraction(double fraction);
    void GetGirthLeechPoints(Point3i& quarter, Point3i& half, Point3i& threeQuarter);
    void GetGirthLeechPoints(Point3i& quarter, Point3i& half, Point3i& threeQuarter, Point3i& sevenEighths);
    void GetGirthLuffPoints(Point3i& quarter, Point3i& half, Point3i& threeQuarter);
    // The luff ends of the four girths (MissingPoint where none was found).
    void GetGirthLuffEnds(Point3i ends[4]);
    Point3i GetGirthLeechPoint(double fraction);

    // ---- The girths and the edge geodesics as line strips over the surface for the 3D
    // ---- scene; a path of fewer than two points and a girth without a luff end are
    // ---- left out.
    // Black girths into girths; the red spinnaker girths and foot line into others,
    // with the extra red construction lines when asked for.
    void GetGirths3D(bool extraLines, LineList3D& girths, LineList3D& others, LineList3D& custom);
    // The full edge geodesic (clew or tack to the head) into full, the upper half into half.
    void GetLeechGeodesic3D(LineList3D& full, LineList3D& half, LineList3D& unused);
    void GetLuffGeodesic3D(LineList3D& full, LineList3D& half, LineList3D& unused);

    // ---- The same lines and the strips' fold lines drawn into the current OpenGL
    // ---- context as line strips, and the leech geodesic onto the developed panels.
    // The girths, the red lines and the custom measurements of the sail's type.
    void DrawGirthsGL(bool extraLines);
    // Full geodesic green, upper half blue; a dhow's luff adds the throat's in yellow.
    void DrawLeechGeodesicGL();
    void DrawLuffGeodesicGL();
    // The fold lines of the fanned luff and leech, in the current colour.
    void DrawFannedGL();
    // The full leech geodesic as a detail line of the pattern's root zone, when it is
    // built; nothing otherwise.
    void DrawLeechGeoPanels(CSailCuttingPattern* pattern);

    // ---- Batten end distances: from the head over the surface to each batten's leech
    // ---- end, in the sail's batten order (model units); 0 outside the list.
    double GetBattenEndDistance(int index);

    // ---- Girth limits the sail stores with itself; nothing computes with them.
    int* GetStandardGirthLimits() { return m_standardGirthLimits; }
    void GetStandardGirthLimits(int& a, int& b, int& c) const;
    void SetStandardGirthLimits(int a, int b, int c);
    int& GetTopGirthLimit() { return m_topGirthLimit; }
    void SetTopGirthLimit(int limit) { m_topGirthLimit = limit; }
    int* GetSameHGirthLimits() { return m_sameHeightGirthLimits; }
    void GetSameHGirthLimits(int& a, int& b, int& c) const;
    void SetSameHGirthLimits(int a, int b, int c);

    // ---- Broadseams of the sail's own layout and of a simple reference layout of
    // ---- slice-count panels; both are built again after SetDirty.
    std::vector<BroadseamData>& GetBroadSeams();
    std::vector<BroadseamData>& GetSimpleBroadSeams();
    // Only the simple list is built again.
    void SetSimpleBroadseamSliceCount(int count);
    int GetSimpleBroadseamSliceCount() const { return m_simpleSliceCount; }
    // Each seam counted once, by the larger of its positive and negative bow.
    double GetTotalBroadseams(bool simple);
    // Fills data from a seam on the sail and two developed edges facing each other: the
    // points are edge b less edge a's bow (see flatten) in the seam's own frame, with the
    // seam's ends and middle; mirror reflects a symmetric spinnaker's seam end about its
    // start. Nothing is written unless all three have points.
    void GetBroadSeamPointData(BroadseamData& data, Point3i* seam, int nSeam, Point2d* a, int na, Point2d* b, int nb,
                               bool mirror);

    // ---- The luff and leech strips laid flat, kept until SetDirty. The arrays are the
    // ---- measure's own: callers must not delete them.
    // The strip between the luff and a fold line aft of it (fold position and slice
    // count from the settings, a genoa's apart): slices + 1 points from (0, 0), the
    // chord from the first to the last point along x.
    Point2d* ComputeFannedLuff(int& n);
    // The strip along the leech to a fold line a twentieth of the foot forward: 11 points.
    Point2d* ComputeFannedLeech(int& n);
    // The luff as it lies when the sail is cut into ten horizontal bands before any
    // broadseam, from (0, 0) along x. n points (11 when 0 is asked for); the stations
    // sit at tenths of the luff whatever n is, the last at the head.
    Point2d* ComputeBeforeLuff(int& n);
    // A symmetric spinnaker's luff and centre line laid flat together, band by band
    // between the chords joining them at tenths of their lengths: 11 points each, the
    // luff from (0, 0), the centre line's first point the foot's middle. The arrays are
    // the measure's own.
    Point2d* GetSpinFlattenedLuff(int& n);
    Point2d* GetSpinFlattenedMid(int& n);
    // The fold-line stations of the two strips as last laid.
    const std::vector<Point3i>& GetFannedLuffFoldStations() const { return m_fannedLuffFold; }
    const std::vector<Point3i>& GetFannedLeechFoldStations() const { return m_fannedLeechFold; }
    // The angles (radians) opposite the sides a, b, c of a triangle; a triangle that
    // cannot close gets a straight angle opposite its longest side.
    static void cosine_rule(double a, double b, double c, double& A, double& B, double& C);
    // b less a's deviation from its own chord, with a scaled to b's chord: b becomes the
    // new points (nb unchanged) and a its two chord ends (na = 2). Both arrays are new[]
    // and are replaced. Nothing changes for a null array, fewer than three points or a
    // curve whose ends meet.
    static void flatten(Point2d*& a, int& na, Point2d*& b, int& nb);

    // ---- The foot and the head laid flat as the developed edge of one panel between the
    // ---- edge and the geodesic across the sail a tenth of the luff inside it, and the
    // ---- luff chained from the developed panels of a cross-cut layout. The arrays are
    // ---- the measure's own.
    // From the origin along x with the sail on the side of negative y, the foot's x
    // extent scaled to the design foot, the head's to the gaff (a gaff topsail's to its
    // headboard); kept until SetDirty. Null with n = 0 for an edge of fewer than two
    // points.
    Point2d* GetFannedFoot(int& n);
    Point2d* GetFannedHead(int& n);
    // The fanned luff from the panels given bottom to top (a gaff sail's top panel left
    // out when there are two or more), each edge cut to the fold distance from the luff,
    // resampled to slices + 1 points and laid from (0, 0) along x. It shares its place
    // with ComputeFannedLuff: whichever is laid first after SetDirty is what both return.
    // Null with n = 0 when no panel has developed edges.
    Point2d* ComputeFannedLuffFromPanels(const std::vector<CrossPanel2d*>& panels, int& n);
    // The before-broadseam luff the same way from the whole edges, n points (11 for 0).
    // Laid again on every call; ComputeBeforeLuff lays its own again after it.
    Point2d* ComputeBeforeLuffFromPanels(const std::vector<CrossPanel2d*>& panels, int& n);

private:
    // A cached int length with its validity.
    struct CachedLength {
        int value = 0;
        bool valid = false;
    };
    template <class Measure>
    static int Cached(CachedLength& cache, Measure measure)
    {
        if (!cache.valid) {
            cache.value = measure();
            cache.valid = true;
        }
        return cache.value;
    }

    void build_boundary();
    void build_girth_points();
    void build_girths();
    std::vector<Point3i>& Edge(EdgeEnum::EdgeType type);
    void build_leech_geodesics();
    void build_luff_geodesics(bool turned);
    // Each girth line as its list (0 girths, 1 others), colour and surface path; the
    // girth points are built first.
    struct GirthLine {
        int list;
        float rgb[3];
        std::vector<Point3i> path;
    };
    std::vector<GirthLine> girth_lines(bool extraLines);
    void build_batten_end_distances();
    std::vector<double> m_battenEndDistances;
    bool m_battenEndDistancesValid = false;

    // The strips' edge samplers: count surface points from zmin to zmax (absolute),
    // the last one at zmax or at the head.
    std::vector<Point3i> GetLuffPoints(int zmin, int zmax, int count);
    std::vector<Point3i> GetLeechPoints(int zmin, int zmax, int count);
    void compute_spin_flattened();

    CBasicSail* m_sail = nullptr;
    bool m_dirty = true;

    CachedLength m_luff, m_foot, m_leech, m_head, m_gaff, m_luffPerp, m_diagonal, m_verticalGirth;
    CachedLength m_gaffHalfWidth, m_halfHalfGirth;
    int m_lengthToThroat = 0;

    int m_maxGirth = 0;
    double m_maxGirthPosition = 0.0;
    bool m_maxGirthValid = false;
    double m_surfaceArea = 0.0;
    bool m_surfaceAreaValid = false;

    // Girth points: quarter, half, three-quarter, seven-eighths.
    Point3i m_girthLeech[4];
    Point3i m_girthLuff[4];
    Point3i m_luffMid[3]; // half, three-quarter, quarter
    int m_girths[4] = {};
    int m_girth7575 = 0;
    int m_girth2525 = 0;
    bool m_girthPointsBuilt = false;

    std::vector<Point3i> m_leechGeodesic, m_halfLeechGeodesic, m_luffGeodesic, m_halfLuffGeodesic;
    bool m_leechGeodesicDirty = true;
    bool m_luffGeodesicDirty = true;

    int m_standardGirthLimits[3] = {-1, -1, -1};
    int m_topGirthLimit = -1;
    int m_sameHeightGirthLimits[3] = {-1, -1, -1};

    std::vector<Point3i> m_footPts, m_leechPts, m_luffPts, m_headPts;
    bool m_boundaryDirty = true;

    std::vector<CustomMeasData> m_custom;
    bool m_customValid = false;

    Point3i m_origin;
    bool m_originDirty = true;

    Point2d m_userA, m_userB;
    double m_userDistance = 0.0;
    Point3i m_userP1, m_userP2;
    bool m_userValid = false;

    Point3i m_centreOfEffort;
    bool m_centreOfEffortValid = false;

    polyLine2d m_perimeter;
    bool m_perimeterBuilt = false;

    void build_broadseams();
    std::vector<BroadseamData> m_broadseams, m_simpleBroadseams;
    bool m_broadseamsValid = false;
    bool m_simpleBroadseamsValid = false;
    int m_simpleSliceCount = 6;

    // The flat strips with the stations they were laid from.
    std::vector<Point2d> m_fannedLuff, m_fannedLeech;
    std::vector<Point3i> m_fannedLuffEdge, m_fannedLuffFold, m_fannedLeechEdge, m_fannedLeechFold;
    std::vector<Point2d> m_beforeLuff;
    bool m_beforeLuffValid = false;
    bool m_fannedLuffValid = false;
    bool m_fannedLeechValid = false;

    // The foot and head laid flat.
    std::vector<Point2d> m_fannedFoot, m_fannedHead;
    bool m_fannedFootValid = false;
    bool m_fannedHeadValid = false;
    // The spinnaker's flat luff and centre line, laid together.
    std::vector<Point2d> m_spinFlattenedLuff, m_spinFlattenedMid;
    bool m_spinFlattenedValid = false;
};
