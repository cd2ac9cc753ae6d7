// Time to load generated configurations of 1k, 10k and 100k recipes with 5 reagent rows each
// (100k recipes are about 60 MB). The load reads the file, scans it once per section and looks
// recipes up by name, so the time per recipe should stay flat: see recipes/s and the fitted
// complexity below the table.

#include "recipes/QFR_Settings.h"
#include "tools/LargeConfigGenerator.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t RowsPerRecipe = 5;

// The generated files, written once per size into a directory of their own and removed at exit.
class TConfigFiles final {
public:
    TConfigFiles()
        : FDir(std::filesystem::temp_directory_path() /
               ("quillforge_load_bench_" + std::to_string(getpid()))) {
        std::filesystem::create_directories(FDir);
    }
    ~TConfigFiles() {
        std::error_code Ignored;
        std::filesystem::remove_all(FDir, Ignored);
    }
    TConfigFiles(const TConfigFiles&) = delete;
    TConfigFiles& operator=(const TConfigFiles&) = delete;

    const std::filesystem::path& Get(std::size_t Recipes) {
        auto Found = FPaths.find(Recipes);
        if (Found != FPaths.end())
            return Found->second;
        const std::filesystem::path Path = FDir / ("config_" + std::to_string(Recipes) + ".ini");
        const std::string Text = LargeConfigText({Recipes, RowsPerRecipe});
        std::ofstream Out(Path, std::ios::binary);
        Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
        if (!Out)
            throw std::runtime_error("cannot write " + Path.string());
        return FPaths.emplace(Recipes, Path).first->second;
    }

private:
    std::filesystem::path FDir;
    std::map<std::size_t, std::filesystem::path> FPaths;
};

TConfigFiles& Files() {
    static TConfigFiles Instance;
    return Instance;
}

void BM_LoadConfig(benchmark::State& State) {
    const auto Recipes = static_cast<std::size_t>(State.range(0));
    const std::filesystem::path& Path = Files().Get(Recipes);
    std::unique_ptr<TQFR_Settings> Settings;
    for (auto _ : State) {
        State.PauseTiming();
        Settings = std::make_unique<TQFR_Settings>();
        State.ResumeTiming();
        const bool Loaded = Settings->LoadFromFile(Path.string());
        State.PauseTiming();
        if (!Loaded || Settings->Recipes.size() != Recipes) {
            State.SkipWithError("the generated configuration did not load");
            break;
        }
        Settings.reset();
        State.ResumeTiming();
    }
    State.SetComplexityN(State.range(0));
    State.counters["recipes/s"] =
        benchmark::Counter(static_cast<double>(Recipes), benchmark::Counter::kIsIterationInvariantRate);
    State.counters["MB"] = static_cast<double>(std::filesystem::file_size(Path)) / 1e6;
}

BENCHMARK(BM_LoadConfig)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
