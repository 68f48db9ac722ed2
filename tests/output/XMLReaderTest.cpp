// The generic XML input: the events a data target receives, in document order, from
// memory and from a file, what a parse error leaves, and that an outside document
// cannot make the reader fetch or expand anything.
#include "output/writers/XMLReader.h"

#include "exchange/XMLDataTarget.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// Every call as one line: "start a", "end a", "text b=5".
class RecordingXmlTarget : public XMLDataTarget {
public:
    void OnStartElement(CString name) override { events.push_back("start " + std::string(name)); }
    void OnEndElement(CString name) override { events.push_back("end " + std::string(name)); }
    void OnText(CString element, CString text) override
    {
        events.push_back("text " + std::string(element) + "=" + std::string(text));
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

bool LoadFromMemory(RecordingXmlTarget& target, const std::string& document)
{
    XMLReader reader(&target);
    return reader.LoadXML(document.data(), static_cast<unsigned int>(document.size()));
}

} // namespace

// A receiver is never deleted through the base, whose destructor is not virtual.
static_assert(!std::is_destructible_v<XMLDataTarget>);

TEST(XMLReaderTest, ReportsElementsAndTextsInDocumentOrder)
{
    struct Case {
        const char* document;
        Events events;
    };
    const Case cases[] = {
        {"<a><b>5</b></a>", {"start a", "start b", "text b=5", "end b", "end a"}},
        // Text after a child's end carries the child's name.
        {"<a><b>1</b>tail</a>", {"start a", "start b", "text b=1", "end b", "text b=tail", "end a"}},
        // A self-closing element makes no call; comments, declarations and CDATA none either.
        {"<?xml version=\"1.0\"?><!-- c --><a><e x=\"1\"/><![CDATA[raw]]></a>", {"start a", "end a"}},
        {"<a>x &amp; y</a>", {"start a", "text a=x & y", "end a"}},
    };
    for (const Case& c : cases) {
        RecordingXmlTarget target;
        EXPECT_TRUE(LoadFromMemory(target, c.document)) << c.document;
        EXPECT_EQ(target.events, c.events) << c.document;
    }
}

TEST(XMLReaderTest, MalformedDocumentReportsWhatCameBeforeAndAnswersFalse)
{
    // libxml2 reads in chunks: the fault lies past the first few, after the nodes read.
    std::string document = "<a><b>5</b>";
    for (int i = 0; i < 1000; ++i)
        document += "<p/>";
    RecordingXmlTarget target;
    EXPECT_FALSE(LoadFromMemory(target, document + "<c></a>"));
    EXPECT_EQ(target.events, (Events{"start a", "start b", "text b=5", "end b"}));

    RecordingXmlTarget empty;
    EXPECT_FALSE(LoadFromMemory(empty, ""));
}

TEST(XMLReaderTest, WithoutTargetAnswersFalseAtOnce)
{
    XMLReader reader(nullptr);
    const std::string document = "<a/>";
    EXPECT_FALSE(reader.LoadXML(document.data(), static_cast<unsigned int>(document.size())));
    testsupport::ScratchFolder dir;
    CString path(dir.WriteBytes("a.xml", document).c_str());
    EXPECT_FALSE(reader.LoadXML(path));
}

TEST(XMLReaderTest, ReadsAFileAndAnswersFalseForAMissingOne)
{
    testsupport::ScratchFolder dir;
    CString path(dir.WriteBytes("doc.xml", "<?xml version=\"1.0\"?>\r\n<a>\r\n<b>7</b></a>\r\n").c_str());
    RecordingXmlTarget target;
    XMLReader reader(&target);
    EXPECT_TRUE(reader.LoadXML(path));
    // Line ends between elements are whitespace, not text.
    EXPECT_EQ(target.events, (Events{"start a", "start b", "text b=7", "end b", "end a"}));

    CString missing((dir / "missing.xml").c_str());
    RecordingXmlTarget none;
    EXPECT_FALSE(XMLReader(&none).LoadXML(missing));
    EXPECT_TRUE(none.events.empty());
}

// An outside document names a file through an external entity and asks for an
// external DTD: neither is read, and no entity is substituted into the text.
TEST(XMLReaderTest, OutsideDocumentLoadsNoEntityAndNoDtd)
{
    testsupport::ScratchFolder dir;
    const std::string secret = dir.WriteBytes("secret.txt", "SECRET");
    dir.WriteBytes("outside.dtd", "<!ENTITY fromDtd \"DTDTEXT\">");
    const std::string document = "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"file://" + dir.Path() +
                                 "/outside.dtd\" [<!ENTITY leak SYSTEM \"file://" + secret +
                                 "\"><!ENTITY inner \"INNER\">]>\n<a>&leak;&inner;&fromDtd;</a>";
    RecordingXmlTarget target;
    LoadFromMemory(target, document);
    for (const std::string& e : target.events) {
        EXPECT_EQ(e.find("SECRET"), std::string::npos) << e;
        EXPECT_EQ(e.find("DTDTEXT"), std::string::npos) << e;
        EXPECT_EQ(e.find("INNER"), std::string::npos) << e;
    }
    EXPECT_EQ(target.events.front(), "start a");
}
