// What the image size dialog asks before a view is exported: the picture's width,
// height and scale over the view's own size, the proportions kept and no side above
// the largest picture the export makes. The dialog of the host toolkit shows it.
#pragma once

class Save3DImageSize {
public:
    // The largest side of an exported picture, in pixels.
    static constexpr int kMaxSide = 4500;

    // The view's size; call before Init.
    void SetBaseSize(int width, int height);
    // Width and height from the base size, scale 1.
    void Init();

    // An edited width or height sets the scale from it; an edited scale is taken as
    // typed. Then the sides follow the scale, held to kMaxSide. A base side of 0 (a
    // view of no size) and a scale that is not positive and finite leave the scale
    // as it was.
    void WidthEdited(int width);
    void HeightEdited(int height);
    void ScaleEdited(double scale);

    void Ok() { m_cancelled = false; }
    void Cancel();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    double GetScale() const { return m_scale; }
    bool IsCancelled() const { return m_cancelled; }

private:
    void Clamp();

    int m_width = 0;
    int m_height = 0;
    double m_scale = 1.0;
    int m_baseWidth = 0;
    int m_baseHeight = 0;
    bool m_cancelled = false;
};
