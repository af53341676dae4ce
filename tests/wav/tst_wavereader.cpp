/*
 * Checks how WAV files are read into records, cloned, closed and turned into sample values, with
 * the log messages as part of the expected result. A typical test builds bytes with the fixture
 * helpers, stores them through writeFile, opens the path with waveOpenFile while a LogCapture
 * collects messages, and then inspects the returned WaveFilePtr. The allocation tests also arm a
 * failure of one exact size just before the open and disarm it right after. The tests share the
 * temporary directory, its file counter and the process-wide log.
 */
#include "failingallocation.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavereader.h"
#include "wavqtfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wavfixture;

namespace {

// Overwrites bytes 4 to 7, the little-endian size field of the RIFF header, and leaves the chunks
// as they are: 1000 (0x3E8) is stored as E8 03 00 00. The file must hold at least 8 bytes.
Bytes withRiffSize(Bytes file, uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return file;
}

// Cuts bytes off the end while the sizes written in the headers stay, which is how rows below get
// chunks that claim more than the file holds. dropBytes must not exceed the file size, or the
// unsigned subtraction wraps around.
Bytes truncated(Bytes file, size_t dropBytes)
{
    file.resize(file.size() - dropBytes);
    return file;
}

Bytes namedSeed(const std::string &name)
{
    for (const NamedFile &file : seedFiles())
        if (file.name == name)
            return file.bytes;
    // qFatal ends the process, so a misspelt name stops the run here and no return value is
    // needed.
    qFatal("no seed file %s", name.c_str());
}

uint32_t u32(const char *bytes)
{
    return littleEndianBytesToUInt32(bytes);
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase before the others.
// A slot ending in _data fills the rows for the slot of the same name, which then runs once per
// row.
class WaveReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openFile_data();
    void openFile();
    void subChunkText_data();
    void subChunkText();
    void allocationFailures_data();
    void allocationFailures();
    void lessonRecords();
    void unusablePaths_data();
    void unusablePaths();
    void openDescriptor();
    void closeNull();
    void cloneFile();
    void cloneIncompleteSource();
    void sampleConversion_data();
    void sampleConversion();

private:
    QString writeFile(const QByteArray &bytes);
    // In the working directory; fixtures are named by paths relative to it.
    QTemporaryDir m_dir{QStringLiteral("fixtures-XXXXXX")};
    int m_fileCount = 0;
};

// Stores the bytes under a new number in m_dir, so a later fixture does not overwrite an earlier
// one. The local QFile closes, and so flushes, on return, before a caller opens the path.
QString WaveReaderTest::writeFile(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("f%1.wav").arg(++m_fileCount));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    // The reader logs the path: relative, it has the same length on every
    // machine, which the failing-allocation rows need (they fail one
    // allocation of a chosen size and must not meet a log line of that size).
    return QDir::current().relativeFilePath(path);
}

