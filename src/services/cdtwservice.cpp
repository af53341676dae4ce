/*
 * Aligns a signal with a template by dynamic time warping and maps values and cue points through
 * the result. The constructor brings the streams of each side to one length; compute() then
 * weights the streams, runs the cost recurrence over blocks of frame distances and walks the
 * stored moves back into path. Three cost rows are kept at a time, while the moves of all cells
 * stay packed in memory until the path is built. The query methods read path, so they need a
 * finished compute(), and rescalePath() has to come before them when other frame rates are wanted.
 */
#include "services/cdtwservice.h"

#include "log/log.h"
#include "services/framedistancematrix.h"
#include "services/helpers/blockpipeline.h"
#include "services/helpers/pathwarp.h"
#include "services/helpers/vectorutils.h"

#include <algorithm>
#include <chrono>
#include <omp.h>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {

// Marks a cell no path can reach, and doubles as the cost reported when there is no alignment.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Names the predecessor of a cell: Diagonal advances both sides, Up advances the signal on the
// same template frame, Left advances the template on the same signal frame. The values must fit in
// the two bits that MoveMatrix keeps for each cell.
enum Move : unsigned char { Diagonal = 0, Up = 1, Left = 2 };

double acceptedCoefficient(double value, const char *name)
{
    // NaN fails the first comparison, so it is refused along with zero, negative and infinite
    // values.
    if (value > 0.0 && std::isfinite(value))
        return value;
    LOG_AS(Warning, "CDTWService") << "Refused step coefficient " << name << "=" << value << ", using 1";
    return 1.0;
}

// Coefficients are positive and finite (anything else is refused above), so
// an unreachable predecessor stays unreachable: +inf times a coefficient is
// +inf, never NaN.
double scaled(double coefficient, double cost)
{
    return coefficient * cost;
}

using Clock = std::chrono::system_clock;

double millisecondsSince(Clock::time_point start)
{
    // Counts in nanoseconds and divides, which keeps fractions: 1,500,000 ns gives 1.5 ms.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()) /
           1e6;
}

std::size_t frameDimension(const CDTWService::Stream &stream)
{
    return stream.empty() ? 0 : stream.front().size();
}

} // namespace

// Four moves to a byte, each row starting on a byte: the matrix is written
// once, a row at a time, and a quarter of the memory is a quarter of the
// pages to fault in.
class CDTWService::MoveMatrix
{
public:
    // The stride rounds up to whole bytes, so 5 columns take 2 bytes. The zero fill matters
    // because setRow() ORs the last columns into their byte.
    MoveMatrix(std::size_t rows, std::size_t columns)
        : m_stride((columns + 3) / 4)
        , m_bits(rows * m_stride, 0)
    {
    }

    // moves holds one move per column.
    void setRow(std::size_t row, const unsigned char *moves, std::size_t columns)
    {
        unsigned char *bits = m_bits.data() + row * m_stride;
        for (std::size_t byte = 0; byte < columns / 4; ++byte) {
            const unsigned char *four = moves + 4 * byte;
            bits[byte] = static_cast<unsigned char>(four[0] | (four[1] << 2) | (four[2] << 4) | (four[3] << 6));
        }
        // Packs the columns left over after the groups of four. With 6 columns, byte 0 is already
        // full and columns 4 and 5 go into byte 1 at shifts 0 and 2. As this ORs into what is
        // there, a row may be written once only.
        for (std::size_t column = columns - columns % 4; column < columns; ++column)
            bits[column / 4] = static_cast<unsigned char>(bits[column / 4] | (moves[column] << (2 * (column % 4))));
    }

    unsigned char at(std::size_t row, std::size_t column) const
    {
        // Reverses the packing of setRow(): column 6 is read from byte 1 of the row, shifted down
        // by 4 and cut to two bits.
        return static_cast<unsigned char>((m_bits[row * m_stride + column / 4] >> (2 * (column % 4))) & 3);
    }

private:
    std::size_t m_stride;
    std::vector<unsigned char> m_bits;
};

