// Nodes of the structural model and their stored form.
#include "rig/beam/Node.h"

#include "platform/Archive.h"
#include "platform/StoredRecord.h"

// Copies a structural node, gives access to its rotation about an axis and its buckling vectors,
// and stores and reloads it. Since schema 6 the fields travel as one record of fixed size, while
// older schemas are read field by field, each adding to the one before.
IMPLEMENT_SERIAL(Node, CObject, VERSIONABLE_SCHEMA | 6)

Node::Node(const Point3d& p, bool s) : position(p), supported(s), finalPosition(p) {}

Node::Node(const Node& other) : CObject() { CopyFromRef(other); }

Node& Node::operator=(const Node& other)
{
    CopyFromRef(other);
    return *this;
}

void Node::CopyFromRef(const Node& other)
{
    if (this == &other)
        return;
    position = other.position;
    theta = other.theta;
    moment = other.moment;
    supported = other.supported;
    nodeId = other.nodeId;
    buckled = other.buckled;
    weightLoad = other.weightLoad;
    sailLoad = other.sailLoad;
    externalLoad = other.externalLoad;
    dragLoad = other.dragLoad;
    finalPosition = other.finalPosition;
    finalLoad = other.finalLoad;
    for (int i = 0; i < kBucklingVectors; ++i)
        bucklingVectors[i] = other.bucklingVectors[i];
}

double Node::getAngularDeformation(const Point3d& axis) const
{
    // A dot product, so the axis length scales the result: a y rotation of 0.02 against the axis
    // (0, 2, 0) gives 0.04.
    return theta.x * axis.x + theta.y * axis.y + theta.z * axis.z;
}

Point3d Node::GetBucklingVec(int mode) const
{
    // Modes count from 1 and the array from 0, so mode 8 reads element 7.
    return mode >= 1 && mode <= 8 ? bucklingVectors[mode - 1] : Point3d();
}

void Node::SetBucklingVec(const Point3d& v, int mode)
{
    if (mode >= 1 && mode <= 8)
        bucklingVectors[mode - 1] = v;
}

namespace {

// A node's stored form since schema 6: five points, the support flag, the moment, the
// id, three loads, the buckled flag, the buckling vectors and the drag load.
constexpr size_t kNodeRecordBytes =
    5 * sizeof(Point3d) + 1 + sizeof(Point3d) + sizeof(int) + 3 * sizeof(Point3d) + 1 +
    Node::kBucklingVectors * sizeof(Point3d) + sizeof(Point3d);

} // namespace

void Node::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(Node));
    // With points of three 8-byte doubles the record is 462 bytes. The byte count, the Put calls
    // and the Take calls describe one layout and must change together.
    platform::StoredRecord<kNodeRecordBytes> record;
    if (ar.IsStoring()) {
        record.Put(position, finalPosition, Point3d(), finalLoad, theta, supported, moment, nodeId);
        record.Put(weightLoad, sailLoad, externalLoad, buckled);
        for (const Point3d& v : bucklingVectors)
            record.Put(v);
        record.Put(dragLoad).Write(ar);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    Point3d reserved;
    if (schema >= 6) {
        record.Read(ar);
        record.Take(position, finalPosition, reserved, finalLoad, theta, supported, moment, nodeId);
        record.Take(weightLoad, sailLoad, externalLoad, buckled);
        for (Point3d& v : bucklingVectors)
            record.Take(v);
        record.Take(dragLoad);
        return;
    }
    // Schemas 4 and 5 read alike. Whatever an older record lacks, the drag load included, keeps
    // the value the node already held.
    ar >> position >> finalPosition >> reserved >> finalLoad >> theta >> supported >> moment >> nodeId;
    if (schema >= 2)
        ar >> weightLoad >> sailLoad >> externalLoad;
    if (schema >= 3)
        ar >> buckled;
    if (schema >= 4)
        for (Point3d& v : bucklingVectors)
            ar >> v;
}
