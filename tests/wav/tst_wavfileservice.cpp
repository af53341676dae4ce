/*
 * Runs WavFileService against real files: input is composed from fixture chunks, written to a
 * temporary folder and opened with waveOpenFile, while takes are saved under a root folder and
 * then inspected on disk. Input files and roots draw their numbers from one counter, so tests do
 * not meet each other's files. Results are checked together with the log lines they must leave,
 * which is why a LogCapture has to exist before the call under test. Failures are provoked with
 * blocking files, failing allocations and process-wide limits, and those limits must be lifted
 * again before a check can leave the test.
 */
#include "failingallocation.h"
#include "filesizelimit.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/helpers/wavefile.h"
#include "services/helpers/wavereader.h"
#include "services/wavfileservice.h"
#include "wavqtfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <filesystem>


#include <sys/resource.h>
#include <unistd.h>

using namespace wavfixture;

namespace {

// "id:position:length:label:type" per entry, in list order.
QStringList describe(const std::vector<CuePointData> &cues)
{
    // Plain strings let one comparison cover all fields and the order of the list, and a mismatch
    // is readable in the test output.
    QStringList out;
    for (const CuePointData &cue : cues)
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(cue.id)
                   .arg(cue.position)
                   .arg(cue.length)
                   .arg(QString::fromStdString(cue.label))
                   .arg(int(cue.type));
    return out;
}

} // namespace

class WavFileServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void constructorLogs();
    void readWaveData_data();
    void readWaveData();
    void readWaveDataWithoutRecords();
    void readCuePoints_data();
    void readCuePoints();
    void readCuePointsLogs();
    void readCuePointsWithoutCueChunk();
    void writeTake();
    void refusedNames_data();
    void refusedNames();
    void longestNameIsAccepted();
    void plantedTemporaryLinkIsNotWrittenThrough();
    void recordsFolderCannotBeMade();
    void outputCannotBeOpened();
    void recordsCannotBeMade_data();
    void recordsCannotBeMade();
    void failedWriteLeavesNoFile();
    void staleTemporaryFilesAreRemoved();

private:
    WaveFilePtr open(const Bytes &bytes);
    QString freshRoot();
    QTemporaryDir m_dir;
    // In the working directory, for roots named by relative paths.
    QTemporaryDir m_localDir{QStringLiteral("roots-XXXXXX")};
    // Raised before each use and shared by input files and root folders, so no number is given out
    // twice.
    int m_count = 0;
};

// Writes the bytes to a newly numbered file and hands back what waveOpenFile makes of it, so
// callers check the result for null themselves. A fixture that cannot be written ends the whole
// run.
WaveFilePtr WavFileServiceTest::open(const Bytes &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("in%1.wav").arg(++m_count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toQByteArray(bytes)) != qint64(bytes.size()))
        qFatal("cannot write fixture");
    // Closing flushes the buffered bytes; without it waveOpenFile could see a file that is still
    // incomplete.
    file.close();
    return waveOpenFile(path.toStdString());
}

// Only makes up a path and does not create the folder. refusedNames() relies on that to show that
// a refused name creates nothing.
QString WavFileServiceTest::freshRoot()
{
    return m_dir.filePath(QStringLiteral("root%1").arg(++m_count));
}

void WavFileServiceTest::constructorLogs()
{
    LogCapture cap;
    WavFileService service("/d");
    // The complete list is compared, so any further line logged by the constructor fails the test.
    QCOMPARE(cap.messages(),
             (QStringList{"Start: WavFileService constructor - rootPath=/d", "Finish: WavFileService constructor"}));
}

