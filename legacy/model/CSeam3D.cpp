// The seam's point lists and the leech's points and owned seams.
#include "legacy/model/CSeam3D.h"

IMPLEMENT_DYNAMIC(CSeam3D, CObject)

CSeam3D::CSeam3D()
{
    finePoints.SetSize(kFinePoints);
    coarsePoints.SetSize(kCoarsePoints);
}

void CSeam3D::BuildBetween(CSail*, const double&, const double&, int) {}

void CSeam3D::PointAt(const double& fraction, point3d& out, int, CSail*)
{
    out = coarsePoints.GetAt(fraction == 1.0 ? coarsePoints.GetUpperBound() : 0);
}

void CSeam3D::SetAll(const point3d& p)
{
    for (int i = 0; i < finePoints.GetSize(); ++i)
        finePoints.SetAt(i, p);
    for (int i = 0; i < coarsePoints.GetSize(); ++i)
        coarsePoints.SetAt(i, p);
}

CLeech::~CLeech()
{
    for (int i = 0; i < seams.GetSize(); ++i)
        delete seams.GetAt(i);
}

void CLeech::SetPointCount(int n)
{
    if (!points)
        points = std::make_unique<CPoly3>();
    points->SetSize(n);
}

void CLeech::SetPoint(int i, const point3d& p)
{
    SetPointCount(GetPointCount());
    points->SetAt(i, p);
}

point3d CLeech::GetPoint(int i) const
{
    if (!points)
        platform::ThrowInvalidArg();
    return points->GetAt(i);
}
