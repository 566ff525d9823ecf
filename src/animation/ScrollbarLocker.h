#pragma once
// Couples two scroll bars of the timeline's tables: moving either moves the other by
// the same amount, apart from a fixed offset, and a bar at its end takes the other to
// its end. Each coupling guards only itself, so a chain of couplings over shared bars
// moves every bar of the chain.
#include <QObject>

class QScrollBar;

class ScrollbarLocker : public QObject {
    Q_OBJECT
public:
    // The second bar follows the first at value + offset, the first the second at value - offset.
    ScrollbarLocker(QScrollBar* first, QScrollBar* second, int offset);

public slots:
    void syncScroll(int value);

private:
    QScrollBar* mFirst;
    QScrollBar* mSecond;
    int mOffset;
    bool mSyncing = false;
};
