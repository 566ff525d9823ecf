// Modal loops: the calls held until the outermost one has returned, and the time
// they wait for the user, which the hang detector leaves out.
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "support/ModalAnswerer.h"
#include "support/SteppingClock.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>

#include <string>
#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ModalLoops, AHeldCallRunsFromTheEventLoopOnceTheOutermostLoopHasReturned)
{
    std::vector<std::string> events;
    // Each event records whether a modal loop was open when it happened: with one open, the note
    // "inner returned" becomes "inner returned inside".
    const auto note = [&events](const char* what) { events.push_back(Util::inModalLoop() ? what + std::string(" inside") : what); };
    EXPECT_FALSE(Util::inModalLoop());
    {
        Util::ModalLoop outer;
        {
            testsupport::ModalAnswerer answerer;
            answerer.setInspector([&](QDialog&) { Util::afterModalLoops([&] { note("held call"); }); });
            QDialog inner;
            Util::runModal(inner);
        }
        note("inner returned");
        // The held call would be delivered here if the return of the inner loop released it. The
        // outer loop is still open, so events may not grow yet.
        QCoreApplication::processEvents();
        note("outer returns");
    }
    EXPECT_EQ(events, (std::vector<std::string>{"inner returned inside", "outer returns inside"}));
    // The call is not made while the outer loop closes but later from the event loop, so events
    // must be processed before it turns up third.
    EXPECT_TRUE(testsupport::waitUntil([&] { return events.size() == 3; }, 5000));
    EXPECT_EQ(events.back(), "held call");
}

struct WaitCase {
    const char* what;
    double busyBefore;
    double waiting;
    double busyAfter;
    // Null when no report is expected.
    const char* reported;
};

TEST(ModalLoops, TheHangDetectorLeavesOutTheTimeADialogWaits)
{
    const WaitCase cases[] = {
        {"a minute at the dialog", 0.5, 60.0, 0.5, nullptr},
        {"busy either side of it", 1.5, 60.0, 1.0, "Hang detected on showDialog (2.500s)"},
        {"no dialog", 2.5, 0.0, 0.0, "Hang detected on showDialog (2.500s)"},
    };
    for (const WaitCase& c : cases) {
        testsupport::SteppingClock clock;
        const size_t before = Loggin::instance().fullLog().size();
        {
            ScopedBlock block("showDialog");
            clock.advance(c.busyBefore);
            {
                Util::ModalLoop outer;
                // The clock advances once while two loops are open, and the wait may be left out
                // just once. In the second case 1.5 + 60 + 1.0 seconds pass in the block, and
                // taking off 60 leaves the reported 2.5.
                Util::ModalLoop nested;
                clock.advance(c.waiting);
            }
            clock.advance(c.busyAfter);
        }
        const std::string logged = Loggin::instance().fullLog().substr(before);
        EXPECT_EQ(contains(logged, "Hang detected"), c.reported != nullptr) << c.what << ": " << logged;
        if (c.reported)
            EXPECT_TRUE(contains(logged, c.reported)) << c.what << ": " << logged;
    }
}

} // namespace
