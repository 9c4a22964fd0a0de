/*
 * Shows the results of an HTML check in a dock and keeps them tied to the text while it is edited.
 * StartCheck takes a copy of the text and starts the checker, TakeReport swaps the old results for
 * the new report, and AddRows makes the rows in batches over several turns of the event loop. The
 * table model has no rows of its own: it reads them through RowAt, which works out line and column
 * again after an edit. waitingFor_ holds the steps together, since a report or batch with another
 * id is dropped.
 */
#include "check/check_panel.h"

#include "check/html_checker.h"
#include "editor/editor.h"
#include "editor/result_rows.h"
#include "editor/settings_keys.h"
#include "editor/text_area.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kNothingFound = QStringLiteral("問題は見つかりませんでした。");

// Without a default case the compiler can warn when a CheckLevel is added. Info leaves by break,
// so the function still ends in a return for every value.
QString KindText(CheckLevel level)
{
    switch (level) {
    case CheckLevel::Error:
        return QStringLiteral("エラー");
    case CheckLevel::Warning:
        return QStringLiteral("警告");
    case CheckLevel::Info:
        break;
    }
    return QStringLiteral("情報");
}

QStyle::StandardPixmap KindIcon(CheckLevel level)
{
    switch (level) {
    case CheckLevel::Error:
        return QStyle::SP_MessageBoxCritical;
    case CheckLevel::Warning:
        return QStyle::SP_MessageBoxWarning;
    case CheckLevel::Info:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// Characters (code points) in the first units of s.
int CharacterCount(QStringView s)
{
    int count = 0;
    // A surrogate pair counts once because its second unit is skipped here; an unpaired half, even
    // one cut off at the end, counts as one character.
    for (qsizetype i = 0; i < s.size(); ++i, ++count)
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
    return count;
}

// The column (from 1) of a cursor within its block, in characters.
int BlockColumn(const QTextCursor& at)
{
    // For "a😀b" with the cursor before the b, positionInBlock is 3 UTF-16 units; those are 2
    // characters, so the column is 3.
    return CharacterCount(QStringView(at.block().text()).left(at.positionInBlock())) + 1;
}

}  // namespace

// The rows of the panel, read from the panel's list.
class CheckResultsModel : public ResultRowsModel {
public:
    explicit CheckResultsModel(CheckPanel& panel) : ResultRowsModel(&panel), panel_(panel) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The list is flat: a tree view also asks for the children of each row, and a valid parent
        // must answer 0 here and in columnCount.
        return parent.isValid() ? 0 : panel_.RowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        switch (section) {
        case 0:
            return QStringLiteral("種類");
        case 1:
            return QStringLiteral("位置");
        default:
            return QStringLiteral("内容");
        }
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= panel_.RowCount())
            return QVariant();
        // RowAt may bring the row's line and column up to date, so after an edit the work is done
        // only for rows the view asks about.
        const CheckPanel::Row& row = panel_.RowAt(index.row());
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case 0:
                return KindText(row.level);
            case 1:
                return row.line > 0 ? QStringLiteral("行 %1, 列 %2").arg(row.line).arg(row.column)
                                    : QStringLiteral("文書全体");
            default:
                return row.message;
            }
        case Qt::DecorationRole:
            if (index.column() == 0)
                return QApplication::style()->standardIcon(KindIcon(row.level));
            return QVariant();
        case Qt::ToolTipRole:
            return row.message + QStringLiteral("\n(HTML Tidy: %1)").arg(row.key);
        case Qt::ForegroundRole:
            if (panel_.OutOfDate())
                return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
            return QVariant();
        case Qt::UserRole:
            return row.code;
        default:
            return QVariant();
        }
    }
    void Refresh()
    {
        // An empty list has no last row; without the test the second index would be made for row
        // -1.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    CheckPanel& panel_;
};

