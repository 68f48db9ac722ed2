// The outcome of one membrane run on a sail's structural mesh: where every node went,
// the principal stresses and direction of every element, the largest displacement and
// stress, the load case and the cloths. It draws the deformed mesh, the principal
// stress directions and a hatching of the elements in compression (wrinkles).
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class CM2Mesh;

class StructuralResults : public CObject {
    DECLARE_SERIAL(StructuralResults)

public:
    enum PlotType { Mesh = 0, DeformedMesh = 1, PrincipalStresses = 2, Wrinkles = 3 };

    StructuralResults() = default;
    // Copies nodeCount displaced nodes and elementCount values of each stress array.
    StructuralResults(int nodeCount, int elementCount, const Point3d* displacedNodes, const float* stress1,
                      const float* stress2, const float* angle);
    StructuralResults(const StructuralResults& o) = default;
    StructuralResults& operator=(const StructuralResults&) = delete;
    ~StructuralResults() override = default;

    double GetMaxDisp() const { return m_maxDisp; }
    Point3d GetMaxDispPos() const { return m_maxDispPos; }
    double GetMaxStress() const { return m_maxStress; }
    void SetMaxStress(double v) { m_maxStress = v; }
    Point3d GetMaxStressPos() const { return m_maxStressPos; }
    void SetMaxStressPos(const Point3d& p) { m_maxStressPos = p; }
    CString GetModeDesc() const { return m_modeDesc; }
    void SetModeDesc(const CString& s) { m_modeDesc = s; }
    const std::vector<CString>& GetSailCloths() const { return m_sailCloths; }
    void AddSailCloth(const CString& name) { m_sailCloths.push_back(name); }

    int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
    int GetElementCount() const { return static_cast<int>(m_angle.size()); }

    // Raises the running maximum (never reset) to the farthest any displaced node moved
    // from the undisplaced node of its index; undisplacedNodes holds one per node.
    void ComputeMaxDisp(const Point3d* undisplacedNodes);

    // New arrays (the caller frees them) of one unit direction per mesh element: its
    // first edge turned about its normal by the angle (+ pi/2 for the second), (0, 0, 0)
    // where the angle is not a number or the element has none here.
    Point3d* GetStress1PincipleVectors(const CM2Mesh* mesh, int& count) const;
    Point3d* GetStress2PincipleVectors(const CM2Mesh* mesh, int& count) const;

    // The drawings read the mesh the results belong to; results whose arrays do not
    // match it (a displaced node per node, a value per element) draw nothing.
    void DrawDeformedMeshGL(const CM2Mesh* mesh) const;
    void DrawPrinStressGL(const CM2Mesh* mesh, bool noDepthTest, double lineWidth) const;
    void DrawWrinklesGL(const CM2Mesh* mesh, double lineWidth) const;
    // Hatches the triangle a-b-c in the x-z plane across the direction.
    static void DrawWrinkledElementGL(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& direction,
                                      double lineWidth);

    void Serialize(CArchive& ar) override;

private:
    std::vector<Point3d> PrincipalVectors(const CM2Mesh& mesh, double turn) const;
    bool NodesMatch(const CM2Mesh& mesh) const;
    bool ElementsMatch(const CM2Mesh& mesh) const;

    std::vector<Point3d> m_nodes;
    std::vector<float> m_stress1;
    std::vector<float> m_stress2;
    std::vector<float> m_angle;
    double m_maxDisp = 0.0;
    Point3d m_maxDispPos;
    double m_maxStress = 0.0;
    Point3d m_maxStressPos;
    CString m_modeDesc;
    std::vector<CString> m_sailCloths;
};
