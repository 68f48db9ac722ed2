// Combined (von Mises) stresses at eight points of a spar element's section, from the
// solved thrust, torque and end moments, and their largest values per spar panel.
// Pascals throughout.
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "geometry/ModelRounding.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kStressPoints = 8;
using modelunits::kPi;

// The value of largest magnitude with its sign; of equal magnitudes the later wins.
void FoldSigned(double& kept, double v)
{
    if (!(kept * kept > v * v))
        kept = v;
}

double FoldStresses(double kept, const double* s)
{
    for (int k = 0; k < kStressPoints; ++k)
        FoldSigned(kept, s[k]);
    return kept;
}

} // namespace

double* CBeamAnalysisNew::GetElementStress(const BeamElem& e) const
{
    std::unique_ptr<double[]> stress(new double[kStressPoints]());
    int mode = GetPanelSectionMode(e.mastIndex);
    if (mode == 0 && GetRigDesignUseSectionLib(e.mastIndex))
        mode = 1;
    const double s1 = e.sectionLong;
    const double s2 = e.sectionTran;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double ta = 0.0;
    double ts = 0.0;
    double tc = 0.0;
    bool solid = false;
    if (mode == 0) {
        a = c = s1 / 2.0;
        b = s2 / 2.0;
        ta = ts = tc = e.wallThickness;
        solid = e.wallThickness == 0.0;
    } else if (mode >= 1 && mode <= 3) {
        a = e.X0;
        c = s1 - a;
        b = s2 / 2.0;
        ta = e.T1;
        ts = e.T2;
        tc = e.T3;
    }
    const double A = e.GetArea();
    const double Iy = e.GetStaticMoment().y;
    const double Iz = e.GetStaticMoment().z;
    const double Am = (kPi / 2.0) * (a + c - ta / 2.0 - tc / 2.0) * (b - ts / 2.0);
    double Qz = 0.0;
    double Qy = 0.0;
    if (solid) {
        Qz = Qy = (2.0 / 3.0) * a * a * b * b;
    } else {
        Qz = (1.0 / 3.0) * ((a + c) * b * b - ((a - ta) + (c - tc)) * (b - ts) * (b - ts));
        Qy = (2.0 / 3.0) * (c * c * b - (b - ts) * (c - tc) * (c - tc));
    }
    const double T = e.axialForce;
    const double Q = e.endMoment0.x;
    const double aLong = e.endMoment0.y;
    const double aLat = e.endMoment0.z;
    const double bLong = e.endMoment1.y;
    const double bLat = e.endMoment1.z;
    const double L = GetElementLength(e);
    // A zero area, length or moment divides by zero here, as the formulas always have:
    // such an element carries no section and its stresses are not defined.
    const double sAx = T / A;
    const double Vz = -(aLong + bLong) / L;
    const double Vy = -(aLat + bLat) / L;
    double tauC = 0.0;
    double tauA = 0.0;
    double tauS = 0.0;
    double tauZ = 0.0;
    if (solid) {
        const double tauY = Vy * Qz / ((c + a) * Iz);
        tauC = Q / (2.0 * kPi * b * c * c) - tauY;
        tauA = Q / (2.0 * kPi * b * a * a) + tauY;
        tauS = Q / (2.0 * kPi * a * b * b);
        tauZ = Vz * Qy / (2.0 * Iy * b);
    } else {
        const double tauY = Vy * Qz / ((tc + ta) * Iz);
        tauC = Q / (2.0 * Am * tc) - tauY;
        tauA = Q / (2.0 * Am * ta) + tauY;
        tauS = Q / (2.0 * Am * ts);
        tauZ = Vz * Qy / (2.0 * Iy * ts);
    }
    for (int k = 0; k < 2; ++k) {
        const double M1 = k == 0 ? bLong : -aLong;
        const double M2 = k == 0 ? bLat : -aLat;
        const double sC = sAx - M1 * c / Iy;
        const double sA = sAx + M1 * a / Iy;
        const double sMinus = sAx - M2 * b / Iz;
        const double sPlus = sAx + M2 * b / Iz;
        stress[4 * k + 0] = std::sqrt(sC * sC + 3.0 * tauC * tauC);
        stress[4 * k + 1] = std::sqrt(sA * sA + 3.0 * tauA * tauA);
        stress[4 * k + 2] = std::sqrt(sMinus * sMinus + 3.0 * (tauS + tauZ) * (tauS + tauZ));
        stress[4 * k + 3] = std::sqrt(sPlus * sPlus + 3.0 * (tauS - tauZ) * (tauS - tauZ));
    }
    return stress.release();
}

