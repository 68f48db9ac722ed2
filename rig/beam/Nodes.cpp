// The node container: ids, lookups by id, position and key name, and the stored form.
#include "rig/beam/Nodes.h"

#include "geometry/GeomUtil.h"
#include "platform/Archive.h"
#include "rig/beam/BeamArchive.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Keeps the model's nodes in a vector and finds them by id, position or key name. An id lookup
// goes through an index made of a plain table and a hash, which is rebuilt first if the dirty flag
// is set. Adding a node extends an index that is up to date, while copying, removing and sorting
// raise the flag and leave the rebuild to the next id lookup. Key names and polylines hold ids
// rather than vector slots, so they stay good when nodes are reordered. Position lookups scan the
// vector and need no index.
IMPLEMENT_SERIAL(Nodes, CObject, VERSIONABLE_SCHEMA | 1)

Nodes::Nodes(const Nodes& other) : CObject() { CopyFromRef(other); }

Nodes& Nodes::operator=(const Nodes& other)
{
    CopyFromRef(other);
    return *this;
}

void Nodes::CopyFromRef(const Nodes& other)
{
    if (this == &other)
        return;
    idManager = other.idManager;
    nodes = other.nodes;
    keyNodeIndices = other.keyNodeIndices;
    keyNodeIds = other.keyNodeIds;
    keyNodePolylines = other.keyNodePolylines;
    // The index is left out of the copy and rebuilt from the copied nodes on the next id lookup.
    denseSlots.clear();
    sparseSlots.clear();
    indexMapDirty = true;
}

void Nodes::BuildIndexMap() const
{
    if (!indexMapDirty)
        return;
    denseSlots.clear();
    sparseSlots.clear();
    // An id held twice finds its earlier node.
    for (size_t i = 0; i < nodes.size(); ++i)
        IndexNode(nodes[i].getNodeID(), static_cast<int>(i));
    indexMapDirty = false;
}

// The limit stops one large id from blowing up the table: with 10 nodes it is 104, so ids 0 to 103
// go to the table, while 104 or a negative id is hashed. The table at least doubles when it grows,
// up to the limit, so ids arriving in sequence seldom resize it. New cells hold -1 for empty. Both
// the test for a negative cell and emplace leave an existing entry alone, which is how the earlier
// node wins.
void Nodes::IndexNode(int id, int slot) const
{
    const size_t limit = 4 * nodes.size() + 64;
    if (id >= 0 && static_cast<size_t>(id) < limit) {
        const size_t at = static_cast<size_t>(id);
        if (at >= denseSlots.size())
            denseSlots.resize(std::min(limit, std::max(2 * denseSlots.size(), at + 1)), -1);
        if (denseSlots[at] < 0)
            denseSlots[at] = slot;
        return;
    }
    sparseSlots.emplace(id, slot);
}

int Nodes::SlotOf(int id) const
{
    // The table only grows, so an id hashed once was hashed before any later copy of
    // it reached the table: the hashed slot is the earlier.
    if (!sparseSlots.empty()) {
        const auto it = sparseSlots.find(id);
        if (it != sparseSlots.end())
            return it->second;
    }
    if (id >= 0 && static_cast<size_t>(id) < denseSlots.size())
        return denseSlots[static_cast<size_t>(id)];
    return -1;
}

const Node* Nodes::find(int id) const
{
    BuildIndexMap();
    const int slot = SlotOf(id);
    // A caller can shorten the list through getNodes() without raising the dirty flag, so a slot
    // past the end is answered with null instead of being read.
    if (slot < 0 || slot >= static_cast<int>(nodes.size()))
        return nullptr;
    return &nodes[static_cast<size_t>(slot)];
}

// Takes the id before touching the vector, so running out of ids leaves the list and the index as
// they were. The node must be in the vector before it is indexed, since its slot is the new size
// less one.
template <class... Args>
int Nodes::emplaceNode(Args&&... args)
{
    const int id = idManager.takeNextID("node");
    if (id == IDManager::defaultID)
        return id;
    nodes.emplace_back(std::forward<Args>(args)...).setNodeID(id);
    // A model is built by adding and looking up in turn: a map that is up to date takes
    // the new node as it comes instead of being rebuilt whole on the next lookup.
    if (!indexMapDirty)
        IndexNode(id, static_cast<int>(nodes.size() - 1));
    return id;
}

