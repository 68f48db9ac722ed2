// Saved views: the library line, its refusals, and the archive form.
#include "settings/ViewLocation.h"

#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The default orientation is the identity quaternion, scalar 1 and no vector part.
TEST(ViewLocationTest, NewViewLooksStraightOnAndBelongsToTheUser)
{
    const CViewLocation v;
    EXPECT_EQ(v.GetName(), "New Machine");
    EXPECT_EQ(v.GetQuad().w, 1.0);
    EXPECT_EQ(v.GetQuad().x, 0.0);
    EXPECT_TRUE(v.IsUserData());
    EXPECT_EQ(v.GetVersion(), 1);
}

// The line puts the scalar last, after x, y and z, while the unitquaternion constructor takes it
// first. Twelve decimals are written, but reading is only held to 1e-7.
TEST(ViewLocationTest, LineRoundTripKeepsTheOrientationToSinglePrecision)
{
    CViewLocation v;
    v.SetName("Port quarter");
    const double s = std::sqrt(0.5);
    v.SetQuad(unitquaternion(s, 0.0, s, 0.0));
    CString line;
    v.ToStr(line);
    EXPECT_EQ(line, "Ver1 Port quarter:0.000000000000 0.707106781187 0.000000000000 0.707106781187");
    CViewLocation back;
    ASSERT_TRUE(back.FromStr(line));
    EXPECT_EQ(back.GetName(), "Port quarter");
    EXPECT_EQ(back.GetId(), v.GetId());
    EXPECT_NEAR(back.GetQuad().y, s, 1e-7);
    EXPECT_NEAR(back.GetQuad().w, s, 1e-7);
}

// The length of (0, 0, 3, 4) is 5, which gives 0.6 and 0.8.
TEST(ViewLocationTest, ScalesTheFourNumbersToUnitLength)
{
    CViewLocation v;
    ASSERT_TRUE(v.FromStr("Ver1 Top:0 0 3 4"));
    EXPECT_FLOAT_EQ(v.GetQuad().z, 0.6f);
    EXPECT_FLOAT_EQ(v.GetQuad().w, 0.8f);
}

TEST(ViewLocationTest, RefusesLinesThatAreNoView)
{
    const char* refused[] = {
        "Ver2 Top:0 0 0 1",  // only version 1 exists
        "Ver1 Top:0 0 1",    // three numbers
        "Ver1 :0 0 0 1",     // no name
        "Ver1 Top 0 0 0 1",  // no colon
        "Ver1 Zero:0 0 0 0", // no orientation: there is no length to scale to one
    };
    for (const char* line : refused) {
        CViewLocation v;
        EXPECT_FALSE(v.FromStr(line)) << line;
    }
    CViewLocation kept;
    // The result is ignored on purpose: what counts is that a refused line leaves the default
    // orientation, not the NaN that dividing by a zero length would give.
    kept.FromStr("Ver1 Zero:0 0 0 0");
    EXPECT_EQ(kept.GetQuad().w, 1.0);
    EXPECT_FALSE(std::isnan(kept.GetQuad().x));
}

// The first word is dropped even when it is no version, so only "Bow" becomes the name.
TEST(ViewLocationTest, LineWithoutVersionHeadIsReadAsVersionOne)
{
    CViewLocation v;
    ASSERT_TRUE(v.FromStr("Saved Bow:0 0 0 2"));
    EXPECT_EQ(v.GetName(), "Bow");
    EXPECT_EQ(v.GetQuad().w, 1.0);
}

void storeView(CMemFile& file, double x, double y, double z, double w)
{
    // The archive is a local, so it is finished before the caller measures and rereads the file.
    CArchive ar(&file, CArchive::store);
    CViewLocation v;
    v.SetName("Stored");
    v.SetQuad(unitquaternion(w, x, y, z));
    v.Serialize(ar);
}

// The expected size is 58 bytes: tag, schema and name length at 2 each, 13 for "CViewLocation", a
// length byte, 6 for "Stored" and four 8-byte doubles.
TEST(ViewLocationTest, ArchiveReadScalesTheOrientationAndTakesNoRotationForZeros)
{
    struct Case {
        double x, y, z, w;
        double ex, ew;
    };
    const Case cases[] = {{0, 0, 0, 2, 0, 1}, {3, 0, 0, 4, 0.6, 0.8}, {0, 0, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        CMemFile file;
        storeView(file, c.x, c.y, c.z, c.w);
        // Class record, the name, then x, y, z and the scalar as doubles.
        EXPECT_EQ(file.GetLength(), 2u + 2 + 2 + 13 + 1 + 6 + 32);
        // Storing leaves the file position at the end, and loading reads from the current
        // position.
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CViewLocation back;
        // A new view has this flag set, so clearing it first shows that loading leaves it alone.
        back.SetUserData(false);
        back.Serialize(ar);
        EXPECT_EQ(back.GetName(), "Stored");
        EXPECT_DOUBLE_EQ(back.GetQuad().x, c.ex);
        EXPECT_DOUBLE_EQ(back.GetQuad().w, c.ew);
        EXPECT_FALSE(back.IsUserData());
        // The id follows from the name: a fresh view with another orientation but the same name
        // has the same id.
        CViewLocation named;
        named.SetName("Stored");
        EXPECT_EQ(back.GetId(), named.GetId());
    }
}

} // namespace
