// The legacy sail: the base sail record with its sizes, shape, panel layout and
// details, and the geometry computed from them (corners, luff, leech and foot curves,
// section tables over the height, seams and plot points). CMainSail is the mainsail
// and CGenoaSail the headsail of a design file; the document reads and writes the
// sail's share of the file through SerializeSail and SerializeExtra.
#pragma once

#include "legacy/curves/CPlotPnt.h"
#include "legacy/curves/Splines2d.h"
#include "legacy/curves/Splines3d.h"
#include "legacy/model/CBaseSail.h"
#include "legacy/model/CSeam3D.h"
#include "platform/ObArray.h"

class CBend;
class CPanels;

// The sail's plot points; the list owns them.
class CPlotPnts : public CTypedPtrArray<CObArray, CPlotPnt*> {
public:
    CPlotPnts() = default;
    CPlotPnts(const CPlotPnts&) = delete;
    CPlotPnts& operator=(const CPlotPnts&) = delete;
    ~CPlotPnts() override { RemoveAll(); }
    // Deletes every point and empties the list.
    void RemoveAll();
};

class CSail : public CObject {
    DECLARE_SERIAL(CSail)

public:
    static constexpr int kStations = 6;
    // fileKind: the older generation ("rmd", "rgd"), the current one ("mnd", "gnd"),
    // and any other name or a sail not loaded.
    static constexpr int kOlderFile = 0;
    static constexpr int kCurrentFile = 1;
    static constexpr int kNoFile = 2;

    CSail();
    CSail(const CSail&) = delete;
    CSail& operator=(const CSail&) = delete;
    ~CSail() override;

    // The virtual operations in the order of the design's slots.
    virtual double GetGirth(double fraction) { return fraction; }
    virtual int IsIncomplete() { return 1; }
    virtual void PlaceHead() {}
    virtual void SolveClew() {}
    // Builds the luff, leech and foot and measures them along the surface into the
    // measured sizes: foot and leech lengths, and for a headsail its LP, held in the
    // measured sizes' LP field as a length.
    virtual void ComputeEdges();
    virtual void BuildLuff() {}
    virtual void BuildFoot();
    virtual void BuildLeech() {}
    virtual void Compute() {}
    virtual void ComputeLuffCamber(double, double*, double*, double*, double*, double*) {}
    // The mast bend record of a mainsail's shape; null for every other sail.
    virtual CBend* GetShapeData() { return nullptr; }
    // Head, clew and tack angles in degrees.
    virtual void GetCornerAngles(double& head, double& clew, double& tack);
    virtual void ComputeLeechOffsets() {}
    virtual void BuildMastBend(int) {}
    virtual void Reserved() {}
    virtual int CheckRig() { return 0; }
    virtual void ComputePlotPoints();
    virtual void ComputeGirthTables() {}
    virtual void ComputeGirthAt(double, double*) {}
    virtual void ConstrainToOutline(point3d& p, int& inside, int mode);
    // Sets the depth y of p from its x and height, or moves it onto the edge mode names.
    virtual void ComputeOffset(point3d& p, int mode);
    virtual void ComputeSeams();
    // Sets the base sail's format from fileKind (1: current) and reads or writes its
    // record with sailType.
    virtual void SerializeSail(CArchive& ar, int sailType);
    virtual void GetLuffPointForSeam(const double& fraction, point3d& out, const point3d& p, CPanels* layout);

    // After a design is read or made: the rig's mast geometry, the rake, the
    // computation and, with a luff of three knots or more, the seams; 0 without
    // computing anything for a sail not loaded from a design file.
    int Initialise();
    // The trailing record: written always (corner angles of a complete sail, then the
    // genoa's sag values or the main's bend pairs); read, and discarded, only from a
    // current-generation file whose zone record is of version 11 or later, an early end
    // being no error.
    void SerializeExtra(CArchive& ar);
    void PromoteFileKind()
    {
        if (fileKind == kOlderFile)
            fileKind = kCurrentFile;
    }
    void DemoteFileKind()
    {
        if (fileKind == kCurrentFile)
            fileKind = kOlderFile;
    }
    int IsBattenedMain() const;
    int IsSpinnaker() const { return base.GetSailType() == 2 ? 1 : 0; }
    // The surface point of the plan point (x, height): its depth from ComputeOffset.
    void SurfacePoint(const point2d& p, point3d& out);
    // The zone format version of this sail's own design file.
    int GetFileVersion() const;

    // The shortest distance from a to b along the surface (smooth set and mode 0) or
    // along the straight line's points completed by ComputeOffset with mode.
    double GetGeoDistance(const point3d& a, const point3d& b, int smooth, int mode);
    // count points evenly along the plan curve through plan (x, height), on the surface.
    void BuildSurfaceCurve(CArray<point3d>& out, int count, const CArray<point2d>& plan);
    // count points along the surface line from a to b.
    void BuildSurfaceLine(CArray<point3d>& out, int count, const point3d& a, const point3d& b);
    point3d ClewPoint() const { return {clewX, clewY, clewHeight}; }

