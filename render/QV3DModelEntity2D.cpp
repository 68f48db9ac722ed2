// 2D overlay items and the layout of a text as glyph quads.
#include "render/QV3DModelEntity2D.h"

#include "geometry/colourRef.h"
#include "render/Model2D.h"
#include "render/QV3DFont.h"

namespace {
constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kVerticalTab = 11;
// A tab is four spaces wide; a vertical tab four lines high.
constexpr int kTabSpaces = 4;
} // namespace

QV3DModelEntity2D::~QV3DModelEntity2D() { delete m_model; }

void QV3DModelEntity2D::BuildVertexDataText(const std::string& text, QV3DFont* font, const colourRef& colour)
{
    delete m_model;
    m_model = new Model2D();
    if (!font)
        return;
    const float atlasWidth = static_cast<float>(font->m_atlasWidth);
    const float atlasHeight = static_cast<float>(font->m_atlasHeight);
    int penX = 0;
    int baseline = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const signed char c = static_cast<signed char>(text[i]);
        if (i > 0)
            penX += font->GetKerning(static_cast<unsigned>(static_cast<signed char>(text[i - 1])), static_cast<unsigned>(c));
        if (c == kTab) {
            penX += kTabSpaces * static_cast<int>(font->m_spaceAdvance);
        } else if (c == kLineFeed) {
            baseline += static_cast<int>(font->m_lineHeight);
            penX = 0;
        } else if (c == kVerticalTab) {
            baseline += kTabSpaces * static_cast<int>(font->m_lineHeight);
        } else if (c == ' ') {
            penX += static_cast<int>(font->m_spaceAdvance);
        } else {
            QV3DFont::Glyph g;
            // A code with no glyph (outside 0..127 as a signed character, or one the
            // face could not render) draws nothing and leaves the pen where it is.
            if (!font->GetGlyph(static_cast<unsigned>(c), g))
                continue;
            const float x0 = static_cast<float>(penX + g.left);
            const float y0 = static_cast<float>(baseline + g.top);
            m_model->PushRect(x0, y0, x0 + g.width, y0 - g.height, g.x0 / atlasWidth, g.y0 / atlasHeight,
                              g.x1 / atlasWidth, g.y1 / atlasHeight, colour);
            penX += static_cast<int>(g.advance);
        }
    }
}
