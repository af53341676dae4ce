/*
 * Builds wave records in memory, saves them with saveWaveFile into a temporary folder and compares
 * the resulting files byte for byte with chunks put together by the fixtures. A LogCapture created
 * before a save shows which chunks the writer reports and which errors it meets. Failure cases
 * cover paths that cannot be opened, a full device, a data size larger than its bytes, and records
 * that cannot be built. The tests share one folder, so files that must not collide need different
 * names. The lesson test also reads its file back through the reader and the service.
 */
#include "failingallocation.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavechunkbuilders.h"
#include "services/helpers/wavereader.h"
#include "services/helpers/wavewriter.h"
#include "services/wavfileservice.h"
#include "wavqtfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <limits>
#include <system_error>

using namespace wavfixture;

// Test data columns carry their values as QVariant, so std::errc needs a metatype before addColumn
// and QFETCH use it.
Q_DECLARE_METATYPE(std::errc)

namespace {

// The header starts with the sample byte count alone; makeWaveFile replaces it with the full RIFF
// size, so 16000 becomes 16036.
WaveFilePtr makeTake(const Bytes &samples, uint16_t bits = 16)
{
    return makeWaveFile(makeWaveHeader(uint32_t(samples.size())), makeFormatChunk(1, 8000, bits),
                        makeDataChunk(samples), nullptr, {}, {});
}

// 1000 sample bytes with two regions at 100 and 500 [samples], 50 and 80 long.
WaveFilePtr makeLesson(const Bytes &samples)
{
    // The arrays run in parallel: index 0 is the region at 100 with length 50 and the first label.
    // Their counts must agree or no file is made.
    const uint32_t positions[] = {100, 500};
    const uint32_t lengths[] = {50, 80};
    const std::string labels[] = {"n", "n"};
    return makeWaveFileFromRawData(samples, 1, 8000, 16, positions, lengths, labels);
}

} // namespace

class WaveWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void take_data();
    void take();
    void lessonFromRawData();
    void listWithoutSubChunksIsNotWritten();
    void saveFailures_data();
    void saveFailures();
    void fullDiskIsReported();
    void inconsistentDataChunkIsNotOverRead();
    void makeWaveFileRefusals();

private:
    QTemporaryDir m_dir;
};

void WaveWriterTest::take_data()
{
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("fileSize");
    // A file is 44 bytes plus the samples: 12 for the RIFF header, 24 for the format chunk and 8
    // for the data chunk's own header.
    QTest::addRow("one second of 16-bit mono") << 16000 << 16 << 16044;
    QTest::addRow("no samples") << 0 << 16 << 44;
    // RIFF chunks start at even offsets, so 44 + 3 = 47 is padded to 48. The RIFF size counts the
    // pad byte as well and is 40.
    QTest::addRow("3 bytes of 8-bit get a pad byte") << 3 << 8 << 48;
}

void WaveWriterTest::take()
{
    QFETCH(int, byteCount);
    QFETCH(int, bits);
    QFETCH(int, fileSize);
    // The qualifier is needed because the new variable already hides the function of the same name
    // inside its own initialiser.
    const Bytes samples = wavfixture::samples(size_t(byteCount));
    const QString path = m_dir.filePath(QStringLiteral("take-%1.wav").arg(byteCount));

    LogCapture cap;
    WaveFilePtr waveFile = makeTake(samples, uint16_t(bits));
    QVERIFY(waveFile);
    // The RIFF size leaves out the 8 bytes of its own identifier and size field.
    QCOMPARE(littleEndianBytesToUInt32(waveFile->header->chunkDataSize), uint32_t(fileSize - 8));
    QVERIFY(saveWaveFile(waveFile.get(), path.toStdString()));

    // Byte for byte: header, "fmt " 16, "data" and the samples; no cue, no LIST.
    const QByteArray expected = toQByteArray(riff({chunk("fmt ", fmtBody(1, 1, 8000, uint16_t(bits))),
                                                   chunk("data", samples)}));
    QCOMPARE(readAll(path).size(), fileSize);
    QCOMPARE(readAll(path), expected);
    QVERIFY(!QFile::exists(path + ".part"));
    QVERIFY(cap.contains("Start: saveWaveFile - filePath=" + path));
    QVERIFY(cap.contains("[saveWaveFile] Write HEADER chunk"));
    QVERIFY(cap.contains("[saveWaveFile] Write FMT chunk"));
    QVERIFY(cap.contains("[saveWaveFile] Write DATA chunk"));
    QVERIFY(cap.contains("Finish: saveWaveFile"));
    QVERIFY(!cap.containsPart("Error"));
    QVERIFY(!cap.containsPart("CUE"));
    QVERIFY(!cap.containsPart("Write LIST chunkID")); // the list holds no sub-chunk
}

