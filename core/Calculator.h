#pragma once

#include "calc/BestVariants.h"
#include "calc/CalcProblem.h"
#include "calc/CalcProgress.h"
#include "calc/CraftPlan.h"
#include "calc/ListOrder.h"
#include "calc/QFR_CraftCalcEngine.h"
#include "recipes/QFR_Settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The calculator's workflow, the same for the window and quillforge-cli: from inputs to a request,
// from a request to an answer (a whole list, or the best rows in pages), re-sorts and pages of an
// answer, and whether the inputs on view are still an answer's. No Qt: the window turns widgets into
// inputs and answers into rows, the checker options into requests and answers into text.

// The inputs of a calculation as a player typed or chose them, a text per field.
struct TTypedInputs {
    std::string ServerType;
    std::string Recipe;
    // Per reagent row on view, in its order.
    std::vector<std::string> Limits;
    std::vector<std::string> Stock;
    std::string Done;
    // Per reagent row: the price of a unit for this run; empty, or a row past the end, is the
    // configuration's price.
    std::vector<std::string> Prices;
};

// The same inputs, numbers compared by value and texts without the blanks around them: "072" and
// "72" are one limit, an empty stock is 0, "72,0" and "72" one percentage, a missing price an empty one.
bool SameInputs(const TTypedInputs& A, const TTypedInputs& B);

// A typed field without the blanks and line ends around it, as the rules for typed inputs read it.
std::string TrimmedInput(const std::string& Text);

// How an answer is made.
struct TAnswerShape {
    // The longest list made whole; a longer one is the head of the list in Order, a page of PageRows
    // at a time (with 0, a longer list is refused with ETooManyVariants).
    std::uint64_t WholeListRows = 0;
    std::uint64_t PageRows = 0;
    // The order the best rows are searched in; a whole list comes in the calculation's own.
    TListOrder Order;
    // Whether the best rows are searched among every variant or only among those not non-optimal.
    bool WithNonOptimal = false;
};

// One calculation's answer: the request it answers, the shape it was made in, and what the
// calculation found (the rows in their order with their marks, the counts, the best rows' state, the
// effective limits), as an engine leaves them. Nothing changes an answer once it is made: a re-sort or
// the next page makes another, and whoever shows it holds it for as long as it is shown. An answer
// keeps a copy of its recipe, which the request and the engine then point to: it outlives a
// configuration read again, and shows what it was worked out from.
class TCalcAnswer final {
public:
    // Recipe: the copy to share, that of the answer this one is made from; none makes one.
    TCalcAnswer(TCalcRequest Request, TAnswerShape Shape, TCraftCalcEngine&& Engine,
                std::shared_ptr<const TRecipeInfo> Recipe = nullptr);
    TCalcAnswer(const TCalcAnswer&) = delete;
    TCalcAnswer& operator=(const TCalcAnswer&) = delete;

    const TCalcRequest& Request() const { return FRequest; }
    const TAnswerShape& Shape() const { return FShape; }
    const TCraftCalcEngine& Engine() const { return FEngine; }
    const ACraftCalcResults& Results() const { return FEngine.Results; }
    // The answer holds only the best rows of a longer list.
    bool InPages() const { return FEngine.BestOf.has_value(); }

private:
    friend class TCalculator;
    std::shared_ptr<const TRecipeInfo> FRecipe;
    TCalcRequest FRequest;
    TAnswerShape FShape;
    TCraftCalcEngine FEngine;
};

using TAnswer = std::shared_ptr<const TCalcAnswer>;

class TCalculator final {
public:
    // The recipes come from Settings, borrowed for the calculator's life; a request borrows its recipe
    // from there, an answer has a copy of its own.
    explicit TCalculator(const TQFR_Settings& Settings);
    TCalculator(const TCalculator&) = delete;
    TCalculator& operator=(const TCalculator&) = delete;

    // The most a whole list or the rows loaded may take (see TCraftCalcEngine::ResultsMemoryBudget):
    // the same on every machine, so that the same inputs give the same answer everywhere.
    std::uint64_t ResultsMemoryBudget = TCraftCalcEngine::DefaultResultsMemoryBudget;
    // The most rows that budget lets an answer hold, whole or in pages, for a recipe of that many
    // reagents.
    std::uint64_t MostRows(std::size_t RegsCount) const;

