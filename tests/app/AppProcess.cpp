/*
 * Starts a child process with its stdout and stderr on pipes, collects both until it ends, and
 * turns its status into a result. Start has to succeed before Wait can collect anything, and Wait
 * reaps the child and gives up the pipes. The process id and the two read ends are shared by the
 * methods, with -1 meaning that nothing is held. The destructor cleans up whatever a missing Wait
 * left behind.
 */
#include "tests/app/AppProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace
{
    // Copies the parent's variables except those to be unset or set, then adds the set ones. Names
    // in Set are dropped from the copy as well, so none appears twice, and a name in both lists
    // ends up set. Whole names are compared: unsetting DISPLAY leaves WAYLAND_DISPLAY alone.
    std::vector<std::string> BuildEnvironment(const AppProcess::Environment& environment)
    {
        std::set<std::string> dropped(environment.Unset.begin(), environment.Unset.end());
        for (const auto& [name, value] : environment.Set)
            dropped.insert(name);
        std::vector<std::string> result;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            std::string text = *entry;
            if (!dropped.count(text.substr(0, text.find('='))))
                result.push_back(text);
        }
        for (const auto& [name, value] : environment.Set)
            result.push_back(name + "=" + value);
        return result;
    }

    // Builds the null-terminated array that posix_spawn expects. The pointers lead into the
    // strings' own buffers, so the strings must outlive them and stay unchanged.
    std::vector<char*> Pointers(std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;
        for (std::string& text : strings)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    // Reads what is there; false once the pipe is closed.
    bool Drain(int fd, std::string& into)
    {
        // Needs a non-blocking descriptor, since the loop reads on until nothing is left. An empty
        // pipe gives true; end of file, or an error other than an interruption, gives false.
        char buffer[4096];
        for (;;)
        {
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0)
            {
                into.append(buffer, static_cast<size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            return false;
        }
    }
}

std::string AppResult::Describe() const
{
    // The timeout is tested first because a run killed for it normally carries a signal number
    // too.
    std::string how = TimedOut          ? "timed out and was killed"
                      : TermSignal != 0 ? "ended by signal " + std::to_string(TermSignal)
                                        : "exited with " + std::to_string(ExitCode);
    return how + "\n--- stdout ---\n" + Out + "--- stderr ---\n" + Err;
}

AppProcess::AppProcess(std::vector<std::string> args, Environment env) : arguments(std::move(args)), environment(std::move(env)) {}

AppProcess::~AppProcess()
{
    // The test matters: kill with -1 would signal every process the user may signal. The waitpid
    // then keeps the killed child from staying a zombie.
    if (pid > 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    CloseOutputs();
}

void AppProcess::CloseOutputs()
{
    // Resetting to -1 makes a second call harmless and keeps a reused descriptor number from being
    // closed by mistake.
    for (int* fd : {&outFd, &errFd})
    {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void AppProcess::SetExecutable(std::string path, std::string shownName)
{
    executable = std::move(path);
    argv0 = std::move(shownName);
}

bool AppProcess::Start(std::string* error)
{
    // Close-on-exec keeps the pipe ends themselves out of the child. The copies made by dup2 below
    // do not carry the flag, so the child's stdout and stderr survive.
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return *error = std::string("pipe: ") + std::strerror(errno), false;
    if (pipe2(errPipe, O_CLOEXEC) != 0)
    {
        close(outPipe[0]);
        close(outPipe[1]);
        return *error = std::string("pipe: ") + std::strerror(errno), false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);

    std::vector<std::string> argv = arguments;
    argv.insert(argv.begin(), argv0);
    std::vector<std::string> envp = BuildEnvironment(environment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(envp);
    int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or reading would never reach end of file after the
    // child is gone.
    close(outPipe[1]);
    close(errPipe[1]);
    outFd = outPipe[0];
    errFd = errPipe[0];
    if (spawned != 0)
    {
        // After a failed spawn the value of pid is unspecified, and the other methods take any
        // positive one for a live child.
        pid = -1;
        CloseOutputs();
        return *error = "posix_spawn " + executable + ": " + std::strerror(spawned), false;
    }
    // Wait reads both pipes after each poll, so a read on the silent one must return at once.
    fcntl(outFd, F_SETFL, O_NONBLOCK);
    fcntl(errFd, F_SETFL, O_NONBLOCK);
    return true;
}

void AppProcess::Signal(int signal)
{
    if (pid > 0)
        kill(pid, signal);
}

AppResult AppProcess::Wait(std::chrono::milliseconds timeout)
{
    AppResult result;
    if (pid <= 0)
    {
        result.Err = "the process was never started";
        return result;
    }
    // One deadline covers the whole wait, so a child that keeps printing cannot extend it.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    bool reaped = false;
    // Output is read while the child runs, because a child that fills a pipe nobody empties would
    // block and never end. The exit status is asked for once both pipes are closed.
    while (!reaped)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
        {
            result.TimedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::vector<pollfd> watched;
        for (int fd : {outFd, errFd})
            if (fd >= 0)
                watched.push_back(pollfd{fd, POLLIN, 0});
        if (watched.empty())
        {
            // Both pipes closed: the process is ending, or it closed them and runs on.
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid)
                reaped = true;
            else
                usleep(static_cast<useconds_t>(std::min<int64_t>(left.count(), 5) * 1000));
            continue;
        }
        int ready = poll(watched.data(), watched.size(), static_cast<int>(std::min<int64_t>(left.count(), 100)));
        if (ready < 0 && errno != EINTR)
        {
            CloseOutputs();  // output is lost, but the exit status is still collected
            continue;
        }
        if (outFd >= 0 && !Drain(outFd, result.Out))
        {
            close(outFd);
            outFd = -1;
        }
        if (errFd >= 0 && !Drain(errFd, result.Err))
        {
            close(errFd);
            errFd = -1;
        }
    }
    // Whatever is still buffered after the exit.
    if (outFd >= 0)
        Drain(outFd, result.Out);
    if (errFd >= 0)
        Drain(errFd, result.Err);
    CloseOutputs();
    // The id is free for reuse once the child is reaped, so it is forgotten here to keep Signal
    // and the destructor from hitting another process.
    pid = -1;
    if (WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.TermSignal = WTERMSIG(status);
    return result;
}

AppResult AppProcess::Run(std::vector<std::string> arguments, Environment environment, std::chrono::milliseconds timeout)
{
    AppProcess process(std::move(arguments), std::move(environment));
    std::string error;
    if (!process.Start(&error))
    {
        // A failed start comes back as an ordinary result, with exit code -1 and the reason in
        // Err, so callers need no separate check.
        AppResult failed;
        failed.Err = error;
        return failed;
    }
    return process.Wait(timeout);
}