double CBeamAnalysisNew::GetElementStressMax(const BeamElem& e) const
{
    const std::unique_ptr<double[]> s(GetElementStress(e));
    return FoldStresses(0.0, s.get());
}

int CBeamAnalysisNew::MastPanelOf(const BeamElem& e, int m, double zb, double zt) const
{
    Point3d p0;
    Point3d p1;
    GetElementPoints(e, p0, p1);
    const double mid = 0.5 * (p0.z + p1.z);
    const std::vector<MastPanel>& panels = mastData[static_cast<size_t>(m)].GetMastPanels();
    for (size_t j = 0; j < panels.size(); ++j)
        if (mid < (zt - zb) * panels[j].topHeight.value / 100.0 + zb)
            return static_cast<int>(j);
    return -1;
}

bool CBeamAnalysisNew::MastEndHeights(int m, double& zb, double& zt) const
{
    Node base;
    Node top;
    if (!nodes.GetKeyNode(GetNodeNameMastBase(m), base) || !nodes.GetKeyNode(GetNodeNameMastTop(m), top))
        return false;
    zb = base.getPosition().z;
    zt = top.getPosition().z;
    return true;
}

double CBeamAnalysisNew::FoldPolylineStresses(const CString& name, double* maxThrust) const
{
    double stress = 0.0;
    BeamElem e;
    for (int id : elements.GetKeyElemPolyline(name)) {
        if (!elements.getElement(id, e))
            continue;
        const std::unique_ptr<double[]> s(GetElementStress(e));
        stress = FoldStresses(stress, s.get());
        if (maxThrust != nullptr)
            FoldSigned(*maxThrust, e.axialForce);
    }
    return stress;
}

double CBeamAnalysisNew::GetMaxStressMastPanel(int i, int m)
{
    if (!IsMast(m) || i < 0 || i >= mastData[static_cast<size_t>(m)].GetNumMastPanels())
        return 0.0;
    MastPanel& panel = mastData[static_cast<size_t>(m)].GetMastPanels()[static_cast<size_t>(i)];
    if (!panel.GetPanelResultsDirty())
        return panel.GetPanelMaxStress();
    MastPanelResults row;
    ComputeMastPanelResults(row, m, i);
    panel.SetPanelMaxStress(row.maxStress);
    return row.maxStress;
}

double CBeamAnalysisNew::StoreStrutStress(std::vector<MastPanel>& panels, int i, const CString& name)
{
    if (i < 0 || i >= static_cast<int>(panels.size()))
        return 0.0;
    const double stress = FoldPolylineStresses(name, nullptr);
    panels[static_cast<size_t>(i)].SetPanelMaxStress(stress);
    return stress;
}

double CBeamAnalysisNew::GetMaxStressJumper(int i, int m)
{
    if (!IsMast(m))
        return 0.0;
    return StoreStrutStress(mastData[static_cast<size_t>(m)].GetJumperPanels(), i, GetNodeNameJumper(m, i));
}

double CBeamAnalysisNew::GetMaxStressSpreader(int i, int m, bool starboard)
{
    if (!IsMast(m))
        return 0.0;
    return StoreStrutStress(mastData[static_cast<size_t>(m)].GetSpreaderPanels(), i,
                            starboard ? GetNodeNameSpreaderStarboard(m, i) : GetNodeNameSpreaderPort(m, i));
}

double CBeamAnalysisNew::GetMaxStressDiamond(int i, int m, bool starboard)
{
    if (!IsMast(m))
        return 0.0;
    return StoreStrutStress(mastData[static_cast<size_t>(m)].GetDiamondPanels(), i,
                            starboard ? GetNodeNameDiamondStarboard(m, i) : GetNodeNameDiamondPort(m, i));
}

double CBeamAnalysisNew::GetMaxStressCrane(int m) const
{
    MastPanelResults row;
    ComputeMastPanelResults(row, m, BeamElem::Crane);
    return row.maxStress;
}

double CBeamAnalysisNew::GetMaxStressGaff(int m) const
{
    MastPanelResults row;
    ComputeMastPanelResults(row, m, BeamElem::Gaff);
    return row.maxStress;
}

void CBeamAnalysisNew::ComputePanelResults(MastPanelResults& row, const CString& name) const
{
    row.maxStress = 0.0;
    row.maxAxialForce = 0.0;
    row.maxStress = FoldPolylineStresses(name, &row.maxAxialForce);
}

