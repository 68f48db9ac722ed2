// The entity instances of a STEP (ISO 10303-21, AP203) file as the STEP writer keeps
// them until it writes the file: one class per entity type, each holding its values and
// the numbers of the entities it refers to, each writing its one line of the DATA
// section. The geometry and topology classes come first, then the fixed product,
// context, date, approval, person and security entities of the file's header block.
//
// An entity's number is 0 until the writer appends it (CSTEPRenderer::AddEntity), which
// sets it to its position in the writer's list; references are those numbers, so an
// entity can be referred to only once it is appended. Names and role texts are printed
// as ISO 10303-21 strings: an apostrophe or a backslash doubled, a byte outside the
// printable ASCII range as \X\hh.
// Coordinates are printed "%.5f" through the C library: the writer holds a
// platform::CLocaleScope around Write so the decimal mark is always a point.
#pragma once

#include "platform/CString.h"

#include <cstdio>
#include <string>
#include <vector>

class STEP_Entity {
public:
    explicit STEP_Entity(CString name = CString()) : m_name(std::move(name)) {}
    virtual ~STEP_Entity() = default;
    STEP_Entity(const STEP_Entity&) = delete;
    STEP_Entity& operator=(const STEP_Entity&) = delete;

    // Prints the entity's one line, line end included.
    virtual void Write(std::FILE* file) = 0;

    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    const CString& GetName() const { return m_name; }

    // The text as an ISO 10303-21 string body (without the enclosing apostrophes).
    static std::string Escaped(const char* text);
    // "#a,#b,#c": no blanks; empty for an empty list.
    static std::string ListText(const std::vector<int>& numbers);

protected:
    std::string EscapedName() const { return Escaped(m_name); }

    CString m_name;
    int m_number = 0;
};

// ---------------------------------------------------------------- geometry and topology

class Cartesian_Point : public STEP_Entity {
public:
    // x, y and z already in file units.
    Cartesian_Point(CString name, double x, double y, double z) : STEP_Entity(std::move(name)), x(x), y(y), z(z) {}
    void Write(std::FILE* file) override;
    double x, y, z;
};

class Direction : public STEP_Entity {
public:
    Direction(CString name, double x, double y, double z) : STEP_Entity(std::move(name)), x(x), y(y), z(z) {}
    void Write(std::FILE* file) override;
    double x, y, z;
};

class STEP_Vector : public STEP_Entity {
public:
    STEP_Vector(CString name, int direction, double magnitude)
        : STEP_Entity(std::move(name)), direction(direction), magnitude(magnitude)
    {
    }
    void Write(std::FILE* file) override;
    int direction;
    double magnitude;
};

class Line : public STEP_Entity {
public:
    Line(CString name, int point, int vector) : STEP_Entity(std::move(name)), point(point), vector(vector) {}
    void Write(std::FILE* file) override;
    int point, vector;
};

// Prints an empty name whatever it holds.
class Trimmed_Curve : public STEP_Entity {
public:
    explicit Trimmed_Curve(int basisCurve, CString name = CString())
        : STEP_Entity(std::move(name)), basisCurve(basisCurve)
    {
    }
    void Write(std::FILE* file) override;
    int basisCurve;
    std::vector<int> firstTrim, secondTrim;
};

// Its line carries no name.
class Composite_Curve_Segment : public STEP_Entity {
public:
    explicit Composite_Curve_Segment(int parentCurve) : parentCurve(parentCurve) {}
    void Write(std::FILE* file) override;
    int parentCurve;
};

class Composite_Curve : public STEP_Entity {
public:
    explicit Composite_Curve(CString name) : STEP_Entity(std::move(name)) {}
    void Write(std::FILE* file) override;
    std::vector<int> segments;
};

class Vertex_Point : public STEP_Entity {
public:
    Vertex_Point(CString name, int point) : STEP_Entity(std::move(name)), point(point) {}
    void Write(std::FILE* file) override;
    int point;
};

// A Bezier surface of rows of control points; the degrees are printed u then v.
class Bezier_Surface : public STEP_Entity {
public:
    Bezier_Surface(int uDegree, int vDegree) : uDegree(uDegree), vDegree(vDegree) {}
    void Write(std::FILE* file) override;
    int uDegree, vDegree;
    std::vector<std::vector<int>> rows;
};