void WavFileServiceTest::readWaveData_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<double>>("samples");
    // The bytes are little-endian pairs: 00 80 is 0x8000, which is -32768 as a signed value, and
    // FF 7F is 0x7FFF, which is 32767. Nothing is scaled to the range from -1 to 1.
    QTest::addRow("16-bit values unscaled")
        << toQByteArray(riff({fmtChunk(), chunk("data", Bytes{0x00, char(0x80), char(0xFF), 0x7F})}))
        << QList<double>{-32768, 32767};
    // 8-bit samples are stored unsigned around a middle value of 128, which is subtracted: 0 gives
    // -128, 255 gives 127 and 128 gives 0.
    QTest::addRow("8-bit values as converted")
        << toQByteArray(riff({chunk("fmt ", fmtBody(1, 1, 8000, 8)), chunk("data", Bytes{0, char(0xFF), char(0x80)})}))
        << QList<double>{-128, 127, 0};
    // Two frames of two channels come back as four values in file order; the channels are neither
    // split nor mixed.
    QTest::addRow("stereo stays interleaved")
        << toQByteArray(riff({chunk("fmt ", fmtBody(1, 2, 8000, 16)), chunk("data", Bytes{1, 0, 2, 0, 3, 0, 4, 0})}))
        << QList<double>{1, 2, 3, 4};
}

void WavFileServiceTest::readWaveData()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<double>, samples);
    WaveFilePtr waveFile = open(Bytes(file.begin(), file.end()));
    QVERIFY(waveFile);
    LogCapture cap;
    const std::vector<double> values = WavFileService::readWaveData(waveFile.get());
    QCOMPARE(QList<double>(values.begin(), values.end()), samples);
    QVERIFY(cap.contains("Start: readWaveData"));
    QVERIFY(cap.contains(QStringLiteral("Finish: readWaveData - samples.size=%1").arg(samples.size())));
    QVERIFY(waveFile->dataChunk); // the file is only read
}

void WavFileServiceTest::readWaveDataWithoutRecords()
{
    LogCapture cap;
    QVERIFY(WavFileService::readWaveData(nullptr).empty());
    QVERIFY(cap.contains("WaveFile or DataChunk is null"));

    WaveFilePtr noData = open(riff({fmtChunk()}));
    // A second capture, so that the message already logged for the null pointer cannot satisfy the
    // check for the file without data.
    LogCapture noDataCap;
    QVERIFY(WavFileService::readWaveData(noData.get()).empty());
    QVERIFY(noDataCap.contains("WaveFile or DataChunk is null"));

    // Without a format chunk the bit depth is unknown and nothing is guessed.
    WaveFilePtr noFormat = open(riff({dataChunk(4)}));
    LogCapture noFormatCap;
    QVERIFY(WavFileService::readWaveData(noFormat.get()).empty());
    QVERIFY(noFormatCap.contains("Unsupported bit depth:0"));
}

void WavFileServiceTest::readCuePoints_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("cues");

    // Identifier 2 is stored first, yet the result runs by position: 4, 20, 40.
    QTest::addRow("stored out of order, returned by position")
        << toQByteArray(lessonFile()) << QStringList{"1:4:16:p:0", "2:20:20:n:1", "3:40:8:t:2"};
    // P gives type 0, t2 gives 2, and n, N and x give 1. Point 6 has no label at all and falls
    // back to 1 with an empty text.
    QTest::addRow("type from the first letter, label case kept")
        << toQByteArray(riff({cueChunk({{1, 0, 0}, {2, 1, 1}, {3, 2, 2}, {4, 3, 3}, {5, 4, 4}, {6, 5, 5}}),
                              listChunk("adtl", {lablChunk(1, "P"), lablChunk(2, "t2"), lablChunk(3, "n"),
                                                 lablChunk(4, "N"), lablChunk(5, "x")})}))
        << QStringList{"1:0:0:P:0", "2:1:0:t2:2", "3:2:0:n:1", "4:3:0:N:1", "5:4:0:x:1", "6:5:0::1"};
    // The search goes on to later lists when one has no entry of the wanted kind: the first holds
    // only a label, so the length 77 comes from the second.
    QTest::addRow("length found in the second LIST")
        << toQByteArray(riff({cueChunk({{1, 3, 3}}), listChunk("adtl", {lablChunk(1, "n")}),
                              listChunk("adtl", {ltxtChunk(1, 77)})}))
        << QStringList{"1:3:77:n:1"};
    // An empty label counts as not found, so the next list is searched too and its p decides both
    // label and type.
    QTest::addRow("empty label in the first LIST, p in the second")
        << toQByteArray(riff({cueChunk({{1, 3, 3}}), listChunk("adtl", {lablChunk(1, "")}),
                              listChunk("adtl", {lablChunk(1, "p")})}))
        << QStringList{"1:3:0:p:0"};
    // Within one list the search ends at the first label for the identifier, even an empty one.
    // The t behind it is not seen and the type stays 1.
    QTest::addRow("only the first match of a LIST counts")
        << toQByteArray(riff({cueChunk({{1, 3, 3}}), listChunk("adtl", {lablChunk(1, ""), lablChunk(1, "t")})}))
        << QStringList{"1:3:0::1"};
    // The three numbers are identifier, playOrderPosition and frameOffset, so 10 is taken and 99
    // ignored.
    QTest::addRow("position from playOrderPosition, not frameOffset")
        << toQByteArray(riff({cueChunk({{1, 10, 99}})})) << QStringList{"1:10:0::1"};
    // Length and label are looked up by identifier, so both points get length 4 and label t.
    // Duplicates are kept and sorted like other points, not merged.
    QTest::addRow("same identifier twice")
        << toQByteArray(riff({cueChunk({{1, 10, 10}, {1, 5, 5}}),
                              listChunk("adtl", {ltxtChunk(1, 4), lablChunk(1, "t")})}))
        << QStringList{"1:5:4:t:2", "1:10:4:t:2"};
    QTest::addRow("empty cue record") << toQByteArray(riff({cueChunk({})})) << QStringList{};
}

