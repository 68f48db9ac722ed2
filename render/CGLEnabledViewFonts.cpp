// The OpenGL view's character sets: installed faces found through fontconfig, their
// FreeType outlines tessellated by GLU or their bitmaps, one display list a glyph.
#include "render/CGLEnabledView.h"

#include "render/FontFaceFile.h"
#include "platform/Dc.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Glyph codes 0 to 126 get lists; 128 lists are generated, as the set has always had.
constexpr int kGlyphCount = 128;
// Code 127 is the one left out: its list number is reserved with the others but never defined, and
// calling an undefined list does nothing.
constexpr int kGlyphsMade = kGlyphCount - 1;
// The height of the font a 3D set is cut from.
constexpr int kOutlineFontHeight = 14;

// One face of one file for the length of a set's making.
class Face {
public:
    // Leaves Get() null on an empty path, a FreeType that cannot start or a file it cannot open,
    // so callers need only that one check. A library that started is kept even when the face
    // fails, and the destructor releases it.
    explicit Face(const std::string& path)
    {
        if (path.empty() || FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        if (FT_New_Face(m_library, path.c_str(), 0, &m_face) != 0)
            m_face = nullptr;
    }
    // The face goes before the library it was opened from, since FT_Done_FreeType destroys the
    // faces that still belong to it.
    ~Face()
    {
        if (m_face != nullptr)
            FT_Done_Face(m_face);
        if (m_library != nullptr)
            FT_Done_FreeType(m_library);
    }
    // Both handles have one owner; a copy would release them a second time.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    FT_Face Get() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Contours of a glyph outline in ems, curves flattened into steps segments each.
struct Contours {
    // One vector per contour. The tessellator is handed pointers into these vectors, so they must
    // not grow while a polygon is open.
    std::vector<std::vector<GLdouble>> points; // x, y, z triples
    // Multiplies font units into ems: 1/2048 for a face of 2048 units per em.
    double scale = 1.0;
    int steps = 8;
    // The end of the previous segment, kept in unscaled font units because the curve formulas mix
    // it with FreeType's unscaled control points.
    double lastX = 0.0, lastY = 0.0;

    // Needs an open contour, as points.back() is undefined on an empty vector. FreeType calls Move
    // at the start of each contour, which provides it.
    void Add(double x, double y)
    {
        points.back().insert(points.back().end(), {x * scale, y * scale, 0.0});
        lastX = x;
        lastY = y;
    }
    // The four static functions match FT_Outline_Funcs, with user carrying the Contours object.
    // Returning 0 lets the decomposition go on; any other value would stop it.
    static int Move(const FT_Vector* to, void* user)
    {
        auto* c = static_cast<Contours*>(user);
        c->points.emplace_back();
        c->Add(to->x, to->y);
        return 0;
    }
    static int Line(const FT_Vector* to, void* user)
    {
        static_cast<Contours*>(user)->Add(to->x, to->y);
        return 0;
    }
    // Evaluates the quadratic Bézier at t = k / steps. The start is already stored, so k begins at
    // 1, and k = steps lands exactly on the end point. With 2 steps from (0, 0) over control (100,
    // 200) to (200, 0), it adds (100, 100) and then (200, 0), before scaling.
    static int Conic(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* c = static_cast<Contours*>(user);
        // Copied before the loop because Add overwrites lastX and lastY with each new point.
        const double x0 = c->lastX, y0 = c->lastY;
        for (int k = 1; k <= c->steps; ++k) {
            const double t = static_cast<double>(k) / c->steps, u = 1.0 - t;
            c->Add(u * u * x0 + 2 * u * t * control->x + t * t * to->x,
                   u * u * y0 + 2 * u * t * control->y + t * t * to->y);
        }
        return 0;
    }
    // The cubic counterpart of Conic, with weights u³, 3u²t, 3ut² and t³; at t = 0.5 these are
    // 1/8, 3/8, 3/8 and 1/8.
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* c = static_cast<Contours*>(user);
        const double x0 = c->lastX, y0 = c->lastY;
        for (int k = 1; k <= c->steps; ++k) {
            const double t = static_cast<double>(k) / c->steps, u = 1.0 - t;
            c->Add(u * u * u * x0 + 3 * u * u * t * c1->x + 3 * u * t * t * c2->x + t * t * t * to->x,
                   u * u * u * y0 + 3 * u * u * t * c1->y + 3 * u * t * t * c2->y + t * t * t * to->y);
        }
        return 0;
    }
};

// GLU's callbacks go straight to immediate-mode calls. As a list is being compiled at that time,
// the vertices are copied into it and the contours may be dropped afterwards.
void TessBegin(GLenum type) { glBegin(type); }
void TessVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
void TessEnd() { glEnd(); }

// One face of the glyph at depth z, turned towards +z or -z.
void FillFace(GLUtesselator* tess, Contours& contours, double z, bool front, bool evenOdd)
{
    // Rewrites z in the shared contour data, so after the back face the points stay at -extrusion.
    // The side walls therefore pass their own depths.
    for (auto& contour : contours.points)
        for (size_t k = 2; k < contour.size(); k += 3)
            contour[k] = z;
    glNormal3d(0.0, 0.0, front ? 1.0 : -1.0);
    // The rule decides which regions are holes, and it comes from the font's own outline flag:
    // nonzero counts contour directions, odd counts crossings only.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // Giving the normal spares GLU from working one out and sets the winding of the triangles, so
    // the back face is wound the opposite way to the front.
    gluTessNormal(tess, 0.0, 0.0, front ? 1.0 : -1.0);
    gluTessBeginPolygon(tess, nullptr);
    for (auto& contour : contours.points) {
        gluTessBeginContour(tess);
        // The same address serves as coordinates and as vertex data: GLU reads the position from
        // the first and hands the second to TessVertex.
        for (size_t k = 0; k + 2 < contour.size(); k += 3)
            gluTessVertex(tess, &contour[k], &contour[k]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

// Emits one glyph into the list being compiled. Filled glyphs get a front at z = 0 and, when
// extruded, a back at -extrusion and a wall along each contour; line glyphs get the front and back
// loops without edges joining them.
void OutlineGlyph(GLUtesselator* tess, Contours& contours, float extrusion, bool lines, bool evenOdd)
{
    if (lines) {
        for (const double z : {0.0, -static_cast<double>(extrusion)}) {
            for (const auto& contour : contours.points) {
                glBegin(GL_LINE_LOOP);
                for (size_t k = 0; k + 2 < contour.size(); k += 3)
                    glVertex3d(contour[k], contour[k + 1], z);
                glEnd();
            }
            // Without extrusion both depths coincide, so the second set of loops would only
            // retrace the first.
            if (extrusion == 0.0f)
                break;
        }
        return;
    }
    FillFace(tess, contours, 0.0, true, evenOdd);
    if (extrusion == 0.0f)
        return;
    FillFace(tess, contours, -extrusion, false, evenOdd);
    for (const auto& contour : contours.points) {
        glBegin(GL_QUAD_STRIP);
        for (size_t k = 0; k + 2 < contour.size(); k += 3) {
            // The last point takes the first as its neighbour, which closes the contour.
            const size_t next = k + 3 < contour.size() ? k + 3 : 0;
            // The edge direction (dx, dy) turned into (dy, -dx), at right angles to the edge and
            // level with the faces. An edge running (1, 0) gives (0, -1).
            glNormal3d(contour[next + 1] - contour[k + 1], contour[k] - contour[next], 0.0);
            glVertex3d(contour[k], contour[k + 1], 0.0);
            glVertex3d(contour[k], contour[k + 1], -extrusion);
        }
        // Repeats the first pair of vertices so that the strip closes on itself.
        if (!contour.empty()) {
            glVertex3d(contour[0], contour[1], 0.0);
            glVertex3d(contour[0], contour[1], -extrusion);
        }
        glEnd();
    }
}

// A bitmap glyph as glBitmap takes it: rows from the bottom, bytes unaligned.
void BitmapGlyph(FT_GlyphSlot slot)
{
    const FT_Bitmap& b = slot->bitmap;
    // One bit per pixel, rounded up to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
    const int rowBytes = (static_cast<int>(b.width) + 7) / 8;
    std::vector<GLubyte> rows(static_cast<size_t>(rowBytes) * b.rows);
    // FreeType's pitch is the step from one row to the next lower one and may exceed rowBytes, so
    // rows are copied singly. Row 0, the top, goes to the end of the buffer because glBitmap reads
    // upwards.
    for (unsigned r = 0; r < b.rows; ++r)
        std::copy_n(b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch, rowBytes,
                    &rows[static_cast<size_t>(b.rows - 1 - r) * rowBytes]);
    // Pixel storage takes effect at once and is not recorded in the list. That suffices, as
    // glBitmap unpacks its data while the list is compiled.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The origin places the bitmap on the baseline: 12 rows with a bitmap_top of 9 give 3, so
    // three rows hang below it. The advance is in 1/64 pixel and moves the raster position. A
    // blank glyph such as the space passes no data but still advances.
    glBitmap(static_cast<GLsizei>(b.width), static_cast<GLsizei>(b.rows), static_cast<GLfloat>(-slot->bitmap_left),
             static_cast<GLfloat>(static_cast<int>(b.rows) - slot->bitmap_top),
             static_cast<GLfloat>(slot->advance.x / 64.0), 0.0f, rows.empty() ? nullptr : rows.data());
}

} // namespace

// Fontconfig returns its closest match, so an uninstalled family normally yields a substitute's
// file, not an empty path. An empty string means that fontconfig could not start or gave no file.
std::string FontFaceFile(const std::string& family, int weight, bool italic)
{
    if (!FcInit())
        return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Only two weights are asked for: 500 gives regular, 600 and above bold.
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The configuration's aliases and then the defaults must be applied before FcFontMatch, which
    // expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // The string belongs to match, so it is copied into path before the pattern is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
        path = reinterpret_cast<const char*>(file);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

// Needs the context current when a set exists. Zeroing the base makes a second call do nothing and
// makes the text methods draw nothing.
void CGLEnabledView::DeleteCharset()
{
    if (m_charsetBase != 0)
        glDeleteLists(m_charsetBase, kGlyphCount);
    m_charsetBase = 0;
    m_glyphAdvances.clear();
}

// Shared by the four PrepareCharset forms. outlines selects the 3D path, which uses extrusion,
// lines and deviation; pixelHeight affects only bitmaps.
BOOL CGLEnabledView::MakeCharset(const std::string& family, int weight, bool italic, bool outlines, float extrusion,
                                 bool lines, float deviation, int pixelHeight)
{
    const Face face(FontFaceFile(family, weight, italic));
    FT_Face f = face.Get();
    if (f == nullptr)
        return FALSE;
    // Reached only once the new face is open, so a face that cannot be opened leaves the current
    // set in place.
    DeleteCharset();
    const GLuint base = glGenLists(kGlyphCount);
    if (base == 0)
        return FALSE;
    std::vector<float> advances(kGlyphCount, 0.0f);
    bool made = true;
    GLUtesselator* tess = outlines ? gluNewTess() : nullptr;
    if (tess != nullptr) {
        gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&TessBegin));
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&TessVertex));
        gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&TessEnd));
    }
    // Pixel size matters only to bitmaps, since outlines are loaded unscaled. Zero width means the
    // same as the height, and a height below 1 becomes 1.
    if (!outlines)
        made = FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(1, pixelHeight))) == 0;
    // Finer flattening for a smaller deviation; wglUseFontOutlines' default of 0 is coarse.
    const int steps = deviation > 0.0f ? std::clamp(static_cast<int>(std::ceil(0.25 / deviation)), 2, 32) : 8;
    // A glyph that fails to load still gets its list, empty and with an advance of 0, so list
    // numbers keep matching character codes.
    for (int code = 0; made && code < kGlyphsMade; ++code) {
        glNewList(base + static_cast<GLuint>(code), GL_COMPILE);
        if (outlines) {
            // FT_LOAD_NO_SCALE keeps outline and advance in font units, without hinting, so
            // dividing by units_per_EM gives ems.
            if (tess != nullptr && FT_Load_Char(f, static_cast<FT_ULong>(code), FT_LOAD_NO_SCALE) == 0) {
                Contours contours;
                contours.scale = 1.0 / f->units_per_EM;
                contours.steps = steps;
                FT_Outline_Funcs funcs{};
                funcs.move_to = &Contours::Move;
                funcs.line_to = &Contours::Line;
                funcs.conic_to = &Contours::Conic;
                funcs.cubic_to = &Contours::Cubic;
                FT_Outline_Decompose(&f->glyph->outline, &funcs, &contours);
                const bool evenOdd = (f->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
                if (!contours.points.empty())
                    OutlineGlyph(tess, contours, extrusion, lines, evenOdd);
                advances[static_cast<size_t>(code)] = static_cast<float>(f->glyph->advance.x) / f->units_per_EM;
                // Recorded in the list, so each call moves the matrix on and the next glyph starts
                // where this one ends.
                glTranslatef(advances[static_cast<size_t>(code)], 0.0f, 0.0f);
            }
        } else if (FT_Load_Char(f, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
            BitmapGlyph(f->glyph);
            // Pixels here, where an outline set stores ems.
            advances[static_cast<size_t>(code)] = static_cast<float>(f->glyph->advance.x / 64.0);
        }
        glEndList();
    }
    if (tess != nullptr)
        gluDeleteTess(tess);
    if (!made || glGetError() != GL_NO_ERROR) {
        glDeleteLists(base, kGlyphCount);
        return FALSE;
    }
    m_charsetBase = base;
    m_glyphAdvances = std::move(advances);
    return TRUE;
}

BOOL CGLEnabledView::PrepareCharset3D(CString face, float extrusion, int bold, int italic, int lines, float deviation)
{
    // Cut to the length a LOGFONT face name can hold, leaving room for its terminator.
    const std::string family = std::string(face.GetString()).substr(0, LF_FACESIZE - 1);
    if (!MakeCharset(family, bold ? FW_BOLD : FW_NORMAL, italic != 0, true, extrusion, lines != 0, deviation,
                     kOutlineFontHeight)) {
        // Unlike the LOGFONT form, a failure here also drops a set that was still in place.
        DeleteCharset();
        return FALSE;
    }
    return TRUE;
}

BOOL CGLEnabledView::PrepareCharset3D(const LOGFONT* font, float extrusion, int lines, float deviation)
{
    if (font == nullptr)
        return FALSE;
    return MakeCharset(font->lfFaceName, font->lfWeight, font->lfItalic != 0, true, extrusion, lines != 0, deviation,
                       kOutlineFontHeight);
}

BOOL CGLEnabledView::PrepareCharset2D(CString face, int height, int bold, int italic)
{
    const std::string family = std::string(face.GetString()).substr(0, LF_FACESIZE - 1);
    if (!MakeCharset(family, bold ? FW_BOLD : FW_NORMAL, italic != 0, false, 0.0f, false, 0.0f, height)) {
        DeleteCharset();
        return FALSE;
    }
    return TRUE;
}

BOOL CGLEnabledView::PrepareCharset2D(const LOGFONT* font)
{
    if (font == nullptr)
        return FALSE;
    // A LOGFONT height may be negative to ask for character height, so -16 and 16 both give 16
    // pixels.
    return MakeCharset(font->lfFaceName, font->lfWeight, font->lfItalic != 0, false, 0.0f, false, 0.0f,
                       std::abs(static_cast<int>(font->lfHeight)));
}

namespace {

// The bytes that have glyphs.
std::vector<GLubyte> GlyphCodes(const CString& text)
{
    std::vector<GLubyte> codes;
    // The cast comes first because char may be signed: byte 233 would compare as -23, pass the
    // test and later index past the advances. Each byte of a multibyte UTF-8 character is above
    // 126 and is dropped.
    for (const char c : std::string(text.GetString()))
        if (static_cast<unsigned char>(c) < kGlyphsMade)
            codes.push_back(static_cast<GLubyte>(c));
    return codes;
}

} // namespace

// The lists' translations remain in the current matrix, so a following call continues the line;
// callers wanting the old position push the matrix first.
float CGLEnabledView::Text3D(CString text)
{
    const std::vector<GLubyte> codes = GlyphCodes(text);
    if (m_charsetBase == 0 || codes.empty())
        return 0.0f;
    // The base is added to each byte, so 'A' (65) calls list m_charsetBase + 65.
    glListBase(m_charsetBase);
    glCallLists(static_cast<GLsizei>(codes.size()), GL_UNSIGNED_BYTE, codes.data());
    float width = 0.0f;
    for (const GLubyte c : codes)
        width += m_glyphAdvances[c];
    return width;
}

void CGLEnabledView::Text2D(CString text, float x, float y)
{
    // Saves the enables together with the current colour and raster position, all of which change
    // below.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per pixel with bottom and top swapped, so y = 0 is the upper edge.
    glOrtho(0.0, m_clientRect.right - m_clientRect.left, m_clientRect.bottom - m_clientRect.top, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The raster position takes the colour current when it is set: black first.
    glColor3f(0.0f, 0.0f, 0.0f);
    glRasterPos2f(x, y);
    Text2D(text);
    // Each pop must run in the mode of its push, hence the mode switches. The matrix mode is left
    // at modelview whatever it was before.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void CGLEnabledView::Text2D(CString text)
{
    const std::vector<GLubyte> codes = GlyphCodes(text);
    if (m_charsetBase == 0 || codes.empty())
        return;
    glListBase(m_charsetBase);
    glCallLists(static_cast<GLsizei>(codes.size()), GL_UNSIGNED_BYTE, codes.data());
}
