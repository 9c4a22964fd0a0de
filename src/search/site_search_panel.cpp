/*
 * Shows the hits of a search across files as rows in a dock and opens a hit's file when its row is
 * activated. Hits go from the search into a queue, and from there in batches into the list that
 * the model reads through the panel. A search is over for the user only when it has ended and the
 * queue is empty; then the summary replaces the progress line. Starting anew clears the list, the
 * queue and the flags before the search runs.
 */
#include "search/site_search_panel.h"

#include "document/document_io.h"
#include "editor/editor.h"
#include "editor/result_rows.h"
#include "editor/text_area.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// Rows put into the view per turn of the event loop, so that the window
// keeps taking keys and repainting while a search with many hits comes in.
constexpr size_t kRowsPerTurn = 2000;

// The values double as section numbers of the header. The model's switches treat anything but the
// first two as the text column, and its column count is a plain 3, so a new column needs changes
// there too.
enum Column { kFileColumn, kLineColumn, kTextColumn };
// With the next role, carries the hit's place within the shown line from the model to the
// delegate, in UTF-16 units.
constexpr int kMarkStartRole = Qt::UserRole;
constexpr int kMarkLengthRole = Qt::UserRole + 1;

// Whether both paths name the same file (links and ".." followed).
bool SameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat sa {};
    struct stat sb {};
    // A path that cannot be looked up, such as that of a deleted file, makes the answer false
    // rather than an error.
    return ::stat(NativePath(a).constData(), &sa) == 0 && ::stat(NativePath(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Tabs and other control characters as one space each, so a row stays one line.
QString ShownLine(const QString& line)
{
    // Replaces one unit by one unit, never a tab by several spaces: the mark's start and length
    // were counted in the original line and must still fit the shown one.
    QString shown = line;
    for (QChar& c : shown)
        if (c.unicode() < 0x20)
            c = u' ';
    return shown;
}

// Draws the line of a hit with the hit in bold on the highlight's tint.
class HitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With its text emptied, the style draws just the cell's background, selection and focus;
        // the text follows below with its own formats.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const QRect rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).adjusted(2, 0, -2, 0);
        QTextLayout layout(text, opt.font);
        QTextCharFormat mark;
        mark.setFontWeight(QFont::Bold);
        QColor tint = opt.palette.color(QPalette::Highlight);
        tint.setAlpha(60);
        // A selected row already has the highlight behind it, so there the hit stands out by its
        // bold type alone.
        if (!(opt.state & QStyle::State_Selected))
            mark.setBackground(tint);
        QTextLayout::FormatRange range;
        range.start = index.data(kMarkStartRole).toInt();
        range.length = index.data(kMarkLengthRole).toInt();
        range.format = mark;
        layout.setFormats({range});
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // A width far beyond any cell keeps the line in one piece; the clip rectangle cuts what
        // does not fit.
        if (line.isValid())
            line.setLineWidth(1e6);
        layout.endLayout();
        painter->save();
        painter->setClipRect(rect);
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const qreal top = rect.top() + (rect.height() - (line.isValid() ? line.height() : 0)) / 2;
        layout.draw(painter, QPointF(rect.left(), top));
        painter->restore();
    }
};

}  // namespace

// The rows of the panel, read from the panel's list.
class SiteResultsModel : public ResultRowsModel {
public:
    explicit SiteResultsModel(SiteSearchPanel& panel) : ResultRowsModel(&panel), panel_(panel) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : panel_.RowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        switch (section) {
        case kFileColumn: return QStringLiteral("ファイル");
        case kLineColumn: return QStringLiteral("位置");
        default: return QStringLiteral("内容");
        }
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // RowAt does not check its argument, so a row past the list's end has to be turned away
        // here.
        if (!index.isValid() || index.row() >= panel_.RowCount())
            return QVariant();
        const SiteSearchPanel::Row& row = panel_.RowAt(index.row());
        switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
            case kFileColumn: return DisplayPath(row.relativePath);
            case kLineColumn: return QStringLiteral("行 %1").arg(row.hit.line);
            default: return ShownLine(row.hit.lineText);
            }
        case Qt::ToolTipRole: return index.column() == kFileColumn ? DisplayPath(row.path) : QVariant();
        case kMarkStartRole: return int(row.hit.markStart);
        case kMarkLengthRole: return int(row.hit.markLength);
        default: return QVariant();
        }
    }

private:
    SiteSearchPanel& panel_;
};

