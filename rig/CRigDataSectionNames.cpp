// The names under which the rig's spars are found in the spar section library, per mast.
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"
#include "rig/detail/ListAccess.h"

namespace {

// Finds section library names by mast number: 0 reads the rig's own members, a higher number an
// extra mast's. The list getters only choose a list; this template does the lookup for them, and a
// null list or part gives an empty name.
template <class Part>
CString NameInList(const std::vector<Part*>* list, int index)
{
    const Part* part = list ? listaccess::ElementAt(*list, index) : nullptr;
    return part ? part->GetSpreaderSectionLib() : CString();
}

} // namespace

CString CRigData::GetCraneSectionLibName(int n) const
{
    if (n == 0)
        return m_craneSectionLibName;
    // A negative n reaches extraMast here, unlike in the list getters.
    const CMastData* m = extraMast(n);
    return m ? m->GetCraneSectionLibName() : CString();
}

void CRigData::SetRigUseSectionLib(bool v)
{
    m_useSectionLib = v;
    for (CMastData* m : m_masts)
        m->SetRigUseSectionLib(v);
}

CString CRigData::GetSpreaderSectionLibName(int n, int index)
{
    CMastData* m = n > 0 ? extraMast(n) : nullptr;
    // For n = -1, m stays null, so the list is null and the name empty.
    return NameInList(n == 0 ? &m_spreaders : m ? &m->GetSpreaders() : nullptr, index);
}

CString CRigData::GetDiamondSectionLibName(int n, int index)
{
    CMastData* m = n > 0 ? extraMast(n) : nullptr;
    return NameInList(n == 0 ? &m_diamonds : m ? &m->GetDiamonds() : nullptr, index);
}

CString CRigData::GetJumperSectionLibName(int n, int index)
{
    CMastData* m = n > 0 ? extraMast(n) : nullptr;
    return NameInList(n == 0 ? &m_jumpers : m ? &m->GetJumpers() : nullptr, index);
}
