/*
 * Turns the engine's answer into one line of Russian text. A filled list gives its size and its
 * number of non-optimal variants; for an empty one the engine's inputs go through checks in a
 * fixed order, and the first that fits names the reason.
 */
#include "calc/AnswerSummary.h"

#include "calc/QFR_CraftCalcEngine.h"

#include <algorithm>

std::string GroupedDigits(const std::string& Digits) {
    std::string Grouped;
    for (std::size_t i = 0; i < Digits.size(); ++i) {
        // A blank goes in where the digits left are a multiple of three: 1234 gets one at i = 1,
        // with 3 left, and i > 0 keeps 123 from starting with one.
        if (i > 0 && (Digits.size() - i) % 3 == 0)
            Grouped += ' ';
        Grouped += Digits[i];
    }
    return Grouped;
}

std::string GroupedCount(std::uint64_t Count) {
    return GroupedDigits(std::to_string(Count));
}

namespace {

// Why an answer is empty, judged from the inputs the calculation had. A limit of -1 leaves a reagent
// out, and a calculation turns it into 0, so both mean "left out" here.
std::string EmptyAnswerReason(const TCraftCalcEngine& Engine) {
    if (Engine.Recipe == nullptr || Engine.Recipe->Regs.empty())
        return "Вариантов нет: у рецепта нет реагентов.";
    // Negated so that NaN ends here too.
    if (!(Engine.AlreadyDone < 100.0))
        return "Вариантов нет: предмет уже готов (100 % или больше).";
    // The shorter list sets the range, so the iterator below stays inside RegsMaxCount; over an
    // empty range all_of is true.
    const std::size_t Regs = std::min(Engine.Recipe->Regs.size(), Engine.RegsMaxCount.size());
    const bool AllLeftOut = std::all_of(Engine.RegsMaxCount.begin(),
                                        Engine.RegsMaxCount.begin() + static_cast<std::ptrdiff_t>(Regs),
                                        [](std::int32_t Limit) { return Limit == 0 || Limit == -1; });
    if (AllLeftOut)
        return "Вариантов нет: все реагенты исключены (количество -1).";
    return "Вариантов нет: ни одно сочетание реагентов в пределах заданных количеств не завершает крафт.";
}

} // namespace

std::string AnswerSummary(const TCraftCalcEngine& Engine, bool ShowBad) {
    if (Engine.Results.empty())
        return EmptyAnswerReason(Engine);
    std::string Text = "Вариантов: " + GroupedCount(Engine.Results.size()) + ", из них неоптимальных: " +
                       GroupedCount(static_cast<std::uint64_t>(Engine.BadResultsCount));
    if (Engine.BadResultsCount > 0)
        Text += ShowBad ? " (показаны)" : " (скрыты)";
    return Text;
}
