#include "core/Calculator.h"

#include "calc/QFR_CraftCalcCombination.h"
#include "platform/NumberConversion.h"
#include "presentation/AnswerSummary.h"
#include "recipes/RecipeLookup.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Numbers written another way ("072", "72,0") are the same input.
bool SameLimit(const std::string& A, const std::string& B) {
    const auto X = TryStrToInt(A);
    const auto Y = TryStrToInt(B);
    return X && Y ? *X == *Y : A == B;
}

// An empty stock is none, as 0 is.
bool SameStock(const std::string& A, const std::string& B) {
    return SameLimit(A.empty() ? std::string("0") : A, B.empty() ? std::string("0") : B);
}

bool SameDone(const std::string& A, const std::string& B) {
    const TExactDecimalText X = TryStrToExactDecimal(A);
    const TExactDecimalText Y = TryStrToExactDecimal(B);
    return X.Status == TExactDecimalText::TStatus::Exact && Y.Status == TExactDecimalText::TStatus::Exact
               ? X.Value == Y.Value
               : A == B;
}

template <class TSame>
bool SameTexts(const std::vector<std::string>& A, const std::vector<std::string>& B, const TSame& Same) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [&Same](const std::string& X, const std::string& Y) {
                          return Same(TrimmedInput(X), TrimmedInput(Y));
                      });
}

// Prices may be fewer than the rows: the rows past them have the configuration's, as an empty one.
bool SamePrices(std::vector<std::string> A, std::vector<std::string> B) {
    const std::size_t Rows = std::max(A.size(), B.size());
    A.resize(Rows);
    B.resize(Rows);
    return SameTexts(A, B, SameLimit);
}

// The rows of the first page: a page, or what the budget still allows, and at least one.
std::uint64_t FirstPageRows(const TCraftCalcEngine& Engine, const TAnswerShape& Shape) {
    const std::size_t Regs = Engine.Recipe != nullptr ? Engine.Recipe->Regs.size() : 0;
    return std::max<std::uint64_t>(std::min(Shape.PageRows, Engine.MaxResultsCount(Regs)), 1);
}

} // namespace

bool SameInputs(const TTypedInputs& A, const TTypedInputs& B) {
    return A.ServerType == B.ServerType && A.Recipe == B.Recipe && SameTexts(A.Limits, B.Limits, SameLimit) &&
           SameTexts(A.Stock, B.Stock, SameStock) && SameDone(TrimmedInput(A.Done), TrimmedInput(B.Done)) &&
           SamePrices(A.Prices, B.Prices);
}

TCalcAnswer::TCalcAnswer(TCalcRequest Request, TAnswerShape Shape, TCraftCalcEngine&& Engine,
                         std::shared_ptr<const TRecipeInfo> Recipe)
    : FRecipe(std::move(Recipe)), FRequest(std::move(Request)), FShape(std::move(Shape)),
      FEngine(std::move(Engine)) {
    if (!FRecipe && FRequest.Recipe != nullptr)
        FRecipe = std::make_shared<const TRecipeInfo>(*FRequest.Recipe);
    FRequest.Recipe = FRecipe.get();
    if (FEngine.Recipe != nullptr)
        FEngine.Recipe = FRecipe.get();
    // An answer reports to nobody: the work that made it has ended.
    FEngine.Progress = nullptr;
}

TCalculator::TCalculator(const TQFR_Settings& Settings) : FSettings(Settings) {}

std::uint64_t TCalculator::MostRows(std::size_t RegsCount) const {
    return TCraftCalcEngine::MaxResultsCount(ResultsMemoryBudget, RegsCount);
}

const TRecipeInfo* TCalculator::RecipeOf(const std::string& ServerType, const std::string& Recipe) const {
    return FindRecipe(FSettings.Recipes, ServerType, Recipe);
}

