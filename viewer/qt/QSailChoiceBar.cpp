/*
 * Lays out the side bar of the sail viewer, with three lists, three angle edits and a colours
 * button, all run by one core object. Each list asks its own ListParent for cells, which passes
 * the request to the core with the list's kind. Clicks take the same path, after which the
 * button's enabled state is worked out again. In the other direction, the bar's methods set row
 * counts, repaint cells, fill the angles and run the colours dialog.
 */
#include "viewer/qt/QSailChoiceBar.h"

#include "platform/MessageSink.h"
#include "viewer/core/ListControlTypes.h"
#include "viewer/qt/QMaterialColoursDialog.h"
#include "viewer/qt/QQuickListWidget.h"
#include "viewer/qt/QtListColours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

// One list's parent: its cells and clicks go to the core with the list's kind.
class QSailChoiceBar::ListParent : public QuickListParent {
public:
    // Holds a reference to the core, which must outlive it. The callback is called without a test,
    // so it must not be empty.
    ListParent(CSailChoiceDialogBar& core, SailBarList kind, std::function<void()> after)
        : m_core(core), m_kind(kind), m_after(std::move(after))
    {
    }
    void GetCell(CQuickList&, CListCellInfo& cell) override { m_core.GetCell(m_kind, cell); }
    void CellClick(CQuickList&, const QuickListCellClick& click) override
    {
        m_core.OnCellClick(m_kind, click);
        m_after();
    }

private:
    CSailChoiceDialogBar& m_core;
    SailBarList m_kind;
    std::function<void()> m_after;
};

namespace {

// The enum value is the array position, so the kinds must stay numbered from 0 in the order of the
// names, m_parents and m_lists.
int Index(SailBarList list) { return static_cast<int>(list); }

} // namespace