void WavFileServiceTest::readCuePoints()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, cues);
    WaveFilePtr waveFile = open(Bytes(file.begin(), file.end()));
    QVERIFY(waveFile);
    LogCapture cap;
    QCOMPARE(describe(WavFileService::readCuePoints(waveFile.get())), cues);
    QVERIFY(cap.contains("Start: readCuePoints"));
    QVERIFY(cap.contains(QStringLiteral("Found %1 cue points").arg(cues.size())));
    QVERIFY(cap.contains(QStringLiteral("Finish: readCuePoints - cuePoints.size=%1").arg(cues.size())));
}

void WavFileServiceTest::readCuePointsLogs()
{
    WaveFilePtr waveFile = open(lessonFile());
    LogCapture cap;
    WavFileService::readCuePoints(waveFile.get());
    // Numbered in stored order, before sorting.
    QVERIFY(cap.contains("Cue Point 0: ID=2 Label=n Position=20 Length=20 Type=1"));
    QVERIFY(cap.contains("Cue Point 1: ID=1 Label=p Position=4 Length=16 Type=0"));
}

void WavFileServiceTest::readCuePointsWithoutCueChunk()
{
    LogCapture cap;
    QVERIFY(WavFileService::readCuePoints(nullptr).empty());
    QVERIFY(cap.contains("WaveFile or CueChunk is null"));
    WaveFilePtr waveFile = open(minimalFile());
    LogCapture fileCap;
    QVERIFY(WavFileService::readCuePoints(waveFile.get()).empty());
    QVERIFY(fileCap.contains("WaveFile or CueChunk is null"));
}

void WavFileServiceTest::writeTake()
{
    const QString root = freshRoot();
    const WavFileService service(root.toStdString());
    const Bytes samples = wavfixture::samples(16000);
    const QString expectedPath = root + "/data/records/2024-01-02_03-04-05.wav";

    LogCapture cap;
    // AudioFormat takes sample rate, channels and bits in this order, while the log line below
    // names the channels first.
    const std::string path = service.writeWaveFile("2024-01-02_03-04-05", samples, AudioFormat{8000, 1, 16});
    QCOMPARE(QString::fromStdString(path), expectedPath);
    QVERIFY(cap.contains("Start: writeWaveFile - fileName=2024-01-02_03-04-05, buffer.size=16000, channels=1, "
                         "sampleRate=8000, bitsPerSample=16"));
    QVERIFY(cap.contains("Finish: writeWaveFile - filePath=" + expectedPath));
    QVERIFY(cap.contains("Finish: waveCloseFile"));
    QCOMPARE(readAll(expectedPath), toQByteArray(riff({fmtChunk(), chunk("data", samples)})));

    // An existing take of the same name is replaced.
    const Bytes other = wavfixture::samples(10, 50);
    // The same path comes back, and the 10 new sample bytes take the place of the 16000 earlier
    // ones.
    QCOMPARE(service.writeWaveFile("2024-01-02_03-04-05", other, AudioFormat{8000, 1, 16}), path);
    WaveFilePtr reread = waveOpenFile(path);
    QVERIFY(reread);
    QCOMPARE(reread->dataChunk->waveformData, other);
    QCOMPARE(QDir(root + "/data/records").entryList(QDir::Files), QStringList{"2024-01-02_03-04-05.wav"});
}