void WaveWriterTest::lessonFromRawData()
{
    const Bytes samples = wavfixture::samples(1000);
    WaveFilePtr lesson = makeLesson(samples);
    QVERIFY(lesson);
    // With chunk headers: 4 for the type, 24 format, 1008 data, 60 cue and 96 list bytes.
    QCOMPARE(littleEndianBytesToUInt32(lesson->header->chunkDataSize), 1192u);
    // A 4-byte count and two cue points of 24 bytes each.
    QCOMPARE(littleEndianBytesToUInt32(lesson->cueChunk->chunkDataSize), 52u);
    // 4 for the list type, two ltxt entries of 28 and two labl entries of 14.
    QCOMPARE(littleEndianBytesToUInt32(lesson->listChunks.front().chunkDataSize), 88u);

    const QString path = m_dir.filePath("lesson.wav");
    LogCapture cap;
    QVERIFY(saveWaveFile(lesson.get(), path.toStdString()));
    // Identifiers are given from 1 in the order of the positions, and within the list all lengths
    // come before all labels.
    const QByteArray expected = toQByteArray(riff(
        {fmtChunk(), chunk("data", samples), cueChunk({{1, 100, 100}, {2, 500, 500}}),
         listChunk("adtl", {ltxtChunk(1, 50), ltxtChunk(2, 80), lablChunk(1, "n"), lablChunk(2, "n")})}));
    QCOMPARE(readAll(path), expected);
    // Labels are numbered from zero on their own, not after the two ltxt entries. The label size 6
    // is a 4-byte identifier, the letter and its terminating zero.
    for (const char *line : {"[saveWaveFile] Write CUE chunk", "[saveWaveFile] Write CUE chunkDataSize 52",
                             "[saveWaveFile] Write CUE POINT 1", "[saveWaveFile] Write CUE POINT playOrderPosition 500",
                             "[saveWaveFile] Write CUE POINT dataChunkID data", "[saveWaveFile] Write LIST chunk",
                             "[saveWaveFile] Write LIST typeID adtl", "[saveWaveFile] Write LTXT chunk 1",
                             "[saveWaveFile] Write LTXT purposeID rgn ", "[saveWaveFile] LTXT text <skip>",
                             "[saveWaveFile] Write LABL chunk 0", "[saveWaveFile] Write LABL chunkDataSize 6",
                             "[saveWaveFile] Write LABL text n"})
        QVERIFY2(cap.contains(QString::fromLatin1(line)), line);

    // Round trip through the reader and the service.
    WaveFilePtr reread = waveOpenFile(path.toStdString());
    QVERIFY(reread);
    const std::vector<CuePointData> cues = WavFileService::readCuePoints(reread.get());
    QCOMPARE(cues.size(), size_t(2));
    QCOMPARE(cues[1].id, 2u);
    QCOMPARE(cues[1].position, 500u);
    QCOMPARE(cues[1].length, 80u);
    QCOMPARE(cues[1].label, std::string("n"));
    QCOMPARE(cues[1].type, NUCLEUS);
    QCOMPARE(reread->dataChunk->waveformData, samples);
}

void WaveWriterTest::listWithoutSubChunksIsNotWritten()
{
    WaveFilePtr waveFile = makeWaveFile(makeWaveHeader(0), makeFormatChunk(1, 8000, 16), makeDataChunk(Bytes(4)),
                                        makeCueChunk({makeCuePoint(1, 2, 0, 0, 2)}), {}, {});
    // Type 4, format 24, data 8 + 4 and cue 8 + 4 + 24 give 76. The record does hold a list, but
    // as an empty one it must not add to the size, or the header would promise bytes that are not
    // in the file.
    QCOMPARE(littleEndianBytesToUInt32(waveFile->header->chunkDataSize), 4u + 24 + 12 + 36);
    QCOMPARE(waveFile->listChunks.size(), size_t(1));
    const QString path = m_dir.filePath("nolist.wav");
    QVERIFY(saveWaveFile(waveFile.get(), path.toStdString()));
    QCOMPARE(readAll(path).size(), 84);
    QVERIFY(!readAll(path).contains("LIST"));
}

void WaveWriterTest::saveFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::errc>("cause");
    QTest::addRow("folder missing") << m_dir.filePath("missing/take.wav") << std::errc::no_such_file_or_directory;
    QFile plain(m_dir.filePath("plain"));
    if (!plain.open(QIODevice::WriteOnly))
        qFatal("cannot make plain file");
    QTest::addRow("below a regular file") << m_dir.filePath("plain/take.wav") << std::errc::not_a_directory;
    QTest::addRow("empty path") << QString() << std::errc::no_such_file_or_directory;
}

