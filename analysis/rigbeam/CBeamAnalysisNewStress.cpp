// Combined (von Mises) stresses at eight points of a spar element's section, from the
// solved thrust, torque and end moments, and their largest values per spar panel.
// Pascals throughout.
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "geometry/ModelRounding.h"

#include <cmath>
#include <iterator>
#include <map>
#include <memory>

namespace {

// Recovers stresses from a solved beam model. Each element's thrust, torque and end moments become
// eight von Mises values in ElementStresses, and FoldSigned reduces those and the thrusts to one
// extreme per spar panel. Elements reach a panel by one of three routes: by height for mast
// panels, by named polyline for struts, or by element type for the crane and yards.
// GetPanelResults serves rows from a table that is rebuilt when panelResultsStale is set, while
// the single-panel getters compute on request and may store their answer in the panel.
constexpr int kStressPoints = 8;
using modelunits::kPi;

// The value of largest magnitude with its sign; of equal magnitudes the later wins.
void FoldSigned(double& kept, double v)
{
    // Squares are compared so that sign plays no part: with -900 kept, a later 400 leaves it
    // alone, but a later 900 replaces it.
    if (!(kept * kept > v * v))
        kept = v;
}

// Takes the running value in and hands it back, so a caller can chain elements through it. The
// stresses are square roots, hence not negative, and the fold is a plain maximum for them.
double FoldStresses(double kept, const double* s)
{
    for (int k = 0; k < kStressPoints; ++k)
        FoldSigned(kept, s[k]);
    return kept;
}

} // namespace

// The caller owns the returned array of kStressPoints values and must release it with delete[].
double* CBeamAnalysisNew::GetElementStress(const BeamElem& e) const
{
    std::unique_ptr<double[]> stress(new double[kStressPoints]());
    ElementStresses(e, GetElementLength(e), stress.get());
    return stress.release();
}

