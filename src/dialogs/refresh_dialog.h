#pragma once

#include "dialogs/tag_dialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The dynamic document dialog `Form10` "ダイナミックドキュメント": inserts a
// refresh tag that reloads the page, or loads another file, after a number of
// seconds. Unlike the other tag dialogs it replaces the selection without
// moving the keyboard focus.
class RefreshDialog : public TagDialog {
    Q_OBJECT
public:
    explicit RefreshDialog(Editor& editor);

    QLineEdit* Text2;       // seconds
    QCheckBox* Check1;      // load another file
    QGroupBox* fr;          // ファイル名
    QLineEdit* Text1;       // the file to load
    QPushButton* Command1;  // browse
    QPushButton* Command3;  // OK
    QPushButton* Command2;  // cancel

private:
    void Check1_Click();
    void Command1_Click();
    void Command3_Click();
};

// Shows the dynamic document dialog (brought forward when open); the palette
// is not touched.
void ShowRefreshDialog(Editor& editor);
// The palette's button: shows the dialog as ShowRefreshDialog does, then
// hides the palette.
void ShowRefreshDialogFromPalette(Editor& editor);
