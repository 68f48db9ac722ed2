// The operations of the panel interface the cross panel does not carry out in its own
// way yet (mapping between the sail and the panel, details given on the sail,
// sub-panels and their pictures): each gives the interface's own answer until it is
// built in the file of its concern. The divisions by the zone's seams and the mirrored
// mappings make nothing yet.
#include "cutting/CrossPanel2d.h"

void CrossPanel2d::SetSubPanelData(std::vector<PanelEnums::EnumPanelMaterial_t> materials,
                                   std::vector<PanelEnums::EnumMaterialAlignment_t> alignments, int first)
{
    Panel2d::SetSubPanelData(std::move(materials), std::move(alignments), first);
}

void CrossPanel2d::DoAlignment()
{
    do_alignment();
}

bool CrossPanel2d::HasPanelRasterImages()
{
    return Panel2d::HasPanelRasterImages();
}

bool CrossPanel2d::HasPanelRasterImagesSubPanel(int sub)
{
    return Panel2d::HasPanelRasterImagesSubPanel(sub);
}

PanelRasterImage* CrossPanel2d::FindPanelRasterImage(CString path, int sub)
{
    return Panel2d::FindPanelRasterImage(path, sub);
}

void CrossPanel2d::GetSubPanelBoundingBox(int sub, Point2d& min, Point2d& max)
{
    Panel2d::GetSubPanelBoundingBox(sub, min, max);
}

CrossPanel2d::vertical_panel* CrossPanel2d::build_fancut() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_verticals() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_radials_fwd() { return nullptr; }

CrossPanel2d::vertical_panel* CrossPanel2d::build_radials_aft() { return nullptr; }
