// The legacy identity, status flags and base sail: the identity's two forms, the
// sail type from the shape and the status the sail's parts give.
#include "legacy/model/CBaseSail.h"
#include "LegacyBytes.h"
#include "legacy/model/CShape.h"
#include "platform/StrDate.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

using legacybytes::Record;

// Checks the form only: digits at positions 0, 1, 3, 4, 6 and 7 and slashes at 2 and 5, so
// 99/99/99 passes as well.
bool IsShortDate(const CString& text)
{
    // Checked first, because the loop below indexes eight characters without looking for the end
    // of the text.
    if (text.GetLength() != 8)
        return false;
    const char* s = text;
    for (int i = 0; i < 8; ++i) {
        const bool slash = i == 2 || i == 5;
        // The cast matters where char is signed: std::isdigit is undefined for negative values
        // other than EOF.
        if (slash ? s[i] != '/' : !std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

} // namespace

TEST(CBaseSailTest, NewIdentityIsWrittenInTheFourStringForm)
{
    CIdent ident;
    EXPECT_EQ(ident.boatName, "Boat Name");
    EXPECT_EQ(ident.designName, "Design");
    EXPECT_TRUE(ident.fourthText.IsEmpty());
    EXPECT_TRUE(IsShortDate(ident.date)) << static_cast<const char*>(ident.date);
    char today[9];
    EXPECT_STREQ(_strdate(today), ident.date);
    // A fixed date replaces today's, so the expected bytes are the same on every run.
    ident.date = "01/02/03";
    EXPECT_EQ(testsupport::Store(ident), Record().Str("01/02/03").Str("Boat Name").Str("Design").Str("").Bytes());
}

TEST(CBaseSailTest, OlderIdentityFieldsEndAtTheirFirstZeroWithoutTrailingBlanks)
{
    const std::string longName(39, 'A');
    Record older;
    older.Field("12/31/99", 8).Field("Name  ", 39).Field(longName.c_str(), 39).W(0x4242);
    CIdent ident;
    // Zero selects the fixed-width form on loading. That form has no fourth text, so the value set
    // here must survive the load.
    ident.newFormat = 0;
    ident.fourthText = "kept";
    CMemFile mem(older.Bytes().data(), static_cast<UINT>(older.Bytes().size()));
    CArchive ar(&mem, CArchive::load);
    ident.Serialize(ar);
    // The word behind the three fields comes out as 0x4242 only if Serialize consumed exactly
    // their bytes.
    WORD next = 0;
    ar >> next;
    EXPECT_EQ(next, 0x4242);
    EXPECT_EQ(ident.date, "12/31/99");
    EXPECT_EQ(ident.boatName, "Name");
    EXPECT_EQ(ident.designName, longName.c_str());
    EXPECT_EQ(ident.fourthText, "kept");
    // Written back whatever the flag: the four strings.
    EXPECT_EQ(testsupport::Store(ident),
              Record().Str("12/31/99").Str("Name").Str(longName.c_str()).Str("kept").Bytes());
}

TEST(CBaseSailTest, SailTypeTestsMainGenoaAsymmetricThenSpinnaker)
{
    // Each case holds a factory instead of a shape, since a unique_ptr cannot be copied out of a
    // const array.
    struct Case {
        std::function<std::unique_ptr<CShape>()> make;
        int type;
    };
    const Case cases[] = {{[] { return std::make_unique<CMainShape>(); }, 1},
                          {[] { return std::make_unique<CGenoaShape>(); }, 0},
                          {[] { return std::make_unique<CASpinShape>(); }, 3},
                          {[] { return std::make_unique<CSpinShape>(); }, 2},
                          {[] { return std::make_unique<CShape>(); }, 4},
                          {[] { return nullptr; }, 4}};
    for (const Case& c : cases) {
        CBaseSail sail;
        sail.shape = c.make();
        EXPECT_EQ(sail.GetSailType(), c.type);
    }
}

TEST(CBaseSailTest, StatusSetLeavesItsSummariesAlone)
{
    CSailStatus status;
    for (int i = 0; i < CSailStatus::kFlags; ++i)
        EXPECT_EQ(status.Get(i), i == 3 || i == 14 ? 1 : 0) << i;
    // Runs one index past either end, so out-of-range calls are covered too and must leave the
    // flags as checked below.
    for (int i = -1; i <= CSailStatus::kFlags; ++i)
        status.Set(i, 7);
    // Flags 8 and 13 keep their initial 0 because Set skips them; the others, including 3 and 14
    // that began at 1, now hold 7.
    for (int i = 0; i < CSailStatus::kFlags; ++i)
        EXPECT_EQ(status.Get(i), i == 8 || i == 13 ? 0 : 7) << i;
}

TEST(CBaseSailTest, UpdateStatusFromSizesShapeAndDetails)
{
    CBaseSail sail;
    sail.shape = std::make_unique<CGenoaShape>();
    // Raised beforehand, so the 0 expected below shows that UpdateStatus clears a stale flag.
    sail.status.Set(2, 1);
    sail.UpdateStatus();
    // Nothing in use and a shape without valid stations.
    EXPECT_EQ(sail.status.Get(2), 0);
    EXPECT_EQ(sail.status.Get(12), 0);
    EXPECT_EQ(sail.status.Get(6), 1);
    EXPECT_EQ(sail.status.Get(10), 0);
    EXPECT_EQ(sail.status.Get(11), 0);

    // A count of 2 still gives a flag of exactly 1.
    sail.details.draftStripes.inUse = 2;
    sail.shape->isValid = 1;
    sail.UpdateStatus();
    EXPECT_EQ(sail.status.Get(2), 1);
    EXPECT_EQ(sail.status.Get(12), 1);
    EXPECT_EQ(sail.status.Get(10), 1);
    // The expected value is computed from the shape itself, so the test holds whether or not this
    // shape has a valid luff and a foot.
    const int designable = sail.status.Get(9);
    EXPECT_EQ(designable, sail.shape->IsLuffValid(1) && sail.shape->HasFoot() ? 1 : 0);
    EXPECT_EQ(sail.status.Get(11), designable);

    // Flag 11 is only ever raised.
    sail.status.flags[11] = 1;
    // Flag 9 falls with the shape's validity, while flag 11, raised by hand just before, stays at
    // 1. The two agree only until flag 9 drops.
    sail.shape->isValid = 0;
    sail.UpdateStatus();
    EXPECT_EQ(sail.status.Get(9), 0);
    EXPECT_EQ(sail.status.Get(11), 1);
    EXPECT_EQ(sail.status.Get(13), 0);
}
