// The viewer's list controls, canvas, material colours dialog and sail bar as Qt
// widgets on the off-screen platform: clicks on cells and check boxes, keys, focus loss
// ending an edit, a clipboard paste, the relay filling the bar, a double click cycling
// a panel, and the pictures of the bar and of the dialog's canvas.
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/qt/CMainFrame.h"
#include "viewer/qt/CSailglanceApp.h"
#include "viewer/qt/QCanvasWidget.h"
#include "viewer/qt/QComboListWidget.h"
#include "viewer/qt/QMaterialColoursDialog.h"
#include "viewer/qt/QQuickListWidget.h"
#include "viewer/qt/QSailChoiceBar.h"

#include "ViewerQtApplication.h"

#include "ReferenceDesigns.h"
#include "analysis/aero/AeroMultiSail.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/zones/ui_rect.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Profile.h"
#include "sail/CBasicSail.h"
#include "support/GoldenImage.h"
#include "support/ScratchFolder.h"
#include "viewer/core/SailglanceCommands.h"
#include "viewer/demo/ReferenceProject.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <cstring>

using namespace listctl;

namespace {

void CtlMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt reports the buttons still down after the event, so a release names its button but lists
    // none as held.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// For a list pass its viewport, since a Qt item view takes its mouse events there. The point is in
// the coordinates of the widget passed.
void CtlClick(QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    CtlMouse(widget, QEvent::MouseButtonPress, at, button);
    CtlMouse(widget, QEvent::MouseButtonRelease, at, button);
}

// Qt's own sequence: the double-click event stands in for the second press. A control therefore
// gets a full single click first, and what that click does happens before the double click.
void CtlDoubleClick(QWidget& widget, QPoint at)
{
    CtlClick(widget, at);
    CtlMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    CtlMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

// Sends the press without a release, straight to the widget, so it need not have the focus. A key
// that types something needs its text as well; Return, Escape and F2 go without.
void CtlKey(QWidget& widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
}

// Paints the widget into an image in RGBA byte order and copies it row by row, ready for the
// golden image comparison.
platform::RgbaImage CtlPicture(QWidget& widget)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    platform::RgbaImage picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(picture.At(0, y), image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    return picture;
}

// dx counts from the cell's left edge at half its height, so a small dx lands on a check box and a
// larger one beside it.
QPoint CtlCellPoint(const QRect& cell, int dx) { return QPoint(cell.left() + dx, cell.center().y()); }

// A quick list's parent: names in column 0 (editable), check boxes in column 1.
class QtQuickParent : public QuickListParent {
public:
    // The ampersand is there on purpose: it has to reach the editor as plain text and not as a
    // mnemonic.
    std::vector<std::string> names{"Main", "Genoa & Co", "Kite"};
    std::vector<QuickListCellClick> clicks;
    std::vector<LabelEditRecord> ends;
    // Raised when an edit loses the focus while the list is told to keep it open; an edit that
    // really ends goes to ends.
    int editDone = 0;
    void GetCell(CQuickList&, CListCellInfo& cell) override
    {
        // Colours are 0xBBGGRR, blue first: 0xFFB4B4 on the even rows is red B4, green B4, blue
        // FF.
        cell.backgroundColour = cell.row % 2 ? 0xFFDCDC : 0xFFB4B4;
        if (cell.column == 0) {
            cell.text = names[static_cast<std::size_t>(cell.row)];
            cell.editable = true;
        } else {
            cell.checkBox = true;
        }
    }
    void CellClick(CQuickList&, const QuickListCellClick& c) override { clicks.push_back(c); }
    void EndLabelEdit(CQuickList&, const LabelEditRecord& r) override
    {
        // A cancelled edit arrives here too, but without text, so it is recorded and the name
        // stays as it was.
        ends.push_back(r);
        if (r.hasText)
            names[static_cast<std::size_t>(r.row)] = r.text;
    }
    void EditDone(CQuickList&) override { ++editDone; }
};

struct QtQuickFixture : ::testing::Test {
    // The application before any widget.
    bool started = (viewerqttest::ViewerApplication(), true);
    QWidget window;
    // Both this and the line edit are children of window, which deletes them.
    QQuickListWidget* list = nullptr;
    QLineEdit* elsewhere = nullptr;
    QtQuickParent parent;
    QtQuickFixture()
    {
        window.resize(300, 200);
        list = new QQuickListWidget(&window);
        list->setGeometry(0, 0, 300, 150);
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(0, 160, 100, 20);
        list->SetListParent(&parent);
        list->SetFullRowSelect(true);
        list->SetColumns({{"Name", 150}, {"Show", 45}}, HDF_CENTER);
        list->SetItemCount(3);
        viewerqttest::ShowExposed(window);
        window.activateWindow();
        list->setFocus();
        QApplication::processEvents();
    }
    // Members are destroyed in reverse order, so parent goes before window and the list inside it.
    // Unhooking it here keeps the list from calling a dead parent, even when a test leaves an edit
    // open.
    ~QtQuickFixture() override { list->SetListParent(nullptr); }
    // In viewport coordinates, as the mouse helpers expect them.
    QRect Cell(int row, int column) const { return list->visualRect(list->model()->index(row, column)); }
};

TEST_F(QtQuickFixture, ClicksOnCellsAndCheckBoxesGoToTheParent)
{
    // 4 pixels into the cell hits the check box; 40 pixels into the same 45 pixel column, further
    // down, misses it but still moves the focused row.
    CtlClick(*list->viewport(), CtlCellPoint(Cell(1, 1), 4));
    ASSERT_EQ(parent.clicks.size(), 1u);
    EXPECT_TRUE(parent.clicks[0].onCheckBox);
    EXPECT_EQ(parent.clicks[0].row, 1);
    EXPECT_EQ(list->List().GetNavigationColumn(), 1);
    CtlClick(*list->viewport(), CtlCellPoint(Cell(2, 1), 40));
    EXPECT_FALSE(parent.clicks[1].onCheckBox);
    EXPECT_EQ(list->FocusedRow(), 2);

    CtlKey(*list, Qt::Key_Left);
    // The clicks left the navigation column at 1. The first Left takes it to 0 and the second
    // stays there, without wrapping to the last column.
    EXPECT_EQ(list->List().GetNavigationColumn(), 0);
    CtlKey(*list, Qt::Key_Left);
    EXPECT_EQ(list->List().GetNavigationColumn(), 0);

    // The row colours the parent gives are painted.
    const QImage picture = list->viewport()->grab().toImage();
    // Row 0 is even and no longer the focused row, so its own colour shows. The sample is 100
    // pixels into a 150 pixel column, away from the start of the name.
    EXPECT_EQ(picture.pixelColor(Cell(0, 0).left() + 100, Cell(0, 0).center().y()), QColor(0xB4, 0xB4, 0xFF));
}

TEST_F(QtQuickFixture, AnEditEndsWithReturnEscapeOrFocusLoss)
{
    CtlDoubleClick(*list->viewport(), CtlCellPoint(Cell(0, 0), 20));
    ASSERT_NE(list->Editor(), nullptr);
    EXPECT_EQ(list->Editor()->text().toStdString(), "Main");
    list->Editor()->setText("Mainsail");
    CtlKey(*list->Editor(), Qt::Key_Return);
    // Lets anything posted at the end of the edit run before the editor is expected to be gone.
    QApplication::processEvents();
    EXPECT_EQ(list->Editor(), nullptr);
    ASSERT_EQ(parent.ends.size(), 1u);
    EXPECT_EQ(parent.ends[0].text, "Mainsail");
    // 13 is the character code of Return, and 27 further down that of Escape.
    EXPECT_EQ(list->List().GetLastEndKey(), 13);

    // F2 edits the navigation cell; Escape ends without text.
    list->setCurrentIndex(list->model()->index(1, 0));
    CtlKey(*list, Qt::Key_F2);
    ASSERT_NE(list->Editor(), nullptr);
    EXPECT_EQ(list->Editor()->text().toStdString(), "Genoa & Co");
    CtlKey(*list->Editor(), Qt::Key_Escape);
    // Escape also reports to the parent, so there is a second record, but it has no text and names
    // keeps "Genoa & Co".
    EXPECT_FALSE(parent.ends.back().hasText);
    EXPECT_EQ(list->List().GetLastEndKey(), 27);

    // Losing the focus ends the edit; with that off it tells the parent and stays.
    CtlKey(*list, Qt::Key_F2);
    ASSERT_NE(list->Editor(), nullptr);
    elsewhere->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(list->Editor(), nullptr);
    // One record each for Return, Escape and the lost focus. The count must stay at 3 in the next
    // part, where the edit does not end.
    EXPECT_EQ(parent.ends.size(), 3u);

    list->List().m_endEditOnFocusLoss = false;
    // The focus has to come back to the list first, or moving it to the line edit again would be
    // no change and raise no focus loss.
    list->setFocus();
    CtlKey(*list, Qt::Key_F2);
    ASSERT_NE(list->Editor(), nullptr);
    elsewhere->setFocus();
    QApplication::processEvents();
    EXPECT_NE(list->Editor(), nullptr);
    EXPECT_EQ(parent.editDone, 1);
    EXPECT_EQ(parent.ends.size(), 3u);
}

// A combo list's parent: choices for column 1, the ended edits recorded.
class QtComboParent : public ComboListParent {
public:
    std::vector<LabelEditRecord> ends;
    void GetComboList(CComboListCtrl&, int, std::vector<std::string>& choices) override
    {
        // The column is not looked at, because the test makes column 1 the sole combo column. The
        // order matters: the test picks "Mylar" by index 2.
        choices = {"Aramid", "Dacron", "Mylar"};
    }
    void EndEdit(CComboListCtrl&, int, const LabelEditRecord& r) override { ends.push_back(r); }
};

TEST(ViewerControlsQt, ComboListEditsWithTheFilterAndAPaste)
{
    viewerqttest::ViewerApplication();
    // Also records beeps, which is how a refused character is noticed below.
    platform::CapturingMessageSink sink;
    QWidget window;
    window.resize(320, 200);
    auto* list = new QComboListWidget(&window);
    list->setGeometry(0, 0, 320, 200);
    QtComboParent parent;
    list->List().SetParent(&parent);
    list->SetColumns({{"#", 30}, {"Name", 120}, {"Alpha", 60}});
    list->SetRowCount(2);
    list->SetItemText(0, 1, "Dacron");
    // Each column gets its own kind of edit: 0 is read-only, 1 opens a combo box and 2 a line edit
    // held to digits and the point.
    list->List().SetComboColumn(1, true);
    list->List().SetReadOnlyColumn(0, true);
    list->List().SetValidChars("0123456789.");
    // The table gets its two rows and three columns before a colour is put into it.
    list->List().SetCellColourTableSize(2, 3);
    list->List().SetCellColour(0, 2, RGB(200, 10, 10));
    viewerqttest::ShowExposed(window);
    const auto cell = [&](int r, int c) { return list->visualRect(list->model()->index(r, c)); };

    // A single click is enough to open the editor here, unlike the quick list, where the test
    // double-clicks.
    CtlClick(*list->viewport(), cell(0, 1).center());
    ASSERT_NE(list->ComboEditor(), nullptr);
    EXPECT_EQ(list->ComboEditor()->count(), 3);
    EXPECT_EQ(list->ComboEditor()->currentText().toStdString(), "Dacron");
    list->ComboEditor()->setCurrentIndex(2);
    // setCurrentIndex does not raise activated, which Qt keeps for a choice made by the user. The
    // test raises it itself, and that ends the edit.
    emit list->ComboEditor()->activated(2);
    QApplication::processEvents();
    EXPECT_EQ(list->ComboEditor(), nullptr);
    EXPECT_EQ(list->ItemText(0, 1), "Mylar");

    CtlClick(*list->viewport(), cell(1, 2).center());
    QLineEdit* edit = list->LineEditor();
    ASSERT_NE(edit, nullptr);
    CtlKey(*edit, Qt::Key_A, "a");
    // The letter is refused before it reaches the text, with one beep.
    EXPECT_EQ(edit->text().toStdString(), "");
    EXPECT_EQ(sink.Beeps().size(), 1u);
    // A paste is judged as a whole: the comma is not a valid character, so nothing of "1,5" goes
    // in, not even its digits.
    QApplication::clipboard()->setText("1,5");
    CtlKey(*edit, Qt::Key_V, {}, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), "");
    QApplication::clipboard()->setText("1.5");
    CtlKey(*edit, Qt::Key_V, {}, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), "1.5");
    CtlKey(*edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(list->ItemText(1, 2), "1.5");
    // One record from the combo choice and one from Return in the line edit.
    ASSERT_EQ(parent.ends.size(), 2u);

    // A click beside every cell does nothing; the cell colour is painted.
    CtlClick(*list->viewport(), QPoint(300, 10));
    // The columns take 30 + 120 + 60 = 210 pixels, so x = 300 lies to the right of the last one.
    EXPECT_EQ(list->Editor(), nullptr);
    const QImage picture = list->viewport()->grab().toImage();
    // Taken 3 pixels in from the corner, clear of the grid line and of any text.
    EXPECT_EQ(picture.pixelColor(cell(0, 2).left() + 3, cell(0, 2).top() + 3), QColor(200, 10, 10));
}

// The reference boat's three-sail document with analysis sets, as the bar shows it.
struct QtBarDocument {
    CSailglanceDoc doc;
    QtBarDocument()
    {
        referenceproject::FillReferenceProject(doc, true);
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        // The reference project brings two sails, so the kite gets index 2. release() gives up
        // ownership, and the raw pointer passes to the document, as do the new analysis sets
        // below.
        doc.AddSail(boat.Sail(referencedesigns::SailKind::Spinnaker).release(), nullptr, "Kite & Co");
        doc.AddAnalysisSet("Light air", new AeroMultiSail, nullptr);
        doc.AddAnalysisSet("Fresh", new AeroMultiSail, nullptr);
    }
};

TEST(ViewerControlsQt, TheBarShowsTheDocumentAndTogglesFromItsCheckBoxes)
{
    viewerqttest::ViewerApplication();
    // Declared before the bar, which reads the document through its first callback and so must not
    // outlive it.
    QtBarDocument document;
    int redraws = 0;
    QSailChoiceBar bar([&] { return &document.doc; }, [&] { ++redraws; });
    bar.resize(230, 640);
    viewerqttest::ShowExposed(bar);
    // Called directly in place of the frame's relay, as this bar stands alone without a frame.
    bar.OnDesignChanged();
    QApplication::processEvents();
    QQuickListWidget* sails = bar.List(SailBarList::Sails);
    EXPECT_EQ(sails->RowCount(), 3);
    EXPECT_EQ(bar.List(SailBarList::Analyses)->RowCount(), 2);
    // No sail is selected yet. The colours button and the sheet edit need one and are off, while
    // the heel edit works without.
    EXPECT_FALSE(bar.EditColoursButton()->isEnabled());
    EXPECT_TRUE(bar.HeelEdit()->isEnabled()) << "the rig frame leaves its edits usable";
    EXPECT_FALSE(bar.SheetEdit()->isEnabled());
    EXPECT_TRUE(testsupport::MatchesGoldenImage(CtlPicture(bar), "viewer/sail-choice-bar.png"));

    // Row 2 is the kite and column 1 its check box. The one click both hides the sail and selects
    // it, which then enables the button and the sheet edit.
    const QRect check = sails->visualRect(sails->model()->index(2, 1));
    CtlClick(*sails->viewport(), CtlCellPoint(check, 3));
    EXPECT_FALSE(document.doc.IsSailShown(2));
    EXPECT_EQ(bar.Core().GetSelectedSail(), 2);
    EXPECT_TRUE(bar.EditColoursButton()->isEnabled());
    EXPECT_TRUE(bar.SheetEdit()->isEnabled());

    // Edit Colours on the selected sail; only OK marks it for rebuild.
    bool answer = false;
    // Stands in for the modal dialog and returns true as OK would. It also compares the sail, so a
    // call with the wrong one reads as a cancel and the last check fails.
    bar.runColours = [&](CBasicSail* sail) { return sail == document.doc.GetSail(2) && answer; };
    bar.EditColoursButton()->click();
    EXPECT_FALSE(document.doc.GetSailRebuild(2));
    answer = true;
    bar.EditColoursButton()->click();
    EXPECT_TRUE(document.doc.GetSailRebuild(2));

    // Enter in an edit sets the angles.
    bar.HeelEdit()->setText("12");
    // Return is what hands the typed text to the document.
    CtlKey(*bar.HeelEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(document.doc.GetHeelAngle(), 12.0);
    EXPECT_GE(redraws, 1);
}

TEST(ViewerControlsQt, TheFramesRelayFillsTheBar)
{
    viewerqttest::ViewerApplication();
    testsupport::ScratchFolder folder;
    const std::string path = folder / "bar.KLD";
    ASSERT_TRUE(referenceproject::WriteReferenceProject(path));
    platform::CapturingMessageSink boxes;
    // Built without the recording handler that the other test file puts on the bar, so the relay
    // gets through to the bar itself.
    CSailglanceApp app;
    app.SetProfileStore(std::make_unique<platform::MemoryProfileStore>());
    app.SetCommandLine({path});
    ASSERT_TRUE(app.InitInstance());
    // The relay is partly posted, and handling one message can post another, so the events are run
    // several times.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QSailChoiceBar* bar = app.Frame()->SailBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->List(SailBarList::Sails)->RowCount(), 2);
    EXPECT_EQ(bar->List(SailBarList::FibreGroups)->RowCount(), 0) << "the relay leaves the fibre list alone";

    // File > New: the sails went, and so do their rows.
    EXPECT_TRUE(app.Frame()->OnCommand(sailglance::ID_FILE_NEW));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    // An empty document must clear the old rows, so the bar has to act on the relay even when
    // there is nothing to list.
    EXPECT_EQ(bar->List(SailBarList::Sails)->RowCount(), 0);
    EXPECT_EQ(bar->List(SailBarList::Analyses)->RowCount(), 0);
}

TEST(ViewerControlsQt, TheDialogsCanvasShowsThePanelsAndADoubleClickCyclesOne)
{
    viewerqttest::ViewerApplication();
    CSailglanceDoc doc;
    referenceproject::FillReferenceProject(doc, true);
    // The document keeps the sail and is declared before the dialog, so the pointer stays good for
    // as long as the dialog uses it.
    CBasicSail* main = doc.GetSail(0);
    QMaterialColoursDialog dialog(main);
    dialog.resize(900, 420);
    // The canvas takes its size before its first paint, where the sail is fitted to it.
    QCanvasWidget& canvas = *dialog.Canvas();
    canvas.setFixedSize(425, 308);
    viewerqttest::ShowExposed(dialog);
    QApplication::processEvents();
    // Paints at once. The fit made in the first paint also sets the panel areas that the double
    // click is aimed with.
    canvas.repaint();
    EXPECT_TRUE(testsupport::MatchesGoldenImage(CtlPicture(canvas), "viewer/material-colours-canvas.png"));
    EXPECT_EQ(dialog.ZoomLabel()->text().toStdString(), " 100% ");

    CMaterialColoursWnd& core = dialog.Core().Canvas();
    ASSERT_GE(core.PanelAreas().size(), 3u);
    // The middle entry of the container. The area is copied out, so it stays valid whatever the
    // double click does to the container.
    auto it = core.PanelAreas().begin();
    std::advance(it, core.PanelAreas().size() / 2);
    const ui_rect area = **it;
    // The mean of the four corners lies inside a convex panel: corners (0,0), (40,0), (40,20) and
    // (0,20) give (20,10).
    const QPoint centre((area.p[0].x + area.p[1].x + area.p[2].x + area.p[3].x) / 4,
                        (area.p[0].y + area.p[1].y + area.p[2].y + area.p[3].y) / 4);
    CSailZone* zone = area.zone;
    ASSERT_NE(zone, nullptr);
    const int before = zone->GetZoneData().GetMaterial(zone, area.panelNum);
    CtlDoubleClick(canvas, centre);
    // The sail has three materials here, so they run 0, 1, 2 and back to 0. The step is exactly
    // one, so the single click that comes first in a double click must not change the material.
    EXPECT_EQ(zone->GetZoneData().GetMaterial(zone, area.panelNum), (before + 1) % 3);

    // The wheel does not zoom; the slider does, about the centre.
    const double zoom = core.GetUserZoom();
    // An angle of 120 is one notch of an ordinary wheel. The zoom is then compared exactly, as it
    // must not have been touched at all.
    QWheelEvent wheel(QPointF(100, 100), canvas.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    EXPECT_EQ(core.GetUserZoom(), zoom);
    // The slider's positions are steps and not percentages: position 13 shows as 1000%.
    dialog.ZoomSlider()->setValue(13);
    EXPECT_EQ(dialog.ZoomLabel()->text().toStdString(), " 1000% ");

    // The number of materials through its edit.
    dialog.NumberEdit()->setText("4");
    // The list follows the text as it changes; no Return is sent.
    EXPECT_EQ(dialog.MaterialList()->RowCount(), 4);
    dialog.reject();
}

} // namespace