TCalcRequest TCalculator::RequestOf(const TTypedInputs& Typed) const {
    TCalcRequest Request;
    Request.Recipe = FindRecipe(FSettings.Recipes, Typed.ServerType, Typed.Recipe);
    if (Request.Recipe == nullptr)
        return Request;
    const ARecipeRegs& Regs = Request.Recipe->Regs;
    const std::vector<std::int32_t> Configured = CalcUnitCosts(*Request.Recipe);
    for (std::size_t Row = 0; Row < Regs.size(); ++Row) {
        // Every row on view has its cells; one missing is reported rather than read past.
        if (Row >= Typed.Limits.size() || Row >= Typed.Stock.size())
            throw std::runtime_error("TCalculator.RequestOf - no limit or stock for reagent " +
                                     std::to_string(Row + 1) + ".");
        Request.Limits.push_back(StrToInt(Typed.Limits[Row]));
        // Cleared, or typed over with blanks: none, as the inputs on screen compare it.
        const std::string& StockText = Typed.Stock[Row];
        const std::int32_t Stock = TrimmedInput(StockText).empty() ? 0 : StrToInt(StockText);
        if (Stock < 0)
            throw std::runtime_error("Запас реагента «" + Regs[Row].RegName +
                                     "» не может быть отрицательным: «" + StockText + "».");
        Request.Stock.push_back(Stock);
        // Checked as a limit is, in the player's words: the configuration's price where there is none.
        const std::string PriceText = Row < Typed.Prices.size() ? Typed.Prices[Row] : std::string();
        if (TrimmedInput(PriceText).empty()) {
            Request.Prices.push_back(Configured[Row]);
            continue;
        }
        const std::optional<std::int32_t> Price = TryStrToInt(PriceText);
        if (!Price)
            throw std::runtime_error("Цена реагента «" + Regs[Row].RegName + "» должна быть целым числом: «" +
                                     PriceText + "».");
        Request.Prices.push_back(*Price);
    }
    Request.AlreadyDone = StrToExactDecimal(Typed.Done);
    return Request;
}

TCraftCalcEngine TCalculator::EngineFor(const TCalcRequest& Request) const {
    TCraftCalcEngine Engine;
    Engine.ResultsMemoryBudget = ResultsMemoryBudget;
    Engine.Recipe = Request.Recipe;
    Engine.RegsMaxCount = Request.Limits;
    Engine.AlreadyDone = Request.AlreadyDone;
    Engine.RegsStock = Request.Stock;
    Engine.RegsPrices = Request.Prices;
    return Engine;
}

TAnswer TCalculator::Calculate(const TCalcRequest& Request, const TAnswerShape& Shape,
                               TCalcProgress* Progress) const {
    TCraftCalcEngine Engine = EngineFor(Request);
    Engine.Progress = Progress;
    bool Whole = Shape.WholeListRows > 0;
    if (Whole) {
        try {
            Engine.Calculate(Shape.WholeListRows);
        } catch (const ETooManyVariants&) {
            if (Shape.PageRows == 0)
                throw;
            Whole = false;
        } catch (const ENotEnoughMemory&) {
            if (Shape.PageRows == 0)
                throw;
            Whole = false;
        }
    }
    if (!Whole) {
        // Too many to list (or for this machine's memory), which only a calculation with limits to
        // work within can be: its best rows then, within those limits.
        if (const std::optional<TCalcProblem> Problem = TCalcProblem::Of(Request))
            Engine.RegsMaxCount.assign(Problem->Limits().begin(), Problem->Limits().end());
        Engine.CalculateBest(FirstPageRows(Engine, Shape), Shape.Order, Shape.WithNonOptimal);
    }
    return std::make_shared<TCalcAnswer>(Request, Shape, std::move(Engine));
}

TPlanAnswer TCalculator::Plan(const TPlanRequest& Request, TCalcProgress* Progress) const {
    return SolvePlan(Request, TProgressSpan(Progress, 0, 1));
}

std::string TCalculator::WhyNoVariant(const TCalcRequest& Craft) const {
    // The best row alone: a craft without variants has none to list, and one with them is not asked.
    TAnswerShape Shape;
    Shape.PageRows = 1;
    TCalcRequest Alone = Craft;
    Alone.Stock.clear();
    return AnswerSummary(Calculate(Alone, Shape, nullptr)->Engine(), false);
}

TAnswer TCalculator::BestRows(const TCalcAnswer& From, const TListOrder& Order, bool WithNonOptimal,
                              TCalcProgress* Progress) const {
    TCraftCalcEngine Engine = EngineFor(From.Request());
    // The best rows on view were searched within the effective limits, which the answer keeps.
    Engine.RegsMaxCount = From.Engine().RegsMaxCount;
    Engine.ResultsMemoryBudget = From.Engine().ResultsMemoryBudget;
    Engine.Progress = Progress;
    TAnswerShape Shape = From.Shape();
    Shape.Order = Order;
    Shape.WithNonOptimal = WithNonOptimal;
    Engine.CalculateBest(FirstPageRows(Engine, Shape), Order, WithNonOptimal);
    return std::make_shared<TCalcAnswer>(From.Request(), std::move(Shape), std::move(Engine), From.FRecipe);
}

