#include "document/AeroSummary.h"

#include "platform/StreamNumbers.h"

#include <cstddef>

namespace aerosummary {

namespace {

// The text's lines without their line ends (LF or CR LF).
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A line of comma-separated numbers (blanks around each allowed), as the writers put
// them with a stream; nothing when any field is not a number.
std::optional<std::vector<double>> Numbers(const std::string& line)
{
    std::vector<double> values;
    const char* p = line.data();
    const char* const end = p + line.size();
    for (;;) {
        while (p < end && platform::IsStreamBlank(*p))
            ++p;
        double value = 0.0;
        bool ok = false;
        p = platform::ParseStreamDouble(p, end, value, ok);
        if (!ok)
            return std::nullopt;
        values.push_back(value);
        while (p < end && platform::IsStreamBlank(*p))
            ++p;
        if (p == end)
            return values;
        if (*p != ',')
            return std::nullopt;
        ++p;
    }
}

} // namespace

std::optional<Summary> Parse(const std::string& text)
{
    const std::vector<std::string> lines = Lines(text);
    size_t at = 0;
    auto next = [&](std::string& line) {
        if (at >= lines.size())
            return false;
        line = lines[at++];
        return true;
    };
    std::string line;
    Summary summary;
    if (!next(line) || !next(summary.name))
        return std::nullopt;
    bool settings = false;
    while (!settings) {
        if (!next(line))
            return std::nullopt;
        if (line != "***Component" || !next(line))
            return std::nullopt;
        if (line == "SAIL") {
            Sail sail;
            std::string count;
            if (!next(sail.name) || !next(count) || !next(line))
                return std::nullopt;
            std::optional<std::vector<double>> values = Numbers(line);
            if (!values) {
                // A sail of a known type names its type and its first shape first.
                sail.kind = line;
                std::string shape;
                if (!next(shape) || !next(line) || !(values = Numbers(line)))
                    return std::nullopt;
            }
            if (values->size() != 3)
                return std::nullopt;
            sail.area = (*values)[0];
            sail.zRef = (*values)[1];
            sail.height = (*values)[2];
            summary.sails.push_back(sail);
        } else if (line == "SST_COLS") {
            // The column count and the names, up to the next component.
            while (at < lines.size() && lines[at] != "***Component")
                ++at;
        } else if (line == "SAILSETT") {
            std::string name;
            std::string zero;
            std::string count;
            if (!next(name) || !next(zero) || !next(count))
                return std::nullopt;
            const std::optional<std::vector<double>> sails = Numbers(count);
            if (!sails || sails->size() != 1 || (*sails)[0] < 0 || (*sails)[0] > static_cast<double>(lines.size()))
                return std::nullopt;
            at += static_cast<size_t>((*sails)[0]);
            std::optional<std::vector<double>> total;
            if (!next(line) || !(total = Numbers(line)) || total->empty())
                return std::nullopt;
            summary.totalArea = total->front();
            settings = true;
        } else {
            return std::nullopt;
        }
    }
    // The rows, each of several numbers; the batch's count line and blank lines are
    // no rows.
    while (next(line)) {
        if (line.empty())
            continue;
        std::optional<std::vector<double>> row = Numbers(line);
        if (!row)
            return std::nullopt;
        if (row->size() > 1)
            summary.rows.push_back(*row);
    }
    return summary;
}

} // namespace aerosummary
