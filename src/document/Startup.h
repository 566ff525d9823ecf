#pragma once
// The program's start: logging, profiling, the working directory, the application
// object and the main window, then the event loop.
class QWidget;

// The whole of main; returns the exit code.
int favelsMain(int argc, char** argv);
// Makes the folder that holds Resources the working directory.
void figureOutDirectory(int argc, char** argv);
// Writes past the file size limit fail, and saves report them, instead of the signal
// ending the program.
void ignoreFileSizeSignal();
// The start-up splash screen (null before main has made it).
QWidget* getMainGSS();
// Hides the splash screen when one is shown.
void hideSplashScreen();