void WaveWriterTest::saveFailures()
{
    QFETCH(QString, path);
    QFETCH(std::errc, cause);
    WaveFilePtr waveFile = makeTake(samples(8));
    LogCapture cap;
    // Starts with a cause that no row expects, so a save that left the variable alone would fail
    // the comparison below.
    std::error_code error = std::make_error_code(std::errc::interrupted);
    QVERIFY(!saveWaveFile(waveFile.get(), path.toStdString(), error));
    QVERIFY(cap.contains("[saveWaveFile] Could not open output file " + path));
    QVERIFY(!cap.contains("Finish: saveWaveFile"));
    QCOMPARE(error, std::make_error_code(cause));
    if (!path.isEmpty())
        QVERIFY(!QFile::exists(path) && !QFile::exists(path + ".part"));

    // The same file saves once the path is possible, and the cause is cleared.
    const QString possible = m_dir.filePath("possible.wav");
    QVERIFY(saveWaveFile(waveFile.get(), possible.toStdString(), error));
    QVERIFY(!error);
}

// A full disk shows when the buffered bytes are flushed: the cause is the
// system's, not a guess.
void WaveWriterTest::fullDiskIsReported()
{
    WaveFilePtr waveFile = makeTake(samples(8));
    // The record is given a stream that is already open. The 52 bytes of this take fit in its
    // buffer, so the single writes succeed and the error appears on closing.
    waveFile->file.reset(std::fopen("/dev/full", "wb"));
    if (!waveFile->file)
        QSKIP("no /dev/full on this system");
    const LogCapture cap;
    std::error_code error;
    QVERIFY(!saveWaveFile(waveFile.get(), "/dev/full", error));
    QCOMPARE(error, std::make_error_code(std::errc::no_space_on_device));
    QVERIFY(cap.contains("[saveWaveFile] Error closing output file /dev/full"));
}

void WaveWriterTest::inconsistentDataChunkIsNotOverRead()
{
    // A size that claims more than the record holds must not be written
    // from beyond its bytes; the earlier file of that name survives.
    const QString path = m_dir.filePath("inconsistent.wav");
    QVERIFY(saveWaveFile(makeTake(samples(8)).get(), path.toStdString()));
    const QByteArray before = readAll(path);

    WaveFilePtr waveFile = makeTake(samples(8));
    // The chunk now claims 4096 bytes but holds 8. The save must fail as a whole, not shorten the
    // chunk to what is there.
    uint32ToLittleEndianBytes(4096, waveFile->dataChunk->chunkDataSize);
    LogCapture cap;
    QVERIFY(!saveWaveFile(waveFile.get(), path.toStdString()));
    QVERIFY(cap.contains("[saveWaveFile] Size data chunk (waveformData) 4096"));
    QVERIFY(cap.contains("[saveWaveFile] Error writing data chunk (waveformData) to output file"));
    QCOMPARE(readAll(path), before);
    QVERIFY(!QFile::exists(path + ".part"));
}

void WaveWriterTest::makeWaveFileRefusals()
{
    QVERIFY(!makeWaveFile(nullptr, makeFormatChunk(1, 8000, 16), nullptr, nullptr, {}, {}));

    // A data size near 4 GiB would wrap the 32-bit RIFF size.
    auto data = makeDataChunk(Bytes(2));
    // The size is 4294967285. Adding the 4 type bytes, the 24-byte format chunk and the 8-byte
    // data header gives 4294967321, which would wrap to 25.
    uint32ToLittleEndianBytes(std::numeric_limits<uint32_t>::max() - 10, data->chunkDataSize);
    QVERIFY(!makeWaveFile(makeWaveHeader(0), makeFormatChunk(1, 8000, 16), std::move(data), nullptr, {}, {}));

    // No memory for the list: null, not an exception.
    auto header = makeWaveHeader(0);
    auto format = makeFormatChunk(1, 8000, 16);
    // Armed only after header and format exist, so that the failing allocation is one made inside
    // makeWaveFile.
    failNextAllocationOf(sizeof(ListChunk));
    QVERIFY(!makeWaveFile(std::move(header), std::move(format), nullptr, nullptr, {}, {}));
    // False shows that the armed failure was used up, so the null result above came from it.
    QVERIFY(!disarmAllocationFailure());

    // Two positions but one length: the second region would have no length to read, so nothing is
    // built.
    const uint32_t positions[] = {1, 2};
    const uint32_t lengths[] = {1};
    const std::string labels[] = {"n", "n"};
    LogCapture cap;
    QVERIFY(!makeWaveFileFromRawData(samples(4), 1, 8000, 16, positions, lengths, labels));
    QVERIFY(cap.contains("makeWaveFileFromRawData: positions, lengths and labels differ in count"));
}

// The log is opened lazily and truncated then; opening it now keeps a stale
// application.log from an earlier run from shifting the first capture.
void WaveWriterTest::initTestCase()
{
    FileLogger::getInstance().reopen();
}

QTEST_GUILESS_MAIN(WaveWriterTest)
#include "tst_wavewriter.moc"
