// The case register at the size of a busy clinic's years: 100,000 visits of 20,000 cases (one
// case with 20 visits). Keeping a visit (its fsync included), finding cases by a prefix, opening
// a case with its chart drawn, and the whole Cases window opened and drawn.
#include "case_chart.h"
#include "case_key.h"
#include "case_register.h"
#include "cases_window.h"
#include "recording_dialogs.h"
#include "scale_scores.h"
#include "window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>

using namespace zalk;

namespace {

constexpr int CaseCount = 20000;
constexpr int VisitCount = 100000;
const std::string CaseOfTwenty = "C-00042";

std::string caseName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "C-%05d", n);
    return name;
}

// Every fourth case's informant is named in Cyrillic.
std::string informantOf(const std::string &caseId) {
    return (caseId.back() % 4 == 0 ? "Ольга of " : "Informant of ") + caseId;
}

VisitToKeep visitOf(const std::string &caseId, int retrospective, int prospective) {
    VisitToKeep visit;
    visit.details = {caseId, informantOf(caseId), "spouse", "2025-03-14", "Dr Ode", "1950-06-01"};
    visit.notes = {"kept by the benchmark"};
    visit.retrospective = std::to_string(retrospective);
    visit.prospective = std::to_string(prospective);
    visit.scores = ComputeScaleScores(retrospective, prospective, [](const std::string &) {});
    visit.reportLines = std::vector<std::string>(28, std::string(80, 'r'));
    visit.programVersion = "1.1.0";
    visit.scoredAt = "2026-12-16 10:05 +01:00";
    return visit;
}

// The register filled once, in one transaction through SQLite itself with the rows a keep
// writes (keeping 100,000 visits one by one, each synced, would take the benchmark's time).
void fill(sqlite3 *db) {
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> raw(8, 40);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *addCase = nullptr;
    sqlite3_stmt *addVisit = nullptr;
    sqlite3_stmt *addRevision = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO cases(case_id, case_key) VALUES(?1, ?2)", -1, &addCase,
                       nullptr);
    sqlite3_prepare_v2(db, R"(INSERT INTO visits(case_ref, kept_at, scored_at, program_version,
        retrospective, prospective, t_retrospective, lower_retrospective, upper_retrospective,
        t_prospective, lower_prospective, upper_prospective, t_total, lower_total, upper_total,
        p_two_tailed, p_one_tailed, abnormal_absolute, abnormal_directional)
        VALUES(?1, 't', 't', '1.1.0', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 0, 0, 0, 0))",
                       -1, &addVisit, nullptr);
    sqlite3_prepare_v2(db, R"(INSERT INTO revisions(visit_id, number, made_at, reason, informant,
        relationship, date_of_birth, assessed_on, examiner, notes, report)
        VALUES(?1, 1, 't', '', ?2, 'spouse', '1950-06-01', ?3, 'Dr Ode', 'notes', ?4))",
                       -1, &addRevision, nullptr);
    for (int c = 0; c < CaseCount; ++c) {
        sqlite3_bind_text(addCase, 1, caseName(c).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(addCase, 2, CaseKey(caseName(c)).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(addCase);
        sqlite3_reset(addCase);
    }
    const std::string report(28 * 81, 'r');
    for (int v = 0; v < VisitCount; ++v) {
        // Case 42 has the first 20 visits; the others go round the remaining cases.
        const int c = v < 20 ? 42 : v % CaseCount;
        const VisitToKeep visit = visitOf(caseName(c), raw(random), raw(random));
        sqlite3_bind_int(addVisit, 1, c + 1);
        sqlite3_bind_text(addVisit, 2, visit.retrospective.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(addVisit, 3, visit.prospective.c_str(), -1, SQLITE_TRANSIENT);
        int at = 4;
        for (const ScaleResult &scale :
             {visit.scores.Retrospective, visit.scores.Prospective, visit.scores.Total})
            for (double value : {scale.T, scale.Lower, scale.Upper})
                sqlite3_bind_double(addVisit, at++, value);
        sqlite3_step(addVisit);
        sqlite3_reset(addVisit);
        const std::string date = "20" + std::to_string(10 + v % 16) + "-03-14";
        sqlite3_bind_int64(addRevision, 1, sqlite3_last_insert_rowid(db));
        sqlite3_bind_text(addRevision, 2, visit.details.informantName.c_str(), -1,
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(addRevision, 3, date.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(addRevision, 4, report.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(addRevision);
        sqlite3_reset(addRevision);
    }
    for (sqlite3_stmt *statement : {addCase, addVisit, addRevision})
        sqlite3_finalize(statement);
    // The informants' keys are their lower case: the names are ASCII but for the Cyrillic
    // ones, which are written in lower case already past their first letter.
    sqlite3_exec(db, R"(INSERT OR IGNORE INTO case_informants(case_ref, informant, informant_key)
                        SELECT v.case_ref, r.informant,
                               replace(lower(r.informant), 'О', 'о') FROM revisions r
                        JOIN visits v ON v.id = r.visit_id)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

const QString &filledRegister() {
    static QTemporaryDir folder(QDir::homePath() + QStringLiteral("/zalk-bench-XXXXXX"));
    static const QString path = [] {
        const QString file = folder.filePath("register.sqlite");
        (void)CaseRegister::Open(file); // the schema
        sqlite3 *db = nullptr;
        sqlite3_open(file.toLocal8Bit().constData(), &db);
        fill(db);
        sqlite3_close(db);
        return file;
    }();
    return path;
}

CaseRegister &openRegister() {
    static auto opened = CaseRegister::Open(filledRegister());
    return *opened.value();
}

void BM_KeepVisit(benchmark::State &state) {
    CaseRegister &reg = openRegister();
    const VisitToKeep visit = visitOf("KEPT-BY-BENCH", 20, 30);
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.keep(visit).ok());
}
BENCHMARK(BM_KeepVisit)->Unit(benchmark::kMillisecond)->Iterations(200);

// What the first write of a day costs a large register (and the desktop when it opens it).
void BM_CheckForDamage(benchmark::State &state) {
    CaseRegister &reg = openRegister();
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.check().ok());
}
BENCHMARK(BM_CheckForDamage)->Unit(benchmark::kMillisecond);

void BM_FindByPrefix(benchmark::State &state) {
    CaseRegister &reg = openRegister();
    // A narrow identifier prefix; an informant's prefix half the cases share; an informant's
    // prefix in another script and letter case; one letter that starts most informants.
    const char *const prefixes[] = {"c-0004", "informant of c-1", "ОЛЬГА OF C-1", "i"};
    const std::string prefix = prefixes[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.find(prefix, CasesListed + 1).value().size());
}
BENCHMARK(BM_FindByPrefix)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_OpenCaseAndDrawChart(benchmark::State &state) {
    CaseRegister &reg = openRegister();
    CaseChart chart;
    chart.resize(640, 260);
    QImage image(chart.size(), QImage::Format_ARGB32);
    for (auto _ : state) {
        const auto visits = reg.visitsOf(CaseOfTwenty);
        chart.setVisits(visits.value());
        chart.render(&image);
    }
}
BENCHMARK(BM_OpenCaseAndDrawChart)->Unit(benchmark::kMillisecond);

void BM_CasesWindowOpen(benchmark::State &state) {
    CaseRegister &reg = openRegister();
    RecordingDialogs dialogs;
    ScriptedSaveDialog saveDialog;
    for (auto _ : state) {
        CasesWindow window(reg, dialogs, saveDialog);
        QImage image(window.size(), QImage::Format_ARGB32);
        window.render(&image);
    }
}
BENCHMARK(BM_CasesWindowOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    filledRegister();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
