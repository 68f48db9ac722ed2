// The image size dialog: the exported picture's width, height and scale factor over
// the view's size, kept in proportion and at most 4500 pixels a side.
#pragma once

#include "viewer/core/Save3DImageSize.h"

#include <QDialog>

class QLineEdit;

class CSave3DImageDiag : public QDialog {
public:
    explicit CSave3DImageDiag(QWidget* parent = nullptr);

    // The view's size, before the dialog is shown; fills the edits.
    void SetBaseSize(int width, int height);
    double GetScale() const { return m_size.GetScale(); }
    bool IsCancelled() const { return m_size.IsCancelled(); }
    const Save3DImageSize& Size() const { return m_size; }

    void accept() override;
    void reject() override;

private:
    // Each edit reads every control first and writes them all back after the clamp.
    void WidthEdited();
    void HeightEdited();
    void ScaleEdited();
    void WriteControls(bool withScale = true);

    Save3DImageSize m_size;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_scale = nullptr;
};
