#include "cli/Commands.h"

int main(int argc, char** argv)
{
    CLI::App App{"quillforge-cli: check a configuration, list its recipes, run a calculation"};
    App.require_subcommand(1);
    AddCheckCommand(App);
    AddRecipesCommand(App);
    AddCalcCommand(App);
    try {
        App.parse(argc, argv);
    } catch (const CLI::ParseError& Error) {
        // CLI11 exits 0 for --help; every other parse error is a usage error.
        return App.exit(Error) == 0 ? 0 : 2;
    } catch (const CliExit& Exit) {
        return Exit.Status;
    }
    return 0;
}
