/*
 * Runs a checking load of one config file and turns what it meets into errors and warnings. The
 * loader calls TCheckObserver back as it goes: with the file once its text is accepted, then for
 * recipe records and non-empty rows, and for a problem whenever one turns up. Warnings about
 * repeated headers and single rows are made at once; those about recipes wait for Problems,
 * because a recipe's rows are complete only when the load has ended. CheckConfigFile ties the
 * steps together and counts what was loaded.
 */
#include "recipes/QFR_ConfigCheck.h"

#include "platform/AsciiText.h"
#include "platform/CountText.h"
#include "recipes/LCLAnIniFile.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

const char* const FileSections[] = {"Main", "Reagents", "Recipes", "RecipesRegs"};

std::string Quoted(const std::string& Text) {
    return "«" + Text + "»";
}

RConfigProblem Warning(RConfigPlace Place, std::string Message) {
    return {EConfigSeverity::Warning, std::move(Place), std::move(Message)};
}

// Gathers what a checking load finds. Warnings are about what the program would silently drop or
// could not calculate; they come after the errors, each kind in the order the loader reads.
class TCheckObserver final : public TQFR_LoadObserver {
public:
    // Keeps a reference to the settings that the load is filling, so they must outlive the
    // observer. They are read both during the callbacks and again in Problems.
    explicit TCheckObserver(const TQFR_Settings& Settings) : FSettings(Settings) {}

    void FileRead(TAnIniFile& Ini) override;
    void Problem(const RConfigPlace& Place, const std::string& Text) override {
        FErrors.push_back({EConfigSeverity::Error, Place, Text});
    }
    // A checking load reports every recipe record, even one without fields, so FRecipePlaces[i] is
    // the place of FSettings.Recipes[i].
    void RecipeRead(const RConfigPlace& Place, const TRecipeInfo&) override {
        FRecipePlaces.push_back(Place);
    }
    void RowRead(const RConfigPlace& Place, const std::string& RecipeName, const RRecipeRegInfo& Row,
                 const TRecipeInfo* Recipe) override;

    // Every problem, once the load has ended.
    std::vector<RConfigProblem> Problems() const;

private:
    const TQFR_Settings& FSettings;
    std::vector<RConfigProblem> FErrors;
    std::vector<RConfigProblem> FRepeatedSections;
    std::vector<RConfigPlace> FRecipePlaces;
    std::vector<RConfigProblem> FRowWarnings;
    RConfigPlace FRowsHeader;
    // Counted in FileRead, before any record is loaded, because the loader skips the rows when
    // there are no recipes and RowRead is then not called.
    std::size_t FRowRecords = 0;
    // Views into the names held by FSettings.Reagents; they stay valid because the reagents do not
    // change once the rows are being read.
    std::unordered_set<std::string_view> FReagentNames;
    // A flag of its own, since an empty set may also mean that the file has no reagents.
    bool FReagentNamesKnown = false;

    bool EndedEarly() const;
    void AddRecipeWarnings(std::vector<RConfigProblem>& Problems) const;
};

void TCheckObserver::FileRead(TAnIniFile& Ini) {
    // Only the first header of a section is read; a later one hides its records.
    for (const char* Section : FileSections) {
        const std::vector<std::int32_t> Headers = Ini.HeaderLines(Section);
        for (std::size_t i = 1; i < Headers.size(); ++i)
            FRepeatedSections.push_back(Warning({Section, std::nullopt, Headers[i]},
                                                "секция [" + std::string(Section) + "] уже была в строке " +
                                                    std::to_string(Headers[0]) +
                                                    ": программа читает только первую, и записи этой секции "
                                                    "пропадут."));
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (std::string_view(Section) == "RecipesRegs" && !Headers.empty()) {
            AIniValueList Records;
            Ini.ReadSection(Section, Records);
            FRowRecords = Records.size();
            FRowsHeader = {Section, std::nullopt, Headers[0]};
        }
    }
    // The headers were gathered section by section, so sorting by line restores the order of the
    // file.
    std::sort(FRepeatedSections.begin(), FRepeatedSections.end(),
              [](const RConfigProblem& A, const RConfigProblem& B) { return A.Place.Line < B.Place.Line; });
}