// One signal frame's row of the recurrence: accumulated costs, the start
// each carries, and the move that reached each cell.
struct CDTWService::CostRow
{
    // A new row is unreachable everywhere, which is just what row 0 needs for its columns above 0:
    // no template frame can be matched before the first signal frame.
    explicit CostRow(std::size_t width)
        : cost(width, kInfinity)
        , start(width, -1)
        , moves(width, Diagonal)
    {
    }

    // Column 0 of row j: the free start may begin at any signal frame.
    void begin(int j, bool fixed)
    {
        // With a fixed start the infinity closes column 0 of this row, so the zero that
        // runRecurrence() puts into row 0 is the only way in. Otherwise the zero makes entering
        // here free of charge.
        cost[0] = fixed ? kInfinity : 0.0;
        start[0] = fixed ? -1 : j - 1;
    }

    // Cell k from the row above and this row's cell k - 1.
    void relax(const CostRow &above, const double *distances, std::size_t k, const Steps &steps)
    {
        relaxCell(above.cost.data(), above.start.data(), cost.data(), start.data(), moves.data(), distances, k, steps);
    }

    // The same on bare arrays that alias nothing: the moves are bytes, and a
    // byte store through a pointer that may alias would make the compiler
    // reload every cost and vector pointer after it. Ties keep the diagonal,
    // then the left. (Branch-free selects were tried: faster on random
    // distances, a third slower on sung takes, where the winner is
    // predictable.)
    static void relaxCell(const double *__restrict aboveCost, const int *__restrict aboveStart,
                          double *__restrict cost, int *__restrict start, unsigned char *__restrict moves,
                          const double *__restrict distances, std::size_t k, const Steps &steps)
    {
        // The coefficients multiply the accumulated cost of the predecessor, not the local
        // distance, so they compound along a path. The cell to the left must be finished already,
        // as must both cells of the row above.
        const double diagonal = scaled(steps.match, aboveCost[k - 1]);
        const double left = scaled(steps.deletion, cost[k - 1]);
        const double up = scaled(steps.insertion, aboveCost[k]);
        const bool fromLeft = left < diagonal;
        double best = fromLeft ? left : diagonal;
        int from = fromLeft ? start[k - 1] : aboveStart[k - 1];
        unsigned char move = fromLeft ? Left : Diagonal;
        // Up has to beat the better of the other two strictly. With all coefficients 1, a diagonal
        // of 2, a left of 2 and an up of 1.5, the diagonal wins the tie and then loses to up; a
        // distance of 0.5 makes the cell's cost 2.0.
        const bool fromUp = up < best;
        best = fromUp ? up : best;
        from = fromUp ? aboveStart[k] : from;
        move = fromUp ? static_cast<unsigned char>(Up) : move;
        // Column k stands for template frame k - 1, since column 0 is the border before the first
        // frame; hence the shifted index into the distances.
        cost[k] = distances[k - 1] + best;
        start[k] = from;
        moves[k] = move;
    }

    std::vector<double> cost;
    std::vector<int> start;
    std::vector<unsigned char> moves;
};

CDTWService::CDTWService(Side templateStreams, Side signalStreams, std::vector<double> weights, double matchCoef,
                         double insertionCoef, double deletionCoef, std::vector<double> templateMask,
                         std::vector<double> signalMask, bool useFixedStartEnd)
    : templateStreams(std::move(templateStreams))
    , signalStreams(std::move(signalStreams))
    , weights(std::move(weights))
    , matchCoef(acceptedCoefficient(matchCoef, "matchCoef"))
    , insertionCoef(acceptedCoefficient(insertionCoef, "insertionCoef"))
    , deletionCoef(acceptedCoefficient(deletionCoef, "deletionCoef"))
    , useFixedStartEnd(useFixedStartEnd)
    , minFinalCost(kInfinity)
    , normalizedFinalCost(kInfinity)
    , templateMask(std::move(templateMask))
    , signalMask(std::move(signalMask))
{
    // Has to wait until the streams and masks have been moved into the members, because it works
    // on those and not on the parameters.
    normalizeData();
}

