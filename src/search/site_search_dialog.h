#pragma once

#include <QDialog>

class Editor;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The dialog "ファイルから検索": the text or pattern to look for, its
// options, the folder (the document's folder at first), the file names and
// whether sub-folders are searched. 検索 starts the search in the results
// dock and closes the dialog; a pattern that does not compile or a folder
// that is not there is reported and nothing is searched. Modal over the
// main window; the choices are remembered for the next opening.
class SiteSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit SiteSearchDialog(Editor& editor);

    QLineEdit& TextBox() const { return *text_; }
    QCheckBox& RegexBox() const { return *regex_; }
    QCheckBox& CaseBox() const { return *matchCase_; }
    QLineEdit& FolderBox() const { return *folder_; }
    QPushButton& BrowseButton() const { return *browse_; }
    QLineEdit& NamesBox() const { return *names_; }
    QCheckBox& SubfoldersBox() const { return *subfolders_; }
    QPushButton& SearchButton() const { return *search_; }
    QPushButton& CancelButton() const { return *cancel_; }

private:
    void Browse();
    void Search();

    Editor& editor_;
    QLineEdit* text_ = nullptr;
    QCheckBox* regex_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QPushButton* browse_ = nullptr;
    QLineEdit* names_ = nullptr;
    QCheckBox* subfolders_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Edit menu "ファイルから検索": opens the dialog with the selected text (or
// the text searched for last) and returns at once.
void ShowSiteSearchDialog(Editor& editor);
