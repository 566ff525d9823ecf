// The canvas's GL message log: bounded, and the formatted text is never read as a
// format again.
#include "render/GLWidget.h"

#include "foundation/Loggin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs a logging call and returns just the text it added to the shared log, so that messages from
// earlier tests can't satisfy or spoil a search. The tests pass it lambdas that log hostile or
// overlong text.
std::string loggedBy(const std::function<void()>& logging)
{
    const size_t start = Loggin::instance().fullLog().size();
    logging();
    return Loggin::instance().fullLog().substr(start);
}

TEST(GLWidgetLog, TheMessageIsLoggedAsFormattedAndNeverFormattedAgain)
{
    // The argument itself holds conversions. Were the finished text used as a format again, %s and
    // %n would read arguments that don't exist.
    const std::string logged = loggedBy([] { GLWidget::logGLMessage("shader %s: %i\n", "%s%n%x", 3); });
    EXPECT_NE(logged.find("shader %s%n%x: 3"), std::string::npos) << logged;
}

TEST(GLWidgetLog, AnOverlongFormatIsDroppedAndAnOverlongMessageCut)
{
    const std::string message(10000, 'm');
    const std::string logged = loggedBy([&] { GLWidget::logGLMessage("%s\n", message.c_str()); });
    // A message is cut to 8191 characters, so a run of 8192 must not appear.
    EXPECT_NE(logged.find(std::string(8191, 'm')), std::string::npos);
    EXPECT_EQ(logged.find(std::string(8192, 'm')), std::string::npos);

    const std::string format(7001, 'f');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    EXPECT_EQ(loggedBy([&] { GLWidget::logGLMessage(format.c_str()); }).find("fff"), std::string::npos);
    // At 7000 characters the format is still logged whole; one more, as above, and nothing of it
    // is.
    const std::string longest(7000, 'f');
    EXPECT_NE(loggedBy([&] { GLWidget::logGLMessage(longest.c_str()); }).find(longest), std::string::npos);
#pragma GCC diagnostic pop
}

} // namespace
