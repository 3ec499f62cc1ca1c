/*
 * Runs the scoring program as a separate process through shell commands and checks its exit
 * status, standard output, standard error and the files it leaves behind. Two scores on the
 * command line give a report; --csv scores rows from a file or from standard input. The statuses
 * expected throughout are 0 for success, 1 for a rejected entry or row, 2 for wrong usage and 3
 * for a file that cannot be read or written. CSV tests share a fixture that gives each test its
 * own folder and removes it afterwards. One test also calls the scoring engine directly, to
 * compare its text with what the program prints.
 */
#include "batch_scoring.h"
#include "csv.h"
#include "example_report.h"
#include "full_disk.h"
#include "program_version.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The shell reads the assignment in front of the path, so this string must stand where a command
// may begin: at the start, after a pipe or &&, or behind env. LC_ALL=C fixes the decimal point in
// the expected numbers; tests of another locale build their own command from ZALK_SCORE_PATH.
const std::string Program = std::string("LC_ALL=C ") + ZALK_SCORE_PATH;

// Ends every line with a newline, the last one included, as the program's output does; an empty
// list gives an empty string.
std::string joinedLines(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

const std::string Report20And30 = joinedLines(zalk::ExampleReport20And30());

TEST(ZalkScore, PrintsTheReport) {
    const ProcessResult r = runCommand(Program + " 20 30");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Report20And30);
    EXPECT_EQ(r.err, "");
}

// 41 is one above the highest score allowed, 40. The message goes to standard error only, so
// standard output must stay empty and not hold a half-written report.
TEST(ZalkScore, RejectedEntryWritesTheMessageAndNothingElse) {
    const ProcessResult r = runCommand(Program + " 41 30");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "INPUT ERROR\n(  Individual's sum of raw scores for proxy-ratings on the "
                     "RETROSPECTIVE scale:  41.000  )\nThe minimum and maximum scores on either "
                     "scale are 8 and 40 respectively \n");
}

// The second entry is looked at only once the first has passed: 20 is accepted, so the message
// names the PROSPECTIVE scale.
TEST(ZalkScore, SecondFieldIsCheckedAfterTheFirst) {
    const ProcessResult r = runCommand(Program + " 20 1.2.3");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "INPUT ERROR\n(  Individual's sum of raw scores for proxy-ratings on the "
                     "PROSPECTIVE scale  :  1.2.3  )\n\nEnter numeric data only.\n");
    // Both entries are bad here, an empty one and a letter, yet only the message for the first may
    // appear.
    const ProcessResult both = runCommand(Program + " '' x");
    EXPECT_EQ(both.err,
              "INPUT ERROR\n\n(  Individual's sum of raw scores for proxy-ratings on "
              "the RETROSPECTIVE scale:  )\n\nData has not been entered in this field.\n");
}

// The highest allowed score on both scales is still accepted. With no difference between them the
// two-tailed probability is 1 and the one-tailed probability is half of that.
TEST(ZalkScore, EqualScoresShowNoWarning) {
    const ProcessResult r = runCommand(Program + " 40 40");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(
        r.out.find(" probability (two-tailed) = 1.00000\n probability (one-tailed) = 0.50000\n"),
        std::string::npos);
}

// After -- the -5 is an entry and no longer an option. It is then read as a number and refused for
// its range, hence status 1 and the text -5.000; without the dashes the same arguments give status
// 2, as UsageErrors checks.
TEST(ZalkScore, DoubleDashAllowsANegativeEntry) {
    const ProcessResult r = runCommand(Program + " -- -5 20");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("-5.000"), std::string::npos);
}

TEST(ZalkScore, NotesAreLinesOfTheReport) {
    const ProcessResult r = runCommand(Program + " --notes 'first line' --notes second 20 30");
    EXPECT_EQ(r.status, 0);
    // Only the part before the inputs is compared. If that heading were absent, find would give
    // npos, substr would return the whole output, and the comparison would fail. The second note
    // is indented by 15 spaces, the width of the label before the first note.
    EXPECT_EQ(
        r.out.substr(0, r.out.find(" INPUTS:")),
        "\nZIREDEVEV.EXE: Scoring and analysis program for the proxy-rating version of the ZALK\n\n"
        " User's Notes: first line\n               second\n \n");
}

