#pragma once

#include "core/QFR_LogicClass.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ui {
class TMainF;
}
class QComboBox;
class QTableWidgetItem;
class TAnswerLine;
class TResultsTableModel;

// The program's only working window: choice of server type and recipe, the limits, the
// percentage already done, and the results grid.
class TMainF final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainF)

public:
    // AppDirectory replaces the executable's directory as the place of "configs" (tests).
    explicit TMainF(const std::optional<std::string>& AppDirectory = std::nullopt, QWidget* Parent = nullptr);
    ~TMainF() override;

    // The configuration, the engine and the settings the window works with.
    const std::unique_ptr<TQFR_LogicClass> Logic;

    // True once the first showing found the configuration unusable and closed the window.
    bool ConfigLoadFailed() const;

protected:
    void showEvent(QShowEvent* Event) override;
    // Closing while background work runs stops the work first, then closes.
    void closeEvent(QCloseEvent* Event) override;

private:
    void FormShow();
    void FillServerTypes();
    void FillRecipes(const std::string& ServerType);
    void FillReagents(const std::string& ServerType, const std::string& RecipeName);
    void ClearResults();
    void FillResultsGrid();

    void ServerTypeCBChange();
    void RecipeCBChange();
    void CalcButClick();
    void DebugMenuClick();
    void ExitMenuClick();
    void ManualMenuClick();
    void AboutMenuClick();
    void ShowBadResultsChBClick();
    void ResultsGridHeaderClick(int Index);
    void CopyResultsMenuClick();

    // Sets the box without running its handler: to say what the grid shows.
    void SetShowBadQuietly(bool ShowBad);
    void ShowEmptyReagentRow();
    // Runs Work of Engine off the window's thread, with progress and "Отмена" when it takes long; false
    // when it was stopped. Engine reports to that progress only while Work runs.
    bool RunEngineWork(TCraftCalcEngine& Engine, const QString& Title, const std::function<void()>& Work);
    // The recipe, limits, percentage done and stock that a new answer is worked out from.
    struct TAnswerInputs;
    // Replaces the answer with the one Work makes on a second engine that starts from Inputs, once that
    // one is complete; false when stopped. A stop or a failure leaves the answer on view as it was.
    bool ReplaceAnswer(const TAnswerInputs& Inputs, const QString& Title,
                       const std::function<void(TCraftCalcEngine& Next)>& Work);
    void CloseIfAskedDuringWork();
    // How many of the best variants the grid shows first when the whole list cannot be kept.
    static std::uint64_t BestRowsOf(const TCraftCalcEngine& Engine);
    // Whether the grid may load the next page of the best variants now, and the loading itself,
    // worked out in the background like every search.
    bool CanLoadMoreRows() const;
    void LoadMoreRows();
    void ShowAnswerLine();
    // The inputs on screen as they were typed or chosen, to tell whether the answer on view is theirs.
    struct TScreenInputs {
        std::string ServerType;
        std::string Recipe;
        std::vector<QString> Limits;
        std::vector<QString> Stock;
        QString Done;
        // The same inputs, numbers compared by value.
        bool operator==(const TScreenInputs& Other) const;
    };
    TScreenInputs InputsOnScreen() const;
    // An input changed: the line says whether the answer on view is still the inputs'.
    void FollowInputs();
    // Replaces the answer with the best variants of the same calculation in Order; false, with the
    // answer as it was, when stopped.
    bool RecalculateBest(const TListOrder& Order, bool WithNonOptimal, const QString& Title);
    // The cell of the editor at Row and Column, which What names in the error a missing one gives.
    const QTableWidgetItem& EditorCell(int Row, int Column, const char* What) const;
    std::int32_t LimitOfRow(int Row) const;
    // An empty stock is 0; anything but a whole number of 0 or more is refused.
    std::int32_t StockOfRow(int Row) const;

    const std::unique_ptr<Ui::TMainF> m_ui;
    // The rows on view, and the column and direction they are ordered by.
    TResultsTableModel* const FResultsModel;
    // Under the page: how many variants the answer holds, or why it has none.
    TAnswerLine* const FAnswerLab;
    // The inputs on screen when the answer on view was asked for; none without an answer.
    std::optional<TScreenInputs> FAnswerInputs;
    bool FAboutOpen = false;
    bool FFirstShowDone = false;
    bool FConfigLoadFailed = false;
    bool FCloseAfterWork = false;
    // A page of rows is asked for and will be loaded from the event loop.
    bool FLoadQueued = false;
    // The percentage as it was last changed while no work ran.
    QString FAlreadyDoneText;
};

// The configuration's bytes of the entry a drop-down list has selected (empty when none is).
std::string SelectedText(const QComboBox& Box);
