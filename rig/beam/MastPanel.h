// A length of spar with one section and one material: a panel of a mast from base to
// top, or the one panel of a spreader, diamond, jumper, crane, gaff, boom or yard.
// Each element of the structural model takes its section and material from the panel
// that holds it. Most values are deltas, so that one panel can be applied to another
// as an edit. SI units.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/Delta.h"
#include "rig/library/BeamMaterial.h"
#include "rig/library/CompositeMaterial.h"
#include "rig/library/MastPanelSectionInfo.h"

class CArchive;

class MastPanel : public CObject {
    DECLARE_SERIAL(MastPanel)

public:
    // Aluminium, 0.005 m2, area moments (3e-5, 2e-5, 1e-5) and the stiffnesses they
    // give; unnamed, top height 0.
    MastPanel();
    MastPanel(const CString& name, double topHeight);
    MastPanel(const MastPanel& other);
    MastPanel& operator=(const MastPanel& other);
    ~MastPanel() override = default;
    void CopyFromRef(const MastPanel& other);

    // Takes the other's material, composites, shape and name, and applies each of its
    // deltas; the library and design sections and the results are left.
    void ApplyDelta(const MastPanel& other);
    MastPanel& operator+=(const MastPanel& other)
    {
        ApplyDelta(other);
        return *this;
    }
    // The same members as ApplyDelta, every delta taking the other's value and keeping
    // its own flag.
    void SetNoDeltaChange(const MastPanel& other);
    // The flags of all fourteen deltas.
    void SetDeltas(bool flag);

    double GetPanelMaxStress() const { return maxStress; }
    void SetPanelMaxStress(double s)
    {
        maxStress = s;
        resultsDirty = false;
    }
    bool GetPanelResultsDirty() const { return resultsDirty; }
    void SetPanelResultsDirty(bool d) { resultsDirty = d; }

    // Schema 10. The material, composites and sections are read against their
    // libraries; the shape, results flag and stress are not stored.
    void Serialize(CArchive& ar) override;

    BeamMaterial material;
    Delta<double> wallThickness;
    // Torsion constant, lateral and longitudinal area moments.
    Delta<Point3d> areaMoments;
    Delta<double> area;
    Delta<double> axialStiffness;
    Delta<double> lateralBendingStiffness;
    Delta<double> longitudinalBendingStiffness;
    Delta<double> torsionalStiffness;
    Delta<double> massPerMetre;
    // The modulus that turns the stiffness values back into section values.
    Delta<double> stiffnessModulus;
    Delta<double> T1;
    Delta<double> T2;
    Delta<double> T3;
    Delta<double> X0;
    CompositeMaterial longitudinalComposite;
    CompositeMaterial transverseComposite;
    // Fore-and-aft and transverse outer dimension of a composite section.
    Point2d compositeSectionSize;
    // "Rect" for a rectangle, anything else an ellipse.
    CString sectionShape;
    CString name;
    // Percent of the mast from its base (0) to its top (100).
    Delta<double> topHeight;
    MastPanelSectionInfo librarySection;
    bool resultsDirty = true;
    double maxStress = -1.0;
    MastPanelSectionInfo designSection;
};
