#pragma once

#include <QTextBlockUserData>

// Everything the editor keeps per line of the text area. A block has a single
// user-data slot, so every per-block fact (the line-end model's exceptions,
// the highlighter's state carried from line to line) lives in this one class.
class BlockData : public QTextBlockUserData {
public:
};
