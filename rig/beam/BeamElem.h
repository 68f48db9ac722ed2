// One member of the rig's structural model: a straight spar segment, rigid attachment
// or wire between two nodes, with its kind, section, material constants or laminate
// stiffness, preload, end masses and the forces of the last solve. SI units.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class BeamMaterial;
class CableProperties;
class CArchive;
class CompositeMaterial;

class BeamElem : public CObject {
    DECLARE_SERIAL(BeamElem)

public:
    // Stored as an int32; a stored value outside the list is kept as it is.
    enum Type : int {
        MastSegment = 0,
        Crane = 1,
        Attachment = 2,
        Boom = 3,
        Spreader = 4,
        Cable = 5,
        Gaff = 6,
        Diamond = 7,
        Jumper = 8,
        JackYard = 9,
        TopsailYard = 10,
    };

    // Every field 0 or empty, the widest point at mid-depth and no mast.
    BeamElem() = default;
    // A spar, attachment or wire; the solver treats an attachment as rigid (kind 1)
    // and a wire as a cable (kind 2).
    BeamElem(Type type, double sectionLong, double sectionTran, int node0Id, int node1Id, int mastIndex,
             int partIndex);
    // A wire from its properties; kind 3 (tension at the final length) when the wire
    // is tuned by a load reached at its final length.
    BeamElem(const CableProperties& cable, int node0Id, int node1Id);
    // The same wire, always kind 2, with its node ids left for the caller.
    explicit BeamElem(const CableProperties& cable);
    BeamElem(const BeamElem& other);
    BeamElem& operator=(const BeamElem& other);
    ~BeamElem() override = default;

    // Renames a node id a to b and b to a.
    void swap_indices(int a, int b);

    Point3d GetStaticMoment() const { return staticMoment; }
    double GetArea() const { return area; }
    void SetCustomSection(const Point3d& moments, double a)
    {
        staticMoment = moments;
        area = a;
    }
    // A solid or hollow ellipse from the section dimensions and wall; a wire's
    // moments (not its area) are scaled by factor^4.
    void SetComputedSection(double factor);
    void SetMaterial(const BeamMaterial& m, double wall);
    // The laminate's stiffness matrix and mass per metre for a tube of dims (x fore
    // and aft, y across) when useDims, else of the element's own section.
    void SetCompositeMaterial(CompositeMaterial& m, Point2d dims, bool rect, bool useDims);
    // A rectangular tube whose walls along x are of `first` and along y of `second`;
    // rect is not used, the two-laminate section being always rectangular.
    void SetCompositeMaterial(CompositeMaterial& first, CompositeMaterial& second, Point2d dims, bool rect,
                              bool useDims);
    // kg/m: area times density, or the stored mass per metre of a laminate element.
    double GetLinearDensity() const;
    // N: the preload at the element's current length (m), which must exceed a
    // shortening preload.
    double GetPreLoad(double length) const;
    // The moments that bend the element through `angle` (radians) between p0 and p1:
    // +M at node 0, -M at node 1.
    void ComputeYMoments(double angle, const Point3d& p0, const Point3d& p1);
    bool IsSpreaderSection() const { return type == Spreader || type == Diamond; }
    CString GetTypeString() const;
    void SetNode0Weight(double kg) { node0Weight = kg; }
    void SetNode1Weight(double kg) { node1Weight = kg; }

    // The class record, then the fields by schema; the matrix, id and part index are
    // not stored.
    void Serialize(CArchive& ar) override;

    int node0Id = 0;
    int node1Id = 0;
    double sectionTran = 0.0;
    double sectionLong = 0.0;
    double maxWidthPosition = 0.5;
    // 0 beam, 1 attachment, 2 cable, 3 cable tuned to a tension at its final length.
    int solverKind = 0;
    double preload = 0.0;
    bool preloadIsLoad = false;
    double axialForce = 0.0;
    // kg/m3, or kg/m for a laminate element.
    double density = 0.0;
    double youngs = 0.0;
    double shear = 0.0;
    double wallThickness = 0.0;
    double X0 = 0.0;
    double T1 = 0.0;
    double T2 = 0.0;
    double T3 = 0.0;
    // 6 x 6, row by row; empty for an isotropic element.
    std::vector<float> elasticMatrix;
    Type type = MastSegment;
    // Torsion constant, lateral and longitudinal area moments, m4.
    Point3d staticMoment;
    double area = 0.0;
    double initialMomentY0 = 0.0;
    double initialMomentY1 = 0.0;
    Point3d endMoment0;
    Point3d endMoment1;
    double node0Weight = 0.0;
    double node1Weight = 0.0;
    int id = 0;
    int partIndex = 0;
    // -1 for an element of no mast (every wire).
    int mastIndex = -1;
};
