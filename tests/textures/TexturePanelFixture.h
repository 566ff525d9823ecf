#pragma once
// The Texture panel on the application's store, in a fresh document with an empty
// undo history, and small image files with defaults files to feed it.
#include "files/DocumentFiles.h"
#include "files/UndoField.h"
#include "foundation/Prefs.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"
#include "textures/TextureTab.h"
#include "textures/Texturer.h"

#include "ui_TextureWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

class TexturePanel : public DocumentFiles {
protected:
    void SetUp() override
    {
        DocumentFiles::SetUp();
        Prefs& prefs = Prefs::instance();
        prefs.TextureCols = 4;
        prefs.TextureRows = 3;
        prefs.ExpOn = false;
        // Texturing on: the panel's controls work only then.
        app().getDocData().Favturing = 1;
        panel = std::make_unique<TextureTab>(nullptr);
        panel->updateTextures();
        app().createDocDataUndoState(true, false);
        app().clearUndo();
    }
    void TearDown() override
    {
        panel.reset();
        DocumentFiles::TearDown();
    }

    static Texturer& store() { return app().getTexturer(); }
    Ui_TextureWidget& ui() const { return *panel->mUi; }

    // A PNG of one colour below the home folder, its folders made.
    static std::string writeImage(const std::string& relative, int width, int height, QColor colour = Qt::red)
    {
        const std::string path = testfiles::inHome(relative);
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }

    // The undo records' names, oldest first.
    static std::vector<std::string> undoNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < app().getUndoCount(); ++i)
            names.push_back(app().getUndoState(i)->name);
        return names;
    }

    // A library of the folders below the home folder "lib", "addons" and "thumbs".
    static TextureTab::LibraryFolders folders()
    {
        return {testfiles::inHome("lib"), testfiles::inHome("addons"), testfiles::inHome("thumbs")};
    }

    // Picks library entry n as a click in the library's grid does.
    void pickLibraryEntry(int n)
    {
        ZwGridComboBox* box = ui().mLibraryBox;
        const int row = 1 + n / box->mColumns;
        box->mGrid->setCurrentCell(row, n % box->mColumns);
        emit box->activated(row);
    }

    // The action of the Options menu's submenu titled title whose text is entry.
    QAction* submenuEntry(const char* title, const char* entry) const
    {
        panel->setupActionMenu();
        for (QAction* action : panel->mActionMenu->actions())
            if (action->menu() && action->menu()->title() == title)
                for (QAction* inner : action->menu()->actions())
                    if (inner->text() == entry)
                        return inner;
        return nullptr;
    }

    std::unique_ptr<TextureTab> panel;
};
