// zalk-score in the user's world: pipes that stay open and quiet, FIFOs, signals, closed
// standard streams, terminals shared by data and progress, inputs built to cost memory.
#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string Program = std::string("LC_ALL=C ") + ZALK_SCORE_PATH;
// A run that has stopped must end at once: a hang ends as timeout's status 124, which no
// check of a status accepts.
const std::string Bounded = "timeout 20 env ";

class ZalkScoreStreams : public testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zalk-streams-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string write(const std::string &name, const std::string &content) const {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string path(const std::string &name) const { return (folder / name).string(); }
    // Shell text that starts a writer into a new FIFO: `feed` is written, then the FIFO stays
    // open and quiet for a while, as a live feed or a terminal would. The FIFO's path follows.
    std::string quietFeed(const std::string &feed) const {
        const std::string fifo = path("feed");
        return "mkfifo " + fifo + "; (" + feed + "; sleep 60) > " + fifo + " & ";
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::filesystem::path folder;
};

std::string rows(int count) {
    std::string text = "retrospective,prospective\n";
    for (int i = 0; i < count; ++i)
        text += "20,30\n";
    return text;
}

TEST_F(ZalkScoreStreams, AStoppedRunEndsWhileTheInputStaysOpenAndQuiet) {
    // A header problem, and a write that fails: the run has stopped, whatever the input does.
    const std::string fifo = path("feed");
    const ProcessResult header =
        runCommand(quietFeed("printf 'a,b\\n'") + Bounded + Program + " --csv < " + fifo);
    EXPECT_EQ(header.status, 3);
    EXPECT_EQ(header.err, "zalk-score: standard input lacks the required columns retrospective "
                          "and prospective\n");
    std::filesystem::remove(fifo);
    const std::string many = write("many.csv", rows(200000));
    const ProcessResult full = runCommand(quietFeed("cat " + many) + Bounded + Program +
                                          " --csv < " + fifo + " > /dev/full");
    EXPECT_EQ(full.status, 3);
    EXPECT_EQ(full.err, "zalk-score: cannot write standard output: No space left on device\n");
}

TEST_F(ZalkScoreStreams, AFifoGivenAsTheFileIsReadAsItComes) {
    // The writer sends a bad header and then keeps the FIFO open: it is told at once.
    const std::string fifo = path("feed");
    const ProcessResult r =
        runCommand(quietFeed("printf 'x;y\\n'") + Bounded + Program + " --csv " + fifo);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "zalk-score: " + fifo +
                         " lacks the required columns retrospective and prospective\n");
}

// Rows sent one at a time are answered one at a time: the writer sends its second row only once
// the first one's result is out (or gives up after a while and says nothing).
TEST_F(ZalkScoreStreams, RowsSentOneByOneAreAnsweredAsTheyCome) {
    const std::string fifo = path("feed");
    const std::string out = path("out.csv");
    const std::string answered = "grep -q '^20,30,43' " + out;
    const std::string writer = "mkfifo " + fifo +
                               "; (printf 'retrospective,prospective\\n20,30\\n'; for i in "
                               "$(seq 100); do " +
                               answered + " && break; sleep 0.1; done; " + answered +
                               " && echo live > " + path("seen") + "; printf '8,40\\n') > " + fifo +
                               " & ";
    const std::string scorer = Bounded + Program + " --csv";
    for (const std::string &run :
         {scorer + " < " + fifo, scorer + " " + fifo, "cat " + fifo + " | " + scorer}) {
        std::filesystem::remove(fifo);
        std::filesystem::remove(path("seen"));
        const ProcessResult r = runCommand(writer + run + " > " + out);
        EXPECT_EQ(r.status, 0) << run << r.err;
        EXPECT_EQ(readWholeFile(path("seen")), "live\n") << run;
        EXPECT_NE(readWholeFile(out).find("\n8,40,71"), std::string::npos) << run;
    }
}

TEST_F(ZalkScoreStreams, StandardOutputThatIsTheInputIsRefused) {
    const std::string input = write("a.csv", rows(2));
    const std::string refused = "standard output is the input file; nothing was written\n";
    // Without the refusal the run would read its own output back for ever: the file size is
    // capped so that a failure cannot fill the disk.
    const std::string capped = "ulimit -f 4096; ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Program + " --csv " + input + " >> " + input, refused},
        {Program + " --csv " + input + " 1<>" + input, refused},
        {Program + " --csv " + input + " --output - >> " + input, refused},
        {Program + " --csv < " + input + " >> " + input, refused},
        {Program + " --csv " + input + " --output /dev/stdout >> " + input,
         "the output /dev/stdout is the input file; nothing was written\n"}};
    for (const auto &[command, said] : cases) {
        const ProcessResult r = runCommand(capped + command);
        EXPECT_EQ(r.status, 3) << command;
        EXPECT_EQ(r.err, "zalk-score: " + said) << command;
        EXPECT_TRUE(readWholeFile(input) == rows(2)) << command;
    }
    // The input's own descriptor named as the output, whichever number it was given: the
    // input is never replaced, and the descriptor it was is refused by name.
    int refusals = 0;
    for (const std::string folder : {"/dev/fd/", "/proc/self/fd/"})
        for (int descriptor = 3; descriptor < 10; ++descriptor) {
            const std::string named = folder + std::to_string(descriptor);
            const ProcessResult r =
                runCommand(capped + Program + " --csv " + input + " --output " + named);
            EXPECT_TRUE(readWholeFile(input) == rows(2)) << named;
            refusals += r.err == "zalk-score: the output " + named +
                                     " is the input file; nothing was written\n";
        }
    EXPECT_EQ(refusals, 2);
    // Another file, or a pipe on both sides, is no threat.
    EXPECT_EQ(runCommand(Program + " --csv " + input + " >> " + path("other.csv")).status, 0);
    EXPECT_EQ(runCommand("cat " + input + " | " + Program + " --csv | cat").status, 0);
}

