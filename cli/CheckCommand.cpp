#include "cli/Commands.h"
#include "recipes/QFR_Settings.h"

#include <iostream>
#include <memory>

void AddCheckCommand(CLI::App& App) {
    CLI::App* Command =
        App.add_subcommand("check", "Load a configuration as the program does and report each problem "
                                    "(exit status 0 accepted, 1 rejected, 2 usage error)");
    auto Config = std::make_shared<TConfigOption>(*Command);
    Command->callback([Config] {
        TQFR_Settings Settings;
        if (!LoadSettingsReporting(Settings, Config->ConfigPath()))
            throw CliExit{ExitRejected};
        std::size_t RegRows = 0;
        for (const auto& Recipe : Settings.Recipes)
            RegRows += Recipe->Regs.size();
        std::cout << "Accepted: " << Settings.Reagents.size() << " reagents, " << Settings.Recipes.size()
                  << " recipes, " << RegRows << " reagent rows\n";
        throw CliExit{ExitAccepted};
    });
}
