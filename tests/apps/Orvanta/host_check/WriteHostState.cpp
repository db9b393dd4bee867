// Writes the user's default state that scripts/host-check starts its plug-ins from: a song of two chords on the main
// track, C major for two bars and then F major for two, which the check listens for in the host. It writes into the
// data folder of ORVANTA_HOME, like the program itself.
#include "plugin/DataFolders.h"
#include "support/TestProcessor.h"

#include <iostream>

int main()
{
    using namespace Orvanta::Testing;

    if (juce::SystemStats::getEnvironmentVariable("ORVANTA_HOME", {}).isEmpty())
    {
        std::cerr << "Set ORVANTA_HOME to the home that the host check runs in.\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const Keys fMajor { 65, 69, 72 };

    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor, fMajor }, 2 * bar);

    if (!processor->saveDefaultStatePreset())
    {
        std::cerr << "Could not write " << Orvanta::Plugin::getDefaultStateFile().getFullPathName() << "\n";
        return 1;
    }

    std::cout << Orvanta::Plugin::getDefaultStateFile().getFullPathName() << "\n";
    return 0;
}
