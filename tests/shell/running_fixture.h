// The fixture of tests that start the program on the simulated desktop and read its log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "support/desktop_fixture.h"

class RunningProgramTest : public DesktopTest {
protected:
    void Start(const std::vector<std::string>& settings, const char* args = "-s") {
        WriteSettings(settings);
        HostSetUserName("taro");
        ASSERT_TRUE(HostStartProgram(args));
    }
    WindowHandle Main() const { return HostFindWindow("NORMAL0").handle; }
    std::string Log() const { return Readable(ReadFile("log.txt")); }
};
