// First use of a language: its face chain found through fontconfig and opened, then every text
// of its string table shaped and drawn into a fresh UI atlas at a menu size (what a switch to
// it costs before its first screen shows). Target: 50 ms at most.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace {

void firstUse(benchmark::State& state, const char* tag) {
    auto table = platform::StringTable::load(std::filesystem::path(SCOPEHUNT_ASSET_DIR) / "strings" / (std::string(tag) + ".json"));
    if (!table) return state.SkipWithError(table.error().c_str());
    std::size_t glyphs = 0;
    for (auto _ : state) {
        auto font = platform::Font::forLanguage(tag);
        if (!font) return state.SkipWithError(font.error().c_str());
        platform::UiAtlas atlas;
        for (const std::string& id : table->ids())
            for (const platform::GlyphPlace& g : (*font)->layoutLine(*table->find(id), 24))
                benchmark::DoNotOptimize(atlas.glyph(**font, 24, g.face, g.glyph));
        glyphs = atlas.size();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}

void BM_FirstUseOfEnglish(benchmark::State& state) { firstUse(state, "en"); }
void BM_FirstUseOfJapanese(benchmark::State& state) { firstUse(state, "ja"); }
void BM_FirstUseOfChinese(benchmark::State& state) { firstUse(state, "zh-cn"); }
void BM_FirstUseOfKorean(benchmark::State& state) { firstUse(state, "ko"); }
void BM_FirstUseOfThai(benchmark::State& state) { firstUse(state, "th"); }
void BM_FirstUseOfVietnamese(benchmark::State& state) { firstUse(state, "vi"); }
BENCHMARK(BM_FirstUseOfEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUseOfJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUseOfChinese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUseOfKorean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUseOfThai)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUseOfVietnamese)->Unit(benchmark::kMillisecond);

}  // namespace
