// The nodes of a rig's structural model: found by id through a lazily rebuilt index,
// by position within the node tolerance, or by key name; key polylines name the nodes
// of a mast, stay or spreader in order along it.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/beam/IDManager.h"
#include "rig/beam/Node.h"
#include "rig/beam/NodeIndices.h"
#include "rig/beam/RecycledMapNodes.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class CArchive;

class Nodes : public CObject {
    DECLARE_SERIAL(Nodes)

public:
    // Metres: positions closer than this are one node.
    static constexpr double NODETOL = 0.01;
    static double GetNodeTol() { return NODETOL; }

    Nodes() = default;
    Nodes(const Nodes& other);
    Nodes& operator=(const Nodes& other);
    ~Nodes() override = default;
    void CopyFromRef(const Nodes& other);

    // Gives the node a fresh id (written into the argument too), appends a copy and
    // returns the id. With no id left, -1, reported, and nothing appended or changed.
    int addNode(Node& node);
    // The same for a new node at p, made in its place in the container.
    int addNode(const Point3d& p, bool supported);
    bool removeNode(int id);
    // False, the output untouched, when the id is unknown.
    bool getNode(int id, Node& out) const;
    // The node's position alone, without copying the node; false, the output
    // untouched, when the id is unknown.
    bool GetNodePosition(int id, Point3d& out) const;
    bool SetNode(const Node& node);
    int getNodeIndexFromID(int id) const;
    // The first node in list order within the tolerance of p.
    bool getNode(const Point3d& p, Node& out) const;
    bool isNode(const Point3d& p) const;
    // Whether the id manager holds the id.
    bool isNode(int id) const { return idManager.isID(id); }
    // The nearest node's id, the earlier on a tie; -1 for no nodes.
    int GetClosestNode(const Point3d& p) const;

    void AddKeyNodeID(const CString& name, int id) { recycledIds.Set(keyNodeIds, name, id); }
    int GetKeyNodeID(const CString& name) const;
    bool GetKeyNode(const CString& name, Node& out) const;
    bool GetKeyNodePosition(const CString& name, Point3d& out) const;
    void SetKeyNodePolyline(const CString& name, std::vector<int> ids)
    {
        recycledPolylines.Set(keyNodePolylines, name, std::move(ids));
    }
    std::vector<int> GetKeyNodePolyline(const CString& name) const;
    bool GetHasKeyNodePolyline(const CString& name) const { return keyNodePolylines.count(name) != 0; }
    void EraseKeyNodePolyline(const CString& name) { keyNodePolylines.erase(name); }
    const std::map<CString, int>& GetKeyNodeIds() const { return keyNodeIds; }
    const std::map<CString, std::vector<int>>& GetKeyNodePolylines() const { return keyNodePolylines; }
    // The first or last node's position; zero for an empty or unknown polyline.
    Point3d GetKeyPolylineStartPoint(const CString& name) const;
    Point3d GetKeyPolylineEndPoint(const CString& name) const;
    // The first node of the polyline whose height is within the tolerance of z; -1.
    int GetNodeOnKeyNodePolylineAtZRef(double z, const CString& name) const;
    // The polyline's node nearest p (the earlier on a tie), and t the unclamped
    // parameter of p's projection on the chord from its first to its last node; -1
    // with t untouched for an empty or unknown polyline.
    int GetClosestNodeOnKeyNodePolyline(const Point3d& p, const CString& name, double& t) const;
    int GetClosestNodeOnKeyNodePolyline(const Point3d& p, const CString& name) const;
    // The first polyline, by name, running from start to end within the tolerance.
    bool GetNodePolylineByEndPoints(const Point3d& start, const Point3d& end, CString& name) const;

    // Moves the supported nodes to the tail, as the solver takes them; returns how
    // many there are.
    int SortSupportedNodes();

    // Changes made through this list do not refresh the id index.
    std::vector<Node>& getNodes() { return nodes; }
    const std::vector<Node>& getNodes() const { return nodes; }
    void clear();

    NodeIndices& getKeyNodeIndices() { return keyNodeIndices; }
    int getNodeID(int slot) const { return keyNodeIndices.getNodeIndex(slot); }
    int getNodeType(int value) const { return keyNodeIndices.getNodeType(value); }
    bool isNodeType(int slot) const { return keyNodeIndices.isNodeSet(slot); }
    bool getNodeFromType(int slot, Node& out) const;

    // The id manager, the nodes, the key node ids and polylines; the key-node slots
    // are not stored.
    void Serialize(CArchive& ar) override;

private:
    // Makes a node from the arguments at the end, under a fresh id; -1, reported, and
    // nothing made when no id is left.
    template <class... Args>
    int emplaceNode(Args&&... args);
    void BuildIndexMap() const;
    // Records the node at slot under its id; an id indexed already keeps its slot.
    void IndexNode(int id, int slot) const;
    // The slot indexed under the id, -1 for none.
    int SlotOf(int id) const;
    const Node* find(int id) const;
    // The stored polyline itself, null when there is none: lookups walk it in place.
    const std::vector<int>* FindKeyNodePolyline(const CString& name) const;

    IDManager idManager;
    // The builder looks nodes up by id many times a node: the ids a model hands out (0
    // up to a few times the node count) index a plain table, any other id is hashed.
    mutable std::vector<int> denseSlots;
    mutable std::unordered_map<int, int> sparseSlots;
    std::vector<Node> nodes;
    NodeIndices keyNodeIndices;
    mutable bool indexMapDirty = true;
    std::map<CString, int> keyNodeIds;
    std::map<CString, std::vector<int>> keyNodePolylines;
    rigbeam::RecycledMapNodes<std::map<CString, int>> recycledIds;
    rigbeam::RecycledMapNodes<std::map<CString, std::vector<int>>> recycledPolylines;
};
