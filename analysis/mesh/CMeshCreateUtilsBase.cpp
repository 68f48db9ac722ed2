/*
 * Turns the mesh settings into lattice sizes and segment counts, finds reef set-ups by name and
 * exchanges the settings with a data record. Sizing runs in steps: GetRatio gives the aspect ratio
 * of a pair of sails or surfaces, GetDims uses it to size the lattice, and the luff segments from
 * GetDims feed GetMinSegmentNum for the head board. Copying, loading and storing list their fields
 * by hand, so a new setting needs its own line wherever it has to be carried.
 */
#include "analysis/mesh/CMeshCreateUtilsBase.h"

#include "analysis/mesh/MeshCreateUtilsBaseData.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/CNURBSSurface.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Lattice points across the sail of the three ratio presets; up the sail each takes
// one less times the ratio, plus one.
constexpr int kPresetNu[3] = {9, 13, 17};
// Spacings of the spacing presets, metres.
constexpr double kPresetSpacing[3] = {0.1, 0.5, 0.2};
constexpr int kStructuralLuffSegments[3] = {15, 21, 27};
constexpr int kAeroLuffSegments[3] = {15, 27, 40};
// Head board to foot ratios outside which the head board is one division.
constexpr double kWideHead = 2.0;
constexpr double kNarrowHead = 0.05;

double SailLength(CBasicSail* sail)
{
    return sail->GetSailType() == CBasicSail::Genoa ? sail->GetLeechLength() : sail->GetLuffLength();
}

} // namespace

// The members take their header defaults first and the assignment then overwrites them, so a field
// left out of operator= would keep its default in a copy.
CMeshCreateUtilsBase::CMeshCreateUtilsBase(const CMeshCreateUtilsBase& o) { *this = o; }

CMeshCreateUtilsBase& CMeshCreateUtilsBase::operator=(const CMeshCreateUtilsBase& o)
{
    if (this == &o)
        return *this;
    m_density = o.m_density;
    m_luffLevel = o.m_luffLevel;
    m_gridFlag = o.m_gridFlag;
    m_customLuffSegmentsOn = o.m_customLuffSegmentsOn;
    m_flag3 = o.m_flag3;
    std::copy(std::begin(o.m_flags4to8), std::end(o.m_flags4to8), std::begin(m_flags4to8));
    m_wingMastPoints = o.m_wingMastPoints;
    m_wingMastParameter = o.m_wingMastParameter;
    m_customLuffSegments = o.m_customLuffSegments;
    m_headFraction = o.m_headFraction;
    m_value2 = o.m_value2;
    m_customSpacing = o.m_customSpacing;
    m_customNu = o.m_customNu;
    m_customNv = o.m_customNv;
    m_headFractionDefault = o.m_headFractionDefault;
    m_halyardOffsetEnabled = o.m_halyardOffsetEnabled;
    m_halyardLuffOffset = o.m_halyardLuffOffset;
    m_headDivisions = o.m_headDivisions;
    m_value5 = o.m_value5;
    m_flag9 = o.m_flag9;
    m_value6 = o.m_value6;
    for (int i = 0; i < kReefSetups; ++i)
        MeshCreateUtilsBaseData::CopySetup(m_reefSetups[i], o.m_reefSetups[i]);
    return *this;
}

void CMeshCreateUtilsBase::GetDims(double ratio, int& nu, int& nv, int& luffSegments, double& spacing,
                                   bool structural) const
{
    if (m_customLuffSegmentsOn)
        luffSegments = m_customLuffSegments;
    else
        luffSegments = m_luffLevel >= 0 && m_luffLevel < 3
                           ? (structural ? kStructuralLuffSegments : kAeroLuffSegments)[m_luffLevel]
                           : 15;
    spacing = 0.0;
    switch (m_density) {
    case MeshConsts::Coarse:
    case MeshConsts::Medium:
    case MeshConsts::Fine:
        // The density is itself the index, so Coarse, Medium and Fine have to stay 0, 1 and 2. For
        // Coarse and a ratio of 2.3, nu is 9 and nv is 8 * 2.3 = 18.4, rounded to 18, plus 1 = 19.
        // A ratio of 0 gives an nv of 1.
        nu = kPresetNu[m_density];
        nv = modelunits::roundHalfUp((nu - 1) * ratio) + 1;
        break;
    case MeshConsts::CoarseAbs:
    case MeshConsts::MediumAbs:
    case MeshConsts::FineAbs:
        spacing = kPresetSpacing[m_density - MeshConsts::CoarseAbs];
        break;
    case MeshConsts::Custom:
        nu = m_customNu;
        nv = m_customNv;
        break;
    case MeshConsts::CustomSpacing:
        spacing = m_customSpacing;
        break;
    default:
        break;
    }
}

double CMeshCreateUtilsBase::GetRatio(std::vector<CBasicSail*> sails) const
{
    if (sails.empty())
        return 0.0;
    // A list of one sail is both first and last: a length of 10 and an area of 20 give 10 * 10 /
    // (40 * 0.5) = 5.
    CBasicSail* a = sails.front();
    CBasicSail* b = sails.back();
    if (!a && !b)
        return 0.0;
    // A missing sail of the pair stands in by the other's length.
    const double lengthA = SailLength(a ? a : b);
    const double lengthB = SailLength(b ? b : a);
    const double area = (a ? a->GetMeasure().ComputeSurfaceArea() : 0.0) + (b ? b->GetMeasure().ComputeSurfaceArea() : 0.0);
    return area != 0.0 ? lengthA * lengthB / (area * 0.5) : 0.0;
}

