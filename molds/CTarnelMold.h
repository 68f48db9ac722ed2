// The finished shape of a sail as it arrives in a 3DM model (a sail package): the
// design sections resampled to a regular grid surface, the edges, batten pockets,
// slides, seam and patch curves and the fibre groups. The analysis mesh builder asks it
// for depths, edges, reef points, zones and fibre paths. Everything is in metres, in
// the model frame (x fore and aft, y depth, z height).
//
// Not a sail mold of the design: it has its own run-time class record (no archive, no
// creation by name) without deriving from the object base.
#pragma once

#include "exchange/FiberPathData.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <map>
#include <memory>
#include <vector>

class BezierChainD;
class CFiberHeadConfig;
class CMeshPanelZoneNew;
class CRigData;
class Filehandler_3dm;

class CTarnelMold final {
public:
    static CRuntimeClass classCTarnelMold;
    virtual CRuntimeClass* GetRuntimeClass() const;

    enum SailType : int {
        Headsail = 0,
        Mainsail = 1,
        Spinnaker = 2,
        AsymSpinnaker = 3,
        GaffMainsail = 4,
    };

    using Polyline = std::vector<Point3d>;

    // Reads the model's sections, edges, pockets, slides, seams and patches (the reader
    // is only read here). Sections of fewer than two points are dropped; with fewer than
    // two sections left the grid stays empty and every query answers as an empty mold.
    CTarnelMold(Filehandler_3dm* reader, std::map<int, FiberPathData> fibreGroups, Point3d reference,
                SailType type, double reefLuffHeight, double reefLeechHeight, bool trimPaths);
    CTarnelMold(const CTarnelMold& other);
    CTarnelMold& operator=(const CTarnelMold& other);
    ~CTarnelMold();

    // Simple queries and settings.
    SailType GetType() const { return m_type; }
    int getU() const { return m_columns; }
    int getV() const { return m_rows; }
    // A new array of the whole grid, row-major; the caller deletes it.
    Point3d* getData() const;
    int GetSystem() const { return 0; }
    void IncludePatches(bool on) { m_includePatches = on; }
    void IncludeBattens(bool on) { m_includeBattens = on; }
    void IncludeFiberPaths(bool on) { m_includeFibrePaths = on; }
    std::vector<Polyline> GetPatches() const;
    std::vector<Polyline> GetBattens() const;
    std::vector<Point3d> GetBattenData() const;
    void SetBattenData(const std::vector<Point3d>& data) { m_battenData = data; }
    std::vector<Point3d> GetSlides() const { return m_slides; }
    bool GetTrimPaths() const { return m_trimPaths; }
    void SetTrimPaths(bool on) { m_trimPaths = on; }
    double GetForestayToTack() const { return m_forestayToTack; }
    void SetForestayToTack(double d) { m_forestayToTack = d; }
    int GetMountIndex() const { return m_mountIndex; }
    void SetMountIndex(int i) { m_mountIndex = i; }
    double GetReefLuffHeight() const { return m_reefLuffHeight; }
    double GetReefLeechHeight() const { return m_reefLeechHeight; }
    void SetReefLuffHeight(double h) { m_reefLuffHeight = h; }
    void SetReefLeechHeight(double h) { m_reefLeechHeight = h; }
    bool GetIsReefedSail() const;
    Point3d GetTack() const;
    Point3d GetClew() const;
    Point3d GetHeadFwd() const;
    Point3d GetHeadAft() const;
    Point3d GetThroatPoint() const { return m_throat; }
    Point3d GetRigTackPosition() const { return m_rigTack; }
    Point3d GetRigHeadPosition() const { return m_rigHead; }
    const Polyline& GetLuff() const { return m_luff; }
    const Polyline& GetLeech() const { return m_leech; }
    const Polyline& GetHead() const { return m_head; }
    const Polyline& GetFoot() const { return m_foot; }

