// The fibre layout editor's views of a UD-tape layout: each group's outline, its own
// view or the view of every tow path, under nodes of the group's editing key.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CUDTapeMachine.h"
#include "render/QV3DSceneGraph.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <vector>

// Collects the groups, then makes three passes over them, one for each node type 52, 51 and 53,
// always in the layout's order and with the group's editing key as second half of the handle.
// Without a layout, a mould or the design node it returns before any node or key is touched.
void QV3DSceneManagerFiberLayout::RebuildElementsUDTapeEditingView(CSailMold* mold, CUDTapeLayout* layout,
                                                                   std::vector<Point2d> outline)
{
    QV3DSceneNode* designNode = FindNode({2, 0});
    if (!layout || !mold || !designNode)
        return;
    // Without a machine the groups still show their paths, construction and outlines.
    CUDTapeMachine* machine = GetGlobalSettings()->GetUDTapeMachinesLib().Find(layout->GetMachineID());
    // Comes before the passes because the views built there read the groups' paths.
    if (machine)
        layout->UpdatePaths(mold, machine);

    std::vector<CUDTapeGroup*> groups;
    std::vector<int> keys;
    for (CUDTapeGroup* group : layout->GetGroups()) {
        if (!group)
            continue;
        // Zero stands for no key yet. The counter is the one the bundles' keys are drawn from, so
        // a group and a bundle never get the same new number.
        if (group->GetEditingViewID() == 0)
            group->SetEditingViewID(m_nextEditingKey++);
        groups.push_back(group);
        keys.push_back(group->GetEditingViewID());
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        const QV3DSceneNodeHandle node{52, keys[i]};
        NodeUnder(node, designNode);
        // The outline has no dirty flag, so a shown group's outline is built again at each call.
        if (groups[i]->GetShow())
            RebuildElementsUDTapeEditingViewOutline(groups[i], node, outline);
        SetVisibilityFlag(node, groups[i]->GetShow());
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        CUDTapeGroup& group = *groups[i];
        const QV3DSceneNodeHandle node{51, keys[i]};
        NodeUnder(node, designNode);
        // For a shown group this and the test in the next pass are exact opposites: a selected
        // group with show-all on gets node 51, and it moves to node 53 once it is deselected.
        const bool visible = group.GetShow() && (group.GetSelected() || !group.GetShowAll());
        // A hidden group keeps its dirty flag, so the rebuild waits until the view is next
        // visible.
        if (visible && group.GetEditingViewDirtyMainPath()) {
            RebuildElementsUDTapeEditingView(&group, mold, machine, node);
            group.SetEditingViewDirtyMainPath(false);
        }
        SetVisibilityFlag(node, visible);
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        CUDTapeGroup& group = *groups[i];
        const QV3DSceneNodeHandle node{53, keys[i]};
        NodeUnder(node, designNode);
        const bool visible = group.GetShow() && !group.GetSelected() && group.GetShowAll();
        if (visible && group.GetEditingViewDirtyAllPaths()) {
            RebuildElementsUDTapeEditingViewAllPaths(&group, mold, machine, node);
            group.SetEditingViewDirtyAllPaths(false);
        }
        SetVisibilityFlag(node, visible);
    }
    // A group gone from the layout keeps its nodes, emptied.
    for (int key : m_tapeEditingKeys)
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            for (int type : {51, 53, 52})
                ClearRenderGroup({type, key});
    // Kept for the next call, which empties the nodes of keys that have dropped out by then.
    m_tapeEditingKeys = keys;
}
