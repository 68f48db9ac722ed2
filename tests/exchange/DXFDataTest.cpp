/*
 * Checks the drawing container apart from the reader that fills it: the lookup from a colour
 * number to a colour, and the copying of records. The colour tests compare packed bytes with chart
 * values. The copy test fills one drawing through its Add methods, then assigns, copy-constructs
 * and self-appends it, comparing counts, values and record addresses.
 */
#include "exchange/DXFData.h"

#include <gtest/gtest.h>

namespace {

struct AciCase {
    int index;
    unsigned int rgb;
};

// Packs the three byte channels as 0xRRGGBB so that they compare directly with the table's
// literals. Alpha is left out, so the caller checks it on its own.
unsigned int rgbOf(const colourRef& c)
{
    return (static_cast<unsigned int>(c.GetRedb()) << 16) | (static_cast<unsigned int>(c.GetGreenb()) << 8) |
           c.GetBlueb();
}

TEST(DXFDataTest, ColourNumbersGiveTheAutoCADColourIndexColours)
{
    // Entries across the whole table, read off the AutoCAD Color Index chart:
    // named colours, the two greys, saturated and pale shades of every brightness,
    // the shades whose values no brightness formula gives, and the grey ramp.
    const AciCase cases[] = {
        {1, 0xFF0000},   {2, 0xFFFF00},   {3, 0x00FF00},   {4, 0x00FFFF},   {5, 0x0000FF},   {6, 0xFF00FF},
        {7, 0xFFFFFF},   {8, 0x414141},   {9, 0x808080},   {10, 0xFF0000},  {11, 0xFFAAAA},  {12, 0xBD0000},
        {19, 0x4F3535}, {22, 0xBD2E00},  {27, 0x684E45},  {31, 0xFFD4AA},  {41, 0xFFEAAA},  {60, 0xBFFF00},
        {99, 0x354F35}, {130, 0x00FFFF}, {152, 0x005EBD}, {171, 0xAAAAFF}, {211, 0xFFAAFF}, {238, 0x4F0027},
        {249, 0x4F353B}, {250, 0x333333}, {251, 0x505050}, {252, 0x696969}, {253, 0x828282}, {254, 0xBEBEBE},
        {255, 0xFFFFFF},
    };
    for (const AciCase& c : cases) {
        const colourRef& colour = DXFData::GetDXFColour(c.index);
        EXPECT_EQ(rgbOf(colour), c.rgb) << "index " << c.index;
        EXPECT_EQ(colour.a, 1.0f);
    }
    // Exact float equality: 0x41 is 65, and the stored channel must be 65 / 255 in single
    // precision, a closer check than the bytes give.
    EXPECT_EQ(DXFData::GetDXFColour(8).r, 65 / 255.0f);
}

TEST(DXFDataTest, NumbersOutsideOneTo255GiveBlack)
{
    for (int number : {0, 256, -3, 1000}) {
        const colourRef& colour = DXFData::GetDXFColour(number);
        EXPECT_EQ(rgbOf(colour), 0u) << number;
        // Equal addresses: a number out of range returns the very object that 0 returns, not
        // another black.
        EXPECT_EQ(&colour, &DXFData::GetDXFColour(0));
    }
}

TEST(DXFDataTest, CopiesHoldTheirOwnRecordsOfEveryKind)
{
    DXFData source;
    auto polyline = std::make_unique<DXFData::DXFPolyline>();
    polyline->points = {Point3d(0, 0, 0), Point3d(1, 2, 3)};
    polyline->is3D = true;
    source.AddPolyline(std::move(polyline));
    auto bezier = std::make_unique<DXFData::DXFBezier>();
    bezier->controlPoints[3] = Point3d(4, 0, 4);
    source.AddBezier(std::move(bezier));
    auto text = std::make_unique<DXFData::DXFTextField>();
    text->text = "GBR 1";
    source.AddTextField(std::move(text));
    auto nurb = std::make_unique<DXFData::DXFNURB>();
    const Point4d cp[2] = {Point4d(0, 0, 0, 1), Point4d(5, 0, 5, 1)};
    nurb->curve.Init(cp, 1, 2, nullptr);
    source.AddNURB(std::move(nurb));
    source.AddArc(std::make_unique<DXFData::DXFArc>());
    // Ignored: a null record and a polyline of one point.
    source.AddBezier(nullptr);
    auto single = std::make_unique<DXFData::DXFPolyline>();
    single->points = {Point3d(9, 9, 9)};
    source.AddPolyline(std::move(single));
    // The size counts points, not records: two polyline points, four Bezier control points, one
    // text, two NURBS control points and one arc make 10.
    EXPECT_EQ(source.GetContentSize(), 2u + 4u + 1u + 2u + 1u);

    DXFData target;
    // Gives the target a record of its own, so that an assignment which appended would show two
    // arcs below.
    target.AddArc(std::make_unique<DXFData::DXFArc>());
    target = source;
    const DXFData copied(source);
    // The cast gives both pointers one type, without which the braced list could not be deduced.
    for (const DXFData* d : {static_cast<const DXFData*>(&target), &copied}) {
        ASSERT_EQ(d->GetPolylines().size(), 1u);
        ASSERT_EQ(d->GetBezierCurves().size(), 1u);
        ASSERT_EQ(d->GetTextFields().size(), 1u);
        ASSERT_EQ(d->GetNURBCurves().size(), 1u);
        ASSERT_EQ(d->GetArcs().size(), 1u);
        EXPECT_TRUE(d->GetHas3DData());
        EXPECT_EQ(d->GetContentSize(), source.GetContentSize());
        EXPECT_NE(d->GetPolylines()[0].get(), source.GetPolylines()[0].get());
        EXPECT_EQ(d->GetPolylines()[0]->points, source.GetPolylines()[0]->points);
        EXPECT_EQ(d->GetBezierCurves()[0]->controlPoints[3], Point3d(4, 0, 4));
        EXPECT_EQ(d->GetTextFields()[0]->text, "GBR 1");
        EXPECT_EQ(d->GetNURBCurves()[0]->curve.GetNumControlPoints(), 2);
    }
    // Appending a drawing to itself doubles it.
    target.AppendCopies(target);
    // One arc becomes two and the size goes from 10 to 20: the append has to stop at the records
    // present when it began.
    EXPECT_EQ(target.GetArcs().size(), 2u);
    EXPECT_EQ(target.GetContentSize(), 2 * source.GetContentSize());
}

} // namespace