// The listed messages are a selection: others may appear between them, and their order is not
// checked. In rows with loads false, openFile stops after the messages and the null check, so the
// last four columns are placeholders there.
void WaveReaderTest::openFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loads");
    // Exact messages; "%1" stands for the fixture's path.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("hasFormat");
    QTest::addColumn<int>("dataBytes"); // -1: no data chunk
    QTest::addColumn<int>("cuePoints"); // -1: no cue chunk
    QTest::addColumn<int>("lists");

    const QString found = QStringLiteral("Finish: waveOpenFile - result=success");
    const QString failed = QStringLiteral("Finish: waveOpenFile - result=failed");
    const QString notRiff = QStringLiteral("[processFile] Input file is not a RIFF file");
    const QString empty = QStringLiteral("[processFile] Input file is an empty WAVE file");

    QTest::addRow("minimal file") << toQByteArray(minimalFile()) << true
                                  << QStringList{"Start: waveOpenFile - path=%1", "Start: initWaveFile",
                                                 "Finish: initWaveFile", "Start: processFile",
                                                 "[processFile] Found FMT chunk", "[processFile] Found DATA chunk",
                                                 "Finish: processFile - result=success", found}
                                  << true << 4 << -1 << 0;
    QTest::addRow("fmt of 18 bytes skips its extra bytes")
        << toQByteArray(namedSeed("fmt-18")) << true << QStringList{found} << true << 4 << -1 << 0;
    QTest::addRow("fmt of 40 bytes extensible is refused")
        << toQByteArray(namedSeed("fmt-40-extensible")) << false
        << QStringList{"[processFile] Compressed audio formats are not supported", "Start: waveCloseFile", failed}
        << false << -1 << -1 << 0;
    // A chunk of odd length is followed by one pad byte that its size does not count. With 3 data
    // bytes the cue header starts 4 bytes on; without the skip, its identifier would be read from
    // the pad byte onwards.
    QTest::addRow("odd data size: pad byte skipped, cue after it read")
        << toQByteArray(namedSeed("odd-data-then-cue")) << true
        << QStringList{"[processFile] Found CUE chunk", "[processFile] Read CUE cuePointsCount 1", found} << true
        << 3 << 1 << 0;
    QTest::addRow("cue and LIST before data")
        << toQByteArray(namedSeed("cue-and-list-before-data")) << true
        << QStringList{"[processFile] Found LIST chunk", "[processFile] Read LIST typeID adtl", found} << true << 4
        << 1 << 1;
    QTest::addRow("INFO list: sub-chunk skipped as unsupported")
        << toQByteArray(namedSeed("info-list")) << true
        << QStringList{"[processFile] Read LIST typeID INFO", "[processFile] Found unsuppoted chunk INAM", found}
        << true << 4 << -1 << 1;
    QTest::addRow("unknown chunk skipped") << toQByteArray(riff({chunk("junk", samples(3)), fmtChunk(), dataChunk(2)}))
                                          << true << QStringList{"[processFile] Found unsuppoted chunk junk", found}
                                          << true << 2 << -1 << 0;
    QTest::addRow("second data chunk replaces the first")
        << toQByteArray(riff({fmtChunk(), dataChunk(4), dataChunk(6)})) << true << QStringList{found} << true << 6
        << -1 << 0;
    QTest::addRow("no data chunk") << toQByteArray(riff({fmtChunk()})) << true << QStringList{found} << true << -1
                                   << -1 << 0;
    // 5 - 4 = 1 is above zero, so the size test passes and a file without chunks loads with
    // formatChunk and dataChunk null.
    QTest::addRow("header only with RIFF size 5")
        << toQByteArray(riff({}, 5)) << true << QStringList{found} << false << -1 << -1 << 0;

    // RIFF size rules: size - 4 must be above 0 as a signed 32-bit number.
    QTest::addRow("RIFF size 4 is empty") << toQByteArray(withRiffSize(minimalFile(), 4)) << false
                                          << QStringList{empty, failed} << false << -1 << -1 << 0;
    // 0x80000003 - 4 is 0x7FFFFFFF, the largest positive signed 32-bit number. One more gives
    // 0x80000000, which is negative and is refused in the next row.
    QTest::addRow("RIFF size 2^31+3 accepted") << toQByteArray(withRiffSize(minimalFile(), 0x80000003u)) << true
                                               << QStringList{found} << true << 4 << -1 << 0;
    QTest::addRow("RIFF size 2^31+4 refused") << toQByteArray(withRiffSize(minimalFile(), 0x80000004u)) << false
                                              << QStringList{empty} << false << -1 << -1 << 0;
    QTest::addRow("RIFF size beyond the file") << toQByteArray(withRiffSize(minimalFile(), 1000)) << true
                                               << QStringList{found} << true << 4 << -1 << 0;
    // A RIFF size of 28 has room for the WAVE tag and one 16-byte fmt chunk (4 + 8 + 16), yet the
    // data chunk behind it must still be found.
    QTest::addRow("bytes after the RIFF size walked as chunks")
        << toQByteArray(withRiffSize(minimalFile(), 28)) << true << QStringList{found} << true << 4 << -1 << 0;

    QTest::addRow("not RIFF") << toQByteArray(minimalFile()).replace(0, 4, "RIFX")
                              << false << QStringList{notRiff, failed} << false << -1 << -1 << 0;
    QTest::addRow("8 bytes beginning with RIFF is not WAVE")
        << toQByteArray(truncated(minimalFile(), minimalFile().size() - 8)) << false
        << QStringList{"[processFile] Input file is not a WAVE file"} << false << -1 << -1 << 0;
    QTest::addRow("3 bytes") << QByteArray("RIF") << false << QStringList{notRiff} << false << -1 << -1 << 0;
    QTest::addRow("zero-length file") << QByteArray() << false << QStringList{notRiff, failed} << false << -1 << -1
                                      << 0;

    // Hostile files: every size is checked against what the file holds.
    QTest::addRow("huge data size")
        << toQByteArray(namedSeed("huge-data-size")) << false
        << QStringList{"[processFile] Chunk \"data\" needs 4294967280 bytes but only 16 remain in input file %1",
                       failed}
        << false << -1 << -1 << 0;
    // The size check must be made in more than 32 bits: 0x0AAAAAAB points of 24 bytes are
    // 4294967304 bytes, which cut to 32 bits is 8 and would pass as fitting into the 24 bytes
    // left.
    QTest::addRow("cue count 0x0AAAAAAB")
        << toQByteArray(namedSeed("cue-count-0x0AAAAAAB")) << false
        << QStringList{"[processFile] Chunk \"cue \" needs 4294967304 bytes but only 24 remain in input file %1"}
        << false << -1 << -1 << 0;
    QTest::addRow("cue with fewer points than counted")
        << toQByteArray(truncated(riff({fmtChunk(), cueChunk({{1, 0, 0}, {2, 5, 5}})}), 24)) << false
        << QStringList{"[processFile] Chunk \"cue \" needs 48 bytes but only 24 remain in input file %1"} << false
        << -1 << -1 << 0;
    QTest::addRow("truncated fmt") << toQByteArray(namedSeed("truncated-fmt")) << false
                                   << QStringList{"[processFile] Chunk \"fmt \" needs 16 bytes but only 10 remain "
                                                  "in input file %1"}
                                   << false << -1 << -1 << 0;
    // The chunk is complete at 8 bytes but too short for the 16 bytes of fixed fields, so it gets
    // a message of its own, unlike the truncated chunk above.
    QTest::addRow("fmt shorter than 16 bytes")
        << toQByteArray(riff({chunk("fmt ", samples(8)), dataChunk(4)})) << false
        << QStringList{"[processFile] Format chunk is shorter than 16 bytes: chunkDataSize 8", failed} << false << -1
        << -1 << 0;
    QTest::addRow("data size running past the end")
        << toQByteArray(truncated(minimalFile(), 1)) << false
        << QStringList{"[processFile] Chunk \"data\" needs 4 bytes but only 3 remain in input file %1"} << false
        << -1 << -1 << 0;
    // 24 is the 4-byte size field plus 20 bytes of fixed fields; cutting 10 leaves 14.
    QTest::addRow("ltxt fields cut short")
        << toQByteArray(truncated(riff({fmtChunk(), listChunk("adtl", {ltxtChunk(1, 5)})}), 10)) << false
        << QStringList{"[processFile] Chunk \"ltxt\" needs 24 bytes but only 14 remain in input file %1"} << false
        << -1 << -1 << 0;
    // Rounding 4294967295 up to an even number wraps to 0, so the test against the remaining bytes
    // must use the unrounded length: 4294967295 - 20 = 4294967275.
    QTest::addRow("ltxt text length past the end")
        << toQByteArray(namedSeed("ltxt-size-max")) << false
        << QStringList{"Start: to_odd - value=4294967295", "Finish: to_odd - result=0",
                       "[processFile] Chunk \"ltxt\" needs 4294967275 bytes but only 0 remain in input file %1"}
        << false << -1 << -1 << 0;
    QTest::addRow("labl text past the end")
        << toQByteArray(truncated(riff({listChunk("adtl", {lablChunk(1, "label")})}), 4)) << false
        << QStringList{"[processFile] Chunk \"labl\" needs 6 bytes but only 2 remain in input file %1"} << false
        << -1 << -1 << 0;
    // ltxt and labl records are stored inside a ListChunk, so before the first LIST there is
    // nowhere to put them. The walk goes on and still finds the data chunk.
    QTest::addRow("ltxt and labl before any LIST are skipped")
        << toQByteArray(namedSeed("ltxt-before-list")) << true
        << QStringList{"[processFile] listCount 0", "[processFile] Found LTXT chunk outside a LIST chunk, skipped",
                       "[processFile] Found LABL chunk outside a LIST chunk, skipped", found}
        << true << 4 << -1 << 0;
    // The contents of an unknown chunk are not needed, so a size of 0xFFFFFFFF with 3 bytes left
    // is no error, unlike an overrun in a data chunk.
    QTest::addRow("unknown chunk running past the end is skipped")
        << toQByteArray(riff({fmtChunk(), dataChunk(2), rawChunk("junk", 0xFFFFFFFFu, samples(3))})) << true
        << QStringList{"[processFile] Found unsuppoted chunk junk", found} << true << 2 << -1 << 0;
    // A chunk identifier takes 4 bytes; the 2 left over end the walk without failing the load.
    QTest::addRow("trailing bytes shorter than an identifier")
        << toQByteArray([] { Bytes b = minimalFile(); b.push_back('x'); b.push_back('y'); return b; }()) << true
        << QStringList{found} << true << 4 << -1 << 0;
    QTest::addRow("pad byte missing at the end of odd data")
        << toQByteArray(truncated(riff({fmtChunk(), dataChunk(3)}), 1)) << true << QStringList{found} << true << 3
        << -1 << 0;
}

