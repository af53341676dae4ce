/*
 * Checks the WAV chunk builders and the little-endian conversions against fixed bytes and sizes.
 * The builders store numbers as raw byte fields, which most tests decode with those same
 * conversions, so a failure in the byte-order test makes the other results doubtful. Slots with a
 * _data partner run once per row. The log is reopened before the first test because one test
 * compares the exact messages written. The last test makes chosen allocations fail and expects a
 * null result.
 */
#include "failingallocation.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavechunkbuilders.h"

#include <QTest>

#include <limits>

namespace {

// The size is explicit because a chunk ID need not end in a zero and a field may contain zeros, so
// reading up to the first zero could run on or stop early.
QByteArray bytesOf(const char *field, int size)
{
    return QByteArray(field, size);
}

// Keeps trailing zeros, so the label tests can check how many terminators were stored.
QByteArray bytesOf(const std::vector<char> &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

uint32_t u32(const char *bytes)
{
    return littleEndianBytesToUInt32(bytes);
}

uint16_t u16(const char *bytes)
{
    return littleEndianBytesToUInt16(bytes);
}

} // namespace

class WaveFormatTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test recognises this slot by its name and calls it before the first test, wherever it is
    // declared.
    void initTestCase();
    void byteOrder();
    void toOdd_data();
    void toOdd();
    void header();
    void formatChunk_data();
    void formatChunk();
    void dataChunkCopiesBytes();
    void cueChunk();
    void labelText_data();
    void labelText();
    void ltxtChunk();
    void listChunk();
    void buildersWithoutMemory();
};

void WaveFormatTest::byteOrder()
{
    // Literal bytes come first, because a round trip alone would also pass if both directions
    // swapped bytes the same way. Here 0x2C + 0x01 * 256 = 44 + 256 = 300.
    const char bytes[4] = {0x2C, 0x01, 0x00, 0x00};
    QCOMPARE(littleEndianBytesToUInt32(bytes), 300u);
    QCOMPARE(HostEndianness.load(), 1); // recorded on first use on this little-endian host

    char out16[2];
    uint16ToLittleEndianBytes(300, out16);
    QCOMPARE(bytesOf(out16, 2), QByteArray("\x2C\x01", 2));
    QCOMPARE(littleEndianBytesToUInt16(out16), uint16_t(300));

    // All four bytes differ and have their top bit set, so a misplaced byte or a sign-extended
    // char changes the result.
    char out32[4];
    uint32ToLittleEndianBytes(0xA1B2C3D4u, out32);
    QCOMPARE(bytesOf(out32, 4), QByteArray("\xD4\xC3\xB2\xA1", 4));
    QCOMPARE(littleEndianBytesToUInt32(out32), 0xA1B2C3D4u);
}

// Despite the name, odd values go up to the next even number and even values stay: 5 gives 6, 6
// stays 6.
void WaveFormatTest::toOdd_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<uint>("result");
    QTest::addRow("0") << 0u << 0u;
    QTest::addRow("1") << 1u << 2u;
    QTest::addRow("5") << 5u << 6u;
    QTest::addRow("6") << 6u << 6u;
    QTest::addRow("7") << 7u << 8u;
    QTest::addRow("largest wraps to 0") << std::numeric_limits<uint32_t>::max() << 0u;
}

void WaveFormatTest::toOdd()
{
    QFETCH(uint, value);
    QFETCH(uint, result);
    // Capture starts just before the call. The whole list is compared, so one extra or reordered
    // message fails the row.
    LogCapture cap;
    QCOMPARE(to_odd(value), result);
    QCOMPARE(cap.messages(), (QStringList{QStringLiteral("Start: to_odd - value=%1").arg(value),
                                          QStringLiteral("Finish: to_odd - result=%1").arg(result)}));
}

void WaveFormatTest::header()
{
    // 1192 is 0x04A8, stored as A8 04 00 00. Comparing the 12 bytes as one block also pins the
    // field order and rules out padding between fields.
    const auto header = makeWaveHeader(1192);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(header.get()), 12), QByteArray("RIFF\xA8\x04\0\0WAVE", 12));
}

