// Runs a processor whose session is kept as the standalone program keeps it, for the tests that end it hard.
//
//     session_probe SESSION INTERVAL_MS CHORDS TEMPO [changing]
//
// It restores the session in the file, or else makes a song of that many chords, and prints "tempo" and the tempo that
// it then has. It sets the tempo given, prints "set", and runs until it is ended; with "changing" it goes on moving the
// tempo by a little, every few milliseconds, so that the session is written again and again.
#include "Orvanta/standalone/SessionKeeper.h"
#include "support/TestProcessor.h"

#include <iostream>

namespace
{
using namespace Orvanta;

/** Ends the probe if its test has gone without ending it. */
constexpr int longestRunMs = 120'000;
constexpr int changeIntervalMs = 5;

class TempoChanges final : private juce::Timer
{
public:
    TempoChanges(Testing::TestProcessor& processorToChange, float tempoToStartFrom)
        : processor(processorToChange), tempo(tempoToStartFrom)
    {
        startTimer(changeIntervalMs);
    }

private:
    void timerCallback() override
    {
        tempo = tempo >= 200.0f ? 60.0f : tempo + 1.0f;
        processor->getParameterManager().setValue(ParameterIds::bpm, tempo);
    }

    Testing::TestProcessor& processor;
    float tempo;
};
} // namespace

int main(int argc, char* argv[])
{
    using namespace Orvanta::Testing;

    if (argc < 5)
    {
        std::cerr << "usage: session_probe SESSION INTERVAL_MS CHORDS TEMPO [changing]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const juce::File file(argv[1]);
    const auto tempo = juce::String(argv[4]).getFloatValue();

    TestProcessor processor;

    if (!file.exists())
        processor.addChords(std::vector<Keys>(static_cast<size_t>(juce::String(argv[3]).getIntValue()), cMajor));

    Standalone::SessionKeeper keeper(*processor, file, std::chrono::milliseconds(juce::String(argv[2]).getIntValue()));

    if (const auto message = keeper.restoreAndStart(); message.isNotEmpty())
        std::cout << message << std::endl;

    processor.settle();
    std::cout << "tempo " << processor.get(ParameterIds::bpm) << std::endl;

    processor.set(ParameterIds::bpm, tempo);
    std::cout << "set" << std::endl;

    std::optional<TempoChanges> changes;

    if (argc > 5 && juce::String(argv[5]) == "changing")
        changes.emplace(processor, tempo);

    juce::Timer::callAfterDelay(longestRunMs, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();
    return 0;
}
