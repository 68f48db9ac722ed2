// The count of records cut short on the reading thread.
#include "legacy/model/LegacyReading.h"

#include "platform/Archive.h"

namespace legacyreading {

namespace {
thread_local int cutShort = 0;
}

void NoteCutShort() { ++cutShort; }

int CutShortCount() { return cutShort; }

bool AtEnd(CArchive& ar) { return ar.BytesLeft() == 0; }

} // namespace legacyreading
