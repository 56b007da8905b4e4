#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Process.h"
#include "support/TempFolder.h"

namespace Testing {

/// Drives the real programs: write a source folder, pack it, run the client on it.
class PackageTest : public testing::Test {
protected:
    void AddSource(const Engine::Path& path, std::string_view contents) const {
        folder.Write("source" / path, contents);
    }

    Process::Result Pack() const {
        return Process::Run({ProgramPath("corvane-pack"), folder / "source", folder / "package"});
    }

    /// Headless, with a fixed step of 0.02 seconds.
    std::vector<std::string> ClientCommand(const std::vector<std::string>& moreFlags) const {
        std::vector<std::string> command{ProgramPath("corvane"), "--package",  folder / "package", "--data",
                                         folder / "data",        "--headless", "--fixed-step",     "0.02"};
        command.insert(command.end(), moreFlags.begin(), moreFlags.end());
        return command;
    }

    Process::Result PackAndRun(const std::vector<std::string>& moreFlags) const {
        const Process::Result packed = Pack();
        EXPECT_EQ(packed.exitCode, 0) << packed.output;
        return Process::Run(ClientCommand(moreFlags));
    }

    TempFolder folder;
};

}  // namespace Testing