// Runs before the row is attached to its recipe. The three checks are independent, so one row can
// give up to three warnings. A field that is missing or was refused is judged by its default: a
// row without RegName is looked up as "UnknownReg".
void TCheckObserver::RowRead(const RConfigPlace& Place, const std::string& RecipeName,
                             const RRecipeRegInfo& Row, const TRecipeInfo* Recipe) {
    // The reagents are all read before the first row.
    if (!FReagentNamesKnown) {
        for (const RReagent& Reagent : FSettings.Reagents)
            FReagentNames.insert(Reagent.Name);
        FReagentNamesKnown = true;
    }
    // The null test matters here: an empty name alone is no problem, since a recipe whose name is
    // empty would take the row.
    if (Recipe == nullptr && RecipeName.empty())
        FRowWarnings.push_back(Warning(Place,
                                       "строка не относится ни к одному рецепту (RecipeName пуст или не "
                                       "задан ни в ней, ни выше): программа её пропустит."));
    else if (Recipe == nullptr)
        FRowWarnings.push_back(
            Warning(Place, "рецепта " + Quoted(RecipeName) +
                               " нет в секции [Recipes]: программа пропустит эту строку."));
    if (!(Row.CraftPrcnt > TExactDecimal{}))
        FRowWarnings.push_back(Warning(Place, "CraftPrcnt реагента " + Quoted(Row.RegName) +
                                                  " не больше нуля: расчёт остановится с ошибкой "
                                                  "«Division by zero» или не даст вариантов."));
    if (!FReagentNames.contains(Row.RegName))
        FRowWarnings.push_back(
            Warning(Place, "реагента " + Quoted(Row.RegName) + " нет в секции [Reagents]."));
}

// Only problems of the file as a whole and of [Main] end a checking load.
bool TCheckObserver::EndedEarly() const {
    // The first error is enough to tell: after an error of these two kinds the load reads no
    // records, and the errors of records carry the name of their own section.
    return !FErrors.empty() &&
           (FErrors.front().Place.Section.empty() || FErrors.front().Place.Section == "Main");
}

