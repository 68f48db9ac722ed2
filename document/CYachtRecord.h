// A yacht of the design document; it carries no data beyond its version part yet.
#pragma once

#include "document/CVersionRecord.h"

class CYachtRecord : public CVersionRecord {
    DECLARE_SERIAL(CYachtRecord)

public:
    CYachtRecord() = default;

    // The base part and the class record.
    void Serialize(CArchive& ar) override;
};
