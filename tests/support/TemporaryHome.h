#pragma once

#include <juce_core/juce_core.h>

namespace Orvanta::Testing
{
/** Points ORVANTA_HOME at a new, empty folder, and deletes that folder in the end. Every test runs inside one. */
class TemporaryHome final
{
public:
    TemporaryHome();
    ~TemporaryHome();

private:
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE(TemporaryHome)
};

/** The running test's own folder, also good for any other files it makes. */
juce::File testHome();

/** Sets an environment variable of this process and those it starts; an empty value removes it. */
void setEnvironmentVariable(const char* name, const juce::String& value);

/** Gives an environment variable a value for as long as it lives, and then its own again. */
class ScopedEnvironmentVariable final
{
public:
    ScopedEnvironmentVariable(const char* name, const juce::String& value);
    ~ScopedEnvironmentVariable();

private:
    const char* const name;
    const juce::String previous;

    JUCE_DECLARE_NON_COPYABLE(ScopedEnvironmentVariable)
};
} // namespace Orvanta::Testing