CheckPanel::CheckPanel(Editor& editor, TextArea& text, QWidget* parent)
    : RememberedDock(QStringLiteral("チェック結果"), editor, text, settings::CheckPanel, parent)
{
    setObjectName(QStringLiteral("CheckPanel"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 2, 4, 4);
    auto* bar = new QHBoxLayout;
    status_ = new QLabel(body);
    status_->setObjectName(QStringLiteral("CheckStatus"));
    status_->setText(QStringLiteral("F7 キー（「HTML」メニューの「文法チェック」）でページを検査します。"));
    recheck_ = new QPushButton(QStringLiteral("再チェック(&R)"), body);
    recheck_->setObjectName(QStringLiteral("Recheck"));
    recheck_->setAutoDefault(false);
    bar->addWidget(status_, 1);
    bar->addWidget(recheck_);
    layout->addLayout(bar);

    model_ = new CheckResultsModel(*this);
    view_ = NewResultRowsView(model_, QStringLiteral("CheckResults"), QStringLiteral("チェック結果"), body);
    // Widths from the texts, not from the rows: sizing to a thousand rows' contents
    // would hold up the window whenever rows come in.
    const QFontMetrics metrics = view_->fontMetrics();
    const int pad = 2 * view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16;
    view_->header()->resizeSection(
        0, metrics.horizontalAdvance(QStringLiteral("エラー")) + view_->iconSize().width() + pad + 16);
    view_->header()->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("行 000000, 列 0000")) + pad);
    layout->addWidget(view_, 1);
    setWidget(body);

    checker_ = new HtmlChecker(this);
    connect(checker_, &HtmlChecker::finished, this, &CheckPanel::TakeReport);
    connect(recheck_, &QPushButton::clicked, this, &CheckPanel::StartCheck);
    // Double-click and Enter both activate a row.
    connect(view_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { Activate(index.row()); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the panel only while the focus is in it or one of its children; elsewhere in
    // the window the key keeps its other uses.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { SetOpen(false); });
    connect(text_.document(), &QTextDocument::contentsChange, this, &CheckPanel::TextChanged);
}

CheckPanel::~CheckPanel() = default;

void CheckPanel::StartCheck()
{
    // Read before the text is copied, so that AddRows can tell at the end whether the document was
    // edited while the check ran.
    snapshotRevision_ = text_.document()->revision();
    // A page too large to check is not even copied for it.
    if (text_.document()->characterCount() - 1 > checker_->Limits().characters) {
        CheckReport report;
        report.stopped = CheckStopped::TooLarge;
        // No checker id exists for this report, so the largest quint64 serves on both sides of
        // TakeReport's test. A report still to come from an earlier check then no longer matches.
        waitingFor_ = ~quint64(0);
        TakeReport(waitingFor_, report);
        return;
    }
    // The widget's own text, each line one block and each break one U+2029:
    // lines are then blocks and places are widget positions, and the copy is
    // the cheapest there is (Text() would also write out every break and
    // gather the file's spellings, of no interest to the check).
    // (Without the splits of long lines: its lines and places are the file's.)
    waitingFor_ = checker_->Start(text_.UnsplitText());
    status_->setText(QStringLiteral("チェックしています…"));
}

bool CheckPanel::Checking() const { return waitingFor_ != 0; }

namespace {
// Rows made per turn of the event loop: each needs a position lookup in the
// text, and the window keeps taking keys and repainting in between.
constexpr size_t kRowsPerTurn = 500;
}  // namespace

void CheckPanel::TakeReport(quint64 id, const CheckReport& report)
{
    // A second StartCheck overwrites waitingFor_, so the report of the first one ends here and
    // leaves the rows alone.
    if (id != waitingFor_)
        return;
    failed_ = report.failed;
    stopped_ = report.stopped;
    truncated_ = report.truncated;
    counts_[0] = counts_[1] = counts_[2] = 0;
    // The level's number picks the counter. ShowSummary reads 0, 1 and 2 as errors, warnings and
    // infos, so the order of CheckLevel must agree with that.
    for (const CheckDiagnostic& d : report.diagnostics)
        ++counts_[int(d.level)];
    total_ = int(report.diagnostics.size());

    rows_.clear();
    // Copied because AddRows goes on in later turns, after the caller's report may be gone. The
    // counts above cover the whole report, the rows only its first kMaxRows.
    pending_.assign(report.diagnostics.begin(),
                    report.diagnostics.begin() + std::min<size_t>(report.diagnostics.size(), kMaxRows));
    rows_.reserve(pending_.size());
    checkedRevision_ = snapshotRevision_;
    outOfDate_ = false;
    model_->Reset();
    AddRows();
}

void CheckPanel::AddRows()
{
    QTextDocument* doc = text_.document();
    // characterCount includes the separator that ends the last block: "abcd" counts 5, and its
    // last cursor position is 4.
    const int end = doc->characterCount() - 1;
    // Each call goes on where the last one stopped: 700 pending diagnostics give rows 0 to 499 in
    // the first turn and 500 to 699 in the second.
    const size_t first = rows_.size();
    const size_t last = std::min(pending_.size(), first + kRowsPerTurn);
    // BeginAppend takes the last row inclusively, so an empty batch would announce the range 0 to
    // -1.
    if (last > first)
        model_->BeginAppend(int(first), int(last) - 1);
    for (size_t i = first; i < last; ++i) {
        const CheckDiagnostic& d = pending_[i];
        Row row{d.level, d.code, d.key, d.message, QTextCursor(doc)};
        // The position belongs to the text the check read. The document may have become shorter
        // since, and the clamp keeps the cursor inside it.
        row.at.setPosition(std::clamp(text_.FromUnsplitPosition(d.position), 0, end));
        row.line = d.line;
        row.column = d.column;
        // Stamped with the present revision, the row keeps the checker's own line and column until
        // the next edit makes RowAt work them out from the cursor.
        row.revision = doc->revision();
        rows_.push_back(std::move(row));
    }
    if (last > first)
        model_->EndAppend();
    if (rows_.size() < pending_.size()) {
        // The lambda carries this report's id. If StartCheck runs before the next turn, the ids
        // differ and the batches stop; the rows made so far stay until the new report clears them.
        QTimer::singleShot(0, this, [this, id = waitingFor_] {
            if (id == waitingFor_)
                AddRows();
        });
        return;
    }
    pending_.clear();
    // Cleared before checkFinished is emitted, so a slot that asks Checking() gets false.
    waitingFor_ = 0;
    outOfDate_ = doc->revision() != snapshotRevision_;
    if (!rows_.empty())
        view_->setCurrentIndex(model_->index(0, 0));
    ShowSummary();
    emit checkFinished();
}

const CheckPanel::Row& CheckPanel::RowAt(int index)
{
    Row& row = rows_[size_t(index)];
    const int revision = text_.document()->revision();
    if (row.revision != revision && row.line > 0) {
        if (text_.HasSplits()) {
            // A long line held in pieces: its column counts from the line's
            // first piece (in UTF-16 units there, not walking the pieces).
            const auto [line, column] = text_.LineAndColumn(row.at.position());
            row.line = line + 1;
            row.column = column + 1;
        } else {
            row.line = row.at.blockNumber() + 1;
            row.column = BlockColumn(row.at);
        }
        row.revision = revision;
    }
    return row;
}

void CheckPanel::TextChanged()
{
    // contentsChange is also emitted for formatting, so a signal that leaves the revision at the
    // checked one does not age the results.
    if (checkedRevision_ < 0 || text_.document()->revision() == checkedRevision_)
        return;
    // Only the first edit rewrites the summary and, through Refresh, greys every row; later edits
    // just repaint.
    if (!outOfDate_) {
        outOfDate_ = true;
        ShowSummary();
    }
    // Visible rows show their new lines at the next paint.
    view_->viewport()->update();
}

void CheckPanel::ShowSummary()
{
    QString text;
    // A stopped or failed check is tested for before the count, or one that ended without
    // diagnostics would read as a page without problems.
    if (stopped_ == CheckStopped::TimeUp) {
        text = QStringLiteral("時間がかかりすぎるため、検査を打ち切りました。");
    } else if (stopped_ == CheckStopped::TooLarge) {
        text = QStringLiteral("大きすぎるため検査できません。");
    } else if (stopped_ == CheckStopped::TooDeep) {
        text = QStringLiteral("要素の入れ子が深すぎるため検査できません。");
    } else if (failed_) {
        text = QStringLiteral("チェックできませんでした。");
    } else if (total_ == 0) {
        text = kNothingFound;
    } else {
        text = QStringLiteral("エラー %1 件、警告 %2 件、情報 %3 件")
                   .arg(counts_[0])
                   .arg(counts_[1])
                   .arg(counts_[2]);
        if (truncated_)
            text += QStringLiteral("（%1 件見つかったところで検査を打ち切りました）").arg(total_);
    }
    if (outOfDate_ && stopped_ == CheckStopped::No)
        text += QStringLiteral("　― 文書が変更されたため古い結果です。「再チェック」で検査し直せます。");
    status_->setText(text);
    model_->Refresh();
}

QString CheckPanel::StatusText() const { return status_->text(); }

void CheckPanel::Activate(int index)
{
    if (index < 0 || index >= RowCount())
        return;
    const Row& row = rows_[size_t(index)];
    // The row's cursor has moved with the edits, so it leads to the right place even when line and
    // column have not been worked out again.
    text_.SetSelStart(text_.ToDocumentPosition(row.at.position()));
    text_.ensureCursorVisible();
    text_.SetFocus();
}

