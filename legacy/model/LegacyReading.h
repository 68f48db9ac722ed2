// The records of a legacy design file keep what was read when the file ends inside
// them, so that a record can be read on its own as far as it goes. A design file cut
// short must still be refused as a whole: each record that meets the end of the file
// inside itself notes it here, on the reading thread, and the document that reads the
// file refuses it when any did.
#pragma once

class CArchive;

namespace legacyreading {

// An end of file met inside a record, noted by the record that absorbed it.
void NoteCutShort();
// The ends noted on this thread so far.
int CutShortCount();

// True when the archive has no byte left: an optional record the file ends before is
// absent as a whole, as in older files, and nothing is noted.
bool AtEnd(CArchive& ar);

} // namespace legacyreading