void WaveReaderTest::openFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);
    QFETCH(QStringList, messages);
    QFETCH(bool, hasFormat);
    QFETCH(int, dataBytes);
    QFETCH(int, cuePoints);
    QFETCH(int, lists);

    const QString path = writeFile(file);
    LogCapture cap;
    WaveFilePtr waveFile = waveOpenFile(path.toStdString());
    for (const QString &message : messages) {
        // QString::arg warns when the text has no place marker, so it is called just for messages
        // that have one.
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(path) : message;
        QVERIFY2(cap.contains(expected), qPrintable(expected + "\n---\n" + cap.messages().join('\n')));
    }
    QCOMPARE(waveFile != nullptr, loads);
    if (!loads)
        return;
    QVERIFY(!waveFile->file); // closed once the walk succeeded
    QCOMPARE(QString::fromStdString(waveFile->fileName), path);
    QCOMPARE(waveFile->formatChunk != nullptr, hasFormat);
    // -1 keeps a missing chunk apart from an empty one. The stored size and the buffer length must
    // agree, also for odd data: 3, without the pad byte.
    QCOMPARE(waveFile->dataChunk ? int(u32(waveFile->dataChunk->chunkDataSize)) : -1, dataBytes);
    if (waveFile->dataChunk)
        QCOMPARE(int(waveFile->dataChunk->waveformData.size()), dataBytes);
    QCOMPARE(waveFile->cueChunk ? int(waveFile->cueChunk->cuePoints.size()) : -1, cuePoints);
    QCOMPARE(int(waveFile->listChunks.size()), lists);
}

