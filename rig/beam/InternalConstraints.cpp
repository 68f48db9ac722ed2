// Node-pair constraints and their stored form of every schema.
#include "rig/beam/InternalConstraints.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(InternalConstraints, CObject, VERSIONABLE_SCHEMA | 3)

int InternalConstraints::add(int node0Id, int node1Id, ConstraintType type)
{
    constraints.push_back(Constraint{node0Id, node1Id, type});
    return static_cast<int>(constraints.size());
}

namespace {
// The schema the constraints are read with: the class record's when it names this
// class or one derived from it, the oldest form for another class, and what the
// archive reports when the record could not be read.
UINT ReadLenientSchema(CArchive& ar)
{
    constexpr UINT kNone = static_cast<UINT>(-1);
    bool ours = true;
    try {
        const CRuntimeClass* c = ar.ReadClass(nullptr);
        ours = c != nullptr && c->IsDerivedFrom(RUNTIME_CLASS(InternalConstraints));
    } catch (const CArchiveException& e) {
        // A short archive and misuse are errors like anywhere else; a foreign or
        // unknown class name is not.
        if (e.m_cause == CArchiveException::endOfFile || e.m_cause == CArchiveException::readOnly ||
            e.m_cause == CArchiveException::writeOnly)
            throw;
    }
    const UINT schema = ar.GetObjectSchema();
    return !ours || schema == kNone ? 1 : schema;
}
} // namespace

void InternalConstraints::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(InternalConstraints));
        ar << static_cast<int>(constraints.size());
        for (const Constraint& c : constraints)
            ar << c.node0Id << c.node1Id << static_cast<int>(c.type);
        return;
    }
    const UINT schema = ReadLenientSchema(ar);
    int count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
        Constraint c;
        ar >> c.node0Id >> c.node1Id;
        if (schema == 2) {
            // A set byte marked the tie free about x.
            bool freeAboutX = false;
            ar >> freeAboutX;
            c.type = freeAboutX ? FreeAboutX : FreeAboutY;
        } else if (schema >= 3) {
            int type = 0;
            ar >> type;
            c.type = static_cast<ConstraintType>(type);
        }
        constraints.push_back(c);
    }
}
