// quillforge-screenshot OUTPUT.png [ALREADY_DONE] [SERVER_TYPE_INDEX] [RECIPE_INDEX] [STOCK[/PRICE]]...
// Opens the main window on the configuration beside the executable, runs one calculation with
// the non-optimal variants shown, and saves the window's picture. Each STOCK is the stock of the next
// reagent of the recipe, from the first (an empty one for none); a PRICE after a slash is the price
// typed for it.
// Two settings of the environment make the pictures the shipped configuration cannot:
//   QF_SCREENSHOT_CONFIG=FILE   the window reads FILE instead (copied as configs/config.ini of a
//                               program folder of its own);
//   QF_SCREENSHOT_LIMITS=L,L... the limits typed, reagent by reagent from the first;
//   QF_SCREENSHOT_DONE_AFTER=P  P is typed into the "%" field after the calculation, so the picture
//                               shows the line below the grid saying the inputs changed;
//   QF_SCREENSHOT_PLAN=P,P...   after that, each P is typed into the "%" field and the inputs on
//                               screen added to the plan ("Добавить в план"); then the plan's stock
//   QF_SCREENSHOT_PLAN_STOCK=N,N... is typed row by row from the first, "Рассчитать план" pressed,
//                               and the picture is of the page "План крафта".

#include "platform/NumberFormat.h"
#include "ui/LimitsEditor.h"
#include "ui/MainForm.h"
#include "ui/QFApplication.h"
#include "ui/UserMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

    // A program folder of its own for another configuration: the window reads configs/config.ini there.
    QTemporaryDir ProgramDir;
    std::unique_ptr<TMainF> Window;
    const QString OtherConfig = qEnvironmentVariable("QF_SCREENSHOT_CONFIG");
    if (OtherConfig.isEmpty()) {
        Window = std::make_unique<TMainF>();
    } else {
        if (!ProgramDir.isValid() || !QDir(ProgramDir.path()).mkpath(QStringLiteral("configs")) ||
            !QFile::copy(OtherConfig, ProgramDir.filePath(QStringLiteral("configs/config.ini")))) {
            std::fprintf(stderr, "cannot copy %s into a program folder\n", qPrintable(OtherConfig));
            return EXIT_FAILURE;
        }
        Window = std::make_unique<TMainF>(QDir::toNativeSeparators(ProgramDir.path()).toStdString());
    }
    TMainF& MainF = *Window;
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
    const QStringList Limits =
        qEnvironmentVariable("QF_SCREENSHOT_LIMITS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int Row = 0; Row < Limits.size() && Row < Editor.rowCount(); ++Row) {
        if (QTableWidgetItem* Limit = Editor.item(Row, TLimitsEditor::LimitColumn)) {
            Limit->setText(Limits[Row]);
        }
    }
    MainF.findChild<QCheckBox*>(QStringLiteral("ShowBadResultsChB"))->setChecked(true);
    // The button's handler hands any error to the error report, which Print counts.
    MainF.findChild<QPushButton*>(QStringLiteral("CalcBut"))->click();
    QApplication::processEvents();
    const QString DoneAfter = qEnvironmentVariable("QF_SCREENSHOT_DONE_AFTER");
    if (!DoneAfter.isEmpty()) {
        MainF.findChild<QLineEdit*>(QStringLiteral("AlreadyDoneEd"))->setText(DoneAfter);
        QApplication::processEvents();
    }
    const QStringList Plan =
        qEnvironmentVariable("QF_SCREENSHOT_PLAN").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!Plan.isEmpty()) {
        for (const QString& Done : Plan) {
            MainF.findChild<QLineEdit*>(QStringLiteral("AlreadyDoneEd"))->setText(Done);
            MainF.findChild<QPushButton*>(QStringLiteral("AddToPlanBut"))->click();
        }
        // The calculator page's "%" as it was, so its line below the grid does not say the inputs changed.
        MainF.findChild<QLineEdit*>(QStringLiteral("AlreadyDoneEd"))
            ->setText(Argc > 2 ? QString::fromLocal8Bit(Argv[2]) : QString());
        auto& PlanStock = *MainF.findChild<QTableWidget*>(QStringLiteral("PlanStockGrid"));
        const QStringList Stock =
            qEnvironmentVariable("QF_SCREENSHOT_PLAN_STOCK").split(QLatin1Char(','), Qt::KeepEmptyParts);
        for (int Row = 0; Row < Stock.size() && Row < PlanStock.rowCount(); ++Row) {
            if (QTableWidgetItem* Units = PlanStock.item(Row, 1)) {
                Units->setText(Stock[Row]);
            }
        }
        MainF.findChild<QPushButton*>(QStringLiteral("PlanCalcBut"))->click();
        auto& Pager = *MainF.findChild<QTabWidget*>(QStringLiteral("MainFPager"));
        Pager.setCurrentWidget(MainF.findChild<QWidget*>(QStringLiteral("PlanSheet")));
        MainF.findChild<QPushButton*>(QStringLiteral("PlanCalcBut"))->setFocus();
        QApplication::processEvents();
        // Taller than at first until the whole answer shows, the total at its end included.
        auto& Answer = *MainF.findChild<QPlainTextEdit*>(QStringLiteral("PlanAnswerEd"));
        while (Answer.verticalScrollBar()->maximum() > 0 && MainF.height() < 2000) {
            MainF.resize(MainF.width(), MainF.height() + 20);
            QApplication::processEvents();
        }
    }
    if (Failures > 0 || !MainF.grab().save(QString::fromLocal8Bit(Argv[1]))) {
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