// Text lengths follow from the sub-chunk size: ltxt has 20 bytes before its text, labl has 4. Byte
// arrays holding NUL are built with an explicit length, as the constructor would otherwise stop at
// the first NUL.
void WaveReaderTest::subChunkText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("isLtxt");
    QTest::addColumn<QByteArray>("text"); // the text buffer as read; empty: no text
    QTest::addColumn<QString>("textLine");

    const auto inList = [](const Bytes &sub) { return toQByteArray(riff({listChunk("adtl", {sub})})); };
    QTest::addRow("ltxt of size 20 has no text")
        << inList(ltxtChunk(1, 7)) << true << QByteArray() << "[processFile] LTXT text <skip>";
    // 21 - 20 = 1 byte of text, held in a buffer of 2 because the odd length is rounded up.
    QTest::addRow("ltxt of size 21 gets a 2-byte text") << inList(ltxtChunk(1, 7, 1)) << true
                                                        << QByteArray(2, '\0') << "[processFile] LTXT text ";
    QTest::addRow("labl of size 4 has no text")
        << inList(rawChunk("labl", 4, samples(4))) << false << QByteArray() << "[processFile] LABL text <skip>";
    QTest::addRow("labl n") << inList(lablChunk(3, "n")) << false << QByteArray("n\0", 2) << "[processFile] LABL text n";
    // 6 - 4 = 2 bytes, both letters. With no NUL in the buffer, the log line must stop at the
    // buffer's length.
    QTest::addRow("labl without terminator is read to its end")
        << inList(rawChunk("labl", 6, Bytes{3, 0, 0, 0, 'a', 'b'}))
        << false << QByteArray("ab") << "[processFile] LABL text ab";
}