// Resamples each dimension as a series of its own over the frames. Frame 0 fixes the number of
// dimensions: shorter frames count as zero in the missing ones, and extra values of longer frames
// are dropped. An empty stream or a target of 0 gives the stream back unchanged.
CDTWService::Stream CDTWService::scaleStream(const Stream &stream, std::size_t targetFrames)
{
    if (stream.empty() || targetFrames == 0)
        return stream;
    const std::size_t dims = stream.front().size();
    Stream result(targetFrames, Frame(dims, 0.0));
    std::vector<double> series(stream.size());
    for (std::size_t d = 0; d < dims; ++d) {
        for (std::size_t f = 0; f < stream.size(); ++f)
            series[f] = d < stream[f].size() ? stream[f][d] : 0.0;
        const std::vector<double> resampled =
            VectorUtils::linearInterpolation(series, static_cast<int>(targetFrames));
        // Bounded by both lengths, so a shorter interpolation result leaves the remaining frames
        // at zero.
        for (std::size_t k = 0; k < targetFrames && k < resampled.size(); ++k)
            result[k][d] = resampled[k];
    }
    return result;
}

namespace {

void maskInPlace(CDTWService::Stream &stream, const std::vector<double> &mask)
{
    // Frames past the end of the mask keep their values, and an empty mask changes nothing.
    const std::size_t masked = std::min(mask.size(), stream.size());
    for (std::size_t f = 0; f < masked; ++f) {
        // A frame of another length than frame 0 is masked over the values
        // it has.
        for (double &value : stream[f])
            value *= mask[f];
    }
}

} // namespace

CDTWService::Stream CDTWService::applyMask(const Stream &stream, const std::vector<double> &mask)
{
    Stream result = stream;
    maskInPlace(result, mask);
    return result;
}

// Gives all streams of a side the frame count of stream 0, which lets one frame index address
// every stream. Each call multiplies the masks in again, so the single call from the constructor
// is the one to rely on.
void CDTWService::normalizeData()
{
    const auto normalizeSide = [](Side &side, std::vector<double> &mask, const char *name) {
        if (side.empty())
            return;
        const std::size_t frames = side.front().size();
        // The mask is brought to stream 0's length once, before the loop, and then fits every
        // stream after its own resampling.
        if (!mask.empty())
            mask = VectorUtils::linearInterpolation(mask, static_cast<int>(frames));
        // Starts at 1 because stream 0 sets the timeline and is neither resampled nor masked.
        for (std::size_t i = 1; i < side.size(); ++i) {
            if (side[i].size() != frames) {
                const std::size_t old = side[i].size();
                side[i] = scaleStream(side[i], frames);
                LOG_DEBUG << "Scaled stream " << name << " " << i << " from " << old << " to " << frames
                          << " frames";
            }
            // In place: a copy of a spectrum stream is megabytes of fresh
            // allocations.
            maskInPlace(side[i], mask);
        }
    };
    normalizeSide(templateStreams, templateMask, "template");
    normalizeSide(signalStreams, signalMask, "signal");
}

double CDTWService::calculateDistance(const Frame &a, const Frame &b) const
{
    // Uses the scale table that prepareWeights() builds during compute().
    return FrameDistanceMatrix::frameDistance(a, b, dimensionScale);
}

double CDTWService::calculateDistance(int templateFrame, int signalFrame) const
{
    double sum = 0.0;
    const auto t = static_cast<std::size_t>(templateFrame);
    const auto j = static_cast<std::size_t>(signalFrame);
    // streamCount is 0 until compute() has prepared the weights, so an earlier call returns 0.
    for (std::size_t s = 0; s < streamCount; ++s) {
        const Stream &a = templateStreams[s];
        const Stream &b = signalStreams[s];
        if (t < a.size() && j < b.size())
            sum += streamWeights[s] * calculateDistance(a[t], b[j]);
    }
    return sum;
}

