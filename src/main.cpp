/*
 * Hands the command line to favelsMain and returns its result.
 */
#include "mainwindow/Startup.h"

int main(int argc, char** argv) { return favelsMain(argc, argv); }
