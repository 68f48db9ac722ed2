// The host's side of a design document's ownership: records never delete the sails,
// patterns, fibre layouts, molds, hulls, rigs and beam analyses they refer to, so
// whoever loaded a document frees them when it lets the document go; and a document
// built with the Add operations leaves its records to their creator.
#pragma once

class CquorrbaseDoc;

// Deletes the records of the document's six stored lists and empties them: what the
// creator of a document built with the Add operations frees (such a document deletes
// none of its records). Records shared with another document are that caller's care.
void DeleteRecords(CquorrbaseDoc& doc);

// Deletes every design object the document's records refer to (each once, however
// many records share it) and clears those references. The records stay.
void DeleteDesignObjects(CquorrbaseDoc& doc);
