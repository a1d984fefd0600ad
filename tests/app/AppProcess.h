#pragma once

#include "tests/support/TreePaths.h"
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// What one run of the executable left behind.
struct AppResult
{
    int ExitCode = -1;   // -1 unless it exited normally
    int TermSignal = 0;  // the signal that ended it, 0 if none
    bool TimedOut = false;
    std::string Out;
    std::string Err;

    // For assertion messages: how it ended and everything it printed.
    std::string Describe() const;
};

// The game executable as a child process with stdout and stderr captured. A run that outlives
// its timeout is killed, so a hang fails the test instead of blocking the suite.
class AppProcess
{
public:
    struct Environment
    {
        std::map<std::string, std::string> Set;
        std::vector<std::string> Unset;
    };

    static constexpr std::chrono::milliseconds DefaultTimeout{60000};

    AppProcess(std::vector<std::string> arguments, Environment environment);
    ~AppProcess();  // kills and reaps a child that is still running
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Runs another copy of the game, started under this argv[0] (default: the built executable).
    void SetExecutable(std::string path, std::string shownName);
    // False with a message when the process could not be started.
    bool Start(std::string* error);
    void Signal(int signal);
    // The running child's process id (-1 before Start and after Wait).
    pid_t Pid() const { return pid; }
    // Collects output until the process ends; past the timeout it is killed with SIGKILL.
    AppResult Wait(std::chrono::milliseconds timeout = DefaultTimeout);

    static AppResult Run(std::vector<std::string> arguments, Environment environment, std::chrono::milliseconds timeout = DefaultTimeout);

private:
    void CloseOutputs();

    std::vector<std::string> arguments;
    Environment environment;
    std::string executable = BRAINSQUEEZE_EXE;
    std::string argv0 = BRAINSQUEEZE_EXE;
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
};
