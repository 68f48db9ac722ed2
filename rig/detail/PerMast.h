// The rig's per-mast getters: mast n's own value for an existing extra mast, the main
// mast's otherwise. One definition serves every such getter of the rig.
#pragma once

#define QUORR_PER_MAST(Type, Name, Member)                                                                             \
    Type CRigData::Name(int n) const                                                                                   \
    {                                                                                                                  \
        const CMastData* m = extraMast(n);                                                                             \
        return m ? m->Name() : Member;                                                                                 \
    }