// Models the section as two half ellipses joined at their common width: a and c are the two half
// lengths along the section, b is half the width, and ta, ts, tc are the walls at the a end, the
// sides and the c end. The length is passed in because it only sets the shear forces, and callers
// often have it already.
void CBeamAnalysisNew::ElementStresses(const BeamElem& e, double length, double* stress) const
{
    for (int k = 0; k < kStressPoints; ++k)
        stress[k] = 0.0;
    int mode = GetPanelSectionMode(e.mastIndex);
    // A mast whose own mode is 0 but which draws on the section library is treated as mode 1, so
    // its elements are read through X0 and T1 to T3 instead of the single wall thickness.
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
    // Mode 0 is a symmetric ellipse with one wall all round. Zero wall thickness there means a
    // solid bar, which needs its own shear formulas because the thin-wall ones divide by the wall.
    if (mode == 0) {
        a = c = s1 / 2.0;
        b = s2 / 2.0;
        ta = ts = tc = e.wallThickness;
        solid = e.wallThickness == 0.0;
    } else if (mode >= 1 && mode <= 3) {
        // X0 splits the long dimension unevenly: with s1 = 0.30 and X0 = 0.12, a is 0.12 and c is
        // 0.18.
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
    // Area enclosed by the middle line of the wall, as thin-wall torsion needs. For a = c = 0.1, b
    // = 0.05 and walls of 0.004 it is pi/2 * 0.196 * 0.048, about 0.0148 square metres.
    const double Am = (kPi / 2.0) * (a + c - ta / 2.0 - tc / 2.0) * (b - ts / 2.0);
    double Qz = 0.0;
    double Qy = 0.0;
    if (solid) {
        Qz = Qy = (2.0 / 3.0) * a * a * b * b;
    } else {
        // First moments of half the section for transverse shear: the outer half ellipse less the
        // hollow inside it. Qz spans both ends, Qy takes the c half alone.
        Qz = (1.0 / 3.0) * ((a + c) * b * b - ((a - ta) + (c - tc)) * (b - ts) * (b - ts));
        Qy = (2.0 / 3.0) * (c * c * b - (b - ts) * (c - tc) * (c - tc));
    }
    const double T = e.axialForce;
    const double Q = e.endMoment0.x;
    const double aLong = e.endMoment0.y;
    const double aLat = e.endMoment0.z;
    const double bLong = e.endMoment1.y;
    const double bLat = e.endMoment1.z;
    const double L = length;
    // A zero area, length or moment divides by zero here, as the formulas always have:
    // such an element carries no section and its stresses are not defined.
    const double sAx = T / A;
    // Shear follows from moment balance over the element, with no load between its ends. End
    // moments of -500 and 500 are a uniform bend and give no shear.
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
        // Torsion gives a constant flow Q / (2 Am) round the wall, so each stress is that flow
        // over the local thickness. Transverse shear adds to it at one end of the section and
        // opposes it at the other, hence the opposite signs of tauY.
        const double tauY = Vy * Qz / ((tc + ta) * Iz);
        tauC = Q / (2.0 * Am * tc) - tauY;
        tauA = Q / (2.0 * Am * ta) + tauY;
        tauS = Q / (2.0 * Am * ts);
        tauZ = Vz * Qy / (2.0 * Iy * ts);
    }
    // Values 0 to 3 belong to the end with endMoment1, and 4 to 7 to the end with endMoment0. The
    // latter's moments are negated to bring both ends to one bending sign: end moments of -500 and
    // 500 give M1 = 500 at each.
    for (int k = 0; k < 2; ++k) {
        const double M1 = k == 0 ? bLong : -aLong;
        const double M2 = k == 0 ? bLat : -aLat;
        const double sC = sAx - M1 * c / Iy;
        const double sA = sAx + M1 * a / Iy;
        const double sMinus = sAx - M2 * b / Iz;
        const double sPlus = sAx + M2 * b / Iz;
        stress[4 * k + 0] = std::sqrt(sC * sC + 3.0 * tauC * tauC);
        stress[4 * k + 1] = std::sqrt(sA * sA + 3.0 * tauA * tauA);
        // The torsion flow runs in opposite directions on the two sides while the shear runs the
        // same way on both, so tauZ is added on one side and subtracted on the other.
        stress[4 * k + 2] = std::sqrt(sMinus * sMinus + 3.0 * (tauS + tauZ) * (tauS + tauZ));
        stress[4 * k + 3] = std::sqrt(sPlus * sPlus + 3.0 * (tauS - tauZ) * (tauS - tauZ));
    }
}

// The length must be the element's own. It is a parameter so that FoldMastPanels can reuse what
// MastPanelOf has measured.
double CBeamAnalysisNew::GetElementStressMax(const BeamElem& e, double length) const
{
    double s[kStressPoints];
    ElementStresses(e, length, s);
    return FoldStresses(0.0, s);
}

// Finds the panel by the height of the element's midpoint and returns -1 when that lies at or
// above the last panel top. The index m is not checked here, so the caller must have passed IsMast
// first. The length comes back as a by-product.
int CBeamAnalysisNew::MastPanelOf(const BeamElem& e, int m, double zb, double zt, double& length) const
{
    Point3d p0;
    Point3d p1;
    // As GetElementLength: zero when an end node is missing.
    length = 0.0;
    if (!nodes.GetNodePosition(e.node0Id, p0) || !nodes.GetNodePosition(e.node1Id, p1))
        p0 = p1 = Point3d();
    else
        length = (p1 - p0).norm();
    const double mid = 0.5 * (p0.z + p1.z);
    const std::vector<MastPanel>& panels = mastData[static_cast<size_t>(m)].GetMastPanels();
    // Panel tops are percentages of the height from zb to zt, and the first one above the midpoint
    // wins, so panels must be stored from the bottom up. With zb = 2, zt = 22 and a top at 50, the
    // limit is 12: a midpoint of 11.9 is inside, 12.0 goes on to the next panel.
    for (size_t j = 0; j < panels.size(); ++j)
        if (mid < (zt - zb) * panels[j].topHeight.value / 100.0 + zb)
            return static_cast<int>(j);
    return -1;
}

