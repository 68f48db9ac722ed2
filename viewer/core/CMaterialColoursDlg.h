// The "Material Colours" dialog of one sail: how many materials its cutting pattern
// uses, and each material's name, colour and alpha (and a 3D material where the
// library options are on), in a combo list beside a preview of the pattern with every
// panel filled in its material's colour. Every edit goes straight into the sail, so
// Cancel keeps what was changed; the caller marks the sail for rebuild on OK. The
// preview zooms by the slider, pans with the right button, and a double click gives a
// panel the next material. The toolkit's dialog adapts these handlers.
#pragma once

#include "viewer/core/CCanvasWnd.h"
#include "viewer/core/CComboListCtrl.h"
#include "geometry/Point2i.h"

#include <list>
#include <string>
#include <vector>

class CBasicSail;
class CSailZone;
struct ui_rect;

// The sail-plan preview: the pattern's zones drawn with material fills, fitted to the
// window once at the first paint.
class CMaterialColoursWnd : public CCanvasWnd {
public:
    explicit CMaterialColoursWnd(CBasicSail* sail);
    ~CMaterialColoursWnd() override;

    void DrawCanvas(Gdiplus::Graphics* graphics) override;
    // Zoom and origin so the sail fills the client within its margins; a sail of no
    // width or height, or a client no larger than the margins, keeps both.
    void FitToSail();
    // Zooms about the window centre.
    void SetUserZoom(double zoom);
    double GetUserZoom() const { return m_userZoom; }
    bool IsFitPending() const { return m_fitPending; }

    // The panel under the client point from the last drawing: its zone and index, or
    // -1 (zone null).
    int HitTestPanel(int x, int y, CSailZone*& zone) const;
    // An area's outline in drawing order: p0, p1, p3, p2 for four corners, else
    // p0, p1, p5, p3, p2, p4.
    static std::vector<Point2i> PanelPolygon(const ui_rect& area);
    // A double click: the panel under it takes the next material. True when one did.
    bool OnLButtonDblClk(int x, int y);
    void OnRButtonDown(int x, int y)
    {
        m_buttonDown = CPoint(x, y);
        BeginPan(x, y);
    }
    void OnRButtonUp() { EndPan(); }
    // The panel areas of the last drawing, owned by the canvas.
    std::list<ui_rect*>& PanelAreas() { return m_areas; }

private:
    void ClearAreas();

    CBasicSail* m_sail;
    double m_userZoom = 1.0;
    bool m_fitPending = true;
    std::list<ui_rect*> m_areas;
};

// What the dialog asks of its window.
class MaterialColoursHost {
public:
    virtual ~MaterialColoursHost() = default;
    // The colour chooser from the start colour (0x00BBGGRR); false when cancelled.
    virtual bool ChooseColour(COLORREF start, COLORREF& chosen) = 0;
    virtual void SetZoomLabel(const std::string& /*label*/) {}
    virtual void SetSlider(int /*minimum*/, int /*maximum*/, int /*position*/) {}
    virtual void Invalidate() {}
};

class CMaterialColoursDlg : public ComboListParent {
public:
    static constexpr int kZoomSteps = 14;
    static const double kZoomTable[kZoomSteps];

    explicit CMaterialColoursDlg(CBasicSail* sail);

    // The list and host the window made; the DPI factor scales the columns.
    void Attach(CComboListCtrl* list, MaterialColoursHost* host, int dpiFactor);
    void OnInitDialog();
    void UpdateItemCount();
    void RebuildColumns();
    void RebuildList();
    void FillRow(int row);

    // The number edit's text changed.
    void OnNumberChanged(const std::string& text);
    // The slider moved.
    void OnZoomSlider(int position);
    // " %3.0f%% " of the user zoom in percent.
    std::string ZoomLabel() const;
    void OnUseLibrary();
    void OnUse3DMaterials();

    void GetComboList(CComboListCtrl&, int column, std::vector<std::string>& choices) override;
    void EndEdit(CComboListCtrl&, int listId, const listctl::LabelEditRecord& record) override;
    void EditByDialog(CComboListCtrl&, int row, int column) override;

    CMaterialColoursWnd& Canvas() { return m_canvas; }
    int GetNumMaterials() const { return m_numMaterials; }
    // The hidden list's row count, which follows the number of materials.
    int GetHiddenItemCount() const { return m_hiddenItemCount; }
    int GetZoomIndex() const { return m_zoomIndex; }
    bool GetUseLibrary() const { return m_useLibrary; }
    bool GetUse3D() const { return m_use3D; }
    // The row's texts as the list shows them.
    std::string CellText(int row, int column) const;

private:
    CMaterialColoursWnd m_canvas;
    int m_zoomIndex = 4;
    CBasicSail* m_sail;
    CComboListCtrl* m_list = nullptr;
    MaterialColoursHost* m_host = nullptr;
    int m_dpiFactor = 1;
    int m_numMaterials = 0;
    int m_hiddenItemCount = 0;
    bool m_useLibrary = false;
    bool m_use3D = false;
    bool m_rebuildColumns = true;
};
