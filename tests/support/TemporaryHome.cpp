/*
 * Gives a test a throwaway home folder through an environment variable, which is the one place
 * where the folder's path is shared. Other code finds the folder by reading that variable anew, so
 * whoever changes it also changes what testHome() returns.
 */
#include "support/TemporaryHome.h"

#include "platform/Folders.h"

#include <cstdlib>
#include <random>

namespace Orvanta::Testing
{
TemporaryHome::TemporaryHome()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("orvanta-test-" + juce::String::toHexString(std::random_device {}())))
{
    folder.createDirectory();
    setEnvironmentVariable(Platform::homeVariable, folder.getFullPathName());
}

TemporaryHome::~TemporaryHome()
{
    // The variable is left as it is and goes on naming the deleted folder.
    folder.deleteRecursively();
}

juce::File testHome()
{
    return juce::SystemStats::getEnvironmentVariable(Platform::homeVariable, {});
}

void setEnvironmentVariable(const char* name, const juce::String& value)
{
#if JUCE_WINDOWS
    // On Windows an empty value removes the variable by itself, so no separate branch is needed.
    _putenv_s(name, value.toRawUTF8());
#else
    if (value.isEmpty())
        unsetenv(name);
    else
        setenv(name, value.toRawUTF8(), 1);
#endif
}

// The name is kept as a pointer, so its text must outlive this object; the old value is read
// before the body overwrites it.
ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* variable, const juce::String& value)
    : name(variable), previous(juce::SystemStats::getEnvironmentVariable(variable, {}))
{
    setEnvironmentVariable(name, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    // A variable that was unset before was read as empty, and setting it to empty removes it
    // again.
    setEnvironmentVariable(name, previous);
}
} // namespace Orvanta::Testing