void WavFileServiceTest::refusedNames_data()
{
    QTest::addColumn<QString>("fileName");
    // Separators of both kinds, an empty name and the two dot names are refused. The backslash
    // counts although it is an ordinary character in file names on Unix systems.
    QTest::addRow("folder part") << "a/b";
    QTest::addRow("parent folder") << "../escape";
    QTest::addRow("dot dot alone") << "..";
    QTest::addRow("backslash") << "a\\b";
    QTest::addRow("empty") << "";
    QTest::addRow("dot alone") << ".";
}

void WavFileServiceTest::refusedNames()
{
    QFETCH(QString, fileName);
    const QString root = freshRoot();
    const WavFileService service(root.toStdString());
    LogCapture cap;
    // An empty path is the failure result. The name is judged before the records folder is made,
    // which the check of root below depends on.
    QCOMPARE(service.writeWaveFile(fileName.toStdString(), samples(4), AudioFormat{}), std::string());
    QVERIFY(cap.contains("Refused file name outside the records folder: " + fileName));
    QVERIFY(!QFileInfo::exists(root)); // nothing was written, not even the folders
}

// Any name whose ".wav" file fits the file-name limit is accepted: the
// temporary file must not be what makes it too long.
void WavFileServiceTest::longestNameIsAccepted()
{
    const QString root = freshRoot();
    const WavFileService service(root.toStdString());
    // 251 characters and ".wav" make 255, the usual limit for one file name. Appending ".part" to
    // that would need 260, so the temporary file has to have a shorter name of its own.
    const std::string longest(251, 'n');
    const std::string path = service.writeWaveFile(longest, samples(4), AudioFormat{});
    QCOMPARE(QString::fromStdString(path), root + "/data/records/" + QString::fromStdString(longest) + ".wav");

    LogCapture cap;
    // One character more makes 256 with the extension, and the name is refused with a message of
    // its own.
    QCOMPARE(service.writeWaveFile(longest + "n", samples(4), AudioFormat{}), std::string());
    QVERIFY(cap.contains("Refused file name too long for a take: " + QString::fromStdString(longest) + "n"));
    // Hidden entries are listed as well, so a temporary file with a leading dot left by either
    // call would show up here.
    QCOMPARE(QDir(root + "/data/records").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QString::fromStdString(longest) + ".wav"});
}

// A link planted where a temporary file could go is never written through,
// and the take itself becomes a regular file in the records folder.
void WavFileServiceTest::plantedTemporaryLinkIsNotWrittenThrough()
{
    const QString root = freshRoot();
    // freshRoot() has just raised the counter, which makes this name unique too.
    const QString outside = m_dir.filePath("outside-" + QString::number(m_count) + ".wav");
    {
        // The inner block closes the file, so its content is on disk before a link leads to it.
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    QVERIFY(QDir().mkpath(root + "/data/records"));
    // QFile::link takes the target first and the link's name second. Opening take.wav.part for
    // writing would overwrite the outside file.
    QVERIFY(QFile::link(outside, root + "/data/records/take.wav.part"));

    const WavFileService service(root.toStdString());
    const std::string path = service.writeWaveFile("take", samples(4), AudioFormat{});
    QCOMPARE(QString::fromStdString(path), root + "/data/records/take.wav");
    QCOMPARE(readAll(outside), QByteArray("precious"));
    QVERIFY(!QFileInfo(QString::fromStdString(path)).isSymLink());
    // The link is neither removed nor replaced; it still leads to the outside file.
    QCOMPARE(QFileInfo(root + "/data/records/take.wav.part").symLinkTarget(), outside);
    QCOMPARE(QDir(root + "/data/records").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"take.wav", "take.wav.part"}));
}