void CDTWService::prepareWeights()
{
    // Streams are compared in pairs, so surplus streams on the longer side are ignored.
    streamCount = std::min(templateStreams.size(), signalStreams.size());
    streamWeights.assign(streamCount, 0.0);
    const double count = static_cast<double>(streamCount);
    // A missing weight counts as 1, and dividing by the stream count keeps costs comparable
    // between different numbers of streams. Three streams with the single weight 2 get 2/3, 1/3
    // and 1/3.
    for (std::size_t s = 0; s < streamCount; ++s)
        streamWeights[s] = (s < weights.size() ? weights[s] : 1.0) / count;
    std::size_t maxDimension = 0;
    for (std::size_t s = 0; s < streamCount; ++s)
        maxDimension = std::max(maxDimension, frameDimension(templateStreams[s]));
    // One entry more than the largest dimension, so the table can be indexed by the dimension
    // itself; entry 4 holds 0.5. The sizes are taken from frame 0 of the template streams.
    dimensionScale.assign(maxDimension + 1, 1.0);
    for (std::size_t d = 1; d <= maxDimension; ++d)
        dimensionScale[d] = 1.0 / std::sqrt(static_cast<double>(d));
}

// Runs the recurrence over all signal frames and leaves the moves in the matrix and the best end
// in the members. Rows are signal frames and columns template frames, both shifted by one for the
// border.
void CDTWService::runRecurrence(MoveMatrix &moves)
{
    const int m = static_cast<int>(templateStreams.front().size());
    const int n = static_cast<int>(signalStreams.front().size());
    const auto width = static_cast<std::size_t>(m) + 1;
    // Three rows are enough: the last finished one and the two that relaxRows() fills together.
    CostRow rows[3] = {CostRow(width), CostRow(width), CostRow(width)};
    CostRow *above = &rows[0];
    // The corner before both first frames costs nothing; the rest of row 0 stays unreachable.
    above->cost[0] = 0.0;
    const Steps steps{matchCoef, deletionCoef, insertionCoef};

    // The distances are filled a block of signal frames at a time into a
    // small ring of reused buffers, so no m x n block of fresh memory is ever
    // touched; other threads fill the next blocks while this one runs the
    // recurrence over the last (instead of idling between fills).
    const FrameDistanceMatrix matrix(templateStreams, signalStreams, streamWeights, dimensionScale);
    constexpr std::size_t kBlockRows = 24; // even: row pairs never straddle two blocks
    const auto frames = static_cast<std::size_t>(n);
    const std::size_t blockSize = kBlockRows * static_cast<std::size_t>(m);
    // Rounds up, so 50 signal frames make 3 blocks of 24, 24 and 2 rows.
    const std::size_t blocks = (frames + kBlockRows - 1) / kBlockRows;
    // As many threads as OpenMP would take (OMP_NUM_THREADS, the affinity
    // mask), at most one a block.
    const std::size_t threads =
        matrix.usesThreads() ? std::min(blocks, static_cast<std::size_t>(std::max(1, omp_get_max_threads()))) : 1;
    // Two slots more than threads, so that fills can run ahead of the recurrence, but never more
    // slots than blocks. The ring's size thus depends on the thread count and not on the length of
    // the signal.
    const std::size_t slots = std::min(blocks, threads + 2);
    std::vector<double> ring(slots * blockSize);
    const auto firstRow = [](std::size_t block) { return block * kBlockRows; };
    const auto endRow = [frames](std::size_t block) { return std::min(frames, (block + 1) * kBlockRows); };

    const auto start = Clock::now();
    // The first callback fills a block's distances and depends on no other block. The second has
    // to see the blocks in ascending order and one at a time, because above carries the last row
    // of one block into the next. The calling thread is one of the threads, hence threads - 1
    // helpers.
    BlockPipeline::run(
        blocks, slots, threads - 1,
        [&](std::size_t block, std::size_t slot) {
            matrix.fillRowsSerial(firstRow(block), endRow(block), ring.data() + slot * blockSize);
        },
        [&](std::size_t block, std::size_t slot) {
            const auto begin = Clock::now();
            above = relaxRows(rows, above, ring.data() + slot * blockSize, firstRow(block), endRow(block), steps,
                              moves);
            m_timings.loop += millisecondsSince(begin);
        });
    // What is left of the elapsed time after the recurrence is filling or waiting. This relies on
    // compute() having reset the loop time to zero beforehand.
    m_timings.distances = millisecondsSince(start) - m_timings.loop;
}

