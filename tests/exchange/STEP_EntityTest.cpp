// The STEP entity lines, character for character: the formats whose blanks and names
// differ from their neighbours', list and row forms, the knot strings and the escaping
// of names.
#include "exchange/STEP_Entity.h"

#include "support/CapturedFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Gives an entity its number, lets it write itself to a captured stream and returns the text, so
// each test compares a whole exchange file line. Entities refer to one another by plain numbers,
// which are printed with a leading #; nothing here needs the entity referred to to exist. The
// expected strings keep small differences, such as a blank before the semicolon in some lines and
// not in others, and these must survive a change to the formats.
std::string StepEntityLine(STEP_Entity& entity, int number)
{
    entity.SetNumber(number);
    return testsupport::Captured([&](FILE* f) { entity.Write(f); });
}

} // namespace

TEST(STEP_Entity, GeometryLinesKeepTheirOwnBlanksAndNames)
{
    // Coordinates are printed with five decimals, whole numbers included.
    Cartesian_Point point("Vert1", 1, 2.5, -3);
    EXPECT_EQ(StepEntityLine(point, 7), "#7=CARTESIAN_POINT('Vert1',(1.00000,2.50000,-3.00000)) ;\n");
    Direction direction("Vector Direction", 0, 0.6, -0.8);
    EXPECT_EQ(StepEntityLine(direction, 4), "#4=DIRECTION('Vector Direction',(0.00000,0.60000,-0.80000)) ;\n");
    // The 4 is a reference and the last value a length, rounded to five decimals: 12.345678 gives
    // 12.34568.
    STEP_Vector vector("Vector", 4, 12.345678);
    EXPECT_EQ(StepEntityLine(vector, 5), "#5=VECTOR('Vector',#4,12.34568) ;\n");
    Line line("line", 1, 5);
    EXPECT_EQ(StepEntityLine(line, 6), "#6=LINE('line',#1,#5) ;\n");
    // The trimmed curve, edge curve, oriented edge and outer bound print an empty name
    // whatever they hold; the segment prints none at all.
    Trimmed_Curve trimmed(6, "line");
    // Each trim is a list of references, hence the parentheses round a single one.
    trimmed.firstTrim = {2};
    trimmed.secondTrim = {3};
    EXPECT_EQ(StepEntityLine(trimmed, 7), "#7=TRIMMED_CURVE('',#6,(#2),(#3),.T.,.CARTESIAN.) ;\n");
    Composite_Curve_Segment segment(7);
    EXPECT_EQ(StepEntityLine(segment, 8), "#8=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#7) ;\n");
    // Without segments the list is still printed, as an empty pair of parentheses.
    Composite_Curve empty("polyline.1");
    EXPECT_EQ(StepEntityLine(empty, 9), "#9=COMPOSITE_CURVE('polyline.1',(),.U.) ;\n");
    Composite_Curve curve("mast");
    curve.segments = {8, 16, 24};
    EXPECT_EQ(StepEntityLine(curve, 25), "#25=COMPOSITE_CURVE('mast',(#8,#16,#24),.U.) ;\n");
    Vertex_Point vertex("", 19);
    EXPECT_EQ(StepEntityLine(vertex, 20), "#20=VERTEX_POINT('',#19) ;\n");
    Edge_Curve edge(20, 22, 27);
    // No blank stands before the semicolon from here on, unlike in the lines above.
    EXPECT_EQ(StepEntityLine(edge, 31), "#31=EDGE_CURVE('',#20,#22,#27,.T.);\n");
    Oriented_Edge oriented(31);
    EXPECT_EQ(StepEntityLine(oriented, 32), "#32=ORIENTED_EDGE('',*,*,#31,.T.);\n");
    Edge_Loop loop;
    loop.edges = {32, 34, 36, 38};
    EXPECT_EQ(StepEntityLine(loop, 39), "#39=EDGE_LOOP('',(#32,#34,#36,#38));\n");
    Face_Outer_Bound bound(39);
    EXPECT_EQ(StepEntityLine(bound, 40), "#40=FACE_OUTER_BOUND('',#39,.T.);\n");
    // The surface reference 18 is passed first but printed after the bounds, with a blank before
    // it that no other reference in these lines has.
    Advanced_Face face("face", 18);
    face.bounds = {40};
    EXPECT_EQ(StepEntityLine(face, 41), "#41=ADVANCED_FACE('face',(#40), #18,.T.);\n");
    Open_Shell shell("boom");
    EXPECT_EQ(StepEntityLine(shell, 42), "#42=OPEN_SHELL('boom',());\n");
    Shell_Based_Surface_Model model("boom", 42);
    EXPECT_EQ(StepEntityLine(model, 43), "#43=SHELL_BASED_SURFACE_MODEL('boom',(#42));\n");
}

