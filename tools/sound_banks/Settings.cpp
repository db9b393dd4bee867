/*
 * Hands out settings by removing them: both getters end in take, so whatever is left in unread
 * when requireAllRead runs was never asked for.
 */
#include "Settings.h"

namespace Orvanta::SoundBanks
{
Settings::Settings(const juce::var& object)
{
    // Anything other than an object leaves unread empty, so only settings with a fallback can then
    // be read.
    if (auto* settings = object.getDynamicObject())
        unread = settings->getProperties();
}

double Settings::number(const char* name, double fallback)
{
    return unread.contains(name) ? number(name) : fallback;
}

double Settings::number(const char* name)
{
    return take(name);
}

juce::String Settings::text(const char* name)
{
    return take(name);
}

void Settings::requireAllRead() const
{
    if (!unread.isEmpty())
        throw RenderError("unknown setting " + unread.getName(0).toString().quoted());
}

juce::var Settings::take(const char* name)
{
    if (!unread.contains(name))
        throw RenderError("missing setting " + juce::String(name).quoted());

    auto value = unread[name];
    unread.remove(name);
    return value;
}
} // namespace Orvanta::SoundBanks
