#pragma once

#include "calc/CalcProgress.h"
#include "calc/CraftPlan.h"
#include "core/Calculator.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The plan page's workflow without Qt: the crafts the player put in the plan and the plan's one stock
// as typed, the request they make, the work that answers it, and the answer on view as its text.
// The window turns widgets into these inputs and the answer into what it shows.

// A plan's answer as it is shown: the words of quillforge-cli plan, made when the answer was, so that
// it stays readable after the configuration is read again.
struct TPlanShown {
    TPlanAnswer Answer;
    // The crafts' tables, the shopping list and the total, or the line that says which craft cannot
    // be completed and why.
    std::string Text;
};

class TCraftPlanner final {
public:
    // Requests are made and answered by Calculator, borrowed for the planner's life.
    explicit TCraftPlanner(const TCalculator& Calculator);
    TCraftPlanner(const TCraftPlanner&) = delete;
    TCraftPlanner& operator=(const TCraftPlanner&) = delete;

    // The crafts in the plan's order, as the calculator's inputs were when each was added; their own
    // stock is not kept, the plan has one of its own.
    const std::vector<TTypedInputs>& Crafts() const { return FCrafts; }
    void Add(TTypedInputs Craft);
    void SetDone(std::size_t Craft, std::string Done);
    // The limits as one text, a number per reagent in the recipe's order with blanks between them.
    void SetLimits(std::size_t Craft, const std::string& Limits);
    static std::string LimitsText(const TTypedInputs& Craft);
    void Remove(std::size_t Craft);

    // The reagent names the crafts use, each once, in the order they are first met: the stock's rows.
    std::vector<std::string> StockNames() const;
    // The stock of a name as typed; empty is none.
    std::string Stock(const std::string& Name) const;
    void SetStock(const std::string& Name, std::string Units);

    // The request the inputs make. The first malformed one, craft by craft and then the stock in its
    // rows' order, throws std::runtime_error with the message for the player; so does a plan without
    // crafts.
    TPlanRequest Request() const;
    // The work: reads only Request and the recipes, so it may run on another thread while the answer on
    // view stays readable. A stop (ECalcCancelled) or an error leaves everything as it was.
    TPlanShown Solve(const TPlanRequest& Request, TCalcProgress* Progress) const;

    // The answer on view, asked with the crafts and the stock as they are now.
    void Show(TPlanShown Answer);
    const std::optional<TPlanShown>& Shown() const { return FShown; }
    // Whether the crafts or the stock have changed since the answer on view was asked for, numbers
    // compared by value ("072" and "72", an empty stock and 0); false without an answer.
    bool InputsDiffer() const;

private:
    const TCalculator& FCalculator;
    std::vector<TTypedInputs> FCrafts;
    // Per name, as typed; a name no craft uses any more keeps its stock for a craft added later.
    std::vector<std::pair<std::string, std::string>> FStock;
    std::optional<TPlanShown> FShown;
    std::vector<TTypedInputs> FAskedCrafts;
    std::vector<std::pair<std::string, std::string>> FAskedStock;
};
