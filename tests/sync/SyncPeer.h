#pragma once

#include "support/TemporaryHome.h"
#include "support/TestDocument.h"

/** What the tests and the leading peer process (SyncPeer.cpp) agree on. */
namespace Orvanta::Testing::SyncPeer
{
inline const std::vector<Keys> chords { cMajor, gMajor, aMinor };

/** The Semitones modifier of the first chord moves it by this much. */
inline constexpr int firstChordShift = 2;

inline constexpr auto scaleName = "D Major scale";

/** Added by the orders, in this order. */
inline const std::vector<Keys> laterChords { { 65, 69, 72 }, { 62, 65, 69 }, { 64, 67, 71 } };

// Orders: a file of this name in the home is carried out and deleted.
inline constexpr auto twoQuickEdits = "peer_two_quick_edits";
inline constexpr auto oneEdit = "peer_one_edit";
inline constexpr auto quit = "peer_quit";

inline juce::File orderFile(const char* order)
{
    return testHome().getChildFile(order);
}

inline void give(const char* order)
{
    orderFile(order).create();
}

/** Written once the peer leads: its port. */
inline juce::File portFile()
{
    return testHome().getChildFile("peer_port");
}
} // namespace Orvanta::Testing::SyncPeer
