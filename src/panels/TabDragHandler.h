#pragma once
// Takes the drops of a panel tab or of the timeline panel that land where no dock
// area or window strip takes them: a tab opens its page in a floating window of its
// own where it fell, the timeline floats there.
#include <QObject>
#include <QPoint>

class PanelHost;
class QMimeData;

class TabDragHandler : public QObject {
    Q_OBJECT
public:
    explicit TabDragHandler(PanelHost& host) : mHost(host) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Where the window of a tab dropped at the global point opens: moved back by the
    // grip's offset in the strip ("Origin", "x, y"; both or neither) and up by the
    // window's title bar.
    static QPoint floaterPosition(QPoint drop, const QMimeData& data);

private:
    PanelHost& mHost;
};
