/*
 * Narrows a combo box as the user types: the event filter turns keys into a new search text, and
 * Narrow refills the box from a snapshot of its entries. An empty FTyped means no search is on,
 * and the snapshot is taken anew at the next letter. So whoever refills the box during a search
 * must call Forget, or the next letter would bring the old entries back.
 */
#include "ui/RecipeFinder.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

TRecipeFinder::TRecipeFinder(QComboBox& Box, QLabel& Line, QObject* Parent)
    : QObject(Parent), FBox(Box), FLine(Line) {
    // Typed letters come here before the list's own search, which jumps to a name's first letters only.
    FBox.installEventFilter(this);
}

TRecipeFinder::~TRecipeFinder() = default;

void TRecipeFinder::Forget() {
    FAll.clear();
    FTyped.clear();
    ShowLine();
}

bool TRecipeFinder::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != &FBox || Event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* Key = static_cast<const QKeyEvent*>(Event);
    // Shift and the numeric pad still count as typing; a key with Ctrl or Alt is left to the box.
    const Qt::KeyboardModifiers Modifiers = Key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (Modifiers != Qt::NoModifier) {
        return false;
    }
    if (Key->key() == Qt::Key_Backspace || Key->key() == Qt::Key_Escape) {
        if (FTyped.isEmpty()) {
            return false;
        }
        // A shorter text matches at least what the longer one did, so going back is not refused.
        Narrow(Key->key() == Qt::Key_Escape ? QString() : FTyped.chopped(1));
        return true;
    }
    const QString Text = Key->text();
    // Letters, digits, blanks and punctuation, as names have them; not Tab, Enter or the like.
    if (Text.isEmpty() || !Text.at(0).isPrint() || (FTyped.isEmpty() && Text.trimmed().isEmpty())) {
        // A blank counts only after another character, which leaves Space its usual work on the
        // box while no search is on.
        return false;
    }
    if (!Narrow(FTyped + Text)) {
        QApplication::beep();
    }
    return true;
}

bool TRecipeFinder::Narrow(const QString& Text) {
    // FTyped still holds the previous text here. Later letters filter the whole snapshot, not the
    // narrowed box, so Backspace can bring entries back.
    if (FTyped.isEmpty()) {
        FAll.clear();
        for (int Index = 0; Index < FBox.count(); ++Index) {
            FAll.emplace_back(FBox.itemText(Index), FBox.itemData(Index).toByteArray());
        }
        FDescription = FBox.accessibleDescription();
    }
    std::vector<std::size_t> Shown;
    for (std::size_t Index = 0; Index < FAll.size(); ++Index) {
        if (FAll[Index].first.contains(Text, Qt::CaseInsensitive)) {
            Shown.push_back(Index);
        }
    }
    if (Shown.empty()) {
        return false;
    }
    // The choice is followed by its bytes, as its index changes with the refill.
    const QByteArray Was = FBox.currentIndex() >= 0 ? FBox.currentData().toByteArray() : QByteArray();
    int Current = 0;
    {
        // One change for a reader, told below, not one per entry.
        const QSignalBlocker Quiet(FBox);
        FBox.clear();
        // The count before adding is the entry's new index: with entries 2, 5 and 7 shown and 5
        // chosen before, Current becomes 1. Without a match it stays 0.
        for (const std::size_t Index : Shown) {
            if (FAll[Index].second == Was) {
                Current = FBox.count();
            }
            FBox.addItem(FAll[Index].first, FAll[Index].second);
        }
        FBox.setCurrentIndex(Current);
    }
    // ShowLine reads FTyped and the box's new count, so both are set first.
    FTyped = Text;
    ShowLine();
    if (FBox.hasFocus()) {
        QAccessibleEvent Told(&FBox, QAccessible::Focus);
        Told.setChild(Current);
        QAccessible::updateAccessibility(&Told);
    }
    // The box's own signals were blocked during the refill, so this one alone tells of another
    // choice.
    if (FBox.currentData().toByteArray() != Was) {
        emit Chosen();
    }
    return true;
}

void TRecipeFinder::ShowLine() {
    if (FTyped.isEmpty()) {
        FLine.clear();
        FLine.setToolTip(QString());
        // Null until a search has stored it: a Forget before that must not wipe the box's
        // description.
        if (!FDescription.isNull()) {
            FBox.setAccessibleDescription(FDescription);
        }
        return;
    }
    const QString Found = QStringLiteral("«%1»: %2 из %3").arg(FTyped).arg(FBox.count()).arg(FAll.size());
    const QString Said = QStringLiteral("Поиск %1. Escape — все рецепты.").arg(Found);
    FBox.setAccessibleDescription(Said + QLatin1Char(' ') + FDescription);
    FLine.setToolTip(Said);
    // The line never widens the window: a long search is cut at its end, and whole in the tooltip.
    FLine.setText(FLine.fontMetrics().elidedText(Found, Qt::ElideRight, FLine.width()));
}