    // Surface and edges. Edge curves are new arrays the caller deletes.
    Point3d* GetLuffCurve(int& count, double spacing) const;
    Point3d* GetLeechCurve(int& count, double spacing) const;
    Point3d* GetFootCurve(int& count, double spacing) const;
    Point3d* GetHeadCurve(int& count, double spacing) const;
    double GetLuffCurveLength() const;
    double GetLeechCurveLength() const;
    double GetFootCurveLength() const;
    double GetHeadCurveLength() const;
    // Sets p.y to the sail's depth at p.x, p.z: true on the surface or within tolerance
    // of an edge.
    bool GetOffset(Point3d& p);
    bool GetLuffAt(Point3d& p) const;
    bool GetLeechAt(Point3d& p) const;
    bool GetFootAt(Point3d& p) const;
    bool GetHeadAt(Point3d& p) const;
    // The edge point on the line from fraction a of the luff chord to fraction b of the
    // leech chord.
    Point3d GetLuffAt(double a, double b) const;
    Point3d GetLeechAt(double a, double b) const;
    bool EdgeIntersectPlane(Point3d& p, Point3d& q) const;
    Point3d GetReefLuffPosition() const;
    Point3d GetReefLeechPosition() const;
    Point3d* GetSurfacePoints(Point3d a, Point3d b, int& count, double spacing);
    double GetThroatPointMeshPosition() const;

    // Seams, zones and patches.
    // Stores a seam under its full name, replacing one of that name. The model's reader
    // gives only names beginning with "Seam"; a host that reads zone seams
    // ("ZoneSeam %d", "ZoneSeam %d/a") by other means hands them over here.
    void SetSeam(const CString& name, Polyline points) { m_seams[name] = std::move(points); }
    const std::map<CString, Polyline>& GetSeams() const { return m_seams; }
    const std::map<CString, Polyline>& GetPatchMap() const { return m_patches; }
    static CString GetPanelZoneName(int i, bool secondary);
    static CString GetPanelCutName(int zone, int half, int cut);
    int GetNumZoneSeams() const;
    bool GetPanelZoneSeamExists(int i, bool secondary) const;
    Polyline GetPanelZoneSeam(int i, bool secondary) const;
    std::vector<Polyline> GetPrimaryPanelZoneSeams() const;
    std::vector<Polyline> GetSecondaryPanelZoneSeams() const;
    int GetNumZoneCuts(int zone, int half) const;
    bool GetPanelZoneCutExists(int zone, int half, int cut) const;
    Polyline GetPanelZoneCut(int zone, int half, int cut) const;
    void AddMeshPanelCuts(CMeshPanelZoneNew* node, int zone, int half);
    void AddMeshPanelCuts(std::vector<Polyline>& cuts, int zone, int half) const;
    void AddMeshPanelCuts(CMeshPanelZoneNew* root);
    // A new zone tree; the caller owns it.
    CMeshPanelZoneNew* GetMeshPanelZone(bool withPatches);
    std::vector<Polyline> GetPanelCutSeams();
    Polyline GetPatchOutline(int location, int index, int reef) const;
    bool GetPatchOutlines(std::vector<Polyline>& list, int location, int reef) const;
    // The first patch, in name order, whose name contains the text; a number that ends
    // the text is matched whole (no digit follows it). Empty when none does.
    Polyline FindPatch(const CString& text) const;
    Polyline GetPatchOutline(int& i) const;
    std::vector<Polyline> GetCornerPatchOutlines() const;
    std::vector<Polyline> GetReefPatchOutlines() const;
    std::vector<Polyline> GetReefPatchOutlines(int reef) const;
    Polyline GetReefLines(int reef) const;
    std::vector<Polyline> GetReefLines() const;
    std::vector<Polyline> SortUnnamedPatches(int location, const std::vector<Polyline>& outlines,
                                             std::vector<Polyline>& assigned) const;

    // Placement.
    void Move(Point3d d);
    void Scale(Point3d s);
    void Rotate(double angle, Point3d direction, Point3d point);
    void AlignToRig(CRigData* rig);
    void FixLocation();
    void DoMeshTransformToReefedPosition(Point3d* mesh, int columns, int rows, CRigData* rig) const;

    // Geodesic and quad meshes: new arrays the caller deletes.
    Point3d* ComputeGeodesic(Point3d a, Point3d b, int& count, double power);
    Point3d* GetQuadMesh(int columns, int rows);

