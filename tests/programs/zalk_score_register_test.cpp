#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace {

const std::string Program = std::string("LC_ALL=C ") + ZALK_SCORE_PATH;

class ZalkScoreRegister : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zalk-register-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string &name) const { return (folder_ / name).string(); }
    std::string registerFile() const { return path("register.sqlite"); }
    ProcessResult run(const std::string &arguments) const {
        return runCommand(Program + " --register '" + registerFile() + "' " + arguments);
    }

  private:
    std::filesystem::path folder_;
};

std::vector<std::string> splitAt(const std::string &text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The rows of a CSV text without quoted cells, each as column name to value.
std::vector<std::map<std::string, std::string>> rowsOf(std::string csv) {
    std::erase(csv, '\r');
    std::vector<std::string> lines = splitAt(csv, '\n');
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    const std::vector<std::string> header = splitAt(lines.at(0), ',');
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = splitAt(lines[i], ',');
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < header.size() && c < cells.size(); ++c)
            row[header[c]] = cells[c];
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ZalkScoreRegister, KeptVisitsComeBackWithTheBatchScorersFiguresInTheirDatesOrder) {
    ProcessResult r = run("--keep --case K-1 --informant 'Anna Berg' --born 1950-06-01 "
                          "--assessed 2026-09-01 --notes 'second visit' 31 9");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("User's Notes: second visit"), std::string::npos);
    r = run("--keep --case K-1 --born 1950-06-01 --assessed 2026-03-01 20 30");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run("--keep --case OTHER 25 25").status, 0);

    const ProcessResult history = run("--history K-1 --csv");
    ASSERT_EQ(history.status, 0) << history.err;
    const ProcessResult batch = runCommand(
        "printf 'retrospective,prospective\\n20,30\\n31,9\\n' | " + Program + " --csv --quiet");
    ASSERT_EQ(batch.status, 0) << batch.err;
    const auto kept = rowsOf(history.out);
    const auto scored = rowsOf(batch.out);
    ASSERT_EQ(kept.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        for (const auto &[column, value] : scored[i]) {
            if (column != "error") {
                EXPECT_EQ(kept[i].at(column), value) << column << " of visit " << i + 1;
            }
        }
    }
    EXPECT_EQ(kept[0].at("assessed_on"), "2026-03-01");
    EXPECT_EQ(kept[0].at("age"), "75"); // the birthday in June not yet reached
    EXPECT_EQ(kept[1].at("informant"), "Anna Berg");
    EXPECT_EQ(kept[1].at("notes"), "second visit");

    const ProcessResult text = run("--history k-1");
    EXPECT_EQ(text.status, 1) << "identifiers are matched exactly";
    const ProcessResult listed = run("--cases k");
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "K-1: 2 visits, the last on 2026-09-01 (informant Anna Berg)\n");
}

TEST_F(ZalkScoreRegister, TheCaseDocumentComparesTheVisits) {
    ASSERT_EQ(run("--keep --case D-1 --assessed 2026-01-05 20 30").status, 0);
    ASSERT_EQ(run("--keep --case D-1 --assessed 2026-07-05 31 9").status, 0);
    const ProcessResult r = run("--history D-1 --pdf '" + path("d1.pdf") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const ProcessResult text = runCommand("pdftotext -layout '" + path("d1.pdf") + "' -");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Page 3 of 3"), std::string::npos);
    EXPECT_NE(text.out.find("COMPARISON OVER VISITS"), std::string::npos);
    EXPECT_NE(text.out.find("26 (24 to 37) -17*"), std::string::npos) << text.out;
}

TEST_F(ZalkScoreRegister, DeletingACaseLeavesNoTraceOfIt) {
    ASSERT_EQ(run("--keep --case SECRET-4411 --informant 'Zebulon Quixote' 20 30").status, 0);
    ASSERT_EQ(run("--keep --case STAYS 20 30").status, 0);
    const ProcessResult r = run("--delete-case SECRET-4411");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes =
        readWholeFile(registerFile()) + readWholeFile(registerFile() + "-wal");
    EXPECT_EQ(bytes.find("SECRET-4411"), std::string::npos);
    EXPECT_EQ(bytes.find("Quixote"), std::string::npos);
    const std::string listed = run("--cases").out;
    EXPECT_EQ(listed.rfind("STAYS: 1 visit, the last on ", 0), 0u) << listed;
    EXPECT_EQ(listed.find("SECRET"), std::string::npos);
    EXPECT_EQ(run("--delete-case SECRET-4411").status, 1);
}

// The report reaches the user first; a register that cannot take it is an error of its own.
TEST_F(ZalkScoreRegister, ARegisterThatCannotBeUsedFailsTheCommandAndIsLeftAsItIs) {
    ASSERT_EQ(run("--keep --case R-1 20 30").status, 0);
    ASSERT_EQ(::chmod(registerFile().c_str(), 0400), 0);
    const std::string before = readWholeFile(registerFile());
    const ProcessResult r = run("--keep --case R-2 20 30");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("T score for Total Scale"), std::string::npos);
    EXPECT_NE(r.err.find("is read-only"), std::string::npos) << r.err;
    EXPECT_EQ(readWholeFile(registerFile()), before);

    const ProcessResult missing =
        runCommand(Program + " --cases --register '" + path("none.sqlite") + "'");
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("There is no case register"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(path("none.sqlite")));
}

TEST_F(ZalkScoreRegister, UsageErrors) {
    for (const std::string arguments : {
             "--keep 20 30",     // no case to keep it as
             "--case K-1 20 30", // case details with neither --pdf nor --keep
             "--keep --case K --born 1950-13-01 20 30",
             "--keep --case K --born 2000-01-01 --assessed 1999-12-31 20 30",
             "--history K --csv --json",
             "--cases --history K",
             "--cases --csv",
             "--history K 20",
             "--delete-case K --notes x",
             "--json 20 30",
             "--csv --keep",
         }) {
        const ProcessResult r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(registerFile()));
}

} // namespace
