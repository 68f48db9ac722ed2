// The rig's wires built from its struts.
#include "rig/CRigData.h"

#include "rig/CRigDiamond.h"

#include <algorithm>

std::vector<RigCables> CRigData::rigDiamondCables()
{
    std::vector<RigCables> out;
    for (std::vector<CRigDiamond*>* list : {&m_diamonds, &m_jumpers}) {
        std::vector<CRigDiamond*> sorted = *list;
        std::stable_sort(sorted.begin(), sorted.end(), CRigSpreader::HeightComparator);
        int n = 0;
        for (CRigDiamond* strut : sorted) {
            strut->SetData(this);
            out.push_back(strut->rigCables(++n));
        }
    }
    return out;
}