int Nodes::addNode(Node& node)
{
    const int id = emplaceNode(node);
    if (id != IDManager::defaultID)
        node.setNodeID(id);
    return id;
}

int Nodes::addNode(const Point3d& p, bool supported) { return emplaceNode(p, supported); }

bool Nodes::removeNode(int id)
{
    const Node* n = find(id);
    if (n == nullptr)
        return false;
    idManager.removeID(id);
    nodes.erase(nodes.begin() + (n - nodes.data()));
    // The erase moved each later node down one slot, so the whole index is stale. Key names,
    // polylines and key-node slots are not searched for the removed id; looking up a node through
    // them then fails as for any unknown id.
    indexMapDirty = true;
    return true;
}

bool Nodes::getNode(int id, Node& out) const
{
    const Node* n = find(id);
    if (n == nullptr)
        return false;
    out = *n;
    return true;
}

bool Nodes::GetNodePosition(int id, Point3d& out) const
{
    const Node* n = find(id);
    if (n == nullptr)
        return false;
    out = n->getPosition();
    return true;
}

bool Nodes::SetNode(const Node& node)
{
    const Node* n = find(node.getNodeID());
    if (n == nullptr)
        return false;
    // The new node carries the id it was found by, so the index still fits and need not be marked
    // dirty.
    nodes[static_cast<size_t>(n - nodes.data())] = node;
    return true;
}

int Nodes::getNodeIndexFromID(int id) const
{
    BuildIndexMap();
    return SlotOf(id);
}

bool Nodes::getNode(const Point3d& p, Node& out) const
{
    // The comparison is strict: a node exactly NODETOL away does not match. The first match ends
    // the scan, even if a later node is nearer; GetClosestNode finds the nearest.
    for (const Node& n : nodes)
        if ((n.getPosition() - p).norm() < NODETOL) {
            out = n;
            return true;
        }
    return false;
}

bool Nodes::isNode(const Point3d& p) const
{
    Node scratch;
    return getNode(p, scratch);
}

int Nodes::GetClosestNode(const Point3d& p) const
{
    int best = -1;
    double bestDistance = 0.0;
    for (const Node& n : nodes) {
        const double d = (n.getPosition() - p).norm();
        if (best == -1 || d < bestDistance) {
            best = n.getNodeID();
            bestDistance = d;
        }
    }
    return best;
}

int Nodes::GetKeyNodeID(const CString& name) const
{
    const auto it = keyNodeIds.find(name);
    return it == keyNodeIds.end() ? -1 : it->second;
}

bool Nodes::GetKeyNode(const CString& name, Node& out) const
{
    const auto it = keyNodeIds.find(name);
    return it != keyNodeIds.end() && getNode(it->second, out);
}

bool Nodes::GetKeyNodePosition(const CString& name, Point3d& out) const
{
    const auto it = keyNodeIds.find(name);
    return it != keyNodeIds.end() && GetNodePosition(it->second, out);
}

std::vector<int> Nodes::GetKeyNodePolyline(const CString& name) const
{
    const std::vector<int>* ids = FindKeyNodePolyline(name);
    return ids == nullptr ? std::vector<int>() : *ids;
}

const std::vector<int>* Nodes::FindKeyNodePolyline(const CString& name) const
{
    const auto it = keyNodePolylines.find(name);
    return it == keyNodePolylines.end() ? nullptr : &it->second;
}

// A node at the origin gives the same zero point as a missing polyline, so a caller who must tell
// them apart has to check the name first.
Point3d Nodes::GetKeyPolylineStartPoint(const CString& name) const
{
    const std::vector<int> ids = GetKeyNodePolyline(name);
    Node n;
    return !ids.empty() && getNode(ids.front(), n) ? n.getPosition() : Point3d();
}

Point3d Nodes::GetKeyPolylineEndPoint(const CString& name) const
{
    const std::vector<int> ids = GetKeyNodePolyline(name);
    Node n;
    return !ids.empty() && getNode(ids.back(), n) ? n.getPosition() : Point3d();
}

