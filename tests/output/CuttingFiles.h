// What the cutting-file writer tests share: a scratch folder to write into, the
// message sink that sees the writers' boxes, the reference main cut into two
// developed panels, and golden files compared byte for byte (QUORR_UPDATE_GOLDENS=1
// stores the actual bytes instead).
#pragma once

#include "cutting/zones/CSailCuttingPattern.h"
#include "exchange/panelWriter.h"
#include "platform/CapturingMessageSink.h"
#include "support/ArchiveBytes.h"
#include "support/CapturedFile.h"
#include "support/CrossCutSail.h"
#include "support/ScratchFolder.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cuttingfiles {

// The text as the writers' text mode puts it into a file: LF as CR LF.
inline std::string Crlf(const std::string& text) { return testsupport::WithCrLf(text); }

// The file's bytes with CR LF read as LF; the bytes are checked to hold no bare LF.
inline std::string TextOf(const std::string& path)
{
    const std::string bytes = testsupport::ScratchFolder::ReadBytes(path);
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line end without CR at byte " << i << " of " << path;
        }
        text += bytes[i];
    }
    return text;
}

// How often needle occurs in text.
inline int Occurrences(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

// The file at path equals the golden file tests/data/output/<name> byte for byte.
inline ::testing::AssertionResult MatchesGolden(const std::string& path, const std::string& name)
{
    const std::string golden = testsupport::GoldenPath("output/" + name);
    const std::string actual = testsupport::ScratchFolder::ReadBytes(path);
    if (actual.empty())
        return ::testing::AssertionFailure() << "nothing was written to " << path;
    if (std::getenv("QUORR_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        std::ofstream(golden, std::ios::binary) << actual;
        return ::testing::AssertionSuccess();
    }
    const std::string expected = testsupport::ScratchFolder::ReadBytes(golden);
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    return ::testing::AssertionFailure() << path << " differs from " << golden << " at byte " << at << " (sizes "
                                         << actual.size() << " and " << expected.size() << ")";
}

// The reference main cut across into two panels and developed.
struct TwoPanelMain {
    testsupport::CrossCutSail main{referencedesigns::SailKind::Main, false};

    TwoPanelMain()
    {
        CSailZoneContents& layout = main.root.GetZoneData();
        layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        layout.SetCrossSeamWidth(testsupport::CrossCutSail::kSeam);
        layout.AddCrossPanels(&main.root, 2, 0.0, false, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, -1, -1,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
        main.pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
    }

    // The whole document: the pattern drives the writer through every panel.
    void Write(panelWriter& writer)
    {
        writer.StartDocument(0);
        main.pattern.WritePanels(writer, -1);
        writer.EndDocument();
    }
};

// A mutable C string for the writers' char* parameters.
struct Chars {
    explicit Chars(const std::string& s) : text(s.begin(), s.end()) { text.push_back('\0'); }
    operator char*() { return text.data(); }
    std::vector<char> text;
};

} // namespace cuttingfiles

namespace cuttingfiles {

// The number style of cutting-file texts for the length of a test.
class NumberStyleScope {
public:
    explicit NumberStyleScope(int style) : saved(static_cast<int>(GetGlobalSettings()->GetDAZNumberStyle()))
    {
        GetGlobalSettings()->SetDAZNumberStyle(style);
    }
    ~NumberStyleScope() { GetGlobalSettings()->SetDAZNumberStyle(saved); }
    NumberStyleScope(const NumberStyleScope&) = delete;
    NumberStyleScope& operator=(const NumberStyleScope&) = delete;

private:
    int saved;
};

} // namespace cuttingfiles
