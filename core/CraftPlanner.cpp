/*
 * Keeps crafts and one stock shared by reagent name as typed text, and turns them into a plan and
 * its wording. Request has the calculator parse each craft and then adds the stock; Solve works
 * from that request alone and returns the answer with its text, leaving the members untouched.
 * Show stores that result beside copies of the current inputs, which InputsDiffer later compares
 * with what is typed by then. The calls therefore run Request, Solve, Show.
 */
#include "core/CraftPlanner.h"

#include "platform/NumberConversion.h"
#include "presentation/PlanText.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

TCraftPlanner::TCraftPlanner(const TCalculator& Calculator) : FCalculator(Calculator) {}

void TCraftPlanner::Add(TTypedInputs Craft) {
    // One empty cell per limit, because TCalculator::RequestOf throws for a reagent row without a
    // stock cell and reads an empty one as 0.
    Craft.Stock.assign(Craft.Limits.size(), std::string());
    FCrafts.push_back(std::move(Craft));
}

void TCraftPlanner::SetDone(std::size_t Craft, std::string Done) {
    FCrafts.at(Craft).Done = std::move(Done);
}

void TCraftPlanner::SetLimits(std::size_t Craft, const std::string& Limits) {
    TTypedInputs& Inputs = FCrafts.at(Craft);
    std::istringstream Words(Limits);
    std::vector<std::string> Typed;
    // Any run of blanks separates two words, and nothing is parsed yet. With three limits held,
    // "72 5" becomes 72, 5, 0, and a blank text becomes three zeros.
    for (std::string Word; Words >> Word;)
        Typed.push_back(Word);
    // Fewer numbers than reagents: the rest are the calculator's choice; more are refused by Request.
    if (Typed.size() < Inputs.Limits.size())
        Typed.resize(Inputs.Limits.size(), "0");
    Inputs.Limits = std::move(Typed);
}

std::string TCraftPlanner::LimitsText(const TTypedInputs& Craft) {
    std::string Text;
    for (const std::string& Limit : Craft.Limits)
        Text += (Text.empty() ? "" : " ") + Limit;
    return Text;
}

void TCraftPlanner::Remove(std::size_t Craft) {
    // An index past the end is ignored here, while SetDone and SetLimits throw std::out_of_range
    // through at().
    if (Craft < FCrafts.size())
        FCrafts.erase(FCrafts.begin() + static_cast<std::ptrdiff_t>(Craft));
}

std::vector<std::string> TCraftPlanner::StockNames() const {
    std::vector<std::string> Names;
    for (const TTypedInputs& Craft : FCrafts) {
        const TRecipeInfo* Recipe = FCalculator.RecipeOf(Craft.ServerType, Craft.Recipe);
        if (Recipe == nullptr)
            continue;
        // The linear search keeps the names in first-met order, which is also the order Request
        // checks the stock in.
        for (const RRecipeRegInfo& Reg : Recipe->Regs)
            if (std::find(Names.begin(), Names.end(), Reg.RegName) == Names.end())
                Names.push_back(Reg.RegName);
    }
    return Names;
}

std::string TCraftPlanner::Stock(const std::string& Name) const {
    const auto Found =
        std::find_if(FStock.begin(), FStock.end(), [&Name](const auto& Line) { return Line.first == Name; });
    return Found != FStock.end() ? Found->second : std::string();
}

void TCraftPlanner::SetStock(const std::string& Name, std::string Units) {
    const auto Found =
        std::find_if(FStock.begin(), FStock.end(), [&Name](const auto& Line) { return Line.first == Name; });
    // Overwriting in place keeps one line per name, so the first match Stock finds is the only
    // one.
    if (Found != FStock.end())
        Found->second = std::move(Units);
    else
        FStock.emplace_back(Name, std::move(Units));
}