void TCheckObserver::AddRecipeWarnings(std::vector<RConfigProblem>& Problems) const {
    // Rows find their recipe by name, the first of a name taking them all.
    std::unordered_map<std::string_view, std::size_t> FirstByName;
    // The window lists a server type once for every spelling that differs only in Latin letter case,
    // as the first recipe spells it, and then offers the recipes of exactly that spelling.
    std::unordered_map<std::string, std::size_t> FirstByServerType;
    // Recipes and places are walked in parallel, and the double bound keeps both indexes in range.
    for (std::size_t i = 0; i < FSettings.Recipes.size() && i < FRecipePlaces.size(); ++i) {
        const TRecipeInfo& Recipe = *FSettings.Recipes[i];
        // try_emplace leaves an existing entry alone, so Listed points at the first recipe of the
        // server type. With "Alpha", "ALPHA" and "Alpha" in turn, the key "alpha" keeps index 0;
        // the second recipe is warned about, the third is not because its spelling matches.
        const auto [Listed, IsListed] = FirstByServerType.try_emplace(AsciiLowerCase(Recipe.ServerType), i);
        const std::string& ListedSpelling = FSettings.Recipes[Listed->second]->ServerType;
        if (!IsListed && ListedSpelling != Recipe.ServerType) {
            const std::string ListedLine = std::to_string(FRecipePlaces[Listed->second].Line);
            Problems.push_back(
                Warning(FRecipePlaces[i],
                        "сервер " + Quoted(Recipe.ServerType) + " рецепта " + Quoted(Recipe.Name) +
                            " отличается от сервера " + Quoted(ListedSpelling) + " в строке " + ListedLine +
                            " только регистром латинских букв: программа покажет один "
                            "сервер, " +
                            Quoted(ListedSpelling) + ", и этого рецепта среди его рецептов не будет."));
        }
        const auto [First, IsFirst] = FirstByName.try_emplace(Recipe.Name, i);
        // The branches exclude each other: a later namesake gets no rows by name lookup, so it is
        // told of the first one and not also that it has no rows. Exactly MaxCalculatedRegs rows,
        // 64, pass without a warning; 65 do not.
        if (!IsFirst) {
            const std::string FirstLine = std::to_string(FRecipePlaces[First->second].Line);
            Problems.push_back(Warning(
                FRecipePlaces[i], "рецепт " + Quoted(Recipe.Name) + " (сервер " + Quoted(Recipe.ServerType) +
                                      ") назван так же, как рецепт в строке " + FirstLine + " (сервер " +
                                      Quoted(FSettings.Recipes[First->second]->ServerType) +
                                      "): все строки реагентов с этим именем получит тот, что в строке " +
                                      FirstLine + "."));
        } else if (Recipe.Regs.size() > MaxCalculatedRegs) {
            Problems.push_back(
                Warning(FRecipePlaces[i],
                        "у рецепта " + Quoted(Recipe.Name) + " (сервер " + Quoted(Recipe.ServerType) +
                            ") строк реагентов " + GroupedCount(Recipe.Regs.size()) +
                            ", а рассчитать можно рецепт не больше чем из " +
                            std::to_string(MaxCalculatedRegs) + ": программа откажется его считать."));
        } else if (Recipe.Regs.empty()) {
            Problems.push_back(Warning(FRecipePlaces[i], "у рецепта " + Quoted(Recipe.Name) + " (сервер " +
                                                             Quoted(Recipe.ServerType) +
                                                             ") нет ни одной строки реагентов: его нельзя "
                                                             "рассчитать."));
        }
    }
}

std::vector<RConfigProblem> TCheckObserver::Problems() const {
    std::vector<RConfigProblem> Problems = FErrors;
    // Repeated headers may already be recorded when [Main] is refused, as FileRead comes before
    // the format check. Returning here leaves the error alone in the list.
    if (EndedEarly())
        return Problems;
    Problems.insert(Problems.end(), FRepeatedSections.begin(), FRepeatedSections.end());
    AddRecipeWarnings(Problems);
    Problems.insert(Problems.end(), FRowWarnings.begin(), FRowWarnings.end());
    // No row was read in this case, so FRowWarnings is empty and this one warning stands for the
    // whole section.
    if (FSettings.Recipes.empty() && FRowRecords > 0)
        Problems.push_back(
            Warning(FRowsHeader, "в секции [Recipes] нет ни одного рецепта, поэтому программа не "
                                 "читает секцию [RecipesRegs] (записей: " +
                                     std::to_string(FRowRecords) + ")."));
    return Problems;
}

} // namespace

std::size_t RConfigCheck::Count(EConfigSeverity Severity) const {
    return static_cast<std::size_t>(
        std::count_if(Problems.begin(), Problems.end(),
                      [Severity](const RConfigProblem& P) { return P.Severity == Severity; }));
}

RConfigCheck CheckConfigFile(const std::string& FileName) {
    TQFR_Settings Settings;
    TCheckObserver Observer(Settings);
    RConfigCheck Check;
    Check.Accepted = Settings.LoadFromFile(FileName, Observer);
    // Must follow the load: the recipe warnings look at the finished settings.
    Check.Problems = Observer.Problems();
    Check.Reagents = Settings.Reagents.size();
    Check.Recipes = Settings.Recipes.size();
    // Counts only rows attached to a recipe: of ten rows, two of them naming an unknown recipe,
    // eight are counted.
    for (const auto& Recipe : Settings.Recipes)
        Check.Rows += Recipe->Regs.size();
    return Check;
}
