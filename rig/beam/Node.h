// One node of the rig's structural model: its position, the loads put on it, whether
// a support holds it, and what the last solve made of it (final position, load,
// rotations, moments, buckling modes). Metres, newtons, radians.
#pragma once

#include "geometry/Point3d.h"
#include "platform/Object.h"

class CArchive;

class Node final : public CObject {
    DECLARE_SERIAL(Node)

public:
    static constexpr int kBucklingVectors = 9;

    Node() = default;
    // A node at p, its final position p as well.
    Node(const Point3d& p, bool supported);
    Node(const Node& other);
    Node& operator=(const Node& other);
    ~Node() override = default;
    void CopyFromRef(const Node& other);

    Point3d getPosition() const { return position; }
    void setPosition(const Point3d& p) { position = p; }
    Point3d getTheta() const { return theta; }
    void setTheta(const Point3d& t) { theta = t; }
    Point3d getMoment() const { return moment; }
    void setMoment(const Point3d& m) { moment = m; }
    Point3d getFinalPos() const { return finalPosition; }
    void setFinalPos(const Point3d& p) { finalPosition = p; }
    Point3d getFinalLoad() const { return finalLoad; }
    void setFinalLoad(const Point3d& l) { finalLoad = l; }
    Point3d GetWeightLoad() const { return weightLoad; }
    void SetWeightLoad(const Point3d& l) { weightLoad = l; }
    Point3d GetSailLoad() const { return sailLoad; }
    void SetSailLoad(const Point3d& l) { sailLoad = l; }
    Point3d GetExternalLoad() const { return externalLoad; }
    void SetExternalLoad(const Point3d& l) { externalLoad = l; }
    Point3d GetDragLoad() const { return dragLoad; }
    void SetDragLoad(const Point3d& l) { dragLoad = l; }
    bool getIsSupported() const { return supported; }
    void setIsSupported(bool s) { supported = s; }
    bool GetBuckled() const { return buckled; }
    void SetBuckled(bool b) { buckled = b; }
    int getNodeID() const { return nodeId; }
    void setNodeID(int id) { nodeId = id; }

    // Final position less position.
    Point3d getDisplacement() const { return finalPosition - position; }
    // Weight, sail, external and drag loads together.
    Point3d getLoad() const { return weightLoad + sailLoad + externalLoad + dragLoad; }
    // The rotation along the given axis (the axis is not normalised).
    double getAngularDeformation(const Point3d& axis) const;
    // Modes 1 to 8; the zero vector for any other mode. The ninth vector is stored
    // and copied but no mode reaches it.
    Point3d GetBucklingVec(int mode) const;
    void SetBucklingVec(const Point3d& v, int mode);

    // Schema 6: position, final position, three reserved zero doubles, final load,
    // rotation, supported, moment, id, then by schema the three loads, the buckled
    // flag, the buckling vectors and the drag load.
    void Serialize(CArchive& ar) override;

private:
    Point3d position;
    Point3d theta;
    Point3d moment;
    bool supported = false;
    int nodeId = -1;
    bool buckled = false;
    Point3d weightLoad;
    Point3d sailLoad;
    Point3d externalLoad;
    Point3d dragLoad;
    Point3d finalPosition;
    Point3d finalLoad;
    Point3d bucklingVectors[kBucklingVectors];
};