// Advances the recurrence through one block, two rows at a time where possible, and swaps the
// roles of the three rows by pointer so that no costs are copied.
CDTWService::CostRow *CDTWService::relaxRows(CostRow (&rows)[3], CostRow *above, const double *block,
                                             std::size_t first, std::size_t last, const Steps &steps,
                                             MoveMatrix &moves)
{
    const int n = static_cast<int>(signalStreams.front().size());
    const std::size_t width = above->cost.size();
    const std::size_t m = width - 1;
    for (std::size_t signalFrame = first; signalFrame < last;) {
        const int j = static_cast<int>(signalFrame) + 1;
        const double *distances = block + (signalFrame - first) * m;
        // Picks a row that is not above, whose costs are still needed as predecessors.
        CostRow *row = above == &rows[0] ? &rows[1] : &rows[0];
        row->begin(j, useFixedStartEnd);
        if (signalFrame + 1 < last) {
            // Two signal frames at once, the second one cell behind: their
            // cells depend on each other only through the row between, so
            // the two chains of dependent additions overlap.
            CostRow *next = &rows[3 - (above - rows) - (row - rows)];
            next->begin(j + 1, useFixedStartEnd);
            const double *nextDistances = distances + m;
            // Gives the first row its head start of one cell. In step k below, the second row's
            // cell k - 1 then reads cells k - 2 and k - 1 of the first row, both already final.
            row->relax(*above, distances, 1, steps);
            for (std::size_t k = 2; k < width; ++k) {
                row->relax(*above, distances, k, steps);
                next->relax(*row, nextDistances, k - 1, steps);
            }
            // The second row is still one cell short when the loop ends. With a single template
            // frame the loop does not run at all and this fills the row's only cell.
            next->relax(*row, nextDistances, width - 1, steps);
            // The rows are finished in signal order, since finishRow() appends to
            // signalStreamDistances and lets the earlier of two equal ends win.
            finishRow(*row, j, n, moves);
            finishRow(*next, j + 1, n, moves);
            above = next;
            signalFrame += 2;
        } else {
            // Reached for the last row of a block with an odd number of rows, which can only be
            // the final block.
            for (std::size_t k = 1; k < width; ++k)
                row->relax(*above, distances, k, steps);
            finishRow(*row, j, n, moves);
            above = row;
            signalFrame += 1;
        }
    }
    return above;
}

// Stores the moves of a completed row and considers its last column, where the whole template has
// been matched, as the end of the alignment.
void CDTWService::finishRow(const CostRow &row, int j, int n, MoveMatrix &moves)
{
    const std::size_t width = row.cost.size();
    moves.setRow(static_cast<std::size_t>(j), row.moves.data(), width);
    const double finalCost = row.cost[width - 1];
    signalStreamDistances.push_back(finalCost);
    if (useFixedStartEnd) {
        // With a fixed end only the last signal frame may close the alignment, whatever the
        // earlier rows cost.
        if (j == n) {
            minFinalCost = finalCost;
            bestStartIndex = row.start[width - 1];
            bestEndIndex = n - 1;
        }
    } else if (finalCost < minFinalCost) {
        // The strict comparison keeps the earliest of equal ends, and an infinite cost never
        // replaces the initial one, so the indices stay at -1 if nothing was reachable. The
        // minimum carries over from the constructor, which is why an object serves one compute().
        minFinalCost = finalCost;
        bestStartIndex = row.start[width - 1];
        bestEndIndex = j - 1;
    }
}

// Follows the moves from the best end back to the border and records one signal frame for each
// template frame.
void CDTWService::backtrack(const MoveMatrix &moves)
{
    const int m = static_cast<int>(templateStreams.front().size());
    path.clear();
    // Rows of the move matrix count from 1, with row 0 as the border, so the end index is shifted
    // by one.
    int j = bestEndIndex + 1;
    // No end (every final cost unreachable): no path, so nothing downstream
    // treats the take as aligned.
    if (j <= 0 || !(minFinalCost < kInfinity))
        return;
    std::vector<int> reversed;
    reversed.reserve(static_cast<std::size_t>(m));
    int k = m;
    while (j > 0 && k > 0) {
        switch (moves.at(static_cast<std::size_t>(j), static_cast<std::size_t>(k))) {
        case Diagonal:
            // Both moves that leave a template column record the signal frame, and Up records
            // none. If (3,2) holds Up and (2,2) and (1,1) hold Diagonal, the frames noted are 1
            // and 0, the path is {0, 1} and signal frame 2 is passed over. A template frame
            // spanning several signal frames thus keeps the first of them.
            reversed.push_back(j - 1);
            --j;
            --k;
            break;
        case Left:
            reversed.push_back(j - 1);
            --k;
            break;
        default:
            --j;
            break;
        }
    }
    // Template frames still open when the walk reaches row 0 go to signal frame 0, so a path that
    // is built has exactly m entries.
    reversed.insert(reversed.end(), static_cast<std::size_t>(k), 0);
    path.assign(reversed.rbegin(), reversed.rend());
}

