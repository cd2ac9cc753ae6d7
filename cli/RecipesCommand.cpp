/*
 * Lists the reagents and recipes of a configuration, for reading or as tsv. The function that
 * AddRecipesCommand returns loads the settings and hands them to one of two printers. Both append
 * to the text of a TOutputBuffer and call EndLine after each line, so a long listing goes out in
 * pieces and the rest when the buffer is destroyed.
 */
#include "cli/CommandLineTexts.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "platform/NumberConversion.h"
#include "platform/NumberFormat.h"
#include "recipes/QFR_Settings.h"

#include <iostream>
#include <memory>
#include <string_view>

namespace {

// The first field tells the kind of row, as each kind has its own columns. A reg row does not name
// its recipe: it belongs to the nearest recipe row above, so the order of rows carries meaning.
void PrintTsv(const TQFR_Settings& Settings, std::ostream& Stream) {
    TOutputBuffer Out(Stream);
    std::string& Line = Out.Text();
    // The tab goes before the field, so a line has to begin with its kind and ends without a spare
    // tab.
    const auto Field = [&Line](std::string_view Text) {
        Line += '\t';
        AppendTsvField(Line, Text);
    };
    for (const RReagent& Reagent : Settings.Reagents) {
        Line += "reagent";
        Field(Reagent.Name);
        Field(Reagent.IcoName);
        Out.EndLine();
    }
    for (const auto& Recipe : Settings.Recipes) {
        Line += "recipe";
        for (const std::string* Text :
             {&Recipe->Name, &Recipe->ServerType, &Recipe->TargetItem, &Recipe->UpgraderItem})
            Field(*Text);
        Field(std::to_string(Recipe->UpgradeCost));
        Out.EndLine();
        for (const RRecipeRegInfo& Row : Recipe->Regs) {
            Line += "reg";
            Field(Row.RegName);
            Field(ExactDecimalToStr(Row.CraftPrcnt, '.'));
            Field(FloatToStrRoundTrip(Row.CritPrcnt));
            // Written as stored, -1 included, which PrintText shows as the recipe's own price.
            Field(std::to_string(Row.UpgradeCost));
            Out.EndLine();
        }
    }
}

void PrintText(const TQFR_Settings& Settings, std::ostream& Stream) {
    // Has to last for the whole listing, since the percentages below are formatted with the
    // process's separator.
    const TDecimalSeparatorScope Comma(TextDecimalSeparator);
    TOutputBuffer Out(Stream);
    std::string& Line = Out.Text();
    Line += "Реагентов: " + std::to_string(Settings.Reagents.size());
    Out.EndLine();
    for (const RReagent& Reagent : Settings.Reagents) {
        Line += "  " + Reagent.Name + " (значок " + Reagent.IcoName + ")";
        Out.EndLine();
    }
    Line += "Рецептов: " + std::to_string(Settings.Recipes.size());
    Out.EndLine();
    for (const auto& Recipe : Settings.Recipes) {
        Line += "  " + Recipe->Name + " [" + Recipe->ServerType + "]: целевой предмет " + Recipe->TargetItem +
                ", предмет улучшения " + Recipe->UpgraderItem + ", цена улучшения " +
                std::to_string(Recipe->UpgradeCost);
        Out.EndLine();
        for (const RRecipeRegInfo& Row : Recipe->Regs) {
            Line += "    " + Row.RegName + ": крафт " +
                    ExactDecimalToStr(Row.CraftPrcnt, ProcessNumberFormat().DecimalSeparator) + "%, крит " +
                    FloatToStrGeneral(Row.CritPrcnt) + "%, цена ";
            // A row with -1 has no price of its own: under a recipe price of 50 it shows 50 with
            // the note that it is the recipe's.
            if (Row.UpgradeCost == -1)
                Line += std::to_string(Recipe->UpgradeCost) + " (как у рецепта)";
            else
                Line += std::to_string(Row.UpgradeCost);
            Out.EndLine();
        }
    }
}

} // namespace

TCommand AddRecipesCommand(CLI::App& App) {
    CLI::App* Command = App.add_subcommand(
        "recipes", "Показать реагенты и рецепты файла настроек (код завершения 0 — показаны, 1 — файл "
                   "не принят, 2 — командная строка не подходит)");
    auto Config = std::make_shared<TConfigOption>();
    // This initial value is the format used when --format is not given.
    auto Format = std::make_shared<std::string>("text");
    AddOptionsWhenChosen(*Command, [Config, Format](CLI::App& Chosen) {
        Config->AddTo(Chosen);
        Chosen
            .add_option(
                "--format", *Format,
                std::string("text (по умолчанию): список для чтения; tsv: по строке на реагент, рецепт и "
                            "строку реагента рецепта, поля через табуляцию; ") +
                    TsvEscapesHelp)
            ->option_text("text|tsv")
            ->check(OneOf({"text", "tsv"}));
    });
    return {Command, [Config, Format] {
                TQFR_Settings Settings;
                if (!LoadSettingsReporting(Settings, Config->ConfigPath()))
                    return ExitRejected;
                if (*Format == "tsv")
                    PrintTsv(Settings, std::cout);
                else
                    PrintText(Settings, std::cout);
                return ExitAccepted;
            }};
}
