#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/base/Files.h"

namespace Testing {

/// The path of one of our own programs, such as "corvane". List `programs` in the folder's TEST_USES to have them
/// built.
std::string ProgramPath(std::string_view name);

/// A running program, found on the PATH or by its path. It is killed with this object.
class Process {
public:
    struct Result {
        int exitCode;        ///< 128 plus the signal, when one ended it.
        std::string output;  ///< Standard output and standard error together.
    };

    explicit Process(const std::vector<std::string>& command);
    Process(const Process&) = delete;
    ~Process();

    static Result Run(const std::vector<std::string>& command) { return Process(command).Wait(); }

    /// Reads until the output holds `text`; false when the program ended first.
    bool WaitForOutput(std::string_view text);
    const std::string& Output() const { return output; }
    void Signal(int signal) const;
    Result Wait();

private:
    bool ReadMore();

    pid_t id = 0;
    int outputPipe = -1;
    std::string output;
};

}  // namespace Testing
