/*
 * Keeps the toolbar's buttons in one constant table, whose row order is the order callers get.
 */
#include "shell/main_toolbar.h"

#include <array>

namespace {

const std::array kButtons{
    ToolbarButtonRow{"new", u"新作"},
    ToolbarButtonRow{"mopen", u"開く"},
    ToolbarButtonRow{"uwagaki", u"上書き保存"},
    ToolbarButtonRow{"mprint", u"印刷"},
    ToolbarButtonRow{"cut", u"切り取り"},
    ToolbarButtonRow{"copy", u"コピー"},
    ToolbarButtonRow{"hari", u"貼り付け"},
    ToolbarButtonRow{"undo", u"元に戻す"},
    ToolbarButtonRow{"redo", u"やり直し"},
    ToolbarButtonRow{"www", u"ブラウザでプレビュー"},
};

}  // namespace

// The span points into the table, which has static storage, so it stays valid after the return.
std::span<const ToolbarButtonRow> MainToolbarButtons() { return kButtons; }