TEST_F(ZalkScoreStreams, NoTemporaryFileOutlivesASignal) {
    const std::string output = write("o.csv", "earlier results\n");
    const std::string many = write("many.csv", rows(300000));
    for (const char *signal : {"INT", "TERM", "HUP", "KILL"}) {
        // The input stays open, so the run is still writing when the signal comes.
        std::filesystem::remove(path("feed"));
        const ProcessResult r =
            runCommand(quietFeed("cat " + many) + "timeout -s " + signal + " 2 " + ZALK_SCORE_PATH +
                       " --csv " + path("feed") + " --output " + output);
        EXPECT_TRUE(r.status == 124 || r.status == 128 + 9) << signal << r.status << r.err;
        EXPECT_TRUE(readWholeFile(output) == "earlier results\n") << signal;
        EXPECT_EQ(names(), (std::vector<std::string>{"feed", "many.csv", "o.csv"})) << signal;
    }
}

// SIGKILL between putting the file under its temporary name and the rename leaves that name:
// the next run writing the same file removes it, once its program is gone, and nothing else.
TEST_F(ZalkScoreStreams, ANameAKilledRunLeftIsRemovedByTheNext) {
    const std::string input = write("in.csv", rows(1));
    const std::string output = write("o.csv", "earlier results\n");
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string left = "o.csv.zalk-" + std::to_string(gone) + "-3fa2c1";
    const std::string running = "o.csv.zalk-" + std::to_string(::getpid()) + "-3fa2c1";
    for (const std::string &name :
         {left, running, std::string("o.csv.zalk-notes"), std::string("o.csv.bak")})
        write(name, "complete rows\n");
    EXPECT_EQ(runCommand(Program + " --csv " + input + " --output " + output).status, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"in.csv", "o.csv", "o.csv.bak", running,
                                                 "o.csv.zalk-notes"}));
}

// AddressSanitizer reserves terabytes of address space at start, so under it the run goes
// without the limit and the rest still holds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) // clang's way of saying so
#define ZALK_UNDER_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZALK_UNDER_ADDRESS_SANITIZER)
const std::string MemoryLimit;
#else
const std::string MemoryLimit = "ulimit -v 600000; ";
#endif

TEST_F(ZalkScoreStreams, WideRowsCostMemoryByTheirCellsWithinTheLimit) {
    // Rows dense in delimiters, and a header of millions of columns, under a memory limit that
    // a cell's cost without a bound would break.
    std::string dense = "retrospective,prospective\n";
    const std::string wideRow = "20,30" + std::string(200000, ',') + "\n";
    while (dense.size() < (40u << 20))
        dense += wideRow;
    dense += "20,30\n";
    const std::string input = write("dense.csv", dense);
    const ProcessResult r =
        runCommand(MemoryLimit + Program + " --csv " + input + " --output " + path("out.csv"));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(" rows rejected"), std::string::npos) << r.err;
    EXPECT_NE(readWholeFile(path("out.csv"))
                  .find("line 2: the row is longer than 4,194,304 bytes or 65,536 cells and was "
                        "not read"),
              std::string::npos);

    const std::string wideHeader =
        write("header.csv", "retrospective,prospective" + std::string(4200000, ',') + "\n20,30\n");
    const ProcessResult header = runCommand(MemoryLimit + Program + " --csv " + wideHeader);
    EXPECT_EQ(header.status, 3);
    EXPECT_EQ(header.err, "zalk-score: " + wideHeader +
                              " has a header row that is longer than 4,194,304 bytes or 65,536 "
                              "cells\n");

    // What a spreadsheet writes: thousands of empty columns after the data, in every row.
    const std::string empties(16382, ',');
    std::string exported = "retrospective,prospective" + empties + "\n";
    for (int i = 0; i < 300; ++i)
        exported += "20,30" + empties + "\n";
    const ProcessResult sheet = runCommand(MemoryLimit + Program + " --csv " +
                                           write("sheet.csv", exported) + " >/dev/null");
    EXPECT_EQ(sheet.status, 0) << sheet.err;
    EXPECT_EQ(sheet.err, "zalk-score: 300 rows scored, 0 rows rejected\n");
}

