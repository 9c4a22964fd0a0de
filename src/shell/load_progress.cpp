/*
 * Lays a label, a bar and a button in one row and turns a fraction into the bar's position. A
 * click on the button is only passed on as the cancelled signal; stopping the load is left to
 * whoever connects to it.
 */
#include "shell/load_progress.h"

#include "document/document_io.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
constexpr int kSteps = 1000;
}

LoadProgress::LoadProgress(const QString& path, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DocumentLoadProgress"));
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    label_ = new QLabel(QStringLiteral("%1 を読み込んでいます…").arg(DisplayPath(path)), this);
    label_->setObjectName(QStringLiteral("LoadLabel"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("LoadBar"));
    bar_->setAccessibleName(QStringLiteral("読み込みの進み具合"));
    bar_->setRange(0, kSteps);
    bar_->setMaximumWidth(200);
    bar_->setMaximumHeight(label_->sizeHint().height());
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("CancelLoad"));
    cancel_->setFocusPolicy(Qt::NoFocus);
    cancel_->setAutoDefault(false);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &LoadProgress::cancelled);
}

void LoadProgress::SetDone(double done)
{
    if (done < 0) {
        // An empty range makes QProgressBar show a busy indicator without a position.
        bar_->setRange(0, 0);
        return;
    }
    // Set again each time, since an earlier negative call may have left the range at 0 to 0.
    bar_->setRange(0, kSteps);
    // 0.4375 gives 437, as the conversion cuts off the rest, and 1.2 is held to 1000.
    bar_->setValue(int(kSteps * qBound(0.0, done, 1.0)));
}

QString LoadProgress::LabelText() const { return label_->text(); }