void WavFileServiceTest::recordsFolderCannotBeMade()
{
    // A regular file in the middle of the path makes creating folders fail for every user, root
    // included, which missing permissions would not.
    const QString blocker = m_dir.filePath("blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const WavFileService service((blocker + "/root").toStdString());
    LogCapture cap;
    std::string failure;
    // The optional last argument receives a readable reason, here a sentence with the system's
    // cause in parentheses.
    QCOMPARE(service.writeWaveFile("take", samples(4), AudioFormat{}, &failure), std::string());
    QVERIFY(cap.contains("Failed to create records folder " + blocker + "/root/data/records"));
    QCOMPARE(failure, std::string("the recordings folder cannot be created (not a directory)"));
}

void WavFileServiceTest::outputCannotBeOpened()
{
    const QString root = freshRoot();
    const QString path = root + "/data/records/take.wav";
    // The folder is made beforehand, so that creating it is not the step that fails.
    QVERIFY(QDir().mkpath(root + "/data/records"));
    const WavFileService service(root.toStdString());
    LogCapture cap;
    // Root may write anywhere: no descriptor left is what makes the open fail.
    const int lowestFree = dup(0);
    QVERIFY(lowestFree >= 0);
    close(lowestFree);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = rlim_t(lowestFree);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &limited), 0);
    const std::string result = service.writeWaveFile("take", samples(4), AudioFormat{});
    // The limit is restored before the result is checked: a failing QCOMPARE returns from the test
    // at once and would leave the limit in force for the tests that follow.
    setrlimit(RLIMIT_NOFILE, &saved);
    QCOMPARE(result, std::string());
    QVERIFY(cap.contains("[saveWaveFile] Could not open output file " + path));
    QVERIFY(!cap.containsPart("Finish: writeWaveFile"));
    QVERIFY(!QFile::exists(path));
}

void WavFileServiceTest::recordsCannotBeMade_data()
{
    QTest::addColumn<int>("failingBytes"); // size of the allocation that fails
    QTest::addColumn<QString>("message");
    // Each row makes the allocation of one record fail, picked by its size. The expected message
    // then shows that the intended record was hit and not something else of the same size.
    QTest::addRow("header") << int(sizeof(WaveHeader)) << "Failed to create wave header";
    QTest::addRow("format chunk") << int(sizeof(FormatChunk)) << "Failed to create format chunk";
    QTest::addRow("data chunk") << int(sizeof(DataChunk)) << "Failed to create data chunk";
    QTest::addRow("wave file") << int(sizeof(WaveFile)) << "Failed to create wave file structure";
}

void WavFileServiceTest::recordsCannotBeMade()
{
    QFETCH(int, failingBytes);
    QFETCH(QString, message);
    // The service logs its paths: relative, they have the same length on
    // every machine, so the one failing allocation cannot meet a log line of
    // the armed size instead of the record.
    const QString root = QDir::current().relativeFilePath(m_localDir.filePath(QStringLiteral("root%1").arg(++m_count)));
    const WavFileService service(root.toStdString());
    // Built before the failure is armed, so that copying the samples for the test is not what uses
    // it up.
    const Bytes buffer = samples(1001);
    LogCapture cap;
    failNextAllocationOf(size_t(failingBytes));
    const std::string path = service.writeWaveFile("take", buffer, AudioFormat{});
    // False shows that the armed failure did occur; otherwise the empty path could have another
    // reason.
    QVERIFY(!disarmAllocationFailure());
    QCOMPARE(path, std::string());
    QVERIFY2(cap.contains(message), qPrintable(cap.messages().join('\n')));
    QVERIFY(!QFile::exists(root + "/data/records/take.wav"));
}

void WavFileServiceTest::failedWriteLeavesNoFile()
{
    // The disk "fills up" in the middle of the samples: the save must report
    // failure, leave no partial file and keep the earlier take of that name.
    const QString root = freshRoot();
    const WavFileService service(root.toStdString());
    const std::string path = service.writeWaveFile("take", samples(100), AudioFormat{});
    QVERIFY(!path.empty());
    const QByteArray before = readAll(QString::fromStdString(path));

    // A file size limit covers every file the process writes, the log too, so the log's present
    // size is added to leave it room. With a log of 10000 bytes the limit is 534288 and the
    // samples take 599824, so writing stops inside the samples.
    const rlim_t limit = rlim_t(QFileInfo("application.log").size()) + 512 * 1024;
    const Bytes big(limit + 64 * 1024, 'x');
    LogCapture cap;
    std::string result;
    std::string failure;
    {
        // The guard is confined to this block, so that the checks and their output run without the
        // limit.
        const FileSizeLimit guard(limit);
        result = service.writeWaveFile("take", big, AudioFormat{}, &failure);
    }
    QCOMPARE(result, std::string());
    // The system's cause reaches the caller as text, without naming the file.
    QCOMPARE(failure, std::string("file too large"));
    QVERIFY2(cap.contains("[saveWaveFile] Error writing data chunk (waveformData) to output file"),
             qPrintable(cap.messages().join('\n')));
    QCOMPARE(readAll(QString::fromStdString(path)), before);
    QVERIFY(!QFile::exists(QString::fromStdString(path) + ".part"));
}

