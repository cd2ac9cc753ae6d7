// quillforge-screenshot OUTPUT.png [ALREADY_DONE] [SERVER_TYPE_INDEX] [RECIPE_INDEX] [STOCK[/PRICE]]...
// Opens the main window on the configuration beside the executable, runs one calculation with
// the non-optimal variants shown, and saves the window's picture. Each STOCK is the stock of the next
// reagent of the recipe, from the first (an empty one for none); a PRICE after a slash is the price
// typed for it.

#include "platform/NumberFormat.h"
#include "ui/LimitsEditor.h"
#include "ui/MainForm.h"
#include "ui/QFApplication.h"
#include "ui/UserMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Choose(QComboBox& Box, int Index) {
    if (Index >= 0 && Index < Box.count()) {
        Box.setCurrentIndex(Index);
        emit Box.activated(Index);
    }
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc < 2) {
        std::fputs(
            "usage: quillforge-screenshot OUTPUT.png [ALREADY_DONE] [SERVER_TYPE_INDEX] [RECIPE_INDEX] "
            "[STOCK[/PRICE]]...\n",
            stderr);
        return EXIT_FAILURE;
    }
    TQFApplication App(Argc, Argv);
    InitProcessNumberFormatFromUserSettings();
    int Failures = 0;
    const TMessageSink Print = [&Failures](const std::string& Text) {
        std::fprintf(stderr, "%s\n", Text.c_str());
        ++Failures;
    };
    UserMessages::LoaderErrorSink() = Print;
    UserMessages::ErrorReportSink() = Print;

    TMainF MainF;
    MainF.show();
    if (MainF.ConfigLoadFailed()) {
        return EXIT_FAILURE;
    }
    Choose(*MainF.findChild<QComboBox*>(QStringLiteral("ServerTypeCB")), Argc > 3 ? std::atoi(Argv[3]) : 0);
    Choose(*MainF.findChild<QComboBox*>(QStringLiteral("RecipeCB")), Argc > 4 ? std::atoi(Argv[4]) : 0);
    if (Argc > 2) {
        MainF.findChild<QLineEdit*>(QStringLiteral("AlreadyDoneEd"))
            ->setText(QString::fromLocal8Bit(Argv[2]));
    }
    auto& Editor = *MainF.findChild<QTableWidget*>(QStringLiteral("RegsVLEditor"));
    for (int Row = 0; Row + 5 < Argc && Row < Editor.rowCount(); ++Row) {
        const QStringList Typed = QString::fromLocal8Bit(Argv[Row + 5]).split(QLatin1Char('/'));
        if (QTableWidgetItem* Stock = Editor.item(Row, TLimitsEditor::StockColumn)) {
            Stock->setText(Typed[0]);
        }
        QTableWidgetItem* Price = Editor.item(Row, TLimitsEditor::PriceColumn);
        if (Typed.size() > 1 && Price != nullptr) {
            Price->setText(Typed[1]);
        }
    }
    MainF.findChild<QCheckBox*>(QStringLiteral("ShowBadResultsChB"))->setChecked(true);
    // The button's handler hands any error to the error report, which Print counts.
    MainF.findChild<QPushButton*>(QStringLiteral("CalcBut"))->click();
    QApplication::processEvents();
    if (Failures > 0 || !MainF.grab().save(QString::fromLocal8Bit(Argv[1]))) {
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
