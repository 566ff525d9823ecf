#pragma once
// Groups the undo records an operation makes while the linker lives: normally they
// are linked so that they undo and redo as one step and all carry the group's name;
// a destructive linker keeps only the first of them, which stands for the whole
// operation. Nothing is grouped while undo is suspended.
#include <cstdint>
#include <string>
#include <vector>

class FavelApp;
class UndoField;

class UndoLinker {
public:
    // Closes the open record of the application's history first, so that it stays
    // outside the group.
    UndoLinker(FavelApp& app, std::string name, bool destructive);
    ~UndoLinker();
    UndoLinker(const UndoLinker&) = delete;
    UndoLinker& operator=(const UndoLinker&) = delete;

private:
    void nameAndLink(const std::vector<UndoField*>& scope) const;
    void removeAllButFirst(int count) const;

    FavelApp& mApp;
    // The serial of the newest applied record when the scope began; 0 for none.
    // A serial, not the pointer: a trimmed start's address may be reused.
    uint64_t startSerial = 0;
    std::string name;
    bool destructive;
};
