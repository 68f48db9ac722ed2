// One tape path of a UD-tape group, owned by its group.
#pragma once

class CUDTapePath {
public:
    CUDTapePath() = default;
    CUDTapePath(const CUDTapePath&) = default;
    CUDTapePath& operator=(const CUDTapePath&) = default;
    virtual ~CUDTapePath() = default;
};