QSailChoiceBar::QSailChoiceBar(std::function<CSailglanceDoc*()> document, std::function<void()> redrawViews,
                               QWidget* parent)
    : QWidget(parent), m_core(std::make_unique<CSailChoiceDialogBar>(std::move(document), *this)),
      m_redrawViews(std::move(redrawViews))
{
    setObjectName("sailChoiceBar");
    const int c = qtlist::ScreenDpiFactor(*this);
    const char* names[] = {"sailList", "fibreList", "analysisList"};
    for (SailBarList kind : {SailBarList::Sails, SailBarList::FibreGroups, SailBarList::Analyses}) {
        const int i = Index(kind);
        // The button does not exist yet, but the callback runs only on a cell click, which cannot
        // arrive before the constructor is done.
        m_parents[i] = std::make_unique<ListParent>(*m_core, kind, [this] { UpdateEditColours(); });
        auto* list = new QQuickListWidget(this);
        list->setObjectName(names[i]);
        list->SetListParent(m_parents[i].get());
        list->SetFullRowSelect(true);
        list->SetColumns(CSailChoiceDialogBar::Columns(kind, c), listctl::HDF_CENTER);
        // The lists share what height the dock has; the frame's size is not theirs to set.
        list->setMinimumSize(40, 48);
        m_lists[i] = list;
    }

    m_heel = new QLineEdit(this);
    m_heel->setObjectName("heelAngle");
    m_pole = new QLineEdit(this);
    m_pole->setObjectName("poleAngle");
    m_sheet = new QLineEdit(this);
    m_sheet->setObjectName("sheetAngle");
    for (QLineEdit* edit : {m_heel, m_pole, m_sheet})
        edit->setMaximumWidth(70 * c);
    m_editColours = new QPushButton("Edit Colours", this);
    m_editColours->setObjectName("editColours");

    // The template's frames are drawn disabled but leave their edits usable: a
    // disabled group box would disable what it holds, so these stay enabled.
    auto* rig = new QGroupBox("Rig Options", this);
    auto* rigLayout = new QGridLayout(rig);
    rigLayout->addWidget(new QLabel("Heel Angle", rig), 0, 0);
    rigLayout->addWidget(m_heel, 0, 1);
    rigLayout->addWidget(new QLabel("Deg", rig), 0, 2);
    rigLayout->addWidget(new QLabel("Pole Angle", rig), 1, 0);
    rigLayout->addWidget(m_pole, 1, 1);
    rigLayout->addWidget(new QLabel("Deg", rig), 1, 2);
    auto* sail = new QGroupBox("Sail Options", this);
    auto* sailLayout = new QGridLayout(sail);
    sailLayout->addWidget(new QLabel("Sheet Angle", sail), 0, 0);
    sailLayout->addWidget(m_sheet, 0, 1);
    sailLayout->addWidget(new QLabel("Deg", sail), 0, 2);
    sailLayout->addWidget(m_editColours, 1, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(new QLabel("Sails", this));
    // Stretch factors of 2, 1 and 1 give the sail list half of the shared height: of 400 pixels,
    // 200, 100 and 100.
    layout->addWidget(m_lists[Index(SailBarList::Sails)], 2);
    layout->addWidget(rig);
    layout->addWidget(sail);
    layout->addWidget(new QLabel("Fiber Groups:", this));
    layout->addWidget(m_lists[Index(SailBarList::FibreGroups)], 1);
    layout->addWidget(new QLabel("Analysis Results", this));
    layout->addWidget(m_lists[Index(SailBarList::Analyses)], 1);

    // Return in one edit submits all three angles together.
    for (QLineEdit* edit : {m_heel, m_pole, m_sheet})
        connect(edit, &QLineEdit::returnPressed, this, [this] { OnOK(); });
    connect(m_editColours, &QPushButton::clicked, this, [this] {
        m_core->OnEditColours();
        UpdateEditColours();
    });
    // The template's width: the sail list's two columns with the frame.
    setMaximumWidth(220 * c);
    // Last, because the core may call back into the bar at once and must find the lists, edits and
    // button in place.
    m_core->OnInitDialog();
    UpdateEditColours();
}

// The lists are child widgets and outlive the members, so their pointers to the ListParent objects
// are cleared before those are destroyed.
QSailChoiceBar::~QSailChoiceBar()
{
    for (QQuickListWidget* list : m_lists)
        list->SetListParent(nullptr);
}

QQuickListWidget* QSailChoiceBar::List(SailBarList list) const { return m_lists[Index(list)]; }

void QSailChoiceBar::OnDesignChanged()
{
    m_core->OnDesignChanged();
    UpdateEditColours();
}

void QSailChoiceBar::SetRowCount(SailBarList list, int rows) { m_lists[Index(list)]->SetItemCount(rows); }

void QSailChoiceBar::RedrawCell(SailBarList list, int row, int column)
{
    QQuickListWidget* widget = m_lists[Index(list)];
    // First and last row are the same, so the core is given a range of one row.
    widget->List().RedrawCheckBoxes(row, row, column);
    widget->RedrawCell(row, column);
}

void QSailChoiceBar::EnableSheetEdit(bool on) { m_sheet->setEnabled(on); }
void QSailChoiceBar::EnableFibreList(bool on) { m_lists[Index(SailBarList::FibreGroups)]->setEnabled(on); }

void QSailChoiceBar::ShowAngles(double sheet, double pole, double heel)
{
    // The framework's exchange of a double: up to fifteen significant digits.
    const auto text = [](double v) {
        // The longest result of this format has 22 characters and an end mark, well within 64.
        // Trailing zeros go: 30.0 becomes 30 and 12.50 becomes 12.5.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", v);
        return QString::fromLatin1(buffer);
    };
    // setText does not send returnPressed, so filling the edits does not lead back to OnOK.
    m_sheet->setText(text(sheet));
    m_pole->setText(text(pole));
    m_heel->setText(text(heel));
}

void QSailChoiceBar::RedrawAllViews()
{
    // An empty callback is allowed and means there is nothing to redraw.
    if (m_redrawViews)
        m_redrawViews();
}

bool QSailChoiceBar::RunMaterialColours(CBasicSail* sail)
{
    // A callable set here takes the place of the dialog, and its result is returned as the
    // dialog's would be.
    if (runColours)
        return runColours(sail);
    QMaterialColoursDialog dialog(sail, nullptr);
    // exec blocks until the dialog closes; any ending other than OK gives false.
    return dialog.exec() == QDialog::Accepted;
}

void QSailChoiceBar::BadNumber(int)
{
    // The argument is ignored, so the message is the same whatever number is passed.
    AfxMessageBox("Please enter a number.");
}

void QSailChoiceBar::OnOK()
{
    // The texts go over unparsed in the order sheet, pole, heel, as in ShowAngles. All three are
    // strings, so the compiler would not notice a swap.
    m_core->OnOK(m_sheet->text().toStdString(), m_pole->text().toStdString(), m_heel->text().toStdString());
}

// The state lives in the core and is only copied here, so this must be called again after a step
// that can change it.
void QSailChoiceBar::UpdateEditColours() { m_editColours->setEnabled(m_core->IsEditColoursEnabled()); }
