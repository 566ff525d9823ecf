/*
 * Lets the texture store reach the application through the TextureHost interface: the object holds
 * a reference and passes calls along it.
 */
#pragma once
// The application as the document its texture store belongs to.
#include "textures/TextureHost.h"

class FavelApp;

class AppTextureHost final : public TextureHost {
public:
    explicit AppTextureHost(FavelApp& app) : mApp(app) {}

    std::string documentFolder() const override;
    bool texturesOn() const override;
    unsigned glTextureFor(int slot) const override;
    void refreshFavture() override;
    void texturesReloaded() override;
    void texturesRestored() override;
    void dropMoveBuffer() override;
    void renumberTextureIds(int removed) override;
    void createTextureUndoState() override;
    void asOneUndoStep(const std::string& name, const std::function<void()>& edit) override;

private:
    // Not owned: the application makes and holds this host, handing in itself as the target.
    FavelApp& mApp;
};
