#include "document/codec_pieces.h"

#include <algorithm>

namespace codec {

namespace {

// Below this a piece is not worth a thread of its own.
constexpr qsizetype kMinimumPiece = 4 << 20;
constexpr unsigned kMostPieces = 8;

qsizetype PiecesWanted(qsizetype size)
{
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    return std::min<qsizetype>({processors, kMostPieces, std::max<qsizetype>(1, size / kMinimumPiece)});
}

// Pieces per decoding thread, and the least bytes a piece of a decoding has.
constexpr qsizetype kPiecesPerThread = 4;
constexpr qsizetype kMinimumDecodedPiece = 1 << 20;

}  // namespace

std::vector<std::pair<qsizetype, qsizetype>> TextPieces(QStringView text)
{
    const qsizetype n = text.size();
    // A character is two bytes or more of the file.
    const qsizetype wanted = PiecesWanted(2 * n);
    std::vector<std::pair<qsizetype, qsizetype>> pieces;
    qsizetype start = 0;
    for (qsizetype k = 1; k < wanted; ++k) {
        const qsizetype lineBreak = text.indexOf(QChar(kLineBreak), std::max(start, n * k / wanted));
        if (lineBreak < 0)
            break;
        pieces.push_back({start, lineBreak + 1});
        start = lineBreak + 1;
    }
    pieces.push_back({start, n});
    return pieces;
}

size_t DecodingThreads(QByteArrayView bytes, size_t pieces)
{
    return size_t(std::min<qsizetype>(PiecesWanted(bytes.size()), qsizetype(pieces)));
}

std::vector<QByteArrayView> PiecesAfterLineFeeds(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    const qsizetype threads = PiecesWanted(n);
    const qsizetype wanted = threads == 1 ? 1 : std::min(threads * kPiecesPerThread, n / kMinimumDecodedPiece);
    std::vector<QByteArrayView> pieces;
    qsizetype start = 0;
    for (qsizetype k = 1; k < wanted; ++k) {
        const qsizetype lineFeed = bytes.indexOf('\n', std::max(start, n * k / wanted));
        if (lineFeed < 0)
            break;
        pieces.push_back(bytes.sliced(start, lineFeed + 1 - start));
        start = lineFeed + 1;
    }
    pieces.push_back(bytes.sliced(start));
    return pieces;
}

}  // namespace codec
