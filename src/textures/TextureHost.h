#pragma once
// What the texture store asks of the document it belongs to; the application
// installs its side (AppTextureHost) when it makes the store.
#include <functional>
#include <string>

class TextureHost {
public:
    // The folder relative paths of texture files are kept against.
    virtual std::string documentFolder() const = 0;
    // The document's textures-on setting.
    virtual bool texturesOn() const = 0;
    // The slot's GL texture in the current context; 0 when it has none.
    virtual unsigned glTextureFor(int slot) const = 0;
    // The slots' cropped buffers changed: the next draw uploads them again.
    virtual void refreshFavture() = 0;
    // Texture files changed on disk were loaded again.
    virtual void texturesReloaded() = 0;
    // The slot list was replaced by an undo or redo: the panels show it again.
    virtual void texturesRestored() = 0;
    // Removing slot removed: the floating cells are dropped first, then every cell
    // array's ids are renumbered (removed becomes 0, the ones above move down by one),
    // one undo state per cel, the current cel kept.
    virtual void dropMoveBuffer() = 0;
    virtual void renumberTextureIds(int removed) = 0;
    // Records the change of the slot list as one undo state.
    virtual void createTextureUndoState() = 0;
    // Runs the edit so that the undo records it makes undo and redo as one step
    // under the name; a host without undo history just runs it.
    virtual void asOneUndoStep(const std::string& name, const std::function<void()>& edit)
    {
        (void)name;
        edit();
    }

protected:
    ~TextureHost() = default;
};
