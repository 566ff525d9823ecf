#pragma once
// The document model's side of the interface hooks, installed for the life of the
// application object.
#include "foundation/GUIHooks.h"

class FavelApp;

class AppModelHooks : public Util::ModelHooks {
public:
    explicit AppModelHooks(FavelApp& app);
    ~AppModelHooks() override;
    AppModelHooks(const AppModelHooks&) = delete;
    AppModelHooks& operator=(const AppModelHooks&) = delete;

    void postRedraw(const std::string& reason) override;
    bool isBlocked() const override;
    int currentToolSlot() const override;
    void markCelPreviews(const std::string& reason, int cel) override;

private:
    FavelApp& mApp;
};