    // The request typed inputs ask for: the recipe of that name and server type (none when there is no
    // such recipe), a limit per reagent as a whole number, a stock as a whole number of 0 or more
    // (empty for none), a price per unit as a whole number (empty for the configuration's), the
    // percentage done as an exact decimal. The first malformed one, in the order Tab goes through them
    // (a reagent's limit, stock and price, then the next reagent's), throws std::runtime_error with the
    // message for the player; nothing else is checked here.
    TCalcRequest RequestOf(const TTypedInputs& Typed) const;
    // The recipe of that name and server type, as RequestOf finds it; none when there is no such recipe.
    const TRecipeInfo* RecipeOf(const std::string& ServerType, const std::string& Recipe) const;

    // The work. Each reads only what it is given and the recipes, so it may run on another thread
    // while the answer on view stays readable; Progress, when given, is told how far it has got and
    // may stop it with ECalcCancelled. A stop or an error leaves everything as it was.

    // The answer to Request in Shape: the whole list where it is no longer than the shape and the
    // budget allow (nor than this machine's memory holds), its best rows otherwise.
    TAnswer Calculate(const TCalcRequest& Request, const TAnswerShape& Shape, TCalcProgress* Progress) const;
    // The first page of From's calculation in Order, with or without the non-optimal variants.
    TAnswer BestRows(const TCalcAnswer& From, const TListOrder& Order, bool WithNonOptimal,
                     TCalcProgress* Progress) const;
    // The order a whole list takes sorted by Key (stable), for Reordered.
    std::vector<TResultId> OrderOf(const TCalcAnswer& From, const TSortKey& Key,
                                   TCalcProgress* Progress) const;
    // Whether From has another page of best rows, and its search, for WithPage.
    bool CanLoadMore(const TCalcAnswer& From) const;
    TBestPage NextPage(const TCalcAnswer& From, TCalcProgress* Progress) const;

    // The plan of several crafts with one stock (calc/CraftPlan.h), and, for a craft of it with no
    // variant, the line the calculator's answer to that craft alone has below its grid: why there is
    // none.
    TPlanAnswer Plan(const TPlanRequest& Request, TCalcProgress* Progress) const;
    std::string WhyNoVariant(const TCalcRequest& Craft) const;

    // Quick steps that make a new answer from From, on the thread that shows it: From in another order,
    // or with a page appended. From's rows are taken over where nobody else holds From any more, and
    // copied otherwise, so a click costs no more than its own rows where the answer on view was let go.
    static TAnswer Reordered(TAnswer&& From, std::vector<TResultId>&& Order, const TSortKey& Key);
    static TAnswer WithPage(TAnswer&& From, const TBestPage& Page);

    // The answer on view, and the inputs it was asked with.
    void Show(TAnswer Answer, TTypedInputs AskedWith);
    // Another answer to the same inputs in its place: its best rows in another order or kind.
    void Replace(TAnswer Answer);
    // The answer on view in another order, or with the next page: whoever shows it lets go of it first,
    // so that its rows move on.
    void Reorder(std::vector<TResultId>&& Order, const TSortKey& Key);
    void AppendPage(const TBestPage& Page);
    void Forget();
    const TAnswer& Answer() const { return FAnswer; }
    // Whether the inputs on screen ask for another answer than the one on view; false without one.
    bool InputsDiffer(const TTypedInputs& OnScreen) const;
    // The configuration was read again: the answer on view, if any, was worked out from the data
    // before, until the next Show.
    void ConfigurationReplaced();
    bool AnswerFromPreviousData() const { return FAnswer && FFromPreviousData; }

private:
    // An engine that starts from Request, with the calculator's budget.
    TCraftCalcEngine EngineFor(const TCalcRequest& Request) const;
    // The engine of From to make the next answer with: taken over, or copied.
    static TCraftCalcEngine EngineOf(TAnswer&& From);

    const TQFR_Settings& FSettings;
    TAnswer FAnswer;
    std::optional<TTypedInputs> FAskedWith;
    bool FFromPreviousData = false;
};