void WaveReaderTest::subChunkText()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, isLtxt);
    QFETCH(QByteArray, text);
    QFETCH(QString, textLine);

    LogCapture cap;
    WaveFilePtr waveFile = waveOpenFile(writeFile(file).toStdString());
    QVERIFY(waveFile);
    QVERIFY2(cap.contains(textLine), qPrintable(cap.messages().join('\n')));
    QCOMPARE(waveFile->listChunks.size(), size_t(1));
    const ListChunk &list = waveFile->listChunks.front();
    // The sub-chunk must land in its own vector and leave the other one empty.
    QCOMPARE(list.ltxtChunks.size(), size_t(isLtxt ? 1 : 0));
    QCOMPARE(list.lablChunks.size(), size_t(isLtxt ? 0 : 1));
    const std::vector<char> &read = isLtxt ? list.ltxtChunks.front().text : list.lablChunks.front().text;
    QCOMPARE(QByteArray(read.data(), qsizetype(read.size())), text);
}

// failingBytes picks out an allocation by size alone, so a row works as long as no earlier
// allocation of the walk has that size. A change to a record's fields or to a log text can make
// the failure strike elsewhere.
void WaveReaderTest::allocationFailures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("failingBytes"); // size of the allocation that fails
    QTest::addColumn<QString>("message");

    const QString prefix = QStringLiteral("[processFile] Memory Allocation Error: Could not allocate memory for ");
    const QByteArray minimal = toQByteArray(minimalFile());
    // The armed size must not match a log line met first: the walk's own
    // lines for this label are 33, 40 and 41 bytes long.
    const QByteArray labelled = toQByteArray(riff({listChunk("adtl", {lablChunk(1, "label")})}));
    QTest::addRow("header") << minimal << int(sizeof(WaveHeader)) << prefix + "Wave File Header";
    QTest::addRow("format chunk") << minimal << int(sizeof(FormatChunk)) << prefix + "Wave File Format Chunk";
    QTest::addRow("data chunk") << minimal << int(sizeof(DataChunk)) << prefix + "Wave File Data Chunk";
    // The DataChunk record and its sample buffer share one message; 1001 bytes selects the buffer.
    QTest::addRow("sample bytes") << toQByteArray(riff({fmtChunk(), dataChunk(1001)})) << 1001
                                  << prefix + "Wave File Data Chunk";
    QTest::addRow("cue chunk") << toQByteArray(riff({cueChunk({{1, 0, 0}})})) << int(sizeof(CueChunk))
                               << prefix + "Wave File Cue Chunk";
    // Three points must be requested as one block. A vector that grows by doubling, 1, 2, 4, would
    // not ask for exactly three, and the armed failure would stay pending.
    QTest::addRow("cue points") << toQByteArray(riff({cueChunk({{1, 0, 0}, {2, 1, 1}, {3, 2, 2}})}))
                                << int(3 * sizeof(CuePoint)) << prefix + "Wave File Cue Chunk";
    QTest::addRow("LIST record") << labelled << int(sizeof(ListChunk)) << prefix + "Wave File LIST chunk";
    QTest::addRow("labl record") << labelled << int(sizeof(LablChunk)) << prefix + "Wave File LABL chunk";
    QTest::addRow("ltxt record") << toQByteArray(riff({listChunk("adtl", {ltxtChunk(1, 5)})}))
                                 << int(sizeof(LtxtChunk)) << prefix + "Wave File LTXT chunk";
}

