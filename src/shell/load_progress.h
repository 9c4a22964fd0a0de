#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// How far a document has come in, shown inside the main window's status bar:
// "NAME を読み込んでいます…", a bar and キャンセル. Nothing of it takes the
// focus, so keys typed meanwhile keep going to the text area, and no window
// of its own appears (a modal one would make the window system's keys to the
// main window be dropped).
class LoadProgress : public QWidget {
    Q_OBJECT
public:
    LoadProgress(const QString& path, QWidget* parent);

    // done from 0 to 1; below 0 a bar that only shows work.
    void SetDone(double done);
    QString LabelText() const;
    QPushButton& CancelButton() const { return *cancel_; }

signals:
    void cancelled();

private:
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
