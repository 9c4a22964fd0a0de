#include "document/codec_pieces.h"

#include <algorithm>

namespace codec {

namespace {

// Below this a piece is not worth a thread of its own.
constexpr qsizetype kMinimumPiece = 4 << 20;
constexpr unsigned kMostPieces = 8;

}  // namespace

std::vector<QByteArrayView> piecesAfterLineFeeds(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype wanted = std::min<qsizetype>({processors, kMostPieces, std::max<qsizetype>(1, n / kMinimumPiece)});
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
