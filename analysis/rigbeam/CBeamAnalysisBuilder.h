// Builds the beam and cable model of a rig out of its spars and wires: places the nodes
// along a spar, ties spars and wire ends to the mast or the gaff, names the mast's key
// nodes, turns the model for heel, and finds the sails that act on the rig by role.
// Metres in the model frame (x fore and aft, y across, z up).
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "rig/beam/BeamElem.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "rig/beam/InternalConstraints.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CableProperties;
class CRigData;
class CRigSpreader;
class MastCore;
class RigCable;
class StructAnalysisFEM;

class CBeamAnalysisBuilder : public CBeamAnalysisBase {
public:
    // How the first node of a spar polyline is tied to another spar when it does not
    // fall on an existing node.
    enum RigAttachmentType : int { NotTied = 0, TiedToMast = 1, TiedToGaff = 2 };

    CBeamAnalysisBuilder();
    // Neither the sails nor the rig are owned; both must outlive the builder. The sails
    // are taken as TakeSails takes them.
    CBeamAnalysisBuilder(std::vector<StructAnalysisFEM*> sails, CRigData* rig);
    // The base part and the same sail pointers.
    CBeamAnalysisBuilder(const CBeamAnalysisBuilder& other);
    CBeamAnalysisBuilder& operator=(const CBeamAnalysisBuilder&) = delete;
    ~CBeamAnalysisBuilder() override;

    std::vector<HalyardLock> GetHalyardLock() override { return CBeamAnalysisBase::GetHalyardLock(); }

    // Turns every node's positions and its sail, weight, external and final loads about
    // the y axis through `centre` (radians); drag loads, rotations and moments stay.
    void RotateYAbout(double angle, const Point3d& centre);

    // --- Sails, looked up in list order; null when none matches ---------------------------
    // Types 4 (gaff) and 7 (dhow) are neither mainsails nor topsails here.
    int GetNumSails() const { return static_cast<int>(sails.size()); }
    StructAnalysisFEM* GetSail(int i) const;
    const std::vector<StructAnalysisFEM*>& GetSails() const { return sails; }
    StructAnalysisFEM* GetMainsail(int n) const;
    StructAnalysisFEM* GetHeadsail(int n) const;
    StructAnalysisFEM* GetSpinnaker() const;
    StructAnalysisFEM* GetMainsailByMastIndex(int m) const;
    StructAnalysisFEM* GetTopsailByMastIndex(int m) const;
    StructAnalysisFEM* GetHeadsailByForestayIndex(int mount, bool fisherman) const;
    // By the stay's index on its mast; the rig maps each sail's mount to (mast, stay).
    StructAnalysisFEM* GetHeadsailByForestayIndex(int stay, int mast, bool fisherman) const;
    // The main or gaff-low sail of the mast, else a headsail whose stay runs forward from
    // that mast's boom.
    StructAnalysisFEM* GetSailByBoomIndex(int k) const;

    // --- The whole model ------------------------------------------------------------------
    // Empties the model and builds every spar and wire of the rig, chords no longer than
    // L metres; with sails, the sails' analyses add their edge nodes and stays carry
    // their headsails' luffs. The mast data and the model's wire list must be set
    // (Init); no loads are applied. An L shorter than twice the node tolerance (or no
    // number) leaves the model empty with a build error naming both, so that the
    // analysis refuses to run.
    void BuildSparsAndCables(double L, bool withSails);
    // Every spar of every mast of the analysis, mast by mast: mast, cranes, then (with
    // the flag) spreaders, diamonds and jumpers, the gaff and its yards, the boom.
    void BuildSolidElements(double L, bool withSpreaders);
    // The enabled wires as wire elements, after the spars they end on; then the
    // shroud offset.
    void BuildCableElements(bool withSails);
    // A stay with nodes where the headsail's luff acts on it: the luff itself with
    // `wholeLuff`, else the luff nodes carried onto the stay's chord. Like every wire
    // build below, what it learns of the wire (element ids, beam data id, polyline) is
    // written into the wire passed, which should be the model's own list entry: a wire
    // is known by its place, never looked up again by its name, which two wires may share.
    void BuildFullForestay(RigCable& cable, StructAnalysisFEM* headsail, const CString& name, bool wholeLuff);

    // Appends one line per failure recorded while building (a tie that could not be
    // made where the model needs one), then one per sail left out when the sails were
    // taken; true when it appended any. Like the other checks it never clears the
    // message.
    bool CheckForBuildErrors(CString& messages) const;

protected:
    // Takes the sails the model is built from, in their order. A sail whose mesh lacks
    // its corners (no mesh, no nodes, or a corner index outside them), or that has a
    // node beyond the model's reach, is left out: its place reads null and a line
    // naming it stays among the build errors, which then keep the model from the
    // solver. Every later read of a sail's corners and nodes may take them as there.
    void TakeSails(std::vector<StructAnalysisFEM*> given);

