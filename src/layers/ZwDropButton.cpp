#include "layers/ZwDropButton.h"

#include "document/Favels.h"
#include "document/Locator.h"

#include <QDragEnterEvent>
#include <QIcon>
#include <QMimeData>
#include <QVariant>

#include <vector>

namespace {

// The locators of a drag, each 32 characters; empty unless every one names a swatch.
std::vector<Locator> swatchLocators(const QMimeData* data)
{
    const QByteArray text = data ? data->data("LocatorData") : QByteArray();
    std::vector<Locator> found;
    if (text.isEmpty() || text.size() % 32 != 0)
        return found;
    for (int at = 0; at < text.size(); at += 32) {
        const Locator locator(text.mid(at, 32).toStdString());
        if (locator.kind != Locator::ColorSwatch)
            return {};
        found.push_back(locator);
    }
    return found;
}

} // namespace

bool ZwDropButton::accepts() const { return property("function").toString() == "accept"; }

bool ZwDropButton::isTrash() const { return property("function").toString().isEmpty(); }

void ZwDropButton::fixIconColors()
{
    QString role = property("function").toString();
    if (role.isEmpty() || role == "accept")
        role = "trash";
    QIcon icon;
    icon.addFile("./Resources/ui/" + role + "_normal.png", QSize(), QIcon::Normal);
    icon.addFile("./Resources/ui/" + role + "_press.png", QSize(), QIcon::Active);
    setIcon(icon);
}

void ZwDropButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (accepts() || (isTrash() && !swatchLocators(event->mimeData()).empty()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZwDropButton::dropEvent(QDropEvent* event)
{
    const std::vector<Locator> swatches = isTrash() ? swatchLocators(event->mimeData()) : std::vector<Locator>();
    if (!swatches.empty()) {
        // A swatch locator keeps the row in its layer field and the column in its frame's.
        FavelApp::instance().editPalette("Remove Color Swatch", [&](Palette& palette) {
            for (const Locator& swatch : swatches)
                if (PaletteEntry* entry = palette.atGridPos(QMath::IVec2(swatch.frame, swatch.layer)))
                    palette.removeEntry(entry);
        });
        event->acceptProposedAction();
        emit somethingWasDeleted();
        return;
    }
    if (!accepts()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit somethingWasDeleted();
}