// What a save cut short leaves is removed once it is old; nothing else in
// the recordings folder is touched, nor a save that may still be running.
void WavFileServiceTest::staleTemporaryFilesAreRemoved()
{
    namespace fs = std::filesystem;
    const QString root = freshRoot();
    const fs::path records = fs::path(root.toStdString()) / "data" / "records";
    fs::create_directories(records);
    // Makes a 4-byte file in the records folder and, if it is to be old, sets its time back two
    // hours, well past the one minute that the call below allows.
    const auto make = [&records](const std::string &name, bool old) {
        std::FILE *file = std::fopen((records / name).c_str(), "wb");
        std::fputs("RIFF", file);
        std::fclose(file);
        if (old)
            fs::last_write_time(records / name, fs::file_time_type::clock::now() - std::chrono::hours(2));
    };
    // This file and the next are old regular files with 16 lowercase hexadecimal digits in the
    // name. They are the two that must go.
    make(".wav-0123456789abcdef.part", true);
    make(".wav-fedcba9876543210.part", true);
    make(".wav-0123456789abcdee.part", false);   // may still be written
    make(".wav-0123456789ABCDEF.part", true);    // not a name the writer makes
    // 15 digits here and 17 in the next name: the length has to match exactly.
    make(".wav-0123456789abcde.part", true);
    make(".wav-0123456789abcdefa.part", true);
    make("take.wav.part", true);
    make("take.wav", true);
    // The name fits, but a folder is not a temporary file. Its time is set back further down, so
    // that its age is not what spares it.
    fs::create_directory(records / ".wav-aaaaaaaaaaaaaaaa.part");
    // The target is an old regular file, so a check that followed the link would take the link
    // itself for a stale temporary file.
    fs::create_symlink(records / "take.wav", records / ".wav-bbbbbbbbbbbbbbbb.part");
    fs::last_write_time(records / ".wav-aaaaaaaaaaaaaaaa.part", fs::file_time_type::clock::now() - std::chrono::hours(2));

    const WavFileService service(root.toStdString());
    LogCapture cap;
    QCOMPARE(service.removeStaleTemporaryFiles(std::chrono::minutes(1)), 2);
    QVERIFY(cap.contains("Removed the temporary file of an interrupted save: "
                         + QString::fromStdString((records / ".wav-0123456789abcdef.part").string())));
    QStringList left = QDir(root + "/data/records").entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                | QDir::NoDotAndDotDot);
    // Sorts by plain character value, capitals before small letters, to match the list below; the
    // order that entryList gives may differ.
    left.sort();
    QCOMPARE(left, QStringList({".wav-0123456789ABCDEF.part", ".wav-0123456789abcde.part",
                                ".wav-0123456789abcdee.part", ".wav-0123456789abcdefa.part",
                                ".wav-aaaaaaaaaaaaaaaa.part", ".wav-bbbbbbbbbbbbbbbb.part", "take.wav",
                                "take.wav.part"}));
    QVERIFY(fs::exists(records / "take.wav"));

    // No recordings folder: nothing to do.
    QCOMPARE(WavFileService(freshRoot().toStdString()).removeStaleTemporaryFiles(std::chrono::minutes(1)), 0);
}

// The log is opened lazily and truncated then; opening it now keeps a stale
// application.log from an earlier run from shifting the first capture.
void WavFileServiceTest::initTestCase()
{
    FileLogger::getInstance().reopen();
}

// Runs the tests with a core application, without a GUI. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(WavFileServiceTest)
#include "tst_wavfileservice.moc"