// A clamped uniform cubic B-spline through its control points (knots from their count).
class B_Spline_Curve : public STEP_Entity {
public:
    explicit B_Spline_Curve(CString name = CString()) : STEP_Entity(std::move(name)) {}
    void Write(std::FILE* file) override;
    // "(4,1,...,1,4)" and "(0.0,i/(n-3)...,1.0)" for n control points (n < 4 as 4).
    static std::string Multiplicities(int n);
    static std::string Knots(int n);
    int degree = 3;
    std::vector<int> controlPoints;
};

// Cubic across (four points a row) and a clamped uniform cubic B-spline along its
// uUpper + 1 rows.
class B_Spline_Surface : public STEP_Entity {
public:
    explicit B_Spline_Surface(int uUpper) : uUpper(uUpper) {}
    void Write(std::FILE* file) override;
    int degree = 3;
    int uUpper;
    std::vector<std::vector<int>> rows;
};

// Prints an empty name.
class Edge_Curve : public STEP_Entity {
public:
    Edge_Curve(int startVertex, int endVertex, int curve) : startVertex(startVertex), endVertex(endVertex), curve(curve)
    {
    }
    void Write(std::FILE* file) override;
    int startVertex, endVertex, curve;
};

// Prints an empty name.
class Oriented_Edge : public STEP_Entity {
public:
    explicit Oriented_Edge(int edge) : edge(edge) {}
    void Write(std::FILE* file) override;
    int edge;
};

class Edge_Loop : public STEP_Entity {
public:
    explicit Edge_Loop(CString name = CString()) : STEP_Entity(std::move(name)) {}
    void Write(std::FILE* file) override;
    std::vector<int> edges;
};

// Prints an empty name.
class Face_Outer_Bound : public STEP_Entity {
public:
    explicit Face_Outer_Bound(int loop) : loop(loop) {}
    void Write(std::FILE* file) override;
    int loop;
};

class Advanced_Face : public STEP_Entity {
public:
    Advanced_Face(CString name, int surface) : STEP_Entity(std::move(name)), surface(surface) {}
    void Write(std::FILE* file) override;
    std::vector<int> bounds;
    int surface;
};

class Open_Shell : public STEP_Entity {
public:
    explicit Open_Shell(CString name) : STEP_Entity(std::move(name)) {}
    void Write(std::FILE* file) override;
    std::vector<int> faces;
};

class Shell_Based_Surface_Model : public STEP_Entity {
public:
    Shell_Based_Surface_Model(CString name, int shell) : STEP_Entity(std::move(name)), shell(shell) {}
    void Write(std::FILE* file) override;
    int shell;
};

// ---------------------------------------------------------------- the header block

class Application_Context : public STEP_Entity {
public:
    void Write(std::FILE* file) override;
};

class Application_Protocol_Definition : public STEP_Entity {
public:
    explicit Application_Protocol_Definition(int context) : context(context) {}
    void Write(std::FILE* file) override;
    int context;
};

class Mechanical_Context : public STEP_Entity {
public:
    explicit Mechanical_Context(int context) : context(context) {}
    void Write(std::FILE* file) override;
    int context;
};

class Design_Context : public STEP_Entity {
public:
    explicit Design_Context(int context) : context(context) {}
    void Write(std::FILE* file) override;
    int context;
};

class Product : public STEP_Entity {
public:
    explicit Product(int frameOfReference) : frameOfReference(frameOfReference) {}
    void Write(std::FILE* file) override;
    int frameOfReference;
};

class Product_Definition_Formation_with_Specified_Source : public STEP_Entity {
public:
    explicit Product_Definition_Formation_with_Specified_Source(int product) : product(product) {}
    void Write(std::FILE* file) override;
    int product;
};

class Product_Category : public STEP_Entity {
public:
    void Write(std::FILE* file) override;
};

class Product_Related_Product_Category : public STEP_Entity {
public:
    explicit Product_Related_Product_Category(int product) : product(product) {}
    void Write(std::FILE* file) override;
    int product;
};

class Product_Category_Relationship : public STEP_Entity {
public:
    Product_Category_Relationship(int category, int subCategory) : category(category), subCategory(subCategory) {}
    void Write(std::FILE* file) override;
    int category, subCategory;
};

class Coordinated_Universal_Time_Offset : public STEP_Entity {
public:
    void Write(std::FILE* file) override;
};

