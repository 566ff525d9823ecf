#pragma once
// What undoing and redoing a record changes in the document's tables beyond the
// document's own edits; the application hands its tables to every step.
class Cel;
class Layer;

class UndoTables {
public:
    // The layer, which the table then owns, goes back in at its number: every
    // reference to that number or a later one moves up by one first.
    virtual void reinsertLayer(int number, Layer* layer) = 0;
    // The cel, which the table then owns, takes the place of the one at index; that
    // one waits on the deleted list, as removed cels do.
    virtual void replaceCel(int index, Cel* cel) = 0;
    // The render caches of the layer stack must be made again.
    virtual void invalidateLayerCaches() = 0;
    // The record just applied left this cel's bounds found for its final content, so
    // that the refresh after the step need not find them again.
    virtual void boundsFound(Cel& cel) = 0;
    // Whether the check of the cels after the record just applied would look at more
    // than the selection: the record rebuilt a layer's tables, or every check covers
    // the whole document.
    virtual bool tablesNeedCheckingAgain() const = 0;

protected:
    ~UndoTables() = default;
};