void CDTWService::compute()
{
    const auto begin = Clock::now();
    LOG_DEBUG << "Start: CDTWService::compute";
    if (templateStreams.empty() || signalStreams.empty() || templateStreams.front().empty() ||
        signalStreams.front().empty()) {
        LOG_WARNING << "CDTWService::compute - Empty data provided";
        return;
    }
    const int m = static_cast<int>(templateStreams.front().size());
    const int n = static_cast<int>(signalStreams.front().size());
    LOG_DEBUG << "CDTWService::compute - template length (m)=" << m << ", signal length (n)=" << n;

    // The loop time is summed up block by block, so it has to start from zero.
    m_timings = Timings();
    Timings &time = m_timings;
    auto phase = Clock::now();
    // Must come before the recurrence, which takes the stream weights and the dimension scale from
    // the members.
    prepareWeights();
    time.precompute = millisecondsSince(phase);
    LOG_DEBUG << "CDTWService::compute - Precomputation: " << time.precompute << " ms";

    try {
        phase = Clock::now();
        // One row and one column more than there are frames, for the borders. 1000 by 1000 frames
        // take 1001 rows of 251 bytes. The allocation lies inside the try block, so running out of
        // memory here ends as no alignment.
        MoveMatrix moves(static_cast<std::size_t>(n) + 1, static_cast<std::size_t>(m) + 1);
        signalStreamDistances.clear();
        signalStreamDistances.reserve(static_cast<std::size_t>(n));
        time.init = millisecondsSince(phase);

        phase = Clock::now();
        runRecurrence(moves);
        LOG_DEBUG << "CDTWService::compute - Distance matrix computation: " << time.distances << " ms";
        LOG_DEBUG << "CDTWService::compute - Initialization: " << time.init << " ms";
        LOG_DEBUG << "CDTWService::compute - DP loop: " << time.loop << " ms";

        phase = Clock::now();
        backtrack(moves);
        time.path = millisecondsSince(phase);
        LOG_DEBUG << "CDTWService::compute - Path reconstruction: " << time.path << " ms";

        phase = Clock::now();
        // Assigning an empty matrix frees the large one now, so its release is measured as
        // cleanup.
        moves = MoveMatrix(0, 0);
        time.cleanup = millisecondsSince(phase);
        LOG_DEBUG << "CDTWService::compute - Cleanup: " << time.cleanup << " ms";
    } catch (const std::bad_alloc &) {
        LOG_CRITICAL << "CDTWService::compute - Not enough memory for " << m << " x " << n
                     << " frames, no alignment";
        // Memory may run out after some rows have already set an end or appended costs, so every
        // result goes back to its no-alignment value.
        bestStartIndex = -1;
        bestEndIndex = -1;
        minFinalCost = kInfinity;
        normalizedFinalCost = kInfinity;
        path.clear();
        signalStreamDistances.clear();
        return;
    }

    // Cost per hundred frames of both lengths together, which makes takes of different length
    // comparable: a cost of 20 over 100 and 300 frames gives 5. An infinite cost stays infinite.
    normalizedFinalCost = m + n > 0 ? minFinalCost / (m + n) * 100.0 : kInfinity;
    time.total = millisecondsSince(begin);
    LOG_DEBUG << "Finish: CDTWService::compute - bestStartIndex=" << bestStartIndex
              << ", bestEndIndex=" << bestEndIndex << ", minFinalCost=" << minFinalCost
              << ", normalizedFinalCost=" << normalizedFinalCost;
    LOG_DEBUG << "CDTWService::compute - Total: " << time.total << " ms"
              << " (precompute: " << time.precompute << "ms, distMatrix: " << time.distances
              << "ms, init: " << time.init << "ms, dpLoop: " << time.loop << "ms, pathRecon: " << time.path
              << "ms, cleanup: " << time.cleanup << "ms)";
}