    // --- Spar polylines ------------------------------------------------------------------
    // Inserts the curve's crossing with the plane at height z into the node list, unless
    // a node lies within the tolerance of it; false when the list is empty or the curve
    // does not reach z. The search starts at segment `from`: the caller's word that no
    // segment before it reaches z.
    bool InsertAtZ(std::vector<Point3d>& nodeList, const Point3d* curve, int count, double z, Point3d& crossing,
                   int from = 0);
    // Splits every chord longer than L into equal parts, the new points projected onto
    // the curve; inserted points are not split again.
    void SubDivideNodes(double L, const Point3d* curve, int count, std::vector<Point3d>& nodeList);
    // The first crossing of the curve's segments with the plane through the point
    // normal to the curve's chord; the point itself when no segment meets the plane.
    Point3d GetCorrespondingPoint(const Point3d* curve, int count, const Point3d& chordPoint);
    // The nodes and elements of one spar: one section per point, each element the mean
    // of its two ends' sections; nothing for fewer than two points or a count mismatch.
    void AddSolidPolyline(const std::vector<Point3d>& points, const std::vector<Point2d>& sections,
                          BeamElem::Type type, RigAttachmentType tie, bool swapSections, bool firstSupported,
                          int mastIndex, bool newTieNode, const char* keyName, int partIndex);

    // --- Ties ----------------------------------------------------------------------------
    // Of each mast's candidate, the nearest to p (the first of equals); -1 and mast 0
    // when no mast has one.
    int FindClosestMastNodeAtZ(const Point3d& p, int& mastIndex) const;
    int FindClosestGaffNodeAtP(const Point3d& p, int& mastIndex) const;
    int FindClosestBoomNodeAtP(const Point3d& p, int& mastIndex) const;
    // Ties the node (or a new node at it, constrained to it) to the mast node level with
    // it by an attachment element; false, nothing added, when no mast node is level with
    // it or, unless skipped, it lies outside the mast section's box.
    bool AddMastAttachment(int nodeId, bool newNode, bool skipSectionCheck,
                           InternalConstraints::ConstraintType constraint);
    // The node at p, or a new node at p tied to the mast; -1, the new node removed, when
    // the tie fails.
    int AddMastAttachment(const Point3d& p, bool newNode, bool skipSectionCheck);
    void AddGaffAttachment(int nodeId, bool newNode, InternalConstraints::ConstraintType constraint);
    // The gaff node nearest p, shared by a wire end; nothing is added.
    int AddGaffAttachment(const Point3d& p);
    // Names mast m's step node: its base node, or a node at the offset step tied to the
    // base. A failed tie leaves the step unnamed and records a build error.
    void AddMastStepLink(int m);

    // --- Key nodes and heel ----------------------------------------------------------------
    void AssignKeyNodeIndices(int m);
    // The height of the head of mast m's mainsail, when sail forces are included and
    // that sail has results.
    bool MainsailHeadHeight(int m, double& z) const;
    // Turns weight, external and drag loads about x through the heeling reference point
    // by the heel (radians); positions stay. Nothing for a heel of 0 or less.
    void ApplyHeel();

    // --- Wires (the luff-sag model's stay) ------------------------------------------------------
    // A wire end's node by what it is attached to (RigCable::Attachment); true when the
    // end is tied to a spar or a free point, false for a deck end and when nothing was
    // found (the id then untouched, or -1 for a boom end).
    bool AddCableNode(const Point3d& p, int& nodeId, int attachment, bool newNode);
    // A wire through the points (at least two): its nodes, one wire element per chord,
    // its entry in the cable map under the key name, and its polyline in model units.
    void AddCablePolyline(RigCable& cable, const std::vector<Point3d>& points, const char* keyName);
    // Moves the end-1 nodes of each mast's diagonal pair just above its spreaders fore
    // and aft by the mast's shroud offset.
    void ApplyShroudLongitudinalOffset();

    // --- Gaff ---------------------------------------------------------------------------
    // Each gaff's twist, degrees in [0, 360), from the head of its gaff topsail (from
    // the clew) or else of its gaff-low sail (from the head-luff corner).
    void SetGaffAngles();

    // The mast data of rig mast m; null when the analysis has none.
    CBeamAnalysisMastData* FindMastData(int m);
    // The rig's main mast for 0, extra mast m for m > 0; null when there is none.
    MastCore* StrutOwner(int m) const;
    // The z (metres, absolute) of mast m's centre line at model height h along it, h
    // truncated to whole model units.
    double MastHeightAt(int m, double h) const;
    // The first node of mast m's key polyline level with z (within the node
    // tolerance), as Nodes::GetNodeOnKeyNodePolylineAtZRef gives it; -1 when none.
    int MastNodeAtZ(int m, double z) const;
    // Between these, the rig is taken not to change: what a build asks of it and of
    // the masts' nodes is kept (BuildSparsAndCables opens and closes its own).
    void OpenBuildContext();
    void CloseBuildContext() noexcept;