SiteSearchPanel::SiteSearchPanel(Editor& editor, QWidget* parent)
    : QDockWidget(QStringLiteral("検索結果"), parent), editor_(editor)
{
    setObjectName(QStringLiteral("SiteSearchPanel"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 2, 4, 4);
    auto* bar = new QHBoxLayout;
    status_ = new QLabel(body);
    status_->setObjectName(QStringLiteral("SiteSearchStatus"));
    // The summary quotes what the user typed; as rich text, a search for a tag such as <b> would
    // be taken as markup instead of shown.
    status_->setTextFormat(Qt::PlainText);
    stop_ = new QPushButton(QStringLiteral("中止"), body);
    stop_->setObjectName(QStringLiteral("SiteSearchStop"));
    stop_->setAutoDefault(false);
    stop_->hide();
    bar->addWidget(status_, 1);
    bar->addWidget(stop_);
    layout->addLayout(bar);

    model_ = new SiteResultsModel(*this);
    view_ = NewResultRowsView(model_, QStringLiteral("SiteSearchResults"), QStringLiteral("検索結果"), body);
    view_->setItemDelegateForColumn(kTextColumn, new HitDelegate(view_));
    // Widths from sample texts, not from the rows: sizing to thousands of
    // rows' contents would hold up the window whenever rows come in.
    const QFontMetrics metrics = view_->fontMetrics();
    view_->header()->resizeSection(kFileColumn,
                                   metrics.horizontalAdvance(QStringLiteral("folder/subfolder/page.html")) + 24);
    view_->header()->resizeSection(kLineColumn, metrics.horizontalAdvance(QStringLiteral("行 0000000")) + 24);
    layout->addWidget(view_, 1);
    setWidget(body);

    search_ = new SiteSearch(this);
    connect(search_, &SiteSearch::progressed, this, [this] {
        TakeHits();
        ShowProgress();
    });
    connect(search_, &SiteSearch::finished, this, &SiteSearchPanel::Ended);
    connect(stop_, &QPushButton::clicked, this, &SiteSearchPanel::Stop);
    // Double-click and Enter both activate a row.
    connect(view_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) { Activate(index.row()); });
    // The first Escape stops a search that is running or still adding rows, the next one closes
    // the dock. The context limits the key to when the focus is inside the panel.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (Searching())
            Stop();
        else
            close();
    });
}

SiteSearchPanel::~SiteSearchPanel() = default;

void SiteSearchPanel::Start(const SiteMatcher& matcher, const QString& folder, const QStringList& patterns,
                            bool subfolders, const QString& what)
{
    // A search under way is replaced: it reports no end of its own.
    rows_.clear();
    pending_.clear();
    dropped_ = 0;
    what_ = what;
    // addScheduled_ is not reset here: a turn queued for the previous search still comes, and with
    // ended_ false it cannot report an end for the new one.
    ended_ = false;
    cancelled_ = false;
    model_->Reset();
    stop_->show();
    show();
    raise();
    // The rows take the keys: the arrows go through them and Enter opens one.
    view_->setFocus(Qt::OtherFocusReason);
    search_->Start(matcher, folder, patterns, subfolders);
    ShowProgress();
}

void SiteSearchPanel::Stop()
{
    // Cancelling only asks the search to end; the queue and the summary are dealt with in Ended
    // when its finished signal arrives.
    if (search_->Running()) {
        search_->Cancel();
        return;
    }
    // Only rows were still going in: the rest are dropped.
    if (!pending_.empty()) {
        dropped_ += qsizetype(pending_.size());
        pending_.clear();
        cancelled_ = true;
        // With the queue empty, this goes straight to the closing steps of AddRows, as ended_ is
        // already set once only rows remain.
        AddRows();
    }
}

void SiteSearchPanel::TakeHits()
{
    for (SiteFileHits& file : search_->TakeHits()) {
        for (SiteHit& hit : file.hits) {
            // Queued rows count towards the limit as well, or a fast search could queue far more
            // than the list may hold.
            if (rows_.size() + pending_.size() >= kMaxRows) {
                ++dropped_;
                continue;
            }
            pending_.push_back({file.relativePath, file.path, std::move(hit)});
        }
        // Adds the hits the search counted but did not hand over. With room for 10 more rows, a
        // file with a count of 30 and 25 hits queues 10, drops 15 in the loop and 5 here: 20 in
        // all.
        dropped_ += file.count - qsizetype(file.hits.size());
    }
    // The flag keeps a single turn queued, however often progress is reported before it runs.
    if (!pending_.empty() && !addScheduled_) {
        addScheduled_ = true;
        QTimer::singleShot(0, this, &SiteSearchPanel::AddRows);
    }
}

