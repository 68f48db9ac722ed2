// The flat panel interface's shared state: its detail lines and the neutral answers of
// the edges a panel kind does not have.
#include "cutting/Panel2d.h"

#include "geometry/NewArray.h"

Panel2d::~Panel2d()
{
    ClearExtras();
}

Point3i* Panel2d::Get3dBottomPoints(int& n)
{
    n = 0;
    return nullptr;
}

Point3i* Panel2d::Get3dTopPoints(int& n)
{
    n = 0;
    return nullptr;
}

Point3i* Panel2d::GetPoints3d(int& n)
{
    n = 0;
    return nullptr;
}

Point3i* Panel2d::GetTris(int& n)
{
    n = 0;
    return nullptr;
}

Point2d* Panel2d::GetPoints2d(int& n)
{
    n = 0;
    return nullptr;
}

Point2d* Panel2d::GetExtraLine(int i, int& n) const
{
    if (i < 0 || i >= GetNumExtraLines())
        return nullptr;
    return newarray::Copy(extraLines[static_cast<size_t>(i)]->points, n);
}

void Panel2d::ClearExtras()
{
    for (extra_line* line : extraLines)
        delete line;
    extraLines.clear();
    for (extra_text* text : extraTexts)
        delete text;
    extraTexts.clear();
}

Panel2d::extra_text Panel2d::GetExtraText(int i) const
{
    if (i < 0 || i >= GetNumExtraTexts())
        return extra_text();
    return *extraTexts[static_cast<size_t>(i)];
}