// Program cannot be used here because it sets LC_ALL=C. The values are those of the 20 and 30
// report with a comma for the point, such as 0,01780 for 0.01780.
TEST(ZalkScore, NumbersFollowTheLocaleDecimalSeparator) {
    const ProcessResult r =
        runCommand(std::string("LC_ALL=de_DE.UTF-8 ") + ZALK_SCORE_PATH + " 20 30");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(" probability (two-tailed) = 0,01780\n"), std::string::npos);
    EXPECT_NE(r.out.find(" individual = 5,7251%\n"), std::string::npos);
}

TEST(ZalkScore, UsageErrors) {
    // None, one and three entries, an unknown option, and a negative number without the leading
    // --, which is taken for an option. The arguments are added to each failure message, since
    // otherwise a failure would not tell which case it was.
    for (const char *args : {"", " 20", " 20 30 40", " --bogus 20 30", " -5 20"}) {
        const ProcessResult r = runCommand(Program + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("Usage: zalk-score"), std::string::npos) << args;
    }
}

TEST(ZalkScore, FileOptionsGivenTwiceOrEmptyAreUsageErrors) {
    for (const char *args :
         {" --pdf '' 20 30", " --pdf a.pdf --pdf b.pdf 20 30", " --csv --output a --output b",
          " --csv --delimiter , --delimiter ';'"}) {
        // Each case runs in a new temporary folder, so that relative names such as a.pdf or b
        // could not land in the folder the tests are started from if the program did write them.
        const ProcessResult r = runCommand("cd \"$(mktemp -d)\" && " + Program + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("Usage: zalk-score"), std::string::npos) << args;
    }
}

TEST(ZalkScore, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char *option : {" --help", " --version"}) {
        // Every write to /dev/full fails with "No space left on device", which stands in for a
        // full disk without needing one.
        const ProcessResult full = runCommand(Program + option + " > /dev/full");
        EXPECT_EQ(full.status, 3) << option;
        EXPECT_NE(full.err.find("No space left on device"), std::string::npos)
            << option << full.err;
        // The shell's >&- starts the program with standard output closed. The plain run on the
        // next line shows that the option itself works, so that status 3 comes from the output and
        // not from the option.
        EXPECT_EQ(runCommand(Program + option + " >&-").status, 3) << option;
        EXPECT_EQ(runCommand(Program + option).status, 0) << option;
    }
}

TEST(ZalkScore, DocumentWithoutARuntimeFolderSaysNothing) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::string folder =
        std::filesystem::temp_directory_path() / ("zalk-pdf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Qt's usual warning about an unset runtime folder would name XDG_RUNTIME_DIR on standard
    // error. The variable is removed with env, so the result does not depend on the session the
    // tests run in.
    const ProcessResult r =
        runCommand("env -u XDG_RUNTIME_DIR " + Program + " 20 30 --pdf " + folder + "/r.pdf");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::exists(folder + "/r.pdf"));
    // Qt's other messages while it starts still reach standard error, and only they.
    const ProcessResult logged =
        runCommand("timeout 60 env -u XDG_RUNTIME_DIR QT_LOGGING_RULES='qt.qpa.*=true' " + Program +
                   " 20 30 --pdf " + folder + "/r.pdf");
    EXPECT_EQ(logged.status, 0);
    EXPECT_NE(logged.err.find("qt.qpa"), std::string::npos);
    EXPECT_EQ(logged.err.find("XDG_RUNTIME_DIR"), std::string::npos) << logged.err;
    std::filesystem::remove_all(folder);
}

