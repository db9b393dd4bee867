#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

namespace Orvanta::SoundBanks
{
/** Why a bank cannot be made. */
struct RenderError : std::runtime_error
{
    explicit RenderError(const juce::String& reason) : std::runtime_error(reason.toStdString()) {}
};

/** The settings of one source or effect in the bank table. It notices a misspelt setting by its never being read. */
class Settings final
{
public:
    explicit Settings(const juce::var& object);

    double number(const char* name, double fallback);

    /** These throw when the setting is absent. */
    double number(const char* name);
    juce::String text(const char* name);

    /** Throws when there is a setting that nobody has asked for. */
    void requireAllRead() const;

private:
    juce::var take(const char* name);

    juce::NamedValueSet unread;
};
} // namespace Orvanta::SoundBanks
