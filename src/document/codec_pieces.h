#pragma once
// Decoding a large file on several threads. The bytes are cut just after a
// LF, which is never part of a character in UTF-8 or CP932, so each piece
// decodes exactly as it would within the whole. Not for use outside document/.

#include "document/codec_internal.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace codec {

// The bytes cut into pieces for decoding: one piece when they are small,
// else several per thread that decodes them (so that the first ones are
// done, and moved into place, while later ones are still decoding), each
// ending just after a LF (the last one at the end of the bytes).
std::vector<QByteArrayView> PiecesAfterLineFeeds(QByteArrayView bytes);
// How many threads decode that many pieces of these bytes.
size_t DecodingThreads(QByteArrayView bytes, size_t pieces);

// Runs work(k) for k in 0 .. count - 1 side by side, and returns when all
// have finished.
template <typename Work>
void RunSideBySide(size_t count, Work&& work)
{
    std::vector<std::jthread> threads;
    for (size_t k = 1; k < count; ++k)
        threads.emplace_back(work, k);
    if (count > 0)
        work(size_t(0));
}

// The text cut, like the bytes above, into ranges [first, second) for
// writing side by side, each ending just after a line break.
std::vector<std::pair<qsizetype, qsizetype>> TextPieces(QStringView text);

// Decodes bytes into out piece by piece, the pieces side by side.
// decode(piece, to, result) writes at most one unit per byte of the piece,
// starting at to, and returns how many it wrote; each piece has its own
// result. Returns, for each piece in order, the index in out where its units
// begin and its result.
template <typename Result, typename Decode>
std::vector<std::pair<qsizetype, Result>> DecodeInPieces(QByteArrayView bytes, QString& out, Decode&& decode)
{
    const std::vector<QByteArrayView> pieces = PiecesAfterLineFeeds(bytes);
    const size_t count = pieces.size();
    out.resize(bytes.size());
    char16_t* const begin = UnitsOf(out);
    std::vector<std::pair<qsizetype, Result>> results(count);
    std::vector<qsizetype> written(count);
    std::vector<std::atomic<bool>> decoded(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < count;) {
            written[k] = decode(pieces[k], begin + (pieces[k].data() - bytes.data()), results[k].second);
            decoded[k].store(true, std::memory_order_release);
            decoded[k].notify_one();
        }
    };
    qsizetype used = 0;
    {
        std::vector<std::jthread> threads;
        if (count == 1)
            work();
        else
            for (size_t t = DecodingThreads(bytes, count); t > 0; --t)
                threads.emplace_back(work);
        // Each piece wrote where its bytes start; the gaps are closed here,
        // piece by piece in order, while later pieces are still decoding. A
        // piece moves only into room that it and the pieces before it held.
        for (size_t k = 0; k < count; ++k) {
            decoded[k].wait(false, std::memory_order_acquire);
            const qsizetype from = pieces[k].data() - bytes.data();
            if (from != used)
                std::memmove(begin + used, begin + from, size_t(written[k]) * sizeof(char16_t));
            results[k].first = used;
            used += written[k];
        }
    }
    out.resize(used);
    return results;
}

}  // namespace codec
