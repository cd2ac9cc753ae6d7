#pragma once

#include <QAccessibleInterface>
#include <QRect>
#include <QString>
#include <algorithm>

// The text interface of an object whose text a reader reads whole and cannot place a caret in: no
// caret nor selection of its own, no character positions, and one run of no attributes over the whole
// text (Orca builds the line it speaks from the runs; Qt's empty runs made it drop characters).
class TAccessibleWholeText : public QAccessibleTextInterface {
public:
    void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int Start, int End) const override {
        const QString Whole = WholeText();
        const int Size = static_cast<int>(Whole.size());
        Start = std::clamp(Start, 0, Size);
        End = End < 0 ? Size : std::clamp(End, Start, Size);
        return Whole.mid(Start, End - Start);
    }
    int characterCount() const override { return static_cast<int>(WholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* Start, int* End) const override {
        *Start = 0;
        *End = characterCount();
        return {};
    }

protected:
    // The whole text as the reader is to read it.
    virtual QString WholeText() const = 0;
};
