// The wrap-around reef gores: construction and copies of their extra-gore settings.
#include "patches/CWrapRadialGores.h"

CWrapRadialGores::CWrapRadialGores(CBasicSail* sail, CSailPatch* parent) : CRadialPatchGores(sail, parent) {}

CWrapRadialGores::CWrapRadialGores(const CWrapRadialGores& other)
    : CRadialPatchGores(other), m_extraSpreadFunction(other.m_extraSpreadFunction)
{
}

CWrapRadialGores& CWrapRadialGores::operator=(const CWrapRadialGores& other)
{
    if (this == &other)
        return *this;
    CRadialPatchGores::operator=(other);
    m_extraSpreadFunction = other.m_extraSpreadFunction;
    m_extraWidthsDirty = false;
    return *this;
}

CWrapRadialGores::~CWrapRadialGores() = default;
