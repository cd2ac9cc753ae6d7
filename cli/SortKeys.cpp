/*
 * Turns the text of a sort key into a results column and a direction. The :desc suffix comes off
 * first, then the fixed column names are tried, then reg:I; anything else gives nullopt.
 */
#include "cli/SortKeys.h"

#include "platform/AsciiText.h"
#include "presentation/ResultsPresentation.h"

#include <charconv>

const char* const SortKeysHelp = "total (количество), cost (стоимость), loss (потери) или reg:I (реагент I, "
                                 "считая от 0), с :desc на конце — по убыванию";

std::optional<TSortRequest> ParseSortKey(std::string_view Text) {
    TSortRequest Request{0, false};
    constexpr std::string_view Desc = ":desc";
    // A bare ":desc" is not stripped and so fails as an unknown key.
    if (Text.size() > Desc.size() && Text.ends_with(Desc)) {
        Request.Descending = true;
        Text.remove_suffix(Desc.size());
    }
    for (std::size_t Column = 0; Column < FixedResultColumns; ++Column)
        if (Text == FixedMachineColumnName(Column)) {
            Request.Column = Column;
            return Request;
        }
    constexpr std::string_view Reg = "reg:";
    if (!Text.starts_with(Reg) || Text.size() == Reg.size())
        return std::nullopt;
    Text.remove_prefix(Reg.size());
    // from_chars would accept a minus sign; demanding a digit keeps RegNum non-negative for the
    // cast below.
    if (!IsAsciiDigit(Text.front()))
        return std::nullopt;
    std::int32_t RegNum = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), RegNum);
    if (Error != std::errc{} || End != Text.data() + Text.size())
        return std::nullopt;
    // Reagent columns follow the fixed ones: "reg:2:desc" gives FixedResultColumns + 2,
    // descending.
    Request.Column = FixedResultColumns + static_cast<std::size_t>(RegNum);
    return Request;
}