    // The node at p (the first in container order within the tolerance), as
    // Nodes::getNode gives it; the position index keeps chains of thousands of nodes from
    // going quadratic. Code that moves, reorders or clears nodes invalidates the index.
    bool FindNodeAt(const Point3d& p, Node& out) const;
    // The same node in place, or null: valid until the next node is added or removed.
    const Node* NodeAt(const Point3d& p) const;
    void InvalidatePositionIndex() const;
    void RecordBuildError(const CString& line) { buildErrors.push_back(line); }
    void ClearBuildErrors() { buildErrors.clear(); }
    void CopyBuildErrors(const CBeamAnalysisBuilder& other) { buildErrors = other.buildErrors; }

    std::vector<StructAnalysisFEM*> sails;

    // --- Spreaders, diamonds and jumpers --------------------------------------------------
    void BuildSpreaders(double L, int m);
    void BuildSpreader(CRigSpreader& strut, double L, int i, int m);
    void BuildDiamonds(double L, int m);
    void BuildJumpers(double L, int m);
    // One strut side from the mast outward, its section running linearly from inner to
    // outer, tied to the mast at its root; a curved strut is resampled by L.
    void BuildSpreaderNodes(std::vector<Point3d> points, Point2d inner, Point2d outer, double L, BeamElem::Type type,
                            const char* keyName, int partIndex, int mastIndex);
    // Both sides of a spreader or diamond strut, port first.
    void BuildStrutSides(CRigSpreader& strut, double L, int i, int m, BeamElem::Type type, const CString& portName,
                         const CString& starboardName);

    // --- Gaff, yards and boom ----------------------------------------------------------------
    std::vector<Point3d> BuildUpperGaffNodes(double L, int m);
    std::vector<Point3d> BuildLowerGaffNodes(double L, int m);
    void BuildGaff(double L, int m);
    void BuildTopsailYard(double L, int m);
    void BuildJackYard(double L, int m);
    void BuildBoom(double L, int m);

    // --- Mast and cranes --------------------------------------------------------------------
    // Heights (metres, absolute) that must become mast nodes, in a fixed order, neither
    // sorted nor cleaned.
    std::vector<double> GetMastInsertionPointHeights(int m);
    std::vector<Point3d> BuildMastPoints(double L, int m);
    std::vector<Point2d> BuildMastSection(const std::vector<Point3d>& nodeList, int m);
    void BuildMast(double L, int m);
    void BuildCrane(int m);

    // --- Wires ----------------------------------------------------------------------------
    // A wire between its two end points; false, nothing kept, when an end found no node.
    bool BuildStraightCable(RigCable& cable);
    // Removes the nodes appended since the container held `nodeCount`, with the elements
    // on them: a wire left out leaves nothing of itself behind.
    void RemoveNodesFrom(size_t nodeCount);

private:
    // Returns the candidate's id, or -1, for one mast.
    template <typename Candidate>
    int FindClosestNode(const Point3d& p, int& mastIndex, Candidate candidate) const;
    void RefreshPositionIndex() const;
    // The slot of the cell's key in positionCells: the key's own, or the empty one where
    // it would go.
    size_t PositionCellSlot(long long key) const;
    // The attachment element from the spar node to the node (or to a new node at p,
    // constrained to the node).
    void TieWithAttachment(int nodeId, const Point3d& p, bool newNode, int sparNodeId, double sectionLong,
                           double sectionTran, int mast, InternalConstraints::ConstraintType constraint);

    // What a build asks of the rig and of its own masts again and again, kept only
    // while BuildSparsAndCables runs: the rig may change between builds.
    struct BuildContext;
    // The masts' nodes by height follow their key polylines and positions: dropped
    // whenever those may change; with a name, only a mast's whose polyline that is.
    void DropMastHeightIndex(const char* polylineName = nullptr) const;

    std::vector<CString> buildErrors;
    // One line per sail TakeSails left out; kept across builds, as the sails are.
    std::vector<CString> sailsLeftOut;
    std::unique_ptr<BuildContext> buildContext;
    // Node tolerance cells to container positions; checked against the container on use.
    // Open addressing over the cells' keys (a power of two of slots, at most half full):
    // each cell names its last indexed node, and positionNext leads from a node to the
    // one indexed before it in the same cell. No allocation per node or per cell.
    struct PositionCell {
        long long key = 0;
        int last = -1; // -1: an empty slot
    };
    mutable std::vector<PositionCell> positionCells;
    mutable std::vector<int> positionNext;
    // Each indexed node's position when it was indexed: a node that has moved since
    // sends the search back to index the list again.
    mutable std::vector<Point3d> indexedPositions;
    mutable size_t positionCellCount = 0;
    mutable size_t indexedCount = 0;
    mutable int indexedTailId = -1;
};
