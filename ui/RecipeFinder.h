#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;

// Finds a recipe by typing in its drop-down list: the letters typed while the list has the focus
// narrow it to the recipes whose name contains them, in any case and anywhere in the name. Backspace
// takes the last letter back, Escape shows every recipe again. The chosen recipe stays chosen while it
// matches, otherwise the first that does is chosen. A letter that would leave no recipe is refused
// with a beep, so the list always has a choice. The line beside the list says what is looked for and
// how many recipes have it, and so does the list's description for a reader, who hears the chosen
// entry and its place among the matches after every letter.
class TRecipeFinder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRecipeFinder)

public:
    TRecipeFinder(QComboBox& Box, QLabel& Line, QObject* Parent);
    ~TRecipeFinder() override;

    // The list is filled anew: whatever was typed is forgotten.
    void Forget();
    const QString& Typed() const { return FTyped; }

signals:
    // Narrowing chose another recipe, as Up or Down on the list does.
    void Chosen();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Shows the entries whose name contains Text; false, with the list as it was, when none does.
    bool Narrow(const QString& Text);
    void ShowLine();

    QComboBox& FBox;
    QLabel& FLine;
    // The list's entries as they were before the first letter: their text and their bytes.
    std::vector<std::pair<QString, QByteArray>> FAll;
    QString FTyped;
    // The list's description without the search.
    QString FDescription;
};