// Leaves zb and zt untouched when either end node is missing, so they may be used only after a
// true result.
bool CBeamAnalysisNew::MastEndHeights(int m, double& zb, double& zt) const
{
    Point3d base;
    Point3d top;
    if (!nodes.GetKeyNodePosition(GetNodeNameMastBase(m), base) ||
        !nodes.GetKeyNodePosition(GetNodeNameMastTop(m), top))
        return false;
    zb = base.z;
    zt = top.z;
    return true;
}

// maxThrust may be null when only the stress is wanted. Otherwise thrusts are folded onto the
// value already there, so the caller must set it to zero first. An unknown name with an empty
// polyline gives 0.
double CBeamAnalysisNew::FoldPolylineStresses(const CString& name, double* maxThrust) const
{
    double stress = 0.0;
    const BeamElemMap& all = elements.getElements();
    for (int id : elements.GetKeyElemPolyline(name)) {
        const auto it = all.find(id);
        if (it == all.end())
            continue;
        double s[kStressPoints];
        ElementStresses(it->second, GetElementLength(it->second), s);
        stress = FoldStresses(stress, s);
        if (maxThrust != nullptr)
            FoldSigned(*maxThrust, it->second.axialForce);
    }
    return stress;
}

// With only at -1 each panel fills its own row, so rows must hold one per panel. With a panel
// number only that panel is gathered, into rows[0]. Any other negative number matches no panel and
// leaves zeros.
void CBeamAnalysisNew::FoldMastPanels(int m, std::vector<MastPanelResults>& rows, int only) const
{
    // Cleared before the checks below, so an early return still hands back zeros and not old
    // maxima.
    for (MastPanelResults& row : rows)
        row.maxStress = row.maxAxialForce = 0.0;
    double zb = 0.0;
    double zt = 0.0;
    if (!IsMast(m) || !MastEndHeights(m, zb, zt))
        return;
    // One pass in polyline order: each element's panel and stresses once.
    const BeamElemMap& all = elements.getElements();
    for (int id : elements.GetKeyElemPolyline(GetMastNodeName(m))) {
        const auto it = all.find(id);
        if (it == all.end())
            continue;
        double length = 0.0;
        const int j = MastPanelOf(it->second, m, zb, zt, length);
        if (j < 0 || (only != -1 && j != only))
            continue;
        MastPanelResults& row = rows[static_cast<size_t>(only >= 0 ? 0 : j)];
        FoldSigned(row.maxStress, GetElementStressMax(it->second, length));
        FoldSigned(row.maxAxialForce, it->second.axialForce);
    }
}

// Returns the stored stress unless the panel is marked dirty; otherwise computes this one panel
// and stores the result.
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

// Recomputes on each call without asking the dirty flag. Starboard and port struts share one panel
// entry, so the stored value is that of the side asked for last; the returned value is the one for
// the given name.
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
    // Checked before mastData is indexed in the call below; the panel index is checked later, in
    // StoreStrutStress.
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
    // The BeamElem::Type argument selects the overload that gathers by element type; a plain int
    // would be taken as a mast panel number.
    ComputeMastPanelResults(row, m, BeamElem::Crane);
    return row.maxStress;
}

double CBeamAnalysisNew::GetMaxStressGaff(int m) const
{
    MastPanelResults row;
    ComputeMastPanelResults(row, m, BeamElem::Gaff);
    return row.maxStress;
}

// Both maxima are zeroed first because FoldPolylineStresses folds the thrust onto what the row
// holds.
void CBeamAnalysisNew::ComputePanelResults(MastPanelResults& row, const CString& name) const
{
    row.maxStress = 0.0;
    row.maxAxialForce = 0.0;
    row.maxStress = FoldPolylineStresses(name, &row.maxAxialForce);
}

