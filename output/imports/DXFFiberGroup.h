// The fibre paths a DXF mold drawing carries on one layer, with the yarn head that
// lays them: the head's strings, their spacings and materials, and the path each string
// follows beside the drawn one on the mold.
#pragma once

#include "geometry/PolyLine.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

class CFiberHeadConfig;
class CSailMold;

class DXFFiberGroup {
public:
    DXFFiberGroup(CString& name, CSailMold* mold);
    DXFFiberGroup(const DXFFiberGroup&) = delete;
    DXFFiberGroup& operator=(const DXFFiberGroup&) = delete;
    ~DXFFiberGroup();

    // Appends a drawn path given in metres: fewer than 40 points are first resampled to
    // 40, then every point is rounded to whole model units.
    void AddNewPath(polyLine3d& path);
    // "<group>:<n> <spacing mm> ...:<material>:...:<material>:<LEFT>|<RIGHT>" replaces
    // the configuration. A spacing that cannot be read is 0, a material name no fibre
    // material bears is left out, and no "<LEFT>"/"<RIGHT>" centres the strings. The
    // string count is capped by the text's length, so no count sizes a list beyond what
    // the text could describe.
    void ParseYarnHeadsTextForConfig(CString& text);
    // One path per string beside each drawn path (head path p * n + k is drawn path p,
    // string k); nothing without a mold, a configuration or at least one string.
    void BuildAllPaths();
    // The head paths in their materials' colours when show all is set and a
    // configuration exists (built on first use, then kept even if the configuration
    // changes); otherwise the drawn paths in black.
    void DrawGL();
    // The colour of head path i's string material; black without a configuration,
    // strings, or a material for that string.
    colourRef GetColour(int i);

    CString GetName() const { return m_name; }
    int GetNumPaths() const { return static_cast<int>(m_paths.size()); }
    // Null outside 0 .. GetNumPaths() - 1.
    polyLine3d* GetPath(int i);
    int GetNumHeadPaths() const { return static_cast<int>(m_headPaths.size()); }
    polyLine3d* GetHeadPath(int i);
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool GetShowAll() const { return m_showAll; }
    void SetShowAll(bool showAll) { m_showAll = showAll; }
    CFiberHeadConfig* GetConfig() { return m_config.get(); }
    // 0 strings to one side of the drawn path, 1 centred on it, 2 to the other side.
    int GetHeadAlignment() const { return m_headAlignment; }

private:
    // The path moved sideways by d model units (right of the direction of travel for
    // d > 0), each point placed on the mold and corrected toward the wanted distance.
    polyLine3d* copy_parallel(polyLine3d& path, double d);

    std::vector<std::unique_ptr<polyLine3d>> m_paths;
    std::vector<std::unique_ptr<polyLine3d>> m_headPaths;
    CString m_name;
    bool m_visible = true;
    bool m_showAll = false;
    std::unique_ptr<CFiberHeadConfig> m_config;
    CSailMold* m_mold = nullptr;
    int m_headAlignment = 0;
};
