// A sail mold laid out flat in a DXF drawing by another program: its panels, stacked
// from the foot to the head, give the mesh builder the four edges that bound a
// structural mesh and the depth of every node.
#pragma once

#include "cutting/import/DAZSailMold.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"

class DXFSailMold : public DAZSailMold {
public:
    explicit DXFSailMold(CString fileName);
    DXFSailMold(const DXFSailMold&) = delete;
    DXFSailMold& operator=(const DXFSailMold&) = delete;
    ~DXFSailMold() override;

    CString GetFileName() const { return m_fileName; }

    // ---- The edges, model units: new arrays the caller frees with delete[]; null
    // ---- and a count of 0 without panels. Luff and leech run up from the foot without
    // ---- repeating the points neighbouring panels share; foot and head in increasing x.
    Point3d* GetLuffPoints(int& n);
    Point3d* GetLeechPoints(int& n);
    Point3d* GetFootPoints(int& n);
    Point3d* GetHeadPoints(int& n);

    // Each replaces the point with its edge's crossing at the point's height (luff,
    // leech) or x (head, foot); false, the point unchanged, when there is none.
    bool LuffIntersection(Point3d& p);
    bool LeechIntersection(Point3d& p);
    bool HeadIntersection(Point3d& p);
    bool FootIntersection(Point3d& p);

    // Sets p's depth on the mould: from the panel that holds it (true), else from the
    // nearest edge crossing (false). Model units.
    bool ComputeOffset(Point3d& p) override;
    using DAZSailMold::ComputeOffset;

private:
    bool SideIntersection(Point3d& p, bool luff);

    CString m_fileName;
};
