#include "program_folder.h"

#include <QTest>

using namespace zalk;

class ProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void folderOfTheProgramFile_data();
    void folderOfTheProgramFile();
};

void ProgramFolderTest::folderOfTheProgramFile_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("dataFile");
    QTest::newRow("plain") << "/usr/local/bin/ziredevev" << "/usr/local/bin/zalk.txt";
    // A folder whose name holds ".exe" is a folder like any other.
    QTest::newRow(".exe in a folder") << "/opt/my.exe.d/bin/ziredevev" << "/opt/my.exe.d/bin/zalk.txt";
    QTest::newRow(".exe within a name") << "/home/u/tools.executables/ziredevev"
                                        << "/home/u/tools.executables/zalk.txt";
    QTest::newRow("root folder") << "/ziredevev" << "/zalk.txt";
}

void ProgramFolderTest::folderOfTheProgramFile() {
    QFETCH(QString, programFile);
    QFETCH(QString, dataFile);
    QCOMPARE(DataFilePathBeside(programFile), dataFile);
}

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "program_folder_test.moc"