TEST_F(ZalkScoreStreams, TheDocumentNeedsNoDisplayAndQtTakesNoArgument) {
    const std::string pdf = path("r.pdf");
    for (const char *platform : {"xcb", "wayland"}) {
        const ProcessResult r = runCommand(
            "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=" + std::string(platform) + " " +
            Bounded + Program + " 20 30 --pdf " + pdf);
        EXPECT_EQ(r.status, 0) << platform << r.err;
        EXPECT_TRUE(std::filesystem::file_size(pdf) > 1000) << platform;
        std::filesystem::remove(pdf);
    }
    const ProcessResult own = runCommand(Bounded + Program + " --pdf " + pdf +
                                         " --examiner -platform --notes -reverse 20 30 && "
                                         "pdftotext -layout " +
                                         pdf + " -");
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_NE(own.out.find("Examiner: -platform"), std::string::npos) << own.out;
    EXPECT_NE(own.out.find("User's Notes: -reverse"), std::string::npos) << own.out;
}

// The document's paper is the locale's paper (LC_PAPER), which need not follow its measurement
// system: Canada's is Letter.
TEST_F(ZalkScoreStreams, TheDocumentsPaperIsTheLocalesPaper) {
    const std::string locales = path("locales");
    const ProcessResult made =
        runCommand("mkdir -p " + locales + " && localedef -i en_CA -f UTF-8 " + locales +
                   "/en_CA.UTF-8 && localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8");
    if (made.status != 0)
        GTEST_SKIP() << "cannot build the locales: " << made.err;
    for (const auto &[paper, size] : {std::pair{"en_CA.UTF-8", "612 x 792 pts (letter)"},
                                      std::pair{"de_DE.UTF-8", "595 x 842 pts (A4)"}}) {
        const ProcessResult r = runCommand(
            "LC_ALL= LOCPATH=" + locales + " LANG=C.UTF-8 LC_PAPER=" + paper + " " +
            ZALK_SCORE_PATH + " 20 30 --pdf " + path("p.pdf") + " && pdfinfo " + path("p.pdf"));
        EXPECT_NE(r.out.find("Page size:       " + std::string(size)), std::string::npos)
            << paper << r.out << r.err;
    }
}

TEST_F(ZalkScoreStreams, ClosedStandardStreamsAreNamed) {
    const std::string input = write("in.csv", rows(1));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Program + " 20 30 >&-",
         "zalk-score: cannot write the report to standard output: standard output is closed\n"},
        {Program + " --csv " + input + " >&-",
         "zalk-score: cannot write standard output: standard output is closed\n"},
        {Program + " --csv <&-",
         "zalk-score: cannot read standard input: standard input is closed\n"},
        {Program + " --version >&-",
         "zalk-score: cannot write the version to standard output: standard output is closed\n"}};
    for (const auto &[command, said] : cases) {
        const ProcessResult r = runCommand(command);
        EXPECT_EQ(r.status, 3) << command;
        EXPECT_EQ(r.err, said) << command;
    }
    // A closed standard error has nobody to tell, but the scoring still holds.
    const ProcessResult quiet = runCommand(Program + " --csv " + input + " 2>&-");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_NE(quiet.out.find("20,30,43,"), std::string::npos);
}

// Under `script`, the program's standard streams are a terminal, as a user's are.
ProcessResult underTerminal(const std::string &inner, const std::string &typed = {}) {
    return runCommand((typed.empty() ? "" : typed + " | ") + "script -qfec \"sh -c '" + inner +
                      "'\" /dev/null");
}

TEST_F(ZalkScoreStreams, ProgressStaysOffTheTerminalThatCarriesTheRows) {
    const std::string input = write("in.csv", rows(2000));
    const std::string slow = "(head -n 1001 " + input + "; sleep 2; tail -n +1002 " + input + ")";
    // The rows come out on the terminal: no progress line among them.
    const ProcessResult shared = underTerminal(slow + " | " + Program + " --csv");
    EXPECT_EQ(shared.status, 0);
    EXPECT_EQ(shared.out.find("rows/s"), std::string::npos) << shared.out;
    EXPECT_NE(shared.out.find("20,30,43,"), std::string::npos);
    // The rows are typed on the terminal: no progress line over the line being typed.
    const ProcessResult typed = underTerminal(
        Program + " --csv --output " + path("typed.csv"),
        "(sleep 1; printf \"retrospective,prospective\\n\"; sleep 2; printf \"20,30\\n\"; "
        "sleep 1; printf \"\\004\")");
    EXPECT_EQ(typed.out.find("waiting for input"), std::string::npos) << typed.out;
    EXPECT_EQ(typed.out.find("rows/s"), std::string::npos) << typed.out;
    EXPECT_NE(readWholeFile(path("typed.csv")).find("20,30,43,"), std::string::npos);
}

TEST_F(ZalkScoreStreams, ProgressWaitsForInputThenCountsInOneStyle) {
    const std::string input = write("in.csv", rows(1));
    const ProcessResult r = underTerminal("(sleep 2; cat " + input + "; sleep 2) | " + Program +
                                          " --csv --output " + path("out.csv"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("zalk-score: waiting for input"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("zalk-score: 1 row, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("zalk-score: 1 row scored, 0 rows rejected"), std::string::npos);
}

} // namespace
