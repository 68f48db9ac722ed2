// Laminates: their library line of ply lines and angles, older and damaged lines,
// and the ply stack queries.
#include "rig/library/CompositeMaterial.h"

#include <gtest/gtest.h>

namespace {
CString PlyLine(const CompositeBaseMaterial& ply)
{
    CString line;
    ply.ToStr(line);
    return line;
}
} // namespace

TEST(CompositeMaterialTest, WritesPlyLinesAndAnglesAndReadsThemBack)
{
    CompositeMaterial lam("Mast tube");
    lam.SetNumPlies(2);
    CompositeBaseMaterial carbon("T700", true);
    carbon.SetThickness(0.0002);
    lam.SetPly(0, 0.0, carbon);
    // pi/4 needs more than the line's five decimals: it is written as 0.78540, so the copy read
    // back holds exactly 0.7854. That rounded value survives a second writing, which is why the
    // line written from the copy can equal the first one.
    lam.SetPly(1, 0.7853981633974483, carbon);

    CString line;
    lam.ToStr(line);
    const CString ply = PlyLine(lam.GetPlyList()[0]);
    EXPECT_EQ(line, "2 Mast tube:2 " + ply + ";" + ply + "; @0.00000 0.78540 ");

    CompositeMaterial read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Mast tube");
    EXPECT_EQ(read.GetNumberPlies(), 2);
    CString name;
    double angle = 0.0;
    double thickness = 0.0;
    ASSERT_TRUE(read.GetPlyData(1, name, angle, thickness));
    EXPECT_EQ(name, "T700");
    EXPECT_EQ(angle, 0.7854);
    EXPECT_EQ(thickness, 0.0002);
    EXPECT_DOUBLE_EQ(read.GetWallThickness(), 0.0004);
    CString again;
    read.ToStr(again);
    EXPECT_EQ(again, line);
}

TEST(CompositeMaterialTest, VersionOneCarriesExtraNumbersAndVersionThreeIsRejected)
{
    const CString ply = PlyLine(CompositeBaseMaterial("P", true));
    CompositeMaterial lam;
    // The count says one ply while two numbers follow the @; a version 1 line is still accepted
    // and yields one ply.
    ASSERT_TRUE(lam.FromStr("1 Old:1 " + ply + "; @0.50000 9.00000 "));
    EXPECT_EQ(lam.GetName(), "Old");
    EXPECT_EQ(lam.GetNumberPlies(), 1);

    // The same object is used again, so the name and count checks below show that a rejected line
    // leaves the earlier laminate in place.
    EXPECT_FALSE(lam.FromStr("3 New:1 " + ply + "; @0.50000 "));
    EXPECT_EQ(lam.GetName(), "Old");
    EXPECT_EQ(lam.GetNumberPlies(), 1);
}

TEST(CompositeMaterialTest, PlyLineWithoutPlyPartTakesThePreviousPlysValues)
{
    CompositeBaseMaterial thick("Thick", true);
    thick.SetThickness(0.0005);
    CompositeMaterial lam;
    // The second ply line has no "::" part. Its thickness of 0.0005 can come only from the ply
    // before it, since a new ply starts at 0.0001.
    ASSERT_TRUE(lam.FromStr("2 L:2 " + PlyLine(thick) + "; 1 Thin:1 0.3 2 0; @0 0 "));
    EXPECT_EQ(lam.GetThicknessAt(1), 0.0005);
    EXPECT_EQ(lam.GetPlyList()[1].GetName(), "Thin");
}

TEST(CompositeMaterialTest, RejectsCountsTheLineCannotHold)
{
    // In turn: a count far beyond the line's length, a negative count, two plies announced but one
    // given, and a ply without the @ and its angles.
    for (const char* line : {"2 L:1000000000 ", "2 L:-1 @", "2 L:2 1 P:1 2 3 4; @0 0 ", "2 L:1 1 P:1 2 3 4;"}) {
        CompositeMaterial lam;
        EXPECT_FALSE(lam.FromStr(line)) << line;
    }
}

TEST(CompositeMaterialTest, PlyQueriesOutsideTheStackGiveNothing)
{
    const CompositeMaterial lam;
    EXPECT_EQ(lam.GetName(), "New Mat");
    EXPECT_EQ(lam.GetNumberPlies(), 4);
    // The default stack has indices 0 to 3, so -1 and 4 lie just outside either end.
    EXPECT_EQ(lam.GetThicknessAt(-1), 0.0);
    EXPECT_EQ(lam.GetThicknessAt(4), 0.0);
    CString name;
    double angle = 0.0;
    double thickness = 0.0;
    EXPECT_FALSE(lam.GetPlyData(4, name, angle, thickness));
    EXPECT_TRUE(lam.IsUserData());
}
