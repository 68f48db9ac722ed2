// The signed errors of a built sail against the finished lengths and the split-clew
// targets it must reach, each length measured once per built surface by the sail's
// measure.
#pragma once

#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

class ConvergenceErrors {
public:
    explicit ConvergenceErrors(CBasicSail& sail) : m_sail(sail), m_measure(sail.GetMeasure()) {}

    int Luff() { return Against(m_sail.GetFinihsedLuff(), [this] { return m_measure.GetLuffLength(); }); }
    int Foot() { return Against(m_sail.GetFinihsedFoot(), [this] { return m_measure.GetFootLength(); }); }
    int Leech() { return Against(m_sail.GetFinihsedLeech(), [this] { return m_measure.GetLeechLength(); }); }
    int Head() { return Against(m_sail.GetFinishedHeadBoardWidth(), [this] { return m_measure.GetHeadLength(); }); }
    int Gaff() { return Against(m_sail.GetFinihsedGaff(), [this] { return m_measure.GetGaffLength(); }); }
    int Diagonal() { return Against(m_sail.GetFinihsedDiagonal(), [this] { return m_measure.GetDiagonalLength(); }); }
    int LP() { return Against(m_sail.GetFinihsedLP(), [this] { return m_measure.GetLuffPerp(); }); }
    // The split clew's lower foot and lower leech, and the height of the surface's clew
    // above the tack.
    int LowerFoot()
    {
        return Against(m_sail.GetSplitClewFootLength(), [this] { return m_sail.GetSurfaceLowerFootMeasurement(); });
    }
    int LowerLeech()
    {
        return Against(m_sail.GetSplitClewSectionLowerLeechLength(),
                       [this] { return m_sail.GetSurfaceLowerLeechMeasurement(); });
    }
    int ClewHeight()
    {
        return Against(m_sail.GetSplitClewClewHeight(),
                       [this] { return m_sail.GetClewSurface().z - m_sail.GetOrigin(MAST_MAX_BEND).z; });
    }

private:
    // A finished length never set (stored as -1) is no target: it counts as met and
    // nothing is measured for it.
    template <class Measure>
    static int Against(int target, Measure measure)
    {
        return target < 0 ? 0 : measure() - target;
    }

    CBasicSail& m_sail;
    CSailMeasure& m_measure;
};
