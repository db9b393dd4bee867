/*
 * Starts the program by handing Tallowick to JUCE's macro, which supplies the entry point.
 */
#include "pluginmanager/probe_app/Tallowick.h"

START_JUCE_APPLICATION(Tallowick)