// Block align is channels times whole bytes per sample, and the byte rate is that times the fixed
// 8000 Hz: stereo 24 bit gives 2 * 3 = 6 and 6 * 8000 = 48000.
void WaveFormatTest::formatChunk_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("blockAlign");
    QTest::addColumn<uint>("byteRate");
    QTest::addRow("mono 16 bit") << 1 << 16 << 2 << 16000u;
    QTest::addRow("stereo 24 bit") << 2 << 24 << 6 << 48000u;
    QTest::addRow("mono 8 bit") << 1 << 8 << 1 << 8000u;
    // 12 / 8 drops its remainder and gives 1 byte, yet the bits field must still read 12.
    QTest::addRow("12 bits count as one byte") << 1 << 12 << 1 << 8000u;
}

void WaveFormatTest::formatChunk()
{
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, blockAlign);
    QFETCH(uint, byteRate);
    const auto format = makeFormatChunk(uint16_t(channels), 8000, uint16_t(bits));
    QCOMPARE(bytesOf(format->chunkID, 4), QByteArray("fmt "));
    QCOMPARE(u32(format->chunkDataSize), 16u);
    QCOMPARE(u16(format->compressionCode), uint16_t(1));
    QCOMPARE(u16(format->numberOfChannels), uint16_t(channels));
    QCOMPARE(u32(format->sampleRate), 8000u);
    QCOMPARE(u32(format->averageBytesPerSecond), byteRate);
    QCOMPARE(u16(format->blockAlign), uint16_t(blockAlign));
    QCOMPARE(u16(format->significantBitsPerSample), uint16_t(bits));
}

void WaveFormatTest::dataChunkCopiesBytes()
{
    std::vector<char> samples{1, 2, 3};
    const auto data = makeDataChunk(samples);
    // Changing the source after the build proves that the chunk holds its own copy; a view of the
    // vector would now show 9.
    samples[0] = 9;
    QCOMPARE(bytesOf(data->chunkID, 4), QByteArray("data"));
    // An odd size is stored as it is, with no pad byte counted.
    QCOMPARE(u32(data->chunkDataSize), 3u);
    QCOMPARE(data->waveformData, (std::vector<char>{1, 2, 3}));
}

void WaveFormatTest::cueChunk()
{
    // Without points the size is still 4, for the count field itself.
    const auto empty = makeCueChunk({});
    QCOMPARE(u32(empty->chunkDataSize), 4u);
    QCOMPARE(u32(empty->cuePointsCount), 0u);
    QVERIFY(empty->cuePoints.empty());

    // Neighbouring values differ (500 and 501, 7 and 8), so swapped fields are caught.
    const auto cue = makeCueChunk({makeCuePoint(1, 100, 0, 0, 100), makeCuePoint(2, 500, 7, 8, 501)});
    QCOMPARE(bytesOf(cue->chunkID, 4), QByteArray("cue "));
    // 4 for the count plus 2 * 24, as a point is six fields of 4 bytes.
    QCOMPARE(u32(cue->chunkDataSize), 52u);
    QCOMPARE(u32(cue->cuePointsCount), 2u);
    const CuePoint &point = cue->cuePoints[1];
    QCOMPARE(u32(point.cuePointID), 2u);
    QCOMPARE(u32(point.playOrderPosition), 500u);
    QCOMPARE(bytesOf(point.dataChunkID, 4), QByteArray("data"));
    QCOMPARE(u32(point.chunkStart), 7u);
    QCOMPARE(u32(point.blockStart), 8u);
    QCOMPARE(u32(point.frameOffset), 501u);
}

// The size is 4 for the cue point ID plus the stored text. One zero follows an odd length and two
// an even one, so the text is terminated and even: "ab" takes 4 bytes, size 8.
void WaveFormatTest::labelText_data()
{
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<uint>("size");
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("odd length: one terminator") << true << QByteArray("n") << 6u << QByteArray("n\0", 2);
    QTest::addRow("even length: two zeros") << true << QByteArray("ab") << 8u << QByteArray("ab\0\0", 4);
    QTest::addRow("empty: two zeros") << true << QByteArray("") << 6u << QByteArray("\0\0", 2);
    QTest::addRow("no text") << false << QByteArray() << 4u << QByteArray();
}

void WaveFormatTest::labelText()
{
    QFETCH(bool, hasText);
    QFETCH(QByteArray, label);
    QFETCH(uint, size);
    QFETCH(QByteArray, text);
    // hasText separates an empty label, which stores two zeros, from an absent one, which stores
    // nothing. The label's length is 0 in both rows and could not tell them apart.
    const auto labl = hasText ? makeLablChunk(3, std::string_view(label.constData(), size_t(label.size())))
                              : makeLablChunk(3, std::nullopt);
    QCOMPARE(bytesOf(labl.chunkID, 4), QByteArray("labl"));
    QCOMPARE(u32(labl.chunkDataSize), size);
    QCOMPARE(u32(labl.cuePointID), 3u);
    QCOMPARE(bytesOf(labl.text), text);
}

