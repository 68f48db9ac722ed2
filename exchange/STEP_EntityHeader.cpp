// The lines of the fixed product, context, date, approval, person and security entities
// the STEP writer puts in every file.
#include "exchange/STEP_Entity.h"

#include <cstdio>

// Refers to no other entity, so it can be appended before the contexts and the protocol definition
// that take its number.
void Application_Context::Write(std::FILE* file)
{
    std::fprintf(file,
                 "#%d=APPLICATION_CONTEXT('configuration controlled 3D design of mechanical parts and assemblies') ;\n",
                 m_number);
}

// The text config_control_design is the AP203 schema name and has to stay as it is for a reader to
// recognise the protocol.
void Application_Protocol_Definition::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=APPLICATION_PROTOCOL_DEFINITION('International Standard','config_control_design',1994,#%d);\n",
                 m_number, context);
}

void Mechanical_Context::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=MECHANICAL_CONTEXT('3D Mechanical Parts',#%d,'mechanical');\n", m_number, context);
}

void Design_Context::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=DESIGN_CONTEXT('3D Mechanical Parts',#%d,'design');\n", m_number, context);
}

// The texts are the same in every file; nothing from the model's name reaches the product. The
// frame of reference is a set in the standard, hence the parentheses around a single number.
void Product::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PRODUCT('1','Product','RigPart',(#%d));\n", m_number, frameOfReference);
}

// Ties a version to the product; .MADE. is the enumerated source that sets this entity apart from
// a plain formation.
void Product_Definition_Formation_with_Specified_Source::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PRODUCT_DEFINITION_FORMATION_WITH_SPECIFIED_SOURCE('Version','Test Part',#%d,.MADE.);\n",
                 m_number, product);
}

// The dollar sign marks an optional attribute left unset, here the description.
void Product_Category::Write(std::FILE* file) { std::fprintf(file, "#%d=PRODUCT_CATEGORY('cat',$);\n", m_number); }

// Products are a set, so the one reference sits in its own parentheses, while the description
// before it is left unset.
void Product_Related_Product_Category::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PRODUCT_RELATED_PRODUCT_CATEGORY('detail',$,(#%d));\n", m_number, product);
}

// The order of the two references carries the meaning: the broader category first, then the one
// below it.
void Product_Category_Relationship::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PRODUCT_CATEGORY_RELATIONSHIP(' ',' ',#%d,#%d);\n", m_number, category, subCategory);
}

// Fixed at one hour and no minutes ahead of UTC; the machine's time zone is not consulted. A
// Local_Time whose zone refers here is read against this offset.
void Coordinated_Universal_Time_Offset::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=COORDINATED_UNIVERSAL_TIME_OFFSET(1,0,.AHEAD.);\n", m_number);
}

// Made from (3, 14, 1999), it prints CALENDAR_DATE(1999,14,3). The fields are printed without a
// range check.
void Calendar_Date::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=CALENDAR_DATE(%d,%d,%d);\n", m_number, year, day, month);
}

// Hour, minute and second are plain values without padding, so 9:05:00 prints 9,5,0; zone is the
// number of the offset entity and needs its number sign.
void Local_Time::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=LOCAL_TIME(%d,%d,%d,#%d);\n", m_number, hour, minute, second, zone);
}

void Date_and_Time::Write(std::FILE* file) { std::fprintf(file, "#%d=DATE_AND_TIME(#%d,#%d);\n", m_number, date, time); }

// Takes the number of the formation, not of the product, which is reached through the formation.
void Product_Definition::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PRODUCT_DEFINITION('',' ',#%d,#%d);\n", m_number, formation, frameOfReference);
}

void Security_Classification_Level::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=SECURITY_CLASSIFICATION_LEVEL('unclassified');\n", m_number);
}

void Security_Classification::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=SECURITY_CLASSIFICATION('Version','Security for version',#%d);\n", m_number, level);
}

// The role text comes from the caller, so it goes through the escaping that the literal texts here
// do without.
void Date_Time_Role::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=DATE_TIME_ROLE('%s');\n", m_number, EscapedName().c_str());
}

// The item is a set of one; dating a second item takes another assignment entity.
void CC_Design_Date_And_Time_Assignment::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=CC_DESIGN_DATE_AND_TIME_ASSIGNMENT(#%d,#%d,(#%d)) ;\n", m_number, dateAndTime, role, item);
}

void Approval_Role::Write(std::FILE* file) { std::fprintf(file, "#%d=APPROVAL_ROLE('Version approval');\n", m_number); }

void Approval_Status::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=APPROVAL_STATUS('not_yet_approved');\n", m_number);
}

void Approval::Write(std::FILE* file) { std::fprintf(file, "#%d=APPROVAL(#%d,'Version approval') ;\n", m_number, status); }

// The three unset attributes are the middle names, the prefix titles and the suffix titles.
void Person::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PERSON('1','Last Name','First Name',$,$,$);\n", m_number);
}

// These literals bypass Escaped and sit in a format string, so a new text must have its
// apostrophes and backslashes doubled for STEP and any percent sign doubled for fprintf.
void Organization::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=ORGANIZATION('Quorr-Velt','Halyon','R&D');\n", m_number);
}

void Person_and_Organization::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PERSON_AND_ORGANIZATION(#%d,#%d);\n", m_number, person, organization);
}

void Person_and_Organization_Role::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PERSON_AND_ORGANIZATION_ROLE('%s');\n", m_number, EscapedName().c_str());
}

void CC_Design_Person_And_Organization_Assignment::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=CC_DESIGN_PERSON_AND_ORGANIZATION_ASSIGNMENT(#%d,#%d,(#%d));\n", m_number,
                 personAndOrganization, role, item);
}

void CC_Design_Approval::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=CC_DESIGN_APPROVAL(#%d,(#%d));\n", m_number, approval, item);
}

// Expects the number of a Person_and_Organization pair, not of a Person, followed by the approval
// and the approval's role.
void Approval_Person_Organization::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=APPROVAL_PERSON_ORGANIZATION(#%d,#%d,#%d);\n", m_number, personAndOrganization, approval,
                 role);
}

void Approval_Date_Time::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=APPROVAL_DATE_TIME(#%d,#%d);\n", m_number, dateAndTime, approval);
}

void CC_Design_Security_Classification::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=CC_DESIGN_SECURITY_CLASSIFICATION(#%d,(#%d));\n", m_number, classification, item);
}

// Gives the product definition a shape property, to which a shape representation can then be
// attached.
void Product_Definition_Shape::Write(std::FILE* file)
{
    std::fprintf(file, "#%d=PRODUCT_DEFINITION_SHAPE('Version','Test Part',#%d);\n", m_number, definition);
}
