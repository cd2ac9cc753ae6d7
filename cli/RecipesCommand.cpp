#include "cli/Commands.h"
#include "platform/NumberConversion.h"
#include "recipes/QFR_Settings.h"

#include <iostream>
#include <memory>

namespace {

void PrintTsv(const TQFR_Settings& Settings, std::ostream& Out) {
    for (const RReagent& Reagent : Settings.Reagents)
        Out << "reagent\t" << Reagent.Name << '\t' << Reagent.IcoName << '\n';
    for (const auto& Recipe : Settings.Recipes) {
        Out << "recipe\t" << Recipe->Name << '\t' << Recipe->ServerType << '\t' << Recipe->TargetItem << '\t'
            << Recipe->UpgraderItem << '\t' << Recipe->UpgradeCost << '\n';
        for (const RRecipeRegInfo& Row : Recipe->Regs)
            Out << "reg\t" << Row.RegName << '\t' << FloatToStrRoundTrip(Row.CraftPrcnt) << '\t'
                << FloatToStrRoundTrip(Row.CritPrcnt) << '\t' << Row.UpgradeCost << '\n';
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

void AddRecipesCommand(CLI::App& App) {
    CLI::App* Command = App.add_subcommand("recipes", "Print the reagents and recipes a configuration holds");
    auto Config = std::make_shared<TConfigOption>(*Command);
    auto Format = std::make_shared<std::string>("text");
    Command->add_option("--format", *Format, "text (a readable listing, the default) or tsv")
        ->check(CLI::IsMember({"text", "tsv"}));
    Command->callback([Config, Format] {
        TQFR_Settings Settings;
        if (!LoadSettingsReporting(Settings, Config->ConfigPath()))
            throw CliExit{ExitRejected};
        if (*Format == "tsv")
            PrintTsv(Settings, std::cout);
        else
            PrintText(Settings, std::cout);
        throw CliExit{ExitAccepted};
    });
}
