// One million generated CSV rows, end to end through the batch scorer, against the I/O floor:
// the same reading, parsing and writing without scoring.
#include "batch_scoring.h"
#include "csv.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int RowCount = 1000000;

// The first call writes the file and the static keeps its path, so later calls just return it. The
// seed is fixed, so a given build of the standard library draws the same rows on each run.
const std::filesystem::path &inputPath() {
    static const std::filesystem::path path = [] {
        const auto file = std::filesystem::temp_directory_path() / "zalk-bench-input.csv";
        std::FILE *out = std::fopen(file.c_str(), "wb");
        std::mt19937 random(2026);
        std::uniform_int_distribution<int> raw(8, 40);
        std::fputs("case,retrospective,prospective,site\r\n", out);
        // The last cell holds a comma inside quotes, so the parser has to honour quoting and the
        // writer has to put it back.
        for (int i = 1; i <= RowCount; ++i)
            std::fprintf(out, "%d,%d,%d,\"clinic %d, ward\"\r\n", i, raw(random), raw(random),
                         i % 17);
        std::fclose(out);
        return file;
    }();
    return path;
}

// Reads the input in chunks, hands each record to `handle`, writes what it appends.
template <typename Handle> void runFile(Handle handle) {
    std::FILE *in = std::fopen(inputPath().c_str(), "rb");
    const auto outPath = std::filesystem::temp_directory_path() / "zalk-bench-output.csv";
    std::FILE *out = std::fopen(outPath.c_str(), "wb");
    std::string pending;
    bool header = true;
    zalk::CsvParser parser(',', [&](const zalk::CsvRecord &record) {
        handle(record, header, pending);
        header = false;
    });
    std::vector<char> chunk(1 << 16);
    for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0;) {
        parser.feed(std::string_view(chunk.data(), got));
        // Output is tested once per 64 KiB chunk, not per record, so `pending` passes 1 MiB by up
        // to what one chunk yields before it is written.
        if (pending.size() >= (1u << 20)) {
            std::fwrite(pending.data(), 1, pending.size(), out);
            pending.clear();
        }
    }
    // Finishing comes before the last write, so that text the handler appends during it still
    // reaches the file.
    parser.finish();
    std::fwrite(pending.data(), 1, pending.size(), out);
    std::fclose(out);
    std::fclose(in);
}

void IoFloor(benchmark::State &state) {
    // Called ahead of the loop so that generating the rows is not timed.
    inputPath();
    for (auto _ : state)
        runFile([](const zalk::CsvRecord &record, bool, std::string &out) {
            for (std::size_t i = 0; i < record.fields.size(); ++i) {
                if (i > 0)
                    out += ',';
                // The formula guard is part of the floor too, which leaves checking, scoring and
                // formatting as the difference to Scoring.
                zalk::AppendCsvField(out, zalk::GuardFormula(record.fields[i]), ',');
            }
            out += "\r\n";
        });
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(IoFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

void Scoring(benchmark::State &state) {
    inputPath();
    for (auto _ : state) {
        // A new scorer for each iteration starts with no kept figures and with counts at zero,
        // which the row check after the run relies on.
        zalk::BatchScorer scorer({});
        runFile([&scorer, &state](const zalk::CsvRecord &record, bool header, std::string &out) {
            if (header) {
                if (!scorer.setHeader(record).ok())
                    state.SkipWithError("the benchmark file has no usable header");
                scorer.writeHeader(out);
            } else {
                scorer.scoreRecord(record, out);
            }
        });
        // Rejected rows skip the figures and would flatter the time. The header is not counted, so
        // the total is RowCount exactly.
        if (scorer.scoredRows() != RowCount)
            state.SkipWithError("not every row was scored");
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(Scoring)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
