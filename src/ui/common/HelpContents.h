#pragma once

#include <QString>
#include <QUrl>

// The help file and its viewer.
namespace HelpContents {
inline const QString kHelpFileName = QStringLiteral("Vendrick.chm");

// The help file in the working directory (normally the folder the program was started in).
QUrl helpFileUrl();
// Opens the help file with the system's viewer for it and returns at once; false when the system has no viewer
// to hand it to (the file itself missing is the viewer's to report).
bool open();
// The same for a help file elsewhere.
bool open(const QString& path);
// Whether the system has a viewer of the help file: always on Windows; elsewhere, when the desktop names an
// application for its type. Without one the program shows the pages itself.
bool viewerRegistered();
// The folder of the help pages as HTML (the help file's sources), beside the program or in its shared folder.
QString pagesDir();
} // namespace HelpContents