void CBeamAnalysisNew::ComputeMastPanelResults(MastPanelResults& row, int m, int j) const
{
    row.maxStress = 0.0;
    row.maxAxialForce = 0.0;
    double zb = 0.0;
    double zt = 0.0;
    if (!IsMast(m) || !MastEndHeights(m, zb, zt))
        return;
    BeamElem e;
    for (int id : elements.GetKeyElemPolyline(GetMastNodeName(m))) {
        if (!elements.getElement(id, e) || MastPanelOf(e, m, zb, zt) != j)
            continue;
        FoldSigned(row.maxStress, GetElementStressMax(e));
        FoldSigned(row.maxAxialForce, e.axialForce);
    }
}

bool CBeamAnalysisNew::ComputeMastPanelResults(MastPanelResults& row, int m, BeamElem::Type type) const
{
    row.maxStress = 0.0;
    row.maxAxialForce = 0.0;
    bool found = false;
    for (const auto& [id, e] : elements.getElements()) {
        if (e.type != type || e.mastIndex != m)
            continue;
        found = true;
        FoldSigned(row.maxStress, GetElementStressMax(e));
        FoldSigned(row.maxAxialForce, e.axialForce);
    }
    return found;
}

void CBeamAnalysisNew::ComputePanelResults()
{
    panelResults.clear();
    for (size_t i = 0; i < mastData.size(); ++i) {
        const int m = static_cast<int>(i);
        CBeamAnalysisMastData& md = mastData[i];
        Node base;
        Node top;
        if (!nodes.GetKeyNode(GetNodeNameMastBase(m), base) || !nodes.GetKeyNode(GetNodeNameMastTop(m), top))
            continue;
        for (int j = 0; j < md.GetNumMastPanels(); ++j) {
            MastPanelResults row(m, j, md.GetMastPanels()[static_cast<size_t>(j)].material, MastPanelResults::Panel,
                                 MastPanelResults::NoSide);
            ComputeMastPanelResults(row, m, j);
            panelResults.push_back(row);
        }
        MastPanelResults crane(m, 0, md.GetCranePanel().material, MastPanelResults::Crane, MastPanelResults::NoSide);
        ComputeMastPanelResults(crane, m, BeamElem::Crane);
        panelResults.push_back(crane);
        auto sides = [&](std::vector<MastPanel>& panels, MastPanelResults::Type type,
                         CString (*starboardName)(int, int), CString (*portName)(int, int)) {
            for (int j = 0; j < static_cast<int>(panels.size()); ++j) {
                const BeamMaterial& material = panels[static_cast<size_t>(j)].material;
                MastPanelResults starboard(m, j, material, type, MastPanelResults::Starboard);
                ComputePanelResults(starboard, starboardName(m, j));
                panelResults.push_back(starboard);
                MastPanelResults port(m, j, material, type, MastPanelResults::Port);
                ComputePanelResults(port, portName(m, j));
                panelResults.push_back(port);
            }
        };
        sides(md.GetSpreaderPanels(), MastPanelResults::Spreader, &GetNodeNameSpreaderStarboard,
              &GetNodeNameSpreaderPort);
        sides(md.GetDiamondPanels(), MastPanelResults::Diamond, &GetNodeNameDiamondStarboard,
              &GetNodeNameDiamondPort);
        for (int j = 0; j < md.GetNumJumpers(); ++j) {
            MastPanelResults row(m, j, md.GetJumperPanels()[static_cast<size_t>(j)].material,
                                 MastPanelResults::Jumper, MastPanelResults::NoSide);
            ComputePanelResults(row, GetNodeNameJumper(m, j));
            panelResults.push_back(row);
        }
        const struct {
            MastPanel& panel;
            MastPanelResults::Type type;
            BeamElem::Type elementType;
        } spars[] = {{md.GetGaffPanel(), MastPanelResults::Gaff, BeamElem::Gaff},
                     {md.GetJackyardPanel(), MastPanelResults::Jackyard, BeamElem::JackYard},
                     {md.GetTopsailYardPanel(), MastPanelResults::TopsailYard, BeamElem::TopsailYard}};
        for (const auto& spar : spars) {
            MastPanelResults row(m, 0, spar.panel.material, spar.type, MastPanelResults::NoSide);
            if (ComputeMastPanelResults(row, m, spar.elementType))
                panelResults.push_back(row);
        }
        panelResultsStale = false;
    }
}

void CBeamAnalysisNew::GetPanelResults(int mast, MastPanelResults::Type type, std::vector<MastPanelResults>& rows)
{
    if (panelResultsStale)
        ComputePanelResults();
    for (const MastPanelResults& row : panelResults)
        if (row.mastIndex == mast && row.type == type)
            rows.push_back(row);
}

bool CBeamAnalysisNew::GetHasBoomResults(int m) const
{
    return includeFullBoom && !elements.GetKeyElemPolyline(GetBoomSparNodeName(m)).empty();
}
