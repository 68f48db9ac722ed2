// The user's settings for creating a sail's analysis meshes (the aero lattice's
// density, the structural luff segments, custom sizes, halyard offset and up to five
// named reef set-ups), and the lattice sizes and aero lattices built from them.
#pragma once

#include "analysis/mesh/MeshConsts.h"
#include "molds/MeshReefingOptions.h"
#include "platform/CString.h"
#include "sail/CBasicSail.h"

#include <vector>

class AeroMultiSail;
class CAeroSailData;
class CNURBSSurface;
class CRigData;
class MeshCreateUtilsBaseData;

class CMeshCreateUtilsBase {
public:
    static constexpr int kReefSetups = 5;

    CMeshCreateUtilsBase() = default;
    // Every field, the set-ups with their names.
    CMeshCreateUtilsBase(const CMeshCreateUtilsBase& o);
    CMeshCreateUtilsBase& operator=(const CMeshCreateUtilsBase& o);
    virtual ~CMeshCreateUtilsBase() = default;
    // One lattice per surface (the structural luff level's preset, doubled; a spacing
    // preset's spacing is not used), named, added to the analysis; null surfaces are
    // passed over.
    virtual void BuildAeroMesh(std::vector<CNURBSSurface*> surfaces, std::vector<CString> names,
                               AeroMultiSail& analysis);

    MeshConsts::MeshDensType GetMeshGranularity() const { return m_density; }
    bool GetHalyardOffsetEnabled() const { return m_halyardOffsetEnabled; }
    double GetHalyardLuffOffset() const { return m_halyardLuffOffset; }

    // The luff segments (the custom count when on, else by the luff level: 15, 21, 27
    // structural, 15, 27, 40 not) and, by the density preset, the lattice nu x nv or a
    // spacing in metres (0 when the preset gives none); nu and nv stay as the caller set
    // them for a spacing preset.
    void GetDims(double ratio, int& nu, int& nv, int& luffSegments, double& spacing, bool structural) const;
    // The aspect ratio of the first and last sail: the product of their lengths (leech
    // for a genoa, else luff) over the mean of their areas. A null sail counts with no
    // area; both null give 0. The list must not be empty.
    double GetRatio(std::vector<CBasicSail*> sails) const;
    // The same of the first and last surface, from their foot chords.
    double GetRatio(std::vector<CNURBSSurface*>& surfaces) const;
    // The head board's divisions: half a structural luff segment each; 1 for a head
    // wider than twice the foot or at most 5 % of it.
    int GetMinSegmentNum(int luffSegments, double headWidth, double luffLength, double footLength) const;
    double get_head_frac(int, double, double) const { return 0.5; }

    // The last of the set-ups whose name is exactly name; a default set-up when none is.
    MeshReefingOptions GetReefOptions(CString name) const;
    // The luff (leech) position of the last set-up of that name; 0 when none is.
    double GetLuffReefHeight(CString name) const;
    double GetLeechReefHeight(CString name) const;

    // The lattice of sails[index] on the rig, a new one the caller owns: the preset's
    // size doubled (2 nu - 1 by 2 nv - 1), or the sail's grid at the preset's spacing
    // in metres (the doubled size when that grid's sizes are not odd); stores the head
    // divisions. Shows the wait cursor while it runs. Null for an index outside the
    // list, a null sail or a sail that gives no grid.
    CAeroSailData* GetNewAeroMesh(std::vector<CBasicSail*> sails, CRigData* rig, int index);
    // The lattice on a grid of nu x nv points in model units (the caller's), in metres,
    // with the sail's data; the rig (may be null) gives the hoist and the dhow flag.
    // Null without a grid, or for sizes that are not odd and at least 3 (the lattice's
    // nodes are the grid's even points, its cells' centres the odd ones).
    CAeroSailData* BuildAeroSail(Point3i* grid, int nu, int nv, CBasicSail::SailType_t type, double sheetingAngle,
                                 int rigMount, MeshConsts::MeshDensType density, CRigData* rig, double reefLuff,
                                 double reefLeech, double forestayToTack);

    void InitFromData(MeshCreateUtilsBaseData& data);
    void UpdateToData(MeshCreateUtilsBaseData& data) const;

    MeshConsts::MeshDensType m_density = MeshConsts::Coarse;
    // 0, 1 or 2.
    int m_luffLevel = 0;
    // Handed to the sail's grid as its smoothing flag.
    bool m_gridFlag = true;
    bool m_customLuffSegmentsOn = false;
    bool m_flag3 = true;
    bool m_flags4to8[5] = {false, false, false, false, false};
    int m_wingMastPoints = 0;
    double m_wingMastParameter = 0.0;
    int m_customLuffSegments = 20;
    double m_headFraction = 0.5;
    double m_value2 = 0.01;
    // Metres: the spacing of the custom-spacing preset.
    double m_customSpacing = 0.5;
    int m_customNu = 5;
    int m_customNv = 13;
    bool m_headFractionDefault = true;
    bool m_halyardOffsetEnabled = false;
    double m_halyardLuffOffset = 0.0;
    int m_headDivisions = 1;
    double m_value5 = 1.0;
    bool m_flag9 = false;
    double m_value6 = 0.4;
    MeshReefingOptions m_reefSetups[kReefSetups];

private:
    const MeshReefingOptions* FindReef(const CString& name) const;
};
