// The enumerations of the cutting layout that other code names by value, with the
// names under which the cut styles are shown and stored as text.
#pragma once

#include "platform/CString.h"

class PanelEnums {
public:
    // Stored as 32-bit numbers. The fixed type keeps any stored number a value of its
    // enumeration, so a file holding one outside the list reads and writes it back.
    // How the seams of a cross-cut or fan-cut zone are laid.
    enum EnumCutStyle_t : int {
        CUT_90_TO_LEECH = 0,
        CUT_PARALLEL_TO_FOOT = 1,
        CUT_PARALLEL_TO_WATER = 2,
        CUT_ANGLE_TO_LEECH = 3,
        CUT_MITRE = 4,
        CUT_ALIGNED_TO_BATTENS = 5,
        CUT_PARALLEL_TO_HEAD = 6,
    };

    // How a zone's seams are laid out.
    enum EnumZoneStyle_t : int {
        ZONE_CROSS_CUT = 0,
        ZONE_FAN_CUT = 1,
        ZONE_RADIAL_AFT = 2,
        ZONE_RADIAL_FWD = 3,
        ZONE_VERTICAL = 4,
    };

    // How a generator spaces its seams (the angle only for radial layouts).
    enum EnumSeamCalc_t : int {
        SEAM_CALC_COUNT = 0,
        SEAM_CALC_WIDTH = 1,
        SEAM_CALC_ANGLE = 2,
    };

    // Where the seam allowance of a layout lies (0 to 2).
    enum EnumSeamLocation_t : int {
        SEAM_LOCATION_0 = 0,
        SEAM_LOCATION_1 = 1,
        SEAM_LOCATION_2 = 2,
    };

    // The output alignment of a cover panel: 1 lays its reference edge along y, every
    // other value along x.
    enum EnumCoverAlignment_t : int {
        COVER_ALIGNMENT_0 = 0,
        COVER_ALIGNMENT_1 = 1,
    };

    // The cloth alignment of a panel (0 to 2).
    enum EnumMaterialAlignment_t : int {
        MATERIAL_ALIGNMENT_0 = 0,
        MATERIAL_ALIGNMENT_1 = 1,
        MATERIAL_ALIGNMENT_2 = 2,
    };

    // The material of a panel, an index 0 to 9 into the pattern's materials.
    enum EnumPanelMaterial_t : int {
        MATERIAL_0 = 0,
        MATERIAL_LAST = 9,
    };

    // Which stored width an edge takes as its seam allowance or excess: the seam record's
    // widths, the panel's Corvin opening allowances, or the pattern's excesses.
    enum EnumSeamWidthAssignment : int {
        SEAM_WIDTH_NONE = 0,
        SEAM_WIDTH_CROSS_TOP = 1,
        SEAM_WIDTH_CROSS_BOTTOM = 2,
        SEAM_WIDTH_RADIAL = 3,
        SEAM_WIDTH_VERTICAL = 4,
        SEAM_WIDTH_CORVIN_VERTICAL = 5,
        SEAM_WIDTH_CORVIN_CROSS_BOTTOM = 6,
        SEAM_WIDTH_CORVIN_CROSS_TOP = 7,
        EXCESS_LUFF = 8,
        EXCESS_GAFF = 9,
        EXCESS_FOOT = 10,
        EXCESS_LEECH = 11,
    };

    // How a panel keeps a detail line: 0 as an ordinary detail line, any other value as
    // an edge detail line, kept apart for the knockback cut-outs.
    enum EnumDetailLineType : int {
        DETAIL_LINE = 0,
        DETAIL_EDGE_LINE = 1,
    };

    // Which variant of the vertical generator lays the seams.
    enum EnumGenAlignment_t : int {
        GEN_ALIGN_LEFT = 0,
        GEN_ALIGN_RIGHT = 1,
        GEN_ALIGN_RADIAL = 2,
    };

    // The name of a cut style; empty for a value without a name.
    static CString CutStyleToStr(EnumCutStyle_t value);
    // The cut style of a name, compared exactly (case-sensitive); 0 for an unknown name.
    static EnumCutStyle_t CutStyleFromStr(CString name);
};
