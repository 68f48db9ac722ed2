// The design catalogue's detail text and its folder file.
#include "settings/CatalogueEntry.h"

#include "platform/TextFile.h"
#include "settings/GlobalSettings.h"
#include "settings/LibraryTextFile.h"

namespace {

const char* const kSeparator = "\r\n\r\n";

// A line of free text that the user typed: a "%" is shown doubled.
CString WithPercentsDoubled(CString line)
{
    // Works on the whole formatted line, label included: "10% reef" becomes "10%% reef".
    line.Replace("%", "%%");
    return line;
}

CString LengthText(double modelUnits)
{
    // Without global settings the length is shown as a bare number in model units.
    if (const GlobalSettings* settings = GetGlobalSettings())
        return settings->ToUiUnitStr(modelUnits);
    CString text;
    text.Format("%g", modelUnits);
    return text;
}

} // namespace

// Builds the text in display order. Sections are parted by a blank line, while the lengths at the
// end follow each other on single lines.
CString CDesignCatalogueData::GetDetailText() const
{
    CString text;
    CString line;
    line.Format("File Path: %s", m_filePath.GetString());
    text += line + kSeparator;
    // An empty job number drops its line altogether, whereas an empty boat, client or comment
    // keeps its label.
    if (!m_jobNumber.IsEmpty()) {
        line.Format("Job No: %s", m_jobNumber.GetString());
        text += line + kSeparator;
    }
    // The date prints as day/month/year, and as -1/-1/-1 when it is not valid, so the getters are
    // not asked for an invalid date.
    const bool dated = m_initialDesignDate.GetStatus() == COleDateTime::valid;
    line.Format("Initial Design Date: %d/%d/%d", dated ? m_initialDesignDate.GetDay() : -1,
                dated ? m_initialDesignDate.GetMonth() : -1, dated ? m_initialDesignDate.GetYear() : -1);
    text += line + kSeparator;
    line.Format("Boat:\t%s", m_boat.GetString());
    text += WithPercentsDoubled(line) + kSeparator;
    line.Format("Client:\t%s", m_client.GetString());
    text += WithPercentsDoubled(line) + kSeparator;
    line.Format("Comments: \r\n %s", m_comments.GetString());
    text += WithPercentsDoubled(line) + kSeparator;
    text += CString("Finished Lengths") + kSeparator;

    line.Format("Luff length:\t%s\r\n", LengthText(m_luff).GetString());
    text += line;
    // InitData sets 0 for a symmetric spinnaker, which leaves the leech out of the text.
    if (m_leech > 0.0) {
        line.Format("Leech length:\t%s\r\n", LengthText(m_leech).GetString());
        text += line;
    }
    // The rope is added to foot and head for display only; the stored lengths stay without it. A
    // foot of 3000 with a rope allowance of 20 shows as 3020.
    if (m_luffRope > 0.0) {
        line.Format("Foot - inc rope:\t%s\r\n", LengthText(m_foot + m_luffRope).GetString());
        text += line;
        line.Format("Head - inc rope:\t%s\r\n", LengthText(m_head + m_luffRope).GetString());
        text += line;
    } else {
        line.Format("Foot length:\t%s\r\n", LengthText(m_foot).GetString());
        text += line;
        line.Format("Head length:\t%s\r\n", LengthText(m_head).GetString());
        text += line;
    }
    return text;
}

bool CDesignCatalogueFolderData::Store(const char* path) const
{
    // Tested before the file is opened, so an empty list leaves the existing file as it was.
    if (m_folders.empty())
        return false;
    platform::TextFileWriter writer;
    if (!writer.Open(path))
        return false;
    writer.WriteFormat("Ver%d\n", 1);
    writer.WriteFormat("%d\n", static_cast<int>(m_folders.size()));
    for (const CString& folder : m_folders) {
        writer.Write(folder.str());
        writer.Write("\n");
    }
    // A failure at this last step reaches the caller as false.
    return writer.Commit();
}

bool CDesignCatalogueFolderData::Load(const char* path)
{
    LibraryFileReader reader(path);
    if (!reader.IsOpen())
        return false;
    int version = 0;
    reader.ReadVersion(version); // every version is read alike
    // An upper limit only: a file with fewer lines ends the loop early and still counts as loaded.
    const int count = reader.ReadCount();
    CString folder;
    // The list is not cleared first, so loading the same file twice holds each folder twice.
    for (int i = 0; i < count && reader.ReadLine(folder); ++i)
        m_folders.push_back(folder);
    return true;
}

void CDesignCatalogueData::InitData(CBasicSail& sail)
{
    m_sailType = sail.GetSailType();
    m_designName = sail.GetDesignName();
    m_boat = sail.GetBoatInfo();
    m_client = sail.GetClientInfo();
    m_comments = sail.GetComments();
    m_jobNumber = sail.GetJobNumber();
    m_initialDesignDate = sail.GetDate();
    // Called for its effect on the sail, with the result dropped; it comes before the measure is
    // asked for lengths.
    sail.GetSurface(0.0);
    // Through the sail's measure, which keeps each length once measured.
    CSailMeasure& measure = sail.GetMeasure();
    m_luff = measure.GetLuffLength();
    m_foot = measure.GetFootLength();
    m_leech = m_sailType == CBasicSail::Spinnaker ? 0.0 : measure.GetLeechLength();
    // These types have their head edge measured; the others record the width of the head board as
    // their head length.
    switch (m_sailType) {
    case CBasicSail::Main:
    case CBasicSail::GaffTopsail:
    case CBasicSail::Gaff:
    case CBasicSail::GaffLow:
    case CBasicSail::Dhow:
        m_head = measure.GetHeadLength();
        break;
    default:
        m_head = sail.GetHeadBoardWidth();
        break;
    }
    // A value above 0 makes GetDetailText show foot and head with the rope included.
    m_luffRope = sail.GetLuffRope();
}
