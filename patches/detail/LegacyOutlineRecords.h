// Outline records of the older stack and radial patch records: one read and kept, one
// written (empty in place of a missing one, so that a count still matches its records).
#pragma once

#include "patches/CPatchOutline.h"
#include "platform/Archive.h"

#include <memory>
#include <vector>

namespace legacyoutlinerecords {

// The least an outline record takes: a class reference and its point count.
inline constexpr ULONGLONG kLeastOutlineBytes = 2 + 4;

// Reads one outline record and appends it; a damaged one is not kept.
inline void ReadOutline(CArchive& ar, std::vector<CPatchOutline*>& outlines)
{
    auto outline = std::make_unique<CPatchOutline>();
    outline->Serialize(ar);
    outlines.push_back(outline.release());
}

inline void WriteOutline(CArchive& ar, CPatchOutline* outline)
{
    if (outline != nullptr) {
        outline->Serialize(ar);
        return;
    }
    CPatchOutline empty;
    empty.Serialize(ar);
}

} // namespace legacyoutlinerecords