TPlanRequest TCraftPlanner::Request() const {
    if (FCrafts.empty())
        throw std::runtime_error("В плане нет крафтов: добавьте их кнопкой «Добавить в план» на странице "
                                 "калькулятора.");
    TPlanRequest Plan;
    for (std::size_t k = 0; k < FCrafts.size(); ++k) {
        const TTypedInputs& Craft = FCrafts[k];
        const std::string Which = "Крафт " + std::to_string(k + 1) + ": ";
        TCalcRequest Request;
        try {
            Request = FCalculator.RequestOf(Craft);
        } catch (const std::runtime_error& Error) {
            throw std::runtime_error(Which + Error.what());
        }
        // RequestOf returns an empty request for an unknown recipe instead of throwing, so this
        // must come before Regs is read below.
        if (Request.Recipe == nullptr)
            throw std::runtime_error(Which + "нет рецепта «" + Craft.Recipe + "» для типа сервера «" +
                                     Craft.ServerType + "».");
        // RequestOf reads only as many limits as the recipe has reagents: a fourth limit for three
        // reagents gets through it and is stopped here.
        if (Craft.Limits.size() != Request.Recipe->Regs.size())
            throw std::runtime_error(Which + "ограничений " + std::to_string(Craft.Limits.size()) +
                                     ", а реагентов в рецепте " +
                                     std::to_string(Request.Recipe->Regs.size()) + ".");
        Plan.Crafts.push_back(std::move(Request));
    }
    // Going by StockNames leaves out stock typed for names that no craft uses now, even if it is
    // malformed.
    for (const std::string& Name : StockNames()) {
        const std::string Text = TrimmedInput(Stock(Name));
        if (Text.empty())
            continue;
        const std::optional<std::int32_t> Units = TryStrToInt(Text);
        if (!Units || *Units < 0)
            throw std::runtime_error("Запас реагента «" + Name + "» должен быть целым числом от 0: «" + Text +
                                     "».");
        Plan.Stock.emplace_back(Name, *Units);
    }
    return Plan;
}

TPlanShown TCraftPlanner::Solve(const TPlanRequest& Request, TCalcProgress* Progress) const {
    TPlanShown Shown;
    try {
        Shown.Answer = FCalculator.Plan(Request, Progress);
    } catch (const EPlanCostOutOfRange& Error) {
        // Error.Craft counts from 0, the message from 1. Other exceptions, a cancellation among
        // them, pass through unchanged.
        throw std::runtime_error("Крафт " + std::to_string(Error.Craft + 1) +
                                 " плана не рассчитать: его стоимость может не поместиться в 64 бита.");
    }
    // Impossible holds an index into Request.Crafts. WhyNoVariant calculates that craft again
    // without its stock, and without Progress.
    Shown.Text = Shown.Answer.Impossible
                     ? PlanImpossibleLine(Request, *Shown.Answer.Impossible,
                                          FCalculator.WhyNoVariant(Request.Crafts[*Shown.Answer.Impossible]))
                     : PlanText(Request, Shown.Answer);
    return Shown;
}

void TCraftPlanner::Show(TPlanShown Answer) {
    FShown = std::move(Answer);
    // Copied now, not when Request ran: an edit made in between would count as already answered.
    FAskedCrafts = FCrafts;
    FAskedStock = FStock;
}

bool TCraftPlanner::InputsDiffer() const {
    if (!FShown)
        return false;
    // Compared pair by pair, so a craft added, removed or moved to another place counts as a
    // change.
    if (!std::equal(FCrafts.begin(), FCrafts.end(), FAskedCrafts.begin(), FAskedCrafts.end(),
                    [](const TTypedInputs& A, const TTypedInputs& B) { return SameInputs(A, B); }))
        return true;
    // The stock as the rows on view show it: a name no craft uses does not count.
    const auto Units = [](const std::vector<std::pair<std::string, std::string>>& Stock,
                          const std::string& Name) {
        const auto Found = std::find_if(Stock.begin(), Stock.end(),
                                        [&Name](const auto& Line) { return Line.first == Name; });
        const std::string Text = Found != Stock.end() ? TrimmedInput(Found->second) : std::string();
        return Text.empty() ? std::string("0") : Text;
    };
    for (const std::string& Name : StockNames()) {
        const std::string A = Units(FStock, Name);
        const std::string B = Units(FAskedStock, Name);
        const std::optional<std::int32_t> X = TryStrToInt(A);
        const std::optional<std::int32_t> Y = TryStrToInt(B);
        // Two numbers compare by value, anything else as text: "072" equals "72", while "abc"
        // equals only "abc".
        if (X && Y ? *X != *Y : A != B)
            return true;
    }
    return false;
}
