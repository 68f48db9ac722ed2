/*
 * Builds the dialog for a sail's material colours and joins its widgets to the core dialog, which
 * holds the logic. Control runs both ways: typing, slider moves and canvas clicks go to m_core,
 * and the core answers through ChooseColour, SetZoomLabel, SetSlider and Invalidate. The core
 * borrows the combo list through Attach, while its own canvas object is shown by the canvas
 * widget. Attach must come before OnInitDialog, and both need the widgets to exist.
 */
#include "viewer/qt/QMaterialColoursDialog.h"

#include "viewer/core/ListControlTypes.h"
#include "viewer/qt/QCanvasWidget.h"
#include "viewer/qt/QComboListWidget.h"
#include "viewer/qt/QtListColours.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

QMaterialColoursDialog::QMaterialColoursDialog(CBasicSail* sail, QWidget* parent)
    : QDialog(parent), m_core(std::make_unique<CMaterialColoursDlg>(sail))
{
    setObjectName("materialColours");
    setWindowTitle("Material Colours");

    auto* numberLabel = new QLabel("Number of Materials:", this);
    m_number = new QLineEdit(this);
    m_number->setObjectName("numberOfMaterials");
    m_number->setFixedWidth(60);
    m_useLibrary = new QCheckBox("Use Library", this);
    m_use3D = new QCheckBox("Use 3D Materials", this);
    m_list = new QComboListWidget(this);
    m_list->setObjectName("materialList");
    m_list->setMinimumSize(360, 300);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setObjectName("previewFrame");
    m_canvas = new QCanvasWidget(m_core->Canvas(), frame);
    m_canvas->setObjectName("preview");
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(m_canvas);
    frame->setMinimumSize(425, 308);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName("zoomSlider");
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setFixedWidth(110);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName("zoomLabel");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* left = new QVBoxLayout;
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(m_number);
    numberRow->addStretch();
    left->addLayout(numberRow);
    auto* options = new QHBoxLayout;
    options->addWidget(m_useLibrary);
    options->addWidget(m_use3D);
    options->addStretch();
    left->addLayout(options);
    left->addWidget(m_list, 1);
    auto* right = new QVBoxLayout;
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(m_slider);
    zoomRow->addWidget(m_zoomLabel);
    zoomRow->addStretch();
    right->addLayout(zoomRow);
    right->addWidget(frame, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    // Only the preview side has a stretch factor, so extra dialog width goes to the canvas and not
    // to the list.
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    m_core->Attach(&m_list->List(), this, qtlist::ScreenDpiFactor(*this));
    m_core->OnInitDialog();
    {
        const QSignalBlocker block(m_number);
        m_number->setText(QString::number(m_core->GetNumMaterials()));
    }
    // The viewer edits without the library and without 3D materials.
    m_useLibrary->setChecked(false);
    m_use3D->setChecked(false);
    m_useLibrary->hide();
    m_use3D->hide();

    // Connected after the first values are in, so filling the number reaches no handler.
    // textChanged fires on each edit, so the core also gets half-typed and empty text.
    connect(m_number, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_core->OnNumberChanged(text.toStdString()); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) { m_core->OnZoomSlider(position); });
    connect(m_useLibrary, &QCheckBox::clicked, this, [this] { m_core->OnUseLibrary(); });
    connect(m_use3D, &QCheckBox::clicked, this, [this] { m_core->OnUse3DMaterials(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The lambdas hold a reference obtained from m_core and must not run once it is gone. The
    // release position is dropped because OnRButtonUp takes none.
    CMaterialColoursWnd& canvas = m_core->Canvas();
    m_canvas->onRightDown = [&canvas](int x, int y) { canvas.OnRButtonDown(x, y); };
    m_canvas->onRightUp = [&canvas](int, int) { canvas.OnRButtonUp(); };
    m_canvas->onDoubleClick = [&canvas](int x, int y) { canvas.OnLButtonDblClk(x, y); };
}

QMaterialColoursDialog::~QMaterialColoursDialog() = default;

// Returns false and leaves chosen untouched when the user cancels, so a caller must test the
// result first.
bool QMaterialColoursDialog::ChooseColour(COLORREF start, COLORREF& chosen)
{
    QColorDialog chooser(qtlist::FromColorRef(start), this);
    chooser.setObjectName("colourChooser");
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    const QColor colour = chooser.selectedColor();
    // Each channel runs from 0 to 255 and so fits a BYTE; alpha is dropped.
    chosen = RGB(static_cast<BYTE>(colour.red()), static_cast<BYTE>(colour.green()), static_cast<BYTE>(colour.blue()));
    return true;
}

void QMaterialColoursDialog::SetZoomLabel(const std::string& label)
{
    m_zoomLabel->setText(QString::fromStdString(label));
}

void QMaterialColoursDialog::SetSlider(int minimum, int maximum, int position)
{
    // Blocked signals keep valueChanged from sending the core's own position back to it through
    // OnZoomSlider.
    const QSignalBlocker block(m_slider);
    // The range goes first because setValue clamps to the range in force: with Qt's initial 0 to
    // 99, a position of 150 meant for 0 to 200 would end as 99.
    m_slider->setRange(minimum, maximum);
    m_slider->setValue(position);
}

void QMaterialColoursDialog::Invalidate()
{
    // A scroll area paints its cells on the viewport, so the update goes there and not to the list
    // widget.
    m_list->viewport()->update();
    m_canvas->update();
}
