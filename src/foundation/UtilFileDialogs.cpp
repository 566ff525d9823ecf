/*
 * Packs each dialog call into a FileDialogRequest, which an installed ModalHook answers in place
 * of the user, or else a Qt dialog over the main window does. runFileDialog is the common path: it
 * raises the file-dialog flag and holds a ModalLoop until the answer is there. Whatever the kind,
 * the answer is a list of paths, which the public functions turn into strings in the local
 * encoding. Saving first passes through prepareSaveDialog, which settles path and filter by their
 * text alone.
 */
#include "foundation/UtilFileDialogs.h"

#include "foundation/GUIHooks.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"

#include <QFileDialog>

namespace Util {
namespace {

bool gFileDialogActive = false;

// Holds the file-dialog flag while a dialog is open.
class ActiveFileDialog {
public:
    ActiveFileDialog() { gFileDialogActive = true; }
    ~ActiveFileDialog() { gFileDialogActive = false; }
    ActiveFileDialog(const ActiveFileDialog&) = delete;
    ActiveFileDialog& operator=(const ActiveFileDialog&) = delete;
};

// The extensions the filters offer, in order: the text after each "*." up to the
// next ")", blank or ";". Wildcards ("*.*") name no extension.
std::vector<std::string> filterExtensions(const std::string& filters)
{
    // "Images (*.png *.jpg);;All (*.*)" gives png and jpg; the last pattern yields "*" and is
    // dropped.
    std::vector<std::string> extensions;
    for (size_t at = filters.find("*.", 1); at != std::string::npos; at = filters.find("*.", at + 2)) {
        const size_t start = at + 2;
        const size_t end = filters.find_first_of(") ;", start);
        const std::string extension = filters.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!extension.empty() && extension.find('*') == std::string::npos)
            extensions.push_back(extension);
    }
    return extensions;
}

// The filter of the list (items between ";;") that offers the extension.
std::string filterOffering(const std::string& filters, const std::string& extension)
{
    const std::string pattern = "*." + extension;
    size_t start = 0;
    while (start <= filters.size()) {
        size_t end = filters.find(";;", start);
        if (end == std::string::npos)
            end = filters.size();
        const std::string item = filters.substr(start, end - start);
        const size_t at = item.find(pattern);
        // Wraps round when the pattern is absent, but the test below looks at that case first. The
        // character after the pattern must end it, so "*.jp" does not match in "*.jpg".
        const size_t after = at + pattern.size();
        if (at != std::string::npos && (after == item.size() || item.find_first_of(") ;", after) == after))
            return item;
        // After the last item end is the text's size, so start passes it and the loop ends.
        start = end + 2;
    }
    return std::string();
}

QStringList askHookOrUser(const FileDialogRequest& request)
{
    if (ModalHook* hook = modalHook())
        return hook->answerFileDialog(request);
    QWidget* parent = mainWindow();
    switch (request.kind) {
    case FileDialogRequest::OpenMultiple:
        return QFileDialog::getOpenFileNames(parent, request.caption, request.path, request.filters);
    case FileDialogRequest::Save: {
        // Qt writes the user's final choice of filter through the pointer, so it gets a copy; the
        // request is const.
        QString selected = request.selectedFilter;
        const QString path = QFileDialog::getSaveFileName(parent, request.caption, request.path, request.filters,
                                                          &selected);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    case FileDialogRequest::Folder:
        // A cancelled folder dialog gives a list with one empty string, not an empty list;
        // getFolderName returns an empty string for both.
        return QStringList{QFileDialog::getExistingDirectory(parent, request.caption, request.path)};
    case FileDialogRequest::Open:
        break;
    }
    const QString path = QFileDialog::getOpenFileName(parent, request.caption, request.path, request.filters);
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QStringList runFileDialog(FileDialogRequest::Kind kind, const std::string& caption, const QString& path,
                          const std::string& filters, const std::string& selectedFilter = std::string())
{
    // Destroyed on return, so the flag falls again whichever way the answer came, the hook's
    // included.
    ActiveFileDialog active;
    ModalLoop loop;
    FileDialogRequest request;
    request.kind = kind;
    request.caption = QString::fromLocal8Bit(caption.c_str());
    request.path = path;
    request.filters = QString::fromLocal8Bit(filters.c_str());
    request.selectedFilter = QString::fromLocal8Bit(selectedFilter.c_str());
    return askHookOrUser(request);
}

} // namespace

bool fileDialogActive() { return gFileDialogActive; }
void setFileDialogActive(bool active) { gFileDialogActive = active; }

SaveDialogStart prepareSaveDialog(const std::string& defaultPath, const std::string& filters,
                                  const std::string& defaultFilter)
{
    SaveDialogStart start{defaultPath, defaultFilter};
    std::vector<std::string> extensions;
    // The list stays empty for a default filter of fewer than five characters ("*.png" just
    // reaches that) or one with a wildcard, and the path is then taken as a folder.
    if (defaultFilter.size() >= 5 && defaultFilter.find("*.*") == std::string::npos)
        extensions = filterExtensions(filters);
    const std::string extension = getFileExtension(defaultPath);
    // An ending of more than five characters counts as part of a folder's name: "/a/my.folder"
    // becomes "/a/my.folder/".
    if (extension.size() > 5 || extensions.empty()) {
        if (!start.path.empty() && start.path.back() != '/')
            start.path += '/';
        return start;
    }
    const std::string* match = nullptr;
    for (const std::string& candidate : extensions)
        if (CICompare(candidate, extension))
            match = &candidate;
    if (!match) {
        // With png first in the list, "/a/pic.bmp" becomes "/a/pic.png"; the caller's default
        // filter stays.
        start.path = changeExtension(defaultPath, extensions.front());
        return start;
    }
    // The match is spelled as in the filters, which the case-sensitive search needs: a path ending
    // in "PNG" is looked up as "png".
    start.filter = filterOffering(filters, *match);
    // Nothing is found when a longer extension stands first in the same item, as in "(*.jpgx
    // *.jpg)"; a filter is then made from the extension alone.
    if (start.filter.empty())
        start.filter = "(*." + *match + ")";
    else
        Loggin::instance()(LOG_INFO, "Using default filter %s\n", start.filter.c_str());
    return start;
}

std::string getOpenFileName(std::string caption, std::string folder, std::string filters)
{
    const QStringList chosen = runFileDialog(FileDialogRequest::Open, caption, toQPath(folder), filters);
    return chosen.isEmpty() ? std::string() : fromQPath(chosen.front());
}

std::string getFolderName(std::string caption, std::string folder)
{
    const QStringList chosen = runFileDialog(FileDialogRequest::Folder, caption, toQPath(folder), "");
    return chosen.isEmpty() ? std::string() : fromQPath(chosen.front());
}

std::string openFileDialog(std::string filters) { return getOpenFileName("Open Document", pwd(), filters); }

std::vector<std::string> openMultipleFiles(std::string caption, std::string folder, std::string filters)
{
    std::vector<std::string> paths;
    for (const QString& path : runFileDialog(FileDialogRequest::OpenMultiple, caption, toQPath(folder), filters))
        paths.push_back(fromQPath(path));
    return paths;
}

std::string getSaveFileName(std::string caption, std::string defaultPath, std::string filters,
                            std::string defaultFilter)
{
    const SaveDialogStart start = prepareSaveDialog(defaultPath, filters, defaultFilter);
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Before dialog:  def:  \"%s\"  dff:  %s\n", start.path.c_str(), start.filter.c_str());
    const QStringList chosen =
        runFileDialog(FileDialogRequest::Save, caption, QString::fromUtf8(start.path.c_str()), filters, start.filter);
    const std::string path = chosen.isEmpty() ? std::string() : fromQPath(chosen.front());
    log(LOG_ECHO, "Immediate filename from dialog:  %s\n", path.c_str());
    if (path.empty())
        return path;
    // A cancelled dialog has returned above; after a choice the keyboard focus goes back to the
    // main window.
    if (QWidget* window = mainWindow())
        window->setFocus(Qt::OtherFocusReason);
    return path;
}

} // namespace Util
