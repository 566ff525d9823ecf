// The view chooser's drags: what they carry, and that the list itself takes no drop.
#include "animation/TimelineListWidget.h"

#include <QDragEnterEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes the protected drag functions of the list callable, so the tests need no real drag with its
// own event loop.
class Chooser : public TimelineListWidget {
public:
    Chooser()
    {
        addItem("Layers");
        addItem("Timeline");
    }
    QMimeData* dataOf(int row) const { return mimeData({item(row)}); }
    void enter(QDragEnterEvent& event) { dragEnterEvent(&event); }
};

} // namespace

TEST(TimelineListWidget, ItsDragsCarryTheTimelineKey)
{
    Chooser chooser;
    // mimeData() hands over a new object, which belongs to the caller when no drag takes it.
    const std::unique_ptr<QMimeData> data(chooser.dataOf(1));
    ASSERT_TRUE(data->hasFormat("Timeline"));
    EXPECT_EQ(data->data("Timeline"), QByteArray("Timeline"));
}

TEST(TimelineListWidget, TakesNoDropAndShowsNoMarkerForAnotherWidgetsDrag)
{
    Chooser chooser;
    QMimeData data;
    data.setData("Timeline", "Timeline");
    QDragEnterEvent event(QPoint(2, 2), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Accepted beforehand, so that the refusal checked below must come from the list.
    event.accept();
    chooser.enter(event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_FALSE(chooser.markerShown()) << "the drag did not start in the chooser";
}
