// The image size dialog's arithmetic.
#include "viewer/core/Save3DImageSize.h"

#include <cmath>

namespace {

// A scale the picture can be made at: positive and finite.
bool UsableScale(double scale) { return scale > 0.0 && std::isfinite(scale); }

} // namespace

void Save3DImageSize::SetBaseSize(int width, int height)
{
    m_baseWidth = width;
    m_baseHeight = height;
}

void Save3DImageSize::Init()
{
    m_width = m_baseWidth;
    m_height = m_baseHeight;
    m_scale = 1.0;
    m_cancelled = false;
}

void Save3DImageSize::WidthEdited(int width)
{
    if (m_baseWidth > 0 && UsableScale(static_cast<double>(width) / m_baseWidth))
        m_scale = static_cast<double>(width) / m_baseWidth;
    Clamp();
}

void Save3DImageSize::HeightEdited(int height)
{
    if (m_baseHeight > 0 && UsableScale(static_cast<double>(height) / m_baseHeight))
        m_scale = static_cast<double>(height) / m_baseHeight;
    Clamp();
}

void Save3DImageSize::ScaleEdited(double scale)
{
    if (UsableScale(scale))
        m_scale = scale;
    Clamp();
}

void Save3DImageSize::Cancel()
{
    m_scale = 1.0;
    m_cancelled = true;
}

void Save3DImageSize::Clamp()
{
    // The width is held first and the height after it, each clamp shrinking the scale,
    // so the loop ends within two rounds.
    // The sides are truncated as doubles first: a scale typed far too large must not
    // overflow an int before it is held.
    for (;;) {
        const double width = std::trunc(m_scale * m_baseWidth);
        const double height = std::trunc(m_baseHeight * m_scale);
        if (width > kMaxSide) {
            m_scale = static_cast<double>(kMaxSide) / m_baseWidth;
            continue;
        }
        m_width = static_cast<int>(width);
        if (height <= kMaxSide) {
            m_height = static_cast<int>(height);
            return;
        }
        m_scale = static_cast<double>(kMaxSide) / m_baseHeight;
    }
}