void SiteSearchPanel::AddRows()
{
    addScheduled_ = false;
    // A queue of 4500 goes in as 2000, 2000 and 500, each in its own turn of the event loop.
    const size_t count = std::min(pending_.size(), kRowsPerTurn);
    if (count > 0) {
        const int first = int(rows_.size());
        // The view must hear of the new rows before they enter the list; the last row number is
        // inclusive, hence the -1.
        model_->BeginAppend(first, first + int(count) - 1);
        for (size_t i = 0; i < count; ++i) {
            rows_.push_back(std::move(pending_.front()));
            pending_.pop_front();
        }
        model_->EndAppend();
        // Only the first batch sets the current row, so later ones do not pull the user back from
        // where the arrows have gone.
        if (first == 0)
            view_->setCurrentIndex(model_->index(0, 0));
    }
    if (!pending_.empty()) {
        addScheduled_ = true;
        QTimer::singleShot(0, this, &SiteSearchPanel::AddRows);
        return;
    }
    // An empty queue alone is no end: while the search runs, the next hits schedule another turn.
    if (ended_) {
        stop_->hide();
        ShowSummary();
        emit searchFinished();
    }
}

void SiteSearchPanel::Ended(bool cancelled)
{
    // Fetches what came in since the last progress report, before the end is marked, so that the
    // last hits are not missed.
    TakeHits();
    ended_ = true;
    cancelled_ = cancelled;
    if (cancelled) {
        // Nothing more goes in: the rows in the view are the search's.
        dropped_ += qsizetype(pending_.size());
        pending_.clear();
    }
    // A turn already queued will finish the job. None is queued when nothing is pending, as after
    // a search without hits, and the end is then reported at once.
    if (!addScheduled_)
        AddRows();
}

void SiteSearchPanel::ShowProgress()
{
    // A late report must not write over the summary or the count that stands while the last rows
    // go in.
    if (ended_)
        return;
    const SiteSearchCounts counts = search_->Counts();
    if (!counts.listed)
        status_->setText(QStringLiteral("ファイルを探しています…"));
    else
        status_->setText(QStringLiteral("%1 / %2 ファイル、%3 件").arg(counts.done).arg(counts.files).arg(counts.hits));
}

void SiteSearchPanel::ShowSummary()
{
    const SiteSearchCounts counts = search_->Counts();
    QString text;
    // Cancelled is tested first: a search cut short with no hits cannot claim that the text is
    // nowhere.
    if (cancelled_)
        text = QStringLiteral("中止しました（%1 / %2 ファイル、%3 件）。")
                   .arg(counts.done)
                   .arg(counts.files)
                   .arg(counts.hits);
    else if (counts.hits == 0)
        text = QStringLiteral("「%1」は %2 ファイルのどれにも見つかりませんでした。").arg(what_).arg(counts.files);
    else
        text = QStringLiteral("「%1」: %2 ファイル中 %3 ファイルで %4 件見つかりました。")
                   .arg(what_)
                   .arg(counts.files)
                   .arg(counts.filesWithHits)
                   .arg(counts.hits);
    // The hit count above covers all hits, so this tells how many have rows: 60000 hits show the
    // first 50000. After a cancel, dropped_ also counts discarded queue rows, and the note is left
    // out.
    if (!cancelled_ && dropped_ > 0)
        text += QStringLiteral("（最初の %1 件を表示）").arg(rows_.size());
    if (counts.unreadable > 0)
        text += QStringLiteral("　読み込めなかったファイル: %1").arg(counts.unreadable);
    if (counts.binary > 0)
        text += QStringLiteral("　テキストでないため飛ばしたファイル: %1").arg(counts.binary);
    status_->setText(text);
}

QString SiteSearchPanel::StatusText() const { return status_->text(); }

void SiteSearchPanel::Activate(int index)
{
    if (index < 0 || index >= RowCount())
        return;
    // A copy, since opening the file can ask a question and let events run, and a reference would
    // dangle if the list changed meanwhile.
    const Row row = rows_[size_t(index)];
    if (!SameFile(editor_.state.SavedPath, row.path)) {
        if (editor_.openFile)
            editor_.openFile(row.path);
        // Not taken: the save question was cancelled, or the file could not be read.
        if (!SameFile(editor_.state.SavedPath, row.path))
            return;
    }
    TextArea& text = editor_.Text1();
    const qsizetype length = text.TextLength();
    // The document may have been edited since the search. In a text of 100 units, a hit at 98 of
    // length 5 selects the last 2, and one at 120 just puts the cursor at the end.
    const qsizetype start = std::min(row.hit.position, length);
    text.SetSelection(start, std::min(row.hit.length, length - start));
    text.centerCursor();
    text.SetFocus();
}
