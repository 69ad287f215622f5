// The fixture of tests that start the program on the simulated desktop and look at its status window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "support/desktop_fixture.h"

class StatusWindowTest : public DesktopTest {
protected:
    void Start(std::vector<std::string> settings) {
        WriteSettings(settings);
        ASSERT_TRUE(HostStartProgram("-s"));
    }
    HostWindowView Main() const { return HostFindWindow("NORMAL0"); }
    // The status text's control.
    HostWindowView TextControl() const {
        for (const HostWindowView& c : HostChildren(Main().handle))
            if (c.controlId == 1000) return c;
        return {};
    }
};
