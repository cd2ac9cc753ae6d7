#include "cli/Commands.h"
#include "cli/Output.h"
#include "platform/NumberConversion.h"
#include "recipes/QFR_Settings.h"

#include <iostream>
#include <memory>
#include <string_view>

namespace {

void PrintTsv(const TQFR_Settings& Settings, std::ostream& Stream) {
    TOutputBuffer Out(Stream);
    std::string& Line = Out.Text();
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
            Field(FloatToStrRoundTrip(Row.CraftPrcnt));
            Field(FloatToStrRoundTrip(Row.CritPrcnt));
            Field(std::to_string(Row.UpgradeCost));
            Out.EndLine();
        }
    }
}

void PrintText(const TQFR_Settings& Settings, std::ostream& Out) {
    Out << "Reagents: " << Settings.Reagents.size() << '\n';
    for (const RReagent& Reagent : Settings.Reagents)
        Out << "  " << Reagent.Name << " (icon " << Reagent.IcoName << ")\n";
    Out << "Recipes: " << Settings.Recipes.size() << '\n';
    for (const auto& Recipe : Settings.Recipes) {
        Out << "  " << Recipe->Name << " [" << Recipe->ServerType << "]: target item " << Recipe->TargetItem
            << ", upgrader item " << Recipe->UpgraderItem << ", upgrade cost " << Recipe->UpgradeCost << '\n';
        for (const RRecipeRegInfo& Row : Recipe->Regs) {
            Out << "    " << Row.RegName << ": craft " << FloatToStrRoundTrip(Row.CraftPrcnt) << "%, crit "
                << FloatToStrRoundTrip(Row.CritPrcnt) << "%, cost ";
            if (Row.UpgradeCost == -1)
                Out << Recipe->UpgradeCost << " (the recipe's)\n";
            else
                Out << Row.UpgradeCost << '\n';
        }
    }
}

} // namespace

TCommand AddRecipesCommand(CLI::App& App) {
    CLI::App* Command =
        App.add_subcommand("recipes", "Print the reagents and recipes a configuration holds "
                                      "(exit status 0 listed, 1 rejected configuration, 2 usage error)");
    auto Config = std::make_shared<TConfigOption>(*Command);
    auto Format = std::make_shared<std::string>("text");
    Command
        ->add_option(
            "--format", *Format,
            std::string("text (a readable listing, the default) or tsv: a line per reagent, recipe and "
                        "reagent row of a recipe, tab-separated; ") +
                TsvEscapesHelp)
        ->check(CLI::IsMember({"text", "tsv"}));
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
