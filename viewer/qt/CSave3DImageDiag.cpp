// The image size dialog's controls over the size arithmetic of the core.
#include "viewer/qt/CSave3DImageDiag.h"

#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

// The numbers as the "C" locale writes them, whatever the desktop's.
QString Number(double value) { return QLocale::c().toString(value, 'g', 10); }

} // namespace

CSave3DImageDiag::CSave3DImageDiag(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Save Image Size");
    m_width = new QLineEdit(this);
    m_width->setObjectName("width");
    m_width->setValidator(new QIntValidator(1, 1000000, m_width));
    m_height = new QLineEdit(this);
    m_height->setObjectName("height");
    m_height->setValidator(new QIntValidator(1, 1000000, m_height));
    m_scale = new QLineEdit(this);
    m_scale->setObjectName("scale");
    auto* scaleValidator = new QDoubleValidator(0.0, 1000.0, 6, m_scale);
    scaleValidator->setLocale(QLocale::c());
    m_scale->setValidator(scaleValidator);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Image Dimensions", this), 0, 0);
    layout->addWidget(m_width, 0, 1);
    layout->addWidget(new QLabel("x", this), 0, 2);
    layout->addWidget(m_height, 0, 3);
    layout->addWidget(new QLabel("Image Scale Factor", this), 1, 0);
    layout->addWidget(m_scale, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons, 2, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Typing edits, not programmatic writes, trigger the clamp.
    connect(m_width, &QLineEdit::textEdited, this, [this] { WidthEdited(); });
    connect(m_height, &QLineEdit::textEdited, this, [this] { HeightEdited(); });
    connect(m_scale, &QLineEdit::textEdited, this, [this] { ScaleEdited(); });
    SetBaseSize(0, 0);
}

void CSave3DImageDiag::SetBaseSize(int width, int height)
{
    m_size.SetBaseSize(width, height);
    m_size.Init();
    WriteControls();
}

void CSave3DImageDiag::WriteControls(bool withScale)
{
    m_width->setText(QString::number(m_size.GetWidth()));
    m_height->setText(QString::number(m_size.GetHeight()));
    if (withScale)
        m_scale->setText(Number(m_size.GetScale()));
}

void CSave3DImageDiag::WidthEdited()
{
    m_size.WidthEdited(m_width->text().toInt());
    WriteControls();
}

void CSave3DImageDiag::HeightEdited()
{
    m_size.HeightEdited(m_height->text().toInt());
    WriteControls();
}

void CSave3DImageDiag::ScaleEdited()
{
    bool ok = false;
    const double scale = QLocale::c().toDouble(m_scale->text(), &ok);
    // A half-typed number ("2.") keeps its text until it reads as a number.
    if (!ok)
        return;
    m_size.ScaleEdited(scale);
    // The scale's own text is rewritten only when the clamp changed it, so that "2."
    // can still become "2.5".
    WriteControls(m_size.GetScale() != scale);
}

void CSave3DImageDiag::accept()
{
    m_size.Ok();
    QDialog::accept();
}

void CSave3DImageDiag::reject()
{
    m_size.Cancel();
    QDialog::reject();
}