// Made as (month, day, year); printed year, day, month as the entity's attributes run.
class Calendar_Date : public STEP_Entity {
public:
    Calendar_Date(int month, int day, int year) : month(month), day(day), year(year) {}
    void Write(std::FILE* file) override;
    int month, day, year;
};

class Local_Time : public STEP_Entity {
public:
    Local_Time(int hour, int minute, int second, int zone) : hour(hour), minute(minute), second(second), zone(zone) {}
    void Write(std::FILE* file) override;
    int hour, minute, second, zone;
};

class Date_and_Time : public STEP_Entity {
public:
    Date_and_Time(int date, int time) : date(date), time(time) {}
    void Write(std::FILE* file) override;
    int date, time;
};

class Product_Definition : public STEP_Entity {
public:
    Product_Definition(int formation, int frameOfReference) : formation(formation), frameOfReference(frameOfReference)
    {
    }
    void Write(std::FILE* file) override;
    int formation, frameOfReference;
};

class Security_Classification_Level : public STEP_Entity {
public:
    void Write(std::FILE* file) override;
};

class Security_Classification : public STEP_Entity {
public:
    explicit Security_Classification(int level) : level(level) {}
    void Write(std::FILE* file) override;
    int level;
};

// The role text is held as the entity's name.
class Date_Time_Role : public STEP_Entity {
public:
    explicit Date_Time_Role(CString role) : STEP_Entity(std::move(role)) {}
    void Write(std::FILE* file) override;
};

class CC_Design_Date_And_Time_Assignment : public STEP_Entity {
public:
    CC_Design_Date_And_Time_Assignment(int dateAndTime, int role, int item)
        : dateAndTime(dateAndTime), role(role), item(item)
    {
    }
    void Write(std::FILE* file) override;
    int dateAndTime, role, item;
};

class Approval_Role : public STEP_Entity {
public:
    void Write(std::FILE* file) override;
};

class Approval_Status : public STEP_Entity {
public:
    void Write(std::FILE* file) override;
};

class Approval : public STEP_Entity {
public:
    explicit Approval(int status) : status(status) {}
    void Write(std::FILE* file) override;
    int status;
};

class Person : public STEP_Entity {
public:
    void Write(std::FILE* file) override;
};

class Organization : public STEP_Entity {
public:
    void Write(std::FILE* file) override;
};

class Person_and_Organization : public STEP_Entity {
public:
    Person_and_Organization(int person, int organization) : person(person), organization(organization) {}
    void Write(std::FILE* file) override;
    int person, organization;
};

// The role text is held as the entity's name.
class Person_and_Organization_Role : public STEP_Entity {
public:
    explicit Person_and_Organization_Role(CString role) : STEP_Entity(std::move(role)) {}
    void Write(std::FILE* file) override;
};

class CC_Design_Person_And_Organization_Assignment : public STEP_Entity {
public:
    CC_Design_Person_And_Organization_Assignment(int personAndOrganization, int role, int item)
        : personAndOrganization(personAndOrganization), role(role), item(item)
    {
    }
    void Write(std::FILE* file) override;
    int personAndOrganization, role, item;
};

class CC_Design_Approval : public STEP_Entity {
public:
    CC_Design_Approval(int approval, int item) : approval(approval), item(item) {}
    void Write(std::FILE* file) override;
    int approval, item;
};

class Approval_Person_Organization : public STEP_Entity {
public:
    Approval_Person_Organization(int personAndOrganization, int approval, int role)
        : personAndOrganization(personAndOrganization), approval(approval), role(role)
    {
    }
    void Write(std::FILE* file) override;
    int personAndOrganization, approval, role;
};

class Approval_Date_Time : public STEP_Entity {
public:
    Approval_Date_Time(int dateAndTime, int approval) : dateAndTime(dateAndTime), approval(approval) {}
    void Write(std::FILE* file) override;
    int dateAndTime, approval;
};

class CC_Design_Security_Classification : public STEP_Entity {
public:
    CC_Design_Security_Classification(int classification, int item) : classification(classification), item(item) {}
    void Write(std::FILE* file) override;
    int classification, item;
};

class Product_Definition_Shape : public STEP_Entity {
public:
    explicit Product_Definition_Shape(int definition) : definition(definition) {}
    void Write(std::FILE* file) override;
    int definition;
};