// Gives each CSV test an empty folder of its own. Several tests count the files in it, so a test
// must not leave anything there that it does not include in its count.
class ZalkScoreCsv : public testing::Test {
  protected:
    void SetUp() override {
        // The name joins the process id and the test's name, so tests do not meet in one folder
        // whether they run one after another or in parallel processes.
        folder = std::filesystem::temp_directory_path() /
                 ("zalk-csv-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Creates or overwrites a file in the test's folder and returns its full path. Binary mode
    // keeps the given bytes, \r\n included. The stream is a temporary that is closed at the end of
    // its statement, so the content is complete before the path goes into a command.
    std::string write(const std::string &name, const std::string &content) const {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::filesystem::path folder;
};

// A byte-order mark in an argument is the user's byte like any other: a file name keeps it (no
// other file is read or replaced), and an entry holding it is refused as the same CSV cell is.
TEST_F(ZalkScoreCsv, AByteOrderMarkInAnArgumentIsKept) {
    const std::string bom = "\xEF\xBB\xBF";
    write("in.csv", "retrospective,prospective\n20,30\n");
    // This file is here to be found by mistake: if the mark were dropped from the name used
    // further down, x.csv would be read and the status would be 0 instead of 3. The existing
    // out.csv does the same for the output name.
    write("x.csv", "retrospective,prospective\n20,30\n");
    const std::string plain = write("out.csv", "kept\n");
    const std::string marked = (folder / (bom + "out.csv")).string();
    const ProcessResult r = runCommand(Program + " --csv " + (folder / "in.csv").string() +
                                       " --output '" + marked + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readWholeFile(plain), "kept\n");
    EXPECT_TRUE(std::filesystem::exists(marked));
    const ProcessResult inside =
        runCommand(Program + " --csv '" + (folder / ("x" + bom + ".csv")).string() + "'");
    EXPECT_EQ(inside.status, 3) << "x.csv must not be read for another name";
    const ProcessResult entry = runCommand(Program + " -- '" + bom + "10' 20");
    // The mark stands in front of a cell on the second line. At the very start of a file it is
    // accepted and left out of the output, as ScoresEveryRowIntoTheOutputFile checks.
    const ProcessResult cell = runCommand(
        Program + " --csv " + write("cell.csv", "retrospective,prospective\n" + bom + "10,20\n"));
    EXPECT_EQ(entry.status, 1);
    EXPECT_NE(entry.err.find("Enter numeric data only."), std::string::npos) << entry.err;
    EXPECT_NE(cell.out.find("Enter numeric data only"), std::string::npos) << cell.out;
}

// A replaced output stays its owner's and group's, and its other names (hard links), which a
// replacement cannot carry along, are said to keep the earlier file.
TEST_F(ZalkScoreCsv, AReplacedOutputKeepsItsOwnerAndSaysWhatItsOtherNamesHold) {
    const std::string input = write("in.csv", "retrospective,prospective\n20,30\n");
    const std::string output = write("out.csv", "earlier\n");
    // The link is made before the run, so both names share one file. The replacement takes over
    // only the name out.csv, and copy.csv goes on holding the earlier content.
    std::filesystem::create_hard_link(output, folder / "copy.csv");
    // Only root may give a file away, so for other users the test is skipped before the program is
    // run. The ids differ from root's, so a new file that merely belonged to its creator would be
    // noticed.
    if (::geteuid() != 0 || ::chown(output.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const ProcessResult r = runCommand(Program + " --csv " + input + " --output " + output);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "zalk-score: " + output +
                         " was replaced by a new file; its 1 other name (hard link) still shows "
                         "the earlier one\nzalk-score: 1 row scored, 0 rows rejected\n");
    struct stat status {};
    ASSERT_EQ(::stat(output.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(readWholeFile(folder / "copy.csv"), "earlier\n");
}

// The 14 columns appended to the input's own. A scored row fills the first 13 and leaves error
// empty, so it ends with a delimiter; a rejected row leaves 13 empty and fills error.
const std::string OutputColumns =
    "t_retrospective,lower_retrospective,upper_retrospective,t_prospective,lower_prospective,"
    "upper_prospective,t_total,lower_total,upper_total,p_two_tailed,p_one_tailed,"
    "abnormal_absolute_percent,abnormal_directional_percent,error";

TEST_F(ZalkScoreCsv, ScoresEveryRowIntoTheOutputFile) {
    // The mark is a literal of its own because a hex escape takes every hex digit that follows:
    // joined to "case", the last escape would run on into "ca". The header also mixes upper and
    // lower case, which must not matter for finding the columns but must be kept in the output.
    const std::string input = write("in.csv", "\xEF\xBB\xBF"
                                              "case,RETROSPECTIVE,Prospective\r\n"
                                              "a,20,30\r\nb,8,40\r\n");
    const std::string output = (folder / "out.csv").string();
    const ProcessResult r = runCommand(Program + " --csv " + input + " --output " + output);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zalk-score: 2 rows scored, 0 rows rejected\n");
    EXPECT_EQ(readWholeFile(output),
              "case,RETROSPECTIVE,Prospective," + OutputColumns +
                  "\r\n"
                  "a,20,30,43,38,51,31,27,40,36,32,42,0.01780,0.00890,5.7251,2.8625,\r\n"
                  "b,8,40,71,61,74,17,15,28,38,34,44,0.00000,0.00000,0.0000,0.0000,\r\n");
}

TEST_F(ZalkScoreCsv, RejectedRowsGiveStatusOne) {
    // With no file after --csv the rows come from standard input. One rejected row is enough for
    // status 1, yet the row after it is still scored and written.
    const ProcessResult r =
        runCommand("printf 'retrospective,prospective\\n41,30\\n20,30\\n' | " + Program + " --csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\r\n41,30,,,,,,,,,,,,,,INPUT ERROR ("), std::string::npos);
    EXPECT_NE(r.out.find("\r\n20,30,43,"), std::string::npos);
    EXPECT_EQ(r.err, "zalk-score: 1 row scored, 1 row rejected\n");
}

TEST_F(ZalkScoreCsv, MissingColumnsLeaveNoOutputFile) {
    const std::string input = write("in.csv", "retro,prospective\n20,30\n");
    const std::string output = write("out.csv", "earlier results");
    const ProcessResult r = runCommand(Program + " --csv " + input + " --output " + output);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "zalk-score: " + input + " lacks the required column retrospective\n");
    EXPECT_EQ(readWholeFile(output), "earlier results");
    // Only in.csv and out.csv may be there. A temporary file left behind by the failed run would
    // make the count 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);

    const ProcessResult fresh =
        runCommand(Program + " --csv " + input + " --output " + (folder / "new.csv").string());
    EXPECT_EQ(fresh.status, 3);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.csv"));
}

TEST_F(ZalkScoreCsv, FileProblemsGiveStatusThree) {
    EXPECT_EQ(runCommand(Program + " --csv " + (folder / "absent.csv").string()).status, 3);
    // A file with no header at all is a file problem, whereas a header without rows is a success,
    // as HeaderOnlyGivesHeaderOnly checks.
    EXPECT_EQ(runCommand(Program + " --csv " + write("empty.csv", "")).status, 3);
    const std::string input = write("in.csv", "retrospective,prospective\n20,30\n");
    const ProcessResult r =
        runCommand(Program + " --csv " + input + " --output " + (folder / "no/out.csv").string());
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
}

TEST_F(ZalkScoreCsv, EmptyLinesAreSkippedAndCounted) {
    // One empty line stands before the header and one after the last row, which makes the 2 in the
    // summary. The header is thus the first line that is not empty, and skipped lines do not count
    // as rejected.
    const ProcessResult r = runCommand(
        Program + " --csv " + write("in.csv", "\r\nretrospective,prospective\r\n20,30\r\n\r\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "retrospective,prospective," + OutputColumns +
                         "\r\n"
                         "20,30,43,38,51,31,27,40,36,32,42,0.01780,0.00890,5.7251,2.8625,\r\n");
    EXPECT_EQ(r.err, "zalk-score: 1 row scored, 0 rows rejected, 2 empty lines skipped\n");
}

TEST_F(ZalkScoreCsv, HeaderOnlyGivesHeaderOnly) {
    const ProcessResult r =
        runCommand(Program + " --csv " + write("in.csv", "retrospective,prospective\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "retrospective,prospective," + OutputColumns + "\r\n");
    EXPECT_EQ(r.err, "zalk-score: 0 rows scored, 0 rows rejected\n");
}

TEST_F(ZalkScoreCsv, DecimalCommaDefaultsToSemicolons) {
    // No --delimiter is given: the option for decimal commas alone must switch both input and
    // output to semicolons, or a number such as 0,01780 would clash with a comma between cells.
    const ProcessResult r = runCommand(Program + " --csv --decimal-comma " +
                                       write("in.csv", "retrospective;prospective\n20;30\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\r\n20;30;43;38;51;31;27;40;36;32;42;0,01780;0,00890;5,7251;2,8625;\r\n"),
              std::string::npos);
}

TEST_F(ZalkScoreCsv, UsageErrors) {
    // A delimiter that is not allowed, --output without --csv, and two input files. The test
    // creates none of the named files, and the status must be 2 and not 3, so the arguments are
    // judged before a file is opened.
    for (const char *args :
         {" --csv --delimiter x", " --output out.csv 20 30", " --csv a.csv b.csv"}) {
        const ProcessResult r = runCommand(Program + args);
        EXPECT_EQ(r.status, 2) << args;
    }
}

// A header and count equal rows that can all be scored; with 0 it is the header alone. The text
// has count + 1 lines.
std::string rows(int count) {
    std::string text = "retrospective,prospective\n";
    for (int i = 0; i < count; ++i)
        text += "20,30\n";
    return text;
}

TEST_F(ZalkScoreCsv, FullDiskKeepsTheEarlierOutputAndSaysWhy) {
    FullDisk disk;
    if (!disk.ready())
        GTEST_SKIP() << disk.skipReason;
    const std::string input = write("in.csv", rows(300)); // about 20 KB of output
    const std::string output = disk.path("out.csv");
    // The earlier file has to be written before the disk is filled, as there would be no space for
    // it later.
    std::ofstream(output, std::ios::binary) << "earlier results";
    // A scored row takes 65 bytes, so 300 rows need 19,500 bytes and fit in neither size. With 0
    // there is no room from the start; with 8192 the output can begin but not finish. In both
    // cases the earlier file must survive whole.
    for (std::size_t room : {std::size_t{0}, std::size_t{8192}}) {
        disk.fill(room);
        const ProcessResult r = runCommand(Program + " --csv " + input + " --output " + output);
        EXPECT_EQ(r.status, 3) << room;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        EXPECT_EQ(readWholeFile(output), "earlier results") << room;
    }
}

TEST_F(ZalkScoreCsv, LongCellsNeitherCrashNorFillTheError) {
    // A number of 30,001 characters, used both as a column name and as a score. As a score it is
    // far below the minimum of 8, so that row is rejected; standard error must hold the summary
    // alone and not repeat the cell.
    const std::string digits = "-" + std::string(30000, '1');
    const ProcessResult r = runCommand(Program + " --csv " +
                                       write("in.csv", "retrospective,prospective," + digits +
                                                           "\n" + digits + ",30,x\n20,30,y\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zalk-score: 1 row scored, 1 row rejected\n");
    EXPECT_NE(r.out.find("\r\n20,30,y,43,"), std::string::npos);
}

TEST_F(ZalkScoreCsv, RowOverTheSizeLimitIsRejectedAndTheRunGoesOn) {
    const std::string input =
        write("in.csv", "retrospective,prospective\n" + std::string(6 << 20, '7') + ",30\n20,30\n");
    const ProcessResult r = runCommand(Program + " --csv " + input);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.out.find(
            "\r\n,,,,,,,,,,,,,,,\"line 2: the row is longer than 4,194,304 bytes or 65,536 cells "
            "and was not read\"\r\n"
            "20,30,43,"),
        std::string::npos);
    EXPECT_LT(r.out.size(), 1000u);
}

TEST_F(ZalkScoreCsv, OutputOntoAFifoOrDeviceIsWrittenThroughNotReplaced) {
    const std::string input = write("in.csv", rows(1));
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string got = (folder / "got").string();
    // A FIFO passes data only when both ends are open, so cat reads in the background while the
    // program writes. The final wait lets cat finish before its file is read, and the timeout ends
    // cat if the program never opens the FIFO.
    const ProcessResult r = runCommand("timeout 10 cat " + fifo + " > " + got + " & " + Program +
                                       " --csv " + input + " --output " + fifo + "; wait");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_NE(readWholeFile(got).find("\r\n20,30,43,"), std::string::npos);

    const std::string device = (folder / "null").string();
    // Making a device node needs root; without it the test stops here, after the FIFO has been
    // checked. The node lies in the test's own folder, so a program that wrongly replaced it would
    // not touch the system's devices.
    if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node (needs root)";
    EXPECT_EQ(runCommand(Program + " --csv " + input + " --output " + device).status, 0);
    EXPECT_TRUE(std::filesystem::is_character_file(device));
}

TEST_F(ZalkScoreCsv, FileNamesThatAreNotUtf8KeepTheirBytes) {
    // Written with printf so that the shell passes the bytes through untouched.
    write(std::string("\xFF\xFE.csv"), rows(1));
    for (const char *locale : {"C", "C.UTF-8", "de_DE.ISO-8859-1"}) {
        // Both results of the previous round are removed first, so that finding them shows what
        // this locale did. The count of 3 is the input, the CSV output and the PDF; a name written
        // with altered bytes would add another file.
        std::filesystem::remove(folder / "res\xFE.csv");
        std::filesystem::remove(folder / "r\xE9port.pdf");
        const std::string run =
            "cd " + folder.string() + " && LC_ALL=" + locale + " " + ZALK_SCORE_PATH;
        // The octal escapes 377 and 376 are the bytes FF and FE of the input's name, and 351
        // further down is the byte E9. None of these names is valid UTF-8.
        const ProcessResult csv = runCommand(
            run + " --csv \"$(printf '\\377\\376.csv')\" --output \"$(printf 'res\\376.csv')\"");
        EXPECT_EQ(csv.status, 0) << locale << csv.err;
        EXPECT_TRUE(std::filesystem::exists(folder / "res\xFE.csv")) << locale;
        const ProcessResult pdf = runCommand(run + " 20 30 --pdf \"$(printf 'r\\351port.pdf')\"");
        EXPECT_EQ(pdf.status, 0) << locale << pdf.err;
        EXPECT_TRUE(std::filesystem::exists(folder / "r\xE9port.pdf")) << locale;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3) << locale;
    }
    const ProcessResult missing =
        runCommand(Program + " --csv \"$(printf '" + folder.string() + "/\\376gone.csv')\"");
    EXPECT_EQ(missing.status, 3);
    // In a message the byte FE is shown as the four characters \xFE, so the text stays readable
    // while the file is looked up by its real bytes.
    EXPECT_NE(missing.err.find("/\\xFEgone.csv: No such file or directory"), std::string::npos)
        << missing.err;
}

TEST_F(ZalkScoreCsv, OutputToStandardOutputByName) {
    const ProcessResult r =
        runCommand(Program + " --csv " + write("in.csv", rows(1)) + " --output /dev/stdout | cat");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\r\n20,30,43,"), std::string::npos);
    EXPECT_EQ(r.err, "zalk-score: 1 row scored, 0 rows rejected\n");
}

TEST_F(ZalkScoreCsv, OutputThatIsTheInputIsRefused) {
    const std::string input = write("in.csv", rows(1));
    const std::string link = (folder / "link.csv").string();
    std::filesystem::create_symlink(input, link);
    // The same file by its own path, through a symbolic link and through a "." in the path.
    // Comparing the names as text would catch only the first.
    for (const std::string &output : {input, link, (folder / "." / "in.csv").string()}) {
        const ProcessResult r = runCommand(Program + " --csv " + input + " --output " + output);
        EXPECT_EQ(r.status, 3) << output;
        EXPECT_EQ(r.err,
                  "zalk-score: the output " + output + " is the input file; nothing was written\n");
        EXPECT_EQ(readWholeFile(input), rows(1));
    }
}

TEST_F(ZalkScoreCsv, RequiredColumnTwiceIsRefused) {
    // Column names match without regard to case, so the third column repeats the first. The
    // message counts columns from 1.
    const std::string input = write("in.csv", "retrospective,prospective,RETROSPECTIVE\n20,30,8\n");
    const ProcessResult r = runCommand(Program + " --csv " + input);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "zalk-score: " + input + " has the column retrospective twice (columns 1 and 3)\n");
    EXPECT_EQ(r.out, "");
}

// The engine's batch scorer fed the whole input at once, as one thread would do it: the rows
// read ahead on another thread must come out the same, in the same order.
std::string scoredByTheEngine(const std::string &input, char delimiter) {
    zalk::BatchOptions options;
    options.delimiter = delimiter;
    zalk::BatchRun run(options);
    std::string out;
    zalk::CsvParser parser(delimiter,
                           [&](const zalk::CsvRecord &record) { run.take(record, out); });
    parser.feed(input);
    parser.finish();
    return out;
}

TEST_F(ZalkScoreCsv, RowsReadAheadComeOutInTheirOrderAsTheEngineScoresThem) {
    // Many batches' worth of rows: scored, rejected, quoted over lines, empty lines, rows long
    // enough to fill a batch alone, and one row over the size limit.
    std::string input = "id;retrospective;prospective;note\n";
    // The fixed seed repeats the same rows on every run of one build, so a failure can be
    // reproduced.
    std::mt19937 random(23);
    for (int i = 0; i < 30000; ++i) {
        // Out of 1000 values, 0 gives a row of over 400,000 bytes, about 30 times in the whole
        // input; 1 to 4 end the row right after the id's delimiter; 5 to 49 give quoted cells, one
        // with a line break and a delimiter inside; 50 to 79 give text where a number belongs. The
        // rest draw the first score from 6 to 42, on both sides of the limits 8 and 40.
        const int kind = static_cast<int>(random() % 1000);
        input += std::to_string(i) + ";";
        if (kind == 0)
            input += "20;30;\"" + std::string(400000, 'x') + "\"\n";
        else if (kind < 5)
            input += "\n";
        else if (kind < 50)
            input += "\"2,5\";30;\"a\nb; c\"\n";
        else if (kind < 80)
            input += "=1+1;" + std::to_string(8 + random() % 33) + ";\n";
        else
            input += std::to_string(6 + random() % 37) + ";" + std::to_string(8 + random() % 33) +
                     ".5;n\n";
    }
    // 5 << 20 is 5,242,880 characters in one cell, over the row limit. The short row after it
    // shows that reading goes on in the right place.
    input += "1;20;30;\"" + std::string((5 << 20), 'y') + "\"\n2;20;30;last\n";
    const std::string path = write("in.csv", input);
    const ProcessResult r = runCommand(Program + " --csv " + path + " --delimiter ';'");
    EXPECT_EQ(r.status, 1);
    // Compared with == inside EXPECT_TRUE because EXPECT_EQ would print both texts on a failure,
    // and they are many megabytes long.
    EXPECT_TRUE(r.out == scoredByTheEngine(input, ';')) << "the output differs from the engine's";
    EXPECT_EQ(r.err.rfind("zalk-score: ", 0), 0u);
}

TEST_F(ZalkScoreCsv, ProgressShowsOnATerminalOnlyAndIsErasedAtTheEnd) {
    std::string rows = "retrospective,prospective\n";
    for (int i = 0; i < 2000; ++i)
        rows += "20,30\n";
    const std::string input = write("in.csv", rows);
    // A run that lasts about two seconds: the second half of the rows comes late.
    const std::string slowInput =
        "(head -n 1001 " + input + "; sleep 2; tail -n +1002 " + input + ")";
    const std::string output = (folder / "out.csv").string();
    const auto underTerminal = [&](const std::string &options) {
        // script runs the command on a pseudo-terminal and passes on its exit status. What the
        // program writes to standard error thus arrives in out, not in err. The command sits
        // inside both double and single quotes, so the options added must contain neither.
        return runCommand("script -qfec \"sh -c '" + slowInput + " | " + Program +
                          " --csv --output " + output + options + "'\" /dev/null");
    };
    const std::string summary = "zalk-score: 2,000 rows scored, 0 rows rejected";

    const ProcessResult shown = underTerminal("");
    EXPECT_EQ(shown.status, 0);
    const std::size_t line = shown.out.find("zalk-score: 1,000 rows, ");
    ASSERT_NE(line, std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find(" rows/s", line), std::string::npos);
    // A carriage return followed by the terminal's erase-to-end-of-line sequence, 4 bytes in all,
    // hence the + 4 below. The last one is searched for because the line may be redrawn several
    // times.
    const std::size_t erased = shown.out.rfind("\r\033[K");
    ASSERT_NE(erased, std::string::npos);
    EXPECT_EQ(shown.out.find(summary, erased), erased + 4) << "the summary follows the erased line";

    const ProcessResult quiet = underTerminal(" --quiet");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out.find("rows/s"), std::string::npos) << quiet.out;

    // Without script standard error is no terminal, so even the slow run must write the summary
    // and nothing else.
    const ProcessResult toFile =
        runCommand(slowInput + " | " + Program + " --csv --output " + output);
    EXPECT_EQ(toFile.err, summary + "\n");
}

TEST(ZalkScore, FailedWriteOfTheReportIsAnError) {
    const ProcessResult r = runCommand(Program + " 25 30 > /dev/full");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err,
              "zalk-score: cannot write the report to standard output: No space left on device\n");
}

TEST(ZalkScore, HelpAndVersion) {
    const ProcessResult help = runCommand(Program + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("RETROSPECTIVE"), std::string::npos);
    EXPECT_NE(help.out.find("3  the report or a file cannot be written"), std::string::npos);
    // Qt's own options are not taken, so none is offered; --help-all still shows this help.
    EXPECT_EQ(help.out.find("--help-all"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("Qt"), std::string::npos) << help.out;
    EXPECT_EQ(runCommand(Program + " --help-all").out, help.out);
    EXPECT_NE(help.out.find("--quiet"), std::string::npos);
    const ProcessResult version = runCommand(Program + " --version");
    EXPECT_EQ(version.status, 0);
    // The expected number comes from the same constant as the program's own header, so a new
    // version needs no change here.
    EXPECT_EQ(version.out, "zalk-score " + std::string(zalk::ProgramVersion) + "\n");
}

} // namespace
