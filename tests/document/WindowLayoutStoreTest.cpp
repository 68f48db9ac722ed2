/*
 * Checks how recorded controls follow a window that changes size. A control is recorded against
 * the client area as it is at that moment; a later resize call takes the new client size and
 * places the control from that record, with one rule across and one down. Recording therefore has
 * to come before the window changes. The test dialog keeps the control rectangles, the order of
 * moves and the flags, which is where the results are read.
 */
#include "document/WindowLayoutStore.h"

#include "support/DialogWindow.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::DialogWindow;

namespace {

// RECT has no == of its own; a vector gives both a comparison and a readable failure message.
std::vector<LONG> LayoutRectValues(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

} // namespace

TEST(WindowLayoutStoreTest, EachAlignmentKeepsWhatItPromises)
{
    // A control 10 units from the right and 20 from the bottom of a 200 x 100 client
    // area that lies at (500, 300) on the screen; the window grows by 100 x 50.
    using A = WindowLayoutStore::Alignment;
    struct Case {
        A horizontal;
        A vertical;
        std::vector<LONG> after;
    };
    // Moving keeps the gaps and the size: right is 300 - 10 = 290 and left 290 - 50 = 240.
    // Stretching shifts the right or bottom edge alone, and fixed shifts neither.
    const Case cases[] = {
        {WindowLayoutStore::AlignMove, WindowLayoutStore::AlignMove, {240, 110, 290, 130}},
        {WindowLayoutStore::AlignStretch, WindowLayoutStore::AlignStretch, {140, 60, 290, 130}},
        {WindowLayoutStore::AlignFixed, WindowLayoutStore::AlignFixed, {140, 60, 190, 80}},
        {WindowLayoutStore::AlignMove, WindowLayoutStore::AlignFixed, {240, 60, 290, 80}},
        {WindowLayoutStore::AlignFixed, WindowLayoutStore::AlignStretch, {140, 60, 190, 130}},
    };
    for (const Case& c : cases) {
        // A new dialog and store per case, so none starts from a control already moved. The screen
        // origin is not zero so that a mix-up of coordinates would show: left is 140 in the client
        // area but 640 on the screen.
        DialogWindow dialog(POINT{500, 300}, 200, 100);
        DialogWindow::Control& control = dialog.AddControl(4, RECT{140, 60, 190, 80});
        WindowLayoutStore store;
        store.SaveInitialState(&dialog, 4, c.horizontal, c.vertical);
        EXPECT_FALSE(store.Empty());
        dialog.Resize(300, 150);
        store.DoResize(&dialog, 4, 300, 150);
        EXPECT_EQ(LayoutRectValues(dialog.ClientRectOf(4)), c.after) << c.horizontal << " " << c.vertical;
        // One positioning call is expected, which must neither activate the control nor change its
        // z-order. The count is asserted first because the next line reads element 0.
        ASSERT_EQ(control.flagsSeen.size(), 1u);
        EXPECT_EQ(control.flagsSeen[0], SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

TEST(WindowLayoutStoreTest, RecordsNothingWithoutAWindowAControlOrAPositiveId)
{
    DialogWindow dialog(POINT{0, 0}, 200, 100);
    // Controls 0 and -3 do exist, so it is their ids that get them turned away. Id 9 is positive
    // but has no control, and 5 is tried without a window.
    dialog.AddControl(0, RECT{1, 1, 2, 2});
    dialog.AddControl(-3, RECT{1, 1, 2, 2});
    WindowLayoutStore store;
    store.SaveInitialState(&dialog, 0, WindowLayoutStore::AlignMove, WindowLayoutStore::AlignMove);
    store.SaveInitialState(&dialog, -3, WindowLayoutStore::AlignMove, WindowLayoutStore::AlignMove);
    store.SaveInitialState(&dialog, 9, WindowLayoutStore::AlignMove, WindowLayoutStore::AlignMove);
    store.SaveInitialState(nullptr, 5, WindowLayoutStore::AlignMove, WindowLayoutStore::AlignMove);
    EXPECT_TRUE(store.Empty());

    // A control never recorded is not moved.
    dialog.AddControl(5, RECT{10, 10, 20, 20});
    store.DoResize(&dialog, 5, 400, 400);
    store.DoResizeAll(&dialog, 400, 400);
    EXPECT_TRUE(dialog.Moves().empty());
    EXPECT_EQ(LayoutRectValues(dialog.ClientRectOf(5)), (std::vector<LONG>{10, 10, 20, 20}));
}

TEST(WindowLayoutStoreTest, ResizeAllPlacesEveryRecordedControlInIdOrderAndCopiesKeepTheEntries)
{
    DialogWindow dialog(POINT{20, 40}, 100, 100);
    dialog.AddControl(7, RECT{10, 10, 30, 20});
    dialog.AddControl(3, RECT{50, 70, 90, 90});
    WindowLayoutStore store;
    store.SaveInitialState(&dialog, 7, WindowLayoutStore::AlignStretch, WindowLayoutStore::AlignFixed);
    store.SaveInitialState(&dialog, 3, WindowLayoutStore::AlignMove, WindowLayoutStore::AlignMove);
    // Recording again replaces the entry.
    store.SaveInitialState(&dialog, 3, WindowLayoutStore::AlignFixed, WindowLayoutStore::AlignMove);

    const WindowLayoutStore copy(store);
    WindowLayoutStore assigned;
    assigned = store;
    // The dialog itself is not resized here: the size passed in is what the placing uses. Control
    // 7 was recorded before 3, yet 3 moves first.
    copy.DoResizeAll(&dialog, 200, 120);
    EXPECT_EQ(dialog.Moves(), (std::vector<int>{3, 7}));
    // The second record for 3 counts: fixed across, so left stays 50, and moved down by 120 - 100
    // = 20. Under the first record left would have become 150.
    EXPECT_EQ(LayoutRectValues(dialog.ClientRectOf(3)), (std::vector<LONG>{50, 90, 90, 110}));
    EXPECT_EQ(LayoutRectValues(dialog.ClientRectOf(7)), (std::vector<LONG>{10, 10, 130, 20}));
    EXPECT_FALSE(assigned.Empty());
}