// No memory for a record: a logged message and a null result, never an
// exception through the caller.
void WaveReaderTest::allocationFailures()
{
    QFETCH(QByteArray, file);
    QFETCH(int, failingBytes);
    QFETCH(QString, message);
    // The path and the capture are made before arming, because their own allocations could
    // otherwise use up the failure.
    const std::string path = writeFile(file).toStdString();
    LogCapture cap;
    failNextAllocationOf(size_t(failingBytes));
    WaveFilePtr waveFile = waveOpenFile(path);
    // Disarms before the checks below allocate. A true result would mean that no allocation had
    // the armed size, and the row would prove nothing.
    QVERIFY(!disarmAllocationFailure());
    QVERIFY(!waveFile);
    QVERIFY2(cap.contains(message), qPrintable(cap.messages().join('\n')));
    QVERIFY(cap.contains("Finish: waveOpenFile - result=failed"));
}

// Reads the records back field by field. The cue chunk takes 4 + 3 x 24 = 76 bytes, and its first
// point has ID 2, so an ID is not an index.
void WaveReaderTest::lessonRecords()
{
    LogCapture cap;
    WaveFilePtr waveFile = waveOpenFile(writeFile(toQByteArray(lessonFile())).toStdString());
    QVERIFY(waveFile);
    const CueChunk &cue = *waveFile->cueChunk;
    QCOMPARE(u32(cue.cuePointsCount), 3u);
    QCOMPARE(u32(cue.chunkDataSize), 76u);
    QCOMPARE(u32(cue.cuePoints[0].cuePointID), 2u);
    QCOMPARE(u32(cue.cuePoints[0].playOrderPosition), 20u);
    QCOMPARE(QByteArray(cue.cuePoints[0].dataChunkID, 4), QByteArray("data"));
    const ListChunk &list = waveFile->listChunks.front();
    QCOMPARE(QByteArray(list.typeID, 4), QByteArray("adtl"));
    QCOMPARE(list.ltxtChunks.size(), size_t(3));
    QCOMPARE(list.lablChunks.size(), size_t(3));
    QCOMPARE(u32(list.ltxtChunks[1].sampleLength), 20u);
    QCOMPARE(QByteArray(list.ltxtChunks[1].purposeID, 4), QByteArray("rgn "));
    QCOMPARE(waveText(list.lablChunks[2].text), std::string("t"));
    // The LIST size of 130 adds up as 4 for the type, 3 x 28 for the ltxt sub-chunks and 3 x 14
    // for the labl ones, whose 6 data bytes are the cue ID, a letter and its NUL. Identifiers are
    // four characters, so "cue " and "rgn " keep their trailing blank.
    for (const char *line : {"Found CUE POINT 0", "[processFile] Read CUE POINT cuePointID 2",
                             "[processFile] Read CUE POINT playOrderPosition 20",
                             "[processFile] Read CUE POINT dataChunkID data", "[processFile] Read CUE POINT frameOffset 40",
                             "[processFile] Read CUE chunkID cue ", "[processFile] Read CUE chunkDataSize 76",
                             "[processFile] Read LIST chunkID LIST", "[processFile] Read LIST chunkDataSize 130",
                             "[processFile] Found LTXT chunk", "[processFile] listCount 1",
                             "[processFile] LTXT dataSize 20", "[processFile] Read LTXT sampleLength 16",
                             "[processFile] Read LTXT purposeID rgn ", "[processFile] Read LTXT codePage 0",
                             "[processFile] Found LABL chunk", "[processFile] LABL dataSize 6",
                             "[processFile] LABL text p", "[processFile] Read LABL cuePointID 3"})
        QVERIFY2(cap.contains(QString::fromLatin1(line)), line);
}

void WaveReaderTest::unusablePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("missing file") << m_dir.filePath("missing.wav");
    // On Linux, fopen opens a directory for reading and the first read fails, so refusing it at
    // the open step takes an extra check.
    QTest::addRow("directory") << m_dir.path();
    // A FIFO would block an ordinary open until a writer appears.
    const QString fifo = m_dir.filePath("fifo.wav");
    // mkfifo fails on an existing name; the numbered names of writeFile do not clash with it. With
    // no writer, a blocking open would hang the row, not fail it.
    if (mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        qFatal("mkfifo failed");
    QTest::addRow("FIFO") << fifo;
}

void WaveReaderTest::unusablePaths()
{
    QFETCH(QString, path);
    LogCapture cap;
    QVERIFY(!waveOpenFile(path.toStdString()));
    QVERIFY(cap.contains("[waveOpenFile] Could not open input file " + path));
    QVERIFY(cap.contains("Finish: waveOpenFile - result=nullptr (file open failed)"));
}

