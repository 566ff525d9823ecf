#pragma once
// Line slots placed on the canvas by the display mode, and chains of them that the
// outline tool builds, sorts, joins and measures.
#include "document/Outline.h"
#include "foundation/QMath.h"

#include <cstdint>
#include <vector>

// A line's index, (column + row x grid width) x 30 + slot, and its cell back.
int lineIndexFor(int x, int y, int slot);
QMath::IVec2 cellOfLineIndex(int lineIndex);
inline int slotOfLineIndex(int lineIndex) { return lineIndex % OutlineData::kSlots; }

struct OutlineGeometry {
    // The line index of the stored cell and slot; -1 for slot -1.
    int lineIndex() const;
    // 0 apart; 5 the same segment (either direction); 3 the starts meet; 2 this
    // start meets other's end; 1 this end meets other's start; 4 the ends meet.
    int isTouching(const OutlineGeometry& other) const;
    float distanceFromPoint(QMath::Vec3 p) const;
    void flip();
    bool operator==(const OutlineGeometry& other) const;

    int8_t slot = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t shownX = 0;
    int32_t shownY = 0;
    QMath::Vec3 wrapOffset;
    Outline outline;
    QMath::Vec3 start;
    QMath::Vec3 end;
    QMath::Vec3 startMiter;
    QMath::Vec3 endMiter;
    QMath::Vec3 normal;
    QMath::Vec3 cellPosition;
    bool flipped = false;
};

struct Path {
    enum SelectionMethod { SegmentDistance = 0, MidPointDistance = 1, SegmentMidPointDistance = 2 };

    // One chain with two ends, or one closed loop.
    bool isConnected() const;
    // Orders an open chain head to tail with consistent direction; loops are refused.
    bool sort();
    bool joinWith(Path other);
    void reverse();
    bool removeSegment(int lineIndex);
    // The distance (first component) by the method; 999 when no segment qualifies.
    QMath::Vec3 bestDistanceFromPoint(QMath::Vec3 p, SelectionMethod method, bool frontOnly) const;
    QMath::Vec3 midPoint() const;

    std::vector<OutlineGeometry> segments;
};
