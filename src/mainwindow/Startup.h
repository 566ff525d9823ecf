#pragma once
// The program's start: logging, profiling, the working directory, the application
// object and the main window, then the event loop.
class QStringList;
class QWidget;

// The whole of main; returns the exit code.
int favelsMain(int argc, char** argv);
// The documents named on the command line, made absolute while the working directory
// is the caller's. Arguments starting with "-" are options (ours start with "--", Qt's
// with one dash, some of them taking the next argument); a document whose name starts
// with a dash is named as "./-name".
QStringList fileArguments(int argc, char** argv);
// Makes the folder that holds Resources the working directory.
void figureOutDirectory(int argc, char** argv);
// Writes past the file size limit fail, and saves report them, instead of the signal
// ending the program.
void ignoreFileSizeSignal();
// The start-up splash screen (null before main has made it).
QWidget* getMainGSS();
// Hides the splash screen when one is shown.
void hideSplashScreen();
