/*
 * Parses the arguments, answers help and version requests on stdout, and otherwise builds the game
 * and returns its Run result as the exit code; arguments that don't parse end with 2.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLine options;
    std::string error;
    if (!CommandLine::Parse(arguments, options, error))
    {
        std::fprintf(stderr, "brainsqueeze: %s\n", error.c_str());
        return 2;
    }
    if (options.Help)
    {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.Version)
    {
        std::fputs(CommandLine::VersionText().c_str(), stdout);
        return 0;
    }
    return GameApp(options, argc > 0 ? argv[0] : "brainsqueeze").Run();
}
