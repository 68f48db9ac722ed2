// Nodes of the structural model and their stored form.
#include "rig/beam/Node.h"

#include "platform/Archive.h"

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
    return theta.x * axis.x + theta.y * axis.y + theta.z * axis.z;
}

Point3d Node::GetBucklingVec(int mode) const
{
    return mode >= 1 && mode <= 8 ? bucklingVectors[mode - 1] : Point3d();
}

void Node::SetBucklingVec(const Point3d& v, int mode)
{
    if (mode >= 1 && mode <= 8)
        bucklingVectors[mode - 1] = v;
}

void Node::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(Node));
    if (ar.IsStoring()) {
        ar << position << finalPosition << Point3d() << finalLoad << theta << supported << moment << nodeId;
        ar << weightLoad << sailLoad << externalLoad << buckled;
        for (const Point3d& v : bucklingVectors)
            ar << v;
        ar << dragLoad;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    Point3d reserved;
    ar >> position >> finalPosition >> reserved >> finalLoad >> theta >> supported >> moment >> nodeId;
    if (schema >= 2)
        ar >> weightLoad >> sailLoad >> externalLoad;
    if (schema >= 3)
        ar >> buckled;
    if (schema >= 4)
        for (Point3d& v : bucklingVectors)
            ar >> v;
    if (schema >= 6)
        ar >> dragLoad;
}
