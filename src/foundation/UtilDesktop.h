#pragma once
// The desktop around the program: opening addresses and files with the system,
// file names in dragged data, file icons, and facts about the user and the system.
#include <QString>

#include <string>

class QMimeData;

namespace Util {

// Opens a web or mail address with the default handler; a file address is opened
// as openFileWithOS opens a path. False when the address was refused.
bool openURL(const std::string& url);
// Opens an existing file or folder (a path or a "file:" address) with its default
// application. Programs and launchers are refused, so nothing is run.
bool openFileWithOS(const std::string& path);

// This desktop keeps no custom file icons: both only log what they would have done.
void setIconForFile(const std::string& imagePath, const std::string& file);
void setIconForFile(const unsigned char* rgba, int width, int height, const std::string& file);

// The local path of the first URL of dragged or pasted data; empty when there is none.
std::string getFilenameFromMimeData(const QMimeData* data);
// File-reference paths ("/.file/id=…") do not occur on this desktop: the path comes back unchanged.
QString unmangleYosemiteFilename(const QString& path);

std::string getUserFullName();
std::string getOSDescription();
// This program is the active application.
bool weAreFrontApp();

} // namespace Util
