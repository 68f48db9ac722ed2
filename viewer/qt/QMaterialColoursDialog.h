// The "Material Colours" dialog on the toolkit: the number edit, the material list (a
// combo list), the preview canvas in its frame, the zoom slider and its label, OK and
// Cancel. The handlers are the core dialog's; the colour chooser is a QColorDialog
// named "colourChooser".
#pragma once

#include "viewer/core/CMaterialColoursDlg.h"

#include <QDialog>

#include <memory>

class QCanvasWidget;
class QCheckBox;
class QComboListWidget;
class QLabel;
class QLineEdit;
class QSlider;

class QMaterialColoursDialog : public QDialog, public MaterialColoursHost {
public:
    QMaterialColoursDialog(CBasicSail* sail, QWidget* parent = nullptr);
    ~QMaterialColoursDialog() override;

    CMaterialColoursDlg& Core() { return *m_core; }
    QComboListWidget* MaterialList() const { return m_list; }
    QCanvasWidget* Canvas() const { return m_canvas; }
    QSlider* ZoomSlider() const { return m_slider; }
    QLabel* ZoomLabel() const { return m_zoomLabel; }
    QLineEdit* NumberEdit() const { return m_number; }

    bool ChooseColour(COLORREF start, COLORREF& chosen) override;
    void SetZoomLabel(const std::string& label) override;
    void SetSlider(int minimum, int maximum, int position) override;
    void Invalidate() override;

private:
    std::unique_ptr<CMaterialColoursDlg> m_core;
    QComboListWidget* m_list = nullptr;
    QCanvasWidget* m_canvas = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QLineEdit* m_number = nullptr;
    QCheckBox* m_useLibrary = nullptr;
    QCheckBox* m_use3D = nullptr;
};