// Resamples the path by index and scales the signal frames it holds. The entries are read as
// frames of stream 0, so this fits the path that compute() left, not one already rescaled.
void CDTWService::rescalePath(int templateFrames, int signalFrames)
{
    if (path.empty() || templateFrames <= 0 || signalFrames <= 0 || signalStreams.empty())
        return;
    const auto m = static_cast<long long>(path.size());
    const auto n = static_cast<long long>(signalStreams.front().size());
    if (m == templateFrames && n == signalFrames)
        return;
    std::vector<int> rescaled(static_cast<std::size_t>(templateFrames));
    for (long long t = 0; t < templateFrames; ++t) {
        // Integer arithmetic in long long rounds down and keeps the products from overflowing an
        // int. Going from 100 to 50 template frames, entry 10 reads old entry 20; if that holds
        // frame 40 of 200 and the new signal has 100 frames, the result is 20.
        const long long source = std::min(m - 1, t * m / templateFrames);
        const long long frame = std::max(0, path[static_cast<std::size_t>(source)]);
        rescaled[static_cast<std::size_t>(t)] =
            static_cast<int>(std::min<long long>(signalFrames - 1, n > 0 ? frame * signalFrames / n : 0));
    }
    path = std::move(rescaled);
}

std::vector<double> CDTWService::applyPathToVector(const std::vector<double> &values, int targetLength) const
{
    LOG_DEBUG << "Start: CDTWService::applyPathToVector - input size=" << values.size()
              << ", targetLength=" << targetLength;
    if (targetLength <= 0 || path.empty() || values.empty())
        return {};
    std::vector<double> result = pathwarp::apply(path, values, targetLength);
    LOG_DEBUG << "Finish: CDTWService::applyPathToVector - transformed size=" << result.size();
    return result;
}

std::vector<CuePointData> CDTWService::applyPathToCuePoints(const std::vector<CuePointData> &cuePoints) const
{
    LOG_DEBUG << "Start: CDTWService::applyPathToCuePoints - cuePoints size=" << cuePoints.size();
    if (path.empty() || cuePoints.empty())
        return {};
    const auto last = static_cast<long long>(path.size()) - 1;
    std::vector<CuePointData> mapped;
    mapped.reserve(cuePoints.size());
    for (const CuePointData &cue : cuePoints) {
        // Read as signed, so a stored 4294967295 becomes -1 and is clamped to the first template
        // frame below.
        const auto position = static_cast<long long>(static_cast<int32_t>(cue.position));
        const auto length = static_cast<long long>(static_cast<int32_t>(cue.length));
        const long long a = std::max(0LL, std::min(position, last));
        // The end is mapped as a point of its own, and the new length is the distance between the
        // two mapped points. With the path {3, 5, 6, 9}, a cue at 1 of length 5 is cut to the
        // entries 1 and 3 and becomes position 5 with length 4.
        const long long b = std::max(0LL, std::min(position + length, last));
        const int first = path[static_cast<std::size_t>(a)];
        const int second = path[static_cast<std::size_t>(b)];
        // Ordering the two frames keeps the unsigned length from wrapping around, even if the path
        // ran backwards.
        const int lo = std::min(first, second);
        const int hi = std::max(first, second);
        // Starts from a full copy, so the label and all other fields survive the mapping.
        CuePointData copy = cue;
        copy.position = static_cast<uint32_t>(lo);
        copy.length = static_cast<uint32_t>(hi - lo);
        LOG_DEBUG << "  CuePoint '" << cue.label << "': template=[" << a << ", " << b << "] -> signal=[" << lo
                  << ", " << hi << "] -> mapped=[" << copy.position << ", length=" << copy.length << "]";
        mapped.push_back(std::move(copy));
    }
    LOG_DEBUG << "Finish: CDTWService::applyPathToCuePoints - transformed size=" << mapped.size();
    return mapped;
}
