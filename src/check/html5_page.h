#pragma once

#include <QByteArray>

#include <vector>

// Preparing a page for Tidy: which doctype it declares, and for an HTML5
// page the text as Tidy should read it.

enum class DeclaredDoctype { None, Html5, Other };

// What comes first after an optional byte-order mark, white space, comments
// and processing instructions: "<!DOCTYPE html>" (or its legacy-compat form,
// any case) is HTML5, another "<!DOCTYPE" is Other.
DeclaredDoctype DoctypeOf(const QByteArray& utf8);

struct Html5Page {
    struct Place {
        QByteArray element;  // lower case
        int line = 0;        // Tidy's line and column (from 1) of its "<"
        int column = 0;
    };
    // The text for Tidy. Each character of what Tidy must not see becomes one
    // space (line breaks stay), so every line and column stays where it was:
    // template elements whole (their content is a fragment that a script
    // places elsewhere, and Tidy would judge it where it stands), and the
    // tags of custom elements and slot, which take the content model of
    // their parent and which Tidy cannot treat so.
    QByteArray text;
    std::vector<Place> obsolete;  // start tags of obsolete elements Tidy sees
};

// The text of an HTML5 page as TextForChecker made it (lines end in LF).
Html5Page PrepareHtml5Page(const QByteArray& utf8);
