#include "shell/main_toolbar.h"

#include <array>

namespace {

const std::array kButtons{
    ToolbarButtonRow{"new", u"新規作成"},
    ToolbarButtonRow{"mopen", u"開く"},
    ToolbarButtonRow{"uwagaki", u"上書き保存"},
    ToolbarButtonRow{"mprint", u""},
    ToolbarButtonRow{"cut", u""},
    ToolbarButtonRow{"copy", u""},
    ToolbarButtonRow{"hari", u""},
    ToolbarButtonRow{"undo", u"元に戻す"},
    ToolbarButtonRow{"www", u"ブラウザーでプレビュー"},
};

}  // namespace

std::span<const ToolbarButtonRow> MainToolbarButtons() { return kButtons; }
