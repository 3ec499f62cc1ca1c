// Times the CSV parser over 64 MiB fed in 1 MiB chunks, as zalk-score reads a file: ordinary
// rows, and the same bytes as one quoted cell or one unquoted cell of a record far beyond the
// record limit (followed to its end without being kept).
#include "csv.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t Size = std::size_t{64} << 20;
constexpr std::size_t Chunk = std::size_t{1} << 20;

std::string input(int kind) {
    std::string text = "retrospective,prospective\n";
    if (kind == 0) {
        while (text.size() < Size)
            text += "20,30\n";
    } else {
        text += kind == 1 ? "\"" : "";
        text.append(Size, 'x');
        text += kind == 1 ? "\",30\n" : ",30\n";
    }
    return text;
}

void Parse(benchmark::State &state) {
    const std::string text = input(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t records = 0;
        zalk::CsvParser parser(',', [&records](zalk::CsvRecord &) { ++records; });
        for (std::size_t at = 0; at < text.size(); at += Chunk)
            parser.feed(std::string_view(text).substr(at, Chunk));
        parser.finish();
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// 0: rows of scores; 1: one quoted 64 MiB cell; 2: one unquoted 64 MiB cell.
BENCHMARK(Parse)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