// Only the polyline's own nodes are compared, not points between them, so a height that falls
// between two nodes gives -1. Ids that no longer name a node are passed over.
int Nodes::GetNodeOnKeyNodePolylineAtZRef(double z, const CString& name) const
{
    const std::vector<int>* ids = FindKeyNodePolyline(name);
    if (ids == nullptr)
        return -1;
    for (int id : *ids) {
        const Node* n = find(id);
        if (n != nullptr && std::abs(n->getPosition().z - z) < NODETOL)
            return id;
    }
    return -1;
}

int Nodes::GetClosestNodeOnKeyNodePolyline(const Point3d& p, const CString& name, double& t) const
{
    const std::vector<int>* ids = FindKeyNodePolyline(name);
    if (ids == nullptr)
        return -1;
    int best = -1;
    double bestDistance = 0.0;
    for (int id : *ids) {
        const Node* n = find(id);
        if (n == nullptr)
            continue;
        const double d = (n->getPosition() - p).norm();
        if (best == -1 || d < bestDistance) {
            best = id;
            bestDistance = d;
        }
    }
    if (best == -1)
        return -1;
    const Point3d first = GetKeyPolylineStartPoint(name);
    const Point3d last = GetKeyPolylineEndPoint(name);
    // When both ends coincide, as in a polyline of one node, there is no line to project on: t
    // keeps the caller's value although a node id is returned.
    if ((last - first).norm() > 0.0)
        GeomUtil::FindClosestPointOnLine(first, last, p, t);
    return best;
}

int Nodes::GetClosestNodeOnKeyNodePolyline(const Point3d& p, const CString& name) const
{
    double t = 0.0;
    return GetClosestNodeOnKeyNodePolyline(p, name, t);
}

// Direction counts: a polyline running from end to start does not match. Entries with fewer than
// two ids, or with an end id that names no node, are skipped, and name is written only on a match.
bool Nodes::GetNodePolylineByEndPoints(const Point3d& start, const Point3d& end, CString& name) const
{
    for (const auto& [key, ids] : keyNodePolylines) {
        if (ids.size() < 2)
            continue;
        Node first;
        Node last;
        if (!getNode(ids.front(), first) || !getNode(ids.back(), last))
            continue;
        if ((first.getPosition() - start).norm() < NODETOL && (last.getPosition() - end).norm() < NODETOL) {
            name = key;
            return true;
        }
    }
    return false;
}

// Walks from the back and swaps each supported node to just before the tail gathered so far. The
// node swapped forward is either itself or an unsupported one already visited, so none is missed.
// With S supported and F free, S1 F2 S3 F4 becomes F4 F2 S1 S3 and the result is 2; the free nodes
// may change order.
int Nodes::SortSupportedNodes()
{
    size_t boundary = nodes.size();
    for (size_t i = nodes.size(); i-- > 0;) {
        if (nodes[i].getIsSupported()) {
            std::swap(nodes[i], nodes[boundary - 1]);
            --boundary;
        }
    }
    indexMapDirty = true;
    return static_cast<int>(nodes.size() - boundary);
}

// The dirty flag can stay as it is: an empty index matches an empty list, so nodes added next are
// indexed as they come. The key maps are emptied through their recyclers, which keep the map nodes
// for the next build.
void Nodes::clear()
{
    nodes.clear();
    denseSlots.clear();
    sparseSlots.clear();
    recycledIds.Clear(keyNodeIds);
    recycledPolylines.Clear(keyNodePolylines);
    idManager.clear();
}

bool Nodes::getNodeFromType(int slot, Node& out) const
{
    const int id = keyNodeIndices.getNodeIndex(slot);
    return id != -1 && getNode(id, out);
}

void Nodes::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(Nodes));
    if (ar.IsLoading())
        ar.GetObjectSchema();
    // The id manager is read ahead of the nodes because the loading callback calls on it for each
    // node. Storing and loading share this order, so a change to one side must be made to both.
    idManager.Serialize(ar);
    if (ar.IsStoring()) {
        SerializeVector(ar, nodes);
    } else {
        // Each node read is indexed at once, while its id is still in cache, after
        // the nodes held already; a load cut short leaves every whole node indexed.
        BuildIndexMap();
        SerializeVector(ar, nodes, [this, &ar](const Node& n, size_t slot) {
            IndexNode(n.getNodeID(), static_cast<int>(slot));
            idManager.RequireStoredID(ar, n.getNodeID());
        });
    }
    SerializeMap(ar, keyNodeIds);
    SerializeMap(ar, keyNodePolylines);
}
