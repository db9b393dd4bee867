/*
 * Starts the program by handing KestrinApp to JUCE's macro, which supplies the entry point.
 */
#include "pluginmanager/scanner_app/KestrinApp.h"

START_JUCE_APPLICATION(KestrinApp)