    CBaseSail base;
    double rakeAngle = 0; // radians
    double cosRake = 0;
    double sinRake = 0;
    double tanRake = 0;
    double footBlendHeight = 0; // -100 when no blending applies
    double footAngleCos = 0;
    double clewHeight = 0;
    double clewX = 0;
    double clewY = 0;
    point3d tack;
    point3d head;
    point3d headAft;
    int maxDepth = 0;
    int girthTablesDirty = 1;
    CStaticSpline2d camberTable;
    CStaticSplinePoly3 luff; // tack to head
    CStaticSplinePoly3 leech; // clew to head
    CStaticSplinePoly3 foot; // tack to clew
    CStaticSpline2d girthExcessTable;
    CLeech leechCurve;
    CSeam3D luffSeam;
    CSeam3D leechSeam;
    CSeam3D draftSeam;
    CSeam3D footSeam;
    CSeam3D stationSeams[kStations];
    CPlotPnts plotPoints;
    int fileKind = kNoFile;
};

class CHMSail : public CSail {
    DECLARE_SERIAL(CHMSail)

public:
    // 0 when the ten section tables hold more than three knots each and the luff, leech
    // and foot at least three; else 1.
    int IsIncomplete() override;
    // The girth at fraction f of the leech's height above the clew.
    double GetGirth(double fraction) override;
    // The shortest distance across the sail from leech point p, over 15 directions
    // about angle.
    double GirthFromLeechPoint(const point3d& p, double angle);
    // Places the head, fills the section tables from the stations and solves the clew;
    // then the seam curve and the plot points.
    void Compute() override;
    double HeightAt(double fraction) const { return head.z * fraction; }

    CStaticSpline2d chordTable;
    CStaticSpline2d girthTable;
    CStaticSpline2d luffOffsetTable;
    CStaticSpline2d arcRatioTable;
    CStaticSpline2d entryTangentTable;
    CStaticSpline2d exitTangentTable;
    CStaticSpline2d topTangentTable;
    CStaticSpline2d twistTable; // degrees
    CStaticSpline2d exitTotalTable;
    CStaticSpline2d entryTotalTable;
    CStaticSpline2d draftTable;
    CStaticSpline2d exitTable; // degrees
    CStaticSpline2d entryTable; // degrees
};

class CMainSail : public CHMSail {
    DECLARE_SERIAL(CMainSail)

public:
    // A CMainShape and a CMainPanels bound to this sail.
    CMainSail();

    CBend* GetShapeData() override;
    void PlaceHead() override;
    void SolveClew() override;
    void BuildLuff() override;
    void BuildLeech() override;
    // Cambers 1 to 5 for the foot camber cambers[0] and mast bend factor x (needs the
    // girth and arc-ratio tables, else CInvalidArgException).
    void ComputeLuffCamber(double x, double* cambers, double*, double*, double*, double*) override;
    void ComputeLeechOffsets() override;
    // The rigging's mast bend curve from the bend record's offsets (kind not 0 and
    // offsets set, unless fromPoints) or from its points, whose offsets it rewrites.
    void BuildMastBend(int fromPoints) override;
    // A rig without mast and boom lengths takes them from the sail; 1 when it did.
    int CheckRig() override;
    void ComputePlotPoints() override;
    void ComputeGirthTables() override;
    void ComputeGirthAt(double fraction, double* out) override;
    // Stores a batten plot point at i, growing the list; an existing point only moves.
    void SetPlotPoint(int index, char code, const point2d& position);
    // The base record as a mainsail, then the foot round depth and position; a record
    // that ends before either keeps 0.1 and 0.5 for what is missing.
    void SerializeSail(CArchive& ar, int sailType) override;
    virtual CBend* GetBend();

    CPlotPnts battenPlotPoints;
};

class CGenoaSail : public CHMSail {
    DECLARE_SERIAL(CGenoaSail)

public:
    // A CGenoaShape and a CPanels bound to this sail.
    CGenoaSail();

    // The base record as a headsail.
    void SerializeSail(CArchive& ar, int sailType) override;
    void PlaceHead() override;
    void SolveClew() override;
    void BuildLuff() override;
    void BuildLeech() override;
    // The six station cambers that keep every girth when the foot takes camber x and
    // the forestay sags by the formula's value for q and g (given out in sag), with
    // twist in degrees; needs the girth tables (an empty arc-ratio table raises
    // CInvalidArgException) and sets maxSag from the sag record.
    void ComputeLuffCamber(double x, double* cambers, double* sag, double* g, double* q, double* twist) override;
    void ComputeLeechOffsets() override;
    void ComputeGirthTables() override;
    void ComputeGirthAt(double fraction, double* out) override;
    // The girth at the clew's height over the forestay base gives the LP ratio.
    void UpdateLP();
    // The design leech and foot lengths become the measured ones.
    void CopyMeasuredLengths();
    // The forestay sag of mean camber c with the sag record's inputs q and g.
    double ComputeForestaySag(const double& c, const double& q, const double& g);

    double maxSag = 0; // the largest forestay sag
};

// The chord of an arc of length arc whose camber ratio is camber; beeps when its
// angle has not settled after 42 corrections.
double ChordFromArc(double arc, double camber);
// The camber ratio of an arc whose length over its chord is ratio (0 up to 1.001); the
// search only corrects an angle that is too small, and beeps after 42 corrections.
double CamberFromArcRatio(double ratio);
