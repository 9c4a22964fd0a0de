/*
 * Keeps a web page in step with the document through two single-shot timers: text or path changes
 * lead to Refresh, which hands the marked text to the engine, and caret moves lead to CaretMoved,
 * which scrolls the page. The engine is created by the first Refresh that finds the pane not
 * hidden; until then caret moves do nothing. Offsets in both directions count in the document's
 * text, which ties the caret to the attributes MarkedPage writes. While the pane is hidden,
 * changes only set stale_, and setVisible catches up.
 */
#include "preview/preview_panel.h"

#include "editor/editor.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"
#include "platform/platform.h"
#include "preview/marked_page.h"
#include "preview/preview_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <unistd.h>

namespace {

constexpr int kCaretQuietMs = 120;  // the caret stands still this long before the pane follows

// The engine's module: installed below the program's folder, or where the
// build made it when the program runs from its build folder.
QString ModulePath(Editor& editor)
{
    const QString installed = QDir(editor.platform.ProgramFolder()).filePath(QStringLiteral(POMURO_PREVIEW_MODULE));
    if (QFileInfo(installed).isFile())
        return QDir::cleanPath(installed);
    return QStringLiteral(POMURO_PREVIEW_MODULE_BUILT);
}

}  // namespace

bool EngineSandboxRefuses(bool root, bool disableSandboxSet, const QString& chromiumFlags)
{
    // Flags are compared as whole words: "--a --no-sandbox" turns the sandbox off,
    // "--no-sandbox-x" does not.
    const bool sandboxOff = disableSandboxSet || chromiumFlags.split(u' ', Qt::SkipEmptyParts).contains(QStringLiteral("--no-sandbox"));
    return root && !sandboxOff;
}

PreviewPanel::PreviewPanel(Editor& editor, TextArea& text, QWidget* parent)
    : RememberedDock(QStringLiteral("ライブプレビュー"), editor, text, settings::Preview, parent)
{
    setObjectName(QStringLiteral("PreviewPanel"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    notice_ = new QWidget(body);
    auto* bar = new QHBoxLayout(notice_);
    bar->setContentsMargins(4, 2, 4, 2);
    noticeText_ = new QLabel(QStringLiteral("プレビューが応答しません"), notice_);
    noticeText_->setObjectName(QStringLiteral("PreviewNotice"));
    reload_ = new QPushButton(QStringLiteral("再読み込み"), notice_);
    reload_->setObjectName(QStringLiteral("PreviewReload"));
    reload_->setAutoDefault(false);
    bar->addWidget(noticeText_, 1);
    bar->addWidget(reload_);
    notice_->hide();
    layout->addWidget(notice_);
    missing_ = new QLabel(body);
    missing_->setWordWrap(true);
    missing_->hide();
    layout->addWidget(missing_);
    setWidget(body);

    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &PreviewPanel::Refresh);
    caretQuiet_.setSingleShot(true);
    caretQuiet_.setInterval(kCaretQuietMs);
    connect(&caretQuiet_, &QTimer::timeout, this, &PreviewPanel::CaretMoved);
    // Each change only restarts a timer: nothing reads the text per key.
    connect(&text_, &QPlainTextEdit::textChanged, this, [this] {
        stale_ = true;
        if (!isHidden())
            quiet_.start();
    });
    // The path is the base of relative addresses, so a new one needs a new page even when the text
    // is the same.
    connect(&editor_.state, &SharedState::SavedPathChanged, this, [this] {
        stale_ = true;
        if (!isHidden())
            quiet_.start();
    });
    connect(&text_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (engine_ && !isHidden())
            caretQuiet_.start();
    });
    connect(reload_, &QPushButton::clicked, this, [this] {
        if (engine_)
            engine_->Reload();
    });
}

PreviewPanel::~PreviewPanel() = default;

bool PreviewPanel::StartEngine()
{
    // A failure is remembered: later calls return false without trying again, and the text in
    // missing_ stays.
    if (engine_ || engineFailed_)
        return engine_ != nullptr;
    // Checked before the module is loaded, since the engine would end the program instead of
    // reporting an error.
    if (EngineSandboxRefuses(::geteuid() == 0, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                             qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"))) {
        engineFailed_ = true;
        missing_->setText(QStringLiteral("管理者（root）として実行しているため、ライブプレビューは表示できません。"
                                         "プレビューの安全のための仕組み（サンドボックス）が root では動かないためです。"));
        missing_->show();
        return false;
    }
    QLibrary module(ModulePath(editor_));
    // resolve loads the library itself and gives null on failure, so one test covers a missing
    // file, a missing function and a failed creation.
    const auto create = reinterpret_cast<CreatePreviewEngineFunction>(module.resolve(kCreatePreviewEngine));
    // The module stays loaded for the rest of the run: the engine's code is in it.
    if (!create || !(engine_ = create(widget()))) {
        engineFailed_ = true;
        missing_->setText(QStringLiteral("プレビューの部品を読み込めません: %1").arg(module.errorString()));
        missing_->show();
        return false;
    }
    widget()->layout()->addWidget(engine_->Widget());
    engine_->openLink = [this](const QUrl& url) { editor_.platform.OpenUrl(url); };
    engine_->sourceClicked = [this](qsizetype offset) {
        // The page may be older than the text: offset 500 in a text since cut to 300 puts the
        // caret at 300.
        text_.SetSelStart(qBound(qsizetype(0), offset, text_.TextLength()));
        text_.ensureCursorVisible();
        text_.SetFocus();
    };
    engine_->responsive = [this](bool responding) { ShowResponding(responding); };
    engine_->pageShown = [this] {
        // Counted first, so that receivers of the signal already see the new number.
        ++pagesShown_;
        emit pageShown();
    };
    return true;
}

void PreviewPanel::Refresh()
{
    if (isHidden() || !StartEngine())
        return;
    // Cleared only once the engine is there; a call while hidden leaves the page marked as old.
    stale_ = false;
    engine_->ShowPage(MarkedPage(text_.Text()), editor_.state.SavedPath());
}

void PreviewPanel::CaretMoved()
{
    if (engine_ && !isHidden())
        engine_->RevealSourceOffset(text_.SelStart());
}

void PreviewPanel::ShowResponding(bool responding)
{
    responding_ = responding;
    notice_->setVisible(!responding);
}

// isHidden asks for the bar's own state, so the text is given even while the pane around it is not
// on screen.
QString PreviewPanel::NoticeText() const { return notice_->isHidden() ? QString() : noticeText_->text(); }

void PreviewPanel::setVisible(bool visible)
{
    RememberedDock::setVisible(visible);
    // The first time, the pane takes two fifths of the window's width.
    if (visible && !sized_) {
        // Set on the first showing, floating or not, so later ones leave the width alone. A window
        // 1000 wide gives the pane 400.
        sized_ = true;
        if (auto* window = qobject_cast<QMainWindow*>(parentWidget()); window && !isFloating())
            window->resizeDocks({this}, {window->width() * 2 / 5}, Qt::Horizontal);
    }
    // Shown with an old page (or none): the page is made at once.
    if (visible && stale_)
        QMetaObject::invokeMethod(this, &PreviewPanel::Refresh, Qt::QueuedConnection);
}

