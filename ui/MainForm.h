#pragma once

#include "core/QFR_LogicClass.h"

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ui {
class TMainF;
}
class QComboBox;
class QModelIndex;
class QTableWidgetItem;
class TAnswerLine;
class TCraftPlanner;
class TRecipeFinder;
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
    // A reagent row of a recipe: its reagent, and which of that reagent's rows it is.
    using TReagentKey = std::pair<std::string, int>;
    // What the player typed in a row.
    struct TReagentInputs {
        QString Limit;
        QString Stock;
        QString Price;
        bool PriceTyped = false;
    };
    // What a refill of the lists keeps: the server type and recipe chosen, by name, where they are
    // still listed, the inputs typed for that recipe's reagents that are still in it, and, with
    // Answer, the answer on view. Empty: the first of each, as the configuration has them, and no
    // answer.
    struct TKeptChoice {
        std::string ServerType;
        std::string Recipe;
        std::map<TReagentKey, TReagentInputs> Inputs;
        bool Answer = false;
    };

    // The window's first size where the screen has room for it: the page as drawn, the menu above it
    // and a line of the answer below.
    QSize DesignedSize() const;
    void FormShow();
    void FillServerTypes(const TKeptChoice& Kept);
    void FillRecipes(const std::string& ServerType, const TKeptChoice& Kept);
    void FillReagents(const std::string& ServerType, const std::string& RecipeName, const TKeptChoice& Kept);
    static std::vector<TReagentKey> ReagentKeys(const TRecipeInfo& Recipe);
    std::map<TReagentKey, TReagentInputs> TypedReagentInputs() const;
    // Whether a price cell holds another price than the configuration's.
    static bool PriceChanged(const QTableWidgetItem& Item);
    // A price cell after a change: the configuration's price again when emptied, and in bold, with a
    // tooltip and a description saying what the configuration has, while it differs.
    void FollowPrice(QTableWidgetItem& Item);
    // The clipboard's lines down the editor's columns from Cell, all of them or, with one refused,
    // none.
    void PasteIntoColumn(const QModelIndex& Cell);
    void ReloadConfigMenuClick();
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
    // A header's bold or underline, as a reader hears it: the line below the grid says the new
    // order with what it says.
    void AnnounceOrder();
    void CopyResultsMenuClick();

    // Sets the box without running its handler: to say what the grid shows.
    void SetShowBadQuietly(bool ShowBad);
    void ShowEmptyReagentRow();
    // The calculator of the window's configuration: the answer on view, its pages and re-sorts.
    TCalculator& Calculator() const;
    // Runs Work off the window's thread, with progress and "Отмена" when it takes long; false when it
    // was stopped. Work reports to Progress and must leave the answer on view alone.
    bool RunWork(const QString& Title, const std::function<void(TCalcProgress& Progress)>& Work);
    void CloseIfAskedDuringWork();
    // Whether the grid may load the next page of the best variants now, and the loading itself,
    // worked out in the background like every search.
    bool CanLoadMoreRows() const;
    void LoadMoreRows();
    void ShowAnswerLine();
    // The inputs on screen as they were typed or chosen: AsTyped for a request, otherwise without the
    // blanks around them, to tell whether the answer on view is theirs.
    TTypedInputs InputsOnScreen(bool AsTyped) const;
    // An input changed: the line says whether the answer on view is still the inputs'.
    void FollowInputs();
    // Replaces the answer with the best variants of the same calculation in Order; false, with the
    // answer as it was, when stopped.
    bool RecalculateBest(const TListOrder& Order, bool WithNonOptimal, const QString& Title);

    // The plan page: the crafts the calculator's inputs are added as, their changes, the one stock, and
    // the answer, which a stop or an error leaves as it was.
    void AddToPlanButClick();
    void PlanRemoveButClick();
    void PlanCalcButClick();
    void PlanCraftChanged(const QTableWidgetItem& Item);
    void PlanStockChanged(const QTableWidgetItem& Item);
    // The crafts' and the stock's rows anew from the planner, with the current craft where it still is.
    void FillPlan();
    // The label above the plan's answer: whether it is still the answer to the crafts and stock on view.
    void ShowPlanAnswerLabel();

    const std::unique_ptr<Ui::TMainF> m_ui;
    // The rows on view, and the column and direction they are ordered by.
    TResultsTableModel* const FResultsModel;
    // Under the page: how many variants the answer holds, or why it has none.
    TAnswerLine* const FAnswerLab;
    // The plan page's crafts, stock and answer on view, over the window's calculator.
    const std::unique_ptr<TCraftPlanner> FPlanner;
    // Narrows the recipe list to the names that have what was typed in it.
    TRecipeFinder* FRecipeFinder = nullptr;
    bool FAboutOpen = false;
    bool FFirstShowDone = false;
    bool FConfigLoadFailed = false;
    bool FCloseAfterWork = false;
    // A page of rows is asked for and will be loaded from the event loop.
    bool FLoadQueued = false;
    // The percentage as it was last changed while no work ran.
    QString FAlreadyDoneText;
    // The problems the configuration's load has reported so far.
    std::size_t FLoaderProblems = 0;
};

// The configuration's bytes of the entry a drop-down list has selected (empty when none is).
std::string SelectedText(const QComboBox& Box);