    // Fibre groups.
    std::vector<std::vector<Polyline>> GetFiberPaths() const;
    std::vector<int> GetFiberMats() const;
    std::vector<CString> GetFiberGroupNames() const;
    std::vector<CString> GetFiberGroupConfigNames() const;
    // The string paths of a group for a head configuration of the library: an array
    // over the group's paths of arrays over the strings of point arrays, owned by the
    // mold until the next call; null when the configuration is not in the library.
    Point3d*** GetAllFiberPaths(int** counts, int& strings, int configId, int group);
    // The centre paths of the selected group, owned by the mold.
    Point3d** GetPathData(int** counts);
    // Validity flags of the selected group's centre path i and of its string paths.
    const std::vector<char>& GetPathValidity(int path) const;
    const std::vector<char>& GetStringValidity(int path, int string) const;

private:
    void InitialiseData(Filehandler_3dm* reader, Point3d reference, int halfColumns, int halfRows);
    void BuildVerticals();
    Point3d GridAt(int row, int column) const;
    Point3d TopLuff() const;
    Point3d* EdgeCurve(const Polyline& edge, int& count, double spacing, bool head) const;
    template <class F>
    void ForEachTransformed(F f);
    std::vector<Point3d> GetReefedQuadMesh(int columns, int rows);
    std::vector<Point3d> GetGaffMeshToThroatPoint(int columns, int rows);
    std::vector<Point3d> GetGaffMeshAboveThroatPoint(int columns, int rows);
    void AppendSurfaceRow(std::vector<Point3d>& grid, Point3d a, Point3d b, int columns);
    void AppendEdgeRow(std::vector<Point3d>& grid, const Polyline& edge, double spacing, bool head, int columns) const;
    bool check_luff(Point3d& p) const;
    bool check_leech(Point3d& p) const;
    bool check_foot(Point3d& p) const;
    void buildEveryPath(CFiberHeadConfig* config, CFiberMachine::origin_t origin);
    Polyline copyParallel(const Polyline& path, const std::vector<char>& validIn, double offset,
                          std::vector<char>& validOut);
    void initialiseFiberData(int group);
    void clearFiberData(int group);

    std::vector<Point3d> m_grid;
    int m_columns = 0;
    int m_rows = 0;
    Point3d m_throat;
    std::vector<BezierChainD> m_verticals;
    Point3d m_reference;
    SailType m_type = Headsail;
    Polyline m_leech;
    Polyline m_luff;
    Polyline m_head;
    Polyline m_foot;
    std::vector<Polyline> m_patchList;
    std::vector<Polyline> m_battens;
    std::vector<Point3d> m_slides;
    std::vector<Point3d> m_battenData;
    std::vector<std::vector<Polyline>> m_fibrePaths;
    std::map<CString, Polyline> m_seams;
    std::map<CString, Polyline> m_patches;
    bool m_includePatches = false;
    bool m_includeBattens = false;
    bool m_includeFibrePaths = false;
    Filehandler_3dm* m_reader = nullptr;
    Point3d m_rigTack;
    Point3d m_rigHead;
    double m_forestayToTack = 0.0;
    int m_mountIndex = 0;
    bool m_trimPaths = false;

    // The selected fibre group's work data: its centre paths on the surface with their
    // validity flags, and the string paths of the last head configuration. The pointer
    // tables hand the same points out as arrays.
    struct FibreWork {
        FibreWork() = default;
        // A copied mold selects no group.
        FibreWork(const FibreWork&) {}
        FibreWork& operator=(const FibreWork&)
        {
            Clear();
            return *this;
        }
        void Clear()
        {
            group = -1;
            centre.clear();
            centreValid.clear();
            counts.clear();
            centreTable.clear();
            strings.clear();
            stringValid.clear();
            stringTables.clear();
            table.clear();
        }
        int group = -1;
        std::vector<Polyline> centre;
        std::vector<std::vector<char>> centreValid;
        std::vector<int> counts;
        std::vector<Point3d*> centreTable;
        std::vector<std::vector<Polyline>> strings;
        std::vector<std::vector<std::vector<char>>> stringValid;
        std::vector<std::vector<Point3d*>> stringTables;
        std::vector<Point3d**> table;
    };
    FibreWork m_fibre;

    std::map<int, FiberPathData> m_fibreGroups;
    double m_reefLuffHeight = 0.0;
    double m_reefLeechHeight = 0.0;
};
