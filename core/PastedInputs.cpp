/*
 * Cuts the pasted text into lines and each line into fields, then checks each field against the
 * column it would land in before adding it to the result. The cells gather in a local list, so a
 * refusal part-way throws and the caller receives none of them. No state is kept between calls.
 */
#include "core/PastedInputs.h"

#include "platform/NumberConversion.h"

#include <optional>
#include <stdexcept>

namespace {

// Compares single bytes, so a UTF-8 no-break space is not a blank and stays inside the value.
bool Blank(char C) {
    return C == ' ' || C == '\t' || C == '\v' || C == '\f';
}

std::string Trimmed(const std::string& Text) {
    std::size_t First = 0;
    std::size_t Last = Text.size();
    while (First < Last && Blank(Text[First]))
        ++First;
    while (Last > First && Blank(Text[Last - 1]))
        --Last;
    return Text.substr(First, Last - First);
}

// Empty lines in the middle stay, so later values keep their rows: "5\n\n7\n" gives "5", "" and
// "7".
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> Result;
    std::string Line;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char C = Text[i];
        if (C != '\r' && C != '\n') {
            Line += C;
            continue;
        }
        // "\r\n" is one line break.
        if (C == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
        Result.push_back(std::move(Line));
        // A moved-from string has no specified content, so it is cleared before the next line is
        // gathered.
        Line.clear();
    }
    Result.push_back(std::move(Line));
    // A sheet ends its last line too: the empty lines at the end are not values.
    while (!Result.empty() && Trimmed(Result.back()).empty())
        Result.pop_back();
    return Result;
}

// Between tabs every field counts, an empty one too (an empty cell of the sheet); without a tab,
// runs of blanks part the fields.
std::vector<std::string> Fields(const std::string& Line, bool ByTabs) {
    std::vector<std::string> Result;
    if (ByTabs) {
        std::size_t Start = 0;
        for (;;) {
            const std::size_t Tab = Line.find('\t', Start);
            Result.push_back(
                Trimmed(Line.substr(Start, Tab == std::string::npos ? std::string::npos : Tab - Start)));
            if (Tab == std::string::npos)
                return Result;
            // After a tab that ends the line, Start equals the line's size; substr still accepts
            // that and yields the last, empty field.
            Start = Tab + 1;
        }
    }
    std::string Field;
    for (const char C : Line) {
        if (!Blank(C)) {
            Field += C;
        } else if (!Field.empty()) {
            Result.push_back(std::move(Field));
            Field.clear();
        }
    }
    // A blank line still gives one empty field, so it is checked like an empty cell: refused for a
    // limit, accepted for a stock or price.
    if (!Field.empty() || Result.empty())
        Result.push_back(std::move(Field));
    return Result;
}

// Why a value cannot go to a column; empty when it can.
std::string Refusal(const std::string& Value, TInputColumn Column) {
    if (Value.empty())
        return Column == TInputColumn::Limit ? "пустое значение, а предел нужен" : std::string();
    const std::optional<std::int32_t> Number = TryStrToInt(Value);
    if (!Number)
        return "не целое число";
    if (Column == TInputColumn::Stock && *Number < 0)
        return "запас не может быть отрицательным";
    return {};
}

} // namespace

std::vector<TPastedCell> PastedCells(const std::string& Text, std::size_t Row, TInputColumn Column,
                                     const std::vector<std::string>& RegNames) {
    const std::vector<std::string> All = Lines(Text);
    // Decided once for the whole text: in a block with a tab anywhere, a line "1 2" stays one
    // field.
    const bool ByTabs = Text.find('\t') != std::string::npos;
    const auto FirstColumn = static_cast<std::size_t>(Column);
    std::vector<TPastedCell> Cells;
    for (std::size_t Line = 0; Line < All.size() && Row + Line < RegNames.size(); ++Line) {
        const std::vector<std::string> Values = Fields(All[Line], ByTabs);
        // Fields past the last column are never checked, so text there cannot refuse the paste.
        // Starting at Stock (1), two fields fit.
        for (std::size_t Field = 0; Field < Values.size() && FirstColumn + Field < InputColumnCount;
             ++Field) {
            const auto Into = static_cast<TInputColumn>(FirstColumn + Field);
            const std::string Why = Refusal(Values[Field], Into);
            if (!Why.empty())
                throw std::runtime_error("Ничего не вставлено: «" + Values[Field] + "» в строке " +
                                         std::to_string(Line + 1) + " вставляемого текста (реагент «" +
                                         RegNames[Row + Line] + "») — " + Why + ".");
            Cells.push_back({Row + Line, Into, Values[Field]});
        }
    }
    return Cells;
}
