// ReadUserName: the Windows user name, or the empty text when Windows cannot give it.
#include <gtest/gtest.h>

#include <cstring>

#include "text/timefmt.h"
#include "platform/host/desktop.h"
#include "support/desktop_fixture.h"

namespace {

class UserNameTest : public DesktopTest {};

TEST_F(UserNameTest, GivesTheNameWindowsReports) {
    HostSetUserName("taro");
    char buf[kUserNameCap];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_STREQ(ReadUserName(buf), "taro");
}

TEST_F(UserNameTest, AnUnavailableNameIsEmpty) {
    HostSetUserName("taro", false);
    char buf[kUserNameCap];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_STREQ(ReadUserName(buf), "");
}

TEST_F(UserNameTest, ANameTooLongForTheBufferIsEmpty) {
    HostSetUserName(std::string(64, 'n'));  // 64 bytes and the terminator do not fit
    char buf[kUserNameCap + 1];
    buf[kUserNameCap] = '#';
    EXPECT_STREQ(ReadUserName(buf), "");
    EXPECT_EQ(buf[kUserNameCap], '#');
}

}  // namespace