double CMeshCreateUtilsBase::GetRatio(std::vector<CNURBSSurface*>& surfaces) const
{
    // Unlike in the sail overload, one null end is enough for 0 here, as nothing stands in for it.
    // Surfaces between the two ends are not looked at.
    if (surfaces.empty() || !surfaces.front() || !surfaces.back())
        return 0.0;
    const CNURBSSurface& a = *surfaces.front();
    const CNURBSSurface& b = *surfaces.back();
    const double chordA = (a.Evaluate(1.0, 0.0) - a.Evaluate(0.0, 0.0)).norm();
    const double chordB = (b.Evaluate(1.0, 0.0) - b.Evaluate(0.0, 0.0)).norm();
    const double area = a.GetSurfaceArea() + b.GetSurfaceArea();
    return area != 0.0 ? chordA * chordB / (area * 0.5) : 0.0;
}

int CMeshCreateUtilsBase::GetMinSegmentNum(int luffSegments, double headWidth, double luffLength,
                                           double footLength) const
{
    const double r = headWidth / footLength;
    // The negated test also catches the NaN of a zero head over a zero foot; a real head over a
    // zero foot gives infinity. Both end as one division.
    if (!(r <= kWideHead) || r <= kNarrowHead)
        return 1;
    // The cast drops the fraction after 1 is added: a luff of 15000 in 15 segments has half
    // segments of 500, so a head of 1200 makes 2.4 + 1 = 3.4, hence 3, and a head of 1000 makes 3
    // as well.
    return static_cast<int>(headWidth / ((luffLength / luffSegments) * 0.5) + 1.0);
}

const MeshReefingOptions* CMeshCreateUtilsBase::FindReef(const CString& name) const
{
    // The search goes on after a match, which is what lets the last of several equal names win.
    // The pointer refers to this object's own array, so the public getters return copies instead.
    const MeshReefingOptions* found = nullptr;
    for (const MeshReefingOptions& setup : m_reefSetups)
        if (setup.name == name)
            found = &setup;
    return found;
}

MeshReefingOptions CMeshCreateUtilsBase::GetReefOptions(CString name) const
{
    MeshReefingOptions out;
    if (const MeshReefingOptions* found = FindReef(name))
        MeshCreateUtilsBaseData::CopySetup(out, *found);
    return out;
}

double CMeshCreateUtilsBase::GetLuffReefHeight(CString name) const
{
    const MeshReefingOptions* found = FindReef(name);
    return found ? found->firstPos : 0.0;
}

double CMeshCreateUtilsBase::GetLeechReefHeight(CString name) const
{
    const MeshReefingOptions* found = FindReef(name);
    return found ? found->secondPos : 0.0;
}

void CMeshCreateUtilsBase::InitFromData(MeshCreateUtilsBaseData& data)
{
    m_gridFlag = data.flags[0];
    m_customLuffSegmentsOn = data.flags[1];
    m_flag3 = data.flags[2];
    // The fifth entry of m_flags4to8 is not read from the data and keeps its value, as do
    // m_density, m_luffLevel, the wing mast members, m_flag9 and m_value6.
    for (int i = 0; i < 4; ++i)
        m_flags4to8[i] = data.flags[3 + i];
    m_customLuffSegments = data.customLuffSegments;
    m_headFraction = data.headFraction.value;
    m_value2 = data.value2.value;
    m_customSpacing = data.customSpacing.value;
    m_customNu = data.customNu;
    m_customNv = data.customNv;
    m_headFractionDefault = data.headFractionDefault;
    m_halyardOffsetEnabled = data.halyardOffsetEnabled;
    m_halyardLuffOffset = data.halyardLuffOffset.value;
    m_headDivisions = data.headDivisions;
    m_value5 = data.value5.value;
    for (int i = 0; i < kReefSetups; ++i)
        MeshCreateUtilsBaseData::CopySetup(m_reefSetups[i], data.reefSetups[i]);
}

void CMeshCreateUtilsBase::UpdateToData(MeshCreateUtilsBaseData& data) const
{
    // The flag slots must match those in InitFromData, or a setting stored here would load into
    // another field.
    data.flags[0] = m_gridFlag;
    data.flags[1] = m_customLuffSegmentsOn;
    data.flags[2] = m_flag3;
    for (int i = 0; i < 4; ++i)
        data.flags[3 + i] = m_flags4to8[i];
    data.customLuffSegments = m_customLuffSegments;
    data.headFraction.value = m_headFraction;
    data.value2.value = m_value2;
    data.customSpacing.value = m_customSpacing;
    data.customNu = m_customNu;
    data.customNv = m_customNv;
    data.headFractionDefault = m_headFractionDefault;
    data.halyardOffsetEnabled = m_halyardOffsetEnabled;
    data.halyardLuffOffset.value = m_halyardLuffOffset;
    data.headDivisions = m_headDivisions;
    data.value5.value = m_value5;
    for (int i = 0; i < kReefSetups; ++i)
        MeshCreateUtilsBaseData::CopySetup(data.reefSetups[i], m_reefSetups[i]);
}
