// The imported 3DM model's record: placement, path and layers round-trip, older
// layer records without names, refused layer counts, and a file that cannot be read.
#include "exchange/Filehandler_3dm.h"

#include "platform/Archive.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using Bytes = std::vector<BYTE>;

// Writes a model record byte by byte and feeds it to the reader, so the tests pin the stored
// layout itself and not just agreement between its own store and load. The layer count is written
// as given, while two layer entries follow whatever it says, which is how a record with a false
// count is made. The tests then compare getters, stored bytes and a deep copy, or check that a
// failed load leaves earlier values alone.
Bytes Record(WORD schema, int layers, bool names)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        const char* name = "Filehandler_3dm";
        ar << WORD{0xFFFF} << schema << static_cast<WORD>(std::strlen(name));
        ar.Write(name, static_cast<UINT>(std::strlen(name)));
        ar << 2.5 << 10 << 20 << 30 << 45.0 << CString("/no/such/hull.3dm") << layers;
        for (int i = 0; i < 2; ++i) {
            ar << (i == 0);
            if (names)
                ar << CString(i == 0 ? "Hull" : "Deck");
        }
        // Closing flushes the archive's buffer into the memory file, whose bytes are taken
        // afterwards.
        ar.Close();
    }
    return mem.Bytes();
}
} // namespace

TEST(Filehandler_3dmTest, PlacementPathAndLayersRoundTrip)
{
    Filehandler_3dm model;
    testsupport::Load(model, Record(2, 2, true));
    EXPECT_EQ(model.GetScale(), 2.5);
    EXPECT_EQ(model.GetOffset(), Point3i(10, 20, 30));
    EXPECT_EQ(model.GetRot(), 45.0);
    EXPECT_EQ(model.GetPath(), "/no/such/hull.3dm");
    ASSERT_EQ(model.GetLayerTable().size(), 2u);
    EXPECT_EQ(model.GetLayerTable()[1].name, "Deck");
    EXPECT_FALSE(model.GetLayerTable()[1].active);
    // The path leads to no file, so the model is not initialised, though the record's placement
    // and layers are kept.
    EXPECT_FALSE(model.IsInitialised());
    EXPECT_EQ(testsupport::Store(model), Record(2, 2, true));

    Filehandler_3dm old;
    testsupport::Load(old, Record(1, 2, false));
    EXPECT_TRUE(old.GetLayerTable()[0].active);
    EXPECT_EQ(old.GetLayerTable()[0].name, "");

    Filehandler_3dm copy;
    copy.DeepCopy(model);
    EXPECT_EQ(copy.GetOffset(), Point3i(10, 20, 30));
    EXPECT_EQ(copy.GetLayerTable().size(), 2u);
}

TEST(Filehandler_3dmTest, UnreadableFilesAndDamagedRecordsChangeNothing)
{
    Filehandler_3dm model;
    model.SetScale(3.0);
    EXPECT_FALSE(model.Load(""));
    EXPECT_FALSE(model.Load("/no/such/file.3dm"));
    EXPECT_EQ(model.GetScale(), 3.0);
    EXPECT_EQ(model.GetPath(), "");

    for (int count : {-1, 1000000}) {
        Filehandler_3dm kept;
        kept.SetScale(3.0);
        try {
            testsupport::Load(kept, Record(2, count, true));
            ADD_FAILURE() << count;
        } catch (const CArchiveException&) {
        }
        // The record's 2.5 comes before the count, so a load that assigned each value as it was
        // read would fail here.
        EXPECT_EQ(kept.GetScale(), 3.0);
    }
}
