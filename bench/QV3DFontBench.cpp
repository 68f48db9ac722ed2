// A font's 128 glyphs rendered and packed at 18 px beside a bare FreeType loop that
// only renders the same characters.
#include "render/QV3DFont.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

namespace {

const char* const kBenchFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void QV3DFontBuildAtlas(benchmark::State& state)
{
    if (!std::filesystem::exists(kBenchFont)) {
        state.SkipWithError("DejaVu Sans is not installed");
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed.
        return;
    }
    QV3DFont font(static_cast<unsigned>(state.range(0)));
    if (!font.LoadFreeTypeData(kBenchFont)) {
        state.SkipWithError("the font does not load");
        return;
    }
    for (auto _ : state) {
        // Loading the file stays outside the loop; only the atlas is rebuilt, on the same font
        // object.
        font.BuildAtlas();
        benchmark::DoNotOptimize(font.GetGlyphs().size());
    }
}
BENCHMARK(QV3DFontBuildAtlas)->Arg(18)->Arg(36)->Unit(benchmark::kMicrosecond);

void FreeTypeLoadCharLoop(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kBenchFont, 0, &face) != 0) {
        state.SkipWithError("FreeType cannot open the font");
        // The library can be open here when it was the face that failed, so it is released before
        // leaving.
        if (library)
            FT_Done_FreeType(library);
        return;
    }
    // A width of 0 means the same as the height, so 18 asks for 18 by 18 pixels.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(state.range(0)));
    for (auto _ : state) {
        for (FT_ULong code = 0; code < 128; ++code)
            benchmark::DoNotOptimize(FT_Load_Char(face, code, FT_LOAD_RENDER));
    }
    // The face goes first, because closing the library also destroys the faces still open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(FreeTypeLoadCharLoop)->Arg(18)->Arg(36)->Unit(benchmark::kMicrosecond);

} // namespace