TEST(STEP_Entity, SurfacesPrintTheirRowsAndKnotsInTheEntitysOrder)
{
    // The two numbers are printed as the degrees in the order given, and each inner vector becomes
    // one parenthesised row. No knots follow, unlike in the B-spline forms below.
    Bezier_Surface bezier(3, 1);
    bezier.rows = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    EXPECT_EQ(StepEntityLine(bezier, 9),
              "#9=BEZIER_SURFACE('',3,1,((#1,#2,#3,#4),(#5,#6,#7,#8)),.QUADRIC_SURF.,.F.,.F.,.U.);\n");

    // A cubic curve over n points needs n + 4 knots counted with multiplicity. For seven that is
    // 11 = 4 + 1 + 1 + 1 + 4, with the three inner knots at quarters.
    B_Spline_Curve seven;
    seven.controlPoints = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(StepEntityLine(seven, 8), "#8=B_SPLINE_CURVE_WITH_KNOTS('',3,(#1,#2,#3,#4,#5,#6,#7),.UNSPECIFIED.,.F.,.U.,"
                                        "(4,1,1,1,4),(0.0,0.25000,0.50000,0.75000,1.0),.UNSPECIFIED.);\n");
    // Fewer than four points print the strings of four.
    EXPECT_EQ(B_Spline_Curve::Multiplicities(2), "(4,4)");
    EXPECT_EQ(B_Spline_Curve::Knots(4), "(0.0,1.0)");
    // Five points leave one inner knot, at a half. The end knots are printed with one decimal and
    // inner ones with five.
    EXPECT_EQ(B_Spline_Curve::Knots(5), "(0.0,0.50000,1.0)");

    // u multiplicities, v multiplicities, u knots, v knots: seven rows along u.
    B_Spline_Surface surface(6);
    // Row r holds the references 4r + 1 to 4r + 4, so the numbers run from 1 to 28 and the last
    // row is 25 to 28.
    for (int r = 0; r < 7; ++r)
        surface.rows.push_back({4 * r + 1, 4 * r + 2, 4 * r + 3, 4 * r + 4});
    const std::string line = StepEntityLine(surface, 29);
    // The first 60 characters cover the head and the start of the second row; the search below
    // covers the last row and everything after it. The rows between are not compared.
    EXPECT_EQ(line.substr(0, 60), "#29=B_SPLINE_SURFACE_WITH_KNOTS('',3,3,((#1,#2,#3,#4),(#5,#6");
    EXPECT_NE(line.find("(#25,#26,#27,#28)),.UNSPECIFIED.,.F.,.F.,.U.,(4,1,1,1,4),(4,4),"
                        "(0.0,0.25000,0.50000,0.75000,1.0),(0.0,1.0),.UNSPECIFIED.);\n"),
              std::string::npos)
        << line;
    // No rows are added, and both directions print the strings of four points.
    B_Spline_Surface single(3);
    EXPECT_NE(StepEntityLine(single, 1).find("(4,4),(4,4),(0.0,1.0),(0.0,1.0)"), std::string::npos);
}

TEST(STEP_Entity, HeaderLinesCarryTheirFixedTextsAndReferences)
{
    struct Case {
        // Held through the base class, so that entities of different types can share one table and
        // be written by the same loop.
        std::unique_ptr<STEP_Entity> entity;
        const char* line;
    };
    // Arguments do not always come in printed order: the date takes month, day, year and prints
    // year, day, month. In the assignments, the item assigned to, 16, is printed in a list of its
    // own, and the time's last argument is a reference.
    Case cases[] = {
        {std::make_unique<Calendar_Date>(3, 14, 2024), "#1=CALENDAR_DATE(2024,14,3);\n"},
        {std::make_unique<Local_Time>(9, 5, 7, 10), "#1=LOCAL_TIME(9,5,7,#10);\n"},
        {std::make_unique<CC_Design_Date_And_Time_Assignment>(13, 17, 16),
         "#1=CC_DESIGN_DATE_AND_TIME_ASSIGNMENT(#13,#17,(#16)) ;\n"},
        {std::make_unique<CC_Design_Person_And_Organization_Assignment>(25, 26, 16),
         "#1=CC_DESIGN_PERSON_AND_ORGANIZATION_ASSIGNMENT(#25,#26,(#16));\n"},
        {std::make_unique<CC_Design_Security_Classification>(16, 6), "#1=CC_DESIGN_SECURITY_CLASSIFICATION(#16,(#6));\n"},
        {std::make_unique<Approval>(21), "#1=APPROVAL(#21,'Version approval') ;\n"},
        {std::make_unique<Application_Context>(),
         "#1=APPLICATION_CONTEXT('configuration controlled 3D design of mechanical parts and assemblies') ;\n"},
        {std::make_unique<Person_and_Organization_Role>("classification_officer"),
         "#1=PERSON_AND_ORGANIZATION_ROLE('classification_officer');\n"},
        {std::make_unique<Date_Time_Role>("creation_date"), "#1=DATE_TIME_ROLE('creation_date');\n"},
        {std::make_unique<Product_Category_Relationship>(7, 8), "#1=PRODUCT_CATEGORY_RELATIONSHIP(' ',' ',#7,#8);\n"},
    };
    for (Case& c : cases)
        EXPECT_EQ(StepEntityLine(*c.entity, 1), c.line);
}

TEST(STEP_Entity, NamesAreWrittenAsExchangeFileStrings)
{
    Composite_Curve curve("O'Neil\\mast \xB0 ok");
    EXPECT_EQ(StepEntityLine(curve, 3), "#3=COMPOSITE_CURVE('O''Neil\\\\mast \\X\\B0 ok',(),.U.) ;\n");
    // Control characters take the same form, padded to two digits: a tab is 09.
    EXPECT_EQ(STEP_Entity::Escaped("tab\there"), "tab\\X\\09here");
}