// waveOpenHFile takes over the descriptor, so the test does not close fd after handing it over. A
// second close could hit an unrelated file that has since got the same number.
void WaveReaderTest::openDescriptor()
{
    const QString path = writeFile(toQByteArray(minimalFile()));
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    LogCapture cap;
    WaveFilePtr waveFile = waveOpenHFile(fd);
    QVERIFY(waveFile);
    QVERIFY(cap.contains(QStringLiteral("Start: wave OpenHFile - handle=%1").arg(fd)));
    QVERIFY(cap.contains("Finish: waveOpenHFile - result=success"));
    QVERIFY(waveFile->file); // kept open until waveCloseFile
    QVERIFY(waveFile->fileName.empty());
    // Releasing the record must close the stream. F_GETFD asks about the descriptor without
    // changing it and returns -1 once it is closed.
    waveFile.reset();
    QCOMPARE(fcntl(fd, F_GETFD), -1); // the descriptor went with the stream

    LogCapture badCap;
    QVERIFY(!waveOpenHFile(-1));
    QVERIFY(badCap.contains("[waveOpenHFile] Could not open input file null"));
    QVERIFY(badCap.contains("Finish: waveOpenHFile - result=nullptr (file open failed)"));

    // A read error names the file as "null" when it came from a descriptor.
    const int dirFd = open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    // A directory descriptor can be turned into a stream, but reading it fails. The error thus
    // comes from the walk, with result=failed, while -1 is refused at the open step with
    // result=nullptr.
    LogCapture dirCap;
    QVERIFY(!waveOpenHFile(dirFd));
    QVERIFY(dirCap.contains("[processFile] Error reading input file null"));
    QVERIFY(dirCap.contains("Finish: waveOpenHFile - result=failed"));
}

// The whole log is compared, so closing null may write these two lines and nothing else.
void WaveReaderTest::closeNull()
{
    LogCapture cap;
    waveCloseFile(nullptr);
    QCOMPARE(cap.messages(), (QStringList{"Start: waveCloseFile", "Finish: waveCloseFile - waveFile was nullptr"}));
}

void WaveReaderTest::cloneFile()
{
    WaveFilePtr source = waveOpenFile(writeFile(toQByteArray(lessonFile())).toStdString());
    QVERIFY(source);
    LogCapture cap;
    WaveFilePtr copy = waveCloneFile(source.get());
    QVERIFY(copy);
    QVERIFY(cap.contains("Start: initWaveFile"));
    QVERIFY(cap.contains("Finish: initWaveFile"));
    // The path is not taken over from the source, although the records are.
    QVERIFY(copy->fileName.empty());
    QCOMPARE(u32(copy->header->chunkDataSize), u32(source->header->chunkDataSize));
    QCOMPARE(littleEndianBytesToUInt16(copy->formatChunk->blockAlign), uint16_t(2));
    QCOMPARE(copy->dataChunk->waveformData, source->dataChunk->waveformData);
    QCOMPARE(copy->cueChunk->cuePoints.size(), size_t(3));
    QCOMPARE(u32(copy->cueChunk->cuePoints[2].frameOffset), 40u);
    QCOMPARE(copy->listChunks.size(), size_t(1));
    QCOMPARE(waveText(copy->listChunks[0].lablChunks[0].text), std::string("p"));
    QCOMPARE(u32(copy->listChunks[0].ltxtChunks[2].sampleLength), 8u);
    // Nothing is shared: changing the source leaves the copy as it was.
    source->dataChunk->waveformData[0] = 99;
    source->listChunks[0].lablChunks[0].text[0] = 'x';
    QCOMPARE(copy->dataChunk->waveformData[0], char(1));
    QCOMPARE(waveText(copy->listChunks[0].lablChunks[0].text), std::string("p"));
}

