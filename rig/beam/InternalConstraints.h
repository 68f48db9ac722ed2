// Ties between node pairs of a rig's structural model: the first node's displacements
// follow the second's, and the constraint's type says which rotations follow too.
#pragma once

#include "platform/Object.h"

#include <vector>

class CArchive;

class InternalConstraints : public CObject {
    DECLARE_SERIAL(InternalConstraints)

public:
    // Stored as an int32.
    enum ConstraintType : int {
        // Rotations about y and z tied, free about x: a spar fixed to its mast.
        FreeAboutX = 0,
        // Rotations about x and z tied, free about y: a jumper strut.
        FreeAboutY = 1,
        // No rotation tied: a boom on its gooseneck.
        BoomBallJoint = 2,
        // No rotation tied: a gaff or yard on its mast, and whatever joins a gaff.
        GaffBallJoint = 3,
    };
    struct Constraint {
        int node0Id = -1;
        int node1Id = -1;
        ConstraintType type = FreeAboutX;
    };

    InternalConstraints() = default;
    InternalConstraints(const InternalConstraints& other) : CObject(), constraints(other.constraints) {}
    InternalConstraints& operator=(const InternalConstraints& other)
    {
        CopyFromRef(other);
        return *this;
    }
    ~InternalConstraints() override = default;
    void CopyFromRef(const InternalConstraints& other) { constraints = other.constraints; }

    // Returns how many constraints are held afterwards.
    int add(int node0Id, int node1Id, ConstraintType type);
    std::vector<Constraint>& GetConstraints() { return constraints; }

    // A count, then two node ids and the type each. The class record is read
    // leniently: a record naming another class, or one that cannot be read, gives the
    // oldest form (two ids, a tie free about x); only running out of data and misuse
    // of the archive are passed on.
    void Serialize(CArchive& ar) override;

private:
    std::vector<Constraint> constraints;
};
