// A ply's stack panels trimmed, given detail lines and written to a cutting file.
#include "patches/CPatchStackSeams.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>

void CPatchStackSeams::CopyPanels(const CPatchStackSeams& other)
{
    if (&other == this)
        return;
    ClearPanels();
    for (const auto& panel : other.m_panels)
        m_panels.push_back(std::make_unique<CStackPatchPanel>(*panel));
    m_seamLines = other.m_seamLines;
    m_hasSymmetricPanels = other.m_hasSymmetricPanels;
}

void CPatchStackSeams::AddDetailLines(const std::vector<Point2d>& line)
{
    for (auto& panel : m_panels)
        panel->AddDetailLine(line);
}

void CPatchStackSeams::TrimPanels(const std::vector<Point2d>& line, Point2d corner, Point2d p2, Point2d p3)
{
    for (auto& panel : m_panels)
        panel->Trim(line, corner, p2, p3);
}

void CPatchStackSeams::Write(panelWriter& writer, const std::string& prefix, Point2d origin, bool splineOutline,
                             int location)
{
    const bool flipped = GetGlobalSettings()->GetFlipped();
    int number = 0;
    for (auto& panel : m_panels) {
        ++number;
        // Output moves a panel into its output frame (and mirrors it when flipped): a
        // copy goes out, so that mirrored panels kept between writes come out alike.
        CStackPatchPanel copy(*panel);
        copy.Write(writer, origin, prefix + std::to_string(number), flipped, splineOutline, location);
    }
}
