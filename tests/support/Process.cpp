/*
 * Starts a child program with its output and errors joined in one pipe, and collects them in
 * `output`. Reading happens only inside WaitForOutput and Wait, both through ReadMore. A nonzero
 * `id` marks a child that has not been reaped yet.
 */
#include "support/Process.h"

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Error.h"

namespace Testing {

std::string ProgramPath(std::string_view name) {
    // A test at build/tests/t finds its programs in build/bin.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

Process::Process(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    for (const std::string& word : command) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);

    int ends[2];
    // Close-on-exec keeps both ends out of the child; the copies made by dup2 below stay open
    // there.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        Engine::Throw("Cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    const int failure = posix_spawnp(&id, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, reading would never reach the end of the output.
    close(ends[1]);
    outputPipe = ends[0];
    if (failure != 0) {
        // The destructor does not run when a constructor throws, so the pipe is closed here.
        close(outputPipe);
        Engine::Throw("Cannot start {}", command[0]);
    }
}

Process::~Process() {
    if (id != 0) {
        Signal(SIGKILL);
        waitpid(id, nullptr, 0);
    }
    close(outputPipe);
}

bool Process::ReadMore() {
    char buffer[4096];
    const ssize_t count = read(outputPipe, buffer, sizeof buffer);
    output.append(buffer, count > 0 ? static_cast<size_t>(count) : 0);
    return count > 0;
}

bool Process::WaitForOutput(std::string_view text) {
    // Searches everything read so far, so text split over two reads is found. There is no time
    // limit: a silent child that keeps running blocks this.
    while (output.find(text) == output.npos) {
        if (!ReadMore()) {
            return false;
        }
    }
    return true;
}

void Process::Signal(int signal) const {
    // After Wait the id is 0, and `kill(0, ...)` would signal the caller's own process group.
    if (id != 0) {
        kill(id, signal);
    }
}

Process::Result Process::Wait() {
    // Drained before waiting, since a child blocked on a full pipe would never exit.
    while (ReadMore()) {
    }
    int status = 0;
    waitpid(std::exchange(id, 0), &status, 0);
    // An exit with 3 gives 3; death by SIGKILL, signal 9, gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), output};
}

}  // namespace Testing