void CBeamAnalysisNew::ComputeMastPanelResults(MastPanelResults& row, int m, int j) const
{
    std::vector<MastPanelResults> rows{row};
    // A negative j becomes -2, not -1, since -1 would ask for all panels while there is room for a
    // single row. Only the two maxima are copied back, so the row keeps its identity.
    FoldMastPanels(m, rows, j < 0 ? -2 : j);
    row.maxStress = rows[0].maxStress;
    row.maxAxialForce = rows[0].maxAxialForce;
}

// Returns whether the mast has an element of this type, which tells a missing spar from an
// unloaded one; both leave zeros in the row.
bool CBeamAnalysisNew::ComputeMastPanelResults(MastPanelResults& row, int m, BeamElem::Type type) const
{
    row.maxStress = 0.0;
    row.maxAxialForce = 0.0;
    bool found = false;
    for (const auto& [id, e] : elements.getElements()) {
        if (e.type != type || e.mastIndex != m)
            continue;
        found = true;
        FoldSigned(row.maxStress, GetElementStressMax(e, GetElementLength(e)));
        FoldSigned(row.maxAxialForce, e.axialForce);
    }
    return found;
}

// Rebuilds the whole table, mast by mast. A mast lacking a base or top node contributes no rows.
void CBeamAnalysisNew::ComputePanelResults()
{
    panelResults.clear();
    for (size_t i = 0; i < mastData.size(); ++i) {
        const int m = static_cast<int>(i);
        CBeamAnalysisMastData& md = mastData[i];
        Point3d base;
        Point3d top;
        if (!nodes.GetKeyNodePosition(GetNodeNameMastBase(m), base) ||
            !nodes.GetKeyNodePosition(GetNodeNameMastTop(m), top))
            continue;
        std::vector<MastPanelResults> mastRows;
        for (int j = 0; j < md.GetNumMastPanels(); ++j)
            mastRows.emplace_back(m, j, md.GetMastPanels()[static_cast<size_t>(j)].material, MastPanelResults::Panel,
                                  MastPanelResults::NoSide);
        FoldMastPanels(m, mastRows, -1);
        panelResults.insert(panelResults.end(), mastRows.begin(), mastRows.end());
        // The crane and the three yards from one walk over the elements, not one each.
        struct SparRow {
            BeamElem::Type elementType;
            MastPanelResults row;
            bool found = false;
        };
        SparRow spars[] = {
            {BeamElem::Crane,
             MastPanelResults(m, 0, md.GetCranePanel().material, MastPanelResults::Crane, MastPanelResults::NoSide)},
            {BeamElem::Gaff,
             MastPanelResults(m, 0, md.GetGaffPanel().material, MastPanelResults::Gaff, MastPanelResults::NoSide)},
            {BeamElem::JackYard, MastPanelResults(m, 0, md.GetJackyardPanel().material, MastPanelResults::Jackyard,
                                                  MastPanelResults::NoSide)},
            {BeamElem::TopsailYard, MastPanelResults(m, 0, md.GetTopsailYardPanel().material,
                                                     MastPanelResults::TopsailYard, MastPanelResults::NoSide)}};
        for (const auto& [id, e] : elements.getElements()) {
            if (e.mastIndex != m)
                continue;
            for (SparRow& spar : spars) {
                if (e.type != spar.elementType)
                    continue;
                spar.found = true;
                FoldSigned(spar.row.maxStress, GetElementStressMax(e, GetElementLength(e)));
                FoldSigned(spar.row.maxAxialForce, e.axialForce);
            }
        }
        // The crane row is always listed, even with no crane elements, whereas the yards are added
        // further down only when found.
        panelResults.push_back(spars[0].row);
        // Adds a starboard and then a port row per panel; the two functions supply the polyline
        // name for each side.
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
        for (size_t k = 1; k < std::size(spars); ++k)
            if (spars[k].found)
                panelResults.push_back(spars[k].row);
        // Reset only once a mast has been completed, so a model in which no mast has both end
        // nodes is computed again at the next request.
        panelResultsStale = false;
    }
}

// Matching rows are appended, and whatever the caller's vector already holds stays.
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
