#include "shell/main_toolbar.h"

#include <array>

namespace {

const std::array kButtons{
    ToolbarButtonSpec{"new", u"新規作成"},
    ToolbarButtonSpec{"mopen", u"開く"},
    ToolbarButtonSpec{"uwagaki", u"上書き保存"},
    ToolbarButtonSpec{"mprint", u""},
    ToolbarButtonSpec{"cut", u""},
    ToolbarButtonSpec{"copy", u""},
    ToolbarButtonSpec{"hari", u""},
    ToolbarButtonSpec{"undo", u"元に戻す"},
    ToolbarButtonSpec{"www", u"ブラウザーでプレビュー"},
};

}  // namespace

std::span<const ToolbarButtonSpec> MainToolbarButtons() { return kButtons; }