void WaveFormatTest::ltxtChunk()
{
    const LtxtChunk plain = makeLtxtChunk(1, 800, 0, 0, 0, 0, std::nullopt);
    QCOMPARE(bytesOf(plain.chunkID, 4), QByteArray("ltxt"));
    // The fixed part is three 4-byte fields and four 2-byte ones, 12 + 8 = 20. Text adds to it:
    // "abc" and its zero give 24 below.
    QCOMPARE(u32(plain.chunkDataSize), 20u);
    QCOMPARE(u32(plain.sampleLength), 800u);
    QCOMPARE(bytesOf(plain.purposeID, 4), QByteArray("rgn "));
    QVERIFY(plain.text.empty());

    const LtxtChunk named = makeLtxtChunk(2, 5, 1, 2, 3, 4, "abc");
    QCOMPARE(u32(named.chunkDataSize), 24u);
    QCOMPARE(bytesOf(named.text), QByteArray("abc\0", 4));
    QCOMPARE(u16(named.country), uint16_t(1));
    QCOMPARE(u16(named.codePage), uint16_t(4));
}

void WaveFormatTest::listChunk()
{
    const ListChunk empty = makeListChunk({}, {});
    QCOMPARE(bytesOf(empty.chunkID, 4), QByteArray("LIST"));
    QCOMPARE(u32(empty.chunkDataSize), 4u);
    QCOMPARE(bytesOf(empty.typeID, 4), QByteArray("adtl"));
    QVERIFY(empty.ltxtChunks.empty() && empty.lablChunks.empty());

    std::vector<LtxtChunk> ltxt{makeLtxtChunk(1, 50, 0, 0, 0, 0, std::nullopt),
                                makeLtxtChunk(2, 80, 0, 0, 0, 0, std::nullopt)};
    std::vector<LablChunk> labl{makeLablChunk(1, "n"), makeLablChunk(2, "n")};
    const ListChunk list = makeListChunk(std::move(ltxt), std::move(labl));
    // The 8 is a sub-chunk's own ID and size field, which its chunkDataSize leaves out but the
    // list has to count.
    QCOMPARE(u32(list.chunkDataSize), 88u); // 4 + 2 * (20 + 8) + 2 * (6 + 8)
    QCOMPARE(list.ltxtChunks.size(), size_t(2));
    QCOMPARE(list.lablChunks.size(), size_t(2));
}

// A builder without memory for its record gives null instead of throwing.
// The arguments are made first: only the builder's own allocation may fail.
void WaveFormatTest::buildersWithoutMemory()
{
    const std::vector<char> samples(3);
    const std::vector<char> manySamples(1001);
    std::vector<CuePoint> points{makeCuePoint(1, 0, 0, 0, 0)};

    // Each step arms one failure by size, expects null, then disarms before the next, so no
    // pending failure can reach a later allocation.
    failNextAllocationOf(sizeof(WaveHeader));
    QVERIFY(!makeWaveHeader(36));
    QVERIFY(!disarmAllocationFailure());
    failNextAllocationOf(sizeof(FormatChunk));
    QVERIFY(!makeFormatChunk(1, 8000, 16));
    QVERIFY(!disarmAllocationFailure());
    failNextAllocationOf(sizeof(DataChunk));
    QVERIFY(!makeDataChunk(samples));
    QVERIFY(!disarmAllocationFailure());
    // The size of the sample buffer is armed here, so the copy of the samples fails rather than
    // the DataChunk record.
    failNextAllocationOf(manySamples.size());
    QVERIFY(!makeDataChunk(manySamples));
    QVERIFY(!disarmAllocationFailure());
    failNextAllocationOf(sizeof(CueChunk));
    QVERIFY(!makeCueChunk(std::move(points)));
    QVERIFY(!disarmAllocationFailure());
}

// The log is opened lazily and truncated then; opening it now keeps a stale
// application.log from an earlier run from shifting the first capture.
void WaveFormatTest::initTestCase()
{
    FileLogger::getInstance().reopen();
}

QTEST_GUILESS_MAIN(WaveFormatTest)
#include "tst_wavformat.moc"