std::vector<TResultId> TCalculator::OrderOf(const TCalcAnswer& From, const TSortKey& Key,
                                            TCalcProgress* Progress) const {
    return From.Engine().OrderedBy(Key.Descending, Key.Field, Key.RegNum, Progress);
}

bool TCalculator::CanLoadMore(const TCalcAnswer& From) const {
    const TCraftCalcEngine& Engine = From.Engine();
    return Engine.BestOf && Engine.BestHasMore && Engine.Recipe != nullptr &&
           Engine.Results.size() < Engine.MaxResultsCount(Engine.Recipe->Regs.size());
}

TBestPage TCalculator::NextPage(const TCalcAnswer& From, TCalcProgress* Progress) const {
    if (!CanLoadMore(From))
        return {};
    const TCraftCalcEngine& Engine = From.Engine();
    const std::uint64_t Room = Engine.MaxResultsCount(Engine.Recipe->Regs.size()) - Engine.Results.size();
    return Engine.FindMoreBest(std::min(From.Shape().PageRows, Room), Progress);
}

TCraftCalcEngine TCalculator::EngineOf(TAnswer&& From) {
    // Nobody else holds the answer: its rows move on, and it goes with them. Every answer is made as
    // a TCalcAnswer that is not itself const (make_shared<TCalcAnswer>), so moving from it is sound.
    if (From.use_count() == 1) {
        TCraftCalcEngine Engine = std::move(const_cast<TCalcAnswer&>(*From).FEngine);
        From.reset();
        return Engine;
    }
    return From->FEngine.CopyOfAnswer();
}

TAnswer TCalculator::Reordered(TAnswer&& From, std::vector<TResultId>&& Order, const TSortKey& Key) {
    TCalcRequest Request = From->Request();
    TAnswerShape Shape = From->Shape();
    // Held before the answer goes: the request and the engine point into it.
    std::shared_ptr<const TRecipeInfo> Recipe = From->FRecipe;
    TCraftCalcEngine Engine = EngineOf(std::move(From));
    Engine.ApplyOrder(std::move(Order), Key);
    return std::make_shared<TCalcAnswer>(std::move(Request), std::move(Shape), std::move(Engine),
                                         std::move(Recipe));
}

TAnswer TCalculator::WithPage(TAnswer&& From, const TBestPage& Page) {
    TCalcRequest Request = From->Request();
    TAnswerShape Shape = From->Shape();
    // Held before the answer goes: the request and the engine point into it.
    std::shared_ptr<const TRecipeInfo> Recipe = From->FRecipe;
    TCraftCalcEngine Engine = EngineOf(std::move(From));
    Engine.AppendBest(Page);
    return std::make_shared<TCalcAnswer>(std::move(Request), std::move(Shape), std::move(Engine),
                                         std::move(Recipe));
}

void TCalculator::Show(TAnswer Answer, TTypedInputs AskedWith) {
    FAnswer = std::move(Answer);
    FAskedWith = std::move(AskedWith);
    FFromPreviousData = false;
}

void TCalculator::ConfigurationReplaced() {
    FFromPreviousData = true;
}

void TCalculator::Replace(TAnswer Answer) {
    FAnswer = std::move(Answer);
}

void TCalculator::Reorder(std::vector<TResultId>&& Order, const TSortKey& Key) {
    if (FAnswer)
        FAnswer = Reordered(std::move(FAnswer), std::move(Order), Key);
}

void TCalculator::AppendPage(const TBestPage& Page) {
    if (FAnswer)
        FAnswer = WithPage(std::move(FAnswer), Page);
}

void TCalculator::Forget() {
    FAnswer.reset();
    FAskedWith.reset();
    FFromPreviousData = false;
}

bool TCalculator::InputsDiffer(const TTypedInputs& OnScreen) const {
    return FAnswer && FAskedWith && !SameInputs(*FAskedWith, OnScreen);
}

std::string TrimmedInput(const std::string& Text) {
    const auto Blank = [](char C) {
        return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f';
    };
    const auto First = std::find_if_not(Text.begin(), Text.end(), Blank);
    const auto Last = std::find_if_not(Text.rbegin(), std::make_reverse_iterator(First), Blank).base();
    return std::string(First, Last);
}