// Parts must be copied by their own counts: 2 cue points, 1 label and no ltxt. A loop over labels
// or ltxt records driven by the cue count would run past the end here. The missing format chunk
// must stay null.
void WaveReaderTest::cloneIncompleteSource()
{
    // A cue chunk with more points than the first list has labels, and no format.
    WaveFilePtr source = waveOpenFile(
        writeFile(toQByteArray(riff({dataChunk(2), cueChunk({{1, 0, 0}, {2, 1, 1}}),
                                     listChunk("adtl", {lablChunk(1, "n")})})))
            .toStdString());
    QVERIFY(source);
    WaveFilePtr copy = waveCloneFile(source.get());
    QVERIFY(copy);
    QVERIFY(!copy->formatChunk);
    QCOMPARE(copy->cueChunk->cuePoints.size(), size_t(2));
    QCOMPARE(copy->listChunks[0].lablChunks.size(), size_t(1));
    QVERIFY(copy->listChunks[0].ltxtChunks.empty());
    QVERIFY(!waveCloneFile(nullptr));
}

// The log is opened lazily and truncated then; opening it now keeps a stale
// application.log from an earlier run from shifting the first capture.
void WaveReaderTest::initTestCase()
{
    FileLogger::getInstance().reopen();
}

// The expected values are whole sample numbers held as doubles, not scaled to the range -1 to 1.
// Bytes are little-endian, so 00 80 is 0x8000, which as a signed 16-bit number is -32768.
void WaveReaderTest::sampleConversion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<QList<double>>("samples");
    QTest::addRow("16-bit most negative") << QByteArray("\x00\x80", 2) << 16 << QList<double>{-32768};
    // 5 bytes hold two full samples; the fifth is dropped.
    QTest::addRow("16-bit incomplete last sample ignored")
        << QByteArray("\x01\x00\xFF\x7F\x05", 5) << 16 << QList<double>{1, 32767};
    // 8-bit WAV samples are unsigned with silence at 128, so 128 is subtracted: 0 gives -128, 255
    // gives 127.
    QTest::addRow("8-bit unsigned around 128") << QByteArray("\x00\xFF\x80", 3) << 8 << QList<double>{-128, 127, 0};
    // Bit 23 is the sign: FF FF FF would be 16777215 unless that bit is spread upwards, giving -1.
    // The first two samples have a lower byte of 0x80 and must stay positive, which catches bytes
    // widened as signed numbers.
    QTest::addRow("24-bit") << QByteArray("\x80\x00\x00\x00\x80\x00\xFF\xFF\xFF\x00\x00\x80", 12) << 24
                            << QList<double>{128, 32768, -1, -8388608};
    QTest::addRow("32-bit") << QByteArray("\xFF\xFF\xFF\xFF\x00\x00\x00\x80", 8) << 32
                            << QList<double>{-1, -2147483648.0};
    QTest::addRow("no bytes") << QByteArray() << 16 << QList<double>{};
    // An unsupported depth gives an empty result and a message, not an exception.
    QTest::addRow("12 bits unsupported") << QByteArray("\x01\x02", 2) << 12 << QList<double>{};
    QTest::addRow("0 bits unsupported") << QByteArray("\x01\x02", 2) << 0 << QList<double>{};
}

void WaveReaderTest::sampleConversion()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, bitDepth);
    QFETCH(QList<double>, samples);
    LogCapture cap;
    const std::vector<double> values = waveformDataToVector({bytes.constData(), size_t(bytes.size())},
                                                            uint16_t(bitDepth));
    QCOMPARE(QList<double>(values.begin(), values.end()), samples);
    QVERIFY(cap.contains(QStringLiteral("Start: waveformDataToVector - byteSize=%1, bitDepth=%2")
                             .arg(bytes.size())
                             .arg(bitDepth)));
    QVERIFY(cap.contains(QStringLiteral("Finish: waveformDataToVector - samples.size=%1").arg(samples.size())));
    const bool supported = bitDepth == 8 || bitDepth == 16 || bitDepth == 24 || bitDepth == 32;
    // The two texts differ by the colon: a supported depth logs "bit depth16", an unsupported one
    // "Unsupported bit depth:12". Exactly one of them must appear.
    QCOMPARE(cap.contains(QStringLiteral("bit depth%1").arg(bitDepth)), supported);
    QCOMPARE(cap.contains(QStringLiteral("Unsupported bit depth:%1").arg(bitDepth)), !supported);
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(WaveReaderTest)
#include "tst_wavereader.moc"
