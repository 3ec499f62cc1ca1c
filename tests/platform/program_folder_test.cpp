/*
 * Checks where the data file zalk.txt is kept: beside the program or in a folder of the user's
 * data. The table-driven tests pass plain strings to UserDataHome, DataFilePathBeside and
 * ChooseDataFileLocation, so they depend on neither the environment nor the disk.
 * ProgramDataFileLocation looks at the running program itself, so one test copies this executable,
 * starts the copy with a variable set and compares the path that tellWhereTheDataFileIs prints
 * there.
 */
#include "native_path.h"
#include "program_folder.h"

#include <QProcess>
#include <QTemporaryDir>

#include <QTest>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

using namespace zalk;

class ProgramFolderTest : public QObject {
    Q_OBJECT

  private slots:
    void folderOfTheProgramFile_data();
    void folderOfTheProgramFile();
    void dataFileLocation_data();
    void dataFileLocation();
    void userDataHome_data();
    void userDataHome();
    void aCopyInAFolderNotNamedInUtf8KeepsItsDataFileBesideItself();
    void tellWhereTheDataFileIs();
};

// Run by the test below in a copy of this program: prints where the data file is kept.
void ProgramFolderTest::tellWhereTheDataFileIs() {
    // An ordinary run of the whole suite reaches this slot too; without the variable it skips, so
    // nothing is printed.
    if (!qEnvironmentVariableIsSet("ZALK_TELL_DATA_FILE"))
        QSKIP("Only in the copy the next test runs.");
    // NativePath turns the text back into the folder's own bytes; a conversion to UTF-8 could not
    // be relied on to give back the lone F6.
    std::fputs(NativePath(ProgramDataFileLocation().path).constData(), stdout);
    std::fflush(stdout);
}

// The running program's folder found by its bytes: a name in another encoding is still the
// folder the copy may write.
void ProgramFolderTest::aCopyInAFolderNotNamedInUtf8KeepsItsDataFileBesideItself() {
    QTemporaryDir base;
    // F6 alone is not valid UTF-8, so the folder is built as bytes and handed to the system calls
    // directly, without passing through a QString.
    const QByteArray folder = QFile::encodeName(base.path()) + "/pr\xF6gram";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const QByteArray copy = folder + "/program_folder_test";
    // QFile::copy takes its target as a QString, so the copy first gets a plain name and is then
    // renamed by bytes. Both names lie under the same temporary folder, where a rename needs no
    // second copy.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), base.filePath("copy")));
    QCOMPARE(::rename(QFile::encodeName(base.filePath("copy")).constData(), copy.constData()), 0);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZALK_TELL_DATA_FILE", "1");
    // The user's data folder is moved into the temporary one, so a wrong choice of that folder
    // shows up as a different path and does not point at the real user's data.
    environment.insert("XDG_DATA_HOME", base.filePath("share"));
    process.setProcessEnvironment(environment);
    // Started through a link with a plain name; the program's own file is the copy itself.
    const QString link = base.filePath("run");
    QCOMPARE(::symlink(copy.constData(), QFile::encodeName(link).constData()), 0);
    // The first argument limits the copy to that one slot, which also keeps it from starting a
    // further copy. The -o option sends the test log to /dev/null, leaving only the printed path
    // on standard output for the exact comparison below.
    process.start(link, {"tellWhereTheDataFileIs", "-o", "/dev/null,txt"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.readAllStandardOutput(), folder + "/zalk.txt");
    std::filesystem::remove_all(folder.toStdString()); // QTemporaryDir cannot name it
}

void ProgramFolderTest::userDataHome_data() {
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    QTest::newRow("home") << ""
                          << "/home/u"
                          << "/home/u/.local/share";
    // An absolute XDG_DATA_HOME wins over the home folder, and its trailing slash is dropped:
    // /data/u/ gives /data/u.
    QTest::newRow("XDG_DATA_HOME") << "/data/u/"
                                   << "/home/u"
                                   << "/data/u";
    QTest::newRow("relative XDG_DATA_HOME is ignored") << "data"
                                                       << "/home/u"
                                                       << "/home/u/.local/share";
    QTest::newRow("HOME unset") << ""
                                << ""
                                << "/var/lib/u/.local/share";
    // A relative home such as u is passed over for the third argument of UserDataHome, here
    // /var/lib/u, to which .local/share is added.
    QTest::newRow("relative HOME") << ""
                                   << "u"
                                   << "/var/lib/u/.local/share";
}

void ProgramFolderTest::userDataHome() {
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    QCOMPARE(UserDataHome(xdgDataHome, home, "/var/lib/u"), expected);
}

void ProgramFolderTest::folderOfTheProgramFile_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("dataFile");
    QTest::newRow("plain") << "/usr/local/bin/ziredevev"
                           << "/usr/local/bin/zalk.txt";
    // A folder whose name holds ".exe" is a folder like any other.
    QTest::newRow(".exe in a folder") << "/opt/my.exe.d/bin/ziredevev"
                                      << "/opt/my.exe.d/bin/zalk.txt";
    QTest::newRow(".exe within a name") << "/home/u/tools.executables/ziredevev"
                                        << "/home/u/tools.executables/zalk.txt";
    // The folder is the root itself, so the result must have one slash, not two.
    QTest::newRow("root folder") << "/ziredevev"
                                 << "/zalk.txt";
}

void ProgramFolderTest::folderOfTheProgramFile() {
    QFETCH(QString, programFile);
    QFETCH(QString, dataFile);
    QCOMPARE(DataFilePathBeside(programFile), dataFile);
}

void ProgramFolderTest::dataFileLocation_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("earlierPath");
    const QString user = "/home/u/.local/share/ziredevev";
    QTest::newRow("build folder") << "/home/u/zalk/build/programs/ziredevev/ziredevev" << true
                                  << "/home/u/zalk/build/programs/ziredevev/zalk.txt"
                                  << "";
    QTest::newRow("portable folder")
        << "/media/stick/ziredevev/ziredevev" << true << "/media/stick/ziredevev/zalk.txt"
        << "";
    QTest::newRow("installed") << "/usr/bin/ziredevev" << false << user + "/zalk.txt"
                               << "/usr/bin/zalk.txt";
    // Being able to write to the folder is not enough: /usr/bin is writable here, yet the path
    // expected is the same as in the row above. The place beside the program is still reported as
    // the earlier path.
    QTest::newRow("installed, run as root") << "/usr/bin/ziredevev" << true << user + "/zalk.txt"
                                            << "/usr/bin/zalk.txt";
    QTest::newRow("folder not writable") << "/opt/zalk/ziredevev" << false << user + "/zalk.txt"
                                         << "/opt/zalk/zalk.txt";
}

void ProgramFolderTest::dataFileLocation() {
    QFETCH(QString, programFile);
    QFETCH(bool, writable);
    QFETCH(QString, path);
    QFETCH(QString, earlierPath);
    const DataFileLocation location =
        ChooseDataFileLocation(programFile, writable, "/home/u/.local/share/ziredevev");
    QCOMPARE(location.path, path);
    QCOMPARE(location.earlierPath, earlierPath);
    // The folder is to be created exactly when an earlier path is reported, that is, when the file
    // goes to the user's folder. The build and portable rows, which keep it beside the program,
    // expect false.
    QCOMPARE(location.createFolder, !earlierPath.isEmpty());
}

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "program_folder_test.moc"
