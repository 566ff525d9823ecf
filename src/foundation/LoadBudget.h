#pragma once
// What one load may allocate: opening a document, pasting a picture from the
// clipboard, importing an image file. A load adds up what its input says it will
// need, from the sizes in its headers and before it allocates any of it, and
// refuses the input when the sum passes the budget.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LoadBudget {
public:
    // The loaded document is built beside the open one, which with its undo
    // history and the per-cell arrays must go on fitting: a load may take half of
    // the machine's physical memory.
    static constexpr uint64_t kShareOfMemory = 2;
    // And never more than this: over 3,000 full cels of the default 512 x 512 grid,
    // beyond any real document, so a file that claims more is refused at once
    // rather than churned through on a large machine.
    static constexpr uint64_t kMaxBytes = uint64_t(16) << 30;
    // The budget where physical memory cannot be told.
    static constexpr uint64_t kUnknownMemoryBytes = uint64_t(2) << 30;

    // The budget of every load.
    static uint64_t limit();
    // Tests see refusals on small inputs under a smaller budget; 0 gives back the machine's.
    static void overrideLimit(uint64_t bytes);

    // Memory the load keeps until it ends.
    void keep(uint64_t bytes);
    // Memory one step takes and frees before the next: only the largest step counts.
    void pass(uint64_t bytes);
    // Adds loads run side by side, at most `together` at once: all they keep, and
    // their `together` largest steps as one step.
    void addSideBySide(const std::vector<LoadBudget>& parts, size_t together);
    uint64_t needed() const;
    bool fits() const { return needed() <= limit(); }
    // "needs N MB, more than this editor can give <receiver>".
    std::string refusal(const char* receiver) const;

private:
    uint64_t mKept = 0;
    uint64_t mLargestStep = 0;
};
