#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Files that only the user who runs the program may reach: the secret that its running instances share, and the
    locks they take. They live in one folder of the user's own, which other users cannot enter. Any thread. */
namespace Orvanta::Platform
{
/** The folder, made when missing. Nothing when it cannot be made, or something there is not a folder of this user's
    own; one that others could enter is closed to them first. */
std::optional<juce::File> privateFolder();

/** The whole file, when it is a plain file of this user's that no other user can read or write, and no larger. */
std::optional<juce::MemoryBlock> readPrivateFile(const juce::File& file, size_t maxSize);

/** Writes a new file that only this user can read, unless a file of that name is there already: of two processes
    that try at once, one makes it and the other then reads it. False when it was not made. */
bool createPrivateFile(const juce::File& file, const juce::MemoryBlock& contents);
} // namespace Orvanta::Platform
