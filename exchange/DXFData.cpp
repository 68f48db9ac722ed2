// The AutoCAD Color Index table, built once from its regular layout.
#include "exchange/DXFData.h"

namespace {

using AciTable = std::array<colourRef, DXFData::ACI_COLOUR_COUNT>;

// Indices 10-249 run over 24 hues, 15 degrees apart, from red through yellow,
// green, cyan, blue and magenta back towards red. Each hue has five shades of
// falling brightness, each first saturated and then pale. Within a shade a channel
// takes one of five values, by how far it is along the hue step (0 to 4 quarters).
// AutoCAD's values are not a formula of the brightness (index 22 is 0xBD2E00, not
// 0xBD2F00), so the channel values are listed as AutoCAD has them.
constexpr unsigned char kSaturated[5][5] = {
    {0x00, 0x3F, 0x7F, 0xBF, 0xFF},
    {0x00, 0x2E, 0x5E, 0x8D, 0xBD},
    {0x00, 0x1F, 0x40, 0x60, 0x81},
    {0x00, 0x19, 0x34, 0x4E, 0x68},
    {0x00, 0x13, 0x27, 0x3B, 0x4F},
};
constexpr unsigned char kPale[5][5] = {
    {0xAA, 0xBF, 0xD4, 0xEA, 0xFF},
    {0x7E, 0x8D, 0x9D, 0xAD, 0xBD},
    {0x56, 0x60, 0x6B, 0x76, 0x81},
    {0x45, 0x4E, 0x56, 0x5F, 0x68},
    {0x35, 0x3B, 0x42, 0x49, 0x4F},
};

struct HueSteps {
    int r, g, b;
};

// Each 60-degree sector of the wheel holds four hues; one channel rises or falls
// through the sector while the others stay full or empty.
constexpr HueSteps StepsOfHue(int hue)
{
    const int k = hue % 4;
    switch (hue / 4) {
    case 0: return {4, k, 0};     // red to yellow
    case 1: return {4 - k, 4, 0}; // yellow to green
    case 2: return {0, 4, k};     // green to cyan
    case 3: return {0, 4 - k, 4}; // cyan to blue
    case 4: return {k, 0, 4};     // blue to magenta
    default: return {4, 0, 4 - k}; // magenta to red
    }
}

constexpr colourRef Rgb(unsigned int hex)
{
    return colourRef(static_cast<unsigned char>(hex >> 16), static_cast<unsigned char>(hex >> 8),
                     static_cast<unsigned char>(hex));
}

constexpr AciTable BuildAciTable()
{
    AciTable t{};
    constexpr unsigned int named[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                        0x0000FF, 0xFF00FF, 0xFFFFFF, 0x414141, 0x808080};
    for (int i = 0; i < 10; ++i)
        t[i] = Rgb(named[i]);
    int index = 10;
    for (int hue = 0; hue < 24; ++hue) {
        const HueSteps s = StepsOfHue(hue);
        for (int shade = 0; shade < 5; ++shade) {
            t[index++] = colourRef(kSaturated[shade][s.r], kSaturated[shade][s.g], kSaturated[shade][s.b]);
            t[index++] = colourRef(kPale[shade][s.r], kPale[shade][s.g], kPale[shade][s.b]);
        }
    }
    constexpr unsigned char greys[6] = {0x33, 0x50, 0x69, 0x82, 0xBE, 0xFF};
    for (unsigned char grey : greys)
        t[index++] = colourRef(grey, grey, grey);
    return t;
}

} // namespace

constinit const AciTable DXFData::ACIColors = BuildAciTable();

const colourRef& DXFData::GetDXFColour(int colourNumber)
{
    if (colourNumber >= 1 && colourNumber < ACI_COLOUR_COUNT)
        return ACIColors[static_cast<size_t>(colourNumber)];
    return ACIColors[0];
}

namespace {

std::size_t SizeOf(const DXFData::DXFPolyline& p) { return p.points.size(); }
std::size_t SizeOf(const DXFData::DXFBezier&) { return 4; }
std::size_t SizeOf(const DXFData::DXFNURB& n) { return static_cast<std::size_t>(n.curve.GetNumControlPoints()); }
std::size_t SizeOf(const DXFData::DXFTextField&) { return 1; }
std::size_t SizeOf(const DXFData::DXFArc&) { return 1; }

template <class Record>
void AppendCopiesOf(std::vector<std::unique_ptr<Record>>& to, const std::vector<std::unique_ptr<Record>>& from,
                    std::size_t& size)
{
    for (const auto& r : from) {
        to.push_back(std::make_unique<Record>(*r));
        size += SizeOf(*r);
    }
}

template <class Record>
void Add(std::vector<std::unique_ptr<Record>>& to, std::unique_ptr<Record> record, std::size_t& size)
{
    if (!record)
        return;
    size += SizeOf(*record);
    to.push_back(std::move(record));
}

} // namespace

DXFData& DXFData::operator=(const DXFData& other)
{
    if (this == &other)
        return *this;
    m_polylines.clear();
    m_beziers.clear();
    m_texts.clear();
    m_nurbs.clear();
    m_arcs.clear();
    m_has3D = false;
    m_contentSize = 0;
    AppendCopies(other);
    m_has3D = other.m_has3D;
    return *this;
}

void DXFData::AppendCopies(const DXFData& other)
{
    if (this == &other) {
        const DXFData copy(other);
        AppendCopies(copy);
        return;
    }
    AppendCopiesOf(m_polylines, other.m_polylines, m_contentSize);
    AppendCopiesOf(m_beziers, other.m_beziers, m_contentSize);
    AppendCopiesOf(m_texts, other.m_texts, m_contentSize);
    AppendCopiesOf(m_nurbs, other.m_nurbs, m_contentSize);
    AppendCopiesOf(m_arcs, other.m_arcs, m_contentSize);
    m_has3D = m_has3D || other.m_has3D;
}

void DXFData::AddPolyline(std::unique_ptr<DXFPolyline> polyline)
{
    if (!polyline || polyline->points.size() < 2)
        return;
    if (polyline->is3D)
        m_has3D = true;
    Add(m_polylines, std::move(polyline), m_contentSize);
}

void DXFData::AddBezier(std::unique_ptr<DXFBezier> bezier)
{
    Add(m_beziers, std::move(bezier), m_contentSize);
}

void DXFData::AddNURB(std::unique_ptr<DXFNURB> nurb)
{
    Add(m_nurbs, std::move(nurb), m_contentSize);
}

void DXFData::AddTextField(std::unique_ptr<DXFTextField> text)
{
    Add(m_texts, std::move(text), m_contentSize);
}

void DXFData::AddArc(std::unique_ptr<DXFArc> arc)
{
    Add(m_arcs, std::move(arc), m_contentSize);
}
