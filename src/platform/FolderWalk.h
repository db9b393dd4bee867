#pragma once

#include "platform/Files.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

/** Walks the files and folders below a folder, as every search of the program's does. Any thread but the audio
    thread. */
namespace Orvanta::Platform
{
/** What a walk does with a folder that it has come to. */
enum class FolderStep
{
    enter,
    pass
};

struct FolderWalk
{
    /** Told of every file, and of every folder that the walk may enter, a folder before what lies in it; says whether
        to enter a folder. Links are followed to files and folders, and given by the path that they were found by. */
    std::function<FolderStep(const juce::File& entry, bool isFolder)> visit;

    /** Where given, told of every file in place of `visit`: by the path that it was found by, and its stamp from one
        look at it by its name within the folder listed, with no juce::File made. For a walk that compares thousands of
        files with what they were. */
    std::function<void(std::string_view path, const FileStamp& stamp)> visitStamped = {};

    /** Told of a folder that the walk does not enter, with the reason, to be logged. */
    std::function<void(const juce::File& folder, const juce::String& why)> skipped = {};

    /** Told of a folder that is there but could not be listed, or whose listing broke off, for want of descriptors, of
        rights or of a disk that answers, and of a link that could not be followed for the same reasons: by the path
        that it was found by, where the walk would have entered it and before anything in it. What it holds is not told
        of, or only in part. For a walk that compares a folder with what it held, which takes what it could not see
        there as it was. A folder that went before it was listed holds nothing, and is not told of here. */
    std::function<void(std::string_view path)> unlisted = {};

    /** Levels below the folder walked that are entered: 0 gives what lies in the folder itself. */
    int maxDepth = std::numeric_limits<int>::max();
};

/** The folders that a walk told of as unlisted, so that what it then finds in them, of a listing that broke off, can be
    passed over. */
class UnlistedFolders
{
public:
    /** False when it lies in one added before, which stands for it already. */
    bool add(std::string_view folder);

    /** Whether the path lies in one of them. */
    bool holds(std::string_view path) const;

    bool isEmpty() const { return folders.empty(); }

private:
    std::vector<std::string> folders;
};

/** Whether the path lies in the folder, at any depth, both given as a walk gives them. */
bool isInFolder(std::string_view path, std::string_view folder);

/** Visits each real folder once, by its canonical path, and so ends however links loop. It skips a link to a folder
    that holds the folder walked (the root, the home folder, a parent), which would take in everything beneath, never
    enters the system's /proc, /sys or /dev, and skips a folder that it cannot enter. It holds a list of the folders
    still to enter rather than recursing, so that no depth of folders exhausts the stack. */
void walkFolder(const juce::File& folder, const FolderWalk& walk);

/** The folders directly in the folder that a walk of it would enter, sorted by path. */
juce::Array<juce::File> findFoldersToWalk(const juce::File& folder);
} // namespace Orvanta::Platform
